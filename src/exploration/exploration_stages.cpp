/*
 * Rates a run by dividing its final power by the stage's requirement, then derives the outcome,
 * the unlock and the reward share from that efficiency. Both thresholds sit a millionth low, so a
 * ratio that rounding leaves just under 0.6 or 1 still counts as reaching it.
 */
#include "exploration/exploration_stages.h"

#include <algorithm>
#include <cmath>

namespace QuarnHalvane::Exploration {
namespace {

constexpr double LockedBelow = ExplorationStages::MinimumEfficiency - ExplorationStages::Epsilon;
constexpr double FullFrom = ExplorationStages::FullEfficiency - ExplorationStages::Epsilon;

}  // namespace

// Grows by a constant factor from stage 1, so stage 2 asks 45 * 1.2756 = 57.402. Stages below 1
// are treated as stage 1.
double ExplorationStages::RequirementFor(int32_t stage) {
  return FirstRequirement * std::pow(Growth, stage < 2 ? 0 : stage - 1);
}

double ExplorationStages::EfficiencyOf(double finalPower, int32_t stage) {
  if (finalPower <= 0) return 0;
  return finalPower / RequirementFor(stage);
}

StageOutcome ExplorationStages::OutcomeFor(double efficiency) {
  if (efficiency < LockedBelow) return StageOutcome::Locked;
  if (efficiency >= FullFrom) return StageOutcome::Full;
  return StageOutcome::Partial;
}

bool ExplorationStages::Unlocks(double efficiency) { return efficiency >= FullFrom; }

double ExplorationStages::RewardScaleFor(double efficiency) {
  if (efficiency < LockedBelow) return 0;
  if (efficiency > 1) return 1;
  return efficiency;
}

// The range check must come before the lookup, since stage - 1 is the array index.
double ExplorationStages::RewardFor(int32_t stage, double efficiency) {
  if (stage < 1 || stage > Count) return 0;
  return BaseReward[static_cast<std::size_t>(stage - 1)] * RewardScaleFor(efficiency);
}

bool ExplorationStages::RewardsAreAuthored() {
  return std::any_of(BaseReward.begin(), BaseReward.end(), [](double reward) { return reward != 0; });
}

}  // namespace QuarnHalvane::Exploration
