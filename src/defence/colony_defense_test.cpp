/*
 * Checks the maxima, stored health and battle groups of a colony's structures by placing buildings
 * in a small colony and asking the defence service what follows. The figures can be worked by
 * hand: at Command Centre level 1 the base is 1'000 and the first reference tier has 400 health,
 * so a share of 0.25 gives 100'000 and a share of 0.05 gives 20'000. Health goes in through the
 * setters or LoadFrom, comes back limited to the current maximum through the getters, and comes
 * back as stored through Capture. The snapshot tests feed the same service to Build.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "defence/colony_defense_rules.h"
#include "defence/colony_defense_service.h"
#include "defence/colony_defense_snapshot.h"
#include "defence/defence_test_support.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Defence {
namespace {

// Level 0 counts as level 1 and gives 1'000. Level 5 gives 1'680, four steps of 170 more. A
// negative tier health yields 0 rather than a negative maximum.
TEST(ColonyDefenseRulesTest, FiguresFollowTheMarchBaseAndTheTier) {
  EXPECT_EQ(ColonyDefenseRules::MarchBase(0), 1'000);
  EXPECT_EQ(ColonyDefenseRules::MarchBase(5), 1'680);
  EXPECT_EQ(ColonyDefenseRules::MaxHealth(1, 0.25, 400), 100'000);
  EXPECT_EQ(ColonyDefenseRules::MaxHealth(1, 0.05, 400), 20'000);
  EXPECT_EQ(ColonyDefenseRules::MaxHealth(1, 0.05, -400), 0);
  struct Case {
    double a, b, c, expected;
  };
  // maxAttack, currentHealth, maxHealth.
  const Case attacks[] = {
      {300, 50, 100, 150},  {300, 100, 300, 100}, {300, 0, 100, 0}, {0, 50, 100, 0},
      {300, 500, 100, 300}, {300, 50, 0, 0},      {3, 1, 2, 2},     {1, 1, 2, 1},
  };
  // The expected attack is a × b / c, held between 0 and a: 300 × 50 / 100 = 150, while health 500
  // of 100 still gives 300. A maximum of 0 gives 0 instead of a division by zero. The last two
  // rows pin the rounding: 1.5 becomes 2 and 0.5 becomes 1, which rounding half to even would turn
  // into 0.
  for (const Case& c : attacks) {
    SCOPED_TRACE(::testing::Message() << c.a << ", " << c.b << ", " << c.c);
    EXPECT_EQ(ColonyDefenseRules::EffectiveAttack(c.a, c.b, c.c), c.expected);
  }
  // currentHealth, oldMax, newMax.
  const Case ratios[] = {
      {50, 100, 300, 150}, {50, 0, 300, 300}, {50, 100, 0, 0}, {500, 100, 300, 300},
      {-5, 100, 300, 0},   {1, 2, 3, 2},      {1, 2, 1, 1},
  };
  // The share a / b is carried over to c: 50 of 100 becomes 150 of 300. An old maximum of 0 has no
  // share to keep, so the structure comes out full. Results stay between 0 and the new maximum,
  // and halves round up as above.
  for (const Case& c : ratios) {
    SCOPED_TRACE(::testing::Message() << c.a << ", " << c.b << ", " << c.c);
    EXPECT_EQ(ColonyDefenseRules::PreserveRatio(c.a, c.b, c.c), c.expected);
  }
}

// The service is built from addresses inside the colony, so colony has to be declared first:
// members are constructed in the order of their declaration and destroyed in reverse.
class ColonyDefenseTest : public ::testing::Test {
 protected:
  DefenceColony colony;
  ColonyDefenseService defense{&colony.data.Database(), &colony.manager};
};

TEST_F(ColonyDefenseTest, ConstructionNamesTheMissingCollaborator) {
  // Returns the parameter name carried by the exception. When nothing is thrown it returns a text
  // that matches no parameter, so the comparison fails with a readable message instead of passing
  // unnoticed.
  const auto nameOf = [](auto build) {
    try {
      build();
    } catch (const Engine::ArgumentNullError& e) {
      return e.ParamName();
    }
    return std::string("nothing thrown");
  };
  const Core::GameDatabase* database = &colony.data.Database();
  EXPECT_EQ(nameOf([&] { ColonyDefenseService(nullptr, &colony.manager); }), "database");
  EXPECT_EQ(nameOf([&] { ColonyDefenseService(database, nullptr); }), "buildings");
  // The empty braces become an empty function, which the second constructor must refuse just as
  // the first refuses a null pointer.
  EXPECT_EQ(nameOf([&] { ColonyDefenseService(database, {}, [](std::string_view, int32_t) { return 0; }); }),
            "commandCentreLevel");
  EXPECT_EQ(nameOf([&] { ColonyDefenseService(database, [] { return 1; }, {}); }), "buildingLevel");
}

// Two levels enter a tower's figures: the Command Centre's sets the base, the tower's own sets the
// reference tier. Tower indices are zero-based and follow the order of placing.
TEST_F(ColonyDefenseTest, StructuresFollowTheirBuildingsAndTheCommandCentre) {
  EXPECT_EQ(defense.CommandCentreMaxHealth(), 100'000);
  EXPECT_EQ(defense.CommandCentreCurrentHealth(), 100'000);
  EXPECT_EQ(defense.CommandCentreDefense(), 1'000 * 0.25 * 40);
  EXPECT_FALSE(defense.BarrierIsBuilt());
  EXPECT_EQ(defense.BarrierMaxHealth(), 0);
  EXPECT_EQ(defense.BuiltTowerCount(), 0);

  colony.Place(colony.tower, 1);
  // Level 3 reaches the reference warship's second tier.
  colony.Place(colony.tower, 3);
  colony.Place(colony.barrier, 1);
  EXPECT_EQ(defense.BuiltTowerCount(), 2);
  EXPECT_TRUE(defense.TowerIsBuilt(1));
  EXPECT_FALSE(defense.TowerIsBuilt(2));
  EXPECT_EQ(defense.TowerCurrentHealth(2), 0);
  EXPECT_EQ(defense.TowerMaxHealth(0), 20'000);
  EXPECT_EQ(defense.TowerMaxHealth(1), 1'000 * 0.05 * 800);
  EXPECT_EQ(defense.TowerMaxAttack(1), 1'000 * 0.05 * 600);
  // Index 4 lies one past the last tower and reads as 0 instead of failing.
  EXPECT_EQ(defense.TowerMaxHealth(4), 0);
  EXPECT_EQ(defense.BarrierMaxHealth(), 100'000);
  EXPECT_TRUE(defense.BarrierIsUp());

  // Full health follows the new maximum; a damaged tower keeps its absolute health.
  defense.SetTowerHealth(0, 5'000);
  // The base rises to 1'850, but tower 0 is still level 1 and stays on the 400 health tier, so its
  // maximum becomes 37'000 while its 5'000 health is left alone.
  colony.SetCentreLevel(6);
  EXPECT_EQ(defense.ReferenceTier(), 3);
  EXPECT_EQ(defense.CommandCentreMaxHealth(), 1'850 * 0.25 * 1'200);
  EXPECT_EQ(defense.CommandCentreCurrentHealth(), defense.CommandCentreMaxHealth());
  EXPECT_EQ(defense.TowerMaxHealth(0), 1'850 * 0.05 * 400);
  EXPECT_EQ(defense.TowerCurrentHealth(0), 5'000);
}

TEST_F(ColonyDefenseTest, SettingHealthClampsToTheMaximumAndIgnoresUnknownTowers) {
  colony.Place(colony.tower, 1);
  colony.Place(colony.tower, 1);
  colony.Place(colony.tower, 1);
  int changes = 0;
  defense.Changed().Subscribe([&] { ++changes; });
  // A value below 0 is stored as 0, which disables the tower and takes its attack to 0. This is
  // the one change the counter has seen when it is checked: the call for tower 4 must not raise
  // the event.
  defense.SetTowerHealth(2, -5);
  EXPECT_EQ(defense.TowerCurrentHealth(2), 0);
  EXPECT_TRUE(defense.TowerIsDisabled(2));
  EXPECT_EQ(defense.TowerEffectiveAttack(2), 0);
  defense.SetTowerHealth(4, 100);
  EXPECT_EQ(changes, 1);
  // Half of 20'000 health leaves half of the full attack, 1'000 × 0.05 × 300 = 15'000, hence
  // 7'500.
  defense.SetTowerHealth(0, 10'000);
  EXPECT_EQ(defense.TowerEffectiveAttack(0), 7'500);
  defense.SetCommandCentreHealth(1e12);
  EXPECT_EQ(defense.CommandCentreCurrentHealth(), 100'000);
  // An unbuilt barrier has no room for health.
  defense.SetBarrierHealth(500);
  EXPECT_EQ(defense.Capture().BarrierCurrentHealth, 0);
}

TEST_F(ColonyDefenseTest, SavedHealthRoundTripsAndMissingTowersAreFull) {
  for (int i = 0; i < 4; ++i) colony.Place(colony.tower, 1);
  Core::ColonyDefenseSaveData saved;
  saved.CommandCentreCurrentHealth = 40'000;
  // A stored -1 stands for full health, whatever the maximum is, and so does an entry the list
  // lacks. Capture writes -1 back for such structures instead of the number, so they stay full
  // when the maximum changes later.
  saved.TowerCurrentHealth = {-1, 300};
  defense.LoadFrom(&saved);
  EXPECT_EQ(defense.CommandCentreCurrentHealth(), 40'000);
  EXPECT_EQ(defense.TowerCurrentHealth(0), 20'000);
  EXPECT_EQ(defense.TowerCurrentHealth(1), 300);
  EXPECT_EQ(defense.TowerCurrentHealth(2), 20'000);
  EXPECT_EQ(defense.TowerCurrentHealth(3), 20'000);
  const Core::ColonyDefenseSaveData captured = defense.Capture();
  EXPECT_EQ(captured.TowerCurrentHealth, (std::vector<double>{-1, 300, -1, -1}));
  EXPECT_EQ(captured.BarrierCurrentHealth, -1);
  ColonyDefenseService reloaded{&colony.data.Database(), &colony.manager};
  reloaded.LoadFrom(&captured);
  EXPECT_EQ(reloaded.Capture(), captured);

  // A value that is not a number falls back to full health, and entries five and six are dropped,
  // so what Capture returns holds four towers again.
  Core::ColonyDefenseSaveData unreadable;
  unreadable.CommandCentreCurrentHealth = std::numeric_limits<double>::quiet_NaN();
  unreadable.TowerCurrentHealth = {-1, -1, -1, -1, 50, 60};
  Engine::LogCapture log;
  defense.LoadFrom(&unreadable);
  EXPECT_EQ(defense.CommandCentreCurrentHealth(), 100'000);
  // One warning for the unreadable value and one for each tower beyond the four.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 3);
  EXPECT_EQ(defense.Capture().TowerCurrentHealth.size(), 4u);
  defense.SetTowerHealth(1, 10);
  // Loading null resets the damage set just before: tower 1 is full again.
  defense.LoadFrom(nullptr);
  EXPECT_EQ(defense.TowerCurrentHealth(1), 20'000);
}

// Saved under a larger maximum (a building since lost a level, the reference warship changed) or
// edited by hand: the structure is no stronger than its maximum now, in the battle too.
TEST_F(ColonyDefenseTest, StoredHealthAboveTheMaximumReadsAsTheMaximum) {
  colony.Place(colony.barrier, 1);
  colony.Place(colony.tower, 1);
  Core::ColonyDefenseSaveData saved;
  saved.CommandCentreCurrentHealth = 250'000;
  saved.BarrierCurrentHealth = 100'001;
  saved.TowerCurrentHealth = {30'000};
  defense.LoadFrom(&saved);
  EXPECT_EQ(defense.CommandCentreCurrentHealth(), 100'000);
  EXPECT_EQ(defense.BarrierCurrentHealth(), 100'000);
  EXPECT_EQ(defense.TowerCurrentHealth(0), 20'000);
  // 30'000 stored against a maximum of 20'000 must not lift the attack above its full value
  // either.
  EXPECT_EQ(defense.TowerEffectiveAttack(0), defense.TowerMaxAttack(0));
  for (const Combat::ShipGroupSnapshot& group : ColonyDefenseSnapshot::Build(&defense))
    EXPECT_LE(group.Health, group.UnitId == "Structure_Tower1" ? 20'000 : 100'000) << group.UnitId;
  // The save keeps the stored value as it is.
  EXPECT_EQ(defense.Capture().CommandCentreCurrentHealth, 250'000);
}

TEST_F(ColonyDefenseTest, RescaleKeepsTheShareOfDamagedStructuresOnly) {
  colony.Place(colony.tower, 1);
  colony.Place(colony.tower, 1);
  defense.SetTowerHealth(0, 5'000);
  defense.SetCommandCentreHealth(50'000);
  // The old maxima have to be read before the level changes, since afterwards the service answers
  // with the new ones and the old share can no longer be worked out. Here the shares are 5'000 of
  // 20'000, a quarter, and 50'000 of 100'000, a half.
  const auto towerMaxima = defense.CaptureTowerMaxima();
  const double centreMax = defense.CommandCentreMaxHealth();
  colony.SetCentreLevel(3);
  // The 0 is the old maximum of the barrier, which this colony has not built.
  defense.RescaleTo(centreMax, 0, towerMaxima);
  EXPECT_EQ(defense.CommandCentreCurrentHealth(), defense.CommandCentreMaxHealth() / 2);
  EXPECT_EQ(defense.TowerCurrentHealth(0), defense.TowerMaxHealth(0) / 4);
  // The undamaged tower keeps its -1 rather than receiving a number, so it remains full by
  // definition.
  EXPECT_EQ(defense.Capture().TowerCurrentHealth[1], -1);
}

TEST_F(ColonyDefenseTest, SnapshotFieldsOnlyTheStandingStructures) {
  EXPECT_TRUE(ColonyDefenseSnapshot::Build(nullptr).empty());
  colony.Place(colony.barrier, 1);
  colony.Place(colony.tower, 1);
  colony.Place(colony.tower, 3);
  colony.Place(colony.tower, 1);
  defense.SetTowerHealth(0, 10'000);
  // At 0 health the third tower is built but down, so it must be absent from the groups below.
  defense.SetTowerHealth(2, 0);

  std::vector<Combat::ShipGroupSnapshot> groups = ColonyDefenseSnapshot::Build(&defense);
  std::vector<std::string> ids;
  for (const auto& group : groups) ids.push_back(group.UnitId);
  // Group ids count towers from 1 while the service counts from 0, so tower index 0 appears as
  // Structure_Tower1.
  EXPECT_EQ(ids, (std::vector<std::string>{"Structure_Barrier", "Structure_CommandCentre", "Structure_Tower1",
                                           "Structure_Tower2"}));
  for (const auto& group : groups) {
    EXPECT_EQ(group.ShipClass, Combat::ShipClass::Structure);
    EXPECT_EQ(group.Count, 1);
    EXPECT_EQ(group.Tonnage, 0);
    EXPECT_EQ(group.AttackIntervalSeconds, 2);
  }
  EXPECT_TRUE(groups[0].IsFrontline);
  EXPECT_EQ(groups[0].Health, 100'000);
  EXPECT_EQ(groups[1].Defense, 10'000);
  EXPECT_FALSE(groups[1].IsFrontline);
  EXPECT_EQ(groups[2].Attack, 7'500);
  EXPECT_EQ(groups[2].Health, 10'000);
  EXPECT_TRUE(groups[2].IsBatteryContributor);
  // The level 3 tower fights at tier 2, and its attack is 1'000 × 0.05 × 600 = 30'000.
  EXPECT_EQ(groups[3].Tier, 2);
  EXPECT_EQ(groups[3].Attack, 30'000);

  defense.SetBarrierHealth(0);
  defense.SetCommandCentreHealth(0);
  groups = ColonyDefenseSnapshot::Build(&defense);
  // With the barrier and the centre down, the two standing towers remain and move to the front of
  // the list.
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].UnitId, "Structure_Tower1");
}

// Uses the constructor that takes functions for the levels. A centre level of 0 reads as 1, and
// the level 2 tower counts as built, yet without a reference tier each maximum is 0, so Build has
// nothing standing to field.
TEST(ColonyDefenseWithoutReferenceTest, StructuresWithoutAReferenceWarshipHaveNoHealth) {
  Testing::BuildingTestData bare;
  ColonyDefenseService defense{&bare.Database(), [] { return 0; },
                               [](std::string_view id, int32_t ordinal) {
                                 return id == ColonyDefenseService::TowerBuildingId && ordinal == 0 ? 2 : 0;
                               }};
  EXPECT_EQ(defense.CommandCentreLevel(), 1);
  EXPECT_EQ(defense.ReferenceTier(), 1);
  EXPECT_EQ(defense.TierLine(1), nullptr);
  EXPECT_TRUE(defense.TowerIsBuilt(0));
  EXPECT_EQ(defense.TowerMaxHealth(0), 0);
  EXPECT_TRUE(defense.CommandCentreIsDown());
  EXPECT_TRUE(ColonyDefenseSnapshot::Build(&defense).empty());
}

}  // namespace
}  // namespace QuarnHalvane::Defence
