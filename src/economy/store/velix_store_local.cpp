/*
 * Runs the shop's purchase and pack opening against a live session on the device. Both calls check
 * the gate, run the session's tick, apply the VelixStore rules to a copy of the player's state,
 * and write the result back only after the last refusal point. The wallet, the speed-up stocks and
 * the resource credit lie outside that copy, so they are touched after the rules have accepted the
 * request. Saving comes last, and its result is what the caller gets.
 */
#include "economy/store/velix_store_local.h"

#include <limits>
#include <map>
#include <utility>

#include "core/save/player_progression_data.h"
#include "economy/items/item_economy_refusal.h"
#include "economy/store/velix_store.h"
#include "economy/wallet/diamond_wallet.h"
#include "economy/wallet/vip_progression.h"
#include "economy/wallet/vip_session.h"

namespace QuarnHalvane::Economy {

SpeedupStock* VelixStoreLocal::Stock(IVipSession& session, SpeedupKind kind) { return session.JournalStock(kind); }

std::optional<std::string> VelixStoreLocal::Buy(IVipSession& session, const std::string& productId,
                                                const std::string& transactionId, int32_t version, int64_t week,
                                                int64_t maximumPrice) {
  Core::PlayerProgressionData* progression = session.Progression();
  if (!session.LocalPlaytestAvailable() || progression == nullptr) return BuyGateText;
  session.RunTick();
  // The copy is taken after the tick, so whatever the tick changes in the progression is part of
  // what the rules see and is not overwritten later.
  Core::PlayerProgressionData copy = *progression;

  // Purchase needs a count for each speed-up item of the catalogue. A missing stock or entry
  // counts as 0, and products whose item does not parse as a speed-up are skipped.
  std::map<std::string, int64_t> itemCounts;
  for (const VelixProduct& product : VelixStore::Products()) {
    const std::optional<SpeedupItem> item = ParseSpeedupItem(product.Item);
    if (!item) continue;
    const SpeedupStock* stock = Stock(session, item->kind);
    const auto held = stock ? stock->find(item->minutes) : SpeedupStock::const_iterator{};
    itemCounts.insert_or_assign(std::string(product.Item), stock && held != stock->end() ? held->second : 0);
  }
  // Read before Purchase, which files a receipt under this id in the copy; afterwards a first
  // purchase would look like a retry.
  const bool retry = copy.VelixStore.Receipts.contains(transactionId);
  DiamondWallet* wallet = session.Wallet();
  Core::VelixStoreReceipt receipt;
  try {
    receipt = VelixStore::Purchase(copy, itemCounts, wallet ? wallet->Balance() : 0, 0, productId, transactionId,
                                   version, week, maximumPrice, session.Now(), session.CommandCentreLevel(),
                                   session.ProductionReference(), session.CrateCatalogue());
  } catch (const ItemEconomyRefusal& refusal) {
    return refusal.what();
  }
  // The first call already charged and delivered, so a retry must stop before TrySpend.
  if (retry) return std::nullopt;

  const std::optional<SpeedupItem> item = ParseSpeedupItem(receipt.Item);
  // Stays null for VIP points and resource packs, which need no stock. Counts are summed in 64
  // bits, so 2147483647 held plus 1 bought is seen as over the 32-bit limit instead of wrapping.
  SpeedupStock* stock = item ? Stock(session, item->kind) : nullptr;
  // Items without a stock to hold them would be paid for and lost.
  if (item && (stock == nullptr || itemCounts[receipt.Item] > std::numeric_limits<int32_t>::max()))
    return VelixStore::InventoryLimitText;
  // The last check that can refuse: once the wallet has paid, nothing below may turn the purchase
  // down. The charge is the receipt's cost, which can be lower than maximumPrice.
  if (wallet == nullptr || !wallet->TrySpend(receipt.Cost)) return VelixStore::NotEnoughVelixText;

  // Only the fields a purchase changes are adopted, not the whole copy.
  progression->VelixStore = std::move(copy.VelixStore);
  progression->VipPoints = copy.VipPoints;
  progression->VipLevel = copy.VipLevel;
  progression->VipLadderVersion = copy.VipLadderVersion;
  if (stock != nullptr) (*stock)[item->minutes] = itemCounts[receipt.Item];
  // Must follow the VIP fields above, since it works from the session's current state.
  VipProgression::Republish(session);
  return session.Save();
}

std::optional<std::string> VelixStoreLocal::OpenPack(IVipSession& session, const std::string& packId,
                                                     const std::string& resourceId, const std::string& transactionId,
                                                     int32_t count) {
  Core::PlayerProgressionData* progression = session.Progression();
  if (!session.LocalPlaytestAvailable() || progression == nullptr) return OpenGateText;
  session.RunTick();
  // No value means the session has no storage for this resource, which is refused before the rules
  // run.
  const std::optional<double> freeSpace = session.FreeSpace(resourceId);
  if (!freeSpace) return ChooseResourceText;
  Core::VelixStoreState copy = progression->VelixStore;
  int64_t amount = 0;
  try {
    // No overflow balance is passed, so the free space must hold the full amount.
    amount = VelixStore::OpenPack(copy, packId, resourceId, transactionId, session.Now(), *freeSpace, count);
  } catch (const ItemEconomyRefusal& refusal) {
    return refusal.what();
  }
  // A repeated opening yields 0 and credits nothing, yet still reports success through the save.
  if (amount > 0) session.CreditResource(resourceId, amount);
  progression->VelixStore = std::move(copy);
  return session.Save();
}

}  // namespace QuarnHalvane::Economy
