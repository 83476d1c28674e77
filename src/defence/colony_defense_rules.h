#pragma once

#include <cstdint>

namespace QuarnHalvane::Defence {

// How big the defence structures are: a share of a march's tonnage at the Command Centre level,
// in hulls of the reference warship at the structure's own tier.
struct ColonyDefenseRules {
  static constexpr double CommandCentreCoefficient = 0.25;
  static constexpr double BarrierCoefficient = 0.25;
  static constexpr double TowerCoefficient = 0.05;
  static constexpr int32_t TowerCount = 4;
  // The building rules decide when the barrier can be built; this is only its unlock's level.
  static constexpr int32_t BarrierUnlockCommandCenterLevel = 4;

  // 170 × level + 830, at least level 1.
  static double MarchBase(int32_t commandCenterLevel);
  static double MaxHealth(int32_t commandCenterLevel, double coefficient, double tierHealth);
  static double Defense(int32_t commandCenterLevel, double coefficient, double tierDefense);
  static double MaxAttack(int32_t commandCenterLevel, double coefficient, double tierAttack);
  // The attack falls with the health, rounded half away from zero.
  static double EffectiveAttack(double maxAttack, double currentHealth, double maxHealth);
  // A damaged structure's share of a maximum carried over to a new maximum.
  static double PreserveRatio(double currentHealth, double oldMax, double newMax);
};

}  // namespace QuarnHalvane::Defence
