#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "live/minigames/mini_records.h"

namespace QuarnHalvane::Live {

// The rules of a player's mini cosmetics. They refuse with MiniRuleError (an overflowing count
// or time with std::overflow_error) and then change nothing.
class MiniCosmeticRules {
 public:
  // The id worn in the kind while its time runs, and only an id of the catalogue of that kind,
  // so that nothing a server sends becomes part of an art path.
  static std::optional<std::string> Active(const Core::MiniCosmetics& cosmetics, const std::string& kind,
                                           std::int64_t now);
  static void Receive(Core::MiniCosmetics& cosmetics, const std::string& id, std::int64_t count);
  // Spends a coupon: seven days more of wear, from now or from the running expiry.
  static void Activate(Core::MiniCosmetics& cosmetics, const std::string& id, std::int64_t now);
  // Wears an owned, unexpired product of the kind; an empty id takes the kind off.
  static void Equip(Core::MiniCosmetics& cosmetics, const std::string& kind, const std::string& id, std::int64_t now);
};

}  // namespace QuarnHalvane::Live
