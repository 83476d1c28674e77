#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/resource_amount.h"
#include "core/ship_class.h"
#include "core/unit_family.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// One tier of a unit kind: its battle figures, what unlocks it and what it costs.
struct UnitTierData {
  double attack = 0.0;
  double defense = 0.0;
  double health = 0.0;
  double speed = 0.0;
  double cargo = 0.0;
  int32_t requiredCommandCenterLevel = 0;
  int32_t requiredProducerLevel = 1;
  std::vector<ResourceAmount> cost;
  int64_t buildTimeSeconds = 0;

  int32_t RequiredProducerLevel() const { return requiredProducerLevel < 1 ? 1 : requiredProducerLevel; }
  bool HasCanonicalCost() const { return !cost.empty(); }
};

// A unit kind ("Unit_Raider", ...). Owned by the GameDatabase, compared by identity. Tiers are
// 1-based: element k is tier k + 1.
struct UnitDefinition {
  static constexpr int32_t MaxTier = 10;

  std::string id;
  std::string displayName;
  std::string description;
  UnitFamily unitFamily = UnitFamily::Ship;
  ShipClass shipClass = ShipClass::Raider;
  // Counted against march and garrison capacities.
  double tonnage = 1.0;
  double attackIntervalSeconds = 2.0;
  // Map speed; 0 means the unit cannot travel.
  double travelSpeed = 0.0;
  std::vector<UnitTierData> tiers;

  // Returned as authored, without a fallback.
  const std::string& DisplayName() const { return displayName; }
  bool IsRobot() const { return unitFamily == UnitFamily::Robot; }
  bool IsPropulsive() const { return !IsRobot() && travelSpeed > 0.0; }
  int32_t TierCount() const { return static_cast<int32_t>(tiers.size()); }
  // None (nullptr) for a tier outside 1..TierCount.
  const UnitTierData* GetTier(int32_t tier) const;
  // The highest tier unlocked at a Command Centre level, even above a locked lower tier; 0 when none.
  int32_t HighestTierAt(int32_t commandCenterLevel) const;
};

// Read from the data files; the loader resolves the members that name other definitions.
const Engine::Json::RecordFields<UnitTierData>& JsonFields(Engine::Json::Tag<UnitTierData>);
const Engine::Json::RecordFields<UnitDefinition>& JsonFields(Engine::Json::Tag<UnitDefinition>);

}  // namespace QuarnHalvane::Core
