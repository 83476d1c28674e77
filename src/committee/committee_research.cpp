/*
 * Turns research levels into the event's chest count, reward rarity, score multiplier and shop
 * price. Each result goes through Level, which asks the reader anew on each call and clamps the
 * answer, so the formulas can rely on levels from 0 to 10. Without a reader they give their
 * unresearched values.
 */
#include "committee/committee_research.h"

#include <algorithm>
#include <array>

namespace QuarnHalvane::Committee {
namespace {

struct Category {
  std::string_view kind;
  std::string_view research;
};

constexpr std::array<Category, 12> Categories = {{
    {"BuildComplete", "BuildScore"},
    {"ResearchComplete", "ResearchScore"},
    {"Production", "ProductionScore"},
    {"ExternalGather", "ProductionScore"},
    {"UnitComplete", "ProductionScore"},
    {"CreatureWin", "CombatScore"},
    {"DssaWin", "CombatScore"},
    {"SignalCombatWin", "CombatScore"},
    {"ArenaWin", "CombatScore"},
    {"ArenaLoss", "CombatScore"},
    {"QualifiedPvpWin", "CombatScore"},
    {"ColossusContribution", "CombatScore"},
}};

}  // namespace

int32_t CommitteeResearch::Level(std::string_view name) const {
  if (!read) return 0;
  return std::clamp(read("R2_" + std::string(name)), 0, 10);
}

int32_t CommitteeResearch::Chests() const {
  if (Level("SuperiorRewards") >= 1) return 9;
  if (Level("AdvancedRewards") >= 1) return 6;
  return 3;
}

int32_t CommitteeResearch::Rarity(int32_t roll) const {
  using Engine::Decimal;
  const Decimal a = Decimal(1) + Decimal::FromScaled(25, 3) * Decimal(Level("Intelligence"));
  const Decimal b = (Decimal(15) * a + Decimal(85)) * Decimal(std::clamp(roll, 0, 9999)) / Decimal(10000);
  // The first two bands stay 50 and 35 wide while the upper two widen with a. At Intelligence 0, b
  // is roll / 100, so rolls below 5000 give 0, below 8500 give 1, below 9700 give 2, and the rest
  // 3.
  if (b < Decimal(50)) return 0;
  if (b < Decimal(85)) return 1;
  if (b < Decimal(12) * a + Decimal(85)) return 2;
  return 3;
}

Engine::Decimal CommitteeResearch::Score(std::string_view kind) const {
  using Engine::Decimal;
  Decimal multiplier = Decimal(1) + Decimal::FromScaled(2, 2) * Decimal(Level("EventScore") + Level("Mastery"));
  if (kind == "Quest" || kind == "Contract")
    return multiplier + Decimal::FromScaled(3, 2) * Decimal(Level("TaskScore"));
  for (const Category& category : Categories)
    if (category.kind == kind) return multiplier + Decimal::FromScaled(4, 2) * Decimal(Level(category.research));
  return multiplier;
}

int32_t CommitteeResearch::Price(int32_t basis) const {
  // Whole numbers: ceil of the exact quotient without a floating step.
  const int64_t scaled = int64_t{100 - Level("EventShop")} * basis;
  // Integer division truncates toward zero, which is already the ceiling for a negative quotient.
  // At level 3 a basis of 15 gives 1455, then 1554 / 100 = 15.
  const int64_t price = scaled >= 0 ? (scaled + 99) / 100 : -((-scaled) / 100);
  return static_cast<int32_t>(std::clamp<int64_t>(price, INT32_MIN, INT32_MAX));
}

}  // namespace QuarnHalvane::Committee
