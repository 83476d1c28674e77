/*
 * Prices the holds of ships from what the reference warship costs at the same tier.
 * HaulerPlunderCapacity computes the base figure, PerHull turns it into the hold of one given
 * unit, and SurvivingPlunderCapacity adds that up over the healthy hulls of a fleet slot. Missing
 * data leads to a hold of 0 rather than an error.
 */
#include "fleets/cargo_capacity_rules.h"

#include <algorithm>

#include "combat/damage_calculator.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "core/save/fleet_save_data.h"
#include "core/unit_definition.h"
#include "engine/text/rounding.h"

namespace QuarnHalvane::Fleets {

double CargoCapacityRules::HaulerPlunderCapacity(const Core::GameDatabase* database, int32_t tier) {
  if (database == nullptr) return 0;
  const Core::UnitDefinition* reference = database->ReferenceWarship();
  if (reference == nullptr) return 0;
  // Tiers below 1 are read as tier 1; a tier above those the reference has yields no data and so a
  // hold of 0.
  const Core::UnitTierData* data = reference->GetTier(std::max(1, tier));
  if (data == nullptr) return 0;
  double sum = 0;
  for (const Core::ResourceAmount& amount : data->cost) {
    // Written as a negated comparison so that a NaN amount is skipped as well.
    if (!amount.IsValid() || !(amount.amount > 0)) continue;
    if (amount.resource->id == "Metal" || amount.resource->id == "Ionex") sum += amount.amount;
  }
  if (!(sum > 0)) return 0;
  // With 1,000 Metal and 400 Ionex this is 1,400 × 2.5 = 3,500.
  return Engine::RoundHalfAwayFromZero(sum * HaulerCostMultiple, 2);
}

double CargoCapacityRules::PerHull(const Core::GameDatabase* database, const Core::UnitDefinition* unit, int32_t tier,
                                   CargoDomain domain) {
  if (database == nullptr || unit == nullptr || domain == CargoDomain::Salvage || unit->IsRobot()) return 0;
  // The hauler is matched by id before the ship class is looked at, so it gets the full hold
  // whatever its class.
  if (unit->id == HaulerUnitId) return HaulerPlunderCapacity(database, tier);
  if (Combat::CompositionRps::IsOrdinaryWarship(unit->shipClass))
    return Engine::RoundHalfAwayFromZero(HaulerPlunderCapacity(database, tier) * WarshipIncidentalShare, 2);
  return 0;
}

double CargoCapacityRules::SurvivingPlunderCapacity(const Core::FleetSlotSaveData* slot,
                                                    const Core::GameDatabase* database) {
  double fromHaulers = 0;
  double fromWarships = 0;
  return SurvivingPlunderCapacity(slot, database, fromHaulers, fromWarships);
}

double CargoCapacityRules::SurvivingPlunderCapacity(const Core::FleetSlotSaveData* slot,
                                                    const Core::GameDatabase* database, double& fromHaulers,
                                                    double& fromWarships) {
  // Cleared before the early return, so the caller never reads old figures after a null slot.
  fromHaulers = 0;
  fromWarships = 0;
  if (slot == nullptr || database == nullptr) return 0;
  for (const Core::FleetUnitEntry& entry : slot->Entries) {
    if (entry.HealthyCount <= 0 || !entry.UnitId) continue;
    const Core::UnitDefinition* unit = database->GetUnit(*entry.UnitId);
    if (unit == nullptr) continue;
    const double hold = PerHull(database, unit, entry.Tier, CargoDomain::PvpPlunder);
    // Robots, unarmed specials and the like end here, so what reaches the sum is either a hauler
    // or an ordinary warship.
    if (!(hold > 0)) continue;
    (unit->id == HaulerUnitId ? fromHaulers : fromWarships) += hold * entry.HealthyCount;
  }
  return fromHaulers + fromWarships;
}

}  // namespace QuarnHalvane::Fleets
