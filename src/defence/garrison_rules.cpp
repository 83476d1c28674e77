/*
 * Limits a garrison to the tonnage of a march at the same command centre level and decides which
 * units may join it.
 */
#include "defence/garrison_rules.h"

#include "core/march_capacity_rules.h"
#include "core/unit_definition.h"

namespace QuarnHalvane::Defence {

int32_t GarrisonRules::Capacity(int32_t commandCentreLevel) {
  return Core::MarchCapacityRules::ForCommandCenterLevel(commandCentreLevel);
}

bool GarrisonRules::IsEligible(const Core::UnitDefinition* unit) {
  if (unit == nullptr) return false;
  // A robot qualifies whatever its ship class; the class decides for the rest.
  if (unit->IsRobot()) return true;
  return unit->shipClass == Core::ShipClass::Raider || unit->shipClass == Core::ShipClass::Guardian ||
         unit->shipClass == Core::ShipClass::Warship;
}

}  // namespace QuarnHalvane::Defence
