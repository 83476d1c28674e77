/*
 * Moves units between the ready stock and the garrison, and keeps the captains who serve with
 * them. A new composition is merged and checked in full before a unit moves, so a refusal leaves
 * stock and garrison as they were. Captains need units: an emptied or released garrison loses them
 * too. Loading passes the save through the restore rules, reports what they altered and then drops
 * captains who hold another duty, so those duties have to be restored earlier. Successful changes
 * and loads raise the changed event once they are complete.
 */
#include "defence/garrison_service.h"

#include <algorithm>
#include <climits>

#include <fmt/format.h>

#include "captains/captain_allocation_service.h"
#include "core/game_database.h"
#include "core/unit_definition.h"
#include "defence/garrison_rules.h"
#include "economy/buildings/building_manager.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/argument_error.h"
#include "engine/log/repair_tally.h"

namespace QuarnHalvane::Defence {

GarrisonService::GarrisonService(const Core::GameDatabase* database, Economy::UnitProductionService* units,
                                 const Economy::BuildingManager* buildings,
                                 const Captains::CaptainAllocationService* captainAllocations)
    : database(database), units(units), buildings(buildings), captainAllocations(captainAllocations) {
  if (database == nullptr) throw Engine::ArgumentNullError("database");
  if (units == nullptr) throw Engine::ArgumentNullError("units");
  if (buildings == nullptr) throw Engine::ArgumentNullError("buildings");
  if (captainAllocations == nullptr) throw Engine::ArgumentNullError("captainAllocations");
}

// The captain assigned first leads. Removal keeps the order of the others, so when the leader goes
// the next one takes over.
std::optional<std::string> GarrisonService::LeaderCaptainId() const {
  if (captains.empty()) return std::nullopt;
  return captains.front();
}

std::vector<std::string> GarrisonService::SupportCaptainIds() const {
  // With no captain at all, begin() + 1 would lie beyond the end, so the short list is handled
  // first.
  if (captains.size() < 2) return {};
  return {captains.begin() + 1, captains.end()};
}

int64_t GarrisonService::UnitCount() const {
  // Summed in 64 bits, as several rows can together exceed what one 32-bit count holds.
  int64_t count = 0;
  for (const Core::GarrisonUnitEntry& entry : entries) count += entry.Count;
  return count;
}

int32_t GarrisonService::Capacity() const {
  // The rule throws below level 1, so a colony without a command centre level gets the capacity of
  // level 1.
  return GarrisonRules::Capacity(std::max(1, buildings->CommandCenterLevel()));
}

// A row without an id, or with a unit the database does not know, weighs nothing here, although
// UnitCount still counts it.
double GarrisonService::TonnageOf(std::span<const Core::GarrisonUnitEntry> lines) const {
  double tonnage = 0;
  for (const Core::GarrisonUnitEntry& line : lines) {
    const Core::UnitDefinition* unit = line.UnitId ? database->GetUnit(*line.UnitId) : nullptr;
    if (unit != nullptr) tonnage += unit->tonnage * line.Count;
  }
  return tonnage;
}

// Held at 0 for a garrison heavier than its present capacity, which LoadFrom itself does not
// refuse.
double GarrisonService::RemainingCapacity() const { return std::max(0.0, Capacity() - Tonnage()); }

// The pointer leads into entries and holds until the next composition change, release or load.
const Core::GarrisonUnitEntry* GarrisonService::Find(std::string_view unitId, int32_t tier) const {
  for (const Core::GarrisonUnitEntry& entry : entries)
    if (entry.UnitId && *entry.UnitId == unitId && entry.Tier == tier) return &entry;
  return nullptr;
}

int32_t GarrisonService::CountOf(std::string_view unitId, int32_t tier) const {
  const Core::GarrisonUnitEntry* entry = Find(unitId, tier);
  return entry != nullptr ? entry->Count : 0;
}

bool GarrisonService::TryFindHolder(std::string_view captainId, std::string& ownerId) const {
  // Cleared before the search, so that a caller who passes a used string finds no old owner in it
  // after a false result.
  ownerId.clear();
  if (captainId.empty() || std::find(captains.begin(), captains.end(), captainId) == captains.end()) return false;
  ownerId = OwnerName;
  return true;
}

// Turns a request into rows with one per unit and tier: 10 and 5 of the same unit and tier become
// 15. The first bad line decides the result, and lines stays empty unless all of them pass.
GarrisonResult GarrisonService::Normalise(std::span<const Fleets::FleetUnitRequest> requested,
                                          std::vector<Core::GarrisonUnitEntry>& lines) const {
  lines.clear();
  std::vector<Core::GarrisonUnitEntry> merged;
  for (const Fleets::FleetUnitRequest& line : requested) {
    // Skipped before the unit is looked up, so a line of 0 is accepted even for an unknown unit.
    if (line.Count == 0) continue;
    if (line.Count < 0) return GarrisonResult::InvalidQuantity;
    const Core::UnitDefinition* unit = database->GetUnit(line.UnitId);
    if (unit == nullptr) return GarrisonResult::UnknownUnit;
    if (line.Tier < 1 || line.Tier > unit->TierCount()) return GarrisonResult::InvalidTier;
    if (!GarrisonRules::IsEligible(unit)) return GarrisonResult::UnitNotEligible;
    // The id can be read without a check, because merged holds just the rows added below, which
    // all have one.
    const auto same = std::find_if(merged.begin(), merged.end(), [&](const Core::GarrisonUnitEntry& entry) {
      return *entry.UnitId == line.UnitId && entry.Tier == line.Tier;
    });
    if (same == merged.end()) {
      merged.push_back({line.UnitId, line.Tier, line.Count});
    } else {
      // A count the garrison cannot hold is not one to cut to size.
      int32_t sum = 0;
      if (__builtin_add_overflow(same->Count, line.Count, &sum)) return GarrisonResult::InvalidQuantity;
      same->Count = sum;
    }
  }
  lines = std::move(merged);
  return GarrisonResult::Success;
}

namespace {

// One unit and tier of a composition change: how many the garrison holds (a loaded garrison
// may list a unit twice) and how many it is asked for.
struct StockChange {
  std::string unitId;
  int32_t tier = 1;
  // 64 bits wide, since the rows of a loaded garrison are added up here and their difference to
  // the request is taken later.
  int64_t garrisoned = 0;
  int64_t requested = 0;
};

// Finds the entry for the unit and tier or adds an empty one. The reference holds until the next
// call, which may grow the vector and move its contents.
StockChange& ChangeOf(std::vector<StockChange>& changes, const std::string& unitId, int32_t tier) {
  for (StockChange& change : changes)
    if (change.unitId == unitId && change.tier == tier) return change;
  return changes.emplace_back(StockChange{unitId, tier});
}

}  // namespace

// The request is the whole new garrison, not an addition, and units it leaves out go back to the
// stock. With 30 garrisoned and 20 ready, a request for 45 takes 15 more and leaves 5 ready; a
// request for 10 returns 20.
GarrisonResult GarrisonService::TrySetComposition(std::span<const Fleets::FleetUnitRequest> requested) {
  std::vector<Core::GarrisonUnitEntry> lines;
  const GarrisonResult normalised = Normalise(requested, lines);
  if (normalised != GarrisonResult::Success) return normalised;
  std::vector<StockChange> changes;
  // Normalise left one line per unit and tier, so the count can be assigned. The garrison's own
  // rows may repeat and are therefore added up.
  for (const Core::GarrisonUnitEntry& line : lines) ChangeOf(changes, *line.UnitId, line.Tier).requested = line.Count;
  for (const Core::GarrisonUnitEntry& entry : entries)
    if (entry.UnitId) ChangeOf(changes, *entry.UnitId, entry.Tier).garrisoned += entry.Count;
  for (const StockChange& change : changes)
    if (change.garrisoned + units->ReadyOf(change.unitId, change.tier) < change.requested)
      return GarrisonResult::NotEnoughReady;
  // Weighs the new composition alone, as it replaces the old one. A garrison filled exactly to its
  // capacity is accepted.
  if (TonnageOf(lines) > Capacity()) return GarrisonResult::ExceedsCapacity;
  // The ready stock clamps at 32 bits: units it could not take back would be lost.
  for (const StockChange& change : changes)
    if (change.garrisoned - change.requested + units->ReadyOf(change.unitId, change.tier) > INT32_MAX)
      return GarrisonResult::InvalidQuantity;
  // Only the difference moves, so that every step below is one the checks above allow.
  for (const StockChange& change : changes) {
    // Both casts keep the value: a positive difference is no larger than the requested 32-bit
    // count, and the check above bounds what goes back.
    const int64_t taken = change.requested - change.garrisoned;
    if (taken > 0) units->TakeReady(change.unitId, change.tier, static_cast<int32_t>(taken));
    if (taken < 0) units->AddReady(change.unitId, change.tier, static_cast<int32_t>(-taken));
  }
  entries = std::move(lines);
  // An empty request is a valid way to dissolve the garrison, and captains cannot stay without
  // units.
  if (entries.empty()) captains.clear();
  changed.Raise();
  return GarrisonResult::Success;
}

GarrisonResult GarrisonService::TryRelease() {
  // Has to run before the rows are cleared, as it reads them. On an empty garrison it does
  // nothing, and the release still succeeds.
  ReturnUnits();
  entries.clear();
  captains.clear();
  changed.Raise();
  return GarrisonResult::Success;
}

void GarrisonService::ReturnUnits() {
  for (const Core::GarrisonUnitEntry& entry : entries)
    if (entry.UnitId) units->AddReady(*entry.UnitId, entry.Tier, entry.Count);
}

// The order of the checks decides which reason the caller gets: an unknown captain offered to a
// full garrison is told NoCaptainSlot, not UnknownCaptain.
GarrisonResult GarrisonService::TryAssignCaptain(std::string_view captainId) {
  if (captainId.empty()) return GarrisonResult::UnknownCaptain;
  if (IsEmpty()) return GarrisonResult::GarrisonEmpty;
  if (std::find(captains.begin(), captains.end(), captainId) != captains.end())
    return GarrisonResult::CaptainAlreadyInGarrison;
  if (captains.size() >= static_cast<size_t>(GarrisonRules::CaptainSlots)) return GarrisonResult::NoCaptainSlot;
  // Read from the roster record at the time of the call, so captains gained since the load count
  // as owned. Records without an id match nobody.
  const bool owned = std::any_of(roster->Owned.begin(), roster->Owned.end(), [&](const Core::CaptainSaveData& c) {
    return c.CaptainId && *c.CaptainId == captainId;
  });
  if (!owned) return GarrisonResult::UnknownCaptain;
  if (std::find(roster->ActiveRoster.begin(), roster->ActiveRoster.end(), captainId) == roster->ActiveRoster.end())
    return GarrisonResult::CaptainNotOnRoster;
  // Covers duties elsewhere; a captain of this garrison was already turned away above with a
  // reason of its own.
  if (!captainAllocations->IsFree(captainId)) return GarrisonResult::CaptainAlreadyAllocated;
  captains.emplace_back(captainId);
  changed.Raise();
  return GarrisonResult::Success;
}

// The units stay, even when the last captain leaves. An empty id is answered like one that is not
// assigned.
GarrisonResult GarrisonService::TryRemoveCaptain(std::string_view captainId) {
  const auto found = std::find(captains.begin(), captains.end(), captainId);
  if (captainId.empty() || found == captains.end()) return GarrisonResult::CaptainNotAssigned;
  captains.erase(found);
  changed.Raise();
  return GarrisonResult::Success;
}

// The record holds copies, with the leader first, so that loading it brings back the same leader.
Core::GarrisonSaveData GarrisonService::Capture() const {
  Core::GarrisonSaveData record;
  record.Entries.assign(entries.begin(), entries.end());
  record.AssignedCaptainIds.assign(captains.begin(), captains.end());
  return record;
}

// Keeps the pointer and not a copy, so the record must outlive its use here. Null is replaced by
// the empty roster, in which no captain is owned and none can be assigned.
void GarrisonService::TakeRoster(const Core::CaptainRosterSaveData* given) {
  roster = given != nullptr ? given : &emptyRoster;
}

namespace {

std::string Described(const std::optional<Core::GarrisonUnitEntry>& entry) {
  if (!entry) return "null";
  return fmt::format("'{0}' x {1}, tier {2}", entry->UnitId.value_or(""), entry->Count, entry->Tier);
}

// One warning for each row and captain the restore rules dropped or changed. The rules keep the
// saved order, and a kept row or captain cannot be mistaken for a dropped one: a dropped row has
// no unit or count, a dropped captain no id or one kept already.
void WarnRepairs(const Core::GarrisonSaveData& saved, const Core::GarrisonSaveData& restored) {
  // Walks both lists side by side, and kept moves on when a row is found again. With A, an empty
  // row and B saved and A and B restored, the empty row is compared with B, reported as dropped,
  // and B then matches.
  size_t kept = 0;
  for (size_t i = 0; i < saved.Entries.size(); ++i) {
    const std::optional<Core::GarrisonUnitEntry>& row = saved.Entries[i];
    const bool same = kept < restored.Entries.size() && row && restored.Entries[kept]->UnitId == row->UnitId &&
                      restored.Entries[kept]->Count == row->Count;
    if (!same) {
      Engine::ReportRepair(
          fmt::format("[Garrison] The saved row {0} ({1}) holds no units; it is dropped.", i, Described(row)));
      continue;
    }
    // The tier is left out of the match above, so a row that merely loads with another tier is
    // reported as changed and not as dropped.
    if (restored.Entries[kept]->Tier != row->Tier)
      Engine::ReportRepair(fmt::format("[Garrison] The saved row {0} ({1}) loads as tier {2}.", i, Described(row),
                                       restored.Entries[kept]->Tier));
    ++kept;
  }
  // The same walk for the captains: of a, a, b restored as a, b, the second a meets b and is
  // reported.
  kept = 0;
  for (size_t i = 0; i < saved.AssignedCaptainIds.size(); ++i) {
    const std::optional<std::string>& id = saved.AssignedCaptainIds[i];
    if (kept < restored.AssignedCaptainIds.size() && restored.AssignedCaptainIds[kept] == id) {
      ++kept;
      continue;
    }
    Engine::ReportRepair(fmt::format(
        "[Garrison] The saved captain {0} ('{1}') is dropped: no id, named twice, beyond three or without units.", i,
        id.value_or("")));
  }
}

}  // namespace

// Replaces the whole state. Units held before are discarded without going back to the ready stock,
// unlike in TryRelease.
void GarrisonService::LoadFrom(const Core::GarrisonSaveData* record, const Core::CaptainRosterSaveData* given) {
  TakeRoster(given);
  entries.clear();
  // Emptied before the allocations are asked below, because TryFindHolder answers from this list
  // and would still claim the former captains.
  captains.clear();
  if (record != nullptr) {
    const Core::GarrisonSaveData restored = Core::RestoredGarrison(*record);
    WarnRepairs(*record, restored);
    for (const auto& entry : restored.Entries)
      if (entry) entries.push_back(*entry);
    for (const auto& id : restored.AssignedCaptainIds) {
      if (!id) continue;
      // The duties asked before the garrison (the march slots, exploration) were restored first;
      // a captain cannot serve twice.
      const Captains::CaptainAllocation held = captainAllocations->Find(*id);
      if (!held.IsFree()) {
        Engine::ReportRepair(
            fmt::format("[Garrison] Captain '{0}' serves elsewhere (duty {1}, '{2}') already; the garrison drops it.",
                        *id, static_cast<int32_t>(held.Kind), held.OwnerId));
        continue;
      }
      captains.push_back(*id);
    }
  }
  // Raised once after everything is in place, and also when there was no record.
  changed.Raise();
}

// Takes the path of a load without a record: no units, no captains, the given roster, and the
// changed event.
void GarrisonService::StartNew(const Core::CaptainRosterSaveData* given) { LoadFrom(nullptr, given); }

}  // namespace QuarnHalvane::Defence
