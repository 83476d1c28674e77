#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "live/minigames/mini_cosmetic_product.h"

namespace QuarnHalvane::Live {

// The fixed catalogue of mini cosmetics, each worn for a week per coupon.
class MiniCosmeticCatalogue {
 public:
  static constexpr std::int32_t Version = 1;
  static constexpr std::int64_t Duration = 604800;

  static const std::vector<MiniCosmeticProduct>& Products();
  // The product with exactly that id, or none.
  static const MiniCosmeticProduct* Find(std::string_view id);
  static bool IsKind(std::string_view kind);
};

}  // namespace QuarnHalvane::Live
