/*
 * Decides by ship class and unit id whether hulls may go on a mission. Both named mission checks
 * go through FirstIllegal, which walks the slot's lines in order and picks the rule by its flag;
 * CanOpenFire walks the same lines on its own with a stricter count.
 */
#include "fleets/mission_hull_rules.h"

#include "combat/damage_calculator.h"
#include "core/game_database.h"
#include "core/save/fleet_save_data.h"
#include "core/unit_definition.h"

namespace QuarnHalvane::Fleets {

bool MissionHullRules::CanJoinCreatureHunt(const Core::UnitDefinition* unit) {
  return unit != nullptr && unit->shipClass != Core::ShipClass::Civilian;
}

bool MissionHullRules::CanJoinColonyAttack(const Core::UnitDefinition* unit) {
  if (unit == nullptr) return false;
  // The hauler is let in by its id, so other civilian hulls stay refused.
  return unit->shipClass != Core::ShipClass::Civilian || unit->id == HaulerUnitId;
}

std::optional<std::string> MissionHullRules::FirstIllegal(const Core::FleetSlotSaveData* slot,
                                                          const Core::GameDatabase* database, bool colonyAttack) {
  if (slot == nullptr || database == nullptr) return std::nullopt;
  for (const Core::FleetUnitEntry& entry : slot->Entries) {
    // Damaged hulls count here, so a line with 0 healthy and 2 damaged is still checked.
    if (entry.TotalCount() <= 0 || !entry.UnitId) continue;
    const Core::UnitDefinition* unit = database->GetUnit(*entry.UnitId);
    if (unit == nullptr) continue;
    if (!(colonyAttack ? CanJoinColonyAttack(unit) : CanJoinCreatureHunt(unit))) return *entry.UnitId;
  }
  // Also reached by an empty slot, so no refusal does not mean that anything is aboard.
  return std::nullopt;
}

std::optional<std::string> MissionHullRules::FirstIllegalInColonyAttack(const Core::FleetSlotSaveData* slot,
                                                                        const Core::GameDatabase* database) {
  return FirstIllegal(slot, database, true);
}

std::optional<std::string> MissionHullRules::FirstIllegalInCreatureHunt(const Core::FleetSlotSaveData* slot,
                                                                        const Core::GameDatabase* database) {
  return FirstIllegal(slot, database, false);
}

bool MissionHullRules::CanOpenFire(const Core::FleetSlotSaveData* slot, const Core::GameDatabase* database) {
  if (slot == nullptr || database == nullptr) return false;
  for (const Core::FleetUnitEntry& entry : slot->Entries) {
    // Only healthy hulls count, unlike in FirstIllegal.
    if (entry.HealthyCount <= 0 || !entry.UnitId) continue;
    const Core::UnitDefinition* unit = database->GetUnit(*entry.UnitId);
    if (unit != nullptr && Combat::CompositionRps::IsOrdinaryWarship(unit->shipClass)) return true;
  }
  return false;
}

}  // namespace QuarnHalvane::Fleets
