#pragma once

#include <memory>

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Core {
struct DssaProgressState;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Dssa {
class IDssaSession;
}  // namespace QuarnHalvane::Dssa

namespace QuarnHalvane::Session {

class GameSession;

// The ladder's progress record in the session, held in a slot of this wiring's own: the save's
// "Dssa" (repaired as it loaded), a fresh state for a new colony, and the server's section in
// its place whole whenever the server's world is applied.
struct DssaWiring {
  static void Restore(SessionServices& s, const GameSaveData& data);
  static void StartNew(SessionServices& s);
  static void Save(SessionServices& s, GameSaveData& data);
  static void Replace(SessionServices& s, const Core::DssaProgressState& state);

  // The ladder's view of the services: their roster, game data, modifiers, record, clock,
  // Command Centre and buildings, read at each call.
  static std::unique_ptr<Dssa::IDssaSession> Port(const SessionServices& s);
};

// The session's live record; null until its restore or new-colony row has run.
Core::DssaProgressState* DssaOf(const SessionServices& s);
Core::DssaProgressState* DssaOf(const GameSession& session);

}  // namespace QuarnHalvane::Session
