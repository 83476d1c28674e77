/*
 * Works out what a won colony battle takes from the defender and counts the plunder in the day's
 * ledger. Quote passes a row of checks, from outcome to entitlement; the first to fail sets
 * ZeroReason and returns what was filled in so far. What remains is fitted into the hold, cut to
 * whole units and topped up with units lost to the cutting. Quote never touches the ledger: the
 * caller supplies the earlier count and records a success separately through RecordSuccess.
 */
#include "colony_attacks/pvp_plunder_calculator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/save/fleet_save_data.h"
#include "core/save/plunder_ledger_save_data.h"
#include "fleets/cargo_capacity_rules.h"

namespace QuarnHalvane::ColonyAttacks {
namespace {

double Finite(double value) { return std::isfinite(value) ? value : 0.0; }

// A resource that is missing from the map reads as 0, so callers may pass partial maps.
double AmountOf(const ResourceAmounts& amounts, std::string_view resourceId) {
  const auto found = amounts.find(resourceId);
  return found == amounts.end() ? 0.0 : Finite(found->second);
}

// Does not check that the key exists, so use it for the maps of the result, which must already
// hold every plunder resource, and AmountOf for maps from the caller.
double& At(ResourceAmounts& amounts, std::string_view resourceId) { return amounts.find(resourceId)->second; }
int64_t& At(ResourceUnits& units, std::string_view resourceId) { return units.find(resourceId)->second; }

// Water and crystal are owed by the hourly net production, with a negative rate counting as 0; the
// rest is a share of the march cost, whatever the colony produces.
double BaseEntitlement(std::string_view resource, const ResourceAmounts& marchCost, const ResourceAmounts& netPerHour) {
  if (resource == "Water") return std::max(0.0, AmountOf(netPerHour, resource)) * PlunderRules::WaterEntitlementHours;
  if (resource == "EnergyCrystal")
    return std::max(0.0, AmountOf(netPerHour, resource)) * PlunderRules::CrystalEntitlementHours;
  return PlunderRules::MarchCostEntitlementShare * AmountOf(marchCost, resource);
}

}  // namespace

int64_t PvpPlunderCalculator::WholeUnits(double amount) {
  // Written as a negated comparison so that NaN is turned away along with zero and negatives.
  // Infinity also gives 0, not the maximum.
  if (!(amount > 0) || !std::isfinite(amount)) return 0;
  // 2^63 is the first double past the range.
  if (amount >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(std::floor(amount));
}

PlunderResult PvpPlunderCalculator::Quote(const Core::GameDatabase* database, Combat::CombatOutcome outcome,
                                          const Core::FleetSlotSaveData* slot, int32_t commandCentre, int32_t previous,
                                          const ResourceAmounts& stored, const ResourceAmounts& protectedAmounts,
                                          const ResourceAmounts& netPerHour) {
  PlunderResult result;
  result.LedgerCountBefore = result.LedgerCountAfter = previous;
  result.EligibleOutcome = PlunderRules::EntitlementShare(outcome) > 0;
  // A missing slot shares the reason of a wrong outcome, but EligibleOutcome stays true in that
  // case.
  if (!result.EligibleOutcome || slot == nullptr) {
    result.ZeroReason = PlunderZeroReason::OutcomeNotEligible;
    return result;
  }
  result.RepeatShare = PlunderRules::RepeatShare(previous);
  if (!(result.RepeatShare > 0)) {
    result.ZeroReason = PlunderZeroReason::RepeatExhausted;
    return result;
  }
  result.SurvivingCargoCapacity = Finite(Fleets::CargoCapacityRules::SurvivingPlunderCapacity(slot, database));
  if (!(result.SurvivingCargoCapacity > 0)) {
    result.ZeroReason = PlunderZeroReason::NoSurvivingCargo;
    return result;
  }
  const ResourceAmounts marchCost = PlunderRules::FullCombatMarchCost(database, commandCentre);

  double exposedSum = 0;
  for (std::string_view resource : PlunderRules::Resources) {
    At(result.Protected, resource) = AmountOf(protectedAmounts, resource);
    // Stock below the reserve exposes nothing: 500 stored with 600 protected gives 0, not -100.
    At(result.Exposed, resource) = std::max(0.0, AmountOf(stored, resource) - At(result.Protected, resource));
    exposedSum += At(result.Exposed, resource);
  }
  if (!(exposedSum > 0)) {
    result.ZeroReason = PlunderZeroReason::NothingExposed;
    return result;
  }

  double candidateSum = 0;
  for (std::string_view resource : PlunderRules::Resources) {
    At(result.Entitlement, resource) = BaseEntitlement(resource, marchCost, netPerHour) * result.RepeatShare;
    At(result.Candidate, resource) =
        std::min(At(result.Exposed, resource) * PlunderRules::ExposedFraction, At(result.Entitlement, resource));
    candidateSum += At(result.Candidate, resource);
  }
  // An infinite sum has to stop here, as dividing by it below would spoil the shares.
  if (!(candidateSum > 0) || !std::isfinite(candidateSum)) {
    result.ZeroReason = PlunderZeroReason::NoEntitlement;
    return result;
  }

  const double total = std::min(result.SurvivingCargoCapacity, candidateSum);
  ResourceAmounts fraction;
  double taken = 0;
  for (std::string_view resource : PlunderRules::Resources) {
    const double candidate = At(result.Candidate, resource);
    // Splits the hold in proportion to the candidates: 6.5 and 5.5 in a hold of 10 become 5.42 and
    // 4.58. The min keeps a rounding error from lifting a share above its candidate.
    const double share = std::min(candidate, total * candidate / candidateSum);
    const int64_t units = WholeUnits(share);
    At(result.ActualLoot, resource) = units;
    fraction[std::string(resource)] = share - std::floor(share);
    taken += static_cast<double>(units);
  }
  // The flooring leaves at most one unit per resource to hand out again.
  double leftover = std::floor(total) - taken;
  // Goes by the order of the resource list, not by the largest fraction, with at most one unit
  // each. A unit must fit under the candidate, so hold space can stay empty. In the example the
  // floors 5 and 4 leave 1, which Metal takes, since 6 still fits in 6.5.
  for (std::string_view resource : PlunderRules::Resources) {
    if (!(leftover > 0)) break;
    int64_t& units = At(result.ActualLoot, resource);
    if (AmountOf(fraction, resource) > 0 && units < std::numeric_limits<int64_t>::max() &&
        WholeUnits(At(result.Candidate, resource)) >= units + 1) {
      ++units;
      leftover -= 1;
    }
  }
  result.ZeroReason = result.TotalActualLoot() > 0 ? PlunderZeroReason::None : PlunderZeroReason::NoSurvivingCargo;
  return result;
}

void PvpPlunderCalculator::RecordSuccess(Core::PlunderLedgerSaveData* ledger, std::string_view attacker,
                                         std::string_view defender, int64_t timestamp) {
  if (ledger == nullptr || attacker.empty() || defender.empty()) return;
  const int64_t day = Core::PlunderLedgerSaveData::DayKeyOf(timestamp);
  // Must come before the search: the loop compares no day and dereferences entries unchecked, so
  // it relies on other days and empty entries being gone.
  ledger->Prune(day);
  for (std::optional<Core::PlunderLedgerEntry>& entry : ledger->Entries) {
    if (entry->AttackerOwnerId == attacker && entry->DefenderOwnerId == defender) {
      if (entry->SuccessfulPlunders < std::numeric_limits<int32_t>::max()) ++entry->SuccessfulPlunders;
      return;
    }
  }
  ledger->Entries.push_back(Core::PlunderLedgerEntry{std::string(attacker), std::string(defender), day, 1});
}

}  // namespace QuarnHalvane::ColonyAttacks
