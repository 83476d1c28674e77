/*
 * Drives the population service through a real building manager and inventory, with a clock that
 * moves only when a test moves it. The fixture builds a small house table, water and a service
 * settled at the starting time; a test then adds houses, advances the clock and ticks or settles.
 * Expected populations are worked out by hand from the hourly rate and the span, and a counter of
 * change events shows whether listeners were told.
 */
#include "economy/population/population_service.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "core/countdown.h"
#include "core/modifiers/production_modifier.h"
#include "core/resource_amount.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/modifier_service.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"
#include "testing/building_test_data.h"
#include "testing/fake_building_production.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Economy {
namespace {

using Core::ConstructionState;
using Core::ModifierTarget;
using Core::ProductionModifier;
using Engine::LogLevel;

constexpr int64_t Now = 1'700'000'000;

// Houses: level n holds 50 x n people and grows 5 x n an hour. The colony has water unless a
// test takes it away.
class PopulationServiceTest : public ::testing::Test {
 protected:
  PopulationServiceTest() {
    Engine::Log::SetEchoToStderr(false);
    house = &data.AddKind("House", 3, 1.0);
    house->baseMaxInstances = 5;
    for (int32_t level = 1; level <= 3; ++level) {
      // Levels count from 1 and the vector from 0, so level 3 sits at index 2 with room for 150
      // and 15 people an hour.
      house->levels[static_cast<size_t>(level - 1)].populationCapacity = 50 * level;
      house->levels[static_cast<size_t>(level - 1)].populationGrowthPerHour = 5.0f * static_cast<float>(level);
    }
    // Growth only asks whether water is left and never spends it, so this amount lasts until a
    // test removes it.
    inventory.Add(data.Water(), 10);
    // Settled at the clock's own time, so no growth is owed when a test begins.
    service = std::make_unique<PopulationService>(&clock.Clock(), &manager, &inventory, data.Water(), Now,
                                                  &production.ModifierService());
    // Restore raises the event too, which is why tests that count changes set the counter back to
    // 0 after it.
    service->PopulationChanged().Subscribe([this] { ++changes; });
  }

  BuildingInstance& House(int32_t level) { return manager.Create(house, {0, 0}, level, ConstructionState::Idle); }
  // By default the window is open from 0 without an end, so the modifier applies at once.
  void AddModifier(ModifierTarget target, float multiplier, int64_t start = 0,
                   int64_t end = ProductionModifier::Never) {
    production.ModifierService().Add(
        ProductionModifier("test", multiplier, end, target, "", Core::ModifierOperation::Additive, {}, start));
  }

  // The order matters: members are destroyed in reverse, so the service goes first and can still
  // unsubscribe from the manager and the modifier service, which in turn outlast nothing they were
  // given.
  Testing::BuildingTestData data;
  Testing::FakeClock clock{Now};
  Testing::FakeBuildingProduction production{&clock.Clock()};
  ResourceInventory inventory{&data.Database(), &clock.Clock()};
  BuildingManager manager{&data.Database(), &clock.Clock(), &inventory, &production, nullptr};
  Core::BuildingDefinition* house = nullptr;
  std::unique_ptr<PopulationService> service;
  int changes = 0;
};

TEST_F(PopulationServiceTest, GrowsToTheCapacityAndStaysThere) {
  // 99.5 of 100 at 10 an hour: half a person takes three minutes.
  House(1);
  House(1);
  service->Restore(99.5, 0, 0, 0, 0);
  changes = 0;
  clock.Advance(60);
  service->Tick();
  EXPECT_NEAR(service->CurrentPopulation(), 99.5 + 10.0 / 60, 1e-9);
  clock.Advance(120);
  service->Tick();
  // 180 seconds at 10 an hour add exactly the missing 0.5.
  EXPECT_DOUBLE_EQ(service->CurrentPopulation(), 100.0);
  EXPECT_TRUE(service->IsAtCapacity());
  EXPECT_EQ(service->GrowthPerHour(), 0.0);
  EXPECT_EQ(changes, 2);
  clock.Advance(3600);
  service->Tick();
  EXPECT_DOUBLE_EQ(service->CurrentPopulation(), 100.0);
  // A tick at full capacity raises nothing, since nobody was added.
  EXPECT_EQ(changes, 2);
  // 60 + 120 + 3600 seconds: the hour spent full counts as settled and is not owed later.
  EXPECT_EQ(service->LastSettledTimestamp(), Now + 3780);
}

TEST_F(PopulationServiceTest, WithoutWaterGrowthStopsAndNobodyIsLost) {
  House(2);
  service->Restore(40, 0, 0, 0, 0);
  const Core::ResourceAmount allWater[] = {{data.Water(), 10.0}};
  ASSERT_TRUE(inventory.TrySpend(allWater));
  EXPECT_TRUE(service->IsWaterStarved());
  EXPECT_EQ(service->GrowthPerHour(), 0.0);
  // With water, these two hours would have added 20 people.
  clock.Advance(7200);
  service->Tick();
  EXPECT_DOUBLE_EQ(service->CurrentPopulation(), 40.0);
  // The time without water is not made up later.
  inventory.Add(data.Water(), 1);
  // 360 seconds at 10 an hour make one person; the dry hours would show up here as 20 more.
  clock.Advance(360);
  service->Tick();
  EXPECT_NEAR(service->CurrentPopulation(), 41.0, 1e-9);
}

// The capacity and growth multipliers apply, and a bonus that starts or ends later counts from
// exactly then, although the service keeps the values between ticks.
TEST_F(PopulationServiceTest, CapacityAndGrowthFollowTheirModifiersAsTheyStartAndEnd) {
  House(2);  // 100 people, 10 an hour
  AddModifier(ModifierTarget::PopulationCapacity, 1.5f, Now + 100, Now + 200);
  AddModifier(ModifierTarget::PopulationGrowth, 2.0f);
  EXPECT_EQ(service->Capacity(), 100);
  // Nobody lives here yet, so the rate is not held at 0 by a full colony.
  EXPECT_DOUBLE_EQ(service->GrowthPerHour(), 20.0);
  clock.SetNow(Now + 100);
  EXPECT_EQ(service->Capacity(), 150);
  clock.SetNow(Now + 199);
  EXPECT_EQ(service->Capacity(), 150);
  // The end of a window is exclusive: at Now + 199 the bonus still applies, at Now + 200 it is
  // gone.
  clock.SetNow(Now + 200);
  EXPECT_EQ(service->Capacity(), 100);
  // The growth bonus has no end, so only its removal brings the rate from 20 back to 10.
  production.ModifierService().RemoveBySource("test");
  EXPECT_DOUBLE_EQ(service->GrowthPerHour(), 10.0);
  // A new building counts at once.
  House(1);
  EXPECT_EQ(service->Capacity(), 150);
  EXPECT_DOUBLE_EQ(service->GrowthPerHour(), 15.0);
}

// Settled as a participant up to each completion of one pass, the people grow at the rate of the
// levels reached by then: 10 an hour up to the first, 15 an hour from it to the second.
TEST_F(PopulationServiceTest, InOneCompletionPassEachSpanGrowsAtTheLevelsReachedByThen) {
  House(1).StartUpgrade(Core::Countdown(Now, Now + 3600));
  House(1).StartUpgrade(Core::Countdown(Now, Now + 7200));
  // The manager now settles the service up to each completion time before the levels change there.
  manager.AddSettleParticipant(service.get());
  clock.Advance(7200);
  manager.CompleteFinishedConstructions();
  // Had the building sums been kept from the first hour, the second would also have grown at 10
  // and the total would be 20.
  EXPECT_NEAR(service->CurrentPopulation(), 10.0 + 15.0, 1e-9);
  EXPECT_EQ(service->LastSettledTimestamp(), Now + 7200);
  // Both houses are at level 2 by now, 10 an hour each.
  EXPECT_DOUBLE_EQ(service->GrowthPerHour(), 20.0);
}

TEST_F(PopulationServiceTest, ALoweredCapacityCutsThePopulationAndSaysSo) {
  BuildingInstance& second = House(3);
  House(1);
  // The two houses hold 150 + 50, so 180 fits until the larger one goes.
  service->Restore(180, 0, 0, 0, 0);
  ASSERT_DOUBLE_EQ(service->CurrentPopulation(), 180.0);
  // The service's own handler only marks its sums stale; the cut happens because this subscription
  // asks for it.
  manager.BuildingChanged().Subscribe([this](BuildingInstance&) { service->RefreshCapacity(); });
  changes = 0;
  ASSERT_TRUE(manager.Remove(&second));
  EXPECT_DOUBLE_EQ(service->CurrentPopulation(), 50.0);
  EXPECT_EQ(changes, 1);
  // The population already equals the capacity of 50, so there is nothing left to cut.
  EXPECT_FALSE(service->ClampToCapacity());
}

// While the server owns the economy its boundaries do not move the population, but the tick
// still grows it between the server's documents.
TEST_F(PopulationServiceTest, UnderTheServerSettlingStandsStillAndTheTickGrows) {
  House(2);
  bool remote = true;
  // Captured by reference, so changing the local variable later switches the authority without
  // setting a new hook.
  service->SetRemoteAuthority([&remote] { return remote; });
  clock.Advance(360);
  service->SettleUpTo(Now + 360);
  EXPECT_EQ(service->CurrentPopulation(), 0.0);
  EXPECT_EQ(service->LastSettledTimestamp(), Now);
  // The refused settling left the timestamp at Now, so the tick still has all 360 seconds to grow:
  // one person at 10 an hour.
  service->Tick();
  EXPECT_NEAR(service->CurrentPopulation(), 1.0, 1e-9);

  remote = false;
  // The clock stands at Now + 1080, but the next call settles only to Now + 720, which is 360
  // seconds and one more person.
  clock.Advance(720);
  // Never past now, and never back.
  service->SettleUpTo(Now + 720);
  EXPECT_NEAR(service->CurrentPopulation(), 2.0, 1e-9);
  EXPECT_EQ(service->LastSettledTimestamp(), Now + 720);
  service->SettleUpTo(Now + 100);
  // A time far ahead is limited to the clock's Now + 1080, so this adds the last 360 seconds and
  // the call before it adds none.
  service->SettleUpTo(Now + 99'999);
  EXPECT_EQ(service->LastSettledTimestamp(), Now + 1080);
  EXPECT_NEAR(service->CurrentPopulation(), 3.0, 1e-9);
}

TEST_F(PopulationServiceTest, ARescueIsTakenWholeOrNotAtAll) {
  House(2);
  service->Restore(98, 0, 0, 0, 0);
  changes = 0;
  // 98 + 5 is more than 100, and no part of the group is taken.
  EXPECT_FALSE(service->TryReceiveRescue(5));
  EXPECT_FALSE(service->TryReceiveRescue(0));
  EXPECT_FALSE(service->TryReceiveRescue(-3));
  EXPECT_DOUBLE_EQ(service->CurrentPopulation(), 98.0);
  EXPECT_EQ(changes, 0);
  // Filling the last free places exactly is allowed.
  EXPECT_TRUE(service->TryReceiveRescue(2));
  EXPECT_DOUBLE_EQ(service->CurrentPopulation(), 100.0);
  EXPECT_EQ(changes, 1);
}

TEST_F(PopulationServiceTest, RestoreRepairsWhatNoGameWritesAndCutsToTheCapacity) {
  House(2);
  struct Case {
    double population;
    int32_t workers;
    double expected;
    int warnings;
  };
  // A population above the capacity is cut without a warning, while infinity is treated as damage
  // and becomes 0 rather than the full 100.
  const Case cases[] = {
      {40.25, 3, 40.25, 0},
      {250, 3, 100, 0},
      {-5, 3, 0, 1},
      {std::numeric_limits<double>::quiet_NaN(), 3, 0, 1},
      {std::numeric_limits<double>::infinity(), 3, 0, 1},
      {10, -2, 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.population);
    // Created anew for each case, so the warnings of earlier cases are not counted.
    Engine::LogCapture log;
    changes = 0;
    service->Restore(c.population, c.workers, 2, 1, 4);
    EXPECT_EQ(service->CurrentPopulation(), c.expected);
    EXPECT_EQ(service->Workers(), std::max(0, c.workers));
    // The 7 is the sum of the fixed engineers, scientists and military, 2 + 1 + 4.
    EXPECT_EQ(service->AssignedTotal(), std::max(0, c.workers) + 7);
    EXPECT_EQ(log.Count(LogLevel::Warning, "[PopulationService]"), c.warnings);
    EXPECT_EQ(changes, 1);
  }
}

TEST_F(PopulationServiceTest, RolesAreAssignedOnlyWithinThePopulation) {
  House(2);
  service->Restore(20.5, 0, 0, 0, 0);
  // The sum of 21 exceeds 20.5; the next call sums to only 10 and is refused for its negative
  // count alone.
  EXPECT_FALSE(service->TryAssignRoles(10, 5, 5, 1));
  EXPECT_FALSE(service->TryAssignRoles(-1, 5, 5, 1));
  // A refused assignment leaves all four counts as they were.
  EXPECT_EQ(service->AssignedTotal(), 0);
  EXPECT_TRUE(service->TryAssignRoles(10, 5, 4, 1));
  EXPECT_EQ(service->Military(), 1);
  EXPECT_EQ(service->AssignedTotal(), 20);
}

TEST_F(PopulationServiceTest, TheSettledTimeStartsNowWhenItIsNoTime) {
  Engine::LogCapture log;
  auto make = [this](int64_t settled) {
    // The service cannot be copied or moved, so it is returned as a temporary built directly in
    // place; each one unsubscribes when its statement ends.
    return PopulationService(&clock.Clock(), &manager, &inventory, data.Water(), settled, nullptr);
  };
  EXPECT_EQ(make(0).LastSettledTimestamp(), Now);
  EXPECT_EQ(make(Now - 50).LastSettledTimestamp(), Now - 50);
  // A rewound device clock keeps its time; one past the clock's ceiling is damaged.
  EXPECT_EQ(make(Now + 3600).LastSettledTimestamp(), Now + 3600);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  // One second beyond the ceiling is the first value that is replaced.
  EXPECT_EQ(make(Now + Core::GameClock::MaxPlausibleJumpSeconds + 1).LastSettledTimestamp(), Now);
  EXPECT_EQ(log.Count(LogLevel::Warning, "30 days"), 1);

  EXPECT_THROW(PopulationService(nullptr, &manager, &inventory, nullptr, 0, nullptr), Engine::ArgumentNullError);
  // Caught by hand because EXPECT_THROW checks the type only, and the name of the argument matters
  // here.
  try {
    PopulationService(&clock.Clock(), &manager, nullptr, nullptr, 0, nullptr);
    FAIL();
  } catch (const Engine::ArgumentNullError& error) {
    EXPECT_EQ(error.ParamName(), "inventory");
  }
}

}  // namespace
}  // namespace QuarnHalvane::Economy
