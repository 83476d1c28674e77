#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace QuarnHalvane::Core {
class ProductionModifier;
struct CaptainDefinition;
struct CaptainSaveData;
struct EquipmentItem;
struct UnitDefinition;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Combat {
struct ExclusiveWeapon;
}  // namespace QuarnHalvane::Combat

namespace QuarnHalvane::Arena {

// What turning the live colony into arena squads reads of the game session, which sits above
// the arena. Every answer is read afresh at each call and is valid until the colony changes; a
// session that has not built a service yet answers empty (null, 0, an empty list).
class IArenaColonySession {
 public:
  virtual ~IArenaColonySession() = default;

  // The first unit of the game data that is a robot; null without one.
  virtual const Core::UnitDefinition* RobotUnit() const = 0;
  // The game data's captain with that id; null for an empty or unknown id.
  virtual const Core::CaptainDefinition* Captain(std::string_view captainId) const = 0;
  // 0 without a Command Centre.
  virtual int32_t CommandCenterLevel() const = 0;
  // The highest level among the built robot foundries; 0 without one.
  virtual int32_t RobotFoundryLevel() const = 0;
  // The colony's modifier entries, in the modifier service's order.
  virtual std::span<const Core::ProductionModifier> Modifiers() const = 0;
  // The roster's owned captains, in roster order (repeats and legacy ids included, as saved).
  virtual std::span<const Core::CaptainSaveData> OwnedCaptains() const = 0;
  // The captain's exclusive weapon as owned; null without one.
  virtual const Combat::ExclusiveWeapon* Weapon(std::string_view captainId) const = 0;
  // The arsenal's equipment pieces, in arsenal order.
  virtual std::span<const Core::EquipmentItem> ArsenalItems() const = 0;
  // The game time now, in UTC Unix seconds.
  virtual int64_t Now() const = 0;
};

}  // namespace QuarnHalvane::Arena
