#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// How colony attacks join the session: the registry holding the local colony, and plunder over
// the day's ledger. The session keeps the live "PlunderLedger" record; the plunder service reads
// it through a function, so a restore or a new colony replaces it under the service.
struct ColonyAttacksWiring {
  static void BuildRegistry(SessionServices& s, const GameSaveData* save);
  static void BuildPlunder(SessionServices& s, const GameSaveData* save);

  static void RestoreLedger(SessionServices& s, const GameSaveData& data);
  static void StartLedger(SessionServices& s);
  static void SaveLedger(SessionServices& s, GameSaveData& data);
};

}  // namespace QuarnHalvane::Session
