// The building manager and the production system together, as the session composes them.
#include <gtest/gtest.h>

#include "core/colony_grid.h"
#include "economy/building_instance.h"
#include "economy/building_manager.h"
#include "economy/production_system.h"
#include "economy/resource_inventory.h"
#include "engine/log/log.h"
#include "testing/building_test_data.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Economy {
namespace {

constexpr int64_t Start = 1'800'000'000;

class ColonyEconomyTest : public ::testing::Test {
 protected:
  ColonyEconomyTest() {
    Engine::Log::SetEchoToStderr(false);
    data.AddCommandCenter(1, {10, 10});
    mine = &data.AddKind("Mine", 1, 100, {{2, 2}});
    mine->levels[0].productionPerHour = {{data.Metal(), 3600}};  // one Metal a second
    inventory.Add(data.Metal(), 1000);
    manager.Create(data.Database().CommandCenter(), {10, 10}, 1, Core::ConstructionState::Idle);
  }

  Testing::BuildingTestData data;
  Core::BuildingDefinition* mine = nullptr;
  Testing::FakeClock clock{Start};
  ResourceInventory inventory{&data.Database(), &clock.Clock()};
  ProductionSystem production{&inventory, nullptr, &clock.Clock(), Start};
  Core::ColonyGrid grid{Core::ColonyGrid::DefaultSize, Core::ColonyGrid::DefaultCellSize};
  BuildingManager manager{&data.Database(), &clock.Clock(), &inventory, &production, &grid};
};

TEST_F(ColonyEconomyTest, AMineProducesFromItsCompletionTimeNotFromTheTick) {
  BuildingInstance* built = manager.TryStartConstruction(mine);
  ASSERT_NE(built, nullptr);
  EXPECT_DOUBLE_EQ(inventory.Get(data.Metal()), 900);

  clock.Advance(30);
  manager.CompleteFinishedConstructions();
  production.Tick();
  EXPECT_DOUBLE_EQ(inventory.Get(data.Metal()), 900);

  // The job ended at +60 s; the tick at +120 s credits only the minute after it.
  clock.Advance(90);
  manager.CompleteFinishedConstructions();
  production.Tick();
  EXPECT_TRUE(built->IsBuilt());
  EXPECT_NEAR(inventory.Get(data.Metal()), 960, 1e-6);
}

TEST_F(ColonyEconomyTest, TimeAwayIsCreditedUpToTheTwelveHourCap) {
  ASSERT_NE(manager.TryStartConstruction(mine), nullptr);
  clock.Advance(60);
  manager.CompleteFinishedConstructions();
  production.Tick();
  const double before = inventory.Get(data.Metal());

  clock.Advance(20 * 3600);  // away for 20 hours; 12 of them count
  const OfflineReport report = manager.ReconcileOfflineProgress();
  EXPECT_EQ(report.CreditedSeconds(), 43'200);
  EXPECT_NEAR(inventory.Get(data.Metal()), before + 43'200, 1e-6);
}

}  // namespace
}  // namespace QuarnHalvane::Economy
