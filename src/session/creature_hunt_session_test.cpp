// A creature hunt as the session wires it, over the shipped game data and world, on the fake
// clock: no screen sends hunts yet, so the test drives the real session's services. The nearest
// creature is found and hunted for 10 Flux, the colony is saved and reloaded while the fleet flies
// out, the battle is settled an hour after the arrival and dated at it, and the fleet comes home
// with its loot into storage. A variant kills the creature first: the fleet turns home with its
// Flux and a notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "core/game_database.h"
#include "core/save/fleet_save_data.h"
#include "core/save/game_save_data.h"
#include "core/unit_definition.h"
#include "core/world_distance.h"
#include "economy/production/resource_inventory.h"
#include "economy/units/unit_production_service.h"
#include "economy/wallet/flux_service.h"
#include "engine/log/log.h"
#include "fleets/creature_combat_resolver.h"
#include "fleets/creature_hunt_service.h"
#include "fleets/debris_field_store.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_travel_service.h"
#include "mail/mailbox_service.h"
#include "session/hunt_test_support.h"
#include "session/session_test_support.h"
#include "session/session_vocabulary.h"
#include "testing/shipped_game_data.h"
#include "world_map/creature_rules.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Session {
namespace {

using Fleets::CreatureHuntResult;

constexpr int64_t Start = 1'800'000'000;
constexpr int64_t Hour = 3'600;
constexpr int32_t Hunter = 0;

class CreatureHuntSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Log::SetEchoToStderr(false);
    ASSERT_NE(database, nullptr);
    colony = std::make_unique<Testing::SessionColony>(*database, Start);
  }
  SessionServices& S() { return colony->services; }

  // The nearest creature the colony can see, worked out here from the map itself.
  const World::CreatureSlot* Nearest() {
    const World::CreatureSlot* nearest = nullptr;
    double best = 0;
    for (const auto& slot : S().world->CreatureSlots()) {
      if (!World::CreatureScaling::IsVisibleTo(slot->Level(), S().buildings->CommandCenterLevel())) continue;
      const double distance = WorldDistance::Between(S().playerColony.Centre(), slot->Coordinate().Centre());
      if (nearest == nullptr || distance < best || (distance == best && slot->ObjectId() < nearest->ObjectId())) {
        nearest = slot.get();
        best = distance;
      }
    }
    return nearest;
  }

  // The counter hull, as much of it as one march carries, sent at the nearest creature.
  int32_t SendHunt() {
    const Testing::SentHunt hunt = Testing::SendCounterHunt(S(), *database, Hunter);
    if (hunt.creature == nullptr) return 0;
    EXPECT_EQ(hunt.creature, Nearest());
    hullId = hunt.hull;
    return hunt.creature->ObjectId();
  }

  // The colony saved and loaded again at the clock's now.
  void SaveAndReload() {
    const GameSaveData save = colony->Save();
    const int64_t now = colony->clock.Clock().Now();
    colony = std::make_unique<Testing::SessionColony>(*database, now, save);
  }

  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  std::unique_ptr<Testing::SessionColony> colony;
  const char* hullId = nullptr;
};

TEST_F(CreatureHuntSessionTest, AHuntFromTheSearchToTheLootInStorage) {
  const int32_t fluxBefore = S().flux->Balance();
  const int32_t creatureId = SendHunt();
  ASSERT_GT(creatureId, 0);
  EXPECT_EQ(S().flux->Balance(), fluxBefore - 10);
  const int64_t arrival = S().fleet->Slots[Hunter].Travel->ArrivesAt;

  colony->clock.Advance(5);
  SaveAndReload();
  const FleetSlotSaveData& flying = S().fleet->Slots[Hunter];
  ASSERT_EQ(flying.State, FleetSlotState::Outbound);
  EXPECT_EQ(flying.Travel->ArrivesAt, arrival);
  EXPECT_EQ(S().hunts->HuntTargetOf(Hunter), creatureId);

  std::vector<Fleets::CreatureMissionResult> results;
  S().creatureCombat->MissionResolved().Subscribe(
      [&results](const Fleets::CreatureMissionResult& result) { results.push_back(result); });
  std::optional<FleetCargo> cargoHome;
  S().fleetTravel->MissionReturned().Subscribe(
      [&cargoHome](int32_t, FleetSlotSaveData& slot, int64_t) { cargoHome = slot.Cargo; });
  const ResourceDefinition* metal = database->GetResource("Metal");
  const ResourceDefinition* ionex = database->GetResource("Ionex");
  const double metalBefore = S().inventory->Get(metal);
  const double ionexBefore = S().inventory->Get(ionex);
  const int32_t inStockBefore = S().unitProduction->ReadyOf(hullId, 1);

  colony->clock.SetNow(arrival + Hour);
  colony->Tick();
  colony->Tick();

  ASSERT_EQ(results.size(), 1u);
  const Fleets::CreatureMissionResult& battle = results[0];
  ASSERT_TRUE(battle.IsResolved()) << *battle.Error;
  EXPECT_EQ(battle.ResolvedAt, arrival);
  EXPECT_TRUE(battle.Outcome == Combat::CombatOutcome::Victory ||
              battle.Outcome == Combat::CombatOutcome::VictoryByRetreat);
  EXPECT_TRUE(battle.CreatureKilled);
  ASSERT_TRUE(battle.Reward.has_value());
  EXPECT_GT(battle.Reward->Total(), 0);
  // The loot rode home aboard.
  ASSERT_TRUE(cargoHome.has_value());
  EXPECT_EQ(cargoHome->Metal, battle.Reward->Metal);
  EXPECT_EQ(cargoHome->Ionex, battle.Reward->Ionex);

  const World::CreatureSlot& creature = *S().world->FindSlot(creatureId);
  EXPECT_EQ(creature.ReadyAtTimestamp(), arrival + 2'700);
  EXPECT_TRUE(creature.IsOccupiedAt(colony->clock.Clock().Now()));

  // Debris where hulls were lost, as the battle says; a field when it is enough.
  if (battle.Debris.MeetsSpawnThreshold) {
    const Fleets::DebrisField* field = S().debrisFields->Find(battle.DebrisFieldId);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Coordinate(), creature.Coordinate());
    EXPECT_EQ(field->SpawnedAt(), arrival);
  } else {
    EXPECT_EQ(battle.DebrisFieldId, 0);
  }

  int32_t battles = 0;
  for (const MailMessageSaveData& message : S().mail->Messages())
    if (message.Battle) {
      ++battles;
      EXPECT_EQ(message.Timestamp, arrival);
      EXPECT_EQ(message.Battle->CreatureObjectId, creatureId);
      EXPECT_EQ(message.Battle->RewardMetal, battle.Reward->Metal);
      EXPECT_EQ(message.Battle->DebrisMetal, battle.Debris.Metal);
      EXPECT_EQ(message.Battle->FluxSpent, 10);
    }
  EXPECT_EQ(battles, 1);

  // Home: the survivors in stock, the loot in storage, the slot free.
  int32_t survivors = 0;
  for (const Combat::CombatReportSide& side : battle.Report.Sides)
    if (side.PlayerId == "player:local")
      for (const Combat::CombatReportGroup& group : side.Groups) survivors += group.Intact;
  const FleetSlotSaveData& home = S().fleet->Slots[Hunter];
  EXPECT_EQ(home.State, FleetSlotState::Empty);
  EXPECT_FALSE(home.Cargo.has_value());
  EXPECT_FALSE(home.Travel.has_value());
  EXPECT_EQ(S().unitProduction->ReadyOf(hullId, 1), inStockBefore + survivors);
  EXPECT_GE(S().inventory->Get(metal), metalBefore + battle.Reward->Metal - 1e-9);
  EXPECT_GE(S().inventory->Get(ionex), ionexBefore + battle.Reward->Ionex - 1e-9);

  // The store is what the save writes; a reload keeps the field and pays nothing twice.
  const GameSaveData saved = colony->Save();
  EXPECT_EQ(saved.Debris, S().debrisFields->Capture());
  SaveAndReload();
  colony->Tick();
  EXPECT_EQ(S().debrisFields->Capture(), saved.Debris);
  EXPECT_EQ(S().mail->Count(), static_cast<int32_t>(saved.Mail.Messages.size()));
}

TEST_F(CreatureHuntSessionTest, ACreatureKilledWhileTheFleetFliesOutSendsItHomeWithItsFlux) {
  const int32_t fluxBefore = S().flux->Balance();
  const int32_t creatureId = SendHunt();
  ASSERT_GT(creatureId, 0);
  colony->clock.Advance(3);
  S().world->FindSlot(creatureId)->MarkKilled(colony->clock.Clock().Now());
  colony->Tick();

  const FleetSlotSaveData& slot = S().fleet->Slots[Hunter];
  EXPECT_EQ(slot.State, FleetSlotState::Returning);
  EXPECT_EQ(S().flux->Balance(), fluxBefore);
  ASSERT_EQ(S().mail->Count(), 1);
  const MailMessageSaveData& notice = S().mail->Messages()[0];
  ASSERT_TRUE(notice.Missing.has_value());
  EXPECT_EQ(notice.Missing->Kind, TargetKind::Creature);
  EXPECT_EQ(notice.Missing->TargetId, creatureId);
  EXPECT_EQ(notice.Missing->FluxRefunded, 10);

  colony->clock.SetNow(slot.Travel->ArrivesAt);
  colony->Tick();
  colony->Tick();
  EXPECT_EQ(slot.State, FleetSlotState::Allocated);
  EXPECT_EQ(slot.Entries.size(), 1u);
  EXPECT_EQ(S().mail->Count(), 1);
  EXPECT_EQ(S().flux->Balance(), fluxBefore);
}

}  // namespace
}  // namespace QuarnHalvane::Session
