/*
 * Recasts the losses of one battle side by the PvP shares: the number of hulls lost stays as
 * fought, but the outcome decides how many are gone for good and how many are merely damaged.
 * Reclassify picks the away or home share, lowers it by each group's own reduction and rewrites a
 * copy of the side. The home share is the lower one for every outcome.
 */
#include "colony_attacks/pvp_loss_policy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/text/rounding.h"

namespace QuarnHalvane::ColonyAttacks {

using Combat::CombatOutcome;

double PvpLossPolicy::AwayShare(CombatOutcome outcome) {
  switch (outcome) {
    case CombatOutcome::Victory:
      return 0.08;
    case CombatOutcome::VictoryByRetreat:
      return 0.15;
    case CombatOutcome::Draw:
      return 0.25;
    case CombatOutcome::DefeatByRetreat:
    case CombatOutcome::Defeat:
      return 0.50;
  }
  // Reached by a value outside the enumerators, which is then treated like a draw.
  return 0.25;
}

double PvpLossPolicy::HomeShare(CombatOutcome outcome) {
  switch (outcome) {
    case CombatOutcome::Victory:
      return 0.05;
    case CombatOutcome::VictoryByRetreat:
      return 0.10;
    case CombatOutcome::Draw:
      return 0.15;
    case CombatOutcome::DefeatByRetreat:
    case CombatOutcome::Defeat:
      return 0.35;
  }
  return 0.15;
}

double PvpLossPolicy::Clamp01(double value) {
  // Written as a negation so that NaN, which fails every comparison, also becomes 0.
  if (!(value > 0)) return 0;
  return std::min(value, 1.0);
}

std::optional<Combat::CombatReportSide> PvpLossPolicy::Reclassify(const Combat::CombatReportSide* side,
                                                                  const Combat::FleetSnapshot* snapshot,
                                                                  bool isAttacker) {
  if (side == nullptr) return std::nullopt;
  Combat::CombatReportSide copy = *side;
  if (side->Groups.empty()) return copy;
  const double share = isAttacker ? AwayShare(side->Outcome) : HomeShare(side->Outcome);
  for (std::size_t i = 0; i < copy.Groups.size(); ++i) {
    Combat::CombatReportGroup& group = copy.Groups[i];
    const int lost = std::max(0, group.Damaged) + std::max(0, group.Permanent);
    // Groups are matched to the snapshot by position, so both must be in the same order; a group
    // with no counterpart gets no reduction.
    const double reduction = snapshot != nullptr && i < snapshot->AllGroups().size()
                                 ? Clamp01(snapshot->AllGroups()[i].PermanentLossReduction)
                                 : 0.0;
    // An attacker's defeat with 10 lost and a reduction of 0.2 gives 0.50 * 10 * 0.8 = 4 permanent
    // and 6 damaged. A victory with 1 lost gives 0.08, which rounds to 0.
    const int64_t rounded = Engine::RoundHalfAwayFromZeroToInt64(share * lost * (1 - reduction));
    const int permanent = static_cast<int>(std::clamp<int64_t>(rounded, 0, lost));
    // Derived from the start count, so the three classes add up to it again.
    group.Intact = group.StartCount - lost;
    group.Damaged = lost - permanent;
    group.Permanent = permanent;
  }
  return copy;
}

}  // namespace QuarnHalvane::ColonyAttacks
