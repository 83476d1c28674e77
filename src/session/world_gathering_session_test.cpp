/*
 * Runs world gathering inside a whole session built on the shipped game data, from dispatch
 * through saving, reloading and time away. The helpers pick a Metal node, put haulers in a fleet
 * slot and pass a save through its JSON text. Expected times and amounts come from the mission
 * that Send recorded, so the tests follow the shipped data's travel times and loads instead of
 * fixing them. The clock moves only when a test moves it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/game_database.h"
#include "core/save/game_save_data.h"
#include "core/world_distance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/resource_inventory.h"
#include "economy/units/unit_production_service.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/world_gathering.h"
#include "session/session_tables.h"
#include "session/session_test_support.h"
#include "session/session_vocabulary.h"
#include "session/wiring/world_gathering_wiring.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

constexpr int64_t Start = 1'800'000'000;

// The Metal node of the shipped atlas nearest to the colony.
const World::AtlasEntry* NearestMetal(Testing::SessionColony& colony) {
  const World::AtlasEntry* nearest = nullptr;
  // Starting at the largest double lets the first Metal node win. The strict comparison below
  // keeps the earlier node on a tie, and null is returned if there is no Metal node.
  double best = std::numeric_limits<double>::max();
  for (const World::AtlasEntry& node : WorldGatheringOf(colony.services)->Nodes()) {
    if (node.ResourceId != "Metal") continue;
    const double distance = WorldDistance::Between(colony.services.playerColony, node.Coordinate());
    if (distance < best) {
      best = distance;
      nearest = &node;
    }
  }
  return nearest;
}

// Adds exactly as many ready haulers as the slot then asks for. The ASSERT ends only this helper,
// so a caller carries on after a failure here.
void ComposeHaulers(Testing::SessionColony& colony, int32_t slot, int32_t count) {
  colony.services.unitProduction->AddReady("Unit_Hauler", 1, count);
  const std::vector<Fleets::FleetUnitRequest> haulers{{"Unit_Hauler", 1, count}};
  ASSERT_EQ(colony.services.fleetAllocation->TrySetComposition(slot, haulers), Fleets::FleetAllocationResult::Success);
}

// Settles up to the current time before saving, so compare the result with the live state read
// after this call. Going through text also checks that the record can be written and parsed
// without read issues.
GameSaveData SavedAndReadBack(Testing::SessionColony& colony) {
  SessionTables::SettleForSave(colony.services, colony.clock.Clock().Now());
  const std::string text = colony.Save().ToJsonText(Engine::Json::Profile::Save);
  GameSaveData read;
  Engine::Json::ReadContext context;
  EXPECT_TRUE(read.ReadFrom(Engine::Json::Parse(text).Value, context));
  EXPECT_FALSE(context.HasIssues());
  return read;
}

TEST(WorldGatheringSessionTest, TheSessionBuildsGatheringOverTheShippedAtlas) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  ASSERT_NE(database, nullptr);
  Testing::SessionColony colony(*database, Start);
  Fleets::WorldGathering* gathering = WorldGatheringOf(colony.services);
  ASSERT_NE(gathering, nullptr);
  EXPECT_EQ(gathering->Nodes().size(), 228u);
  // A new profile writes an empty record.
  const GameSaveData saved = colony.Save();
  ASSERT_TRUE(saved.WorldGathering.has_value());
  EXPECT_TRUE(saved.WorldGathering->Missions.empty());
  // The session's facts reach it: saving blocked, then a configured client.
  ComposeHaulers(colony, 0, 2);
  const World::AtlasEntry* node = NearestMetal(colony);
  ASSERT_NE(node, nullptr);
  // An empty result means the dispatch would be accepted; a refusal comes back as the text shown
  // to the player.
  EXPECT_EQ(gathering->CanSend(0, node->RuntimeId), std::nullopt);
  colony.services.serverClientConfigured = [] { return true; };
  EXPECT_EQ(gathering->CanSend(0, node->RuntimeId),
            "Paylaşılan dünya toplama servisi henüz bağlı değil; yerel test profilinde kullanılabilir.");
  // The client is still configured here, so this also proves that the blocked save is reported
  // ahead of the client.
  colony.saveBlockedReason = "blocked";
  EXPECT_EQ(gathering->CanSend(0, node->RuntimeId), "Kayıt yazılamıyor.");
}

// A gathering slot saved and reloaded while it gathers, then two hours of time away: the load is
// taken at the mission's end, the fleet is home and its cargo in the colony.
TEST(WorldGatheringSessionTest, AGatheringSlotSavedAndReloadedMidWaySettlesAtItsOwnTimes) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  ASSERT_NE(database, nullptr);
  Testing::SessionColony first(*database, Start);
  ComposeHaulers(first, 0, 1);
  const World::AtlasEntry* node = NearestMetal(first);
  ASSERT_NE(node, nullptr);
  const int32_t nodeId = node->RuntimeId;
  Fleets::WorldGathering& sent = *WorldGatheringOf(first.services);
  ASSERT_EQ(sent.Send(0, nodeId), std::nullopt);
  const Core::WorldGatherMission mission = sent.State().Missions.at(0);
  ASSERT_GT(mission.Amount, 0);
  // This bound is what makes the two hours of absence below long enough for both the rest of the
  // gathering and the trip home.
  ASSERT_LT(mission.FinishesAt - Start, 3600) << "the nearest node is gathered within the hour";
  const int32_t before = sent.NodeState(nodeId)->Remaining;
  // Half way through the gathering itself, not the journey: with StartsAt at Start + 600 and
  // FinishesAt at Start + 1800, the clock is set to Start + 1200.
  first.clock.SetNow(mission.StartsAt + (mission.FinishesAt - mission.StartsAt) / 2);
  first.Tick();
  ASSERT_EQ(first.services.fleetAllocation->Slot(0)->State, FleetSlotState::AtTarget);
  const GameSaveData saved = SavedAndReadBack(first);
  ASSERT_TRUE(saved.WorldGathering.has_value());
  EXPECT_EQ(*saved.WorldGathering, sent.State());

  // The second colony starts at the first one's time, so loading alone lets no time pass and the
  // states can be compared directly.
  Testing::SessionColony second(*database, first.clock.Clock().Now(), saved);
  Fleets::WorldGathering& reloaded = *WorldGatheringOf(second.services);
  EXPECT_EQ(reloaded.State(), sent.State());
  const Economy::ResourceInventory& inventory = second.Inventory();
  const ResourceDefinition* metal = database->GetResource("Metal");
  const double metalBefore = inventory.Get(metal);
  second.clock.Advance(2 * 3600);
  second.Tick();
  EXPECT_TRUE(reloaded.State().Missions.empty());
  const FleetSlotSaveData& slot = *second.services.fleetAllocation->Slot(0);
  EXPECT_FALSE(slot.Travel.has_value());
  // Metal that did not go into the inventory may still be aboard, so it counts towards the total.
  // With a load of 500, a gain of 450 and 50 aboard satisfy the check. It also relies on nothing
  // else adding or spending Metal during the absence.
  const int32_t aboard = slot.Cargo ? slot.Cargo->Metal : 0;
  EXPECT_DOUBLE_EQ(inventory.Get(metal) - metalBefore + aboard, mission.Amount);
  const Core::WorldNodeState& state = reloaded.State().Nodes.at(0);
  EXPECT_EQ(state.Id, nodeId);
  // A load that takes all that remained empties the node, which comes back a respawn time after
  // the mission's end, or 1800 seconds after it if the atlas gives none. Otherwise the node keeps
  // the difference: 800 before and a load of 500 leave 300.
  if (before == mission.Amount) {
    EXPECT_EQ(state.ReadyAt, mission.FinishesAt + node->RespawnSeconds.value_or(1800));
  } else {
    EXPECT_EQ(state.Remaining, before - mission.Amount);
  }
  // Saving again writes what the reload settled.
  const GameSaveData again = SavedAndReadBack(second);
  EXPECT_EQ(*again.WorldGathering, reloaded.State());
}

// The building manager settles gathering at its completion boundaries, after every other
// participant: a load falls due at a construction's end during time away.
TEST(WorldGatheringSessionTest, GatheringSettlesAtTheBuildingManagersBoundaries) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  ASSERT_NE(database, nullptr);
  Testing::SessionColony colony(*database, Start);
  ComposeHaulers(colony, 0, 1);
  const World::AtlasEntry* node = NearestMetal(colony);
  ASSERT_NE(node, nullptr);
  Fleets::WorldGathering& gathering = *WorldGatheringOf(colony.services);
  ASSERT_EQ(gathering.Send(0, node->RuntimeId), std::nullopt);
  const Core::WorldGatherMission mission = gathering.State().Missions.at(0);
  // One second past the end separates the two times: the return trip must start at FinishesAt, not
  // at the later moment when settling happened.
  colony.clock.SetNow(mission.FinishesAt + 1);
  // Calls the building manager directly instead of ticking the session, so the result depends on
  // gathering having joined its participants.
  colony.Buildings().SettleParticipants(mission.FinishesAt + 1);
  EXPECT_EQ(colony.services.fleetAllocation->Slot(0)->State, FleetSlotState::Returning);
  EXPECT_EQ(colony.services.fleetAllocation->Slot(0)->Travel->StartedAt, mission.FinishesAt);
}

}  // namespace
}  // namespace QuarnHalvane::Session
