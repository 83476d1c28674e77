/*
 * Checks the rows that SignalReferenceBuilder::Build derives from a game database and the ore load
 * that SignalCatalog::NodeAmount takes from one row. The first test reads the shipped data; the
 * fixture tests use a small world whose figures can be worked out by hand. One of them goes
 * through GameDatabase::SignalReferences to see when the kept catalogue is replaced. The last test
 * fills in its rows directly and needs no database.
 */
#include "core/signal_catalog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "core/game_database.h"
#include "core/unit_definition.h"
#include "testing/building_test_data.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Core {
namespace {

// An empty result means that the row has no entry for the resource, which is not the same as an
// entry of 0.
std::optional<double> Produced(const SignalReference& row, const std::string& resource) {
  const auto found = row.ProductionPerHour.find(resource);
  if (found == row.ProductionPerHour.end()) return std::nullopt;
  return found->second;
}

// The shipped data: level 1 takes each building's first level; at 30 the warship's last tier
// needs producer level 29, whose tables are boosted by a third.
TEST(SignalReferenceBuilderTest, ShippedDataGivesTheFirstAndLastRows) {
  const auto data = Testing::ShippedDatabase();
  // Stops the test here, since Build is given the dereferenced pointer.
  ASSERT_NE(data, nullptr);
  const SignalCatalog catalogue = SignalReferenceBuilder::Build(*data);
  EXPECT_EQ(catalogue.Version, "exploration-reference-2026-09-16-v1");
  ASSERT_EQ(catalogue.References.size(), 30u);
  EXPECT_EQ(catalogue.For(0), nullptr);
  EXPECT_EQ(catalogue.For(31), nullptr);

  const SignalReference* first = catalogue.For(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->CommandCentre, 1);
  EXPECT_EQ(first->MinimumNode, 1);
  EXPECT_EQ(first->ProductionPerHour.size(), 4u);
  EXPECT_DOUBLE_EQ(first->GatherPerHour, 180.0);
  EXPECT_DOUBLE_EQ(*Produced(*first, "Ionex"), 90.0);
  EXPECT_DOUBLE_EQ(*Produced(*first, "Water"), 150.0);
  EXPECT_DOUBLE_EQ(*Produced(*first, "EnergyCrystal"), 60.0);

  const SignalReference* last = catalogue.For(30);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->CommandCentre, 30);
  // With a third added, 181456.2 becomes 241941.6. EXPECT_DOUBLE_EQ lets the last bits differ, so
  // the order of multiplying and dividing need not match.
  EXPECT_DOUBLE_EQ(last->GatherPerHour, 181456.2 * 4.0 / 3.0);
  EXPECT_DOUBLE_EQ(*Produced(*last, "Metal"), last->GatherPerHour);
  EXPECT_DOUBLE_EQ(*Produced(*last, "Ionex"), 90728.4 * 4.0 / 3.0);
  EXPECT_DOUBLE_EQ(*Produced(*last, "Water"), 151213.6 * 4.0 / 3.0);
  EXPECT_DOUBLE_EQ(*Produced(*last, "EnergyCrystal"), 60485.3 * 4.0 / 3.0);
}

// A small world that shows each rule of a row: the producer cap from the warship's tiers, the
// third added above level 20, the sub-unit yield and a building locked behind its first level.
class SignalReferenceFixture : public ::testing::Test {
 protected:
  SignalReferenceFixture() {
    mine = &data.AddKind("MetalMine", 25, 10);
    // Metal is 100 times the building level, so a rate shows which level the row was read from:
    // 1000 means level 10.
    for (int32_t level = 1; level <= 25; ++level)
      mine->levels[level - 1].productionPerHour = {{data.Metal(), 100.0 * level}};
    water = &data.AddKind("WaterFacility", 25, 10);
    // Three sub-units give 10 per level each; with the bonus of 0.5 set below, level 10 comes to
    // 100 x 3 x 1.5 = 450.
    data.AddSubUnitLevels(*water, 25, data.Water(), 10, 3);
    for (BuildingLevelData& level : water->levels) level.subUnitEfficiencyBonus = 0.5f;
    water->levels[0].requiredCommandCenterLevel = 3;

    auto warship = std::make_unique<UnitDefinition>();
    warship->id = "Unit_Warship";
    warship->shipClass = ShipClass::Warship;
    // The second tier opens at Command Centre 10 and asks for producer level 22, so rows 9 and 10
    // lie on either side of the step.
    warship->tiers.resize(2);
    warship->tiers[0].requiredCommandCenterLevel = 1;
    warship->tiers[0].requiredProducerLevel = 1;
    warship->tiers[1].requiredCommandCenterLevel = 10;
    warship->tiers[1].requiredProducerLevel = 22;
    data.Database().AddUnit(std::move(warship));
  }

  Testing::BuildingTestData data;
  // Not owned; kept so that a test can edit a definition before it builds the catalogue.
  BuildingDefinition* mine = nullptr;
  BuildingDefinition* water = nullptr;
};

TEST_F(SignalReferenceFixture, RowsFollowTheProducerTheBoostAndTheSubUnits) {
  const SignalCatalog catalogue = SignalReferenceBuilder::Build(data.Database());
  struct Case {
    int32_t Level;
    double Metal;
    std::optional<double> Water;
  };
  // Below 10 the producer is 1; from 10 it is 22, so the level rises with the Command Centre to
  // 22 and stops there; the sub-unit yield takes no boost.
  const Case cases[] = {
      {2, 100, std::nullopt},
      {3, 100, 10 * 3 * 1.5},
      {9, 100, 10 * 3 * 1.5},
      {10, 1000, 100 * 3 * 1.5},
      {20, 2000, 200 * 3 * 1.5},
      {21, 2100 * 4.0 / 3.0, 210 * 3 * 1.5},
      {30, 2200 * 4.0 / 3.0, 220 * 3 * 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Level);
    const SignalReference* row = catalogue.For(c.Level);
    ASSERT_NE(row, nullptr);
    EXPECT_DOUBLE_EQ(row->GatherPerHour, c.Metal);
    // Compares the optionals themselves, so row 2 must lack the entry and not hold 0. The products
    // are exact in binary, so plain equality is enough.
    EXPECT_EQ(Produced(*row, "Water"), c.Water);
  }
}

TEST_F(SignalReferenceFixture, WithoutMetalTheGatheringRateIsZero) {
  // The mine keeps its levels and production; changing its id alone takes the Metal out of the
  // rows.
  mine->id = "Retired";
  data.Database().Invalidate();
  const SignalCatalog catalogue = SignalReferenceBuilder::Build(data.Database());
  ASSERT_NE(catalogue.For(5), nullptr);
  EXPECT_EQ(catalogue.For(5)->GatherPerHour, 0.0);
  EXPECT_TRUE(Produced(*catalogue.For(5), "Water").has_value());
}

TEST_F(SignalReferenceFixture, TheDatabaseBuildsItsCatalogueOnceUntilItsDataChanges) {
  const GameDatabase& database = data.Database();
  // This reference is read only until the data changes; after that each check asks the database
  // for its catalogue again.
  const SignalCatalog& built = database.SignalReferences();
  EXPECT_EQ(&database.SignalReferences(), &built);
  // Row 15 is below the cap of 22 and not above 20, so it shows level 15 without the added third.
  EXPECT_DOUBLE_EQ(built.For(15)->GatherPerHour, 1500);

  // A warship added first would change the cap; a later one is not the reference, yet the
  // catalogue is built again all the same and gives the same rows.
  auto another = std::make_unique<UnitDefinition>();
  another->id = "Unit_Other";
  data.Database().AddUnit(std::move(another));
  EXPECT_DOUBLE_EQ(database.SignalReferences().For(15)->GatherPerHour, 1500);

  // The edit goes straight to the definition, so Invalidate must follow before the next lookup.
  // Row 15 then lies below the first level's requirement of 20 and loses its Water.
  water->levels[0].requiredCommandCenterLevel = 20;
  data.Database().Invalidate();
  EXPECT_FALSE(Produced(*database.SignalReferences().For(15), "Water").has_value());
}

TEST(SignalCatalogTest, NodeAmountIsFortyMinutesOfMetalAtMostEightyPercentOfTheCargo) {
  SignalReference row;
  row.GatherPerHour = 900;  // forty minutes: 600
  // Copied after the rate is set, so that only the minimum node can bring the result to 0.
  SignalReference noNode = row;
  noNode.MinimumNode = 0;
  SignalReference noRate;
  SignalReference nanRate = row;
  nanRate.GatherPerHour = std::nan("");
  const double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    const char* Name;
    const SignalReference* Row;
    double Cargo;
    int32_t Expected;
  };
  // The two bounds meet at a cargo of 750, whose 80 percent is 600. A cargo of 501 allows 400.8,
  // which is cut to 400.
  const Case cases[] = {
      {"no row", nullptr, 10'000, 0},
      {"no minimum node", &noNode, 10'000, 0},
      {"no rate", &noRate, 10'000, 0},
      {"rate not a number", &nanRate, 10'000, 0},
      {"the rate bounds it", &row, 10'000, 600},
      {"the cargo bounds it", &row, 500, 400},
      {"rounded down", &row, 501, 400},
      {"equal bounds", &row, 750, 600},
      {"no cargo", &row, 0, 0},
      {"negative cargo", &row, -50, 0},
      {"cargo not a number", &row, std::nan(""), 0},
      {"infinite cargo", &row, infinity, 600},
  };
  for (const Case& c : cases) EXPECT_EQ(SignalCatalog::NodeAmount(c.Row, c.Cargo), c.Expected) << c.Name;

  // Forty minutes of this rate are far past the 32-bit range and the cargo sets no bound, so the
  // result must stop at the largest int32_t.
  SignalReference huge;
  huge.GatherPerHour = 1e300;
  EXPECT_EQ(SignalCatalog::NodeAmount(&huge, infinity), std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace QuarnHalvane::Core
