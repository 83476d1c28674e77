#pragma once

namespace QuarnHalvane::Exploration {

// How strong a stage run is: the unit's speed counts most, its attack half, its health little.
class ExplorationPower {
 public:
  static constexpr double SpeedWeight = 4.0;
  static constexpr double HealthWeight = 0.15;
  static constexpr double AttackWeight = 0.5;
  static constexpr double DefenseWeight = 0.0;
  static constexpr double ExternalMultiplier = 1.0;

  static double Of(double speed, double health, double attack);
  // Raised by the captain's growth curve.
  static double Final(double speed, double health, double attack, int captainLevel);
};

}  // namespace QuarnHalvane::Exploration
