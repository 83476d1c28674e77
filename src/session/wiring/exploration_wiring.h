#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// The exploration record, kept live by the session until the exploration manager joins and
// takes over these steps. A new colony's record starts among ColonyRecordsWiring::StartRecords.
struct ExplorationWiring {
  static void RestoreRecord(SessionServices& s, const GameSaveData& data);
  static void SaveRecord(SessionServices& s, GameSaveData& data);
};

}  // namespace QuarnHalvane::Session
