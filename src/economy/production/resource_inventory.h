#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/resource_amount.h"
#include "core/save/resource_inventory_snapshot.h"
#include "engine/core/event.h"

namespace QuarnHalvane::Core {
class GameClock;
class GameDatabase;
struct ResourceDefinition;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {

// The colony's stock: one amount and one storage capacity for every resource of the game data.
// Payments are all or nothing; additions stop at capacity unless they must never be lost.
// Amounts may sit above capacity (forced deliveries, a loaded save, a reservation or floor
// holding them over a lowered capacity) but never below zero, and are always finite: infinite
// or not-a-number amounts are refused with a warning wherever they come in. It never reads the
// time.
class ResourceInventory {
 public:
  // Resource id -> an amount; an empty function answers 0.
  using AmountHook = std::function<double(const std::string& resourceId)>;

  // One slot per resource of database.Resources(), in that order. Throws Engine::ArgumentNullError
  // naming "database" or "clock" when either is null. The clock must outlive the inventory.
  ResourceInventory(const Core::GameDatabase* database, Core::GameClock* clock);
  ResourceInventory(const ResourceInventory&) = delete;
  ResourceInventory& operator=(const ResourceInventory&) = delete;

  // Kept for callers; the inventory itself never asks it for the time.
  Core::GameClock& Clock() const { return *clock; }

  // +infinity for a resource without a storage limit, else its base capacity; 0 for null.
  static double BaseCapacityOf(const Core::ResourceDefinition* resource);

  // Reading. Null or untracked resources read as 0 (and therefore as full).
  double Get(const Core::ResourceDefinition* resource) const;
  double GetCapacity(const Core::ResourceDefinition* resource) const;
  // The stored amount less what is promised elsewhere, never below 0.
  double Available(const Core::ResourceDefinition* resource) const;
  bool IsFull(const Core::ResourceDefinition* resource) const;
  // The database's resources as they were when the inventory was built.
  const std::vector<const Core::ResourceDefinition*>& TrackedResources() const;

  // Stores up to the free capacity and returns the part that did not fit.
  double Add(const Core::ResourceDefinition* resource, double amount);
  // Stores the whole amount past any capacity: deliveries that must never be lost.
  void ForceAdd(const Core::ResourceDefinition* resource, double amount);

  // Costs naming a resource twice are checked and paid as one sum; a cost naming a resource
  // the game does not know is never affordable.
  bool CanAfford(std::span<const Core::ResourceAmount> costs) const;
  bool TrySpend(std::span<const Core::ResourceAmount> costs);
  // TrySpend from the whole stock, reservations included: what a raid carries off, which a
  // reservation does not shield (the protected reserve is the raid's own limit).
  bool TryTake(std::span<const Core::ResourceAmount> costs);

  // Capacity = (base + the storage bonuses) x multiplier (a multiplier that is not above 0
  // counts as 1). Stocks above the new capacity are cut, except down to a reservation or the
  // preserved overflow floor.
  void RecalculateCapacity(std::span<const Core::ResourceAmount> storageBonuses, float multiplier);

  // Every slot's amount by id, zeros included.
  Core::ResourceInventorySnapshot ToSnapshot() const;
  // Replaces every amount (missing or non-positive entries become 0), ignoring capacity.
  void LoadFromSnapshot(const Core::ResourceInventorySnapshot& snapshot);

  // Raised after an amount or a capacity changed. Handlers may call back into the inventory.
  Engine::Event<const Core::ResourceDefinition*>& ResourceChanged() { return resourceChanged; }
  Engine::Event<const Core::ResourceDefinition*>& CapacityChanged() { return capacityChanged; }

  // What the active convoy order has set aside; it can be neither spent nor cut.
  const AmountHook& ReservedAmount() const { return reservedAmount; }
  void SetReservedAmount(AmountHook hook) { reservedAmount = std::move(hook); }
  // The amount below which a capacity drop never cuts the stock.
  const AmountHook& PreservedOverflowFloor() const { return preservedOverflowFloor; }
  void SetPreservedOverflowFloor(AmountHook hook) { preservedOverflowFloor = std::move(hook); }

 private:
  struct Slot {
    double Amount = 0.0;  // never negative
    double Capacity = 0.0;
  };
  struct TrackedSlot {
    const Core::ResourceDefinition* resource;
    Slot slot;
  };
  // A cost list summed per resource in order of first appearance.
  struct MergedCost {
    std::vector<std::pair<std::size_t, double>> totals;  // slot index, total
    bool unknown = false;
  };

  TrackedSlot* Find(const Core::ResourceDefinition* resource);
  const TrackedSlot* Find(const Core::ResourceDefinition* resource) const;
  MergedCost Merge(std::span<const Core::ResourceAmount> costs) const;
  // Against what may be spent, or against the whole stock.
  bool Covers(const MergedCost& merged, bool reservedToo = false) const;
  bool Pay(std::span<const Core::ResourceAmount> costs, bool reservedToo);
  static double Ask(const AmountHook& hook, const std::string& resourceId);

  Core::GameClock* clock;
  std::vector<const Core::ResourceDefinition*> trackedResources;
  std::vector<TrackedSlot> slots;
  Engine::Event<const Core::ResourceDefinition*> resourceChanged;
  Engine::Event<const Core::ResourceDefinition*> capacityChanged;
  AmountHook reservedAmount;
  AmountHook preservedOverflowFloor;
};

}  // namespace QuarnHalvane::Economy
