#pragma once

#include "core/ship_class.h"

namespace QuarnHalvane::Fleets {

// The tier passives of the three warship classes, gated at tiers 4, 7 and 10. Battle snapshots
// apply the attack, defence, health and attack-speed shares; cargo and speed are carried for the
// class cards and applied nowhere.
struct ShipClassPassives {
  static constexpr int FirstGate = 4;
  static constexpr int SecondGate = 7;
  static constexpr int ThirdGate = 10;

  static double AttackShare(Core::ShipClass shipClass, int tier);
  static double DefenseShare(Core::ShipClass shipClass, int tier);
  static double HealthShare(Core::ShipClass shipClass, int tier);
  static double AttackSpeedShare(Core::ShipClass shipClass, int tier);
  static double CargoShare(Core::ShipClass shipClass, int tier);
  static double SpeedShare(Core::ShipClass shipClass, int tier);
};

}  // namespace QuarnHalvane::Fleets
