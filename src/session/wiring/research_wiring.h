#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// How research joins the session: the manager as the grid's job service and a settle
// participant publishing research might, its restore from the save's levels, its settling to
// now and its save section.
struct ResearchWiring {
  using Run = SessionTables::SettleRun;

  static void Build(SessionServices& s, const GameSaveData* save);

  // The levels and the running jobs, then every level's bonuses again.
  static void Restore(SessionServices& s, const GameSaveData& data);

  // What ended meanwhile completes at now.
  static void SettleToNow(SessionServices& s, Run& run);

  static void Save(SessionServices& s, GameSaveData& data);
};

}  // namespace QuarnHalvane::Session
