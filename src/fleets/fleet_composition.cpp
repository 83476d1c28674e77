/*
 * Sums a fleet's tonnage into three class buckets, from a saved fleet record or a combat snapshot,
 * and tells what share of it a class holds. Both Of overloads start from an all-zero composition
 * and feed Add, which keeps the total in step with the buckets; ShareOf divides by that total.
 */
#include "fleets/fleet_composition.h"

#include "combat/fleet_snapshot.h"
#include "core/game_database.h"
#include "core/save/fleet_save_data.h"
#include "core/unit_definition.h"

namespace QuarnHalvane::Fleets {

void FleetComposition::Add(Core::ShipClass shipClass, double tonnage) {
  switch (shipClass) {
    case Core::ShipClass::Raider:
      raider += tonnage;
      break;
    case Core::ShipClass::Warship:
      warship += tonnage;
      break;
    case Core::ShipClass::Guardian:
      guardian += tonnage;
      break;
    // Leaving here keeps other classes out of the total as well, so they don't dilute the shares
    // of the three.
    default:
      return;
  }
  total = raider + warship + guardian;
}

FleetComposition FleetComposition::Of(const Core::ActiveFleetSaveData* fleet, const Core::GameDatabase* database) {
  FleetComposition composition;
  if (fleet == nullptr || database == nullptr) return composition;
  for (const Core::FleetInventoryEntry& line : fleet->Entries) {
    // A negative count would take tonnage away from the other lines.
    if (line.Count <= 0 || !line.UnitId) continue;
    const Core::UnitDefinition* unit = database->GetUnit(*line.UnitId);
    if (unit == nullptr || unit->IsRobot()) continue;
    composition.Add(unit->shipClass, unit->tonnage * line.Count);
  }
  return composition;
}

FleetComposition FleetComposition::Of(const Combat::FleetSnapshot* snapshot) {
  FleetComposition composition;
  if (snapshot == nullptr) return composition;
  for (const Combat::ShipGroupSnapshot& group : snapshot->AllGroups())
    composition.Add(group.ShipClass, group.Tonnage * group.Count);
  return composition;
}

double FleetComposition::ShareOf(Core::ShipClass shipClass) const {
  // Tested before the class, so a composition without tonnage gives 0 even for a class that would
  // otherwise get 1.
  if (total <= 0) return 0;
  switch (shipClass) {
    case Core::ShipClass::Raider:
      return raider / total;
    case Core::ShipClass::Guardian:
      return guardian / total;
    case Core::ShipClass::Warship:
      return warship / total;
    default:
      return 1;
  }
}

}  // namespace QuarnHalvane::Fleets
