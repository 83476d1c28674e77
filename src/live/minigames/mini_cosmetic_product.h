#pragma once

#include <cstdint>
#include <string>

namespace QuarnHalvane::Live {

// A cosmetic item bought with Mini Tokens; Kind is "Avatar", "Frame", "March" or "Centre".
struct MiniCosmeticProduct {
  std::string Id;
  std::string Kind;
  std::string Name;
  std::int32_t Price = 0;

  MiniCosmeticProduct(std::string id, std::string kind, std::string name, std::int32_t price);
};

}  // namespace QuarnHalvane::Live
