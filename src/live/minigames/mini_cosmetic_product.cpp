/*
 * Builds a product by moving the three strings in; the values are stored without checks.
 */
#include "live/minigames/mini_cosmetic_product.h"

#include <utility>

namespace QuarnHalvane::Live {

MiniCosmeticProduct::MiniCosmeticProduct(std::string id, std::string kind, std::string name, std::int32_t price)
    : Id(std::move(id)), Kind(std::move(kind)), Name(std::move(name)), Price(price) {}

}  // namespace QuarnHalvane::Live
