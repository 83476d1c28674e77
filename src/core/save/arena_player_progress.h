#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "combat/exclusive_weapon.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// One owned captain as the server view carries it for the arena's content builder.
struct ArenaOwnedCaptain {
  std::optional<std::string> Id;
  int32_t Level = 1;
  int32_t Rank = 1;
  // The active ability's level.
  int32_t Active = 0;
  // Passive ability levels by passive slot; a slot beyond the array reads as 0.
  std::vector<int32_t> Passives = std::vector<int32_t>(3, 0);

  bool operator==(const ArenaOwnedCaptain&) const = default;
};

// One equipment piece worn or held; Slot and Rarity are numbered as EquipmentSlot and
// EquipmentRarity.
struct ArenaOwnedEquipment {
  std::optional<std::string> Id;
  std::optional<std::string> Captain;
  int32_t Slot = 0;
  int32_t Rarity = 0;
  int32_t Level = 0;

  bool operator==(const ArenaOwnedEquipment&) const = default;
};

// The player's arena-relevant progress as the server view carries it.
struct ArenaPlayerProgress {
  int32_t CommandCentre = 1;
  int32_t RobotFoundry = 0;
  int32_t Vip = 0;
  Combat::ExclusiveWeaponSave Weapons;
  std::vector<ArenaOwnedCaptain> Captains;
  std::vector<ArenaOwnedEquipment> Equipment;
  // Research id → level.
  std::map<std::string, int32_t> Research;

  bool operator==(const ArenaPlayerProgress&) const = default;
};

const Engine::Json::RecordFields<ArenaOwnedCaptain>& JsonFields(Engine::Json::Tag<ArenaOwnedCaptain>);
const Engine::Json::RecordFields<ArenaOwnedEquipment>& JsonFields(Engine::Json::Tag<ArenaOwnedEquipment>);
const Engine::Json::RecordFields<ArenaPlayerProgress>& JsonFields(Engine::Json::Tag<ArenaPlayerProgress>);

}  // namespace QuarnHalvane::Core
