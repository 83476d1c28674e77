#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/arena_account.h"
#include "core/save/arena_store_state.h"

namespace QuarnHalvane::Arena {

// How much of a crate's piece the buyer picks.
enum class ArenaGearChoice : int32_t {
  Piece = 0,  // set and piece
  Set = 1,    // the set; the piece is drawn
  Random = 2,
};

struct ArenaStoreProduct {
  std::string Id;
  std::string Item;
  int64_t Count = 0;
  int64_t Price = 0;
  int32_t WeeklyLimit = 0;
  // -1 for everything that is not equipment; 1 purple, 2 orange.
  int32_t GearRarity = -1;
  ArenaGearChoice Choice = ArenaGearChoice::Piece;

  bool Gear() const { return GearRarity >= 0; }
  bool SelectSet() const { return Gear() && Choice != ArenaGearChoice::Random; }
  bool SelectSlot() const { return Gear() && Choice == ArenaGearChoice::Piece; }
};

// One piece a crate may give: set 0 to 5, slot 0 to 3 (helmet, chest, gloves, boots).
struct ArenaGearOutcome {
  int32_t Set = 0;
  int32_t Slot = 0;
  bool operator==(const ArenaGearOutcome&) const = default;
};

// The weekly token store: a fixed catalogue bought with arena tokens, a stock per product and
// arena week, and receipts that make a repeated purchase harmless. Holds no state of its own.
// Refusals raise ArenaRefusalError with the text the screens show.
class ArenaStore {
 public:
  static constexpr int32_t Version = 2;
  static constexpr int32_t Sets = 6;
  static constexpr int32_t Slots = 4;
  static constexpr std::size_t MaxRequestId = 128;

  static constexpr const char* NeedsCommandCentre = "Arena mağazası için Komuta Merkezi 8 gerekiyor.";
  static constexpr const char* NeedsRequestId = "Satın alma işlem kimliği gerekli.";
  static constexpr const char* RequestChanged = "Satın alma isteği değiştirilemez.";
  static constexpr const char* CatalogChanged = "Mağaza kataloğu değişti. Mağazayı yenile.";
  static constexpr const char* WeekChanged = "Yeni Arena haftası başladı. Mağazayı yenile.";
  static constexpr const char* PriceChanged = "Ürün fiyatını yeniden kontrol et.";
  static constexpr const char* InvalidSelection = "Ürün seçimi geçersiz.";
  static constexpr const char* SoldOut = "Bu ürünün haftalık hakkı tükendi.";
  static constexpr const char* TooFewTokens = "Arena jetonu yetersiz.";
  static constexpr const char* InvalidDraw = "Geçersiz sunucu çekilişi.";

  // Hands the goods of a purchase to the buyer; an error it raises cancels the purchase.
  using Delivery = std::function<void(const ArenaStoreProduct&, const Core::ArenaStoreReceipt&)>;
  // Given the number of outcomes, the index drawn.
  using Draw = std::function<int32_t(int32_t)>;

  static const std::vector<ArenaStoreProduct>& Products();
  // Null when the catalogue has no such product.
  static const ArenaStoreProduct* Find(std::string_view id);
  static bool ValidSelection(const ArenaStoreProduct* product, int32_t set, int32_t slot);
  // Set by set, slot by slot; empty for a product that is not equipment. Refuses an invalid
  // selection.
  static std::vector<ArenaGearOutcome> Outcomes(const ArenaStoreProduct* product, int32_t set, int32_t slot);
  // What is left of the product's weekly stock; counters of another week count as nothing.
  static int32_t Remaining(const Core::ArenaStoreState* state, const ArenaStoreProduct* product, int64_t now);

  // Buys one product for the account, or answers a repeated request with its first receipt.
  // Every refusal, and an error of the delivery, leaves the account as it was. A missing
  // delivery (or draw, where a crate needs one) is an Engine::ArgumentNullError.
  static Core::ArenaStoreReceipt Purchase(Core::ArenaAccount* account, int32_t commandCentre, int64_t now,
                                          std::string_view productId, std::string_view requestId, int32_t catalog,
                                          int64_t week, int64_t price, int32_t set, int32_t slot,
                                          const Delivery& deliver, const Draw& random);
};

}  // namespace QuarnHalvane::Arena
