/*
 * Answers cost, time and XP questions from two constant tables, one by rarity and one by level.
 * The rarity lookups go through RecipeOf, which turns an invalid rarity into null, and each caller
 * maps that to its own empty answer. The level lookups check their range themselves.
 */
#include "arsenal/arsenal_recipes.h"

#include <algorithm>
#include <array>

#include "core/game_database.h"
#include "core/save/arsenal_save_data.h"

namespace QuarnHalvane::Arsenal {
namespace {

using Core::EquipmentRarity;

struct Recipe {
  double metal;
  double ionex;
  double crystal;
  double credits;
  int64_t seconds;
  double dismantleBaseXp;
};

// RecipeOf indexes by the enum's numeric value, so the rows must stay in the order Blue, Purple,
// Orange. The times are 3, 12 and 48 hours.
constexpr std::array<Recipe, 3> Recipes = {{
    {20'000, 10'000, 1'000, 10'000, 10'800, 100},
    {40'000, 20'000, 2'500, 25'000, 43'200, 300},
    {120'000, 60'000, 8'000, 75'000, 172'800, 900},
}};

// Indexed by the level a piece goes up from, less one; the Credits are 50 × the XP.
constexpr std::array<int32_t, ArsenalRecipes::LevelsWithUpgrade> UpgradeXpPerLevel = {
    25,  30,  35,  40,  50,  60,  70,  80,   90,   110,  130,  150,  175,  200,  250,  275,  300,  325,  350, 400,
    450, 500, 550, 600, 700, 800, 900, 1000, 1100, 1300, 1500, 1700, 1900, 2200, 2500, 2800, 3200, 3600, 4000};
// Being 64-bit, it widens the int32_t table value before the multiplication.
constexpr int64_t CreditsPerXp = 50;

const Recipe* RecipeOf(EquipmentRarity rarity) {
  return ArsenalRecipes::IsRarity(rarity) ? &Recipes[static_cast<std::size_t>(rarity)] : nullptr;
}

}  // namespace

bool ArsenalRecipes::IsRarity(EquipmentRarity rarity) {
  // Names the three values one by one, so any other number cast to the enum fails here before it
  // can become an index.
  return rarity == EquipmentRarity::Blue || rarity == EquipmentRarity::Purple || rarity == EquipmentRarity::Orange;
}

std::optional<EquipmentRarity> ArsenalRecipes::FeedstockFor(EquipmentRarity made) {
  // Blue ends the chain. It gives nullopt just as an invalid value does, so telling the two apart
  // takes IsRarity.
  if (made == EquipmentRarity::Purple) return EquipmentRarity::Blue;
  if (made == EquipmentRarity::Orange) return EquipmentRarity::Purple;
  return std::nullopt;
}

std::vector<Core::ResourceAmount> ArsenalRecipes::CraftCost(const Core::GameDatabase* database,
                                                            EquipmentRarity rarity) {
  std::vector<Core::ResourceAmount> cost;
  const Recipe* recipe = RecipeOf(rarity);
  if (database == nullptr || recipe == nullptr) return cost;
  const std::pair<const char*, double> lines[] = {{"Metal", recipe->metal},
                                                  {"Ionex", recipe->ionex},
                                                  {"EnergyCrystal", recipe->crystal},
                                                  {"Credits", recipe->credits}};
  for (const auto& [id, amount] : lines) {
    const Core::ResourceDefinition* resource = database->GetResource(id);
    if (resource != nullptr && amount > 0) cost.push_back({resource, amount});
  }
  return cost;
}

int64_t ArsenalRecipes::CraftSeconds(EquipmentRarity rarity) {
  const Recipe* recipe = RecipeOf(rarity);
  return recipe != nullptr ? recipe->seconds : -1;
}

double ArsenalRecipes::DismantleBaseXp(EquipmentRarity rarity) {
  const Recipe* recipe = RecipeOf(rarity);
  return recipe != nullptr ? recipe->dismantleBaseXp : 0;
}

double ArsenalRecipes::DismantleReturn(const Core::EquipmentItem* piece) {
  if (piece == nullptr || !IsRarity(piece->Rarity)) return 0;
  // A saved negative (or NaN) investment must not eat into the base.
  const double invested = piece->InvestedXp > 0 ? piece->InvestedXp : 0;
  // A Purple piece with 1,000 XP invested returns 700 + 300 = 1,000; with nothing invested it
  // still returns 300.
  return invested * DismantleInvestedShare + DismantleBaseXp(piece->Rarity);
}

double ArsenalRecipes::UpgradeXp(int32_t fromLevel) {
  // Level 1 reads index 0 (25 XP) and level 39 the last entry (4,000); level 40 has no next step
  // and costs 0.
  if (fromLevel < 1 || fromLevel > LevelsWithUpgrade) return 0;
  return UpgradeXpPerLevel[static_cast<std::size_t>(fromLevel - 1)];
}

int64_t ArsenalRecipes::UpgradeCredits(int32_t fromLevel) {
  if (fromLevel < 1 || fromLevel > LevelsWithUpgrade) return 0;
  // From level 1 this is 25 × 50 = 1,250 Credits, from level 39 it is 200,000.
  return UpgradeXpPerLevel[static_cast<std::size_t>(fromLevel - 1)] * CreditsPerXp;
}

}  // namespace QuarnHalvane::Arsenal
