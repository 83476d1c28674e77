/*
 * Checks how play in a wired colony reaches the committee ledger: jobs, hunts, cargo returns and
 * signal returns go in through the session's services, and the tests read counters, score, jobs
 * and rewards back from the ledger state. A scoring test opens the local play seam first, then
 * builds the colony on a fake clock and unlocks the event. Timed work is scored by advancing the
 * clock and then calling Tick, while raised events count at once. The ledger lives inside the
 * quest progress, so a save of the colony carries it into a reload.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "committee/committee_ledger.h"
#include "committee/committee_runtime.h"
#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/exploration_save_data.h"
#include "core/save/fleet_save_data.h"
#include "core/save/quest_progress_save.h"
#include "core/world_distance.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/prologue_support.h"
#include "economy/items/resource_crate_owner.h"
#include "economy/research/research_manager.h"
#include "economy/units/unit_production_service.h"
#include "economy/wallet/diamond_wallet.h"
#include "engine/log/log.h"
#include "fleets/creature_combat_resolver.h"
#include "fleets/creature_mission_result.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_travel_service.h"
#include "fleets/world_gathering.h"
#include "quests/quest_runtime.h"
#include "quests/quest_service.h"
#include "session/session_test_support.h"
#include "session/wiring/committee_wiring.h"
#include "session/wiring/quests_wiring.h"
#include "session/wiring/world_gathering_wiring.h"
#include "testing/local_playtest_tools_seam.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

using Committee::CommitteeLedger;
using Committee::CommitteeRuntime;

// A Thursday morning, when builds, research and hunts all score.
constexpr int64_t Thursday = 20'832;
// Day 0 of the Unix epoch was a Thursday and 20,832 is 7 * 2,976, so this day is one too. The
// clock starts at 08:00 UTC, and the longest advance below, six hours, ends at 14:00, still inside
// the day that Counter reads.
constexpr int64_t Start = Thursday * 86'400 + 8 * 3'600;

// Swaps the seeded Command Centre for one of the given level in the same slot. The slot is copied
// out first, so the old instance is not read once it is removed. A failed ASSERT here leaves only
// this helper, not the test that called it.
void CommandCentreAt(SessionServices& s, int32_t level) {
  Economy::BuildingInstance* seeded = s.buildings->CommandCenterInstance();
  ASSERT_NE(seeded, nullptr);
  const Core::GridCell slot = seeded->SlotPosition();
  ASSERT_TRUE(s.buildings->Remove(seeded));
  s.buildings->Create(s.database->CommandCenter(), slot, level, Core::ConstructionState::Idle);
}

// Puts up an idle level 1 building in the next fixed slot without starting a construction, so it
// adds no job and no build minutes to the ledger. With no slot left, value() throws and the test
// fails.
void Place(SessionServices& s, const char* kind) {
  const Core::BuildingDefinition* definition = s.database->GetBuilding(kind);
  s.buildings->Create(definition, s.buildings->NextFixedSlot(definition).value(), 1, Core::ConstructionState::Idle);
}

// Gives -1 when the world has no Metal node. The strict comparison keeps the first of two nodes at
// the same distance.
int32_t NearestMetalNode(SessionServices& s) {
  int32_t nearest = -1;
  double best = 1e300;
  for (const World::AtlasEntry& node : WorldGatheringOf(s)->Nodes()) {
    const double distance = WorldDistance::Between(s.playerColony, node.Coordinate());
    if (node.ResourceId == "Metal" && distance < best) {
      best = distance;
      nearest = node.RuntimeId;
    }
  }
  return nearest;
}

class CommitteeSessionTest : public ::testing::Test {
 protected:
  CommitteeSessionTest() : database(Testing::ShippedDatabase()) { Engine::Log::SetEchoToStderr(false); }

  // A save is restored at Start as well, whatever time it was taken at, so a reload sets the clock
  // back to 08:00 of the same day.
  std::unique_ptr<Testing::SessionColony> Colony(const Core::GameSaveData* save = nullptr) {
    return save != nullptr ? std::make_unique<Testing::SessionColony>(*database, Start, *save)
                           : std::make_unique<Testing::SessionColony>(*database, Start);
  }
  // The event opened: Command Centre 5 and the prologue done.
  static void Unlock(Testing::SessionColony& colony) {
    CommandCentreAt(colony.services, 5);
    colony.services.prologue->Finish(colony.clock.Clock().Now());
  }
  // Reads Thursday's count whatever the clock says, so points booked on another day would not show
  // here.
  static double Counter(SessionServices& s, const char* key) {
    return CommitteeOf(s)->LocalLedger().Counter(Thursday, key).ToDouble();
  }

  // Colonies are built over a reference to this database, so the fixture holds it for as long as a
  // test body runs.
  std::shared_ptr<const Core::GameDatabase> database;
};

TEST_F(CommitteeSessionTest, TheRuntimeKeepsItsLedgerInTheQuestProgressAndItsPacksAreTheEventCrates) {
  auto colony = Colony();
  SessionServices& s = colony->services;
  CommitteeRuntime* runtime = CommitteeOf(s);
  ASSERT_NE(runtime, nullptr);
  EXPECT_TRUE(runtime->RulesLoaded());
  ASSERT_TRUE(s.quests->Committee().Ledger.has_value());
  // Compares addresses, not values: the ledger has to work on the very record in the quest
  // progress, since scores kept in a copy would not reach that record.
  EXPECT_EQ(&runtime->LocalLedger().State(), &*s.quests->Committee().Ledger);
  EXPECT_EQ(s.quests->Committee().Ledger->StartedAt, Start);

  // The pack is written straight into the ledger state, so finding it among the crates shows that
  // they are read from there.
  runtime->LocalLedger().State().Packs["shop:1:Overflow:0"] = runtime->LocalLedger().Pack(5, 30, 2);
  ASSERT_NE(s.eventCrates, nullptr);
  const auto packs = s.eventCrates->CratePacks();
  ASSERT_EQ(packs.size(), 1u);
  EXPECT_EQ(packs[0].Id, "shop:1:Overflow:0");
}

TEST_F(CommitteeSessionTest, WithoutLocalPlayAJobChangeScoresNothing) {
  auto colony = Colony();
  SessionServices& s = colony->services;
  // The event is unlocked here too, which leaves the missing local play as the one thing that
  // keeps the ledger empty.
  Unlock(*colony);
  ASSERT_NE(s.buildings->TryStartConstruction(database->GetBuilding("MetalMine")), nullptr);
  colony->clock.Advance(3'600);
  colony->Tick();
  EXPECT_TRUE(CommitteeOf(s)->LocalLedger().State().Jobs.empty());
  EXPECT_TRUE(CommitteeOf(s)->LocalLedger().State().Days.empty());
}

TEST_F(CommitteeSessionTest, ADayOfPlayScoresByTheShippedRulesAndARewardIsDeliveredOnceAcrossAReload) {
  Testing::LocalPlaytestToolsSeam::Open(true);
  auto colony = Colony();
  SessionServices& s = colony->services;
  Unlock(*colony);
  CommitteeRuntime& runtime = *CommitteeOf(s);

  // A construction: its full duration in minutes once it completes.
  Economy::BuildingInstance* mine = s.buildings->TryStartConstruction(database->GetBuilding("MetalMine"));
  ASSERT_NE(mine, nullptr);
  // Read while the mine is still being built, because after completion the next level is a
  // different one. The cast keeps part minutes: 90 seconds count as 1.5, not 1.
  const double buildMinutes = static_cast<double>(mine->NextLevelData()->constructionTimeSeconds) / 60;
  // The job is there before any Tick, so starting the construction is what records it.
  ASSERT_EQ(runtime.LocalLedger().State().Jobs.size(), 1u);

  // A research, started beside it.
  Place(s, "VoidReactor");
  Place(s, "ResearchCenter");
  const Core::ResearchDefinition* metal = database->GetResearch("R2_MetalProduction");
  ASSERT_TRUE(s.research->TryStartResearch(metal));
  const double researchMinutes = static_cast<double>(metal->GetLevel(1)->durationSeconds) / 60;

  colony->clock.Advance(6 * 3'600);
  colony->Tick();
  EXPECT_NEAR(Counter(s, "BuildComplete"), buildMinutes, 1e-9);
  EXPECT_NEAR(Counter(s, "ResearchComplete"), researchMinutes, 1e-9);
  EXPECT_TRUE(runtime.LocalLedger().State().Jobs.empty());

  // A hunt won scores its 40 points once, and the daily quest it completes its 200; a lost one
  // nothing.
  Fleets::CreatureMissionResult hunt;
  hunt.SlotIndex = 1;
  hunt.CreatureObjectId = 77;
  hunt.ResolvedAt = colony->clock.Clock().Now();
  hunt.CreatureKilled = true;
  // Taken before the hunts, so that only the difference is checked. The day's record exists
  // because the finished jobs made it; at() would throw without one.
  const Engine::Decimal before = runtime.LocalLedger().State().Days.at(Thursday).Score;
  const size_t questsBefore = runtime.LocalLedger().State().Days.at(Thursday).Quests.size();
  s.creatureCombat->MissionResolved().Raise(hunt);
  s.creatureCombat->MissionResolved().Raise(hunt);
  // Another creature means the lost hunt cannot pass for a repeat of the first two, so only its
  // result keeps it from scoring.
  hunt.CreatureObjectId = 78;
  hunt.CreatureKilled = false;
  s.creatureCombat->MissionResolved().Raise(hunt);
  EXPECT_EQ(Counter(s, "CreatureWin"), 1);
  EXPECT_EQ(runtime.LocalLedger().State().Days.at(Thursday).Quests.size() - questsBefore, 1u);
  EXPECT_EQ(runtime.LocalLedger().State().Days.at(Thursday).Score - before, Engine::Decimal(240));

  // A gathering return with cargo from a live mission.
  s.unitProduction->AddReady("Unit_Hauler", 1, 1);
  const std::vector<Fleets::FleetUnitRequest> haulers{{"Unit_Hauler", 1, 1}};
  ASSERT_EQ(s.fleetAllocation->TrySetComposition(0, haulers), Fleets::FleetAllocationResult::Success);
  ASSERT_EQ(WorldGatheringOf(s)->Send(0, NearestMetalNode(s)), std::nullopt);
  Core::FleetSlotSaveData& slot = *s.fleetAllocation->Slot(0);
  ASSERT_TRUE(slot.Travel.has_value());
  // The cargo is loaded by hand and the return raised without moving the clock, so Travel is still
  // set as it was by Send. The hold is filled to its full capacity.
  slot.Cargo = Core::FleetCargo{};
  slot.Cargo->Metal = WorldGatheringOf(s)->Capacity(0);
  s.fleetTravel->MissionReturned().Raise(0, slot, colony->clock.Clock().Now());
  EXPECT_GT(Counter(s, "ExternalGather"), 0);
  EXPECT_EQ(Counter(s, "QualifiedCargoReturn"), 1);

  // A reward claimed is delivered once, and not again after a reload.
  const int64_t velix = s.wallet->Balance();
  // The checks below follow 25 into the wallet, 3 into the Research speedups under key 5, and 1
  // into the diamond keys.
  runtime.LocalLedger().Reward("weekly:test", Thursday, 5, 10, 2, 3, 25, 1, "Research", 2, false);
  ASSERT_TRUE(runtime.Claim("weekly:test"));
  EXPECT_FALSE(runtime.Claim("weekly:test"));
  EXPECT_EQ(s.wallet->Balance(), velix + 25);
  EXPECT_EQ(s.quests->Journal().TypedSpeedups["Research"][5], 3);
  EXPECT_EQ(s.captains->Hall.DiamondKeys, 1);
  EXPECT_EQ(s.captains->Hall.PlatinumKeys, 2);

  const Core::GameSaveData save = colony->Save();
  // From here on s, runtime, mine and slot refer to a destroyed colony. The save was taken before,
  // and the checks go through r.
  colony.reset();
  auto reloaded = Colony(&save);
  SessionServices& r = reloaded->services;
  reloaded->Tick();
  // A delivery by hand on top of the Tick gives the reward a second chance to be paid again.
  CommitteeOf(r)->Deliver();
  EXPECT_EQ(r.wallet->Balance(), velix + 25);
  EXPECT_EQ(r.quests->Journal().TypedSpeedups["Research"][5], 3);
  EXPECT_EQ(r.captains->Hall.DiamondKeys, 1);
  EXPECT_TRUE(CommitteeOf(r)->LocalLedger().State().Rewards.at("weekly:test").Delivered);
  EXPECT_NEAR(Counter(r, "BuildComplete"), buildMinutes, 1e-9);
}

// The quests see signal returns and shared-world hunts the committee has no event of its own for.
TEST_F(CommitteeSessionTest, ASignalReturnTheQuestsCountScoresOnceInTheCommitteeLedger) {
  Testing::LocalPlaytestToolsSeam::Open(true);
  auto colony = Colony();
  SessionServices& s = colony->services;
  Unlock(*colony);
  Core::SignalMission mission;
  mission.Id = "signal-1";
  mission.Kind = Core::SignalKind::Creature;
  mission.Success = true;
  mission.CompletedAt = colony->clock.Clock().Now();
  ASSERT_NE(QuestRuntimeOf(s), nullptr);
  QuestRuntimeOf(s)->SignalReturned(mission, mission.CompletedAt);
  QuestRuntimeOf(s)->SignalReturned(mission, mission.CompletedAt);
  EXPECT_EQ(Counter(s, "SignalCombatWin"), 1);
  mission.Id = "signal-2";
  // The new Id rules out the repeat check, so it is Guided that keeps the count at 1.
  mission.Guided = true;
  QuestRuntimeOf(s)->SignalReturned(mission, mission.CompletedAt);
  EXPECT_EQ(Counter(s, "SignalCombatWin"), 1);
}

TEST_F(CommitteeSessionTest, ARepairLaneNeitherTracksAJobNorScoresAUnit) {
  Testing::LocalPlaytestToolsSeam::Open(true);
  auto colony = Colony();
  SessionServices& s = colony->services;
  Unlock(*colony);
  Place(s, "VoidReactor");
  Place(s, "SpaceShipyard");
  s.unitProduction->AddDamaged("Unit_Raider", 1, 2);
  ASSERT_EQ(s.unitProduction->TryStartRepair("Unit_Raider", 1, 2), Economy::UnitProductionResult::Success);
  // RunningJobs lists the work in progress and the ledger the work it has recorded; a repair
  // belongs in neither.
  EXPECT_TRUE(CommitteeWiring::RunningJobs(s).empty());
  EXPECT_TRUE(CommitteeOf(s)->LocalLedger().State().Jobs.empty());
  colony->clock.Advance(6 * 3'600);
  colony->Tick();
  EXPECT_EQ(Counter(s, "UnitComplete"), 0);

  // The same unit and numbers as the repair, so the kind of work is all that separates no job from
  // one job.
  ASSERT_EQ(s.unitProduction->TryStartProduction("Unit_Raider", 1, 2), Economy::UnitProductionResult::Success);
  const auto jobs = CommitteeWiring::RunningJobs(s);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_GT(jobs[0].second, 0);
  EXPECT_EQ(CommitteeOf(s)->LocalLedger().State().Jobs.size(), 1u);
}

}  // namespace
}  // namespace QuarnHalvane::Session
