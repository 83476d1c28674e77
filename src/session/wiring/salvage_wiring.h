#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// Salvage's place among the building manager's participants, after fleet travel so that a fleet
// is home before its cargo is unloaded: Flux, then the debris store, then the unloading of cargo
// into the main colony's store, which stands still while the server decides.
struct SalvageWiring {
  using Run = SessionTables::SettleRun;

  static void BuildWithFluxAndDebris(SessionServices& s, const GameSaveData* save);
  static void Settle(SessionServices& s, Run& run);
};

}  // namespace QuarnHalvane::Session
