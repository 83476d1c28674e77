#pragma once

#include <cstdint>

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// Salvage's place among the building manager's participants, after fleet travel so that a fleet
// has arrived before it collects and is home before its cargo is unloaded: Flux, then the debris
// store, then salvage, which stands still while the server decides. Its arrivals split the
// production windows, so that a field is collected at the fleet's own arrival second.
struct SalvageWiring {
  using Run = SessionTables::SettleRun;

  static void BuildWithFluxAndDebris(SessionServices& s, const GameSaveData* save);
  static void Settle(SessionServices& s, Run& run);
  // The largest time while salvage is not built.
  static int64_t NextBoundary(const SessionServices& s, int64_t at);
};

}  // namespace QuarnHalvane::Session
