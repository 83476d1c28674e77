#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/text/decimal.h"

namespace QuarnHalvane::Committee {

// The committee research branch as the event's multipliers, chances, chest counts and prices.
class CommitteeResearch {
 public:
  // Research id → the player's level of it.
  using LevelReader = std::function<int32_t(const std::string& researchId)>;

  CommitteeResearch() = default;
  explicit CommitteeResearch(LevelReader read) : read(std::move(read)) {}

  // The level of "R2_" + name held to 0..10; 0 without a reader.
  int32_t Level(std::string_view name) const;
  // The daily chests offered: 3, 6 or 9.
  int32_t Chests() const;
  // A contract's reward rarity 0..3 from a roll of 0..9999 (held to that range).
  int32_t Rarity(int32_t roll) const;
  // The point multiplier of a fact kind; exactly 1 with every level at 0.
  Engine::Decimal Score(std::string_view kind) const;
  // A shop price in tokens after the EventShop research.
  int32_t Price(int32_t basis) const;

 private:
  LevelReader read;
};

}  // namespace QuarnHalvane::Committee
