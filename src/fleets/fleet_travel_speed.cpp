/*
 * Turns unit definitions and additive modifiers into one pace for a fleet. The mission bonus
 * reaches EffectiveOf as a plain number, the same for each hull, while the unit speed share is
 * looked up per ship class and tier. Both shares are summed before they multiply a hull's base
 * speed, and the lowest result wins. SlowestOf runs the same search on bare definitions, without
 * modifiers. Nothing is kept between calls.
 */
#include "fleets/fleet_travel_speed.h"

#include <algorithm>

#include "core/frontier_effects.h"
#include "core/game_database.h"
#include "core/modifiers/modifier_scope.h"
#include "core/modifiers/production_modifier.h"
#include "core/unit_definition.h"
#include "economy/production/modifier_service.h"

namespace QuarnHalvane::Fleets {

namespace {

double Share(const Economy::ModifierService* modifiers, Core::ModifierTarget target, int64_t time) {
  if (modifiers == nullptr) return 0;
  // Floored target by target, so a penalty on one cannot eat the bonus of another: -0.1 and 0.2
  // add up to 0.2.
  return std::max(0.0, static_cast<double>(modifiers->GetAdditive(target, time)));
}

}  // namespace

double FleetTravelSpeed::MissionBonus(const Economy::ModifierService* modifiers, int64_t time, Core::TargetKind kind,
                                      bool returning, bool rally) {
  double bonus = 0;
  if (kind == Core::TargetKind::Debris) bonus += Share(modifiers, Core::ModifierTarget::SalvageTravelSpeed, time);
  if (kind == Core::TargetKind::WorldResource) bonus += Share(modifiers, Core::ModifierTarget::GatherTravelSpeed, time);
  if (rally && !returning) bonus += Share(modifiers, Core::ModifierTarget::RallyTravelSpeed, time);
  // Added to the target's share, not put in its place: a salvage leg home with shares of 0.1 and
  // 0.2 gets 0.3.
  if (returning) bonus += Share(modifiers, Core::ModifierTarget::ReturnSpeed, time);
  return bonus;
}

double FleetTravelSpeed::EffectiveOf(const Core::FleetSlotSaveData* slot, const Core::GameDatabase* database,
                                     const Economy::ModifierService* modifiers, int64_t time, double missionBonus) {
  if (slot == nullptr || database == nullptr) return 0;
  double slowest = 0;
  for (const Core::FleetUnitEntry& entry : slot->Entries) {
    if (entry.TotalCount() <= 0 || !entry.UnitId) continue;
    const Core::UnitDefinition* unit = database->GetUnit(*entry.UnitId);
    if (unit == nullptr || !unit->IsPropulsive()) continue;
    const Core::ModifierQuery query = Core::ModifierQuery::Ship(unit->shipClass, entry.Tier);
    double additive = 0;
    if (modifiers != nullptr) {
      additive =
          std::max(0.0, static_cast<double>(modifiers->GetAdditive(Core::ModifierTarget::UnitSpeed, time, {}, query)));
      if (unit->id == SpecterUnitId) {
        // Only what raised this hull's share is taken back out, and never below none: a share
        // below 0 could stop the hull and make the fleet's pace depend on the order aboard.
        for (const Core::ProductionModifier& modifier : modifiers->All()) {
          if (modifier.Target() != Core::ModifierTarget::UnitSpeed || !modifier.IsActiveAt(time)) continue;
          if (!Core::FrontierEffects::Owns(modifier.SourceId())) continue;
          // Subtracting a modifier that the sum above did not include would eat into the hull's
          // other shares.
          if (modifier.Operation() != Core::ModifierOperation::Additive || !modifier.AppliesToAllResources() ||
              !modifier.AppliesTo(query))
            continue;
          // A multiplier of 1.25 is a share of 0.25: out of a total of 0.3 the hull keeps 0.05.
          additive -= static_cast<double>(modifier.Multiplier()) - 1.0;
        }
        additive = std::max(0.0, additive);
      }
    }
    const double speed = unit->travelSpeed * (1.0 + additive + missionBonus);
    // A slowest of 0 means no hull has counted yet, so a hull without speed must not get in.
    if (speed > 0 && (slowest <= 0 || speed < slowest)) slowest = speed;
  }
  return slowest;
}

double FleetTravelSpeed::SlowestOf(std::span<const Core::UnitDefinition* const> units) {
  double slowest = 0;
  for (const Core::UnitDefinition* unit : units) {
    if (unit == nullptr || !unit->IsPropulsive()) continue;
    if (slowest <= 0 || unit->travelSpeed < slowest) slowest = unit->travelSpeed;
  }
  return slowest;
}

}  // namespace QuarnHalvane::Fleets
