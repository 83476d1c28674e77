#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "arena/arena_reward_receiver.h"
#include "arena/i_arena_session_services.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

struct SessionServices;

// The session's services as the arena session reaches them, read afresh at every call: a
// service not built yet (or one the composition lacks) is null or empty. The colony's reads
// are those of SessionArenaColonyPort, over the composition rather than the game session, so
// that a composition without a game session has its arena too.
class SessionArenaPort final : public Arena::IArenaSessionServices {
 public:
  explicit SessionArenaPort(SessionServices& services) : services(services), mailbox(services) {}

  const UnitDefinition* RobotUnit() const override;
  const CaptainDefinition* Captain(std::string_view captainId) const override;
  int32_t CommandCenterLevel() const override;
  int32_t RobotFoundryLevel() const override;
  std::span<const ProductionModifier> Modifiers() const override;
  std::span<const CaptainSaveData> OwnedCaptains() const override;
  const Combat::ExclusiveWeapon* Weapon(std::string_view captainId) const override;
  std::span<const EquipmentItem> ArsenalItems() const override;
  int64_t Now() const override;

  void SaveNow() override;
  CaptainRosterSaveData* Roster() override;
  Arena::IArenaRewardMailbox* Mailbox() override;
  Economy::FluxService* Flux() override;
  bool HasQuests() const override;
  void RecordArena(const Core::ArenaMatch& match, const std::string& playerId) override;
  bool RecordArenaPreparation(int64_t day) override;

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
