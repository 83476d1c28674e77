/*
 * Checks that the calculator follows the buildings through the manager's change events and reports
 * a new total when it moves. The fixture joins a manager to a fake clock and fake production, and
 * each raised total is appended to totals, so tests compare the whole sequence and not just the
 * last value. Time passes by advancing the clock and then asking the manager to complete what is
 * due.
 */
#include "economy/buildings/might_calculator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/countdown.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"
#include "testing/building_test_data.h"
#include "testing/fake_building_production.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Economy {
namespace {

using Core::ConstructionState;
using Core::Countdown;

constexpr int64_t Now = 1'700'000'000;

// The calculator is declared after the manager, so it is destroyed first and can still
// unsubscribe.
class MightCalculatorTest : public ::testing::Test {
 protected:
  MightCalculatorTest() {
    Engine::Log::SetEchoToStderr(false);
    // Level n is worth 100 x n: a sum over levels would show as 300 at level 2.
    tower = &data.AddKind("Tower", 3, 1.0);
    tower->baseMaxInstances = 3;
    for (int32_t level = 1; level <= 3; ++level) tower->levels[static_cast<size_t>(level - 1)].mightValue = 100 * level;
    // Runs after the calculator was built, so totals records what happens from here on.
    might.MightChanged().Subscribe([this](int64_t total) { totals.push_back(total); });
  }

  Testing::BuildingTestData data;
  Testing::FakeClock clock{Now};
  Testing::FakeBuildingProduction production{&clock.Clock()};
  ResourceInventory inventory{&data.Database(), &clock.Clock()};
  BuildingManager manager{&data.Database(), &clock.Clock(), &inventory, &production, nullptr};
  Core::BuildingDefinition* tower = nullptr;
  MightCalculator might{&manager};
  std::vector<int64_t> totals;
};

TEST_F(MightCalculatorTest, OnlyTheCurrentLevelOfBuiltBuildingsCounts) {
  // Under its first construction a building adds nothing.
  BuildingInstance* built = &manager.Create(tower, {0, 0}, 0, ConstructionState::UnderConstruction);
  built->StartConstruction(Countdown(Now, Now + 60));
  EXPECT_EQ(might.BuildingMight(), 0);
  EXPECT_TRUE(totals.empty());
  BuildingInstance& standing = manager.Create(tower, {0, 0}, 1, ConstructionState::Idle);
  EXPECT_EQ(might.TotalMight(), 100);

  // An upgrade counts the new level from its completion on, and only the new level.
  standing.StartUpgrade(Countdown(Now, Now + 60));
  EXPECT_EQ(might.BuildingMight(), 100);
  clock.Advance(60);
  manager.CompleteFinishedConstructions();
  EXPECT_EQ(standing.Level(), 2);
  EXPECT_EQ(built->Level(), 1);
  EXPECT_EQ(might.BuildingMight(), 200 + 100);
  // Both jobs end in the same call and give a single 300; either completion alone would have shown
  // as 200.
  EXPECT_EQ(totals, (std::vector<int64_t>{100, 300}));
  EXPECT_EQ(MightCalculator::MightOf(nullptr), 0);
}

TEST_F(MightCalculatorTest, ResearchMightAddsAndChangesOnlyWhenItDiffers) {
  manager.Create(tower, {0, 0}, 3, ConstructionState::Idle);
  // Drops the 300 raised by the creation above.
  totals.clear();
  might.SetResearchMight(50);
  // The repeated 50 raises nothing. The -20 after it is clamped to 0, which takes the total from
  // 350 back to 300.
  might.SetResearchMight(50);
  might.SetResearchMight(-20);
  EXPECT_EQ(might.ResearchMight(), 0);
  EXPECT_EQ(totals, (std::vector<int64_t>{350, 300}));
  // 300 from the tower plus the largest value would overflow, so the total stops at that largest
  // value.
  might.SetResearchMight(std::numeric_limits<int64_t>::max());
  EXPECT_EQ(might.GetTotalMight(), std::numeric_limits<int64_t>::max());

  // Detached, it no longer follows the buildings; detaching twice is harmless.
  might.SetResearchMight(0);
  might.Detach();
  might.Detach();
  manager.Create(tower, {0, 0}, 1, ConstructionState::Idle);
  EXPECT_EQ(might.TotalMight(), 300);
  // An explicit call still reads the manager after Detach: 300 + 100 for the new level 1 tower.
  might.Recalculate();
  EXPECT_EQ(might.TotalMight(), 400);
  EXPECT_THROW(MightCalculator(nullptr), Engine::ArgumentNullError);
}

}  // namespace
}  // namespace QuarnHalvane::Economy
