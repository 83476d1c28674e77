#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "arena/arena_colony_session.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

class GameSession;

// The live colony as the arena's squads read it. It keeps nothing: every answer is taken from
// the session's services at the call.
class SessionArenaColonyPort final : public QuarnHalvane::Arena::IArenaColonySession {
 public:
  static constexpr std::string_view RobotFoundryId = "RobotFoundry";

  explicit SessionArenaColonyPort(const GameSession& session) : session(session) {}

  const UnitDefinition* RobotUnit() const override;
  const CaptainDefinition* Captain(std::string_view captainId) const override;
  int32_t CommandCenterLevel() const override;
  int32_t RobotFoundryLevel() const override;
  std::span<const ProductionModifier> Modifiers() const override;
  std::span<const CaptainSaveData> OwnedCaptains() const override;
  const Combat::ExclusiveWeapon* Weapon(std::string_view captainId) const override;
  std::span<const EquipmentItem> ArsenalItems() const override;
  int64_t Now() const override;

 private:
  const GameSession& session;
};

}  // namespace QuarnHalvane::Session
