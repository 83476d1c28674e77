/*
 * Picks a starting selection greedily: the inventory is filtered to hulls that may go, sorted,
 * then walked once while the remaining tonnage shrinks. The sort order decides the outcome,
 * because robots are admitted only after a warship has been taken and the walk never goes back. No
 * hulls are reserved here; the result is a plain list of requests.
 */
#include "fleets/dispatch_fleet_suggestion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "combat/damage_calculator.h"
#include "core/game_database.h"
#include "core/save/fleet_save_data.h"
#include "core/unit_definition.h"
#include "fleets/mission_hull_rules.h"

namespace QuarnHalvane::Fleets {

namespace {

bool NoCargo(const std::optional<Core::FleetCargo>& cargo) { return !cargo || cargo->Total() < 1; }

// Both pointers are borrowed from the inventory and the database and are used only within the
// call.
struct Candidate {
  const Core::UnitInventoryEntry* entry;
  const Core::UnitDefinition* unit;
};

}  // namespace

std::vector<FleetUnitRequest> DispatchFleetSuggestion::ForEmptySlot(const Core::FleetSlotSaveData* slot,
                                                                    std::span<const Core::UnitInventoryEntry> inventory,
                                                                    const Core::GameDatabase& database, double capacity,
                                                                    bool gather) {
  if (slot == nullptr || slot->State != Core::FleetSlotState::Empty || !slot->Entries.empty() ||
      !NoCargo(slot->Cargo) || !NoCargo(slot->LegacyCargo))
    return {};
  std::vector<Candidate> candidates;
  for (const Core::UnitInventoryEntry& entry : inventory) {
    if (entry.ReadyCount < 1 || !entry.UnitId) continue;
    const Core::UnitDefinition* unit = database.GetUnit(*entry.UnitId);
    // A tier the unit lacks would be dropped by the draft, so it must not count as the warship.
    if (unit == nullptr || unit->GetTier(entry.Tier) == nullptr) continue;
    if (gather ? *entry.UnitId != MissionHullRules::HaulerUnitId : !MissionHullRules::CanJoinCreatureHunt(unit))
      continue;
    candidates.push_back({&entry, unit});
  }
  // Ships must come before robots, since the loop below sets warship as it goes. Entries that tie
  // on all three keys keep their inventory order.
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.unit->IsRobot() != b.unit->IsRobot()) return !a.unit->IsRobot();
    if (a.entry->Tier != b.entry->Tier) return a.entry->Tier > b.entry->Tier;
    return *a.entry->UnitId < *b.entry->UnitId;
  });
  double left = std::isfinite(capacity) ? std::max(0.0, capacity) : 0.0;
  bool warship = false;
  std::vector<FleetUnitRequest> requests;
  for (const Candidate& c : candidates) {
    const double tonnage = c.unit->tonnage;
    if (!std::isfinite(tonnage) || tonnage <= 0) continue;
    if (c.unit->IsRobot() && !warship) continue;
    // With 10 tonnes left and hulls of 3 tonnes, fits is 3 and 1 tonne remains for later
    // candidates. The comparison is made in double, so the cast runs only on a value below
    // ReadyCount.
    const double fits = std::floor(std::max(0.0, left) / tonnage);
    const int32_t count = fits >= c.entry->ReadyCount ? c.entry->ReadyCount : static_cast<int32_t>(fits);
    if (count <= 0) continue;
    requests.push_back({*c.entry->UnitId, c.entry->Tier, count});
    if (Combat::CompositionRps::IsOrdinaryWarship(c.unit->shipClass)) warship = true;
    left -= tonnage * count;
  }
  if (gather || warship) return requests;
  return {};
}

}  // namespace QuarnHalvane::Fleets
