#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "core/save/crate_catalog_state_179.h"
#include "core/save/velix_store_state.h"
#include "economy/items/crate_catalog_179.h"

namespace QuarnHalvane::Core {
struct PlayerProgressionData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {

// One product of the premium shop.
struct VelixProduct {
  std::string_view Id;
  std::string_view Category;
  // In Velix.
  int64_t Price = 0;
  // A speed-up item id, "ResourceChoice" or "VipPoints".
  std::string_view Item;
  int32_t Count = 0;
  // Bought at most once per shop week.
  bool Weekly = false;
};

// The premium-currency shop's rules: the fixed catalogue, the shop week, the price of VIP points
// and the two idempotent operations on the player's shop state, a purchase and the opening of a
// bought resource choice pack. Refusals throw ItemEconomyRefusal with the player's text and
// change nothing. Holds no state.
//
// Receipts answer retries of a product sheet's transaction id, and a sheet lives within its shop
// week: the state keeps the receipts of the current and the previous week, at most the latest
// MaxReceipts, and a spent pack only while its purchase's receipt is kept (Prune, at every
// purchase, opening and load).
class VelixStore {
 public:
  static constexpr int32_t Version = 1;
  static constexpr int64_t WeekSeconds = 604'800;
  // Saturday 3 January 1970 00:00 UTC: shop weeks begin on Saturdays.
  static constexpr int64_t FirstWeek = 172'800;
  static constexpr std::size_t MaxReceipts = 256;
  static constexpr std::string_view ResourceChoiceItem = "ResourceChoice";
  static constexpr std::string_view VipPointsItem = "VipPoints";
  static constexpr std::string_view ResourceChoiceCrate = "SND-009";

  // The resources a resource choice pack offers, in display order; the alliance fund accepts the
  // same four.
  static constexpr std::array<std::string_view, 4> Resources = {"Metal", "Ionex", "Water", "EnergyCrystal"};

  static constexpr const char* TransactionRequiredText = "Satın alma işlem kimliği gerekli.";
  static constexpr const char* ProductNotFoundText = "Ürün bulunamadı.";
  static constexpr const char* PurchaseChangedText = "Satın alma isteği değiştirilemez.";
  static constexpr const char* StoreUpdatedText = "Mağaza güncellendi. Ürünü yeniden aç.";
  static constexpr const char* NewWeekText = "Yeni hafta başladı. Teklifi yeniden aç.";
  static constexpr const char* WeeklyClaimedText = "Bu haftanın teklifi alındı.";
  static constexpr const char* VipAtTopText = "VIP azami seviyede.";
  static constexpr const char* PriceChangedText = "Fiyat değişti. Ürünü yeniden aç.";
  static constexpr const char* NotEnoughVelixText = "Yeterli Velix yok.";
  static constexpr const char* InventoryLimitText = "Envanter sınırına ulaşıldı.";
  static constexpr const char* PackCountText = "Geçerli paket adedi seç.";
  static constexpr const char* PackChoiceChangedText = "Paket seçimi değiştirilemez.";
  static constexpr const char* PackInvalidText = "Kaynak paketi, adet veya seçim geçersiz.";
  static constexpr const char* NoRoomText =
      "Depoda seçilen paketlerin tamamı için yer yok. Paketler envanterinde kalır.";

  // The 20 products, in display order.
  static std::span<const VelixProduct> Products();
  static const VelixProduct* Find(std::string_view productId);

  // The start of the shop week holding the time (floor division: times before the first week
  // belong to the weeks before it).
  static int64_t Week(int64_t now);
  // The price to charge now: the product's, except VIP points, which never cost more than the
  // points left to the top of the ladder.
  static int64_t Cost(const VelixProduct& product, const Core::PlayerProgressionData& progression);
  // Whether a weekly product was bought in the shop week of now.
  static bool Claimed(const Core::VelixStoreState& state, const VelixProduct& product, int64_t now);

  // Applies a purchase to the progression and returns its receipt; the caller charges the
  // wallet. `itemCounts` holds the player's count of each speed-up item and receives the new
  // count of the one bought.
  static Core::VelixStoreReceipt Purchase(Core::PlayerProgressionData& progression,
                                          std::map<std::string, int64_t>& itemCounts, int64_t balance, int64_t reserved,
                                          const std::string& productId, const std::string& transactionId,
                                          int32_t version, int64_t expectedWeek, int64_t maximumPrice, int64_t now,
                                          int32_t commandLevel,
                                          const CrateCatalog179::ProductionReference& productionReference,
                                          const Core::CrateCatalogState179* crateCatalogue);

  // Opens `count` crates of a bought pack and returns the amount of the resource to credit (0 for
  // a repeated opening). Without an overflow balance the free space must hold it all; with one,
  // the total is credited to that balance.
  static int64_t OpenPack(Core::VelixStoreState& state, const std::string& packId, const std::string& resourceId,
                          const std::string& transactionId, int64_t now, double freeSpace, int32_t count,
                          double* overflowBalance = nullptr);

  // Keeps the receipts of the shop week of now and the one before, at most the latest
  // MaxReceipts, and drops spent packs whose receipt is gone.
  static void Prune(Core::VelixStoreState& state, int64_t now);
};

}  // namespace QuarnHalvane::Economy
