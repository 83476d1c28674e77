/*
 * Checks the catalogue's rows against figures written out a second time here, then checks that
 * they reach a SettlementConstruction unchanged. The first test fixes the row order, on which
 * RowOf depends when the later tests look up a row by kind and level. The last test goes through
 * Register and Quote, so it also covers the pairing of amounts with resources.
 */
#include "settlements/settlement_building_catalog.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "core/save/settlement_save_data.h"
#include "settlements/settlement.h"
#include "settlements/settlement_construction.h"
#include "settlements/settlement_registry.h"
#include "settlements/settlement_test_support.h"

namespace QuarnHalvane::Settlements {
namespace {

using Kind = ColonyBuildingKind;
using Row = SettlementBuildingCatalog::Row;

// Computes the position instead of searching. The five Headquarters rows come first, then ten per
// kind, so the Warehouse (kind 5) at level 1 is row 5 + 4 × 10 + 0 = 45. The index is not checked,
// so a Headquarters level above 5 would land in the next kind's rows.
const Row& RowOf(Kind kind, int32_t level) {
  const size_t index = kind == Kind::Headquarters ? level - 1 : 5 + (static_cast<size_t>(kind) - 1) * 10 + level - 1;
  return SettlementBuildingCatalog::Rows()[index];
}

TEST(SettlementBuildingCatalogTest, HoldsTheHeadquartersThenTenLevelsOfEachKindInOrder) {
  const auto rows = SettlementBuildingCatalog::Rows();
  // Asserted, not just expected, because the loops below index all 105 rows.
  ASSERT_EQ(rows.size(), 105u);
  size_t index = 0;
  for (int32_t level = 1; level <= 5; ++level, ++index) {
    EXPECT_EQ(rows[index][0], static_cast<int64_t>(Kind::Headquarters));
    EXPECT_EQ(rows[index][1], level);
  }
  // The index runs on from the Headquarters' loop, so this part starts at row 5 and ends at row
  // 104.
  for (int32_t kind = 1; kind <= 10; ++kind) {
    for (int32_t level = 1; level <= 10; ++level, ++index) {
      EXPECT_EQ(rows[index][0], kind) << index;
      EXPECT_EQ(rows[index][1], level) << index;
    }
  }
}

// The tables are repeated as literals on purpose of comparison: reading the catalogue's own arrays
// would let a changed figure pass unnoticed.
TEST(SettlementBuildingCatalogTest, SecondsAndMetalAreTheAuthoredTables) {
  constexpr std::array<int64_t, 5> headquartersSeconds = {0, 24'125, 40'772, 68'904, 116'448};
  constexpr std::array<int64_t, 10> ordinary = {571, 965, 1'631, 2'756, 4'658, 7'872, 13'303, 22'483, 37'996, 64'213};
  constexpr std::array<int64_t, 5> headquartersMetal = {0, 285'847, 600'993, 1'263'587, 2'656'692};
  constexpr std::array<std::array<int64_t, 10>, 10> metal = {{
      {0, 13'484, 29'935, 66'458, 147'544, 327'561, 727'219, 1'614'499, 3'584'350, 7'957'616},
      {0, 18'877, 41'909, 93'041, 206'561, 458'586, 1'018'107, 2'260'299, 5'018'090, 11'140'663},
      {0, 24'270, 53'882, 119'625, 265'578, 589'611, 1'308'995, 2'906'099, 6'451'831, 14'323'709},
      {0, 11'326, 25'145, 55'825, 123'937, 275'152, 610'864, 1'356'180, 3'010'854, 6'684'398},
      {135'956, 285'847, 600'993, 1'263'587, 2'656'692, 5'585'695, 11'743'925, 24'691'602, 51'914'093, 55'288'316},
      {34'197, 71'898, 151'166, 317'826, 668'230, 1'404'954, 2'953'916, 6'210'608, 13'057'803, 27'454'030},
      {17'587, 92'441, 291'534, 817'268, 1'718'306, 3'612'739, 7'595'783, 15'970'134, 33'577'207, 58'198'228},
      {46'410, 97'576, 205'154, 431'336, 906'884, 1'906'723, 4'008'886, 8'428'682, 17'721'304, 37'259'041},
      {36'199, 76'109, 160'020, 336'442, 707'369, 1'487'244, 3'126'931, 6'574'372, 13'822'617, 29'062'052},
      {29'311, 61'627, 129'571, 272'423, 572'769, 1'204'246, 2'531'928, 5'323'378, 11'192'402, 23'532'026},
  }};
  for (int32_t level = 1; level <= 5; ++level) {
    EXPECT_EQ(RowOf(Kind::Headquarters, level)[2], headquartersSeconds[level - 1]) << level;
    EXPECT_EQ(RowOf(Kind::Headquarters, level)[3], headquartersMetal[level - 1]) << level;
  }
  for (int32_t kind = 1; kind <= 10; ++kind) {
    for (int32_t level = 1; level <= 10; ++level) {
      const Row& row = RowOf(static_cast<Kind>(kind), level);
      // Only the seconds need this exception. The Metal table already holds 0 at level 1 for kinds
      // 1 to 4, while the ordinary durations start at 571 for all kinds.
      const bool freeFounding = kind <= 4 && level == 1;
      EXPECT_EQ(row[2], freeFounding ? 0 : ordinary[level - 1]) << kind << " L" << level;
      EXPECT_EQ(row[3], metal[kind - 1][level - 1]) << kind << " L" << level;
    }
  }
}

// Covers the columns the previous test leaves out. The share rows can be followed by hand: the
// MetalMine's level 2 has 13,484 Metal, so half is 6,742 Ionex, a fifth is 2,696.8 and becomes
// 2,697 Water, and EnergyCrystal has no share before level 3.
TEST(SettlementBuildingCatalogTest, EveryFullRowIsAsAuthored) {
  struct Case {
    Kind kind;
    int32_t level;
    std::array<int64_t, 4> cost;  // Metal, Ionex, Water, EnergyCrystal
  };
  const Case cases[] = {
      // The five rows outside the shares.
      {Kind::FrontierReactor, 1, {17'587, 87'934, 4'397, 0}},
      {Kind::FrontierReactor, 2, {92'441, 184'881, 36'976, 0}},
      {Kind::FrontierReactor, 3, {291'534, 388'713, 77'743, 19'436}},
      {Kind::FrontierReactor, 10, {58'198'228, 70'596'078, 14'119'216, 3'529'804}},
      {Kind::Warehouse, 10, {55'288'316, 77'523'844, 21'829'876, 5'457'469}},
      // The shares' telling rows: each half goes down, every other fraction to the nearest.
      {Kind::Headquarters, 2, {285'847, 142'923, 57'169, 0}},
      {Kind::Headquarters, 3, {600'993, 450'745, 120'199, 30'050}},
      {Kind::Headquarters, 5, {2'656'692, 2'656'692, 531'338, 132'835}},
      {Kind::MetalMine, 2, {13'484, 6'742, 2'697, 0}},
      {Kind::MetalMine, 10, {7'957'616, 7'957'616, 1'591'523, 397'881}},
      {Kind::Warehouse, 1, {135'956, 27'191, 6'798, 0}},
      // The founding kinds stand at level 1 for nothing.
      {Kind::Headquarters, 1, {0, 0, 0, 0}},
      {Kind::CrystalHarvester, 1, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Row& row = RowOf(c.kind, c.level);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // template's angle brackets.
    EXPECT_EQ((std::array<int64_t, 4>{row[3], row[4], row[5], row[6]}), c.cost)
        << static_cast<int>(c.kind) << " L" << c.level;
  }
  // The Warehouse's levels 2 to 5 cost the Headquarters' but take the ordinary durations.
  for (int32_t level = 2; level <= 5; ++level) {
    const Row& warehouse = RowOf(Kind::Warehouse, level);
    const Row& headquarters = RowOf(Kind::Headquarters, level);
    // Starting at column 3 skips kind, level and seconds, which differ between the two rows.
    EXPECT_TRUE(std::equal(warehouse.begin() + 3, warehouse.end(), headquarters.begin() + 3)) << level;
    EXPECT_LT(warehouse[2], headquarters[2]);
  }
}

TEST(SettlementBuildingCatalogTest, RegistersEveryRowWithFourCostsInOrder) {
  SettlementTestData data;
  SettlementRegistry registry("player:local", data.Database());
  // The null clock and VIP function do not matter here, since Quote uses neither.
  SettlementConstruction construction(&registry, nullptr, nullptr);
  SettlementBuildingCatalog::Register(construction, data.Database());
  // A repeated kind and level would replace the earlier step, so a count of 105 also shows that no
  // two rows share a key.
  EXPECT_EQ(construction.StepCount(), 105u);

  Settlement* settlement = registry.Restore(Settlement::FoundedByArk(1, OuterSquare));
  // Quote prices the level after the current one, so level 2 here brings up the level 3 row.
  settlement->RestoreLevel(Kind::Headquarters, 2);
  const auto quote = construction.Quote(settlement, Kind::Headquarters);
  ASSERT_TRUE(quote.has_value());
  EXPECT_EQ(quote->Seconds(), 40'772);
  ASSERT_EQ(quote->Cost().size(), 4u);
  const char* ids[] = {"Metal", "Ionex", "Water", "EnergyCrystal"};
  const double amounts[] = {600'993, 450'745, 120'199, 30'050};
  for (size_t index = 0; index < 4; ++index) {
    // Asserted because the next line reads the id through this pointer.
    ASSERT_NE(quote->Cost()[index].resource, nullptr);
    EXPECT_EQ(quote->Cost()[index].resource->id, ids[index]);
    EXPECT_EQ(quote->Cost()[index].amount, amounts[index]);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Settlements
