/*
 * Works out how much of each resource stays out of a raid's reach. Both Compute forms first price
 * the recovery, a quarter march plus a built barrier, into one map by resource. For each resource
 * they then take the larger of that price and the production baseline, raise it by the bonus and
 * cap it by what is held. The first form reads live services and keeps every component for display
 * or reports; the second takes plain maps and returns only the final amounts.
 */
#include "colony_attacks/protected_reserve_rules.h"

#include <algorithm>
#include <cmath>

#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/march_capacity_rules.h"
#include "core/modifiers/modifier_target.h"
#include "core/resource_definition.h"
#include "core/unit_definition.h"
#include "defence/colony_defense_service.h"
#include "defence/defense_repair_rules.h"
#include "economy/production/modifier_service.h"
#include "economy/production/production_buffer.h"
#include "economy/production/resource_inventory.h"
#include "economy/production/resource_totals.h"
#include "engine/text/rounding.h"

namespace QuarnHalvane::ColonyAttacks {
namespace {

// Replaces only NaN and infinity; a negative number passes through, so callers clamp it where it
// matters.
double Finite(double value) { return std::isfinite(value) ? value : 0.0; }

// Uses find instead of operator[], so a missing resource reads as 0 without being added to the
// map.
double AmountOf(const ResourceAmounts& amounts, std::string_view resourceId) {
  const auto found = amounts.find(resourceId);
  return found == amounts.end() ? 0.0 : Finite(found->second);
}

// Prices the same tier cost in two ways: as new ships, hulls times the line's amount, or through
// the repair rules for the barrier.
void AddCosts(const Core::UnitTierData& tier, double hulls, ResourceAmounts& into, bool asRepair) {
  for (const Core::ResourceAmount& line : tier.cost) {
    if (!line.IsValid() || !(line.amount > 0) || !std::isfinite(line.amount)) continue;
    ProtectedReserveRules::Add(
        into, line.resource->id,
        asRepair ? Defence::DefenseRepairRules::ResourceCost(hulls, line.amount) : hulls * line.amount);
  }
}

// Both parts add into one map, so a resource needed by ships and barrier alike carries the sum of
// the two.
ResourceAmounts Recovery(const Core::GameDatabase* database, const Defence::ColonyDefenseService* defence,
                         int32_t commandCentreLevel) {
  ResourceAmounts recovery;
  ProtectedReserveRules::AccumulatePlayableGarrison(database, commandCentreLevel, recovery);
  ProtectedReserveRules::AccumulateBarrier(defence, recovery);
  return recovery;
}

}  // namespace

double ProtectedReserveRules::Baseline(double netPerHour) {
  // A colony that loses a resource on balance has no baseline for it: -100 per hour gives 0, while
  // 100 per hour gives 600.
  return std::isfinite(netPerHour) && netPerHour > 0 ? netPerHour * BaselineHours : 0.0;
}

double ProtectedReserveRules::PlayableGarrisonTonnage(int32_t commandCentreLevel) {
  // Levels below 1 count as 1. A full march of 1000 t, for example, gives a garrison of 250 t.
  return Core::MarchCapacityRules::ForCommandCenterLevel(std::max(1, commandCentreLevel)) * PlayableGarrisonShare;
}

double ProtectedReserveRules::PlayableGarrisonHulls(const Core::GameDatabase* database, int32_t commandCentreLevel) {
  const Core::UnitDefinition* warship = database != nullptr ? database->ReferenceWarship() : nullptr;
  if (warship == nullptr || !(warship->tonnage > 0) || !std::isfinite(warship->tonnage)) return 0.0;
  // The result is not rounded to whole ships: 250 t of 30 t warships is 8.33 hulls.
  return PlayableGarrisonTonnage(commandCentreLevel) / warship->tonnage;
}

void ProtectedReserveRules::AccumulatePlayableGarrison(const Core::GameDatabase* database, int32_t commandCentreLevel,
                                                       ResourceAmounts& recovery) {
  const double hulls = PlayableGarrisonHulls(database, commandCentreLevel);
  // A missing database or warship also ends here, because the hull count is then 0; the code below
  // can therefore use both without testing them again.
  if (!(hulls > 0)) return;
  const Core::UnitDefinition* warship = database->ReferenceWarship();
  // The level is raised to at least 1 before the lookup, and a highest tier of 0 is raised to tier
  // 1 after it.
  const Core::UnitTierData* tier =
      warship->GetTier(std::max(1, warship->HighestTierAt(std::max(1, commandCentreLevel))));
  if (tier != nullptr) AddCosts(*tier, hulls, recovery, false);
}

void ProtectedReserveRules::AccumulateBarrier(const Defence::ColonyDefenseService* defence, ResourceAmounts& recovery) {
  if (defence == nullptr || !defence->BarrierIsBuilt()) return;
  // The barrier has no price of its own here; it borrows the cost and health of the reference tier
  // that matches its level.
  const Core::UnitTierData* tier =
      defence->TierLine(std::max(1, defence->StructureReferenceTier(defence->BarrierLevel())));
  if (tier == nullptr || tier->cost.empty() || !(tier->health > 0)) return;
  // Converts the barrier's full health into a number of hulls of that tier, so the tier's cost per
  // hull can price it.
  const double hulls = Defence::DefenseRepairRules::EquivalentHulls(defence->BarrierMaxHealth(), tier->health);
  AddCosts(*tier, hulls, recovery, true);
}

void ProtectedReserveRules::Add(ResourceAmounts& amounts, std::string_view resourceId, double amount) {
  // The negated comparison also drops NaN, and the finite test drops infinity, so one bad amount
  // can't spoil a running sum.
  if (resourceId.empty() || !(amount > 0) || !std::isfinite(amount)) return;
  const auto found = amounts.find(resourceId);
  if (found == amounts.end())
    amounts.emplace(std::string(resourceId), amount);
  else
    found->second += amount;
}

double ProtectedReserveRules::Configured(double baseline, double recovery, double protectionBonus) {
  // Rounding removes the noise left by subtracting 1 from a multiplier: 0.0999999996 counts as
  // 0.1.
  const double bonus = std::isfinite(protectionBonus) ? Engine::RoundHalfToEven(protectionBonus, 6) : 0.0;
  // The bonus is clamped, not rejected: with a baseline of 600 and a recovery of 50, a bonus of
  // 0.35 counts as 0.2 and gives 720, and one of -0.3 counts as 0 and gives 600.
  return std::max(Finite(baseline), Finite(recovery)) * (1.0 + std::min(MaxProtectionBonus, std::max(0.0, bonus)));
}

ProtectedReserve ProtectedReserveRules::Compute(const Core::GameDatabase* database,
                                                const Economy::ResourceTotals& netPerHour,
                                                const Economy::ResourceInventory* stored,
                                                const Defence::ColonyDefenseService* defence,
                                                int32_t commandCentreLevel, const Economy::ModifierService* modifiers,
                                                const Economy::ProductionBuffer* buffer) {
  ProtectedReserve reserve;
  if (database == nullptr) return reserve;
  const ResourceAmounts recovery = Recovery(database, defence, commandCentreLevel);
  // The time comes from the inventory's clock, so modifiers alone are not enough to read a bonus.
  const bool readsBonus = modifiers != nullptr && stored != nullptr;
  // Read once before the loop, so every resource is judged at the same moment.
  const int64_t now = readsBonus ? stored->Clock().Now() : 0;
  for (const Core::ResourceDefinition* resource : database->Resources()) {
    if (resource == nullptr || !resource->isStorable) continue;
    ProtectedReserveLine line;
    line.BaselineComponent = Baseline(netPerHour.Get(resource));
    line.PlayableRecoveryComponent = AmountOf(recovery, resource->id);
    // The service returns a multiplier while Configured expects the part above 1, so 1.35 becomes
    // 0.35.
    const double bonus = readsBonus ? static_cast<double>(modifiers->GetMultiplier(
                                          Core::ModifierTarget::ResourceProtection, now, resource->id)) -
                                          1.0
                                    : 0.0;
    line.Configured = Configured(line.BaselineComponent, line.PlayableRecoveryComponent, bonus);
    line.FinalProtectedAmount = line.Configured;
    if (stored != nullptr) {
      // The buffer counts as held too. With 60,000 configured, 10,000 in stock and 100 in the
      // buffer, 10,100 is protected.
      const double held = Finite(stored->Get(resource)) + (buffer != nullptr ? Finite(buffer->Get(resource)) : 0.0);
      // Configured keeps the uncapped value in the line; only the final amount is limited, and a
      // negative holding counts as 0.
      line.FinalProtectedAmount = std::min(line.Configured, std::max(0.0, held));
    }
    reserve.Set(resource->id, line);
  }
  return reserve;
}

ResourceAmounts ProtectedReserveRules::Compute(const Core::GameDatabase* database, const ResourceAmounts& rates,
                                               const ResourceAmounts& stored,
                                               const Defence::ColonyDefenseService* defence, int32_t commandCentreLevel,
                                               double protectionBonus) {
  ResourceAmounts protectedAmounts;
  if (database == nullptr) return protectedAmounts;
  const ResourceAmounts recovery = Recovery(database, defence, commandCentreLevel);
  // Writes an entry for each plundered resource even when it is 0, so callers find all the keys
  // unless the database is null.
  for (std::string_view resource : PlunderRules::Resources) {
    const double configured =
        Configured(Baseline(AmountOf(rates, resource)), AmountOf(recovery, resource), protectionBonus);
    // Here the stock map is the whole holding; a resource missing from it ends at 0, whatever was
    // configured.
    protectedAmounts[std::string(resource)] = std::min(std::max(0.0, AmountOf(stored, resource)), configured);
  }
  return protectedAmounts;
}

}  // namespace QuarnHalvane::ColonyAttacks
