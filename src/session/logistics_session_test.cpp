// Hauler shipments as the session wires them, over the shipped game data and its world: a
// shipment into a full colony store, saved through the file half-way out and reloaded, then
// settled two hours later by one tick, each leg at its own time; and an automatic convoy at VIP 10.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game_database.h"
#include "core/resource_amount.h"
#include "core/save/game_save_data.h"
#include "core/save/player_progression_data.h"
#include "core/world_distance.h"
#include "economy/units/unit_production_service.h"
#include "economy/wallet/flux_service.h"
#include "engine/json/json_record.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"
#include "session/session_test_support.h"
#include "session/session_vocabulary.h"
#include "session/wiring/settlements_wiring.h"
#include "settlements/settlement_logistics.h"
#include "settlements/settlement_registry.h"
#include "testing/shipped_game_data.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Session {
namespace {

using Settlements::Settlement;
using Settlements::SettlementLogistics;
using Settlements::ShipmentResult;

// Both colonies' clocks are set from this instant, and the recorded events are written as seconds
// after it.
constexpr int64_t Start = 1'800'000'000;
constexpr int64_t Hour = 3'600;
constexpr const char* Hauler = SettlementLogistics::HaulerUnitId;

// Each test builds its own colony over the shared shipped data. The fatal check in SetUp keeps a
// test body from running, and dereferencing the database, when the data did not load.
class LogisticsSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Log::SetEchoToStderr(false);
    ASSERT_NE(database, nullptr);
  }

  // A settlement on the free Outpost nearest the colony.
  static Settlement* FoundNearby(SessionServices& s) {
    // The first free Outpost is taken whatever its distance, because best starts at 0 and means
    // nothing until then. After that only a strictly shorter distance wins, so of two equally near
    // the earlier in the world's order stays.
    World::MapObject* nearest = nullptr;
    double best = 0;
    for (const auto& object : s.world->Objects()) {
      if (object->Kind() != MapObjectKind::Outpost || object->IsClaimed()) continue;
      const double distance = WorldDistance::Between(s.playerColony, object->Coordinate());
      if (nearest == nullptr || distance < best) {
        best = distance;
        nearest = object.get();
      }
    }
    // Null when no Outpost is free, so callers check the result before using it.
    return nearest != nullptr ? s.settlementRegistry->Found(nearest) : nullptr;
  }

  // Writes the save as JSON in the Save profile and reads it back, so that a field lost or refused
  // on the way shows up. A failed read is reported but does not stop the test.
  static GameSaveData ThroughTheFile(const GameSaveData& save) {
    GameSaveData read;
    Engine::Json::ReadContext context;
    EXPECT_TRUE(read.ReadFrom(save.ToJson(Engine::Json::Profile::Save), context));
    EXPECT_TRUE(context.Issues().empty());
    return read;
  }

  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
};

// Follows one shipment through two sessions: sent and saved in the first, delivered and brought
// home in the second.
TEST_F(LogisticsSessionTest, AShipmentIntoAFullStoreSurvivesAReloadAndSettlesAtItsOwnTimes) {
  Testing::SessionColony colony(*database, Start);
  SessionServices& s = colony.services;
  ASSERT_NE(LogisticsOf(s), nullptr);
  Settlement* settlement = FoundNearby(s);
  ASSERT_NE(settlement, nullptr);
  colony.Tick();
  const ResourceDefinition* metal = database->GetResource("Metal");
  // A whole capacity added to whatever the colony already holds fills the store, as Add is
  // expected to stop at the capacity. The later overflow can then come only from above a full
  // store.
  colony.Inventory().Add(metal, colony.Inventory().GetCapacity(metal));
  const double capacity = colony.Inventory().GetCapacity(metal);
  ASSERT_DOUBLE_EQ(colony.Inventory().Get(metal), capacity);
  settlement->RestoreStored("Metal", 1'000);
  settlement->RestoreStored("Ionex", 400);
  // Enough holds for the whole store.
  const auto haulers = static_cast<int32_t>(std::ceil(1'400 / LogisticsOf(s)->HoldPerHauler(1)));
  // One march has to carry all 1,400 units. A hold of 500, for example, would need 3 haulers, and
  // the ceiling must allow them.
  ASSERT_LE(haulers, LogisticsOf(s)->MarchHaulerCeiling());
  s.unitProduction->AddReady(Hauler, 1, haulers);
  const int32_t flux = s.flux->Balance();
  ASSERT_EQ(LogisticsOf(s)->TryShip(settlement, haulers, 1, false), ShipmentResult::Success);
  EXPECT_EQ(s.flux->Balance(), flux - SettlementLogistics::ManualFluxCost);
  const Settlements::SettlementShipment& sent = *LogisticsOf(s)->ShipmentFor(settlement->SettlementId());
  // The one-way travel time in seconds, from which the expected arrival and return are worked out.
  const int64_t leg = sent.ArrivesAt() - Start;
  // A leg of at least 2 makes leg / 2 at least 1 and still less than the leg, so the save below
  // falls strictly between departure and arrival.
  ASSERT_GT(leg, 1);
  // The way out and back must fit in the single two-hour jump made after the reload.
  ASSERT_LT(2 * leg, 2 * Hour);
  ASSERT_DOUBLE_EQ(sent.TotalCargo(), 1'400);

  colony.clock.Advance(leg / 2);
  colony.Tick();
  const GameSaveData saved = ThroughTheFile(colony.Save());
  ASSERT_EQ(saved.Logistics, LogisticsOf(s)->Capture());
  ASSERT_EQ(saved.Logistics.Shipments.size(), 1u);

  // The second session starts at the very second of the save, so no travel time is lost or gained
  // by the reload.
  Testing::SessionColony reloaded(*database, Start + leg / 2, saved);
  SessionServices& r = reloaded.services;
  SettlementLogistics& logistics = *LogisticsOf(r);
  EXPECT_EQ(logistics.Capture(), saved.Logistics);
  // The haulers are still on the road: restoring the shipment must not also put them back among
  // the ready units.
  EXPECT_EQ(r.unitProduction->ReadyOf(Hauler, 1), 0);
  std::vector<std::string> seen;
  // SettledTo is read inside the handlers, while the tick is still working, to record the time
  // each leg is settled at instead of the time of the tick. With a leg of 600 the reload is at
  // +300 and the tick at +7500, yet the entries must read +600 and +1200.
  logistics.Delivered().Subscribe(
      [&seen, &logistics](const Settlements::SettlementShipment&, const std::map<std::string, double>& amounts) {
        seen.push_back("delivered " + std::to_string(amounts.at("Metal")) + " Metal at +" +
                       std::to_string(logistics.SettledTo() - Start));
      });
  logistics.Returned().Subscribe([&seen, &logistics](const Settlements::SettlementShipment&) {
    seen.push_back("home at +" + std::to_string(logistics.SettledTo() - Start));
  });

  reloaded.clock.Advance(2 * Hour);
  reloaded.Tick();
  // The order matters as well as the times: delivery first, then the return. The amount goes
  // through to_string as a double on both sides, so both read 1000.000000.
  EXPECT_EQ(seen,
            (std::vector<std::string>{"delivered " + std::to_string(1'000.0) + " Metal at +" + std::to_string(leg),
                                      "home at +" + std::to_string(2 * leg)}));
  EXPECT_TRUE(logistics.Shipments().empty());
  EXPECT_EQ(r.unitProduction->ReadyOf(Hauler, 1), haulers);
  const double reloadedCapacity = reloaded.Inventory().GetCapacity(metal);
  // The delivery is kept in full on top of the full store: a capacity of 5,000 must end at 6,000
  // or more. The small tolerance absorbs rounding.
  EXPECT_GE(reloaded.Inventory().Get(metal), reloadedCapacity + 1'000 - 1e-6);
  EXPECT_TRUE(logistics.IsOverCapacity("Metal"));
  EXPECT_FALSE(logistics.IsOverCapacity("Ionex"));

  // Spent down to the capacity, the mark goes at the next tick and is saved gone.
  const double over = reloaded.Inventory().Get(metal) - reloadedCapacity;
  // Spending one more than the excess leaves the stock one below the capacity, not exactly on it.
  ASSERT_TRUE(reloaded.Inventory().TrySpend(std::vector<ResourceAmount>{{metal, over + 1}}));
  reloaded.clock.Advance(1);
  reloaded.Tick();
  EXPECT_FALSE(logistics.IsOverCapacity("Metal"));
  EXPECT_TRUE(reloaded.Save().Logistics.OverCapacity.empty());
}

// At VIP 10 a full settlement store sends its convoy by itself at the next tick, free of Flux.
TEST_F(LogisticsSessionTest, AtVipTenAFullStoreSendsItsConvoyByItself) {
  Testing::SessionColony colony(*database, Start);
  SessionServices& s = colony.services;
  Settlement* settlement = FoundNearby(s);
  ASSERT_NE(settlement, nullptr);
  s.progression->VipLevel = 10;
  colony.Tick();
  // The amount that fills the settlement's Metal store, read after the tick and checked to be
  // above zero, since a store without room could not show a full one sending its convoy.
  const double cap = settlement->CapacityFor(s.settlementRegistry->References(), ColonyBuildingKind::MetalMine);
  ASSERT_GT(cap, 0);
  settlement->RestoreStored("Metal", cap);
  s.unitProduction->AddReady(Hauler, 2, 5);
  const int32_t flux = s.flux->Balance();
  colony.clock.Advance(1);
  colony.Tick();
  const Settlements::SettlementShipment* convoy = LogisticsOf(s)->ShipmentFor(settlement->SettlementId());
  ASSERT_NE(convoy, nullptr);
  // The convoy reports tier 0 and keeps its haulers in a list by tier instead, tier n at index n -
  // 1, so the five of tier 2 stand at index 1.
  EXPECT_EQ(convoy->Tier(), 0);
  EXPECT_EQ(convoy->HaulersByTier[1], 5);
  EXPECT_GT(convoy->CargoOf("Metal"), 0);
  EXPECT_EQ(s.flux->Balance(), flux);
  EXPECT_EQ(s.unitProduction->ReadyOf(Hauler, 2), 0);
}

}  // namespace
}  // namespace QuarnHalvane::Session
