#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// How the colony's people join the session: the population service with its capacity, the role
// allocation over research and the tick, and the save's population record.
struct PopulationWiring {
  using Run = SessionTables::SettleRun;

  // The service and its settle participation; its first BuildingChanged handler refreshes the
  // capacity, the second gives the captains the Command Centre's level.
  static void BuildService(SessionServices& s, const GameSaveData* save);
  static void BuildAllocation(SessionServices& s, const GameSaveData* save);

  static void RestoreAllocation(SessionServices& s, const GameSaveData& data);
  static void RestoreService(SessionServices& s, const GameSaveData& data);

  static void Tick(SessionServices& s, Run& run);

  // The population record from the service and the role allocation.
  static void SaveRecord(SessionServices& s, GameSaveData& data);
};

}  // namespace QuarnHalvane::Session
