/*
 * Runs each slot edit in two phases: first the checks, against the slot, the stock and the roster,
 * then the writes, with Changed raised last. A new composition is merged by Normalise into a
 * scratch list, so the slot and the pools stay untouched until that list has passed. Setting a
 * composition and releasing a slot both hand the old hulls back through ReturnUnits. The fleet and
 * roster pointers refer either to records passed to LoadFrom or to the service's own, and the
 * constructor calls LoadFrom so that both are set before anything reads them.
 */
#include "fleets/fleet_allocation_service.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <map>
#include <utility>

#include "captains/captain_allocation_service.h"
#include "core/game_database.h"
#include "core/march_capacity_rules.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "core/unit_definition.h"
#include "economy/buildings/building_manager.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::Fleets {

namespace {

using Core::FleetSlotSaveData;
using Core::FleetSlotState;
using Core::FleetUnitEntry;

// An id that is present but empty counts as no captain.
bool HasCaptain(const FleetSlotSaveData& slot) { return slot.AssignedCaptainId && !slot.AssignedCaptainId->empty(); }
bool CarriesCargo(const FleetSlotSaveData& slot) { return slot.Cargo && slot.Cargo->Total() > 0; }
// Rests on the numeric order of FleetSlotState: a value above Allocated counts as away. A new
// state must therefore be placed on the right side of Allocated.
bool HasDeparted(const FleetSlotSaveData& slot) {
  return static_cast<int32_t>(slot.State) > static_cast<int32_t>(FleetSlotState::Allocated);
}

void FitToFive(std::vector<FleetSlotSaveData>& slots) {
  if (slots.size() > static_cast<std::size_t>(FleetAllocationService::SlotCount))
    slots.resize(static_cast<std::size_t>(FleetAllocationService::SlotCount));
  while (slots.size() < static_cast<std::size_t>(FleetAllocationService::SlotCount)) slots.emplace_back();
  // The saved number is overwritten because TryFindHolder reports SlotIndex as the owner id, while
  // TryAssignCaptain passes the slot's position; the two have to agree.
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i].SlotIndex = static_cast<int32_t>(i);
}

}  // namespace

FleetAllocationService::FleetAllocationService(const Core::GameDatabase* database,
                                               Economy::UnitProductionService* units,
                                               const Economy::BuildingManager* buildings,
                                               const Captains::CaptainAllocationService* captainAllocations,
                                               std::function<double()> researchTonnageBonus)
    : database(database),
      units(units),
      buildings(buildings),
      captainAllocations(captainAllocations),
      researchTonnageBonus(std::move(researchTonnageBonus)) {
  if (database == nullptr) throw Engine::ArgumentNullError("database");
  if (units == nullptr) throw Engine::ArgumentNullError("units");
  if (buildings == nullptr) throw Engine::ArgumentNullError("buildings");
  if (captainAllocations == nullptr) throw Engine::ArgumentNullError("captainAllocations");
  // The fleet and roster pointers have no initialiser, and the accessors dereference them without
  // a check.
  LoadFrom(nullptr, nullptr);
}

// Defined here because the header only forward-declares the two record types, and unique_ptr needs
// them complete to delete them.
FleetAllocationService::~FleetAllocationService() = default;

Core::FleetSlotSaveData* FleetAllocationService::Slot(int32_t index) {
  if (index < 0 || index >= SlotCount) return nullptr;
  return &fleet->Slots[static_cast<std::size_t>(index)];
}

const Core::FleetSlotSaveData* FleetAllocationService::Slot(int32_t index) const {
  if (index < 0 || index >= SlotCount) return nullptr;
  return &fleet->Slots[static_cast<std::size_t>(index)];
}

std::span<Core::FleetSlotSaveData> FleetAllocationService::Slots() { return fleet->Slots; }
std::span<const Core::FleetSlotSaveData> FleetAllocationService::Slots() const { return fleet->Slots; }

// The bonus is asked for on every call and nothing is cached, so the limit follows research and
// building changes at once.
double FleetAllocationService::MarchCapacity() const {
  const double bonus = researchTonnageBonus ? researchTonnageBonus() : 0.0;
  return Core::MarchCapacityRules::WithResearch(std::max(1, buildings->CommandCenterLevel()), bonus);
}

double FleetAllocationService::TonnageOf(int32_t slotIndex) const {
  const FleetSlotSaveData* slot = Slot(slotIndex);
  return slot ? TonnageOf(slot->Entries) : 0.0;
}

// Damaged hulls weigh as much as healthy ones, since TotalCount covers both.
double FleetAllocationService::TonnageOf(std::span<const FleetUnitEntry> entries) const {
  double tonnage = 0;
  for (const FleetUnitEntry& entry : entries) {
    const Core::UnitDefinition* unit = entry.UnitId ? database->GetUnit(*entry.UnitId) : nullptr;
    if (unit != nullptr) tonnage += unit->tonnage * static_cast<double>(entry.TotalCount());
  }
  return tonnage;
}

// Looks at the state alone. An Allocated slot with cargo passes here, yet TrySetComposition
// refuses it, so callers need IsLoaded as well.
bool FleetAllocationService::IsEditable(const FleetSlotSaveData* slot) {
  return slot != nullptr && (slot->State == FleetSlotState::Empty || slot->State == FleetSlotState::Allocated);
}

bool FleetAllocationService::IsLoaded(const FleetSlotSaveData* slot) { return slot != nullptr && CarriesCargo(*slot); }

// Folds the request into one entry per unit and tier, in order of first appearance. The vector
// sums runs parallel to entries by index, so entries must arrive empty. On a refusal entries may
// be left partly filled and should be discarded.
FleetAllocationResult FleetAllocationService::Normalise(std::span<const FleetUnitRequest> requested,
                                                        std::vector<FleetUnitEntry>& entries) const {
  std::vector<int64_t> sums;
  for (const FleetUnitRequest& request : requested) {
    // Skipped before the unit lookup, so a zero line naming an unknown unit does not refuse the
    // request.
    if (request.Count == 0) continue;
    if (request.Count < 0) return FleetAllocationResult::InvalidQuantity;
    const Core::UnitDefinition* unit = database->GetUnit(request.UnitId);
    if (unit == nullptr) return FleetAllocationResult::UnknownUnit;
    if (request.Tier < 1 || request.Tier > unit->TierCount()) return FleetAllocationResult::InvalidTier;
    auto same = std::find_if(entries.begin(), entries.end(), [&](const FleetUnitEntry& entry) {
      return *entry.UnitId == request.UnitId && entry.Tier == request.Tier;
    });
    if (same == entries.end()) {
      FleetUnitEntry entry;
      entry.UnitId = request.UnitId;
      entry.Tier = request.Tier;
      entries.push_back(std::move(entry));
      sums.push_back(0);
      // push_back may have moved the storage, so the iterator is taken afresh.
      same = entries.end() - 1;
    }
    int64_t& sum = sums[static_cast<std::size_t>(same - entries.begin())];
    sum += request.Count;
    // Tested after each addition: 2147483647 plus 1 is refused here, and the 64-bit sum itself can
    // never overflow.
    if (sum > std::numeric_limits<int32_t>::max()) return FleetAllocationResult::InvalidQuantity;
  }
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i].HealthyCount = static_cast<int32_t>(sums[i]);
  return FleetAllocationResult::Success;
}

// Leaves the state and the captain to the caller. Clearing the entries keeps the same hulls from
// being handed back twice.
void FleetAllocationService::ReturnUnits(FleetSlotSaveData& slot) {
  for (const FleetUnitEntry& entry : slot.Entries) {
    if (!entry.UnitId || entry.UnitId->empty()) continue;
    if (entry.HealthyCount > 0) units->AddReady(*entry.UnitId, entry.Tier, entry.HealthyCount);
    if (entry.DamagedCount > 0) units->AddDamaged(*entry.UnitId, entry.Tier, entry.DamagedCount);
  }
  slot.Entries.clear();
}

FleetAllocationResult FleetAllocationService::TrySetComposition(int32_t slotIndex,
                                                                std::span<const FleetUnitRequest> requested) {
  FleetSlotSaveData* slot = Slot(slotIndex);
  if (slot == nullptr) return FleetAllocationResult::InvalidSlot;
  // Cargo is tested before departure, so a loaded fleet that is under way answers
  // FleetStillLoaded.
  if (CarriesCargo(*slot)) return FleetAllocationResult::FleetStillLoaded;
  if (HasDeparted(*slot)) return FleetAllocationResult::FleetHasDeparted;
  std::vector<FleetUnitEntry> entries;
  if (const FleetAllocationResult refused = Normalise(requested, entries); refused != FleetAllocationResult::Success)
    return refused;

  // Healthy hulls aboard count as available because they return to the ready pool before the new
  // ones are taken: 10 aboard and 2 ready allow 12, but not 13. Damaged hulls are left out, as
  // they go to the other pool.
  std::map<std::pair<std::string, int32_t>, int64_t, std::less<>> held;
  for (const FleetUnitEntry& entry : slot->Entries)
    if (entry.UnitId) held[{*entry.UnitId, entry.Tier}] += std::max(0, entry.HealthyCount);
  for (const FleetUnitEntry& entry : entries) {
    const auto aboard = held.find(std::pair<std::string, int32_t>{*entry.UnitId, entry.Tier});
    const int64_t available =
        (aboard == held.end() ? 0 : aboard->second) + int64_t{units->ReadyOf(*entry.UnitId, entry.Tier)};
    if (available < entry.HealthyCount) return FleetAllocationResult::NotEnoughReady;
  }
  // Weighs the merged list, not the difference from the old one; a load equal to the capacity
  // passes.
  if (TonnageOf(entries) > MarchCapacity()) return FleetAllocationResult::ExceedsMarchCapacity;

  // The return must precede the taking, because the new composition may need the very hulls that
  // are aboard. TakeReady gets no further check, since the loop above has already established the
  // counts.
  ReturnUnits(*slot);
  for (const FleetUnitEntry& entry : entries) units->TakeReady(*entry.UnitId, entry.Tier, entry.HealthyCount);
  slot->Entries = std::move(entries);
  // A captain alone keeps the slot Allocated after an empty request.
  slot->State = !slot->Entries.empty() || HasCaptain(*slot) ? FleetSlotState::Allocated : FleetSlotState::Empty;
  changed.Raise();
  return FleetAllocationResult::Success;
}

FleetAllocationResult FleetAllocationService::TryAssignCaptain(int32_t slotIndex, std::string_view captainId) {
  FleetSlotSaveData* slot = Slot(slotIndex);
  if (slot == nullptr) return FleetAllocationResult::InvalidSlot;
  // Asked before HasDeparted so that unloading gets its own answer. This edit goes by the state
  // and not by the cargo, so an Allocated slot with cargo can still change its captain.
  if (slot->State == FleetSlotState::Unloading) return FleetAllocationResult::FleetStillLoaded;
  if (HasDeparted(*slot)) return FleetAllocationResult::FleetHasDeparted;
  // Clearing succeeds and raises Changed even when no captain was aboard.
  if (captainId.empty()) {
    slot->AssignedCaptainId.reset();
    if (slot->Entries.empty()) slot->State = FleetSlotState::Empty;
    changed.Raise();
    return FleetAllocationResult::Success;
  }
  const auto owned = std::find_if(roster->Owned.begin(), roster->Owned.end(), [&](const Core::CaptainSaveData& c) {
    return c.CaptainId && *c.CaptainId == captainId;
  });
  if (owned == roster->Owned.end()) return FleetAllocationResult::UnknownCaptain;
  if (std::find(roster->ActiveRoster.begin(), roster->ActiveRoster.end(), captainId) == roster->ActiveRoster.end())
    return FleetAllocationResult::CaptainNotOnRoster;
  // Passing this slot as the owner lets a captain who is already here be assigned again.
  if (!captainAllocations->IsFreeFor(captainId, Captains::CaptainOwnerKind::Fleet, std::to_string(slotIndex)))
    return FleetAllocationResult::CaptainAlreadyAllocated;
  slot->AssignedCaptainId = std::string(captainId);
  slot->State = FleetSlotState::Allocated;
  changed.Raise();
  return FleetAllocationResult::Success;
}

FleetAllocationResult FleetAllocationService::TryRelease(int32_t slotIndex) {
  FleetSlotSaveData* slot = Slot(slotIndex);
  if (slot == nullptr) return FleetAllocationResult::InvalidSlot;
  if (CarriesCargo(*slot)) return FleetAllocationResult::FleetStillLoaded;
  if (HasDeparted(*slot)) return FleetAllocationResult::FleetHasDeparted;
  if (slot->Entries.empty() && !HasCaptain(*slot)) return FleetAllocationResult::SlotEmpty;
  ReturnUnits(*slot);
  slot->AssignedCaptainId.reset();
  slot->State = FleetSlotState::Empty;
  changed.Raise();
  return FleetAllocationResult::Success;
}

// The owner id is cleared first, so a miss leaves it empty instead of holding an earlier answer.
bool FleetAllocationService::TryFindHolder(std::string_view captainId, std::string& ownerId) const {
  ownerId.clear();
  if (captainId.empty()) return false;
  for (const FleetSlotSaveData& slot : Slots()) {
    if (HasCaptain(slot) && *slot.AssignedCaptainId == captainId) {
      ownerId = std::to_string(slot.SlotIndex);
      return true;
    }
  }
  return false;
}

// A service-owned record is replaced only when its argument is null; binding a passed record
// leaves the earlier owned one allocated but unused.
void FleetAllocationService::LoadFrom(Core::FleetSaveData* saved, Core::CaptainRosterSaveData* captains) {
  if (captains != nullptr) {
    roster = captains;
  } else {
    ownRoster = std::make_unique<Core::CaptainRosterSaveData>();
    roster = ownRoster.get();
  }
  if (saved != nullptr) {
    fleet = saved;
  } else {
    ownFleet = std::make_unique<Core::FleetSaveData>();
    fleet = ownFleet.get();
  }
  // Works on the bound record itself, and resizing can move the slots, so slot pointers and spans
  // taken from that record earlier may dangle.
  FitToFive(fleet->Slots);
}

}  // namespace QuarnHalvane::Fleets
