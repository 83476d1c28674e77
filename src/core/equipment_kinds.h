#pragma once

#include <cstdint>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The equipment vocabulary shared by the arsenal, its saves and its pictures. The numbers are
// stored; data and save files write the names.
enum class EquipmentRarity : int32_t {
  Blue = 0,
  Purple = 1,
  Orange = 2,
};

enum class EquipmentSlot : int32_t {
  Helmet = 0,
  Chest = 1,
  Gloves = 2,
  Boots = 3,
};

enum class EquipmentSetFamily : int32_t {
  StormVanguard = 0,
  IronFortress = 1,
  HardenedChassis = 2,
  HuntingSeason = 3,
  PredatorProtocol = 4,
  LastBastion = 5,
};

const Engine::Json::EnumNames<EquipmentRarity>& JsonEnumNames(Engine::Json::Tag<EquipmentRarity>);
const Engine::Json::EnumNames<EquipmentSlot>& JsonEnumNames(Engine::Json::Tag<EquipmentSlot>);
const Engine::Json::EnumNames<EquipmentSetFamily>& JsonEnumNames(Engine::Json::Tag<EquipmentSetFamily>);

}  // namespace QuarnHalvane::Core
