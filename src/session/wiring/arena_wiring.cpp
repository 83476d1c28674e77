#include "session/wiring/arena_wiring.h"

#include <memory>
#include <optional>
#include <utility>

#include "arena/arena_session.h"
#include "core/save/game_save_data.h"
#include "session/game_session.h"
#include "session/session_arena_port.h"
#include "session/session_services.h"
#include "session/session_slots.h"

namespace QuarnHalvane::Session {

namespace {

// The arena session with the port it reaches the session through, which outlives it.
struct ArenaSeat {
  explicit ArenaSeat(SessionServices& s, std::optional<ArenaLocalSave> saved)
      : port(s), session(port, std::move(saved), s.arenaRemoteFactory) {}
  SessionArenaPort port;
  Arena::ArenaSession session;
};

const SessionSlot<ArenaSeat> ArenaSlot;

void Seat(SessionServices& s, std::optional<ArenaLocalSave> saved) {
  ArenaSlot.Fill(s.slots, std::make_unique<ArenaSeat>(s, std::move(saved)));
}

}  // namespace

Arena::ArenaSession* ArenaOf(const SessionServices& s) {
  ArenaSeat* seat = ArenaSlot.Get(s.slots);
  return seat != nullptr ? &seat->session : nullptr;
}

Arena::ArenaSession* ArenaOf(const GameSession& session) {
  ArenaSeat* seat = ArenaSlot.Get(session.Slots());
  return seat != nullptr ? &seat->session : nullptr;
}

void ArenaWiring::Restore(SessionServices& s, const GameSaveData& data) { Seat(s, data.Arena); }

void ArenaWiring::StartNew(SessionServices& s) { Seat(s, std::nullopt); }

void ArenaWiring::CarryConnection(SessionServices& s) {
  if (!s.carriedConnection) return;
  const std::unique_ptr<ArenaConnection> old = std::move(s.carriedConnection);
  ArenaLocalSave section;
  ArenaConnection& connection = section.Connection;
  connection.Url = old->Url;
  connection.PlayerId = old->PlayerId;
  connection.ProtectedBearer = old->ProtectedBearer;
  connection.ProtectedDeletionReceipt = old->ProtectedDeletionReceipt;
  connection.DeletionState = old->DeletionState;
  connection.ColonyEconomy = old->ColonyEconomy;
  Seat(s, std::move(section));
}

void ArenaWiring::Save(SessionServices& s, GameSaveData& data) {
  Arena::ArenaSession* arena = ArenaOf(s);
  if (arena == nullptr) return;
  data.Arena = arena->Capture();
  // Capture may grant the arena's preparation captains, and the roster's row came before it.
  if (s.captains) data.Captains = *s.captains;
}

}  // namespace QuarnHalvane::Session
