/*
 * Sells the fixed catalogue and opens the resource packs it hands out, working directly on the
 * player's progression and item counts. Purchase and OpenPack share one pattern: a receipt stored
 * under the transaction id answers a repeated request, then come the checks, then the changes,
 * then Prune trims old receipts and emptied packs. A refusal is thrown as ItemEconomyRefusal, and
 * each one raised here precedes the first change. Neither method touches the balance or the
 * resource store: the caller charges the cost on the receipt and credits the amount OpenPack
 * returns.
 */
#include "economy/store/velix_store.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "core/save/player_progression_data.h"
#include "economy/items/item_economy_refusal.h"
#include "economy/items/resource_pack_opening.h"
#include "economy/items/speedup_kind.h"
#include "economy/wallet/vip_progression.h"

namespace QuarnHalvane::Economy {
namespace {

using Core::VelixStoreReceipt;
using Core::VelixStoreState;

// Longer general speed-ups are sold as several 60-minute items: the 480 entry hands out 8 of them.
// For VIP points price and count must stay equal, because Purchase credits as many points as it
// charges. Products and Find hand out references into this array, which lives as long as the
// program.
constexpr VelixProduct Catalogue[] = {
    {"speed-general-5", "speed", 1, "GeneralSpeedup5Minutes", 1, false},
    {"speed-general-60", "speed", 12, "GeneralSpeedup60Minutes", 1, false},
    {"speed-general-480", "speed", 96, "GeneralSpeedup60Minutes", 8, false},
    {"speed-general-1440", "speed", 288, "GeneralSpeedup60Minutes", 24, false},
    {"speed-construction-60", "speed", 10, "ConstructionSpeedup60Minutes", 1, false},
    {"speed-research-60", "speed", 10, "ResearchSpeedup60Minutes", 1, false},
    {"speed-production-60", "speed", 10, "ProductionSpeedup60Minutes", 1, false},
    {"speed-repair-60", "speed", 10, "RepairSpeedup60Minutes", 1, false},
    {"resource-choice-1", "resources", 12, "ResourceChoice", 1, false},
    {"vip-points-100", "vip", 100, "VipPoints", 100, false},
    {"vip-points-500", "vip", 500, "VipPoints", 500, false},
    {"vip-points-1000", "vip", 1'000, "VipPoints", 1'000, false},
    {"vip-points-2000", "vip", 2'000, "VipPoints", 2'000, false},
    {"vip-points-5000", "vip", 5'000, "VipPoints", 5'000, false},
    {"vip-points-10000", "vip", 10'000, "VipPoints", 10'000, false},
    {"vip-points-50000", "vip", 50'000, "VipPoints", 50'000, false},
    {"vip-points-100000", "vip", 100'000, "VipPoints", 100'000, false},
    {"vip-points-250000", "vip", 250'000, "VipPoints", 250'000, false},
    {"weekly-general-5", "weekly", 48, "GeneralSpeedup60Minutes", 5, true},
    {"weekly-resource-5", "weekly", 48, "ResourceChoice", 5, true},
};

// Since this does not return, the code after a check can rely on it, such as product not being
// null in Purchase.
[[noreturn]] void Refuse(const char* text) { throw ItemEconomyRefusal(text); }

void RequireTransactionId(const std::string& transactionId) {
  if (!VelixStoreState::IsTransactionId(transactionId)) Refuse(VelixStore::TransactionRequiredText);
}

// The new count of a speed-up item; refuses a count that is already broken or would wrap.
int64_t RaisedCount(const std::map<std::string, int64_t>& itemCounts, std::string_view item, int32_t count) {
  const auto held = itemCounts.find(std::string(item));
  const int64_t current = held == itemCounts.end() ? 0 : held->second;
  int64_t raised = 0;
  if (current < 0 || __builtin_add_overflow(current, int64_t{count}, &raised)) Refuse(VelixStore::InventoryLimitText);
  return raised;
}

}  // namespace

std::span<const VelixProduct> VelixStore::Products() { return Catalogue; }

const VelixProduct* VelixStore::Find(std::string_view productId) {
  for (const VelixProduct& product : Catalogue)
    if (product.Id == productId) return &product;
  return nullptr;
}

int64_t VelixStore::Week(int64_t now) {
  // Division truncates toward zero; a shop week begins at the floor.
  const int64_t offset = now - FirstWeek;
  int64_t weeks = offset / WeekSeconds;
  // One second before FirstWeek the offset is -1: the division gives 0, the remainder is negative,
  // and the step down to -1 yields the start of the week before.
  if (offset % WeekSeconds < 0) --weeks;
  return FirstWeek + WeekSeconds * weeks;
}

int64_t VelixStore::Cost(const VelixProduct& product, const Core::PlayerProgressionData& progression) {
  if (product.Item != VipPointsItem) return product.Price;
  // VIP points are capped at what is left to the top level: with 300 points to go, the 500 product
  // costs 300. At the top nothing is left and the cost is 0, which Purchase refuses.
  const int64_t left =
      std::max<int64_t>(0, VipProgression::Threshold(VipProgression::MaxLevel) - VipProgression::Points(progression));
  return std::min(product.Price, left);
}

bool VelixStore::Claimed(const VelixStoreState& state, const VelixProduct& product, int64_t now) {
  if (!product.Weekly) return false;
  const auto bought = state.Weeks.find(std::string(product.Id));
  // Only the week of the last purchase is kept per product, so an older entry stops counting when
  // a new week begins and needs no clearing.
  return bought != state.Weeks.end() && bought->second == Week(now);
}

VelixStoreReceipt VelixStore::Purchase(Core::PlayerProgressionData& progression,
                                       std::map<std::string, int64_t>& itemCounts, int64_t balance, int64_t reserved,
                                       const std::string& productId, const std::string& transactionId, int32_t version,
                                       int64_t expectedWeek, int64_t maximumPrice, int64_t now, int32_t commandLevel,
                                       const CrateCatalog179::ProductionReference& productionReference,
                                       const Core::CrateCatalogState179* crateCatalogue) {
  RequireTransactionId(transactionId);
  const VelixProduct* product = Find(productId);
  if (product == nullptr) Refuse(ProductNotFoundText);
  VelixStoreState& state = progression.VelixStore;
  // Holds what the player agreed to: product, version, week and highest price. The time, balance
  // and command level stay out, since they may differ when the same request is sent again.
  const std::string intent = fmt::format("buy:{0}:{1}:{2}:{3}", productId, version, expectedWeek, maximumPrice);
  // This has to come before the version, week and price checks. A repeated weekly purchase would
  // otherwise be refused as already claimed, although it is the very purchase that claimed it.
  if (const auto held = state.Receipts.find(transactionId); held != state.Receipts.end()) {
    if (held->second.Intent == intent) return held->second;
    Refuse(PurchaseChangedText);
  }
  if (version != Version) Refuse(StoreUpdatedText);
  const int64_t week = Week(now);
  if (product->Weekly && expectedWeek != week) Refuse(NewWeekText);
  if (Claimed(state, *product, now)) Refuse(WeeklyClaimedText);
  const int64_t cost = Cost(*product, progression);
  if (cost < 1) Refuse(VipAtTopText);
  // The price is a ceiling, not an exact match, so a VIP purchase that has become cheaper still
  // goes through.
  if (maximumPrice < cost) Refuse(PriceChangedText);
  // The signs are tested before the subtraction, which therefore cannot overflow. With 100 held
  // and 60 reserved, 40 can be spent: a cost of 12 passes, 48 does not.
  if (balance < reserved || balance < 0 || reserved < 0 || balance - reserved < cost) Refuse(NotEnoughVelixText);

  const int32_t level = std::clamp(commandLevel, 1, 30);
  const bool vipPoints = product->Item == VipPointsItem;
  const bool choice = product->Item == ResourceChoiceItem;
  std::optional<Core::VelixStorePack> pack;
  int64_t newCount = 0;
  if (choice) {
    // The contents are worked out now, at the buyer's clamped level, and stored in the pack, so a
    // later level or catalogue does not change them. Resources must be copied out before the crate
    // is moved.
    Core::CrateSnapshot179 crate =
        CrateCatalog179::Evaluate(crateCatalogue, ResourceChoiceCrate, level, {}, productionReference);
    pack.emplace();
    pack->Resources = crate.Resources;
    pack->Crate = std::move(crate);
    pack->CommandLevel = level;
    pack->Version = 1;
    pack->Count = product->Count;
  } else if (!vipPoints) {
    // The new count is computed here, ahead of any change, so that an overflow is still a clean
    // refusal.
    newCount = RaisedCount(itemCounts, product->Item, product->Count);
  }

  VelixStoreReceipt receipt;
  receipt.Intent = intent;
  receipt.Product = productId;
  receipt.Item = std::string(product->Item);
  receipt.Cost = cost;
  receipt.At = now;
  receipt.Week = week;
  // For VIP points the cost is also the number credited, which can be less than the product's
  // count near the top level.
  receipt.Count = vipPoints ? static_cast<int32_t>(cost) : product->Count;
  receipt.CommandLevel = level;

  if (pack) {
    // The purchase's transaction id becomes the pack's id, which OpenPack takes as packId and
    // Prune looks up among the receipts.
    state.Packs.insert_or_assign(transactionId, std::move(*pack));
  } else if (vipPoints) {
    // From the player's points as the ladder reads them, so that a level never drops.
    VipProgression::AddPoints(progression, cost);
    progression.VipLadderVersion = VipProgression::Version;
  } else {
    itemCounts.insert_or_assign(std::string(product->Item), newCount);
  }
  if (product->Weekly) state.Weeks.insert_or_assign(productId, week);
  state.Receipts.insert_or_assign(transactionId, receipt);
  Prune(state, now);
  return receipt;
}

int64_t VelixStore::OpenPack(VelixStoreState& state, const std::string& packId, const std::string& resourceId,
                             const std::string& transactionId, int64_t now, double freeSpace, int32_t count,
                             double* overflowBalance) {
  RequireTransactionId(transactionId);
  if (count < 1) Refuse(PackCountText);
  std::string intent = "open:" + packId + ":" + resourceId;
  // The count is added only when it is not 1, so a single opening reads "open:id:resource" and
  // three read "open:id:resource:3". Changing this would stop stored receipts from matching their
  // repeats.
  if (count != 1) intent += ":" + std::to_string(count);
  if (const auto held = state.Receipts.find(transactionId); held != state.Receipts.end()) {
    if (held->second.Intent != intent) Refuse(PackChoiceChangedText);
    // A repeat returns 0 because the first call already returned the amount; the caller can credit
    // the result as it stands.
    return 0;
  }
  const auto pack = state.Packs.find(packId);
  if (pack == state.Packs.end() || resourceId.empty() || pack->second.Count < count) Refuse(PackInvalidText);
  const auto amount = pack->second.Resources.find(resourceId);
  int64_t total = 0;
  if (amount == pack->second.Resources.end() || amount->second <= 0 ||
      __builtin_mul_overflow(amount->second, int64_t{count}, &total))
    Refuse(PackInvalidText);
  // Without an overflow balance the whole amount must fit into the free space, and NaN or infinity
  // is refused. With one, freeSpace is not looked at.
  if (overflowBalance == nullptr) {
    if (!std::isfinite(freeSpace) || freeSpace < static_cast<double>(total)) Refuse(NoRoomText);
  } else {
    // The sum goes into a local first, so a refused credit leaves the caller's balance as it was.
    double after = 0;
    if (!ResourcePackOpening::TryOverflowCredit208(*overflowBalance, static_cast<double>(total), after))
      Refuse(NoRoomText);
    *overflowBalance = after;
  }
  pack->second.Count -= count;
  VelixStoreReceipt receipt;
  receipt.Intent = std::move(intent);
  receipt.Product = packId;
  receipt.Item = resourceId;
  receipt.At = now;
  receipt.Count = count;
  receipt.CommandLevel = pack->second.CommandLevel;
  state.Receipts.insert_or_assign(transactionId, std::move(receipt));
  // Prune may erase the pack just emptied, so nothing may use the pack iterator after this call.
  Prune(state, now);
  return total;
}

void VelixStore::Prune(VelixStoreState& state, int64_t now) {
  // Keeps this week and the one before: a receipt from the last second of a week lasts through the
  // whole next week and goes when the week after that begins.
  const int64_t oldest = Week(now) - WeekSeconds;
  std::erase_if(state.Receipts, [oldest](const auto& entry) { return Week(entry.second.At) < oldest; });
  if (state.Receipts.size() > MaxReceipts) {
    // The latest by time; among equal times the ids' order decides, the same on every load.
    std::vector<std::pair<int64_t, const std::string*>> byTime;
    byTime.reserve(state.Receipts.size());
    for (const auto& [id, receipt] : state.Receipts) byTime.emplace_back(receipt.At, &id);
    std::sort(byTime.begin(), byTime.end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first > b.first : *a.second < *b.second;
    });
    // The ids are copied because byTime points at keys inside the map, and erasing an entry
    // destroys its key.
    std::vector<std::string> dropped;
    for (std::size_t at = MaxReceipts; at < byTime.size(); ++at) dropped.push_back(*byTime[at].second);
    for (const std::string& id : dropped) state.Receipts.erase(id);
  }
  // Runs after the receipts are trimmed, as an empty pack stays only while its purchase receipt
  // does. Packs with something left in them are kept whatever their age.
  std::erase_if(state.Packs, [&state](const auto& entry) {
    return entry.second.Count <= 0 && !state.Receipts.contains(entry.first);
  });
}

}  // namespace QuarnHalvane::Economy
