#pragma once

#include <optional>
#include <string_view>

#include "arsenal/equipment_session.h"
#include "captains/arena_roster_server_state.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

class GameSession;

// The game session as equipping sees it: the session's server client, when it has one, is asked
// whether it is free and current, and carries the "equip" command.
class SessionEquipmentPort final : public QuarnHalvane::Arsenal::IEquipmentSession {
 public:
  explicit SessionEquipmentPort(GameSession& session);

  bool IsSaveBlocked() const override;
  const GameDatabase* Database() const override;
  QuarnHalvane::Arsenal::ArsenalService* Arsenal() const override;
  const CaptainRosterSaveData* Captains() const override;
  const Captains::IRosterServerState* ServerState() const override { return server ? &*server : nullptr; }
  // Started on the session and left: the server's "Arsenal" section arrives with its reply.
  void SendEquip(std::string_view itemId, std::optional<std::string_view> captainId) override;
  void SaveNow() override;

 private:
  GameSession& session;
  std::optional<Captains::ArenaRosterServerState> server;
};

}  // namespace QuarnHalvane::Session
