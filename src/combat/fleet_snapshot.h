#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "combat/combat_window.h"
#include "combat/ship_class.h"

namespace QuarnHalvane::Combat {

// A group of identical hulls as the caller saw it before the battle.
struct ShipGroupSnapshot {
  std::string UnitId;
  Combat::ShipClass ShipClass = Combat::ShipClass::Raider;
  int Tier = 1;
  int Count = 0;
  double Health = 0.0;
  double Attack = 0.0;
  double Defense = 0.0;
  double Tonnage = 0.0;
  double AttackIntervalSeconds = 2.0;
  double TargetSwitchDelaySeconds = 0.0;
  double DamageReduction = 0.0;
  double PermanentLossReduction = 0.0;
  bool IsFrontline = false;
  bool IsBatteryContributor = false;

  double TotalHealth() const { return Health * Count; }
  double TotalAttack() const { return Attack * Count; }
  double TotalDefense() const { return Defense * Count; }
  double TotalTonnage() const { return Tonnage * Count; }

  void Validate() const;
};

// A side's robots, fighting as one pool.
struct RobotPoolSnapshot {
  int Count = 0;
  double Attack = 0.0;
  double TonnagePerRobot = 0.0;
  double AttackIntervalSeconds = 4.0;
  double Health = 0.0;
  double Defense = 0.0;

  double TotalHealth() const { return Health * Count; }
  double TotalAttack() const { return Attack * Count; }
  double TotalDefense() const { return Defense * Count; }
  double TotalTonnage() const { return TonnagePerRobot * Count; }

  void Validate() const;
};

// Carried with a fleet for the callers; the engine never reads it.
struct CaptainGrowthSnapshot {
  std::string CaptainId;
  int Category = 0;
  int Level = 0;
  int Stars = 0;
  int FormulaVersion = 0;
};

// One side of a battle. The index of a group in Groups is its group index everywhere.
struct FleetSnapshot {
  std::vector<CaptainGrowthSnapshot> CaptainGrowth;
  std::string OwnerId;
  std::vector<ShipGroupSnapshot> Groups;
  std::optional<RobotPoolSnapshot> Robots;
  double MoraleLossSaving = 0.0;
  double RallyDamageBonus = 0.0;
  double FormationEfficiency = 0.0;
  std::vector<std::string> CaptainIds;
  std::vector<CombatWindow> Windows;

  const std::vector<ShipGroupSnapshot>& AllGroups() const { return Groups; }
  const std::vector<std::string>& Captains() const { return CaptainIds; }
  const std::vector<CombatWindow>& AllWindows() const { return Windows; }

  double StartHealth() const;
  double StartAttack() const;
  double StartDefense() const;
  double StartTonnage() const;
  int64_t StartShipCount() const;

  // May be called early to reject a fleet before a battle is set up.
  void Validate() const;
};

}  // namespace QuarnHalvane::Combat
