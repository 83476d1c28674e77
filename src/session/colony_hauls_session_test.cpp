// The three ways cargo comes home, run together as the session wires them over the shipped data
// and world: a hauler shipment from a settlement into a full Metal store, salvagers flying to a
// hunt's debris and haulers gathering at an atlas Ionex node. The colony is saved through the file
// and reloaded while all three are out; one tick three hours on settles each at its own second (the
// chain splits its windows at every arrival), with every fleet home and its load in the colony.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/debris_outcome.h"
#include "core/game_database.h"
#include "core/save/fleet_save_data.h"
#include "core/save/game_save_data.h"
#include "core/world_distance.h"
#include "economy/production/resource_inventory.h"
#include "economy/units/unit_production_service.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "fleets/creature_hunt_service.h"
#include "fleets/debris_field.h"
#include "fleets/debris_field_store.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/salvage_service.h"
#include "fleets/world_gathering.h"
#include "session/session_test_support.h"
#include "session/session_vocabulary.h"
#include "session/wiring/settlements_wiring.h"
#include "session/wiring/world_gathering_wiring.h"
#include "settlements/settlement_logistics.h"
#include "settlements/settlement_registry.h"
#include "testing/shipped_game_data.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Session {
namespace {

using Settlements::SettlementLogistics;

constexpr int64_t Start = 1'800'000'000;
constexpr int64_t Hour = 3'600;
constexpr int32_t GatherSlot = 0;
constexpr int32_t SalvageSlot = 1;
constexpr int32_t Salvagers = 10;  // tier 1: a hold of 3,000

Settlements::Settlement* FoundNearby(SessionServices& s) {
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
  return nearest != nullptr ? s.settlementRegistry->Found(nearest) : nullptr;
}

const World::AtlasEntry* NearestNode(SessionServices& s, const std::string& resource) {
  const World::AtlasEntry* nearest = nullptr;
  double best = std::numeric_limits<double>::max();
  for (const World::AtlasEntry& node : WorldGatheringOf(s)->Nodes()) {
    if (node.ResourceId != resource) continue;
    const double distance = WorldDistance::Between(s.playerColony, node.Coordinate());
    if (distance < best) {
      best = distance;
      nearest = &node;
    }
  }
  return nearest;
}

void Compose(SessionServices& s, int32_t slot, const char* unit, int32_t count) {
  s.unitProduction->AddReady(unit, 1, count);
  const std::vector<Fleets::FleetUnitRequest> fleet{{unit, 1, count}};
  ASSERT_EQ(s.fleetAllocation->TrySetComposition(slot, fleet), Fleets::FleetAllocationResult::Success);
}

GameSaveData ThroughTheFile(Testing::SessionColony& colony) {
  const std::string text = colony.Save().ToJsonText(Engine::Json::Profile::Save);
  GameSaveData read;
  Engine::Json::ReadContext context;
  EXPECT_TRUE(read.ReadFrom(Engine::Json::Parse(text).Value, context));
  EXPECT_FALSE(context.HasIssues());
  return read;
}

TEST(ColonyHaulsSessionTest, AShipmentASalvageAndAGatheringSurviveAReloadAndSettleEachAtItsOwnTimes) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  ASSERT_NE(database, nullptr);
  Testing::SessionColony first(*database, Start);
  SessionServices& s = first.services;
  first.Tick();
  const ResourceDefinition* metal = database->GetResource("Metal");
  const ResourceDefinition* ionex = database->GetResource("Ionex");
  const ResourceDefinition* crystal = database->GetResource("EnergyCrystal");

  // A shipment of 1,000 Metal into a store already full.
  Settlements::Settlement* settlement = FoundNearby(s);
  ASSERT_NE(settlement, nullptr);
  first.Inventory().Add(metal, first.Inventory().GetCapacity(metal));
  settlement->RestoreStored("Metal", 1'000);
  const auto haulers = static_cast<int32_t>(std::ceil(1'000 / LogisticsOf(s)->HoldPerHauler(1)));
  s.unitProduction->AddReady(SettlementLogistics::HaulerUnitId, 1, haulers);
  ASSERT_EQ(LogisticsOf(s)->TryShip(settlement, haulers, 1, false), Settlements::ShipmentResult::Success);
  const int64_t shipmentArrives = LogisticsOf(s)->ShipmentFor(settlement->SettlementId())->ArrivesAt();

  // Salvagers to a hunt's debris of Crystal only (the Metal store is full); their hold takes half.
  const std::vector<const World::CreatureSlot*> creatures = s.hunts->Search(1);
  ASSERT_FALSE(creatures.empty());
  const Fleets::DebrisField* field =
      s.debrisFields->Contribute(creatures.front()->Coordinate(), DebrisOutcome{0, 0, 6'000, true}, Start);
  ASSERT_NE(field, nullptr);
  const int32_t fieldId = field->Id();
  Compose(s, SalvageSlot, "Unit_Salvager", Salvagers);
  ASSERT_EQ(s.salvage->TrySalvage(SalvageSlot, fieldId), Fleets::SalvageResult::Success);
  const int64_t salvageArrives = s.fleet->Slots[SalvageSlot].Travel->ArrivesAt;

  // Haulers gathering Ionex.
  Compose(s, GatherSlot, "Unit_Hauler", 1);
  const World::AtlasEntry* node = NearestNode(s, "Ionex");
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(WorldGatheringOf(s)->Send(GatherSlot, node->RuntimeId), std::nullopt);
  const Core::WorldGatherMission mission = WorldGatheringOf(s)->State().Missions.at(0);

  // All three are still out at the save; they end at three different seconds.
  const int64_t saveAt = Start + 1;
  ASSERT_LT(saveAt, std::min({shipmentArrives, salvageArrives, mission.StartsAt}));
  ASSERT_NE(shipmentArrives, salvageArrives);
  ASSERT_NE(salvageArrives, mission.FinishesAt);
  first.clock.SetNow(saveAt);
  first.Tick();
  const GameSaveData saved = ThroughTheFile(first);

  Testing::SessionColony second(*database, saveAt, saved);
  SessionServices& r = second.services;
  EXPECT_EQ(LogisticsOf(r)->Capture(), saved.Logistics);
  EXPECT_EQ(WorldGatheringOf(r)->State(), *saved.WorldGathering);
  EXPECT_TRUE(r.salvage->IsReserved(fieldId));
  int64_t deliveredAt = 0;
  LogisticsOf(r)->Delivered().Subscribe(
      [&](const Settlements::SettlementShipment&, const std::map<std::string, double>&) {
        deliveredAt = LogisticsOf(r)->SettledTo();
      });

  // Three hours on, settled by one tick: the shipment was delivered at its arrival second, the
  // salvagers loaded theirs before the rest of the field expired (two hours after the battle), and
  // every fleet is home with its load in the colony.
  const double ionexBefore = second.Inventory().Get(ionex);
  const double crystalBefore = second.Inventory().Get(crystal);
  second.clock.SetNow(Start + 3 * Hour);
  second.Tick();
  second.Tick();
  EXPECT_EQ(deliveredAt, shipmentArrives);
  EXPECT_TRUE(LogisticsOf(r)->Shipments().empty());
  EXPECT_GE(second.Inventory().Get(metal), second.Inventory().GetCapacity(metal) + 1'000 - 1e-6);
  EXPECT_EQ(r.debrisFields->Find(fieldId), nullptr);
  EXPECT_EQ(r.fleet->Slots[SalvageSlot].State, FleetSlotState::Allocated);
  // A gathering's fleet is released at home: its hauler is ready again beside the shipment's.
  EXPECT_EQ(r.fleet->Slots[GatherSlot].State, FleetSlotState::Empty);
  EXPECT_EQ(r.unitProduction->ReadyOf(SettlementLogistics::HaulerUnitId, 1), haulers + 1);
  for (const int32_t slot : {GatherSlot, SalvageSlot}) {
    EXPECT_FALSE(r.fleet->Slots[slot].Travel.has_value()) << slot;
    EXPECT_FALSE(r.fleet->Slots[slot].Cargo.has_value()) << slot;
  }
  EXPECT_TRUE(WorldGatheringOf(r)->State().Missions.empty());
  EXPECT_GE(second.Inventory().Get(ionex), ionexBefore + mission.Amount);
  EXPECT_GE(second.Inventory().Get(crystal), crystalBefore + 3'000);
}

}  // namespace
}  // namespace QuarnHalvane::Session
