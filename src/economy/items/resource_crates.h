#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/resource_amount.h"
#include "economy/items/resource_crate_plan.h"
#include "engine/json/insertion_ordered_map.h"

namespace QuarnHalvane::Core {
struct ResourceDefinition;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {

class IResourceCrateOwner;
class ResourceInventory;

// Owned resource crates that cover what a colony command lacks: Quote plans which crates to
// open without wasting storage, Execute opens exactly the approved ones and runs the command in
// one step, undone when the command does not go through. Built fresh over the current packs for
// every offer, quote and execution; counts are written straight back to the owners, and saving
// is the caller's. Main thread only.
class ResourceCrates {
 public:
  static constexpr const char* NotCoveredText =
      "Kasalar veya depo alanı eksik kaynakları karşılamıyor. Hiçbir kasa açılmadı.";
  static constexpr const char* CostChangedText = "İşlem maliyeti değişti. Kasaları yeniden kontrol et.";
  static constexpr const char* SelectionChangedText = "Kasa seçimi değişti. Yeniden kontrol et.";
  static constexpr const char* ContentsChangedText = "Kasa içeriği değişti. Yeniden kontrol et.";
  static constexpr const char* NotEnoughCratesText = "Yeterli kasa kalmadı. Yeniden kontrol et.";
  static constexpr const char* NoStorageText = "Kasaların tamamına depoda yer yok. Hiçbir kasa açılmadı.";
  static constexpr const char* NotEnoughText = "Onaylanan kasalar bu işleme yetmiyor. Hiçbir kasa açılmadı.";

  // The packs of the quest journal, the committee event and the shop, in that order; any owner
  // may be null (it has no crates). Engine::ArgumentNullError for a null inventory. None is owned.
  ResourceCrates(ResourceInventory* inventory, IResourceCrateOwner* questPacks, IResourceCrateOwner* eventPacks,
                 IResourceCrateOwner* choicePacks);

  // The positive entries with a resource, summed per id in order of first appearance.
  static Engine::Json::InsertionOrderedMap<double> CostOf(std::span<const Core::ResourceAmount> cost);

  // Which crates cover the part of the cost the colony cannot pay. A cost it can pay gives a plan
  // without uses and without error (not Ready).
  ResourceCratePlan Quote(std::span<const Core::ResourceAmount> cost) const;

  // Opens the plan's crates and runs the action; the action's result. Throws ItemEconomyRefusal
  // with the player's text when the plan no longer fits the packs, the storage or the current
  // cost, before anything changed. When the action returns false or throws, every count and the
  // inventory are put back as they were (and the exception goes on).
  bool Execute(const ResourceCratePlan& plan, std::span<const Core::ResourceAmount> currentCost,
               const std::function<bool()>& action);

  // Runs before crates are opened, so that production the action would credit anyway is not
  // taken back by a rollback; the session settles production to now. Empty does nothing.
  void SetSettleProduction(std::function<void()> hook) { settleProduction = std::move(hook); }

  // The owned crates: one stock per pack, quest packs first, then event packs, then choice packs.
  struct Stock {
    std::string Source;
    std::string Id;
    bool Choice = false;
    int32_t Count = 0;
    std::map<std::string, int64_t> Contents;
    IResourceCrateOwner* owner = nullptr;
  };
  const std::vector<Stock>& Stocks() const { return stocks; }

 private:
  // Quote's work, in named steps (resource_crates.cpp).
  class Quoting;

  const Core::ResourceDefinition* Tracked(const std::string& id) const;
  void AddStocks(IResourceCrateOwner* owner, const char* source, bool choice, bool single);

  ResourceInventory* inventory;
  std::vector<Stock> stocks;
  std::map<std::string, const Core::ResourceDefinition*, std::less<>> trackedById;
  std::function<void()> settleProduction;
};

}  // namespace QuarnHalvane::Economy
