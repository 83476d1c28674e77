/*
 * Keeps one slot, an amount and a capacity, for each resource the database lists, and lets callers
 * add to, spend, resize, save and restore that stock. Single-resource calls look up their slot by
 * definition pointer, while payments are first merged into one total per slot, checked as a whole
 * and only then deducted. Two hooks feed in outside figures: the amount reserved elsewhere, and a
 * floor below which overflow is not trimmed. Methods that touch several slots finish writing them
 * before raising change events, so handlers don't see a half-done update.
 */
#include "economy/production/resource_inventory.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/game_database.h"
#include "core/resource_definition.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"
#include "engine/log/repair_tally.h"
#include "engine/text/number_format.h"

namespace QuarnHalvane::Economy {

namespace {

// Serves as the capacity of resources that are not storable. It compares equal to itself, so
// recalculating such a slot reports no capacity change.
constexpr double Infinity = std::numeric_limits<double>::infinity();

// Amounts in developer log lines, the same on every device.
std::string AmountText(double amount) { return Engine::FormatNumber(amount, "G", Engine::Culture::Invariant); }

void LogUntracked(const Core::ResourceDefinition& resource, double amount) {
  Engine::Log::Error("[ResourceInventory] '" + resource.id + "' is not in the GameDatabase. " + "Discarding " +
                     AmountText(amount) + ".");
}

// Infinity or not a number from a save, the server or a caller would poison the stock for good.
bool RefuseNonFinite(double amount, const char* operation, const std::string& resourceId) {
  // True means the amount was refused and logged, so callers can use the result directly as their
  // reason to stop.
  if (std::isfinite(amount)) return false;
  Engine::Log::Warning(std::string("[ResourceInventory] ") + operation + " got a non-finite amount (" +
                       AmountText(amount) + ") for '" + resourceId + "'. Ignored.");
  return true;
}

}  // namespace

// Slots start empty at base capacity; bonuses and the multiplier count only once
// RecalculateCapacity runs. The other methods leave the size and order of slots alone, which lets
// a slot's index stand for its resource.
ResourceInventory::ResourceInventory(const Core::GameDatabase* database, Core::GameClock* clock) : clock(clock) {
  if (database == nullptr) throw Engine::ArgumentNullError("database");
  if (clock == nullptr) throw Engine::ArgumentNullError("clock");
  const auto& resources = database->Resources();
  trackedResources = resources;
  slots.reserve(resources.size());
  for (const Core::ResourceDefinition* resource : resources) {
    slots.push_back(TrackedSlot{resource, Slot{0.0, BaseCapacityOf(resource)}});
  }
}

// A resource that is not storable gets unlimited room, not zero, so Add takes the full amount for
// it.
double ResourceInventory::BaseCapacityOf(const Core::ResourceDefinition* resource) {
  if (resource == nullptr) return 0.0;
  return resource->isStorable ? resource->baseCapacity : Infinity;
}

ResourceInventory::TrackedSlot* ResourceInventory::Find(const Core::ResourceDefinition* resource) {
  return const_cast<TrackedSlot*>(std::as_const(*this).Find(resource));
}

const ResourceInventory::TrackedSlot* ResourceInventory::Find(const Core::ResourceDefinition* resource) const {
  if (resource == nullptr) return nullptr;
  // Matches by pointer, not by id: a second definition object with the same id counts as
  // untracked.
  for (const TrackedSlot& tracked : slots) {
    if (tracked.resource == resource) return &tracked;
  }
  return nullptr;
}

// An unset hook or a non-finite answer counts as 0, meaning nothing reserved and no floor. This
// keeps NaN out of the std::max calls that use the result, where it would make the comparisons
// meaningless.
double ResourceInventory::Ask(const AmountHook& hook, const std::string& resourceId) {
  if (!hook) return 0.0;
  const double answer = hook(resourceId);
  return std::isfinite(answer) ? answer : 0.0;
}

double ResourceInventory::Get(const Core::ResourceDefinition* resource) const {
  const TrackedSlot* tracked = Find(resource);
  return tracked != nullptr ? tracked->slot.Amount : 0.0;
}

double ResourceInventory::GetCapacity(const Core::ResourceDefinition* resource) const {
  const TrackedSlot* tracked = Find(resource);
  return tracked != nullptr ? tracked->slot.Capacity : 0.0;
}

// Stock minus what is reserved: 100 held with 30 reserved gives 70, and with 120 reserved gives 0.
// Get still reports the full 100.
double ResourceInventory::Available(const Core::ResourceDefinition* resource) const {
  if (resource == nullptr) return 0.0;
  return std::max(0.0, Get(resource) - Ask(reservedAmount, resource->id));
}

bool ResourceInventory::IsFull(const Core::ResourceDefinition* resource) const {
  // An untracked or null resource counts as full, because both sides are 0.
  return Get(resource) >= GetCapacity(resource);
}

const std::vector<const Core::ResourceDefinition*>& ResourceInventory::TrackedResources() const {
  return trackedResources;
}

// Returns the part that was not stored, so the caller can deal with the leftover. Refused amounts
// (negative, zero or non-finite) return 0, while a positive amount for a null or untracked
// resource comes back whole.
double ResourceInventory::Add(const Core::ResourceDefinition* resource, double amount) {
  if (resource == nullptr) {
    Engine::Log::Error("[ResourceInventory] Add called with a null resource.");
    return amount > 0.0 && std::isfinite(amount) ? amount : 0.0;
  }
  if (RefuseNonFinite(amount, "Add", resource->id)) return 0.0;
  // Not a number is refused like a negative amount: stored, it would poison the stock.
  if (!(amount > 0.0)) {
    if (amount < 0.0) {
      Engine::Log::Warning("[ResourceInventory] Add called with a negative amount (" + AmountText(amount) + ") for " +
                           "'" + resource->id +
                           "'. Ignored \u2014 removals must go through TrySpend so they stay atomic.");
    }
    return 0.0;
  }
  TrackedSlot* tracked = Find(resource);
  if (tracked == nullptr) {
    LogUntracked(*resource, amount);
    return amount;
  }
  // With 95 held and a capacity of 100, adding 10 stores 5 and returns 5. After ForceAdd or a load
  // the stock may exceed capacity; free is then negative and the whole amount is returned without
  // an event.
  const double free = tracked->slot.Capacity - tracked->slot.Amount;
  if (free <= 0.0) return amount;
  const double stored = std::min(amount, free);
  tracked->slot.Amount += stored;
  resourceChanged.Raise(resource);
  return amount - stored;
}

// Ignores capacity, so the stock may end up over the limit until RecalculateCapacity trims it. The
// null test must come first, because the next test reads the resource's id.
void ResourceInventory::ForceAdd(const Core::ResourceDefinition* resource, double amount) {
  if (resource == nullptr || RefuseNonFinite(amount, "ForceAdd", resource->id) || !(amount > 0.0)) return;
  TrackedSlot* tracked = Find(resource);
  if (tracked == nullptr) {
    LogUntracked(*resource, amount);
    return;
  }
  tracked->slot.Amount += amount;
  resourceChanged.Raise(resource);
}

// Sums entries for the same resource, so that two costs of 60 are checked as 120 and can't both
// pass against a stock of 100. A bad entry marks the whole cost unknown, but the loop goes on so
// that later bad entries are logged too.
ResourceInventory::MergedCost ResourceInventory::Merge(std::span<const Core::ResourceAmount> costs) const {
  MergedCost merged;
  for (std::size_t index = 0; index < costs.size(); ++index) {
    const Core::ResourceAmount& entry = costs[index];
    if (entry.resource == nullptr) {
      Engine::Log::Warning("[ResourceInventory] Cost entry " + std::to_string(index) +
                           " has no resource assigned. Ignored.");
      continue;
    }
    // A cost that is not a number would pass every comparison and then empty the stock; an
    // infinite one is no price at all.
    if (!std::isfinite(entry.amount)) {
      Engine::Log::Error("[ResourceInventory] Cost entry " + std::to_string(index) + " for '" + entry.resource->id +
                         "' is not a finite number (" + AmountText(entry.amount) +
                         "). Treating the whole cost as unaffordable.");
      merged.unknown = true;
      continue;
    }
    // Zero and negative entries drop out before the lookup, so a free entry for an untracked
    // resource does not block the payment.
    if (entry.amount <= 0.0) continue;
    const TrackedSlot* tracked = Find(entry.resource);
    if (tracked == nullptr) {
      Engine::Log::Error("[ResourceInventory] Cost names '" + entry.resource->id +
                         "', which is not in the GameDatabase. Treating the whole cost as unaffordable.");
      merged.unknown = true;
      continue;
    }
    // Pointer distance gives the index because slots is contiguous and the pointer came from Find.
    const auto slotIndex = static_cast<std::size_t>(tracked - slots.data());
    auto existing = std::find_if(merged.totals.begin(), merged.totals.end(),
                                 [slotIndex](const auto& total) { return total.first == slotIndex; });
    if (existing != merged.totals.end()) {
      existing->second += entry.amount;
    } else {
      merged.totals.emplace_back(slotIndex, entry.amount);
    }
  }
  return merged;
}

// With reservedToo the whole stock counts, otherwise only what Available leaves. A cost whose
// entries were all skipped has no totals and passes.
bool ResourceInventory::Covers(const MergedCost& merged, bool reservedToo) const {
  if (merged.unknown) return false;
  return std::all_of(merged.totals.begin(), merged.totals.end(), [this, reservedToo](const auto& total) {
    const TrackedSlot& tracked = slots[total.first];
    return total.second <= (reservedToo ? tracked.slot.Amount : Available(tracked.resource));
  });
}

bool ResourceInventory::CanAfford(std::span<const Core::ResourceAmount> costs) const {
  if (costs.empty()) return true;
  return Covers(Merge(costs));
}

bool ResourceInventory::TrySpend(std::span<const Core::ResourceAmount> costs) { return Pay(costs, false); }

bool ResourceInventory::TryTake(std::span<const Core::ResourceAmount> costs) { return Pay(costs, true); }

// Shared by TrySpend, which leaves reserved stock alone, and TryTake, which may use it. Either
// every total is deducted or, when Covers refuses, nothing changes and no event is raised.
bool ResourceInventory::Pay(std::span<const Core::ResourceAmount> costs, bool reservedToo) {
  if (costs.empty()) return true;
  const MergedCost merged = Merge(costs);
  if (!Covers(merged, reservedToo)) return false;
  for (const auto& [slotIndex, total] : merged.totals) {
    Slot& slot = slots[slotIndex].slot;
    slot.Amount = std::max(0.0, slot.Amount - total);
  }
  // Every amount is written before any handler runs, so handlers see the whole payment.
  for (const auto& [slotIndex, total] : merged.totals) resourceChanged.Raise(slots[slotIndex].resource);
  return true;
}

// Capacity is rebuilt from the base each time, so callers must pass the full set of bonuses, not
// just new ones. A base of 100 with bonuses of 50 and a multiplier of 1.5 gives 225.
void ResourceInventory::RecalculateCapacity(std::span<const Core::ResourceAmount> storageBonuses, float multiplier) {
  std::vector<double> bonusSums(slots.size(), 0.0);
  for (const Core::ResourceAmount& bonus : storageBonuses) {
    if (bonus.resource == nullptr || RefuseNonFinite(bonus.amount, "A storage bonus", bonus.resource->id) ||
        !(bonus.amount > 0.0)) {
      continue;
    }
    if (const TrackedSlot* tracked = Find(bonus.resource)) {
      bonusSums[static_cast<std::size_t>(tracked - slots.data())] += bonus.amount;
    }
  }
  if (!std::isfinite(multiplier)) {
    Engine::Log::Warning("[ResourceInventory] Storage multiplier " + AmountText(multiplier) +
                         " is not finite. Counting it as 1.");
  }
  // Zero and negative multipliers also count as 1, but without a warning.
  const double effectiveMultiplier =
      multiplier > 0.0f && std::isfinite(multiplier) ? static_cast<double>(multiplier) : 1.0;

  std::vector<const Core::ResourceDefinition*> capacityChanges;
  std::vector<const Core::ResourceDefinition*> amountCuts;
  for (std::size_t index = 0; index < slots.size(); ++index) {
    TrackedSlot& tracked = slots[index];
    const Core::ResourceDefinition* resource = tracked.resource;
    const double capacity =
        resource->isStorable ? (resource->baseCapacity + bonusSums[index]) * effectiveMultiplier : Infinity;
    if (capacity != tracked.slot.Capacity) {
      tracked.slot.Capacity = capacity;
      capacityChanges.push_back(resource);
    }
    // Stock is cut only down to the largest of the three. With 300 held, a capacity of 225, 250
    // reserved and a floor of 0, it drops to 250, so reserved goods survive a shrinking store.
    const double limit =
        std::max({capacity, Ask(reservedAmount, resource->id), Ask(preservedOverflowFloor, resource->id)});
    if (tracked.slot.Amount > limit) {
      tracked.slot.Amount = limit;
      amountCuts.push_back(resource);
    }
  }
  // Events wait until every slot is settled, with capacity changes announced before amount cuts.
  for (const Core::ResourceDefinition* resource : capacityChanges) capacityChanged.Raise(resource);
  for (const Core::ResourceDefinition* resource : amountCuts) resourceChanged.Raise(resource);
}

Core::ResourceInventorySnapshot ResourceInventory::ToSnapshot() const {
  Core::ResourceInventorySnapshot snapshot;
  // Keyed by id, since pointers mean nothing in a later session. Capacities are left out, so they
  // have to be recalculated after a load.
  for (const TrackedSlot& tracked : slots) snapshot.Amounts[tracked.resource->id] = tracked.slot.Amount;
  return snapshot;
}

// Replaces the whole stock: a resource that is absent from the save or has an unusable amount goes
// to 0. Amounts are not limited to the current capacity, so a saved overflow is kept until the
// next RecalculateCapacity.
void ResourceInventory::LoadFromSnapshot(const Core::ResourceInventorySnapshot& snapshot) {
  std::vector<const Core::ResourceDefinition*> changed;
  for (TrackedSlot& tracked : slots) {
    const auto saved = snapshot.Amounts.find(tracked.resource->id);
    const bool usable = saved != snapshot.Amounts.end() &&
                        !RefuseNonFinite(saved->second, "LoadFromSnapshot", tracked.resource->id) &&
                        saved->second > 0.0;
    const double amount = usable ? saved->second : 0.0;
    // Compared before the write, so only resources whose amount really differs raise an event.
    if (amount != tracked.slot.Amount) changed.push_back(tracked.resource);
    tracked.slot.Amount = amount;
  }
  for (const auto& [resourceId, amount] : snapshot.Amounts) {
    const bool tracked = std::any_of(slots.begin(), slots.end(),
                                     [&id = resourceId](const TrackedSlot& slot) { return slot.resource->id == id; });
    if (tracked) continue;
    Engine::ReportRepair("[ResourceInventory] Save holds " + AmountText(amount) + " of unknown resource " + "'" +
                         resourceId + "'. Skipped \u2014 the resource was most likely removed from the game.");
  }
  for (const Core::ResourceDefinition* resource : changed) resourceChanged.Raise(resource);
}

}  // namespace QuarnHalvane::Economy
