#pragma once

#include <cstdint>
#include <vector>

#include "core/ship_class.h"
#include "core/unit_family.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The unit a bonus is asked for: a family, a ship class and a tier. The empty query stands
// for "no unit in particular" (colony-wide reads).
struct ModifierQuery {
  UnitFamily Family = UnitFamily::Any;
  Core::ShipClass ShipClass = Core::ShipClass::Any;
  int32_t Tier = 0;

  static ModifierQuery None() { return {}; }
  static ModifierQuery Ship(Core::ShipClass shipClass, int32_t tier) { return {UnitFamily::Ship, shipClass, tier}; }
  static ModifierQuery Robot(int32_t tier) { return {UnitFamily::Robot, Core::ShipClass::Any, tier}; }

  // The class alone does not make a query specific.
  bool IsNone() const { return Family == UnitFamily::Any && Tier == 0; }
};

// Which units a bonus concerns, as authored on research levels and captain passives. The
// empty scope concerns everything, the colony-wide reads included.
struct ModifierScope {
  UnitFamily unitFamily = UnitFamily::Any;
  Core::ShipClass shipClass = Core::ShipClass::Any;
  // A tier below 1 leaves that side of the range open.
  int32_t minTier = 0;
  int32_t maxTier = 0;
  // Classes the bonus never applies to, whatever else matches.
  std::vector<Core::ShipClass> excludeShipClasses{};

  static ModifierScope None() { return {}; }

  bool IsNone() const;
  bool Matches(const ModifierQuery& query) const;
  // Field by field, the excluded classes in order.
  bool SameAs(const ModifierScope& other) const;
  // A 32-bit hash consistent with SameAs; research keys its effects by it.
  int32_t ScopeHash() const;
};

// Read from the data files.
const Engine::Json::RecordFields<ModifierScope>& JsonFields(Engine::Json::Tag<ModifierScope>);

}  // namespace QuarnHalvane::Core
