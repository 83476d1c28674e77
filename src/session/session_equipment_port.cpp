/*
 * Lets equipping read the game session's records and send its change to the server as a routine
 * the session runs. Reads are forwarded on each call, while the server state is wrapped once, at
 * construction.
 */
#include "session/session_equipment_port.h"

#include <string>
#include <utility>

#include "engine/json/json_value.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "session/save_storage.h"

namespace QuarnHalvane::Session {

SessionEquipmentPort::SessionEquipmentPort(GameSession& session) : session(session) {
  // Without a client at this point ServerState stays null for the port's whole life, whereas
  // SendEquip asks the session for its client each time.
  if (const Server::ArenaRemoteClient* remote = session.Remote()) server.emplace(*remote);
}

bool SessionEquipmentPort::IsSaveBlocked() const { return session.IsSaveBlocked(); }

const GameDatabase* SessionEquipmentPort::Database() const { return session.Database(); }

QuarnHalvane::Arsenal::ArsenalService* SessionEquipmentPort::Arsenal() const { return session.Arsenal(); }

const CaptainRosterSaveData* SessionEquipmentPort::Captains() const { return session.Captains(); }

void SessionEquipmentPort::SendEquip(std::string_view itemId, std::optional<std::string_view> captainId) {
  Server::ArenaRemoteClient* remote = session.Remote();
  if (remote == nullptr) return;
  Engine::Json::Object values;
  // The ids are copied into strings, since the caller's views need not outlast the routine started
  // below.
  values.Set("item", Engine::Json::Value(std::string(itemId)));
  // No captain takes the piece off.
  values.Set("captain", captainId ? Engine::Json::Value(std::string(*captainId)) : Engine::Json::Value());
  session.StartRoutine(remote->ColonyCommand("equip", Engine::Json::Value(std::move(values)), {}, "colony", {}));
}

void SessionEquipmentPort::SaveNow() {
  try {
    session.SaveNow();
  } catch (const SaveConflictException&) {
    // Latched by the session: every later save refuses and says why.
  }
}

}  // namespace QuarnHalvane::Session
