// The building manager and the production system together, as the session composes them.
#include <gtest/gtest.h>

#include <functional>

#include "core/colony_grid.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "engine/log/log.h"
#include "testing/building_test_data.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Economy {
namespace {

constexpr int64_t Start = 1'800'000'000;
constexpr int64_t Day = 86'400;
constexpr int64_t OfflineCap = ProductionSystem::DefaultOfflineCapSeconds;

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

  // A built mine, with production settled to now and the clock marked as seen.
  void BuildMine() {
    ASSERT_NE(manager.TryStartConstruction(mine), nullptr);
    clock.Advance(60);
    manager.CompleteFinishedConstructions();
    production.Tick();
    clock.Clock().MarkSeen();
  }
  double Metal() const { return inventory.Get(data.Metal()); }
  // What the session's one-second simulation tick does to the economy.
  void SimulationTick() {
    manager.CompleteFinishedConstructions();
    production.Tick();
  }

  Engine::LogCapture log;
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

// However a jump of the device clock reaches the economy (the resume's catch-up, the tick that
// runs before it, production asked directly), it credits the offline cap once, and the next
// seconds produce as usual.
TEST_F(ColonyEconomyTest, AFortyDayClockJumpCreditsTheOfflineCapOnceOnEveryPath) {
  BuildMine();
  struct Path {
    const char* name;
    std::function<void()> run;
  };
  const Path paths[] = {
      {"resume, then ticks",
       [this] {
         EXPECT_EQ(manager.ReconcileOfflineProgress().CreditedSeconds(), OfflineCap);
         SimulationTick();
         SimulationTick();
       }},
      {"tick before the resume",
       [this] {
         SimulationTick();
         manager.ReconcileOfflineProgress();
         SimulationTick();
       }},
      {"production ticked alone",
       [this] {
         production.Tick();
         production.Tick();
         manager.ReconcileOfflineProgress();
       }},
      {"production settled to now",
       [this] {
         EXPECT_EQ(production.SettleUpTo(clock.Clock().Now()).CreditedSeconds(), OfflineCap);
         SimulationTick();
       }},
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    inventory.LoadFromSnapshot(Core::ResourceInventorySnapshot());
    clock.Advance(40 * Day);
    path.run();
    EXPECT_NEAR(Metal(), static_cast<double>(OfflineCap), 1e-6);
    EXPECT_EQ(production.LastProductionTimestamp(), clock.Clock().Now());
    clock.Advance(10);
    SimulationTick();
    EXPECT_NEAR(Metal(), static_cast<double>(OfflineCap) + 10.0, 1e-6);
  }
}

// A clock set back counts as no time until it reaches the last seen time again; the rewound
// span is never produced, and the catch-up after it credits only the time past the mark.
TEST_F(ColonyEconomyTest, ARewoundClockProducesNothingUntilItCatchesUp) {
  BuildMine();
  const int64_t seen = clock.Clock().Now();
  const double before = Metal();
  clock.SetNow(seen - 3600);
  SimulationTick();
  EXPECT_EQ(manager.ReconcileOfflineProgress().ElapsedSeconds(), 0);
  SimulationTick();
  EXPECT_EQ(Metal(), before);
  EXPECT_EQ(production.LastProductionTimestamp(), seen);

  clock.SetNow(seen + 30);
  EXPECT_EQ(manager.ReconcileOfflineProgress().CreditedSeconds(), 30);
  SimulationTick();
  EXPECT_NEAR(Metal(), before + 30, 1e-6);
}

TEST_F(ColonyEconomyTest, TheCatchUpAndTheNextTickNeverCreditTheSameTimeTwice) {
  BuildMine();
  const double before = Metal();
  clock.Advance(2 * 3600);
  EXPECT_EQ(manager.ReconcileOfflineProgress().CreditedSeconds(), 7200);
  SimulationTick();
  EXPECT_EQ(manager.ReconcileOfflineProgress().ElapsedSeconds(), 0);
  EXPECT_NEAR(Metal(), before + 7200, 1e-6);
}

}  // namespace
}  // namespace QuarnHalvane::Economy
