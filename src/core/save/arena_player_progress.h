#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "combat/exclusive_weapon.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// A captain the player owns, as the server counts it for the arena.
struct ArenaOwnedCaptain {
  std::string Id;
  std::int32_t Level = 1;
  std::int32_t Rank = 1;
  std::int32_t Active = 0;                      // the active ability's level
  std::vector<std::int32_t> Passives{0, 0, 0};  // passive ability levels by slot
};

// A piece of equipment and the captain wearing it; slot and rarity by their numbers.
struct ArenaOwnedEquipment {
  std::string Id;
  std::string Captain;
  std::int32_t Slot = 0;
  std::int32_t Rarity = 0;
  std::int32_t Level = 0;
};

// The server's copy of the player's arena-relevant progress.
struct ArenaPlayerProgress {
  std::int32_t CommandCentre = 1;
  std::int32_t RobotFoundry = 0;
  std::int32_t Vip = 0;
  Combat::ExclusiveWeaponSave Weapons;
  std::vector<ArenaOwnedCaptain> Captains;
  std::vector<ArenaOwnedEquipment> Equipment;
  std::map<std::string, std::int32_t> Research;  // research id → level
};

const Engine::Json::RecordFields<ArenaOwnedCaptain>& JsonFields(Engine::Json::Tag<ArenaOwnedCaptain>);
const Engine::Json::RecordFields<ArenaOwnedEquipment>& JsonFields(Engine::Json::Tag<ArenaOwnedEquipment>);
const Engine::Json::RecordFields<ArenaPlayerProgress>& JsonFields(Engine::Json::Tag<ArenaPlayerProgress>);

}  // namespace QuarnHalvane::Core
