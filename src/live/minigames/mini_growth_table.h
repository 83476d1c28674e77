#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/text/decimal.h"
#include "live/minigames/mini_decimal_math.h"

namespace QuarnHalvane::Live {

// MiniSimulation::Growth(base, p) for every power, computed once: a level is reached again on
// every tick of its 15 seconds and by every run, and late levels would cost hundreds of
// products. The same products, in the same order, as Growth; it ends at the cap.
class MiniGrowthTable {
 public:
  explicit MiniGrowthTable(const Engine::Decimal& base) {
    const Engine::Decimal cap(1000000);
    values.push_back(Engine::Decimal(1));
    while (values.back() != cap) values.push_back(MiniMath::Min(cap, values.back() * base));
  }
  const Engine::Decimal& At(std::int32_t power) const {
    if (power <= 0) return values.front();
    return static_cast<std::size_t>(power) < values.size() ? values[static_cast<std::size_t>(power)] : values.back();
  }

 private:
  std::vector<Engine::Decimal> values;
};

}  // namespace QuarnHalvane::Live
