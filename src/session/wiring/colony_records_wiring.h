#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// The session's own part of the colony: the sections no service owns (carried as loaded, or
// new), the progression and population records the services share, the clock's marks, and the
// colony row, which restores the colony or starts a new one.
struct ColonyRecordsWiring {
  using Run = SessionTables::SettleRun;

  // SessionTables::RestoreFrom the save, else SessionTables::StartNewColony.
  static void RestoreOrStartColony(SessionServices& s, const GameSaveData* save);

  static void RestoreRecords(SessionServices& s, const GameSaveData& data);
  // Every section new.
  static void StartRecords(SessionServices& s);
  static void StartAccountClock(SessionServices& s);

  static void MarkSeen(SessionServices& s, Run& run);

  static void SaveVersions(SessionServices& s, GameSaveData& data);
  static void SaveLastSeen(SessionServices& s, GameSaveData& data);
  static void SaveProgressionAndPopulation(SessionServices& s, GameSaveData& data);
};

}  // namespace QuarnHalvane::Session
