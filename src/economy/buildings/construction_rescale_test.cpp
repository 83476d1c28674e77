/*
 * Checks how the building manager moves the end of running jobs when the construction speed
 * changes. The fixture sets up a manager over test data, a fake clock and fake production. Each
 * test gives buildings hand-set countdowns, calls the rescale for time 1000 and compares both
 * start and end. Building upgrades and sub-unit construction follow the same rule: the start
 * stays, and what is left after the given moment is scaled and rounded up.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/countdown.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/resource_inventory.h"
#include "engine/log/log.h"
#include "testing/building_test_data.h"
#include "testing/fake_building_production.h"
#include "testing/fake_clock.h"

// Running jobs stretched or shrunk to a new construction speed.
namespace QuarnHalvane::Economy {
namespace {

using Core::ConstructionState;
using Core::Countdown;

// Member order matters: inventory and manager take the addresses of members declared above them,
// so data and clock must be built first and destroyed last.
class ConstructionRescaleTest : public ::testing::Test {
 protected:
  ConstructionRescaleTest() {
    Engine::Log::SetEchoToStderr(false);
    mine = &data.AddKind("Mine", 4, 10.0);
    data.AddSubUnitLevels(*mine, 3, data.Water(), 3600.0, 4);
  }

  Testing::BuildingTestData data;
  Testing::FakeClock clock{900};
  Testing::FakeBuildingProduction production{&clock.Clock()};
  ResourceInventory inventory{&data.Database(), &clock.Clock()};
  BuildingManager manager{&data.Database(), &clock.Clock(), &inventory, &production, nullptr};
  Core::BuildingDefinition* mine = nullptr;
};

TEST_F(ConstructionRescaleTest, WhatRemainsAfterTheChangeTakesTheNewSpeed) {
  BuildingInstance& upgrading = manager.Create(mine, {0, 0}, 1, ConstructionState::Idle);
  upgrading.StartUpgrade(Countdown(900, 1100));
  upgrading.AddSubUnit();
  upgrading.AddSubUnit();
  SubUnitInstance& area = *upgrading.GetSubUnit(0);
  SubUnitInstance& slowArea = *upgrading.GetSubUnit(1);
  // This job ends exactly at the moment of the change, so nothing of it remains; slowArea still
  // has 10 s to go.
  area.StartConstruction(Countdown(950, 1000));
  slowArea.StartConstruction(Countdown(990, 1010));
  BuildingInstance& idle = manager.Create(mine, {0, 0}, 2, ConstructionState::Idle);

  // At 1000 from speed 1 to 3: 100 s left become ⌈33.3⌉ = 34; a job ending then stays.
  manager.RescaleRemainingConstruction(1000, 1.0, 3.0);
  EXPECT_EQ(upgrading.ConstructionCountdown(), Countdown(900, 1034));
  EXPECT_EQ(area.Countdown(), Countdown(950, 1000));
  // 10 s x 1 / 3 is 3.3, rounded up to 4, so the end moves from 1010 to 1004.
  EXPECT_EQ(slowArea.Countdown(), Countdown(990, 1004));
  EXPECT_EQ(upgrading.State(), ConstructionState::Upgrading);
  EXPECT_EQ(idle.ConstructionCountdown(), Countdown());

  // Slower again stretches them; the start is kept.
  manager.RescaleRemainingConstruction(1000, 3.0, 1.5);
  // 34 x 3 / 1.5 = 68, and 4 x 3 / 1.5 = 8 for the area. The earlier rounding carries over: going
  // straight from speed 1 to 1.5 would leave 67.
  EXPECT_EQ(upgrading.ConstructionCountdown(), Countdown(900, 1068));
  EXPECT_EQ(slowArea.Countdown(), Countdown(990, 1008));

  // An unchanged speed, a previous speed of 0 and a negative next speed each leave the countdown
  // as it was.
  for (const auto& [previous, next] : {std::pair{2.0, 2.0}, std::pair{0.0, 1.0}, std::pair{1.0, -1.0}}) {
    manager.RescaleRemainingConstruction(1000, previous, next);
    EXPECT_EQ(upgrading.ConstructionCountdown(), Countdown(900, 1068)) << previous << " to " << next;
  }
}

// What remains is multiplied by the old speed before the division by the new one; dividing the
// speeds first rounds differently, up or down.
TEST_F(ConstructionRescaleTest, TheRemainingTimeIsMultipliedBeforeTheDivision) {
  struct Case {
    double previous;
    double next;
    int64_t remaining;
    int64_t rescaled;
  };
  // The second row looks one too high, since 3600 x 1.1 / 1.5 is 2640 on paper. As a double 1.1
  // lies slightly above its decimal value, so the quotient lands just over 2640 and rounds up to
  // 2641.
  const Case cases[] = {{1.3, 1.2, 3'600, 3'900},
                        {1.1, 1.5, 3'600, 2'641},
                        {1.6, 1.2, 30, 40},
                        {2.1, 1.2, 100, 175},
                        {1.0, 3.0, 100, 34}};
  BuildingInstance& upgrading = manager.Create(mine, {0, 0}, 1, ConstructionState::Idle);
  for (const Case& step : cases) {
    // Resets the one building for each row, so no row builds on the result of the row before.
    upgrading.RestoreState(ConstructionState::Upgrading, Countdown(900, 1000 + step.remaining));
    manager.RescaleRemainingConstruction(1000, step.previous, step.next);
    EXPECT_EQ(upgrading.ConstructionCountdown(), Countdown(900, 1000 + step.rescaled))
        << step.previous << " to " << step.next << " over " << step.remaining;
  }
}

}  // namespace
}  // namespace QuarnHalvane::Economy
