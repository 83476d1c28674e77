/*
 * Applies the coupon and wear rules to a cosmetics record that the caller owns and passes in.
 * Receive adds coupons, Activate turns one into wear time and equips the product, Equip switches
 * between products whose time still runs, and Active reads what is worn. The writing methods
 * finish their checks before the first assignment, so a refusal leaves the record as it was.
 */
#include "live/minigames/mini_cosmetic_rules.h"

#include <algorithm>
#include <stdexcept>

#include "live/minigames/mini_cosmetic_catalogue.h"
#include "live/minigames/mini_rule_error.h"

namespace QuarnHalvane::Live {
namespace {

// Looks up with find because operator[] would insert a zero entry, changing the record even when
// the call is then refused.
std::int64_t ValueOr(const std::map<std::string, std::int64_t>& map, const std::string& key, std::int64_t fallback) {
  const auto found = map.find(key);
  return found == map.end() ? fallback : found->second;
}

}  // namespace

std::optional<std::string> MiniCosmeticRules::Active(const Core::MiniCosmetics& cosmetics, const std::string& kind,
                                                     std::int64_t now) {
  const auto equipped = cosmetics.Equipped.find(kind);
  if (equipped == cosmetics.Equipped.end()) return std::nullopt;
  const MiniCosmeticProduct* product = MiniCosmeticCatalogue::Find(equipped->second);
  if (!product || product->Kind != kind) return std::nullopt;
  const auto expires = cosmetics.Expires.find(product->Id);
  // The expiry is exclusive: at the very second it names, the product is no longer worn.
  if (expires == cosmetics.Expires.end() || expires->second <= now) return std::nullopt;
  return product->Id;
}

void MiniCosmeticRules::Receive(Core::MiniCosmetics& cosmetics, const std::string& id, std::int64_t count) {
  if (count <= 0 || !MiniCosmeticCatalogue::Find(id)) throw MiniRuleError("Kupon bulunamadı.");
  std::int64_t held = 0;
  if (__builtin_add_overflow(ValueOr(cosmetics.Coupons, id, 0), count, &held)) {
    throw std::overflow_error("[MiniCosmeticRules] The coupon count would overflow.");
  }
  cosmetics.Coupons[id] = held;
}

void MiniCosmeticRules::Activate(Core::MiniCosmetics& cosmetics, const std::string& id, std::int64_t now) {
  const MiniCosmeticProduct* product = MiniCosmeticCatalogue::Find(id);
  if (!product) throw MiniRuleError("Görünüm bulunamadı.");
  const std::int64_t held = ValueOr(cosmetics.Coupons, id, 0);
  if (held <= 0) throw MiniRuleError("Önce kuponu postadan al.");
  // Time left is kept: with now 1000 and expiry 5000 the new expiry is 5000 + 604800 = 609800,
  // while an expiry already past counts from now.
  const std::int64_t start = std::max(now, ValueOr(cosmetics.Expires, id, 0));
  std::int64_t expires = 0;
  if (__builtin_add_overflow(start, MiniCosmeticCatalogue::Duration, &expires)) {
    throw std::overflow_error("[MiniCosmeticRules] The expiry would overflow.");
  }
  cosmetics.Coupons[id] = held - 1;
  cosmetics.Expires[id] = expires;
  cosmetics.Equipped[product->Kind] = id;
}

void MiniCosmeticRules::Equip(Core::MiniCosmetics& cosmetics, const std::string& kind, const std::string& id,
                              std::int64_t now) {
  if (!MiniCosmeticCatalogue::IsKind(kind)) throw MiniRuleError("Görünüm türü geçersiz.");
  // Taking a kind off needs no product or expiry, but the kind has been checked above.
  if (id.empty()) {
    cosmetics.Equipped.erase(kind);
    return;
  }
  const MiniCosmeticProduct* product = MiniCosmeticCatalogue::Find(id);
  if (!product || product->Kind != kind || ValueOr(cosmetics.Expires, id, 0) <= now) {
    throw MiniRuleError("Görünümün süresi doldu.");
  }
  cosmetics.Equipped[kind] = id;
}

}  // namespace QuarnHalvane::Live
