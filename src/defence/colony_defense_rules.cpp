/*
 * Computes the figures of the defence structures from a march base, a coefficient and a value of
 * the reference tier, where a negative tier value counts as 0. The last two functions work with
 * the share of health left and round their result.
 */
#include "defence/colony_defense_rules.h"

#include <algorithm>

#include "core/march_capacity_rules.h"
#include "engine/text/rounding.h"

namespace QuarnHalvane::Defence {

double ColonyDefenseRules::MarchBase(int32_t commandCenterLevel) {
  return Core::MarchCapacityRules::ForCommandCenterLevel(std::max(1, commandCenterLevel));
}

double ColonyDefenseRules::MaxHealth(int32_t commandCenterLevel, double coefficient, double tierHealth) {
  return MarchBase(commandCenterLevel) * coefficient * std::max(0.0, tierHealth);
}

double ColonyDefenseRules::Defense(int32_t commandCenterLevel, double coefficient, double tierDefense) {
  return MarchBase(commandCenterLevel) * coefficient * std::max(0.0, tierDefense);
}

double ColonyDefenseRules::MaxAttack(int32_t commandCenterLevel, double coefficient, double tierAttack) {
  return MarchBase(commandCenterLevel) * coefficient * std::max(0.0, tierAttack);
}

double ColonyDefenseRules::EffectiveAttack(double maxAttack, double currentHealth, double maxHealth) {
  // The negated comparisons also catch NaN. Health 50 of 200 with a maximum attack of 102 gives
  // 25.5, rounded to 26.
  if (!(maxAttack > 0) || !(currentHealth > 0) || !(maxHealth > 0)) return 0;
  return Engine::RoundHalfAwayFromZero(std::min(1.0, currentHealth / maxHealth) * maxAttack);
}

double ColonyDefenseRules::PreserveRatio(double currentHealth, double oldMax, double newMax) {
  if (!(newMax > 0)) return 0;
  // Without an old maximum there is no share to carry over, so the structure starts full.
  if (!(oldMax > 0)) return newMax;
  return Engine::RoundHalfAwayFromZero(std::min(1.0, std::max(0.0, currentHealth / oldMax)) * newMax);
}

}  // namespace QuarnHalvane::Defence
