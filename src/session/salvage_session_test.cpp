// A salvage mission as the session wires it, over the shipped game data and world, on the fake
// clock. A hunt's battle leaves its debris on the creature's cell (the resolver's own call into
// the store); salvagers are sent there for 10 Flux and the colony is saved and reloaded while
// they fly out. Settled late, the fleet still collects at its arrival second, because its
// arrival splits the economy's windows; saved and reloaded again with the load aboard, it is
// home and unloaded two hours on, and the rest of the field expires where it lay.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "core/debris_outcome.h"
#include "core/game_database.h"
#include "core/save/fleet_save_data.h"
#include "core/save/game_save_data.h"
#include "economy/production/resource_inventory.h"
#include "economy/units/unit_production_service.h"
#include "economy/wallet/flux_service.h"
#include "engine/log/log.h"
#include "fleets/creature_hunt_service.h"
#include "fleets/debris_field.h"
#include "fleets/debris_field_store.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/salvage_service.h"
#include "mail/mailbox_service.h"
#include "session/session_tables.h"
#include "session/session_test_support.h"
#include "session/session_vocabulary.h"
#include "session/wiring/salvage_wiring.h"
#include "testing/server_colony_economy_seam.h"
#include "testing/shipped_game_data.h"
#include "world_map/map_object.h"

namespace QuarnHalvane::Session {
namespace {

using Fleets::SalvageResult;

constexpr int64_t Start = 1'800'000'000;
constexpr int64_t Hour = 3'600;
constexpr int32_t Salvagers = 1;
// Ten salvagers of tier 1 hold 3,000 of the field's 6,000.
constexpr int32_t SalvagerCount = 10;

class SalvageSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Log::SetEchoToStderr(false);
    ASSERT_NE(database, nullptr);
    colony = std::make_unique<Testing::SessionColony>(*database, Start);
  }
  SessionServices& S() { return colony->services; }

  // The colony saved and loaded again at the clock's now.
  void SaveAndReload() {
    const GameSaveData save = colony->Save();
    const int64_t now = colony->clock.Clock().Now();
    colony = std::make_unique<Testing::SessionColony>(*database, now, save);
  }

  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  std::unique_ptr<Testing::SessionColony> colony;
};

TEST_F(SalvageSessionTest, SalvagersAtAHuntsDebrisCollectAtTheirArrivalAcrossReloadsAndUnloadAtHome) {
  const std::vector<const World::CreatureSlot*> creatures = S().hunts->Search(1);
  ASSERT_FALSE(creatures.empty());
  const WorldCoordinate battle = creatures.front()->Coordinate();
  const Fleets::DebrisField* opened =
      S().debrisFields->Contribute(battle, DebrisOutcome{3'000, 2'000, 1'000, true}, Start);
  ASSERT_NE(opened, nullptr);
  const int32_t fieldId = opened->Id();
  EXPECT_EQ(S().salvage->Search(0).front()->Id(), fieldId);

  S().unitProduction->AddReady("Unit_Salvager", 1, SalvagerCount);
  const std::vector<Fleets::FleetUnitRequest> fleet{{"Unit_Salvager", 1, SalvagerCount}};
  ASSERT_EQ(S().fleetAllocation->TrySetComposition(Salvagers, fleet), Fleets::FleetAllocationResult::Success);
  ASSERT_EQ(S().salvage->CapacityOf(Salvagers), 3'000);
  const int32_t fluxBefore = S().flux->Balance();
  ASSERT_EQ(S().salvage->TrySalvage(Salvagers, fieldId), SalvageResult::Success);
  EXPECT_EQ(S().flux->Balance(), fluxBefore - 10);
  const int64_t arrival = S().fleet->Slots[Salvagers].Travel->ArrivesAt;
  EXPECT_EQ(SalvageWiring::NextBoundary(S(), Start), arrival);
  EXPECT_LE(SessionTables::ExternalNextBoundary(S(), Start), arrival);

  // Mid-way out: the leg and the reservation are the save's.
  colony->clock.Advance(5);
  colony->Tick();
  SaveAndReload();
  ASSERT_EQ(S().fleet->Slots[Salvagers].State, FleetSlotState::Outbound);
  EXPECT_EQ(S().fleet->Slots[Salvagers].Travel->ArrivesAt, arrival);
  EXPECT_EQ(S().fleet->Slots[Salvagers].Travel->FluxSpent, 10);
  EXPECT_TRUE(S().salvage->IsReserved(fieldId));

  // A minute after the arrival, settled in one tick: loaded at the arrival and on its way home.
  colony->clock.SetNow(arrival + 60);
  colony->Tick();
  const FleetSlotSaveData& returning = S().fleet->Slots[Salvagers];
  ASSERT_EQ(returning.State, FleetSlotState::Returning);
  EXPECT_EQ(returning.Travel->StartedAt, arrival);
  ASSERT_TRUE(returning.Cargo.has_value());
  EXPECT_EQ(returning.Cargo->Metal, 1'500);
  EXPECT_EQ(returning.Cargo->Ionex, 1'000);
  EXPECT_EQ(returning.Cargo->Crystal, 500);
  const Fleets::DebrisField* left = S().debrisFields->Find(fieldId);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->RemainingTotal(), 3'000);
  EXPECT_FALSE(S().salvage->IsReserved(fieldId));
  const int64_t home = returning.Travel->ArrivesAt;
  ASSERT_LT(home, arrival + 2 * Hour);

  // Home with the load aboard, reloaded on the way.
  SaveAndReload();
  EXPECT_EQ(S().fleet->Slots[Salvagers].Cargo->Total(), 3'000);
  const ResourceDefinition* metal = database->GetResource("Metal");
  const ResourceDefinition* ionex = database->GetResource("Ionex");
  const ResourceDefinition* crystal = database->GetResource("EnergyCrystal");
  const double metalBefore = S().inventory->Get(metal);
  const double ionexBefore = S().inventory->Get(ionex);
  const double crystalBefore = S().inventory->Get(crystal);
  colony->clock.SetNow(arrival + 2 * Hour);
  colony->Tick();
  colony->Tick();
  const FleetSlotSaveData& back = S().fleet->Slots[Salvagers];
  EXPECT_EQ(back.State, FleetSlotState::Allocated);
  EXPECT_FALSE(back.Cargo.has_value());
  EXPECT_FALSE(back.Travel.has_value());
  ASSERT_EQ(back.Entries.size(), 1u);
  EXPECT_EQ(back.Entries[0].TotalCount(), SalvagerCount);
  EXPECT_GE(S().inventory->Get(metal), metalBefore + 1'500);
  EXPECT_GE(S().inventory->Get(ionex), ionexBefore + 1'000);
  EXPECT_GE(S().inventory->Get(crystal), crystalBefore + 500);
  // The rest of the field expired two hours after the battle; no notice was filed.
  EXPECT_EQ(S().debrisFields->Find(fieldId), nullptr);
  for (const MailMessageSaveData& message : S().mail->Messages()) EXPECT_FALSE(message.Missing.has_value());
  EXPECT_EQ(S().salvage->SalvageTargetOf(Salvagers), 0);
}

TEST_F(SalvageSessionTest, WhileTheServerDecidesSalvageIsRefusedAndAnnouncesNoBoundary) {
  const WorldCoordinate home = S().playerColony;
  const Fleets::DebrisField* field = S().debrisFields->Contribute(
      WorldCoordinate::At(home.X() + (home.X() < 500 ? 7 : -7), home.Y()), DebrisOutcome{900, 0, 0, true}, Start);
  ASSERT_NE(field, nullptr);
  S().unitProduction->AddReady("Unit_Salvager", 1, 2);
  const std::vector<Fleets::FleetUnitRequest> fleet{{"Unit_Salvager", 1, 2}};
  ASSERT_EQ(S().fleetAllocation->TrySetComposition(0, fleet), Fleets::FleetAllocationResult::Success);
  ASSERT_EQ(S().salvage->TrySalvage(0, field->Id()), SalvageResult::Success);
  const int64_t arrival = S().fleet->Slots[0].Travel->ArrivesAt;
  EXPECT_EQ(SalvageWiring::NextBoundary(S(), Start), arrival);
  Testing::ServerColonyEconomySeam::Set(S(), true);
  EXPECT_EQ(S().salvage->CanSalvage(1, field->Id()), SalvageResult::ServerAuthorityRequired);
  EXPECT_EQ(S().salvage->DiscardCargo(0), SalvageResult::ServerAuthorityRequired);
  EXPECT_EQ(SalvageWiring::NextBoundary(S(), Start), std::numeric_limits<int64_t>::max());
  Testing::ServerColonyEconomySeam::Set(S(), false);
  EXPECT_EQ(SalvageWiring::NextBoundary(S(), Start), arrival);
}

}  // namespace
}  // namespace QuarnHalvane::Session
