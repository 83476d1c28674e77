#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Arsenal {
class ArsenalService;
}  // namespace QuarnHalvane::Arsenal

namespace QuarnHalvane::Session {

class GameSession;

// How the arsenal joins the session: over the buildings, inventory and clock, its craft as the
// grid's third job service and a settle participant of the buildings (its energy walked before
// any participant changes the grid's draw), standing still while the server owns the colony
// economy, and following the progression's VIP level. It restores from and saves into "Arsenal".
// The arsenal is held in a slot of this wiring's own, not a member of SessionServices.
struct ArsenalWiring {
  using Run = SessionTables::SettleRun;

  static void Build(SessionServices& s, const GameSaveData* save);
  static void FollowVipLevel(SessionServices& s, const GameSaveData* save);
  // Energy counts as settled from the save's last production time, where the catch-up starts.
  static void Restore(SessionServices& s, const GameSaveData& data);
  static void StartNew(SessionServices& s);
  static void Settle(SessionServices& s, Run& run);
  static void Save(SessionServices& s, GameSaveData& data);
};

// The session's arsenal; null until its construction row has run.
Arsenal::ArsenalService* ArsenalOf(const SessionServices& s);
Arsenal::ArsenalService* ArsenalOf(const GameSession& session);

}  // namespace QuarnHalvane::Session
