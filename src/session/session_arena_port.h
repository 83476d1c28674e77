#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "arena/arena_reward_receiver.h"
#include "arena/i_arena_session_services.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

struct SessionServices;

// The session's services as the arena session reaches them, read afresh at every call: a
// service not built yet (or one the composition lacks) is null.
class SessionArenaPort final : public Arena::IArenaSessionServices {
 public:
  explicit SessionArenaPort(SessionServices& services) : services(services), mailbox(services) {}

  int64_t Now() const override;
  void SaveNow() override;
  const GameDatabase* Database() const override;
  CaptainRosterSaveData* Roster() override;
  int32_t CommandCentreLevel() const override;
  Arena::IArenaRewardMailbox* Mailbox() override;
  Economy::FluxService* Flux() override;
  bool HasQuests() const override;
  void RecordArena(const Core::ArenaMatch& match, const std::string& playerId) override;
  bool RecordArenaPreparation(int64_t day) override;
  int32_t UnlockedRobotTier() override;
  Core::ArenaTeam BuildTeam(const std::vector<std::optional<std::string>>& slots, int32_t robotTier) override;
  double StrongestLegalPower(int32_t robotTier) override;

 private:
  class Mail final : public Arena::IArenaRewardMailbox {
   public:
    explicit Mail(SessionServices& services) : services(services) {}
    void FileArenaReward(int64_t week, int32_t rank, int32_t tokens) override;

   private:
    SessionServices& services;
  };

  SessionServices& services;
  Mail mailbox;
};

}  // namespace QuarnHalvane::Session
