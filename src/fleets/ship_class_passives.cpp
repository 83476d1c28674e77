/*
 * Stateless lookups that turn a ship class and a tier into a fraction; a class without the
 * passive, or a tier below its gate, yields zero.
 */
#include "fleets/ship_class_passives.h"

namespace QuarnHalvane::Fleets {

using Core::ShipClass;

double ShipClassPassives::AttackShare(ShipClass shipClass, int tier) {
  if (shipClass == ShipClass::Raider) return tier >= ThirdGate ? 0.02 : 0.0;
  // The highest gate is tested first, so the later share replaces the earlier one instead of
  // adding to it: a tier 10 Warship gets 0.06, not 0.08, while tier 9 still gets 0.02.
  if (shipClass == ShipClass::Warship) return tier >= ThirdGate ? 0.06 : tier >= FirstGate ? 0.02 : 0.0;
  return 0.0;
}

double ShipClassPassives::DefenseShare(ShipClass shipClass, int tier) {
  return shipClass == ShipClass::Guardian && tier >= ThirdGate ? 0.05 : 0.0;
}

double ShipClassPassives::HealthShare(ShipClass shipClass, int tier) {
  return shipClass == ShipClass::Guardian && tier >= SecondGate ? 0.2 : 0.0;
}

double ShipClassPassives::AttackSpeedShare(ShipClass shipClass, int tier) {
  return (shipClass == ShipClass::Raider || shipClass == ShipClass::Warship) && tier >= SecondGate ? 0.05 : 0.0;
}

double ShipClassPassives::CargoShare(ShipClass shipClass, int tier) {
  return shipClass == ShipClass::Guardian && tier >= FirstGate ? 0.15 : 0.0;
}

double ShipClassPassives::SpeedShare(ShipClass shipClass, int tier) {
  return shipClass == ShipClass::Raider && tier >= FirstGate ? 0.1 : 0.0;
}

}  // namespace QuarnHalvane::Fleets
