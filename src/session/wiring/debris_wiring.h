#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// The one debris store every battle source adds to: built empty, restored from the save's
// "Debris" through its own restore, settled every tick before salvage, and captured into every
// save, so the section is no longer carried as loaded.
struct DebrisWiring {
  using Run = SessionTables::SettleRun;

  static void BuildStore(SessionServices& s, const GameSaveData* save);
  static void Restore(SessionServices& s, const GameSaveData& data);
  static void Settle(SessionServices& s, Run& run);
  static void Save(SessionServices& s, GameSaveData& data);
};

}  // namespace QuarnHalvane::Session
