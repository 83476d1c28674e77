/*
 * Computes what resource packs give, checks it against free space and credits it to an inventory.
 * TryTotals is the shared arithmetic: Maximum uses it to validate one pack, and TryQuoteQuest uses
 * it to price each chosen pack. OpenQuest runs TryQuoteQuest, then Fits, and only then changes the
 * packs and the inventory. The other functions change nothing but their output arguments.
 */
#include "economy/items/resource_pack_opening.h"

#include <algorithm>
#include <cmath>

#include "core/resource_definition.h"
#include "economy/production/resource_inventory.h"

namespace QuarnHalvane::Economy {

namespace {

// One above MaximumExactAmount208; from here on neighbouring doubles lie 2 or more apart.
constexpr double TwoToThe53 = 9'007'199'254'740'992.0;

const Core::ResourceDefinition* TrackedResource(const ResourceInventory& inventory, const std::string& id) {
  for (const Core::ResourceDefinition* resource : inventory.TrackedResources()) {
    if (resource != nullptr && resource->id == id) return resource;
  }
  return nullptr;
}

}  // namespace

std::string ResourcePackOpening::QuestGroupKey(const Core::QuestResourcePack& pack) {
  std::string key = std::to_string(pack.Metal) + "/" + std::to_string(pack.Ionex) + "/";
  if (pack.Crate) {
    key +=
        pack.Crate->TypeId + "/" + std::to_string(pack.Crate->Version) + "/" + std::to_string(pack.Crate->CommandLevel);
  } else {
    // Keeps the separators, so a pack of 1000 and 500 without a crate gives "1000/500///".
    key += "//";
  }
  return key;
}

// A false result can leave earlier entries in totals, so read it only on success.
bool ResourcePackOpening::TryTotals(const Contents* contents, int64_t count, Totals& totals) {
  totals.clear();
  if (contents == nullptr || count <= 0) return false;
  for (const auto& [id, amount] : *contents) {
    if (amount < 0 || id.empty()) return false;
    if (amount == 0) continue;
    int64_t product = 0;
    if (__builtin_mul_overflow(amount, count, &product)) return false;
    totals[id] = product;
  }
  return !totals.empty();
}

int64_t ResourcePackOpening::Maximum(const Contents* contents, int64_t stock, const AmountOf& freeSpace) {
  Totals one;
  // Quoting a single pack rejects null contents, negative amounts and packs that give nothing
  // before the loop dereferences contents.
  if (stock < 1 || !TryTotals(contents, 1, one)) return 0;
  int64_t result = stock;
  // Every entry, those of 0 included: a resource without a finite free space takes nothing.
  for (const auto& [id, amount] : *contents) {
    const double free = freeSpace ? freeSpace(id) : 0.0;
    if (!std::isfinite(free) || free < static_cast<double>(amount)) return 0;
    if (amount == 0) continue;
    // With 450 free and 100 per pack, 4 fit. The cast is in range because fitting is below result
    // and not negative here.
    const double fitting = std::floor(free / static_cast<double>(amount));
    if (fitting < static_cast<double>(result)) result = static_cast<int64_t>(fitting);
  }
  return result;
}

int64_t ResourcePackOpening::MaximumOverflow208(const Contents* contents, int64_t stock, const AmountOf& balance) {
  return Maximum(contents, stock, [&balance](const std::string& id) {
    const double held = balance ? balance(id) : 0.0;
    // A balance past the ceiling counts as no free space, not a negative one, so an entry of 0 for
    // that resource does not block the pack.
    return std::max(0.0, static_cast<double>(MaximumExactAmount208) - held);
  });
}

bool ResourcePackOpening::Fits(const ResourceInventory& inventory, const Totals& totals) {
  for (const auto& [id, total] : totals) {
    const Core::ResourceDefinition* resource = TrackedResource(inventory, id);
    if (resource == nullptr || total < 0) return false;
    const double free = inventory.GetCapacity(resource) - inventory.Get(resource);
    if (!std::isfinite(free) || free < static_cast<double>(total)) return false;
  }
  return true;
}

bool ResourcePackOpening::TryOverflowCredit208(double before, double amount, double& after) {
  after = before + amount;
  // Written as !(amount >= 0) so that NaN fails too.
  if (!std::isfinite(before) || before < 0 || !(amount >= 0) || amount >= TwoToThe53) return false;
  if (after > static_cast<double>(MaximumExactAmount208)) return false;
  // A positive amount lost to rounding leaves after equal to before and is refused, for example
  // 1e-20 added to 10.
  return after > before || amount == 0;
}

bool ResourcePackOpening::TryQuoteQuest(const QuestPacks* packs, const std::string& id, int64_t count, bool all,
                                        std::vector<std::string>& ids, Totals& totals) {
  ids.clear();
  totals.clear();
  if (packs == nullptr || count <= 0) return false;
  if (all) {
    for (const auto& [key, pack] : *packs) ids.push_back(key);
  } else {
    const auto chosen = packs->find(id);
    if (chosen == packs->end()) return false;
    const std::string group = QuestGroupKey(chosen->second);
    ids.push_back(id);
    for (const auto& [key, pack] : *packs) {
      // Tested before adding, because the chosen pack already counts towards count.
      if (static_cast<int64_t>(ids.size()) >= count) break;
      if (key != id && QuestGroupKey(pack) == group) ids.push_back(key);
    }
    if (static_cast<int64_t>(ids.size()) < count) {
      ids.clear();
      return false;
    }
  }
  if (ids.empty()) return false;
  for (const std::string& key : ids) {
    const Core::QuestResourcePack& pack = packs->at(key);
    const Contents contents = {{"Metal", pack.Metal}, {"Ionex", pack.Ionex}};
    Totals one;
    if (!TryTotals(&contents, 1, one)) {
      ids.clear();
      totals.clear();
      return false;
    }
    for (const auto& [resource, amount] : one) {
      int64_t& sum = totals[resource];
      // sum starts at 0 for a new resource. An overflow drops the whole quote, so no partial ids
      // or totals reach the caller.
      if (__builtin_add_overflow(sum, amount, &sum)) {
        ids.clear();
        totals.clear();
        return false;
      }
    }
  }
  return !totals.empty();
}

bool ResourcePackOpening::OpenQuest(QuestPacks* packs, ResourceInventory* inventory, const std::string& id,
                                    int64_t count) {
  std::vector<std::string> ids;
  Totals totals;
  // The null test comes first because Fits needs a reference; a null packs is refused by the
  // quote.
  if (inventory == nullptr || !TryQuoteQuest(packs, id, count, false, ids, totals) || !Fits(*inventory, totals))
    return false;
  for (const std::string& key : ids) packs->erase(key);
  // Fits has found a tracked resource for each of these ids, so the lookup does not give null
  // here.
  for (const auto& [resource, amount] : totals)
    inventory->Add(TrackedResource(*inventory, resource), static_cast<double>(amount));
  return true;
}

}  // namespace QuarnHalvane::Economy
