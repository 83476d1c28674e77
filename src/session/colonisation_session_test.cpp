// Colonisation as the session wires it, over the shipped game data and its generated world: an
// ark and its escort fly to the nearest free Outpost inside a test territory, the game is saved
// and reloaded mid-flight, the settlement is founded at the arrival second while the escort
// turns home, and a raise paid from the new settlement's store completes on time.
#include <gtest/gtest.h>

#include <algorithm>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "alliance/alliance_service.h"
#include "alliance/alliance_territory.h"
#include "core/game_database.h"
#include "core/save/game_save_data.h"
#include "core/save/player_progression_data.h"
#include "core/world_distance.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/units/unit_production_service.h"
#include "engine/json/json_record.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"
#include "fleets/fleet_allocation_service.h"
#include "session/session_tables.h"
#include "session/session_test_support.h"
#include "session/session_vocabulary.h"
#include "session/wiring/alliance_wiring.h"
#include "settlements/colonisation_service.h"
#include "settlements/colony_founding_service.h"
#include "settlements/settlement.h"
#include "settlements/settlement_construction.h"
#include "settlements/settlement_registry.h"
#include "testing/shipped_game_data.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Session {
namespace {

using Core::ColonyExpeditionOutcome;
using Core::FleetSlotState;
using Settlements::Settlement;

constexpr int64_t Start = 1'800'000'000;

GameSaveData ThroughTheFile(const GameSaveData& save) {
  GameSaveData read;
  Engine::Json::ReadContext context;
  EXPECT_TRUE(read.ReadFrom(save.ToJson(Engine::Json::Profile::Save), context));
  EXPECT_TRUE(context.Issues().empty());
  return read;
}

// The free Outpost nearest the player's colony.
const World::MapObject* NearestFreeOutpost(const SessionServices& s) {
  const World::MapObject* nearest = nullptr;
  double best = std::numeric_limits<double>::infinity();
  for (const auto& object : s.world->Objects()) {
    if (object->Kind() != MapObjectKind::Outpost || object->IsClaimed()) continue;
    const double distance = Core::WorldDistance::Between(s.playerColony.Centre(), object->Coordinate().Centre());
    if (distance < best) {
      best = distance;
      nearest = object.get();
    }
  }
  return nearest;
}

// The player joins an alliance whose active headquarters' block of four sectors holds the square.
const Alliance::AllianceTerritory* TerritoryOver(SessionServices& s, const WorldCoordinate& square,
                                                 const char* allianceId = "alliance:test") {
  Alliance::AllianceService& alliances = *AlliancesOf(s);
  alliances.Join(allianceId, Alliance::AllianceRank::R4);
  const Core::WorldSector anchor = Core::WorldSector::At(std::min(square.X() / 125, 6), std::min(square.Y() / 125, 6));
  alliances.Territory()->PlaceHeadquarters(anchor, Start, Core::TerritoryStructureState::Active);
  return alliances.Territory();
}

void CommandCentreAt(SessionServices& s, int32_t level) {
  Economy::BuildingInstance* seeded = s.buildings->CommandCenterInstance();
  ASSERT_NE(seeded, nullptr);
  const GridCell slot = seeded->SlotPosition();
  ASSERT_TRUE(s.buildings->Remove(seeded));
  s.buildings->Create(s.database->CommandCenter(), slot, level, ConstructionState::Idle);
}

TEST(ColonisationSessionTest, AnArkFoundsAtItsArrivalAcrossAReloadAndTheNewStorePaysARaise) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  ASSERT_NE(database, nullptr);

  auto first = std::make_unique<Testing::SessionColony>(*database, Start);
  SessionServices& s = first->services;
  CommandCentreAt(s, 9);
  const World::MapObject* outpost = NearestFreeOutpost(s);
  ASSERT_NE(outpost, nullptr);
  const WorldCoordinate target = outpost->Coordinate();
  const int32_t siteId = outpost->ObjectId();

  // Without a territory no site is inside one.
  s.unitProduction->AddReady("Unit_Ark", 1, 1);
  s.unitProduction->AddReady("Unit_Raider", 1, 4);
  const std::vector<Fleets::FleetUnitRequest> fleet{{"Unit_Ark", 1, 1}, {"Unit_Raider", 1, 4}};
  ASSERT_EQ(s.fleetAllocation->TrySetComposition(0, fleet), Fleets::FleetAllocationResult::Success);
  EXPECT_EQ(s.colonisation->Dispatch(0, target, std::nullopt).ToString(), "CannotFound:OutsideAllianceTerritory");

  TerritoryOver(s, target);
  const Settlements::ColonyDispatch sent = s.colonisation->Dispatch(0, target, std::nullopt);
  ASSERT_TRUE(sent.IsSuccess()) << sent.ToString();
  const int64_t arrival = s.colonisation->Pending().front().ArrivesAt;
  ASSERT_GT(arrival, Start + 120);
  EXPECT_EQ(SessionTables::ColonyChain().NextBoundaryAfter(s, Start), arrival);

  // Halfway, the game is saved and reloaded.
  first->clock.SetNow(Start + (arrival - Start) / 2);
  first->Tick();
  const GameSaveData saved = ThroughTheFile(first->Save());
  ASSERT_EQ(saved.Colonisation.Pending.size(), 1u);
  EXPECT_EQ(saved.Colonisation.Pending.front().ArrivesAt, arrival);
  const int64_t reloadAt = first->clock.Clock().Now();
  first.reset();

  Testing::SessionColony colony(*database, reloadAt, saved);
  SessionServices& r = colony.services;
  ASSERT_EQ(r.colonisation->Pending().size(), 1u);
  EXPECT_TRUE(r.settlementRegistry->Settlements().empty());
  colony.clock.SetNow(arrival - 1);
  colony.Tick();
  EXPECT_TRUE(r.settlementRegistry->Settlements().empty());

  // The tick comes a minute after the arrival (within the return's fixed three minutes); the
  // settlement stands from the arrival second.
  const int64_t later = arrival + 60;
  colony.clock.SetNow(later);
  colony.Tick();
  ASSERT_EQ(r.settlementRegistry->SlotsHeld(), 1);
  Settlement* settlement = r.settlementRegistry->Settlements().front().get();
  EXPECT_EQ(settlement->SiteObjectId(), siteId);
  EXPECT_EQ(r.world->FindObject(siteId)->OwnerId(), World::LocalOwnerId);
  ASSERT_EQ(r.colonisation->Reports().size(), 1u);
  const Core::ColonyExpeditionReport& report = r.colonisation->Reports().front();
  EXPECT_EQ(report.Outcome, ColonyExpeditionOutcome::Founded);
  EXPECT_EQ(report.ArrivedAt, arrival);
  EXPECT_EQ(report.SettlementId, settlement->SettlementId());
  const auto& references = r.settlementRegistry->References();
  const double perHour = settlement->PotentialPerHour(references, ColonyBuildingKind::MetalMine);
  ASSERT_GT(perHour, 0.0);
  EXPECT_NEAR(settlement->StoredOf("Metal"), perHour * 60 / 3600, 1e-6);

  // The escort flies home from the Outpost, the ark spent.
  const Core::FleetSlotSaveData& slot = *r.fleetAllocation->Slot(0);
  ASSERT_EQ(slot.State, FleetSlotState::Returning);
  EXPECT_EQ(slot.Travel->StartedAt, arrival);
  EXPECT_EQ(r.colonisation->ArksAboard(0), 0);
  ASSERT_EQ(slot.Entries.size(), 1u);
  EXPECT_EQ(slot.Entries.front().UnitId, "Unit_Raider");
  EXPECT_EQ(slot.Entries.front().HealthyCount, 4);
  const int64_t home = slot.Travel->ArrivesAt;
  colony.clock.SetNow(home);
  colony.Tick();
  EXPECT_EQ(r.fleetAllocation->Slot(0)->State, FleetSlotState::Allocated);

  // A raise paid from the new store, exactly its quote, completes at its time.
  settlement->RestoreStored("Metal", settlement->StoredOf("Metal") + 13'484);
  settlement->RestoreStored("Ionex", settlement->StoredOf("Ionex") + 6'742);
  settlement->RestoreStored("Water", settlement->StoredOf("Water") + 2'697);
  const double metalBefore = settlement->StoredOf("Metal");
  const auto quote = r.settlementConstruction->Quote(settlement, ColonyBuildingKind::MetalMine);
  ASSERT_TRUE(quote.has_value());
  ASSERT_EQ(r.settlementConstruction->TryRaise(settlement, ColonyBuildingKind::MetalMine),
            Settlements::SettlementBuildResult::Success);
  EXPECT_DOUBLE_EQ(settlement->StoredOf("Metal"), metalBefore - 13'484);
  const int64_t done = home + quote->Seconds();
  EXPECT_EQ(settlement->QueueCompletesAt(), done);
  colony.clock.SetNow(done - 1);
  colony.Tick();
  EXPECT_EQ(settlement->LevelOf(ColonyBuildingKind::MetalMine), 1);
  colony.clock.SetNow(done);
  colony.Tick();
  EXPECT_EQ(settlement->LevelOf(ColonyBuildingKind::MetalMine), 2);
}

// A save without the clock's mark still holds how far colonisation was settled: the chain moves
// on from there, and an expedition that arrived while the game was closed founds at its arrival.
TEST(ColonisationSessionTest, WithoutTheClocksMarkTheChainMovesOnFromColonisationsSettledTime) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  ASSERT_NE(database, nullptr);
  auto first = std::make_unique<Testing::SessionColony>(*database, Start);
  SessionServices& s = first->services;
  CommandCentreAt(s, 9);
  const World::MapObject* outpost = NearestFreeOutpost(s);
  ASSERT_NE(outpost, nullptr);
  TerritoryOver(s, outpost->Coordinate());
  s.unitProduction->AddReady("Unit_Ark", 1, 1);
  const std::vector<Fleets::FleetUnitRequest> ark{{"Unit_Ark", 1, 1}};
  ASSERT_EQ(s.fleetAllocation->TrySetComposition(0, ark), Fleets::FleetAllocationResult::Success);
  ASSERT_TRUE(s.colonisation->Dispatch(0, outpost->Coordinate(), std::nullopt).IsSuccess());
  const int64_t arrival = s.colonisation->Pending().front().ArrivesAt;
  GameSaveData saved = ThroughTheFile(first->Save());
  first.reset();
  saved.LastSeenTimestamp = 0;
  ASSERT_EQ(saved.Colonisation.SettledTo, Start);

  Testing::SessionColony colony(*database, arrival + 100, saved);
  ASSERT_EQ(AllianceWiring::SettledTo(colony.services), Start);
  colony.Tick();
  ASSERT_EQ(colony.services.settlementRegistry->SlotsHeld(), 1);
  const Settlement& settlement = *colony.services.settlementRegistry->Settlements().front();
  const double perHour =
      settlement.PotentialPerHour(colony.services.settlementRegistry->References(), ColonyBuildingKind::MetalMine);
  EXPECT_NEAR(settlement.StoredOf("Metal"), perHour * 100 / 3600, 1e-6);
}

// The deepest region reached follows the territory in the colony chain and never falls; a saved
// number naming no region counts as nothing reached.
TEST(ColonisationSessionTest, TheDeepestRegionReachedRisesWithTheTerritoryAndNeverFalls) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  ASSERT_NE(database, nullptr);
  Testing::SessionColony colony(*database, Start);
  SessionServices& s = colony.services;
  EXPECT_EQ(s.progression->DeepestRegionReached, 0);
  colony.clock.Advance(1);
  colony.Tick();
  EXPECT_EQ(s.progression->DeepestRegionReached, 0) << "no territory";

  // A headquarters on the sectors at the centre reaches the core.
  const Alliance::AllianceTerritory* inner = TerritoryOver(s, WorldCoordinate::At(400, 400), "alliance:inner");
  colony.clock.Advance(1);
  colony.Tick();
  const int32_t reached = s.progression->DeepestRegionReached;
  EXPECT_EQ(reached, static_cast<int32_t>(inner->DeepestActiveRegion()));
  EXPECT_GE(reached, static_cast<int32_t>(WorldRegion::Inner));

  TerritoryOver(s, WorldCoordinate::At(10, 10), "alliance:outer");
  colony.clock.Advance(1);
  colony.Tick();
  EXPECT_EQ(s.progression->DeepestRegionReached, reached);

  s.progression->DeepestRegionReached = 9;
  EXPECT_EQ(s.colonyFounding->CheckProgress(), Settlements::ColonyFoundResult::CommandCentreTooLow);
  CommandCentreAt(s, 18);
  s.settlementRegistry->Restore(Settlement::FoundedByArk(1, WorldCoordinate::At(900, 900)));
  EXPECT_EQ(s.colonyFounding->CheckProgress(), Settlements::ColonyFoundResult::RegionMilestoneMissing);
  s.progression->DeepestRegionReached = 2;
  EXPECT_EQ(s.colonyFounding->CheckProgress(), Settlements::ColonyFoundResult::Success);
}

}  // namespace
}  // namespace QuarnHalvane::Session
