/*
 * Keeps amounts of four resources beside the inventory and moves them into it whenever it has
 * room. Amounts enter through StoreOverflow or a snapshot and leave through Flush, which the
 * inventory's own change events trigger, or through a combined payment. Flush and the payment both
 * change the inventory, which raises those same events, so both hold one shared mark that turns
 * nested moves away. In each, the buffer's side is reduced before the inventory is called, so
 * listeners don't see an amount counted twice.
 */
#include "economy/production/production_buffer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/resource_definition.h"
#include "economy/production/resource_inventory.h"
#include "engine/log/log.h"
#include "engine/text/number_format.h"

namespace QuarnHalvane::Economy {

namespace {

// Clears the move mark however the move ends.
class MoveMark {
 public:
  // Sets and clears the flag without remembering its earlier value, so marks must not nest; both
  // users return early when the flag is already set.
  explicit MoveMark(bool& mark) : mark(mark) { mark = true; }
  ~MoveMark() { mark = false; }
  // A copy's destructor would clear the flag while the first mark is still in force.
  MoveMark(const MoveMark&) = delete;
  MoveMark& operator=(const MoveMark&) = delete;

 private:
  bool& mark;
};

// First holds a basket's merged demand for one resource, later the part of it that the buffer
// pays.
struct Need {
  const Core::ResourceDefinition* resource;
  double amount;
};

// Infinity or not a number must never reach a buffered amount.
bool RefuseNonFinite(double amount, const char* operation, const Core::ResourceDefinition* resource) {
  // True means refused, so callers leave at once on true.
  if (std::isfinite(amount)) return false;
  Engine::Log::Warning(std::string("[ProductionBuffer] ") + operation + " got a non-finite amount (" +
                       Engine::FormatNumber(amount, "G", Engine::Culture::Invariant) + ") for '" +
                       (resource != nullptr ? resource->id : std::string()) + "'. Ignored.");
  return true;
}

}  // namespace

ProductionBuffer::ProductionBuffer(ResourceInventory& inventory, CapacityRule capacity)
    : inventory(inventory), capacity(std::move(capacity)) {
  resourceChangedToken =
      inventory.ResourceChanged().Subscribe([this](const Core::ResourceDefinition* resource) { Flush(resource); });
  capacityChangedToken =
      inventory.CapacityChanged().Subscribe([this](const Core::ResourceDefinition* resource) { Flush(resource); });
}

ProductionBuffer::~ProductionBuffer() {
  // The handlers capture this buffer, so they have to be gone before it is.
  inventory.ResourceChanged().Unsubscribe(resourceChangedToken);
  inventory.CapacityChanged().Unsubscribe(capacityChangedToken);
}

// Matches the id exactly, case included: "metal" is not supported.
bool ProductionBuffer::Supports(const Core::ResourceDefinition* resource) {
  if (resource == nullptr) return false;
  const std::string& id = resource->id;
  return id == "Metal" || id == "Ionex" || id == "Water" || id == "EnergyCrystal";
}

double* ProductionBuffer::Slot(const Core::ResourceDefinition* resource) {
  for (auto& [tracked, amount] : amounts) {
    if (tracked == resource) return &amount;
  }
  // Appending may move the vector's storage, so a returned pointer is good only until the next new
  // resource is added. Callers use it within one statement and look it up again.
  amounts.emplace_back(resource, 0.0);
  return &amounts.back().second;
}

double ProductionBuffer::Get(const Core::ResourceDefinition* resource) const {
  if (resource == nullptr) return 0.0;
  for (const auto& [tracked, amount] : amounts) {
    if (tracked == resource) return amount;
  }
  return 0.0;
}

double ProductionBuffer::Capacity(const Core::ResourceDefinition* resource) const {
  if (!Supports(resource) || !capacity) return 0.0;
  const double value = capacity(resource);
  if (RefuseNonFinite(value, "The capacity rule", resource)) return 0.0;
  return value > 0.0 ? value : 0.0;
}

double ProductionBuffer::Total(const Core::ResourceDefinition* resource) const {
  return inventory.Get(resource) + Get(resource);
}

double ProductionBuffer::Available(const Core::ResourceDefinition* resource) const {
  return inventory.Available(resource) + Get(resource);
}

bool ProductionBuffer::IsFull(const Core::ResourceDefinition* resource) const { return inventory.IsFull(resource); }

double ProductionBuffer::StoreOverflow(const Core::ResourceDefinition* resource, double amount) {
  if (RefuseNonFinite(amount, "StoreOverflow", resource)) return 0.0;
  const double offered = amount > 0.0 ? amount : 0.0;
  // Loading can leave more than the capacity in the buffer. With 750 held and a capacity of 0 the
  // room is 0, not -750, so nothing is taken out here.
  const double room = std::max(0.0, Capacity(resource) - Get(resource));
  const double stored = std::min(offered, room);
  if (stored > 0.0) *Slot(resource) += stored;
  // A negative amount stores nothing and comes back unchanged. With a capacity of 100 and 30 held,
  // offering 100 stores 70 and returns 30.
  return amount - stored;
}

void ProductionBuffer::Flush(const Core::ResourceDefinition* resource) {
  if (moving || resource == nullptr) return;
  const double buffered = Get(resource);
  // Stock above the inventory's capacity gives a negative difference, which counts as no room.
  const double room = std::max(0.0, inventory.GetCapacity(resource) - inventory.Get(resource));
  const double move = std::min(buffered, room);
  if (!(move > 0.0)) return;
  MoveMark mark(moving);
  *Slot(resource) -= move;
  // Looked up again: the inventory's handlers may have buffered another resource meanwhile.
  const double returned = inventory.Add(resource, move);
  *Slot(resource) += returned;
}

void ProductionBuffer::FlushAll() {
  for (const Core::ResourceDefinition* resource : inventory.TrackedResources()) {
    if (Get(resource) > 0.0) Flush(resource);
  }
}

bool ProductionBuffer::TrySpendCombined(std::span<const Core::ResourceAmount> basket, bool spendableOnly) {
  // Refuses a payment started from an inventory handler while a move is still under way.
  if (moving) return false;

  // Entries for the same resource are summed first. Against a cover of 700, separate entries of
  // 400 and 300.5 would each pass alone, but together they need 700.5 and must fail.
  std::vector<Need> needs;
  for (const Core::ResourceAmount& entry : basket) {
    if (entry.resource == nullptr || !std::isfinite(entry.amount) || entry.amount < 0.0) return false;
    auto existing = std::find_if(needs.begin(), needs.end(),
                                 [&entry](const Need& need) { return need.resource == entry.resource; });
    if (existing != needs.end()) {
      existing->amount += entry.amount;
    } else {
      needs.push_back({entry.resource, entry.amount});
    }
  }

  const auto inventoryShare = [this, spendableOnly](const Core::ResourceDefinition* resource) {
    return spendableOnly ? inventory.Available(resource) : inventory.Get(resource);
  };
  // Every need is checked before any amount changes, so an uncovered basket leaves both stores as
  // they were.
  for (const Need& need : needs) {
    if (need.amount > inventoryShare(need.resource) + Get(need.resource)) return false;
  }

  std::vector<Core::ResourceAmount> inventoryParts;
  std::vector<Need> bufferParts;
  for (const Need& need : needs) {
    // A need of 600 with 400 in the inventory and 300 buffered becomes 400 from the inventory and
    // 200 from the buffer.
    const double fromInventory = std::min(need.amount, inventoryShare(need.resource));
    if (fromInventory > 0.0) inventoryParts.push_back({need.resource, fromInventory});
    const double fromBuffer = need.amount - fromInventory;
    if (fromBuffer > 0.0) bufferParts.push_back({need.resource, fromBuffer});
  }

  {
    MoveMark mark(moving);
    for (const Need& part : bufferParts) *Slot(part.resource) -= part.amount;
    const bool paid = inventoryParts.empty() ||
                      (spendableOnly ? inventory.TrySpend(inventoryParts) : inventory.TryTake(inventoryParts));
    if (!paid) {
      // The inventory can still refuse its part; putting the buffer's part back keeps the payment
      // all or nothing.
      for (const Need& part : bufferParts) *Slot(part.resource) += part.amount;
      return false;
    }
  }
  // Runs after the block has cleared the mark, because Flush does nothing while it is set. It
  // fills the room the payment opened.
  FlushAll();
  return true;
}

Core::ResourceInventorySnapshot ProductionBuffer::ToSnapshot() const {
  // In the database's order, as the inventory writes its own, whatever order the amounts came in.
  Core::ResourceInventorySnapshot snapshot;
  for (const Core::ResourceDefinition* resource : inventory.TrackedResources()) {
    const double amount = Get(resource);
    if (amount > 0.0) snapshot.Amounts[resource->id] = amount;
  }
  return snapshot;
}

void ProductionBuffer::LoadFromSnapshot(const Core::ResourceInventorySnapshot* snapshot) {
  amounts.clear();
  if (snapshot == nullptr) return;
  // Walking the inventory's resources instead of the snapshot's ids passes over saved ids that the
  // inventory does not track.
  for (const Core::ResourceDefinition* resource : inventory.TrackedResources()) {
    if (!Supports(resource)) continue;
    auto saved = snapshot->Amounts.find(resource->id);
    if (saved == snapshot->Amounts.end()) continue;
    if (!RefuseNonFinite(saved->second, "LoadFromSnapshot", resource) && saved->second > 0.0) {
      *Slot(resource) = saved->second;
    }
  }
  FlushAll();
}

}  // namespace QuarnHalvane::Economy
