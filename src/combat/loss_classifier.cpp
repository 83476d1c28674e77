#include "combat/loss_classifier.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "combat/combat_errors.h"
#include "combat/combat_state.h"
#include "engine/text/rounding.h"

namespace QuarnHalvane::Combat {

namespace {
// Ship counts round half away from zero; the values here are never beyond an int's range
// because they are shares of an int count. Below 2^31 the whole part and the fraction left over
// are exact, so a fraction of a half or more adds one, as the library's rounding would, without
// its call for every group of every report.
int RoundCount(double value) {
  if (value >= 0 && value < 2147483648.0) {
    const auto whole = static_cast<int64_t>(value);
    return static_cast<int>(whole + (value - static_cast<double>(whole) >= 0.5 ? 1 : 0));
  }
  return static_cast<int>(Engine::RoundHalfAwayFromZeroToInt64(value));
}
}  // namespace

double LossClassifier::PermanentShareFor(CombatOutcome outcome) {
  switch (outcome) {
    case CombatOutcome::Victory:
      return 0.1;
    case CombatOutcome::VictoryByRetreat:
      return 0.2;
    case CombatOutcome::Draw:
      return 0.35;
    case CombatOutcome::DefeatByRetreat:
      return 0.45;
    case CombatOutcome::Defeat:
      return 0.7;
  }
  return 0.35;
}

double LossClassifier::PermanentShareFor(CombatOutcome outcome, LossFamily) { return PermanentShareFor(outcome); }

CombatOutcome LossClassifier::Mirror(CombatOutcome outcome) {
  const auto value = static_cast<int32_t>(outcome);
  return value >= 0 && value <= 4 ? static_cast<CombatOutcome>(4 - value) : CombatOutcome::Draw;
}

double LossClassifier::Clamp01(double value) { return std::clamp(value, 0.0, 1.0); }

GroupLosses LossClassifier::Classify(const GroupState& group, CombatOutcome sideOutcome,
                                     double permanentLossReduction) {
  const int count = group.Snapshot->Count;
  if (count < 1) return {};
  const double ratio = group.StartHealth <= 0 ? 0.0 : group.Health / group.StartHealth;
  const int affected = group.Health <= 0 ? count : std::min(count, RoundCount(std::max(0.0, 1.0 - ratio) * count));
  const double share = PermanentShareFor(sideOutcome);
  const double reduction = Clamp01(permanentLossReduction);
  const int permanent = std::min(affected, RoundCount(share * (1.0 - reduction) * affected));
  return GroupLosses{count - affected, affected - permanent, permanent};
}

GroupLosses LossClassifier::Classify(const GroupState& group, CombatOutcome sideOutcome, double permanentLossReduction,
                                     LossFamily) {
  return Classify(group, sideOutcome, permanentLossReduction);
}

RobotLosses LossClassifier::ClassifyRobots(const RobotPoolState* pool) {
  if (!pool || !pool->Snapshot || pool->Snapshot->Count <= 0) return {};
  const int count = pool->Snapshot->Count;
  const double ratio = pool->StartHealth <= 0 ? 1.0 : pool->Health / pool->StartHealth;
  const int lost = pool->IsDestroyed() ? count : std::min(count, RoundCount(std::max(0.0, 1.0 - ratio) * count));
  return RobotLosses{count - lost, lost};
}

std::vector<int> ProportionalLosses::Allocate(const std::vector<int>& counts, int lost, int remainderIndex) {
  int64_t total = 0;
  for (int count : counts) {
    if (count < 0) throw ArgumentOutOfRangeError("counts");
    total += count;
  }
  std::vector<int> result(counts.size(), 0);
  const int64_t toLose = std::min<int64_t>(total, std::max(0, lost));
  if (toLose == 0) return result;
  int64_t given = 0;
  for (size_t i = 0; i < counts.size(); ++i) {
    // Wide product: many large lines could overflow 64 bits. The quotient is at most counts[i].
    result[i] = static_cast<int>(static_cast<__int128>(toLose) * counts[i] / total);
    given += result[i];
  }
  const int lines = static_cast<int>(counts.size());
  int index = std::clamp(remainderIndex, 0, lines - 1);
  for (int visited = 0; visited < lines && given < toLose; ++visited) {
    const size_t i = static_cast<size_t>(index);
    const int64_t room = counts[i] - result[i];
    const int64_t take = std::min(room, toLose - given);
    result[i] += static_cast<int>(take);
    given += take;
    index = (index + 1) % lines;
  }
  return result;
}

}  // namespace QuarnHalvane::Combat
