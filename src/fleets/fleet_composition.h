#pragma once

#include "core/ship_class.h"

namespace QuarnHalvane::Core {
class GameDatabase;
struct ActiveFleetSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Combat {
struct FleetSnapshot;
}

namespace QuarnHalvane::Fleets {

// A fleet's tonnage in the three ordinary warship classes, which captain passives and
// composition-aware matchups weigh. The default value (all 0) is an unknown composition.
class FleetComposition {
 public:
  FleetComposition() = default;
  FleetComposition(double raider, double warship, double guardian)
      : raider(raider), warship(warship), guardian(guardian), total(raider + warship + guardian) {}

  // Robots and the other classes add nothing; a missing record or database is unknown.
  static FleetComposition Of(const Core::ActiveFleetSaveData* fleet, const Core::GameDatabase* database);
  static FleetComposition Of(const Combat::FleetSnapshot* snapshot);

  // The class's share of the tonnage; 0 without tonnage, and 1 for a class outside the three.
  double ShareOf(Core::ShipClass shipClass) const;
  double TotalShipTonnage() const { return total; }
  double Raider() const { return raider; }
  double Warship() const { return warship; }
  double Guardian() const { return guardian; }

 private:
  void Add(Core::ShipClass shipClass, double tonnage);

  double raider = 0;
  double warship = 0;
  double guardian = 0;
  double total = 0;
};

}  // namespace QuarnHalvane::Fleets
