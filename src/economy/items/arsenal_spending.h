#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/resource_amount.h"

namespace QuarnHalvane::Economy {

// What the spending of colony commands needs of the arsenal: the craft and upgrade costs and
// starting those jobs. The arsenal implements it; without one, its commands cost nothing that
// crates could cover and start nothing.
class IArsenalSpending {
 public:
  virtual ~IArsenalSpending() = default;

  // The cost of crafting an item of the rarity.
  virtual std::vector<Core::ResourceAmount> CraftCost(int32_t rarity) const = 0;
  // The credits of upgrading the item from its current level; none for an unknown item.
  virtual std::optional<int64_t> UpgradeCredits(std::string_view itemId) const = 0;
  // True when the arsenal reports success.
  virtual bool TryStartCraft(int32_t set, int32_t slot, int32_t rarity) = 0;
  virtual bool TryUpgrade(std::string_view itemId) = 0;
};

}  // namespace QuarnHalvane::Economy
