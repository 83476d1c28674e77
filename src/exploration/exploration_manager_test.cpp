/*
 * Drives the manager's retired stage runs and its section handling over a hand-set clock: the
 * efficiency rules, banking by VIP level, launch refusals, the one-time migration, load repair and
 * the bounding of the network. A test loads or launches a run, moves the clock, calls Settle or
 * Collect, then reads the state back through the getters or ToSnapshot. The same Settle call banks
 * runs before AttachNetwork and books the one remaining run after it, so whether a test attaches
 * decides which half it exercises. Captain occupancy is read through an allocation service whose
 * source looks at the manager's live run.
 */
#include "exploration/exploration_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "captains/captain_allocation_service.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "core/save/wallet_save_data.h"
#include "economy/wallet/flux_service.h"
#include "engine/log/log.h"
#include "exploration/exploration_captain_source.h"
#include "exploration/exploration_schedule.h"
#include "exploration/exploration_stages.h"
#include "fleets/captain_bonuses.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Exploration {
namespace {

using Core::ExplorationMissionSaveData;
using Core::ExplorationSaveData;

constexpr int64_t Start = 1'767'000'000;
// One run's length, 14,400 s. Tests step to one second before a multiple of it and then onto it,
// since a run counts from the exact second it is complete.
constexpr int64_t Hours4 = ExplorationSchedule::MissionSeconds;

// A manager over a hand-driven clock, its flux full, with a roster of one captain on the active
// roster and one owned but benched, and a fleet of ready scouts.
struct Colony {
  // The declaration order matters: flux takes the clock's address, and the manager keeps
  // references to both, so the clock must be built first and the manager last.
  Testing::FakeClock time{Start, Start};
  Economy::FluxService flux{&time.Clock()};
  ExplorationManager manager{time.Clock(), flux};
  Core::CaptainRosterSaveData roster;
  Core::FleetSaveData fleet;

  Colony() {
    flux.StartNew(Start);
    for (const char* id : {"CAP_A01", "CAP_B01"}) {
      Core::CaptainSaveData captain;
      captain.CaptainId = id;
      captain.Level = 1;
      roster.Owned.push_back(captain);
    }
    roster.ActiveRoster = {"CAP_A01"};
    // Three ready scouts of tier 2, with tier 2 unlocked. Ownership is checked per tier, so asking
    // for tier 1 finds no ship even though a higher one is there.
    fleet.Inventory.push_back({.UnitId = "Scout", .Tier = 2, .ReadyCount = 3, .DamagedCount = 0, .LegacyCount = {}});
    fleet.UnlockedTiers.push_back({.UnitId = "Scout", .HighestTier = 2});
  }

  // An old save's section: a run of `stage` started at `started` with `banked` runs banked.
  void LoadRun(int64_t started, int32_t banked, int32_t stage = 2) {
    ExplorationSaveData section;
    // Stages 1 to 3 are open, so the default stage 2 lies below the highest and a run of stage 3
    // is the one that can open the next.
    section.HighestUnlockedStage = 3;
    // An efficiency of 1.25 is above the full threshold, so the run counts as a full success when
    // it is collected.
    section.Active = ExplorationMissionSaveData{"CAP_A01", "Scout", 2, stage, started, 1.25};
    section.CompletedUncollected = banked;
    // The manager takes a copy, so the local section may go out of scope here. Loading also
    // repairs it, so the values passed in must already be sound to survive unchanged.
    manager.LoadFromSnapshot(&section);
  }

  // The defaults describe a launch that succeeds on a new colony, so a test spoils one argument to
  // reach one refusal. Speed 10 alone makes 40 of the 45 required, about 0.89, which is only a
  // partial success but enough to start.
  ExplorationActionResult CanLaunch(int32_t stage = 1, const char* captain = "CAP_A01", double speed = 10,
                                    int32_t tier = 2, const Captains::CaptainAllocationService* allocations = nullptr) {
    return manager.CanLaunch("Scout", tier, speed, 0, 0, stage, captain, &roster, &fleet, &fleet.ActiveFleet,
                             allocations);
  }
};

TEST(ExplorationManagerTest, TheStageRulesFollowPowerRequirementAndThresholds) {
  // Speed 10, health 100 and attack 20 make 65 before the captain's growth.
  for (int level : {1, 2, 50, 300}) {
    EXPECT_DOUBLE_EQ(ExplorationManager::EfficiencyOf(10, 100, 20, level, 1),
                     65.0 / 45.0 * Fleets::CaptainBonuses::LevelMultiplier(level))
        << level;
  }
  // Stage 0 is treated as stage 1. Each later stage multiplies the requirement by 1.2756, so stage
  // 3 asks for 45 × 1.2756 × 1.2756, about 73.2.
  EXPECT_DOUBLE_EQ(ExplorationStages::RequirementFor(0), 45.0);
  EXPECT_DOUBLE_EQ(ExplorationStages::RequirementFor(3), 45.0 * 1.2756 * 1.2756);
  // Negative power gives an efficiency of 0, not a negative one.
  EXPECT_EQ(ExplorationManager::EfficiencyOf(0, 0, -5, 1, 1), 0);

  // The thresholds lie a millionth below 0.6 and 1, which absorbs rounding; a ten-millionth less
  // falls into the lower outcome. The scale is 0 when locked, otherwise the efficiency itself,
  // capped at 1.
  const struct {
    double efficiency;
    StageOutcome outcome;
    double scale;
  } cases[] = {{0.5999989, StageOutcome::Locked, 0},
               {0.599999, StageOutcome::Partial, 0.599999},
               {0.9999989, StageOutcome::Partial, 0.9999989},
               {0.999999, StageOutcome::Full, 0.999999},
               {1.5, StageOutcome::Full, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(ExplorationStages::OutcomeFor(c.efficiency), c.outcome) << c.efficiency;
    EXPECT_EQ(ExplorationStages::Unlocks(c.efficiency), c.outcome == StageOutcome::Full) << c.efficiency;
    EXPECT_DOUBLE_EQ(ExplorationStages::RewardScaleFor(c.efficiency), c.scale) << c.efficiency;
  }
  EXPECT_FALSE(ExplorationStages::RewardsAreAuthored());
  EXPECT_EQ(ExplorationStages::RewardFor(11, 1), 0);
}

TEST(ExplorationManagerTest, TheVipLevelDecidesHowManyRunsAndHowLongAnAbsenceBanks) {
  // The number of runs is the cap divided by 14,400 s, rounded down: 36,000 s at VIP 4 is two and
  // a half runs and banks two, the same as 28,800 s at VIP 0.
  const struct {
    int32_t vip;
    int32_t runs;
    int64_t cap;
  } cases[] = {{0, 2, 28'800}, {3, 2, 28'800},  {4, 2, 36'000}, {6, 2, 36'000},
               {7, 3, 43'200}, {11, 3, 43'200}, {12, 4, 57'600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vip);
    EXPECT_EQ(ExplorationSchedule::CapSecondsFor(c.vip), c.cap);
    EXPECT_EQ(ExplorationSchedule::MaxStoredFor(c.vip), c.runs);
    Colony colony;
    colony.LoadRun(Start, 0);
    colony.time.Advance(Hours4 - 1);
    EXPECT_EQ(colony.manager.Settle(c.vip), 0);
    colony.time.Advance(1);
    EXPECT_EQ(colony.manager.Settle(c.vip), 1);
    // Settle returns only newly banked runs, so a second call at the same moment gives 0.
    EXPECT_EQ(colony.manager.Settle(c.vip), 0);
    colony.time.Advance(10 * Hours4);
    // Eleven runs' time has now passed since the start, but the total stops at the VIP limit. One
    // was banked before, so at VIP 12, with room for four, this call adds three.
    EXPECT_EQ(colony.manager.Settle(c.vip), c.runs - 1);
    EXPECT_EQ(colony.manager.CompletedUncollected(), c.runs);

    // Collecting carries the unfinished part of the current run; time past the cap is lost.
    const int64_t elapsed = 11 * Hours4;
    EXPECT_EQ(colony.manager.Collect(c.vip), 0);  // the table pays nothing
    EXPECT_EQ(colony.manager.CompletedUncollected(), 0);
    EXPECT_EQ(colony.manager.Active()->StartedTimestamp,
              Start + elapsed - ExplorationSchedule::CarrySeconds(elapsed, c.vip));
  }
  EXPECT_EQ(ExplorationSchedule::BankableSeconds(0, 12), 0);
}

TEST(ExplorationManagerTest, CollectingAFullRunUnlocksTheNextStage) {
  Colony colony;
  colony.LoadRun(Start, 0, 3);
  colony.time.Advance(Hours4);
  // No Settle comes first, so Collect has to bank the finished run itself before it can unlock
  // stage 4.
  colony.manager.Collect(0);
  EXPECT_EQ(colony.manager.HighestUnlockedStage(), 4);
  // A run below the highest stage unlocks nothing.
  Colony lower;
  lower.LoadRun(Start, 0, 2);
  lower.time.Advance(Hours4);
  lower.manager.Collect(0);
  EXPECT_EQ(lower.manager.HighestUnlockedStage(), 3);
}

TEST(ExplorationManagerTest, ALaunchTakesTheFirstRefusalThatAppliesAndPaysItsFlux) {
  Colony colony;
  Captains::CaptainAllocationService allocations;
  ExplorationCaptainSource source(&colony.manager);
  allocations.AddSource(&source);
  using R = ExplorationActionResult;
  EXPECT_EQ(colony.CanLaunch(1, "CAP_X99"), R::UnknownCaptain);
  EXPECT_EQ(colony.CanLaunch(1, ""), R::UnknownCaptain);
  EXPECT_EQ(colony.CanLaunch(1, "CAP_B01"), R::CaptainNotOnRoster);
  // A new section has only stage 1 open, so stage 2 is refused, and stage 0 gets the same answer
  // as being outside the range.
  EXPECT_EQ(colony.CanLaunch(2), R::StageNotUnlocked);
  EXPECT_EQ(colony.CanLaunch(0), R::StageNotUnlocked);
  EXPECT_EQ(colony.CanLaunch(1, "CAP_A01", 10, 1), R::UnitNotOwned);
  colony.fleet.UnlockedTiers[0].HighestTier = 1;
  EXPECT_EQ(colony.CanLaunch(), R::TierNotUnlocked);
  colony.fleet.UnlockedTiers[0].HighestTier = 2;
  // Speed 6 alone makes 24 of the 45 the first stage asks for.
  EXPECT_EQ(colony.CanLaunch(1, "CAP_A01", 6), R::NotStrongEnough);
  // Speed counts four points: 6.75 makes 27 of 45, exactly 0.6, just over the partial threshold,
  // while 6 makes 24, about 0.53.
  EXPECT_EQ(colony.CanLaunch(1, "CAP_A01", 6.75), R::Success);
  // Without an allocation service the check falls back on the active fleet's own captain. The
  // service passed below knows only the exploration source, which has no run yet, so it reports
  // the captain free despite this assignment.
  colony.fleet.ActiveFleet.AssignedCaptainId = "CAP_A01";
  EXPECT_EQ(colony.CanLaunch(), R::CaptainAlreadyDeployed);
  // With the authority, it alone decides.
  EXPECT_EQ(colony.CanLaunch(1, "CAP_A01", 10, 2, &allocations), R::Success);
  colony.fleet.ActiveFleet.AssignedCaptainId.reset();

  Core::FluxSaveData poor = Core::FluxSaveData::Fresh(Start);
  // One short of the 10 flux a launch costs.
  poor.Current = 9;
  colony.flux.LoadFrom(&poor, Start);
  EXPECT_EQ(colony.CanLaunch(), R::NotEnoughFlux);
  EXPECT_FALSE(colony.manager.TryLaunch("Scout", 2, 10, 100, 20, 1, "CAP_A01", &colony.roster, &colony.fleet,
                                        &colony.fleet.ActiveFleet, &allocations));
  colony.flux.StartNew(Start);

  ASSERT_TRUE(colony.manager.TryLaunch("Scout", 2, 10, 100, 20, 1, "CAP_A01", &colony.roster, &colony.fleet,
                                       &colony.fleet.ActiveFleet, &allocations));
  // A full balance of 500 less the launch cost of 10.
  EXPECT_EQ(colony.flux.Balance(), 490);
  EXPECT_DOUBLE_EQ(colony.manager.Active()->Efficiency, ExplorationManager::EfficiencyOf(10, 100, 20, 1, 1));
  EXPECT_EQ(colony.manager.Active()->StartedTimestamp, Start);
  EXPECT_EQ(colony.CanLaunch(), R::AlreadyRunning);
  // Nobody registers the captain: the source reads the manager's active run, so the launch shows
  // up here at once and Recall frees the captain just by clearing that run.
  EXPECT_EQ(allocations.Find("CAP_A01"),
            (Captains::CaptainAllocation{Captains::CaptainOwnerKind::Exploration, "CAP_A01"}));
  colony.manager.Recall();
  EXPECT_TRUE(allocations.IsFree("CAP_A01"));
}

// An old save whose run banked two runs: migrated once, then the run lives on until it has run
// four hours from its moved start, is booked once, and its captain is free again.
TEST(ExplorationManagerTest, AMigratedRunIsBookedOnceWhenItEndsAndFreesItsCaptain) {
  // Migration moves the start forward by the banked runs' time, but not past now. Nine hours ago
  // with two banked moves 8 hours, leaving the run one hour in; five hours ago can move only 5, so
  // the run begins afresh at Start.
  const struct {
    const char* name;
    int64_t startedAgo;
    int64_t moved;
  } cases[] = {
      {"banked in full", 9 * 3'600, 2 * Hours4},
      {"less time than it banked", 5 * 3'600, 5 * 3'600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Colony colony;
    Captains::CaptainAllocationService allocations;
    ExplorationCaptainSource source(&colony.manager);
    allocations.AddSource(&source);
    colony.LoadRun(Start - c.startedAgo, 2);
    colony.manager.AttachNetwork(4242, {});
    const Core::SignalNetworkSave& network = colony.manager.ToSnapshot().Network;
    EXPECT_TRUE(network.LegacyMigrated);
    EXPECT_FALSE(network.LegacyFinished);
    EXPECT_EQ(network.Seed, 4242);
    EXPECT_EQ(network.LegacyReward, 0);
    EXPECT_EQ(colony.manager.CompletedUncollected(), 0);
    const int64_t movedStart = Start - c.startedAgo + c.moved;
    EXPECT_EQ(colony.manager.Active()->StartedTimestamp, movedStart);

    // Attaching again changes nothing.
    const ExplorationSaveData migrated = colony.manager.ToSnapshot();
    // The different seed shows that a second attach is ignored: the section must keep 4242.
    colony.manager.AttachNetwork(7, {});
    EXPECT_EQ(colony.manager.ToSnapshot(), migrated);

    // No stage can start any more, not even the first.
    for (int32_t stage : {1, 2, 3}) EXPECT_EQ(colony.CanLaunch(stage), ExplorationActionResult::StageNotUnlocked);

    colony.time.SetNow(movedStart + Hours4 - 1);
    EXPECT_EQ(colony.manager.Settle(12), 0);
    EXPECT_TRUE(colony.manager.IsRunning());
    EXPECT_EQ(allocations.Find("CAP_A01").Kind, Captains::CaptainOwnerKind::Exploration);
    colony.time.Advance(1);
    // The run is booked by this call, but after the migration Settle returns 0 regardless. VIP 12
    // would allow four stored runs; here it has no effect.
    EXPECT_EQ(colony.manager.Settle(12), 0);
    EXPECT_FALSE(colony.manager.IsRunning());
    EXPECT_TRUE(colony.manager.ToSnapshot().Network.LegacyFinished);
    EXPECT_TRUE(allocations.IsFree("CAP_A01"));
    // Booked once; only the network's settled time moves on.
    ExplorationSaveData booked = colony.manager.ToSnapshot();
    colony.time.Advance(Hours4);
    colony.manager.Settle(12);
    // The clock now stands two run lengths after the moved start. Patching this one field lets the
    // comparison of whole sections catch any other change.
    booked.Network.SettledAt = movedStart + 2 * Hours4;
    EXPECT_EQ(colony.manager.ToSnapshot(), booked);
  }

  // A section without a run is finished at once.
  Colony idle;
  idle.manager.AttachNetwork(1, {});
  EXPECT_TRUE(idle.manager.ToSnapshot().Network.LegacyFinished);
}

TEST(ExplorationManagerTest, ALoadedSectionIsRepaired) {
  // A stage outside 1 to 10, or an efficiency that is not finite and above 0, drops the run
  // together with its banked count. Otherwise values are clamped: tier to 1 to 10, banked runs to
  // 0 to 4, and a start that is absent or ahead becomes now.
  const struct {
    const char* name;
    int32_t stage;
    double efficiency;
    int32_t tier;
    int64_t started;
    int32_t banked;
    bool kept;
    int32_t keptTier;
    int64_t keptStart;
    int32_t keptBanked;
  } cases[] = {
      {"sound", 2, 1.2, 3, Start - 10, 1, true, 3, Start - 10, 1},
      {"stage 11", 11, 1.2, 3, Start - 10, 1, false, 0, 0, 0},
      {"stage 0", 0, 1.2, 3, Start - 10, 1, false, 0, 0, 0},
      {"efficiency 0", 2, 0, 3, Start - 10, 1, false, 0, 0, 0},
      {"efficiency NaN", 2, std::numeric_limits<double>::quiet_NaN(), 3, Start - 10, 1, false, 0, 0, 0},
      {"tier 14, nine banked", 2, 1.2, 14, Start - 10, 9, true, 10, Start - 10, 4},
      {"tier 0, banked below 0", 2, 1.2, 0, Start - 10, -3, true, 1, Start - 10, 0},
      {"a start ahead", 2, 1.2, 3, Start + 50, 1, true, 3, Start, 1},
      {"no start", 2, 1.2, 3, 0, 1, true, 3, Start, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::LogCapture log;
    Colony colony;
    ExplorationSaveData section;
    section.HighestUnlockedStage = 14;
    section.Active = ExplorationMissionSaveData{"CAP_A01", "Scout", c.tier, c.stage, c.started, c.efficiency};
    section.CompletedUncollected = c.banked;
    colony.manager.LoadFromSnapshot(&section);
    EXPECT_EQ(colony.manager.HighestUnlockedStage(), 10);
    ASSERT_EQ(colony.manager.IsRunning(), c.kept);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[ExplorationManager] Saved run has no payable shape"),
              c.kept ? 0 : 1);
    if (!c.kept) {
      EXPECT_EQ(colony.manager.CompletedUncollected(), 0);
      continue;
    }
    EXPECT_EQ(colony.manager.Active()->Tier, c.keptTier);
    EXPECT_EQ(colony.manager.Active()->StartedTimestamp, c.keptStart);
    EXPECT_EQ(colony.manager.CompletedUncollected(), c.keptBanked);
  }

  Colony colony;
  ExplorationSaveData low;
  low.HighestUnlockedStage = -2;
  // Banked runs belong to an active run; without one the count is cleared, even though 3 is within
  // range.
  low.CompletedUncollected = 3;
  colony.manager.LoadFromSnapshot(&low);
  EXPECT_EQ(colony.manager.HighestUnlockedStage(), 1);
  EXPECT_EQ(colony.manager.CompletedUncollected(), 0);
  colony.manager.LoadFromSnapshot(nullptr);
  EXPECT_EQ(colony.manager.ToSnapshot(), ExplorationSaveData{});
}

// The local network is bounded at every settle; a server's copy is left whole.
TEST(ExplorationManagerTest, SettlingBoundsTheLocalNetworkOnly) {
  for (bool server : {false, true}) {
    SCOPED_TRACE(server);
    Colony colony;
    ExplorationSaveData section;
    for (int i = 1; i <= 40; ++i) {
      Core::SignalMission mission;
      mission.Id = "local:signal:" + std::to_string(i);
      // Start falls on day 20,451, so these missions date from day 20,441 and, already expired,
      // are old enough to be removed.
      mission.Day = Start / 86'400 - 10;
      mission.Phase = Core::SignalPhase::Expired;
      section.Network.Missions.push_back(mission);
    }
    colony.manager.LoadFromSnapshot(&section);
    // The section did not set a sequence; loading brings it to 40, the number in the last
    // mission's id.
    EXPECT_EQ(colony.manager.ToSnapshot().Network.Sequence, 40);
    colony.manager.Settle(0);
    EXPECT_EQ(colony.manager.ToSnapshot().Network.Missions.size(), 40u) << "not attached yet";
    colony.manager.AttachNetwork(1, {}, [server] { return server; });
    colony.manager.Settle(0);
    EXPECT_EQ(colony.manager.ToSnapshot().Network.Missions.size(), server ? 40u : 0u);
    // The sequence stays at 40 even when the list has been emptied, so it does not depend on the
    // missions still held.
    EXPECT_EQ(colony.manager.ToSnapshot().Network.Sequence, 40);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Exploration
