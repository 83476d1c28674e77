/*
 * Weighs a unit's speed, health and attack into one score and scales it by the captain's level;
 * 100, 200 and 50 weigh 400 + 30 + 25 = 455.
 */
#include "exploration/exploration_power.h"

#include "fleets/captain_bonuses.h"

namespace QuarnHalvane::Exploration {

double ExplorationPower::Of(double speed, double health, double attack) {
  return SpeedWeight * speed + HealthWeight * health + AttackWeight * attack;
}

double ExplorationPower::Final(double speed, double health, double attack, int captainLevel) {
  return Of(speed, health, attack) * Fleets::CaptainBonuses::LevelMultiplier(captainLevel);
}

}  // namespace QuarnHalvane::Exploration
