#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::ColonyLink {
class ColonyWorldLink;
}  // namespace QuarnHalvane::ColonyLink

namespace QuarnHalvane::Session {

class GameSession;

// How the colony's shared-world link joins the session: built from the save's "ColonyLink"
// (a new state without one, or when the section is no link record), over its port of the
// session, and saved typed into "ColonyLink" at every save. Held in a slot of this wiring's own.
struct ColonyLinkWiring {
  static void Build(SessionServices& s, const GameSaveData* save);
  static void Save(SessionServices& s, GameSaveData& data);
  // The tick's and the save's settle step: returned cargo into storage as room allows.
  static void Unload(SessionServices& s, SessionTables::SettleRun& run);
};

// The session's colony world link; null until its construction row has run.
ColonyLink::ColonyWorldLink* ColonyLinkOf(const SessionServices& s);
ColonyLink::ColonyWorldLink* ColonyLinkOf(const GameSession& session);

}  // namespace QuarnHalvane::Session
