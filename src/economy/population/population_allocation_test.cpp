/*
 * Runs the population split against a real building manager and inventory, with a fake clock, a
 * fake production that holds the modifiers and a recorder in place of research. A test creates a
 * Command Centre at some level through Allocation, sets and confirms a draft or loads a saved
 * split, then reads the effect from the published modifiers, the ends of running jobs and the
 * recorded calls. Time moves when a test sets or advances the clock, and the test then asks the
 * manager to complete what has ended. Loops that need a new Command Centre first clear the
 * allocation and the buildings, as their passes share one fixture.
 */
#include "economy/population/population_allocation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/countdown.h"
#include "core/modifiers/production_modifier.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/modifier_service.h"
#include "economy/production/resource_inventory.h"
#include "economy/research/running_research.h"
#include "engine/log/log.h"
#include "testing/building_test_data.h"
#include "testing/fake_building_production.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Economy {
namespace {

using Core::ConstructionState;
using Core::Countdown;
using Core::ModifierTarget;
using Core::PopulationAllocationSave;
using Core::PopulationShares;
using Engine::LogLevel;

constexpr int64_t Now = 1'700'000'000;

// The order is Workers, Engineers, Scientists, Nurses, Military, and the numbers are passed on
// unchecked, so a test can also build splits that are out of range or do not total 100.
PopulationShares Shares(int32_t workers, int32_t engineers, int32_t scientists, int32_t nurses, int32_t military) {
  return PopulationShares{workers, engineers, scientists, nurses, military};
}

struct RecordingResearch final : IRunningResearch {
  void RescaleRemainingResearch(int64_t timestamp, float previous, float next) override {
    calls.push_back({timestamp, previous, next});
  }
  struct Call {
    int64_t timestamp;
    double previous;
    double next;
  };
  std::vector<Call> calls;
};

// A colony with a Command Centre at the level a test asks for and a workshop to keep a builder
// busy; the allocation's settle action is counted.
class PopulationAllocationTest : public ::testing::Test {
 protected:
  PopulationAllocationTest() {
    Engine::Log::SetEchoToStderr(false);
    commandCentreKind = &data.AddCommandCenter(30, {10, 10});
    workshopKind = &data.AddKind("Workshop", 30, 1.0);
    // The Command Centre and the workshop are under upgrade at the same time in one test, which
    // takes a second builder.
    manager.SetSecondBuilderOwned(true);
  }

  PopulationAllocation& Allocation(int32_t commandCentreLevel) {
    // The Command Centre has to exist first, because the allocation reads its level while it is
    // constructed. The reference returned is good until the allocation is reset or replaced.
    commandCentre = &manager.Create(commandCentreKind, {10, 10}, commandCentreLevel, ConstructionState::Idle);
    allocation =
        std::make_unique<PopulationAllocation>(&clock.Clock(), &manager, &production, &research, [this] { ++settles; });
    return *allocation;
  }
  // The additive share of the allocation's entry for the target, or 0 without one.
  double Share(ModifierTarget target) {
    // The share comes back from a multiplier stored as float, for example 1.02, so callers allow a
    // difference of 1e-6.
    for (const Core::ProductionModifier& modifier : production.ModifierService().All())
      if (modifier.SourceId() == PopulationAllocation::Source && modifier.Target() == target)
        return modifier.AdditiveValue();
    return 0;
  }
  int32_t Entries() {
    int32_t count = 0;
    for (const Core::ProductionModifier& modifier : production.ModifierService().All())
      count += modifier.SourceId() == PopulationAllocation::Source ? 1 : 0;
    return count;
  }
  BuildingInstance& Workshop(int64_t endsAfter) {
    BuildingInstance& workshop = manager.Create(workshopKind, {0, 0}, 1, ConstructionState::Idle);
    // The countdown starts at Now whatever the clock says; a test that has advanced the clock
    // first would get a job already partly done.
    workshop.StartUpgrade(Countdown(Now, Now + endsAfter));
    return workshop;
  }

  Testing::BuildingTestData data;
  Testing::FakeClock clock{Now};
  Testing::FakeBuildingProduction production{&clock.Clock()};
  ResourceInventory inventory{&data.Database(), &clock.Clock()};
  BuildingManager manager{&data.Database(), &clock.Clock(), &inventory, &production, nullptr};
  RecordingResearch research;
  Core::BuildingDefinition* commandCentreKind = nullptr;
  Core::BuildingDefinition* workshopKind = nullptr;
  BuildingInstance* commandCentre = nullptr;
  // Declared after the manager and so destroyed before it, as its destructor unsubscribes from the
  // manager. The clock, production and research it points to outlive it as well.
  std::unique_ptr<PopulationAllocation> allocation;
  int settles = 0;
};

TEST_F(PopulationAllocationTest, TheChecksAnswerInTheirOrder) {
  struct Case {
    int32_t level;
    PopulationShares draft;
    PopulationApplyResult expected;
  };
  const Case cases[] = {
      // Locked comes before everything, even a draft that is not a split at all.
      {9, Shares(60, 50, 0, 0, 0), PopulationApplyResult::Locked},
      {9, Shares(100, 0, 0, 0, 0), PopulationApplyResult::Locked},
      {10, Shares(60, 50, 0, 0, 0), PopulationApplyResult::InvalidShares},
      {10, Shares(90, 0, 0, 10, 0), PopulationApplyResult::UnsupportedRole},
      {10, Shares(0, 0, 0, 0, 0), PopulationApplyResult::InvalidShares},
      // A total other than 100 is invalid before it is a Nurses split.
      {10, Shares(50, 0, 0, 10, 0), PopulationApplyResult::InvalidShares},
      {10, Shares(100, 0, 0, 0, 0), PopulationApplyResult::Success},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << ", Workers " << c.draft.Workers);
    commandCentre = nullptr;
    allocation.reset();
    // Works on a copy of the pointers, so removing a building cannot disturb the loop.
    for (BuildingInstance* building : std::vector<BuildingInstance*>(manager.GetAll())) manager.Remove(building);
    PopulationAllocation& split = Allocation(c.level);
    split.SetDraft(c.draft);
    EXPECT_EQ(split.CanConfirm(), c.expected);
    EXPECT_EQ(split.Confirm(), c.expected);
    EXPECT_EQ(split.Confirmed(), c.expected == PopulationApplyResult::Success);
    // A refused confirmation does not even settle the colony.
    EXPECT_EQ(settles, c.expected == PopulationApplyResult::Success ? 1 : 0);
    settles = 0;
  }
}

TEST_F(PopulationAllocationTest, AConfirmedSplitWaitsThirtyMinutesAndAnEqualDraftIsUnchanged) {
  PopulationAllocation& split = Allocation(12);
  ASSERT_TRUE(split.SetDraft(Shares(50, 50, 0, 0, 0)));
  ASSERT_EQ(split.Confirm(), PopulationApplyResult::Success);
  EXPECT_EQ(split.ReadyAt(), Now + 1800);
  EXPECT_EQ(split.Active(), Shares(50, 50, 0, 0, 0));

  // The new draft differs from the split in force, so the refusal at 600 seconds is due to the
  // waiting time alone.
  split.SetDraft(Shares(0, 100, 0, 0, 0));
  clock.Advance(600);
  EXPECT_EQ(split.Confirm(), PopulationApplyResult::CoolingDown);
  EXPECT_EQ(split.Active(), Shares(50, 50, 0, 0, 0));
  // Exactly at ReadyAt the wait is over, because only an earlier time is refused. Hence the equal
  // draft gets as far as Unchanged; the next confirmation sets 1,800 + 1,800 = 3,600.
  clock.SetNow(Now + 1800);
  split.RevertDraft();
  EXPECT_EQ(split.Draft(), split.Active());
  EXPECT_EQ(split.Confirm(), PopulationApplyResult::Unchanged);
  split.SetDraft(Shares(0, 100, 0, 0, 0));
  EXPECT_EQ(split.Confirm(), PopulationApplyResult::Success);
  EXPECT_EQ(split.ReadyAt(), Now + 3600);
  EXPECT_NEAR(Share(ModifierTarget::ConstructionSpeed), 0.02, 1e-6);
  EXPECT_EQ(Share(ModifierTarget::ResourceProduction), 0.0);
}

TEST_F(PopulationAllocationTest, TheDraftTakesOnlySharesWithinRange) {
  PopulationAllocation& split = Allocation(10);
  int changes = 0;
  split.Changed().Subscribe([&changes] { ++changes; });
  EXPECT_FALSE(split.SetDraft(nullptr));
  EXPECT_FALSE(split.SetDraft(Shares(101, 0, 0, 0, 0)));
  EXPECT_FALSE(split.SetDraft(Shares(50, 0, 0, 0, -1)));
  EXPECT_EQ(split.Draft(), Shares(100, 0, 0, 0, 0));
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(split.SetDraft(Shares(60, 50, 0, 0, 0)));
  EXPECT_EQ(changes, 1);
  // Before the first confirmation the draft goes back to all Workers.
  split.RevertDraft();
  EXPECT_EQ(split.Draft(), Shares(100, 0, 0, 0, 0));
}

// Command Centre 22 (pool 0.06) with Workers 50, Scientists 30 and Military 20.
TEST_F(PopulationAllocationTest, TheSharesOfTheLevelTwentyTwoExample) {
  PopulationAllocation& split = Allocation(22);
  EXPECT_DOUBLE_EQ(split.Pool(), 0.06);
  // 0.06 × 50 / 100 = 0.03, 0.06 × 30 / 100 = 0.018 and 0.06 × 20 / 100 = 0.012. Engineers and
  // Nurses have no share and so no entry, which leaves three.
  split.SetDraft(Shares(50, 0, 30, 0, 20));
  ASSERT_EQ(split.Confirm(), PopulationApplyResult::Success);
  EXPECT_NEAR(Share(ModifierTarget::ResourceProduction), 0.03, 1e-6);
  EXPECT_NEAR(Share(ModifierTarget::ResearchSpeed), 0.018, 1e-6);
  EXPECT_NEAR(Share(ModifierTarget::ColonyDefense), 0.012, 1e-6);
  EXPECT_EQ(Entries(), 3);
  const float researchSpeed = production.ModifierService().GetMultiplier(ModifierTarget::ResearchSpeed, Now);
  // The research port is told of the new research speed; construction speed stayed.
  ASSERT_EQ(research.calls.size(), 1u);
  EXPECT_EQ(research.calls[0].timestamp, Now);
  EXPECT_DOUBLE_EQ(research.calls[0].previous, 1.0);
  EXPECT_DOUBLE_EQ(research.calls[0].next, researchSpeed);
  // Covers both sides of the steps at 10, 15 and 30; levels beyond the last step keep 0.10.
  const std::pair<int32_t, double> pools[] = {{0, 0.0},   {9, 0.0},   {10, 0.02}, {14, 0.02}, {15, 0.04},
                                              {20, 0.06}, {25, 0.08}, {29, 0.08}, {30, 0.10}, {99, 0.10}};
  for (const auto& [level, pool] : pools) EXPECT_DOUBLE_EQ(PopulationAllocation::PoolAt(level), pool) << level;
}

TEST_F(PopulationAllocationTest, ConfirmingSettlesFirstAndRescalesTheRunningConstructions) {
  PopulationAllocation& split = Allocation(10);
  BuildingInstance& workshop = Workshop(1000);
  // The job began at Now and the split takes force 100 seconds later: only the remaining 900
  // seconds are shortened, the 100 already worked stay as they are.
  clock.Advance(100);
  split.SetDraft(Shares(0, 100, 0, 0, 0));
  ASSERT_EQ(split.Confirm(), PopulationApplyResult::Success);
  EXPECT_EQ(settles, 1);
  // 900 s left at speed 1 become ⌈900 / 1.02⌉ = 883 s.
  EXPECT_EQ(workshop.ConstructionCountdown().StartTimestamp(), Now);
  EXPECT_EQ(workshop.ConstructionCountdown().EndTimestamp(), Now + 100 + 883);
}

// Command Centre 14 → 15 doubles every share at the completion second, and the running jobs
// are rescaled then, whether the upgrade completes in a tick or inside a time away.
TEST_F(PopulationAllocationTest, TheCommandCentreReachingFifteenDoublesTheSharesAtItsCompletion) {
  // The first pass leaves its modifiers in the production fake; confirming in the second replaces
  // them, as both use the same source.
  for (const bool away : {false, true}) {
    SCOPED_TRACE(away ? "time away" : "tick");
    commandCentre = nullptr;
    allocation.reset();
    for (BuildingInstance* building : std::vector<BuildingInstance*>(manager.GetAll())) manager.Remove(building);
    clock.SetNow(Now);
    PopulationAllocation& split = Allocation(14);
    split.SetDraft(Shares(50, 50, 0, 0, 0));
    ASSERT_EQ(split.Confirm(), PopulationApplyResult::Success);
    EXPECT_NEAR(Share(ModifierTarget::ResourceProduction), 0.01, 1e-6);
    commandCentre->StartUpgrade(Countdown(Now, Now + 100));
    BuildingInstance& workshop = Workshop(1000);
    std::vector<std::string> completions;
    const uint64_t token = manager.ConstructionCompleted().Subscribe(
        [&completions](const std::string& key, int64_t at) { completions.push_back(key + "@" + std::to_string(at)); });
    double sharesAtCompletion = 0;
    // Subscribed after the allocation's own handler, this one expects the doubled share to be
    // published by the time it reads. The comparison with the time leaves out other boundaries,
    // such as one for the workshop's own completion.
    const uint64_t boundary = manager.CompletionBoundaryReached().Subscribe([&](int64_t at) {
      if (at == Now + 100) sharesAtCompletion = Share(ModifierTarget::ResourceProduction);
    });

    // 900 s left at 1.01 take ⌈900 × 1.01 / 1.02⌉ = 892 s at 1.02.
    if (away) {
      // 5,000 seconds also cover the workshop's new end at 992, so both jobs complete, the Command
      // Centre first.
      clock.Advance(5000);
      manager.ReconcileOfflineProgress();
      ASSERT_EQ(completions.size(), 2u);
      EXPECT_EQ(completions[1], "building:" + workshop.UniqueId() + ":2:" + std::to_string(Now) + "@" +
                                    std::to_string(Now + 100 + 892));
      EXPECT_EQ(workshop.Level(), 2);
    } else {
      // The tick comes 100 seconds late, yet the rescaling counts from the completion at 100.
      // Counted from 200 it would give ⌈800 × 1.01 / 1.02⌉ = 793 and an end at 993 instead of 992.
      clock.Advance(200);
      manager.CompleteFinishedConstructions();
      ASSERT_EQ(completions.size(), 1u);
      EXPECT_EQ(workshop.ConstructionCountdown().EndTimestamp(), Now + 100 + 892);
    }
    EXPECT_EQ(commandCentre->Level(), 15);
    EXPECT_NEAR(sharesAtCompletion, 0.02, 1e-6);
    EXPECT_NEAR(Share(ModifierTarget::ConstructionSpeed), 0.02, 1e-6);
    EXPECT_EQ(split.PublishedLevel(), 15);
    // Both handlers hold references to variables of this pass and must not outlive it.
    manager.ConstructionCompleted().Unsubscribe(token);
    manager.CompletionBoundaryReached().Unsubscribe(boundary);
  }
}

TEST_F(PopulationAllocationTest, ALoadedSplitBelowLevelTenPublishesNothingUntilTenCompletes) {
  PopulationAllocation& split = Allocation(9);
  PopulationAllocationSave saved;
  saved.Active = Shares(100, 0, 0, 0, 0);
  saved.Draft = saved.Active;
  saved.Confirmed = true;
  saved.ReadyAt = Now - 5;
  int changes = 0;
  split.Changed().Subscribe([&changes] { ++changes; });
  split.Load(&saved);
  EXPECT_TRUE(split.Confirmed());
  EXPECT_EQ(Entries(), 0);
  EXPECT_EQ(split.Confirm(), PopulationApplyResult::Locked);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(split.Capture(), saved);

  // Loading kept the split confirmed though nothing was published; that is what lets the upgrade
  // to 10 bring 0.02 without another confirmation.
  commandCentre->StartUpgrade(Countdown(Now, Now + 60));
  clock.Advance(60);
  manager.CompleteFinishedConstructions();
  EXPECT_NEAR(Share(ModifierTarget::ResourceProduction), 0.02, 1e-6);
  EXPECT_EQ(changes, 1);
}

TEST_F(PopulationAllocationTest, LoadingRepairsASplitNoGameConfirms) {
  Allocation(20);
  struct Case {
    const char* name;
    PopulationShares active;
    int64_t readyAt;
    bool confirmed;
    int64_t expectedReadyAt;
    int warnings;
  };
  // One second past the limit; a ReadyAt exactly on it would be kept.
  const int64_t farAhead = Now + Core::GameClock::MaxPlausibleJumpSeconds + 1;
  // 200 and -100 total 100, so only the range of the single shares exposes that case.
  const Case cases[] = {
      {"valid", Shares(40, 60, 0, 0, 0), Now + 900, true, Now + 900, 0},
      {"total 90", Shares(40, 50, 0, 0, 0), Now, false, Now, 1},
      {"Nurses", Shares(40, 50, 0, 10, 0), Now, false, Now, 1},
      {"share of 200", Shares(200, -100, 0, 0, 0), Now, false, Now, 1},
      {"ready far ahead", Shares(40, 60, 0, 0, 0), farAhead, true, Now, 1},
  };
  // All cases load into the same allocation, one after the other. The valid one leaves two
  // entries, so the 0 expected after it shows that an invalid split also withdraws what was
  // published before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PopulationAllocationSave saved;
    saved.Active = c.active;
    saved.Confirmed = true;
    saved.ReadyAt = c.readyAt;
    Engine::LogCapture log;
    allocation->Load(&saved);
    EXPECT_EQ(allocation->Confirmed(), c.confirmed);
    EXPECT_EQ(allocation->ReadyAt(), c.expectedReadyAt);
    EXPECT_EQ(log.Count(LogLevel::Warning, "[PopulationAllocation]"), c.warnings);
    EXPECT_EQ(Entries(), c.confirmed ? 2 : 0);
  }
  // Nothing saved is a new split: nothing in force, a draft of all Workers.
  allocation->Load(nullptr);
  EXPECT_EQ(allocation->Capture(), PopulationAllocationSave());
  EXPECT_EQ(allocation->Draft(), Shares(100, 0, 0, 0, 0));
  EXPECT_EQ(Entries(), 0);
}

}  // namespace
}  // namespace QuarnHalvane::Economy
