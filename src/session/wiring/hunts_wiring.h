#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// How creature hunts join the session: the hunt service over the march slots, their travel, Flux
// and the mailbox, refusing while the server decides; the battle resolver over the hunts, the
// debris store and the live roster. Both are settle participants of the building manager and
// steps of the tick, the hunts first, so that a fleet whose creature is gone turns home before
// any battle is fought.
struct HuntsWiring {
  using Run = SessionTables::SettleRun;

  static void BuildHunts(SessionServices& s, const GameSaveData* save);
  static void BuildBattles(SessionServices& s, const GameSaveData* save);

  static void SettleHunts(SessionServices& s, Run& run);
  static void SettleBattles(SessionServices& s, Run& run);
};

}  // namespace QuarnHalvane::Session
