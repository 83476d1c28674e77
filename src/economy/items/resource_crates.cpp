#include "economy/items/resource_crates.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>

#include "core/resource_definition.h"
#include "core/save/resource_inventory_snapshot.h"
#include "economy/items/item_economy_refusal.h"
#include "economy/items/resource_crate_owner.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::Economy {

namespace {

constexpr int64_t MaxCrates = std::numeric_limits<int32_t>::max();

bool CheckedMultiply(int64_t a, int64_t b, int64_t& out) { return !__builtin_mul_overflow(a, b, &out); }
bool CheckedAdd(int64_t a, int64_t b, int64_t& out) { return !__builtin_add_overflow(a, b, &out); }

// floor(value), held to 0..MaxCrates; infinity counts as no bound.
int64_t CrateBound(double value) {
  if (std::isnan(value) || value < 0) return 0;
  if (value >= static_cast<double>(MaxCrates)) return MaxCrates;
  return static_cast<int64_t>(std::floor(value));
}

// One resource of an option, with what the quote needs of it read once.
struct OptionEntry {
  std::string id;
  int64_t amount = 0;
  double held = 0;
  double capacity = 0;
  // Position in the cost; -1 outside it.
  int need = -1;
  // Position in the quote's running totals.
  std::size_t addedSlot = 0;
};

// Options with the same entries, pooled: one crate of any member gives the same. Equal options
// score alike, so only the first member with crates left competes.
struct OptionGroup {
  bool choicePhase = false;
  // The chosen resource of choice options; none for plain crates.
  std::optional<std::string> choice;
  std::vector<OptionEntry> entries;
  // Stocks offering the option, in stock order.
  std::vector<std::size_t> members;
  // The first member that may still have crates.
  std::size_t cursor = 0;
};

// The option of one crate: its entries of at least 1, for a choice pack only the chosen one.
std::map<std::string, int64_t> OptionContents(const ResourceCrates::Stock& stock,
                                              const std::optional<std::string>& choice) {
  std::map<std::string, int64_t> contents;
  if (stock.Choice) {
    if (!choice) return contents;
    const auto found = stock.Contents.find(*choice);
    if (found != stock.Contents.end() && found->second >= 1) contents.emplace(found->first, found->second);
    return contents;
  }
  for (const auto& [id, amount] : stock.Contents) {
    if (amount >= 1) contents.emplace(id, amount);
  }
  return contents;
}

}  // namespace

ResourceCrates::ResourceCrates(ResourceInventory* inventory, IResourceCrateOwner* questPacks,
                               IResourceCrateOwner* eventPacks, IResourceCrateOwner* choicePacks)
    : inventory(inventory) {
  if (inventory == nullptr) throw Engine::ArgumentNullError("inventory");
  for (const Core::ResourceDefinition* resource : inventory->TrackedResources()) {
    if (resource != nullptr) trackedById.emplace(resource->id, resource);
  }
  AddStocks(questPacks, "quest", false, true);
  AddStocks(eventPacks, "event", false, false);
  AddStocks(choicePacks, "choice", true, false);
}

void ResourceCrates::AddStocks(IResourceCrateOwner* owner, const char* source, bool choice, bool single) {
  if (owner == nullptr) return;
  std::vector<ResourceCrateOwnerPack> packs = owner->CratePacks();
  const auto byId = [](const auto& a, const auto& b) { return a.Id < b.Id; };
  if (!std::is_sorted(packs.begin(), packs.end(), byId)) std::stable_sort(packs.begin(), packs.end(), byId);
  for (ResourceCrateOwnerPack& pack : packs) {
    // A quest pack is one crate, whatever else it says.
    stocks.push_back(
        Stock{source, std::move(pack.Id), choice, single ? 1 : pack.Count, std::move(pack.Contents), owner});
  }
}

const Core::ResourceDefinition* ResourceCrates::Tracked(const std::string& id) const {
  const auto found = trackedById.find(id);
  return found == trackedById.end() ? nullptr : found->second;
}

Engine::Json::InsertionOrderedMap<double> ResourceCrates::CostOf(std::span<const Core::ResourceAmount> cost) {
  Engine::Json::InsertionOrderedMap<double> summed;
  for (const Core::ResourceAmount& entry : cost) {
    if (entry.resource == nullptr || !(entry.amount > 0)) continue;
    if (double* held = summed.Find(entry.resource->id)) {
      *held += entry.amount;
    } else {
      summed.insert_or_assign(entry.resource->id, entry.amount);
    }
  }
  return summed;
}

// One quote in the making: what the colony still lacks, the crates left in each stock, what
// opening adds so far, and every option grouped by what it gives. Opening picks the best option
// again after every use, plain crates first, then choice packs for what those leave missing.
class ResourceCrates::Quoting {
 public:
  Quoting(const ResourceCrates& crates, ResourceCratePlan& plan) : crates(crates), plan(plan) {}

  // What the colony cannot pay of the plan's cost; false when it can pay all of it.
  bool FindMissing() {
    bool lacks = false;
    for (const auto& [id, amount] : plan.Cost) {
      const double lacking = std::max(0.0, amount - crates.inventory->Available(crates.Tracked(id)));
      missing.emplace_back(&id, lacking);
      lacks = lacks || lacking > 0;
    }
    return lacks;
  }

  // Every option of every stock, read once and grouped by its entries.
  void GroupOptions() {
    remaining.reserve(crates.stocks.size());
    for (const Stock& stock : crates.stocks) remaining.push_back(std::max<int64_t>(0, stock.Count));
    for (std::size_t index = 0; index < crates.stocks.size(); ++index) {
      const Stock& stock = crates.stocks[index];
      if (stock.Choice) {
        for (const auto& [id, amount] : stock.Contents) {
          if (amount < 1) continue;
          contents.assign(1, {&id, amount});
          AddOption(index, id);
        }
      } else {
        contents.clear();
        for (const auto& [id, amount] : stock.Contents) {
          if (amount >= 1) contents.emplace_back(&id, amount);
        }
        if (!contents.empty()) AddOption(index, std::nullopt);
      }
    }
  }

  // Opens the phase's best option, as many crates of it as help and fit, until nothing is
  // missing, no option of the phase helps or fits, or a total passes 64 bits.
  void Open(bool choicePhase) {
    while (!overflow && AnyMissing()) {
      OptionGroup* best = Best(choicePhase);
      if (best == nullptr) return;
      const int64_t count = CratesToOpen(*best);
      if (count < 1) return;
      Credit(*best, Take(*best, count));
    }
  }

  bool Covered() const { return !overflow && !AnyMissing(); }

 private:
  bool AnyMissing() const {
    return std::any_of(missing.begin(), missing.end(), [](const auto& need) { return need.second > 0; });
  }

  double NeedOf(const OptionEntry& entry) const {
    return entry.need >= 0 ? missing[static_cast<std::size_t>(entry.need)].second : 0.0;
  }

  std::size_t SlotOf(const std::string& id) {
    const auto [found, fresh] = addedSlots.emplace(id, added.size());
    if (fresh) added.push_back(0);
    return found->second;
  }

  // The option of `contents`. A group is found by its phase and its entries as (resource slot,
  // amount) pairs, so that no text is compared.
  void AddOption(std::size_t stockIndex, const std::optional<std::string>& chosen) {
    const Stock& stock = crates.stocks[stockIndex];
    key.assign(1, stock.Choice ? 1 : 0);
    for (const auto& [id, amount] : contents) {
      key.push_back(static_cast<int64_t>(SlotOf(*id)));
      key.push_back(amount);
    }
    const auto [found, fresh] = groupOf.emplace(key, groups.size());
    if (fresh) {
      OptionGroup group;
      group.choicePhase = stock.Choice;
      group.choice = chosen;
      for (const auto& [id, amount] : contents) {
        const Core::ResourceDefinition* resource = crates.Tracked(*id);
        OptionEntry entry;
        entry.id = *id;
        entry.amount = amount;
        entry.held = crates.inventory->Get(resource);
        entry.capacity = crates.inventory->GetCapacity(resource);
        for (std::size_t need = 0; need < missing.size(); ++need) {
          if (*missing[need].first == *id) entry.need = static_cast<int>(need);
        }
        entry.addedSlot = SlotOf(*id);
        group.entries.push_back(std::move(entry));
      }
      groups.push_back(std::move(group));
    }
    groups[found->second].members.push_back(stockIndex);
  }

  // Where the option of a group's first member stands in the visiting order: stock order, then
  // a choice pack's resources in ordinal order.
  static bool VisitedBefore(const OptionGroup& a, const OptionGroup& b) {
    const std::size_t stockA = a.members[a.cursor];
    const std::size_t stockB = b.members[b.cursor];
    if (stockA != stockB) return stockA < stockB;
    return a.choice < b.choice;
  }

  // The phase's group with crates left that fits the storage and gives the largest useful share;
  // none when no such group gives anything useful.
  OptionGroup* Best(bool choicePhase) {
    OptionGroup* best = nullptr;
    double bestScore = 0;
    double bestUseful = 0;
    for (OptionGroup& group : groups) {
      if (group.choicePhase != choicePhase) continue;
      while (group.cursor < group.members.size() && remaining[group.members[group.cursor]] <= 0) ++group.cursor;
      if (group.cursor == group.members.size()) continue;
      bool fits = true;
      double useful = 0;
      double excess = 0;
      for (const OptionEntry& entry : group.entries) {
        const double amount = static_cast<double>(entry.amount);
        if (entry.capacity < entry.held + static_cast<double>(added[entry.addedSlot]) + amount) {
          fits = false;
          break;
        }
        const double need = NeedOf(entry);
        useful += std::min(amount, need);
        excess += std::max(0.0, amount - need);
      }
      if (!fits || !(useful > 0)) continue;
      const double score = useful / (useful + excess);
      // The earliest of the best: a later option wins only by a higher score, or an equal score
      // and a larger useful amount.
      if (best == nullptr || score > bestScore ||
          (score == bestScore && (useful > bestUseful || (useful == bestUseful && VisitedBefore(group, *best))))) {
        best = &group;
        bestScore = score;
        bestUseful = useful;
      }
    }
    return best;
  }

  // As many crates as the most missing entry needs (at least one), held to what the storage takes.
  int64_t CratesToOpen(const OptionGroup& best) const {
    int64_t count = MaxCrates;
    for (const OptionEntry& entry : best.entries) {
      const double amount = static_cast<double>(entry.amount);
      const double need = NeedOf(entry);
      if (need > 0) count = std::min(count, std::max<int64_t>(1, CrateBound(need / amount)));
      const double room = entry.capacity - entry.held - static_cast<double>(added[entry.addedSlot]);
      count = std::min(count, CrateBound(room / amount));
    }
    return count;
  }

  // Takes up to `count` crates from the group's members in stock order and records their uses;
  // how many it took. A stock's use of one group: the stock and the group name the pack and the
  // chosen resource.
  int64_t Take(const OptionGroup& best, int64_t count) {
    int64_t taken = 0;
    for (std::size_t at = best.cursor; at < best.members.size() && taken < count; ++at) {
      const std::size_t stockIndex = best.members[at];
      if (remaining[stockIndex] <= 0) continue;
      const int64_t take = std::min(count - taken, remaining[stockIndex]);
      remaining[stockIndex] -= take;
      taken += take;
      const std::size_t useKey = stockIndex * groups.size() + static_cast<std::size_t>(&best - groups.data());
      const auto found = useOf.find(useKey);
      if (found == useOf.end()) {
        const Stock& stock = crates.stocks[stockIndex];
        std::map<std::string, int64_t> opened;
        for (const OptionEntry& entry : best.entries) opened.emplace(entry.id, entry.amount);
        useOf.emplace(useKey, plan.Uses.size());
        plan.Uses.push_back(
            ResourceCrateUse{stock.Source, stock.Id, best.choice, static_cast<int32_t>(take), std::move(opened)});
      } else {
        plan.Uses[found->second].Count += static_cast<int32_t>(take);
      }
    }
    return taken;
  }

  // What `taken` crates of the group add, to the running totals and against what is missing.
  void Credit(const OptionGroup& best, int64_t taken) {
    for (const OptionEntry& entry : best.entries) {
      int64_t product = 0;
      if (!CheckedMultiply(entry.amount, taken, product) ||
          !CheckedAdd(added[entry.addedSlot], product, added[entry.addedSlot])) {
        overflow = true;
        return;
      }
      plan.Added.insert_or_assign(entry.id, added[entry.addedSlot]);
      if (entry.need >= 0) {
        double& need = missing[static_cast<std::size_t>(entry.need)].second;
        need = std::max(0.0, need - static_cast<double>(product));
      }
    }
  }

  const ResourceCrates& crates;
  ResourceCratePlan& plan;
  // Per cost entry, in cost order: its resource (the plan's key) and what is still missing.
  std::vector<std::pair<const std::string*, double>> missing;
  std::vector<int64_t> remaining;
  // What opening adds so far, per resource any option gives.
  std::vector<int64_t> added;
  std::map<std::string, std::size_t, std::less<>> addedSlots;
  std::vector<OptionGroup> groups;
  std::map<std::vector<int64_t>, std::size_t> groupOf;
  // The option being grouped, and its key; kept to reuse their room.
  std::vector<int64_t> key;
  std::vector<std::pair<const std::string*, int64_t>> contents;
  std::unordered_map<std::size_t, std::size_t> useOf;
  bool overflow = false;
};

ResourceCratePlan ResourceCrates::Quote(std::span<const Core::ResourceAmount> cost) const {
  ResourceCratePlan plan;
  plan.Cost = CostOf(cost);
  Quoting quoting(*this, plan);
  if (!quoting.FindMissing()) return plan;
  quoting.GroupOptions();
  for (const bool choicePhase : {false, true}) quoting.Open(choicePhase);
  if (!quoting.Covered()) plan.Error = NotCoveredText;
  return plan;
}

bool ResourceCrates::Execute(const ResourceCratePlan& plan, std::span<const Core::ResourceAmount> currentCost,
                             const std::function<bool()>& action) {
  const Engine::Json::InsertionOrderedMap<double> current = CostOf(currentCost);
  if (plan.Error.has_value() || plan.Uses.size() > 4 * stocks.size() || plan.Cost.size() != current.size()) {
    throw ItemEconomyRefusal(CostChangedText);
  }
  for (const auto& [id, amount] : current) {
    const double* approved = plan.Cost.Find(id);
    if (approved == nullptr || !(std::fabs(*approved - amount) <= 0.000001)) throw ItemEconomyRefusal(CostChangedText);
  }

  if (settleProduction) settleProduction();
  if (inventory->CanAfford(currentCost)) return action ? action() : false;

  std::map<std::pair<std::string_view, std::string_view>, std::size_t> stockOf;
  for (std::size_t index = 0; index < stocks.size(); ++index) {
    stockOf.emplace(std::make_pair(std::string_view(stocks[index].Source), std::string_view(stocks[index].Id)), index);
  }
  std::map<std::size_t, int64_t> consumed;
  Engine::Json::InsertionOrderedMap<int64_t> added;
  for (const ResourceCrateUse& use : plan.Uses) {
    const auto found = stockOf.find(std::make_pair(std::string_view(use.Source), std::string_view(use.Id)));
    if (found == stockOf.end() || use.Count < 1 || use.Choice.has_value() != stocks[found->second].Choice) {
      throw ItemEconomyRefusal(SelectionChangedText);
    }
    const Stock& stock = stocks[found->second];
    const std::map<std::string, int64_t> option = OptionContents(stock, use.Choice);
    if (option.empty() || option != use.Contents) throw ItemEconomyRefusal(ContentsChangedText);
    int64_t& taken = consumed[found->second];
    taken += use.Count;
    if (taken > stock.Count) throw ItemEconomyRefusal(NotEnoughCratesText);
    for (const auto& [id, amount] : option) {
      int64_t product = 0;
      int64_t* total = added.Find(id);
      int64_t sum = 0;
      // Past 64 bits it cannot fit any storage.
      if (!CheckedMultiply(amount, use.Count, product) || !CheckedAdd(total != nullptr ? *total : 0, product, sum)) {
        throw ItemEconomyRefusal(NoStorageText);
      }
      added.insert_or_assign(id, sum);
    }
  }
  for (const auto& [id, amount] : added) {
    const Core::ResourceDefinition* resource = Tracked(id);
    if (resource == nullptr ||
        inventory->GetCapacity(resource) < inventory->Get(resource) + static_cast<double>(amount)) {
      throw ItemEconomyRefusal(NoStorageText);
    }
  }
  for (const auto& [id, amount] : current) {
    const int64_t* extra = added.Find(id);
    const double available = inventory->Available(Tracked(id)) + (extra != nullptr ? static_cast<double>(*extra) : 0.0);
    if (available < amount) throw ItemEconomyRefusal(NotEnoughText);
  }

  const Core::ResourceInventorySnapshot snapshot = inventory->ToSnapshot();
  const auto rollBack = [&] {
    for (const auto& [index, taken] : consumed)
      stocks[index].owner->SetCrateCount(stocks[index].Id, stocks[index].Count);
    inventory->LoadFromSnapshot(snapshot);
  };
  bool started = false;
  try {
    for (const auto& [index, taken] : consumed) {
      stocks[index].owner->SetCrateCount(stocks[index].Id, static_cast<int32_t>(stocks[index].Count - taken));
    }
    for (const auto& [id, amount] : added) inventory->Add(Tracked(id), static_cast<double>(amount));
    started = action ? action() : false;
  } catch (...) {
    rollBack();
    throw;
  }
  if (!started) {
    rollBack();
    return false;
  }
  for (const auto& [index, taken] : consumed) stocks[index].Count -= static_cast<int32_t>(taken);
  return true;
}

}  // namespace QuarnHalvane::Economy
