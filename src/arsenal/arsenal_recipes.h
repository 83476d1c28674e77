#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/equipment_kinds.h"
#include "core/resource_amount.h"

namespace QuarnHalvane::Core {
class GameDatabase;
struct EquipmentItem;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Arsenal {

// The arsenal's tables: what a craft costs and takes, what dismantling gives back and what each
// level of a piece costs.
struct ArsenalRecipes {
  static constexpr double DismantleInvestedShare = 0.7;
  static constexpr int32_t FeedstockCount = 3;
  static constexpr int32_t LevelsWithUpgrade = 39;

  // The rarity a craft consumes three pieces of; none for Blue and for a value with no rarity.
  static std::optional<Core::EquipmentRarity> FeedstockFor(Core::EquipmentRarity made);
  // "Metal", "Ionex", "EnergyCrystal", "Credits" in that order, leaving out a resource the
  // database does not define; empty for an invalid rarity or without a database.
  static std::vector<Core::ResourceAmount> CraftCost(const Core::GameDatabase* database, Core::EquipmentRarity rarity);
  // Base seconds; -1 for an invalid rarity.
  static int64_t CraftSeconds(Core::EquipmentRarity rarity);
  static double DismantleBaseXp(Core::EquipmentRarity rarity);
  // 70 % of the XP spent on its levels plus the rarity's base; 0 without a piece or rarity.
  static double DismantleReturn(const Core::EquipmentItem* piece);
  // The cost of going up from the level; 0 outside 1..39.
  static double UpgradeXp(int32_t fromLevel);
  static int64_t UpgradeCredits(int32_t fromLevel);
  static bool NeedsConfirmation(Core::EquipmentRarity rarity) { return rarity == Core::EquipmentRarity::Orange; }
  static bool IsRarity(Core::EquipmentRarity rarity);
};

}  // namespace QuarnHalvane::Arsenal
