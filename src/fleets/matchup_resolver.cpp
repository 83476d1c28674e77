/*
 * Applies one captain's enlightenment passive to a side's snapshot once the enemy's line-up is
 * known. Apply finds the side's first captain in the database and in the roster, then tests the
 * enemy condition through HoldsAgainst, and ends in one of two branches: a higher permanent loss
 * reduction on the covered groups, or extra combat windows. A check that fails returns before the
 * side is changed.
 */
#include "fleets/matchup_resolver.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/fleet_snapshot.h"
#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"
#include "fleets/captain_bonuses.h"
#include "fleets/fleet_composition.h"

namespace QuarnHalvane::Fleets {
namespace {

bool HoldsAgainst(const Core::ModifierCondition& condition, const FleetComposition& enemy) {
  // A condition with a trigger is refused here even when its comparisons would hold.
  if (condition.IsNone() || condition.trigger != Core::ModifierTrigger::None || condition.comparisons.empty())
    return false;
  // Comparisons are joined by "and": the first that fails, or that asks about something other than
  // enemy class shares, decides.
  for (const Core::ModifierComparison& comparison : condition.comparisons) {
    if (comparison.subject != Core::ComparisonSubject::EnemyShipClassRatio) return false;
    const double share = enemy.ShareOf(comparison.shipClass);
    const double value = comparison.value;
    bool met = false;
    switch (comparison.comparison) {
      case Core::ComparisonOperator::AtLeast:
        // Epsilon absorbs rounding, so a share of 0.5999995 still meets a threshold of 0.6.
        met = share >= value - MatchupResolver::Epsilon;
        break;
      case Core::ComparisonOperator::AtMost:
        met = share <= value + MatchupResolver::Epsilon;
        break;
      case Core::ComparisonOperator::Exactly:
        met = std::abs(share - value) < MatchupResolver::Epsilon;
        break;
    }
    if (!met) return false;
  }
  return true;
}

bool Covers(const Core::ModifierScope& scope, const Combat::ShipGroupSnapshot& group) {
  return scope.IsNone() || scope.Matches(Core::ModifierQuery::Ship(group.ShipClass, group.Tier));
}

}  // namespace

void MatchupResolver::Apply(Combat::FleetSnapshot* side, const Combat::FleetSnapshot* enemy,
                            const Core::GameDatabase* database, const Core::CaptainRosterSaveData* roster) {
  if (side == nullptr || enemy == nullptr || database == nullptr || side->Captains().empty()) return;
  const std::string& captainId = side->Captains().front();
  const Core::CaptainDefinition* definition = database->GetCaptain(captainId);
  if (definition == nullptr || !definition->enlightenment || !definition->enlightenment->IsAuthored()) return;
  if (roster == nullptr) return;
  const auto owned = std::find_if(roster->Owned.begin(), roster->Owned.end(),
                                  [&](const Core::CaptainSaveData& captain) { return captain.CaptainId == captainId; });
  if (owned == roster->Owned.end() || !owned->Enlightened) return;

  const Core::CaptainPassiveData& passive = *definition->enlightenment;
  const bool hasComparisons = !passive.condition.comparisons.empty();
  if (hasComparisons && !HoldsAgainst(passive.condition, FleetComposition::Of(enemy))) return;

  if (!passive.window.isWindow) {
    // Outside windows only a loss passive with an enemy condition acts in this method.
    if (!hasComparisons || passive.target != Core::ModifierTarget::PermanentLossRate) return;
    if (!std::isfinite(passive.maxValue) || passive.maxValue <= 0) return;
    // Adds to the reduction already there and stops at 1: 0.5 with 0.3 gives 0.8, and a second
    // call gives 1.
    for (Combat::ShipGroupSnapshot& group : side->Groups)
      if (Covers(passive.scope, group))
        group.PermanentLossReduction = std::min(1.0, group.PermanentLossReduction + passive.maxValue);
    return;
  }

  if (!std::isfinite(passive.maxValue)) return;
  const CaptainPendingWindow pending{passive.scope, passive.window, passive.maxValue};
  int conditionGroup = -1;
  if (passive.window.conditionClass != Core::ShipClass::Any) {
    const auto first = std::find_if(side->Groups.begin(), side->Groups.end(), [&](const Combat::ShipGroupSnapshot& g) {
      return g.ShipClass == passive.window.conditionClass;
    });
    // A window that watches a class the side lacks is not added, since -1 would tie it to no
    // group.
    if (first == side->Groups.end()) return;
    conditionGroup = static_cast<int>(first - side->Groups.begin());
  }
  std::vector<Combat::CombatWindow> windows = side->Windows;
  if (passive.scope.IsNone()) {
    // -1 as subject stands for the whole fleet, so one window is enough.
    windows.push_back(pending.For(-1, conditionGroup));
  } else {
    for (size_t i = 0; i < side->Groups.size(); ++i)
      if (Covers(passive.scope, side->Groups[i])) windows.push_back(pending.For(static_cast<int>(i), conditionGroup));
  }
  side->Windows = std::move(windows);
}

}  // namespace QuarnHalvane::Fleets
