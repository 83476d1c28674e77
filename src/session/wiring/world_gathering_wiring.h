#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Fleets {
class WorldGathering;
}  // namespace QuarnHalvane::Fleets

namespace QuarnHalvane::Session {

class GameSession;

// How world gathering joins the session: one WorldGathering over the march slots and their
// travel, built from the save's "WorldGathering" (none for a new profile) with the atlas's nodes
// placed on the session's world, refusing dispatches while saving is blocked or a server client
// is configured. It is the building manager's last settle participant, settles in every tick and
// before every save, and every save writes its State as "WorldGathering". Held in a slot of this
// wiring's own.
struct WorldGatheringWiring {
  using Run = SessionTables::SettleRun;

  static void Build(SessionServices& s, const GameSaveData* save);
  static void JoinSettling(SessionServices& s, const GameSaveData* save);
  static void Settle(SessionServices& s, Run& run);
  static void Save(SessionServices& s, GameSaveData& data);
};

// The session's world gathering; null until its construction row has run.
Fleets::WorldGathering* WorldGatheringOf(const SessionServices& s);
Fleets::WorldGathering* WorldGatheringOf(const GameSession& session);

}  // namespace QuarnHalvane::Session
