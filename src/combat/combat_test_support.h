#pragma once

// Small builders for battle tests: fleets are written as a few lines of groups.

#include <string>
#include <utility>

#include "combat/combat_setup.h"
#include "combat/fleet_snapshot.h"

namespace QuarnHalvane::Combat::Testing {

inline ShipGroupSnapshot Group(std::string unitId, ShipClass shipClass, int count, double health, double attack,
                               double defense = 0.0, double interval = 2.0) {
  ShipGroupSnapshot group;
  group.UnitId = std::move(unitId);
  group.ShipClass = shipClass;
  group.Count = count;
  group.Health = health;
  group.Attack = attack;
  group.Defense = defense;
  group.Tonnage = 1.0;
  group.AttackIntervalSeconds = interval;
  return group;
}

inline FleetSnapshot Fleet(std::string owner, std::vector<ShipGroupSnapshot> groups) {
  FleetSnapshot fleet;
  fleet.OwnerId = std::move(owner);
  fleet.Groups = std::move(groups);
  return fleet;
}

inline CombatSetup Battle(FleetSnapshot attacker, FleetSnapshot defender) {
  CombatSetup setup;
  setup.Attacker = std::move(attacker);
  setup.Defender = std::move(defender);
  return setup;
}

// A valid one-group battle that tests break one field at a time.
inline CombatSetup SimpleSetup() {
  return Battle(Fleet("player:local", {Group("raider", ShipClass::Raider, 10, 100, 10)}),
               Fleet("creature:1", {Group("guardian", ShipClass::Guardian, 10, 100, 10)}));
}

}  // namespace QuarnHalvane::Combat::Testing
