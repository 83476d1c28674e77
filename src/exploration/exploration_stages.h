#pragma once

#include <array>
#include <cstdint>

namespace QuarnHalvane::Exploration {

enum class StageOutcome : int32_t {
  Locked = 0,
  Partial = 1,
  Full = 2,
};

// The ten stages of the retired idle runs: what each asks for and pays. Nothing pays any more
// (every base reward is 0); the rules stay so that an old run is booked as it would have been.
class ExplorationStages {
 public:
  static constexpr int32_t Count = 10;
  static constexpr double FirstRequirement = 45.0;
  static constexpr double Growth = 1.2756;
  static constexpr double MinimumEfficiency = 0.6;
  static constexpr double FullEfficiency = 1.0;
  static constexpr double Epsilon = 0.000001;
  static constexpr std::array<double, Count> BaseReward{};

  static double RequirementFor(int32_t stage);
  // 0 for no power.
  static double EfficiencyOf(double finalPower, int32_t stage);
  static StageOutcome OutcomeFor(double efficiency);
  static bool Unlocks(double efficiency);
  static double RewardScaleFor(double efficiency);
  // 0 for a stage outside 1 to 10.
  static double RewardFor(int32_t stage, double efficiency);
  static bool RewardsAreAuthored();
};

}  // namespace QuarnHalvane::Exploration
