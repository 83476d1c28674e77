#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Arena {
class ArenaSession;
}  // namespace QuarnHalvane::Arena

namespace QuarnHalvane::Session {

class GameSession;

// How the arena joins the session: one arena session, built at restore from the save's "Arena"
// (the defaults when the save has none) or without saved state for a new colony, over the
// session's services (SessionArenaPort) and the server client the session's factory makes of
// the saved connection. A new colony started because the old save was set aside continues that
// save's connection. Every save writes its Capture as "Arena". Held in a slot of this wiring's
// own.
struct ArenaWiring {
  static void Restore(SessionServices& s, const GameSaveData& data);
  static void StartNew(SessionServices& s);
  // The new colony's arena session is replaced by one over a new record holding the server,
  // the account, the protected secrets, the deletion state and who owns the colony economy of
  // the carried connection; nothing else of it, nor of the old save, goes on.
  static void CarryConnection(SessionServices& s);
  static void Save(SessionServices& s, GameSaveData& data);
};

// The session's arena session; null until its restore or new-colony row has run.
Arena::ArenaSession* ArenaOf(const SessionServices& s);
Arena::ArenaSession* ArenaOf(const GameSession& session);

}  // namespace QuarnHalvane::Session
