// A new colony from the shipped data, played forward two hours in one jump and second by second.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/building_definition.h"
#include "core/countdown.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "engine/log/log.h"
#include "session/session_test_support.h"
#include "testing/fake_clock.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

using namespace QuarnHalvane::Core;
using namespace QuarnHalvane::Economy;

constexpr int64_t Start = 1'800'000'000;
constexpr int64_t TwoHours = 7'200;

// A new colony as the session starts one, ticked by the session's own tick.
struct Colony {
  explicit Colony(const Core::GameDatabase& database) : game(database, Start) {}

  void Tick() { game.Tick(); }
  // Ticks second by second until nothing is running.
  void TickUntilIdle() {
    while (manager.BuildersInUse() > 0) {
      clock.Advance(1);
      Tick();
    }
  }
  double Stock(const Core::ResourceDefinition* resource) const { return inventory.Get(resource); }

  Testing::SessionColony game;
  Testing::FakeClock& clock = game.clock;
  ResourceInventory& inventory = game.Inventory();
  ProductionSystem& production = game.Production();
  BuildingManager& manager = game.Buildings();
};

class ColonyScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Log::SetEchoToStderr(false);
    ASSERT_NE(database, nullptr);
  }

  const Core::GameDatabase& Database() const { return *database; }

  // Builds a void reactor and the Metal mine, raises the Command Centre and starts the mine's upgrade to level 2,
  // which is still running when the colony is left alone.
  void Develop(Colony& colony) {
    // The mine draws power, which a reactor supplies.
    const Core::BuildingDefinition* reactor = Database().GetBuilding("VoidReactor");
    ASSERT_NE(reactor, nullptr);
    colony.manager.Create(reactor, colony.manager.NextFixedSlot(reactor).value(), 1, Core::ConstructionState::Idle);
    const Core::BuildingDefinition* mineKind = Database().GetBuilding("MetalMine");
    ASSERT_NE(mineKind, nullptr);
    BuildingInstance* mine = colony.manager.TryStartConstruction(mineKind);
    ASSERT_NE(mine, nullptr);
    colony.TickUntilIdle();
    ASSERT_EQ(mine->Level(), 1);

    // The first level produces at once.
    ASSERT_FALSE(mine->GetProductionPerHour().empty());

    // The mine's second level waits for the Command Centre's second level.
    BuildingInstance* commandCenter = colony.manager.CommandCenterInstance();
    ASSERT_TRUE(colony.manager.TryStartUpgrade(commandCenter));
    colony.TickUntilIdle();
    ASSERT_EQ(commandCenter->Level(), 2);
    ASSERT_EQ(colony.manager.CanUpgrade(mine), BuildingActionResult::Success);
    ASSERT_TRUE(colony.manager.TryStartUpgrade(mine));
    ASSERT_GT(mine->ConstructionCountdown().EndTimestamp(), colony.clock.Clock().Now());
  }

  std::shared_ptr<const Core::GameDatabase> database = Testing::ShippedDatabase();
};

// Production is credited window by window at exact rates with nothing rounded in between, so
// the two paths differ only by the rounding of 7,200 additions against a handful: each adds at
// most half an ulp of a stock of a few thousand (about 5e-13), some 4e-9 in all. 1e-6 is far
// above that drift and far below any amount the game shows or spends.
TEST_F(ColonyScenarioTest, TwoHoursInOneJumpAndSecondBySecondGiveTheSameStock) {
  Colony jumped(Database());
  Colony ticked(Database());
  Develop(jumped);
  Develop(ticked);
  ASSERT_EQ(jumped.clock.Clock().Now(), ticked.clock.Clock().Now());
  const Core::ResourceDefinition* metal = Database().GetResource("Metal");
  ASSERT_NE(metal, nullptr);
  const double before = jumped.Stock(metal);

  jumped.clock.Advance(TwoHours);
  jumped.Tick();
  for (int64_t second = 0; second < TwoHours; ++second) {
    ticked.clock.Advance(1);
    ticked.Tick();
  }

  const BuildingInstance& jumpedMine = *jumped.manager.FindAll(Database().GetBuilding("MetalMine")).front();
  const BuildingInstance& tickedMine = *ticked.manager.FindAll(Database().GetBuilding("MetalMine")).front();
  EXPECT_EQ(jumpedMine.Level(), 2);
  EXPECT_EQ(tickedMine.Level(), 2);
  // The mine produced all along, faster once the upgrade ended.
  EXPECT_GT(jumped.Stock(metal) - before, 100.0);
  for (const Core::ResourceDefinition* resource : Database().Resources()) {
    SCOPED_TRACE(resource->id);
    EXPECT_NEAR(jumped.Stock(resource), ticked.Stock(resource), 1e-6);
    EXPECT_EQ(jumped.inventory.GetCapacity(resource), ticked.inventory.GetCapacity(resource));
  }
  EXPECT_EQ(jumped.production.LastProductionTimestamp(), ticked.production.LastProductionTimestamp());
}

// The shipped mine produces on its level: a powered Metal Mine at level 1 adds its 180 Metal an hour
// at every tick of a new colony.
TEST_F(ColonyScenarioTest, APoweredMetalMineAtLevelOneGainsMetalEachTick) {
  Colony colony(Database());
  for (const char* id : {"VoidReactor", "MetalMine"}) {
    const Core::BuildingDefinition* kind = Database().GetBuilding(id);
    ASSERT_NE(kind, nullptr) << id;
    colony.manager.Create(kind, colony.manager.NextFixedSlot(kind).value(), 1, Core::ConstructionState::Idle);
  }
  const Core::ResourceDefinition* metal = Database().GetResource("Metal");
  colony.Tick();
  double last = colony.Stock(metal);
  for (int tick = 0; tick < 3; ++tick) {
    SCOPED_TRACE(tick);
    colony.clock.Advance(60);
    colony.Tick();
    EXPECT_NEAR(colony.Stock(metal) - last, 180.0 / 60, 1e-9);
    last = colony.Stock(metal);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Session
