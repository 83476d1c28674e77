#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/save/quest_resource_pack.h"

namespace QuarnHalvane::Economy {

class ResourceInventory;

// Rules for opening resource packs on purpose: the totals of several packs, how many fit into
// storage (or under the exact-amount ceiling when rewards may pass it), and the grouping,
// quoting and opening of quest packs. Failures are reported by the result only. Holds no state.
class ResourcePackOpening {
 public:
  // The largest whole number a double holds exactly.
  static constexpr int64_t MaximumExactAmount208 = 9'007'199'254'740'991;

  using Contents = std::map<std::string, int64_t>;
  using Totals = std::map<std::string, int64_t>;
  // The quest journal's unopened packs by key.
  using QuestPacks = std::map<std::string, Core::QuestResourcePack>;
  // Resource id -> an amount (free space or balance).
  using AmountOf = std::function<double(const std::string& resourceId)>;

  // "Metal/Ionex/type/version/level" of the pack and its crate; packs with equal keys are
  // interchangeable.
  static std::string QuestGroupKey(const Core::QuestResourcePack& pack);

  // count x amount for every entry above 0. False for absent contents, a count of 0 or less, a
  // negative amount, an empty id, a product past 64 bits, or nothing to total.
  static bool TryTotals(const Contents* contents, int64_t count, Totals& totals);

  // How many of `stock` packs fit into the free space of every resource they give.
  static int64_t Maximum(const Contents* contents, int64_t stock, const AmountOf& freeSpace);
  // The same under the exact-amount ceiling instead of storage.
  static int64_t MaximumOverflow208(const Contents* contents, int64_t stock, const AmountOf& balance);

  // Every total belongs to a tracked resource and fits into its free space.
  static bool Fits(const ResourceInventory& inventory, const Totals& totals);

  // A credit that keeps the balance exactly representable.
  static bool TryOverflowCredit208(double before, double amount, double& after);

  // The packs to open and their totals: every pack with all, else `count` packs of the group of
  // `id`, that one first and the rest in key order.
  static bool TryQuoteQuest(const QuestPacks* packs, const std::string& id, int64_t count, bool all,
                            std::vector<std::string>& ids, Totals& totals);

  // Opens `count` packs of the group of `id` into the inventory; nothing changes unless all of
  // them fit.
  static bool OpenQuest(QuestPacks* packs, ResourceInventory* inventory, const std::string& id, int64_t count);
};

}  // namespace QuarnHalvane::Economy
