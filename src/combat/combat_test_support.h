#pragma once

// Small builders for battle tests: fleets are written as a few lines of groups.

#include <string>
#include <utility>
#include <vector>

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

// Ten groups of every class, robots and two captain windows, sturdy enough that a battle of two
// such fleets runs to the turn cap: the fleet battle benchmark, also among the recorded battles.
inline FleetSnapshot TenGroupFleet(const std::string& owner) {
  FleetSnapshot fleet;
  fleet.OwnerId = owner;
  fleet.MoraleLossSaving = 0.1;
  fleet.FormationEfficiency = 0.05;
  for (int i = 0; i < 10; ++i) {
    ShipGroupSnapshot group;
    group.UnitId = owner + "-" + std::to_string(i);
    group.ShipClass = static_cast<ShipClass>(1 + i % 4);
    group.Count = 50 + 10 * i;
    group.Health = 5000;
    group.Attack = 20 + i;
    group.Defense = 10;
    group.Tonnage = 3;
    group.AttackIntervalSeconds = 1.5 + 0.25 * (i % 5);
    group.TargetSwitchDelaySeconds = i % 3 == 0 ? 1.0 : 0.0;
    group.DamageReduction = 0.1;
    group.IsFrontline = i == 9;
    group.IsBatteryContributor = i == 4 || i == 5;
    fleet.Groups.push_back(group);
  }
  RobotPoolSnapshot robots;
  robots.Count = 200;
  robots.Attack = 5;
  robots.Health = 400;
  robots.Defense = 2;
  robots.TonnagePerRobot = 1;
  fleet.Robots = robots;
  CombatWindow attack;
  attack.Kind = WindowEffect::AttackFactor;
  attack.Value = 1.1;
  CombatWindow shield;
  shield.When = WindowTrigger::HealthLostSinceTrigger;
  shield.Threshold = 0.05;
  shield.Kind = WindowEffect::NegateNextSalvoDamage;
  shield.Value = 0.5;
  fleet.Windows = {attack, shield};
  return fleet;
}

// A valid one-group battle that tests break one field at a time.
inline CombatSetup SimpleSetup() {
  return Battle(Fleet("player:local", {Group("raider", ShipClass::Raider, 10, 100, 10)}),
                Fleet("creature:1", {Group("guardian", ShipClass::Guardian, 10, 100, 10)}));
}

}  // namespace QuarnHalvane::Combat::Testing
