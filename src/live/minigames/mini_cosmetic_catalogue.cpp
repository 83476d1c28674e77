/*
 * Holds the product list in a function-local static, built on the first call and constant
 * afterwards, so the pointers Find returns stay valid between calls.
 */
#include "live/minigames/mini_cosmetic_catalogue.h"

namespace QuarnHalvane::Live {

const std::vector<MiniCosmeticProduct>& MiniCosmeticCatalogue::Products() {
  static const std::vector<MiniCosmeticProduct> products = {
      {"avatar-01", "Avatar", "Avatar 01", 200}, {"avatar-02", "Avatar", "Avatar 02", 200},
      {"avatar-03", "Avatar", "Avatar 03", 200}, {"avatar-04", "Avatar", "Avatar 04", 200},
      {"frame-quarn", "Frame", "Quarn", 300},    {"march-quarn", "March", "Quarn", 500},
      {"centre-quarn", "Centre", "Quarn", 700},
  };
  return products;
}

// Compares ids byte by byte, case included, and callers must handle the null result for an unknown
// id.
const MiniCosmeticProduct* MiniCosmeticCatalogue::Find(std::string_view id) {
  for (const MiniCosmeticProduct& product : Products()) {
    if (product.Id == id) return &product;
  }
  return nullptr;
}

// A kind added to the list must be added here too, or Equip refuses it.
bool MiniCosmeticCatalogue::IsKind(std::string_view kind) {
  return kind == "Avatar" || kind == "March" || kind == "Frame" || kind == "Centre";
}

}  // namespace QuarnHalvane::Live
