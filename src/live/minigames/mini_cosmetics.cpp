/*
 * Keeps a player's coupons, expiries and equipped products in three maps and applies the rules to
 * them as member functions. Coupons and expiries are keyed by product id, equipped products by
 * kind. Receive must come before Activate, which spends one coupon, and Equip then relies on the
 * expiry that Activate wrote. JsonFields names the same three maps for the JSON form.
 */
#include "live/minigames/mini_cosmetics.h"

#include <algorithm>
#include <stdexcept>

#include "engine/json/json_record.h"
#include "live/minigames/mini_cosmetic_catalogue.h"
#include "live/minigames/mini_rule_error.h"

namespace QuarnHalvane::Live {
namespace {

// A missing key reads as the fallback without being inserted, so a refused call adds no entry to
// the maps.
std::int64_t ValueOr(const std::map<std::string, std::int64_t>& map, const std::string& key, std::int64_t fallback) {
  const auto found = map.find(key);
  return found == map.end() ? fallback : found->second;
}

}  // namespace

std::optional<std::string> MiniCosmetics::Active(const std::string& kind, std::int64_t now) const {
  const auto equipped = Equipped.find(kind);
  if (equipped == Equipped.end()) return std::nullopt;
  const MiniCosmeticProduct* product = MiniCosmeticCatalogue::Find(equipped->second);
  // The stored id may be unknown or belong to another kind, so it is matched against the catalogue
  // before use.
  if (!product || product->Kind != kind) return std::nullopt;
  const auto expires = Expires.find(product->Id);
  if (expires == Expires.end() || expires->second <= now) return std::nullopt;
  return product->Id;
}

void MiniCosmetics::Receive(const std::string& id, std::int64_t count) {
  if (count <= 0 || !MiniCosmeticCatalogue::Find(id)) throw MiniRuleError("Kupon bulunamadı.");
  std::int64_t held = 0;
  // The sum goes to a local first; on overflow the stored count stays untouched.
  if (__builtin_add_overflow(ValueOr(Coupons, id, 0), count, &held)) {
    throw std::overflow_error("[MiniCosmetics] The coupon count would overflow.");
  }
  Coupons[id] = held;
}

void MiniCosmetics::Activate(const std::string& id, std::int64_t now) {
  const MiniCosmeticProduct* product = MiniCosmeticCatalogue::Find(id);
  if (!product) throw MiniRuleError("Görünüm bulunamadı.");
  const std::int64_t held = ValueOr(Coupons, id, 0);
  if (held <= 0) throw MiniRuleError("Önce kuponu postadan al.");
  // Starts from the later of now and the stored expiry, so activating early loses no time.
  const std::int64_t start = std::max(now, ValueOr(Expires, id, 0));
  std::int64_t expires = 0;
  if (__builtin_add_overflow(start, MiniCosmeticCatalogue::Duration, &expires)) {
    throw std::overflow_error("[MiniCosmetics] The expiry would overflow.");
  }
  // The writes come last, after each check that can refuse, so a coupon is not spent without its
  // time being added.
  Coupons[id] = held - 1;
  Expires[id] = expires;
  Equipped[product->Kind] = id;
}

void MiniCosmetics::Equip(const std::string& kind, const std::string& id, std::int64_t now) {
  if (!MiniCosmeticCatalogue::IsKind(kind)) throw MiniRuleError("Görünüm türü geçersiz.");
  if (id.empty()) {
    Equipped.erase(kind);
    return;
  }
  const MiniCosmeticProduct* product = MiniCosmeticCatalogue::Find(id);
  // A product that was never activated has no expiry and reads as 0, so for a positive now it is
  // refused like an expired one.
  if (!product || product->Kind != kind || ValueOr(Expires, id, 0) <= now) {
    throw MiniRuleError("Görünümün süresi doldu.");
  }
  Equipped[kind] = id;
}

const Engine::Json::RecordFields<MiniCosmetics>& JsonFields(Engine::Json::Tag<MiniCosmetics>) {
  static const auto fields = Engine::Json::RecordFields<MiniCosmetics>()
                                 .Field("Coupons", &MiniCosmetics::Coupons)
                                 .Field("Expires", &MiniCosmetics::Expires)
                                 .Field("Equipped", &MiniCosmetics::Equipped);
  return fields;
}

}  // namespace QuarnHalvane::Live
