/*
 * Maps a unit's family and ship class to the building that makes it and to its lane group. Both
 * lookups test the family first, so a robot's ship class is ignored, and an empty result means the
 * unit has no lane.
 */
#include "economy/units/unit_producer.h"

#include <algorithm>

namespace QuarnHalvane::Economy {

using Core::ShipClass;
using Core::UnitFamily;

std::optional<std::string_view> UnitProducer::For(UnitFamily family, ShipClass shipClass) {
  if (family == UnitFamily::Robot) return RobotFoundry;
  if (family != UnitFamily::Ship) return std::nullopt;
  switch (shipClass) {
    case ShipClass::Raider:
    case ShipClass::Guardian:
    case ShipClass::Warship:
      return SpaceShipyard;
    case ShipClass::Civilian:
      return CivilianShipyard;
    default:
      return std::nullopt;
  }
}

bool UnitProducer::HasProducer(UnitFamily family, ShipClass shipClass) { return For(family, shipClass).has_value(); }

// Must give a group wherever For gives a producer, because lane ids are built from both.
std::optional<std::string_view> UnitProducer::LaneGroup(UnitFamily family, ShipClass shipClass) {
  if (family == UnitFamily::Robot) return "Robot";
  if (family != UnitFamily::Ship) return std::nullopt;
  switch (shipClass) {
    case ShipClass::Raider:
      return "Raider";
    case ShipClass::Guardian:
      return "Guardian";
    case ShipClass::Warship:
      return "Warship";
    case ShipClass::Civilian:
      return "Civilian";
    default:
      return std::nullopt;
  }
}

bool UnitProducer::IsProducibleInCurrentPhase(std::string_view unitId) {
  // Looks only at the waiting list, so an unknown id also counts as producible.
  return std::find(AwaitingTheirPhase.begin(), AwaitingTheirPhase.end(), unitId) == AwaitingTheirPhase.end();
}

}  // namespace QuarnHalvane::Economy
