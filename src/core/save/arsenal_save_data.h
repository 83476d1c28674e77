#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/equipment_kinds.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

enum class ArsenalWork : int32_t {
  Craft = 0,
  Dismantle = 1,
};

// One equipment item held in the arsenal.
struct EquipmentItem {
  std::optional<std::string> Id;
  EquipmentSetFamily Set = EquipmentSetFamily::StormVanguard;
  EquipmentSlot Slot = EquipmentSlot::Helmet;
  EquipmentRarity Rarity = EquipmentRarity::Blue;
  int32_t Level = 1;
  double InvestedXp = 0;
  bool Locked = false;
  // The captain wearing it; empty when free.
  std::optional<std::string> EquippedBy;

  bool IsEquipped() const { return EquippedBy && !EquippedBy->empty(); }
  // "{rarity} {set} {slot} Lv{level}", by name.
  std::string ToString() const;

  // The highest level of the rarity: Blue 15, Purple 30, Orange 40; 0 for any other value.
  static int32_t LevelCap(EquipmentRarity rarity);

  bool operator==(const EquipmentItem&) const = default;
};

// One arsenal job: a craft or a dismantle.
struct ArsenalJobSaveData {
  ArsenalWork Work = ArsenalWork::Craft;
  EquipmentRarity Rarity = EquipmentRarity::Blue;
  EquipmentSetFamily Set = EquipmentSetFamily::StormVanguard;
  EquipmentSlot Slot = EquipmentSlot::Helmet;
  std::optional<std::string> ItemId;
  double ReturnXp = 0;
  int64_t StartedAt = 0;
  int64_t CompletesAt = 0;
  bool IsActive = false;
  double EnergyCommitment = 0;
  bool EnergyStalled = false;

  bool operator==(const ArsenalJobSaveData&) const = default;
};

// The save's "Arsenal": a copy of the arsenal's state taken at each save.
struct ArsenalSaveData {
  std::vector<EquipmentItem> Items;
  // "<set family>:<rarity>" → blueprints held.
  std::map<std::string, int32_t> Blueprints;
  double EquipmentXp = 0;
  std::optional<ArsenalJobSaveData> Craft;

  // The arsenal's restore: items without an id or with an id already seen, an inactive craft
  // and a dismantle job (dismantling takes no time) are dropped; what no arsenal can hold is
  // repaired: levels held to 1..the rarity's cap, XP that is negative or not a number reads 0,
  // a negative blueprint count 0, and a second piece one captain wears in one slot is taken
  // off. One warning each.
  void ApplyLoadRules();

  bool operator==(const ArsenalSaveData&) const = default;
};

const Engine::Json::EnumNames<ArsenalWork>& JsonEnumNames(Engine::Json::Tag<ArsenalWork>);
const Engine::Json::RecordFields<EquipmentItem>& JsonFields(Engine::Json::Tag<EquipmentItem>);
const Engine::Json::RecordFields<ArsenalJobSaveData>& JsonFields(Engine::Json::Tag<ArsenalJobSaveData>);
const Engine::Json::RecordFields<ArsenalSaveData>& JsonFields(Engine::Json::Tag<ArsenalSaveData>);

}  // namespace QuarnHalvane::Core
