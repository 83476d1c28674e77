#pragma once

#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "core/resource_amount.h"
#include "core/save/resource_inventory_snapshot.h"
#include "engine/core/event.h"

namespace QuarnHalvane::Core {
struct ResourceDefinition;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {

class ResourceInventory;

// A second store beside the inventory for Metal, Ionex, Water and EnergyCrystal. Its amounts
// come from the save and the server; whatever it holds flows into the inventory as soon as
// there is room, and it pays together with the inventory.
class ProductionBuffer {
 public:
  // Resource -> the buffer's capacity for it.
  using CapacityRule = std::function<double(const Core::ResourceDefinition* resource)>;

  // Tops the inventory up from the buffer whenever one of its stocks or capacities changes.
  // The inventory must outlive the buffer.
  ProductionBuffer(ResourceInventory& inventory, CapacityRule capacity);
  ~ProductionBuffer();
  ProductionBuffer(const ProductionBuffer&) = delete;
  ProductionBuffer& operator=(const ProductionBuffer&) = delete;

  // Only these four resources are buffered; false for null.
  static bool Supports(const Core::ResourceDefinition* resource);

  // Reading; 0 for null or an empty entry.
  double Get(const Core::ResourceDefinition* resource) const;
  // max(0, the capacity rule) for a supported resource, else 0.
  double Capacity(const Core::ResourceDefinition* resource) const;
  // Inventory stock + buffered amount.
  double Total(const Core::ResourceDefinition* resource) const;
  // Inventory Available + buffered amount.
  double Available(const Core::ResourceDefinition* resource) const;
  // Whether the inventory (not the buffer) is full.
  bool IsFull(const Core::ResourceDefinition* resource) const;

  // Buffers what fits below the capacity and returns the rest. A non-finite amount is refused
  // with a warning (nothing stored, 0 returned); a non-finite capacity counts as 0.
  double StoreOverflow(const Core::ResourceDefinition* resource, double amount);
  // Moves what fits from the buffer into the inventory.
  void Flush(const Core::ResourceDefinition* resource);
  void FlushAll();

  // Pays the basket from inventory and buffer together, all or nothing: spendable-only pays
  // from the inventory's unreserved stock first, otherwise from its whole stock first; the
  // buffer covers the rest. Refuses entries without a resource or with a negative, infinite
  // or not-a-number amount.
  bool TrySpendCombined(std::span<const Core::ResourceAmount> basket, bool spendableOnly);

  // The positive buffered amounts by resource id.
  Core::ResourceInventorySnapshot ToSnapshot() const;
  // Replaces the contents (in full, past the capacity) with the snapshot's finite positive
  // amounts of supported resources, then flushes. A missing snapshot only empties the buffer.
  void LoadFromSnapshot(const Core::ResourceInventorySnapshot* snapshot);

 private:
  double* Slot(const Core::ResourceDefinition* resource);

  ResourceInventory& inventory;
  CapacityRule capacity;
  std::vector<std::pair<const Core::ResourceDefinition*, double>> amounts;
  // Set while a flush or a payment changes amounts: the inventory's events must not start
  // another move inside it.
  bool moving = false;
  Engine::Event<const Core::ResourceDefinition*>::Token resourceChangedToken = 0;
  Engine::Event<const Core::ResourceDefinition*>::Token capacityChangedToken = 0;
};

}  // namespace QuarnHalvane::Economy
