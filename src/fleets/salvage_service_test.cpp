#include "fleets/salvage_service.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/resource_amount.h"
#include "engine/core/argument_error.h"
#include "fleets/fleets_test_support.h"
#include "fleets/salvage_rules_207.h"

namespace QuarnHalvane::Fleets {
namespace {

using Core::FleetSlotState;

// Metal holds 100,000, Ionex 10,000.
class SalvageServiceTest : public ::testing::Test {
 protected:
  SalvageServiceTest() {
    service.Changed().Subscribe([this] { ++changes; });
  }

  FleetColony colony;
  // Built after the colony's own resources, so that it tracks them all.
  Economy::ResourceInventory store{&colony.data.Database(), &colony.clock.Clock()};
  SalvageService service{&colony.clock.Clock(), &colony.data.Database(), colony.fleets.get(), &store};
  int changes = 0;
};

TEST_F(SalvageServiceTest, DeliveryHandsOverAtMostTheFreeRoom) {
  const Core::ResourceDefinition* metal = colony.data.Metal();
  store.Add(metal, 99'999.5);
  struct Case {
    const Core::ResourceDefinition* resource;
    int32_t amount, left;
  };
  // Half a unit of room takes nothing; a missing resource keeps all; nothing below 1.
  const Case cases[] = {{metal, 7, 7}, {nullptr, 7, 7}, {metal, 0, 0}, {metal, -4, 0}, {colony.ionex, 300, 0}};
  for (const Case& c : cases) EXPECT_EQ(SalvageRules207::Deliver(store, c.resource, c.amount), c.left) << c.amount;
  EXPECT_EQ(store.Get(colony.ionex), 300);
  EXPECT_EQ(store.Get(metal), 99'999.5);
}

TEST_F(SalvageServiceTest, HomeCargoGoesIntoStorageAndWhatDoesNotFitWaitsAboard) {
  const Core::ResourceDefinition* metal = colony.data.Metal();
  store.Add(metal, 99'000);
  Core::FleetSlotSaveData& slot = *colony.fleets->Slot(2);
  slot.State = FleetSlotState::Unloading;
  slot.Cargo = Core::FleetCargo{.Metal = 1'500, .Ionex = 200};
  // A slot still flying keeps its cargo.
  Core::FleetSlotSaveData& flying = *colony.fleets->Slot(3);
  flying.State = FleetSlotState::Returning;
  flying.Travel = Core::FleetTravelSaveData{};
  flying.Cargo = Core::FleetCargo{.Metal = 10};

  service.SettleUpTo(FleetStart);
  EXPECT_EQ(store.Get(metal), 100'000);
  EXPECT_EQ(store.Get(colony.ionex), 200);
  EXPECT_EQ(slot.Cargo->Metal, 500);
  EXPECT_EQ(slot.Cargo->Ionex, 0);
  EXPECT_EQ(slot.State, FleetSlotState::Unloading);
  EXPECT_EQ(flying.Cargo->Metal, 10);
  EXPECT_EQ(changes, 1);
  // A full store changes nothing and raises nothing.
  service.SettleUpTo(FleetStart + 1);
  EXPECT_EQ(changes, 1);

  // The server deciding: the cargo stands still.
  const std::vector<Core::ResourceAmount> spend{{metal, 2'000}};
  ASSERT_TRUE(store.TrySpend(spend));
  service.SetRemoteAuthority([] { return true; });
  service.SettleUpTo(FleetStart + 2);
  EXPECT_EQ(slot.Cargo->Metal, 500);
  service.SetRemoteAuthority({});
  service.SettleUpTo(FleetStart + 3);
  EXPECT_FALSE(slot.Cargo.has_value());
  EXPECT_EQ(slot.State, FleetSlotState::Empty);
  EXPECT_EQ(store.Get(metal), 98'500);
  EXPECT_EQ(changes, 2);
}

TEST_F(SalvageServiceTest, AnUnloadingSlotWithNothingAboardIsFreed) {
  Core::FleetSlotSaveData& slot = *colony.fleets->Slot(0);
  slot.State = FleetSlotState::Unloading;
  service.Settle();
  EXPECT_EQ(slot.State, FleetSlotState::Empty);
  EXPECT_THROW(SalvageService(&colony.clock.Clock(), &colony.data.Database(), colony.fleets.get(), nullptr),
               Engine::ArgumentNullError);
}

}  // namespace
}  // namespace QuarnHalvane::Fleets
