/*
 * Works out what one owned captain adds to a fleet and answers lookups on the result. Resolve
 * takes the growth multiplier first, then values each authored passive and hands it to Add, which
 * files it as a window or a scoped entry; the unique passive goes last. Multiplier and Share read
 * only the entries. LevelMultiplier stands apart and uses none of that state.
 */
#include "fleets/captain_bonuses.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "captains/captain_growth.h"
#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"
#include "fleets/fleet_composition.h"

namespace QuarnHalvane::Fleets {
namespace {

// The pointer leads into roster.Owned, so it holds only while that list is unchanged. The first
// match wins, and a record without an id is passed over.
const Core::CaptainSaveData* OwnedRecord(const Core::CaptainRosterSaveData& roster, std::string_view captainId) {
  for (const Core::CaptainSaveData& captain : roster.Owned)
    if (captain.CaptainId && *captain.CaptainId == captainId) return &captain;
  return nullptr;
}

// A passive with no saved level counts as level 0. Rank 2 with ability level 3 gives 2; rank 7
// with level 9 gives 5.
int AbilityLevel(const Core::CaptainSaveData& captain, size_t index) {
  const int level = index < captain.PassiveAbilityLevels.size() ? captain.PassiveAbilityLevels[index] : 0;
  return std::min({captain.Rank, level, CaptainBonuses::MaxAbilityLevel});
}

}  // namespace

CaptainBonuses::CaptainBonuses(double statMultiplier, std::vector<Entry> entries, std::vector<PendingWindow> windows)
    : statMultiplier(statMultiplier), entries(std::move(entries)), windows(std::move(windows)) {}

const CaptainBonuses& CaptainBonuses::None() {
  static const CaptainBonuses none;
  return none;
}

CaptainBonuses CaptainBonuses::Resolve(std::string_view captainId, const Core::GameDatabase* database,
                                       const Core::CaptainRosterSaveData* roster, const FleetComposition& composition) {
  if (captainId.empty() || database == nullptr || roster == nullptr) return None();
  const Core::CaptainDefinition* definition = database->GetCaptain(captainId);
  const Core::CaptainSaveData* owned = OwnedRecord(*roster, captainId);
  if (definition == nullptr || owned == nullptr) return None();

  CaptainBonuses bonuses;
  const double share = Captains::CaptainGrowth::FleetShare(captainId, owned->Level, owned->Rank);
  // A share that is not finite leaves the multiplier at its default of 1.
  if (std::isfinite(share)) bonuses.statMultiplier = 1.0 + share;

  // The index also picks the ability level, so skipped passives must keep their place in the list.
  for (size_t i = 0; i < definition->passives.size(); ++i) {
    const std::optional<Core::CaptainPassiveData>& passive = definition->passives[i];
    if (!passive || !passive->IsAuthored()) continue;
    // A passive bound to a condition counts only where the condition holds for this fleet.
    if (passive->IsConditional()) {
      bool met = true;
      // TryEvaluate has to run first, because it fills in met for the second test.
      if (!TryEvaluate(passive->condition, composition, met) || !met) continue;
    }
    bonuses.Add(*passive, passive->ValueAt(AbilityLevel(*owned, i), MaxAbilityLevel));
  }

  const std::optional<Core::CaptainPassiveData>& unique = definition->uniquePassive;
  if (unique && unique->IsAuthored() && unique->IsConditional()) {
    bool met = true;
    // Ability levels play no part here, and an unmet condition still pays: the tests expect 0.05
    // unmet and 0.15 met.
    if (TryEvaluate(unique->condition, composition, met)) bonuses.Add(*unique, unique->ConditionalValue(met));
  }
  return bonuses;
}

void CaptainBonuses::Add(const Core::CaptainPassiveData& passive, double value) {
  // An authored value that is not a number reads as no bonus, so a snapshot stays valid.
  if (value == 0.0 || !std::isfinite(value)) return;
  // A window is stored without its target, so Multiplier and Share do not see it.
  if (passive.window.isWindow)
    windows.push_back({passive.scope, passive.window, value});
  else
    entries.push_back({passive.target, passive.scope, value});
}

double CaptainBonuses::LevelMultiplier(int level) {
  if (level < 2) return 1.0;
  // Level 25 gives 1 + 24 * 0.2 / 49, about 1.098. The product is already a double, so the
  // division keeps its fraction.
  return 1.0 + (std::min(level, ExpeditionCurveTopLevel) - 1) * (LevelMultiplierAtMaxLevel - 1.0) /
                   (ExpeditionCurveTopLevel - 1);
}

bool CaptainBonuses::TryEvaluate(const Core::ModifierCondition& condition, const FleetComposition& composition,
                                 bool& met) {
  met = true;
  if (condition.trigger != Core::ModifierTrigger::None) return false;
  for (const Core::ModifierComparison& comparison : condition.comparisons) {
    // A single comparison on another subject makes the whole condition impossible to judge, even
    // after friendly ones that passed.
    if (comparison.subject != Core::ComparisonSubject::FriendlyShipClassRatio) return false;
    const double share = composition.ShareOf(comparison.shipClass);
    const double value = comparison.value;
    switch (comparison.comparison) {
      case Core::ComparisonOperator::AtLeast:
        // A threshold of 0.6f widens to about 0.60000002, which a share of 0.6 would miss without
        // the tolerance.
        met = met && share >= value - Epsilon;
        break;
      case Core::ComparisonOperator::AtMost:
        met = met && share <= value + Epsilon;
        break;
      case Core::ComparisonOperator::Exactly:
        met = met && std::abs(share - value) < Epsilon;
        break;
      default:
        // An operator not handled above fails the condition, yet the condition still counts as
        // judged.
        met = false;
        break;
    }
  }
  return true;
}

double CaptainBonuses::Multiplier(Core::ModifierTarget target, const Core::ModifierQuery& query) const {
  double product = 1.0;
  // Matching entries compound: 0.1 and 0.2 give 1.1 * 1.2 = 1.32, where Share gives 0.3. With no
  // match the result is 1.
  for (const Entry& entry : entries)
    if (entry.Target == target && entry.Scope.Matches(query)) product *= 1.0 + entry.Value;
  return product;
}

double CaptainBonuses::Share(Core::ModifierTarget target, const Core::ModifierQuery& query) const {
  double sum = 0.0;
  for (const Entry& entry : entries)
    if (entry.Target == target && entry.Scope.Matches(query)) sum += entry.Value;
  return sum;
}

}  // namespace QuarnHalvane::Fleets
