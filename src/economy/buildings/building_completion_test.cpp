/*
 * Drives a building manager with a hand-moved clock and a fake production system, and checks what
 * happens when jobs end. A test starts jobs, moves the clock, then runs either the ordinary pass
 * or the offline catch-up. Participants, completions and boundaries write to one shared log, so
 * their order relative to each other can be compared as text. The later tests load save rows and
 * server rows, and check the resulting buildings, their storage and the warnings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/colony_grid.h"
#include "core/save/building_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/offline_report.h"
#include "economy/production/production_source.h"
#include "economy/production/resource_inventory.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "testing/building_test_data.h"
#include "testing/fake_building_production.h"
#include "testing/fake_clock.h"
#include "testing/fake_construction_prologue.h"
#include "testing/recording_settle_participant.h"

// Completing jobs in time order, time away, storage capacity and the saved form.
namespace QuarnHalvane::Economy {
namespace {

using Core::BuildingSaveData;
using Core::ConstructionState;
using Core::Countdown;
using Core::SubUnitSaveData;
using Engine::LogLevel;

constexpr int64_t Now = 1'700'000'000;
constexpr int64_t Hour = 3600;

// Turns a time into the text that follows the "@" in log entries and ends the job keys.
std::string At(int64_t timestamp) { return std::to_string(timestamp); }

class BuildingCompletionTest : public ::testing::Test {
 protected:
  BuildingCompletionTest() {
    Engine::Log::SetEchoToStderr(false);
    // Level n produces n Metal a second and stores 1000 x n more Metal.
    plant = &data.AddKind("Plant", 4, 10.0, {{1, 1}, {4, 1}, {7, 1}});
    // The loading test for impossible values keeps four plants to go past this limit.
    plant->baseMaxInstances = 3;
    for (int32_t level = 1; level <= 4; ++level) {
      // Rates are per hour, so 3600 x level gives level units a second. Levels start at 1 and the
      // vector at 0, hence the shift by one.
      plant->levels[static_cast<size_t>(level - 1)].productionPerHour = {{data.Metal(), 3600.0 * level}};
      plant->levels[static_cast<size_t>(level - 1)].storageBonus = {{data.Metal(), 1000.0 * level}};
    }
    mine = &data.AddKind("Mine", 4, 10.0, {{1, 5}});
    data.AddSubUnitLevels(*mine, 3, data.Water(), 3600.0, 4);  // area level n: n Water a second
    commandCenter = &data.AddCommandCenter(6, {10, 10});
    manager.AddSettleParticipant(&participant);
    manager.CompletionBoundaryReached().Subscribe([this](int64_t t) { log.push_back("boundary@" + At(t)); });
    manager.ConstructionCompleted().Subscribe(
        [this](const std::string& key, int64_t t) { log.push_back("completed " + key + "@" + At(t)); });
    // Creating a building is reported here too, which is why tests clear the list before the part
    // they check.
    manager.BuildingChanged().Subscribe([this](BuildingInstance& b) { changed.push_back(b.UniqueId()); });
  }

  // A building whose job ends after the given seconds.
  BuildingInstance& Upgrading(const Core::BuildingDefinition* kind, int32_t level, int64_t endsAfter) {
    // The given level is the one before the upgrade. The job is counted from the constant Now and
    // not from the clock, so after the clock has moved, a short job may already be overdue when it
    // starts.
    BuildingInstance& building = manager.Create(kind, {0, 0}, level, ConstructionState::Idle);
    building.StartUpgrade(Countdown(Now, Now + endsAfter));
    return building;
  }

  // The order of these members matters: production, inventory and manager are initialised with
  // addresses of those above them, and the participant with the address of the log.
  Testing::BuildingTestData data;
  Testing::FakeClock clock{Now};
  Testing::FakeBuildingProduction production{&clock.Clock()};
  ResourceInventory inventory{&data.Database(), &clock.Clock()};
  // The last argument is the colony grid. Without one, the tests can put several buildings on the
  // same cell, as Upgrading does at {0, 0}.
  BuildingManager manager{&data.Database(), &clock.Clock(), &inventory, &production, nullptr};
  std::vector<std::string> log;
  std::vector<std::string> changed;
  Testing::RecordingSettleParticipant participant{"participant", &log};
  Core::BuildingDefinition* plant = nullptr;
  Core::BuildingDefinition* mine = nullptr;
  Core::BuildingDefinition* commandCenter = nullptr;
};

TEST_F(BuildingCompletionTest, JobsCompleteInTimeOrderWithProductionSettledToEachEnd) {
  // The job that ends last is created first, so a pass that followed creation order would fail the
  // comparison below.
  BuildingInstance& late = Upgrading(plant, 1, 160);
  BuildingInstance& early = Upgrading(plant, 1, 100);
  // Logged only for the closing tick, to show that it runs before the participant's last
  // settlement.
  production.onTick = [this] { log.push_back("tick"); };
  changed.clear();
  clock.Advance(200);

  const std::vector<BuildingInstance*> completed = manager.CompleteFinishedConstructions();
  EXPECT_EQ(completed, (std::vector<BuildingInstance*>{&early, &late}));
  // Production is settled to each job's end before the level rises, then ticked to the present.
  // Skipping a settlement would credit earlier seconds at the new rate.
  EXPECT_EQ(production.calls,
            (std::vector<std::string>{"settle@" + At(Now + 100), "settle@" + At(Now + 160), "tick@" + At(Now + 200)}));
  // A building's job key holds its id, the level reached and the job's start, so ":2:" is the new
  // level and the time after it is Now. At each end the participant settles first, then the
  // completion is told, then the boundary.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "participant@" + At(Now + 100),
                     "completed building:" + early.UniqueId() + ":2:" + At(Now) + "@" + At(Now + 100),
                     "boundary@" + At(Now + 100),
                     "participant@" + At(Now + 160),
                     "completed building:" + late.UniqueId() + ":2:" + At(Now) + "@" + At(Now + 160),
                     "boundary@" + At(Now + 160),
                     "tick",
                     "participant@" + At(Now + 200),
                 }));
  // Each new level counts from its own end: 100 s + 2 x 100 s, and 160 s + 2 x 40 s.
  EXPECT_DOUBLE_EQ(production.produced.Get(data.Metal()), 300.0 + 240.0);
  // The base capacity is 100,000 and each of the two plants now stands at level 2, which adds
  // 2000.
  EXPECT_EQ(inventory.GetCapacity(data.Metal()), 100'000.0 + 2 * 2000.0);
  EXPECT_EQ(changed, (std::vector<std::string>{early.UniqueId(), late.UniqueId()}));

  // Nothing due: production is not settled on this path.
  production.calls.clear();
  EXPECT_TRUE(manager.CompleteFinishedConstructions().empty());
  EXPECT_TRUE(production.calls.empty());
}

TEST_F(BuildingCompletionTest, ABuildingAndASubUnitEndingTogetherCompleteAtOneBoundary) {
  BuildingInstance& placedMine = Upgrading(mine, 1, 60);
  // This first area ends together with its building at 60 seconds; the second, at 90, must stay
  // busy through the pass.
  placedMine.AddSubUnit().StartConstruction(Countdown(Now, Now + 60));
  placedMine.AddSubUnit().StartConstruction(Countdown(Now, Now + 90));
  manager.SetSecondBuilderOwned(true);
  clock.Advance(60);

  const std::vector<BuildingInstance*> completed = manager.CompleteFinishedConstructions();
  // Two jobs ended, but both belong to the same mine, so it is returned once.
  EXPECT_EQ(completed, (std::vector<BuildingInstance*>{&placedMine}));
  // At a shared end the building completes before its sub-unit, and one participant call and one
  // boundary serve both. A sub-unit's key carries its index before the level, here 0 and then 1.
  // The closing participant call repeats the time because the clock stands exactly at that end.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "participant@" + At(Now + 60),
                     "completed building:" + placedMine.UniqueId() + ":2:" + At(Now) + "@" + At(Now + 60),
                     "completed subunit:" + placedMine.UniqueId() + ":0:1:" + At(Now) + "@" + At(Now + 60),
                     "boundary@" + At(Now + 60),
                     "participant@" + At(Now + 60),
                 }));
  EXPECT_EQ(placedMine.Level(), 2);
  EXPECT_EQ(placedMine.SubUnits()[0].Level(), 1);
  EXPECT_TRUE(placedMine.SubUnits()[1].IsBusy());
  // The finished area yields at once.
  EXPECT_EQ(placedMine.GetProductionPerHour().size(), 1u);
  EXPECT_FALSE(manager.HasAnythingDue(&placedMine));
  // The clock now stands at 90 seconds, the second area's exact end; a job is due at that second
  // and not only after it.
  clock.Advance(30);
  EXPECT_TRUE(manager.HasAnythingDue(&placedMine));
}

// A handler may start or remove jobs while completions run: what is due is taken afresh before
// the next completion time, on the ordinary pass and in the catch-up alike. Here the first
// completion removes the building of the next due job and starts a job of no length, which is
// due at once.
TEST_F(BuildingCompletionTest, JobsAHandlerStartsOrRemovesDuringAPassAreSeenBeforeTheNextCompletion) {
  Core::BuildingDefinition& quickKind = data.AddKind("Quick", 3, 10.0);
  // With no construction time, an upgrade is due in the same second it starts.
  for (Core::BuildingLevelData& level : quickKind.levels) level.constructionTimeSeconds = 0;
  manager.Create(commandCenter, {10, 10}, 4, ConstructionState::Idle);
  inventory.Add(data.Metal(), 1000.0);
  BuildingInstance* first = nullptr;
  BuildingInstance* gone = nullptr;
  BuildingInstance* quick = nullptr;
  // The pointers are captured by reference, so this one subscription follows the new buildings
  // that each path assigns to them.
  manager.ConstructionCompleted().Subscribe([&](const std::string& key, int64_t) {
    // The quick job's own completion comes through here as well. Without this test it would remove
    // a building that is already gone and try to start another upgrade.
    if (key.find(first->UniqueId()) == std::string::npos) return;
    manager.Remove(gone);
    EXPECT_TRUE(manager.TryStartUpgrade(quick));
  });
  struct Path {
    const char* name;
    int64_t firstEnds;
    int64_t goneEnds;
    int64_t away;
    std::function<void()> run;
  };
  // In both paths the clock passes both ends before the run, so the removed building's job is
  // already due when the handler takes it away. The catch-up is away for 20 hours, which is beyond
  // the 12 that are credited.
  const Path paths[] = {
      {"pass", 100, 160, 200, [this] { manager.CompleteFinishedConstructions(); }},
      {"catch-up", 2 * Hour, 3 * Hour, 20 * Hour, [this] { manager.ReconcileOfflineProgress(); }},
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    // Each path starts where the one before left the clock, so its times are counted from here and
    // not from Now.
    const int64_t start = clock.Clock().Now();
    first = &manager.Create(plant, {0, 0}, 1, ConstructionState::Idle);
    first->StartUpgrade(Countdown(start, start + path.firstEnds));
    gone = &manager.Create(plant, {0, 0}, 1, ConstructionState::Idle);
    gone->StartUpgrade(Countdown(start, start + path.goneEnds));
    quick = &manager.Create(&quickKind, {0, 0}, 1, ConstructionState::Idle);
    // The handler starts the quick job during the run, when the clock already shows the end of the
    // time away. The key therefore carries start + away, not the end of the first job.
    const std::string quickKey = "building:" + quick->UniqueId() + ":2:" + At(start + path.away);
    log.clear();
    clock.Advance(path.away);

    path.run();
    EXPECT_EQ(quick->Level(), 2);
    // No boundary at the removed job's end proves that its completion was dropped from the pass.
    EXPECT_EQ(std::count(log.begin(), log.end(), "boundary@" + At(start + path.goneEnds)), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "completed " + quickKey + "@" + At(start + path.away)), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "boundary@" + At(start + path.away)), 1);
    // The handler has already removed the third building, so only these two remain to be cleared.
    manager.Remove(first);
    manager.Remove(quick);
    // Brings production up to the clock, so the next path starts with nothing owed from this one.
    production.Tick();
  }
}

TEST_F(BuildingCompletionTest, TheCommandCentreAtFiveIsReportedAndEndsTheRoute) {
  Testing::FakeConstructionPrologue route;
  manager.SetPrologue(&route);
  std::vector<int64_t> reached;
  manager.SetCommandCentreFiveReached([&](int64_t t) { reached.push_back(t); });
  // This job takes the centre from 3 to 4, one short of the level that is reported.
  Upgrading(commandCenter, 3, 10);
  clock.Advance(10);
  manager.CompleteFinishedConstructions();
  EXPECT_TRUE(reached.empty());
  EXPECT_TRUE(route.active);

  // The clock already stands at Now + 10, so this plant is overdue from the start and gives the
  // pass a second completion.
  Upgrading(plant, 1, 5);
  // The first building created is the Command Centre; this second job takes it from 4 to 5.
  manager.GetAll()[0]->StartUpgrade(Countdown(Now + 10, Now + 20));
  clock.Advance(15);
  manager.CompleteFinishedConstructions();
  // The centre's job ended at Now + 20, but the report carries the time of the pass, Now + 25. It
  // comes once, although two jobs completed.
  EXPECT_EQ(reached, std::vector<int64_t>{Now + 25});
  EXPECT_FALSE(route.active);
  EXPECT_EQ(route.finishedAt, Now + 25);
}

TEST_F(BuildingCompletionTest, TimeAwayNeitherReportsTheCommandCentreNorEndsTheRoute) {
  Testing::FakeConstructionPrologue route;
  manager.SetPrologue(&route);
  int reached = 0;
  manager.SetCommandCentreFiveReached([&](int64_t) { ++reached; });
  // The upgrade reaches level 5 halfway through the two hours away.
  BuildingInstance& centre = Upgrading(commandCenter, 4, Hour);
  clock.Advance(2 * Hour);
  manager.ReconcileOfflineProgress();
  EXPECT_EQ(centre.Level(), 5);
  EXPECT_EQ(reached, 0);
  EXPECT_TRUE(route.active);
  // The next ordinary completion does.
  Upgrading(plant, 1, 2 * Hour + 1);
  // The plant's end is counted from Now, so it falls exactly at this second. Its completion is
  // enough for the pass to notice that the centre already stands at 5.
  clock.Advance(1);
  manager.CompleteFinishedConstructions();
  EXPECT_EQ(reached, 1);
  EXPECT_FALSE(route.active);
}

TEST_F(BuildingCompletionTest, NoTimeAwayCompletesAsATickDoesAndReportsEachBuildingOnce) {
  BuildingInstance& upgrading = Upgrading(plant, 1, 10);
  clock.Advance(10);
  // Time away is counted from the last production. Setting that to the clock leaves none, although
  // a job is due.
  production.lastProductionTimestamp = Now + 10;
  changed.clear();

  const OfflineReport report = manager.ReconcileOfflineProgress();
  EXPECT_EQ(report.ElapsedSeconds(), 0);
  EXPECT_EQ(upgrading.Level(), 2);
  EXPECT_EQ(changed, std::vector<std::string>{upgrading.UniqueId()});
}

TEST_F(BuildingCompletionTest, WhileTheServerOwnsTheEconomyNothingCompletes) {
  BuildingInstance& overdue = Upgrading(plant, 1, 10);
  manager.SetRemoteAuthority([] { return true; });
  clock.Advance(Hour);
  EXPECT_TRUE(manager.CompleteFinishedConstructions().empty());
  const OfflineReport report = manager.ReconcileOfflineProgress();
  EXPECT_EQ(report.ElapsedSeconds(), 0);
  EXPECT_EQ(overdue.Level(), 1);
  EXPECT_EQ(overdue.State(), ConstructionState::Upgrading);
  // The pass stops before it settles anything: the overdue job stays as it is, and neither
  // production nor the participant is called.
  EXPECT_TRUE(production.calls.empty());
  EXPECT_TRUE(log.empty());
}

TEST_F(BuildingCompletionTest, TimeAwayCreditsTheOldLevelThenTheNewUpToTheCap) {
  BuildingInstance& upgrading = Upgrading(plant, 1, 5 * Hour);
  clock.Advance(20 * Hour);

  const OfflineReport report = manager.ReconcileOfflineProgress();
  // The full 20 hours are reported as elapsed, but only the first 12 are credited: 43,200 of
  // 72,000 seconds.
  EXPECT_EQ(report.ElapsedSeconds(), 72'000);
  EXPECT_EQ(report.CreditedSeconds(), 43'200);
  EXPECT_EQ(upgrading.Level(), 2);
  // 5 h at 1 a second, then 7 h at 2 a second.
  EXPECT_DOUBLE_EQ(report.Granted().Get(data.Metal()), 5.0 * Hour + 14.0 * Hour);
  // Five of the twelve credited hours are settled up to the upgrade, and the other seven go
  // through the offline credit at the new level.
  EXPECT_EQ(production.calls, (std::vector<std::string>{"settle@" + At(Now + 5 * Hour), "offline:" + At(7 * Hour)}));
  // The timestamp moves to the present and not to the end of the credited time, so the eight hours
  // beyond the cap are not paid by a later tick.
  EXPECT_EQ(production.lastProductionTimestamp, Now + 20 * Hour);
  EXPECT_EQ(log.back(), "participant@" + At(Now + 20 * Hour));
}

TEST_F(BuildingCompletionTest, AJobEndingAfterTheCapStillCompletesAtItsOwnEnd) {
  // Both ends, 15 and 18 hours, lie past the 12 credited hours, so the new levels earn nothing
  // during this absence.
  BuildingInstance& upgrading = Upgrading(plant, 1, 15 * Hour);
  BuildingInstance& placedMine = Upgrading(mine, 1, 18 * Hour);
  placedMine.AddSubUnit().StartConstruction(Countdown(Now, Now + 15 * Hour));
  // An authority callback that answers false must behave like having none.
  manager.SetRemoteAuthority([] { return false; });
  clock.Advance(20 * Hour);

  const OfflineReport report = manager.ReconcileOfflineProgress();
  EXPECT_EQ(report.CreditedSeconds(), 12 * Hour);
  EXPECT_DOUBLE_EQ(report.Granted().Get(data.Metal()), 12.0 * Hour);  // all at the old level
  // The area is finished at 15 hours, after crediting has stopped, so no Water is granted.
  EXPECT_FALSE(report.Granted().Contains(data.Water()));
  EXPECT_EQ(upgrading.Level(), 2);
  EXPECT_EQ(placedMine.Level(), 2);
  EXPECT_EQ(log, (std::vector<std::string>{
                     "participant@" + At(Now + 15 * Hour),
                     "completed building:" + upgrading.UniqueId() + ":2:" + At(Now) + "@" + At(Now + 15 * Hour),
                     "completed subunit:" + placedMine.UniqueId() + ":0:1:" + At(Now) + "@" + At(Now + 15 * Hour),
                     "boundary@" + At(Now + 15 * Hour),
                     "participant@" + At(Now + 18 * Hour),
                     "completed building:" + placedMine.UniqueId() + ":2:" + At(Now) + "@" + At(Now + 18 * Hour),
                     "boundary@" + At(Now + 18 * Hour),
                     "participant@" + At(Now + 20 * Hour),
                 }));
  // No settlement appears for the two late completion times: the whole credit is given in one
  // piece at the old rates.
  EXPECT_EQ(production.calls, std::vector<std::string>{"offline:" + At(12 * Hour)});
  // Two creations, then one change per building and completion time.
  EXPECT_EQ(changed.size(), 2u + 3u);
}

TEST_F(BuildingCompletionTest, NoTimeAwayRunsTheOrdinaryCompletionPass) {
  // A job of no length is due although the clock never moves, so a catch-up with no time away
  // still has something to complete.
  BuildingInstance& upgrading = Upgrading(plant, 1, 0);
  const OfflineReport report = manager.ReconcileOfflineProgress();
  EXPECT_EQ(report.ElapsedSeconds(), 0);
  EXPECT_EQ(upgrading.Level(), 2);
}

TEST_F(BuildingCompletionTest, SnapshotRoundTripsThroughTheSaveFile) {
  BuildingInstance& placedMine = Upgrading(mine, 2, 90);
  placedMine.AddSubUnit().RestoreLevel(3);
  placedMine.AddSubUnit().StartConstruction(Countdown(Now, Now + 30));
  manager.Create(plant, {4, 1}, 1, ConstructionState::Idle);
  // Comparing the whole text with a second save catches a field that is lost or changed in either
  // direction.
  const std::string text = Engine::Json::ToJsonText(manager.ToSnapshot(), Engine::Json::Profile::Save);

  std::vector<BuildingSaveData> rows;
  ASSERT_TRUE(Engine::Json::FromJsonText(text, rows).ok);
  BuildingManager restored(&data.Database(), &clock.Clock(), &inventory, &production, nullptr);
  restored.LoadFromSnapshot(rows);
  EXPECT_EQ(Engine::Json::ToJsonText(restored.ToSnapshot(), Engine::Json::Profile::Save), text);
  ASSERT_EQ(restored.Count(), 2);
  const BuildingInstance& mineAgain = *restored.GetAll()[0];
  EXPECT_EQ(mineAgain.UniqueId(), placedMine.UniqueId());
  EXPECT_EQ(mineAgain.ConstructionCountdown(), Countdown(Now, Now + 90));
  EXPECT_EQ(mineAgain.SubUnits()[1].State(), ConstructionState::UnderConstruction);
  // A building without sub-units is saved with an empty list, not with the field left out.
  ASSERT_TRUE(rows[1].SubUnits.has_value());
  EXPECT_TRUE(rows[1].SubUnits->empty());
}

TEST_F(BuildingCompletionTest, LoadingSkipsBadRowsAndFillsMissingSubUnits) {
  manager.Create(plant, {7, 1}, 4, ConstructionState::Idle);  // replaced by the load
  Engine::LogCapture capture;
  std::vector<BuildingSaveData> rows(4);
  rows[0].UniqueId = "m1";
  rows[0].DefinitionId = "Mine";
  rows[0].Level = -3;
  // The rows hold index, level, state, start and end. They cover an end before its start, a
  // negative index, an index far too high and a repeated index 0, while index 1 is left out.
  rows[0].SubUnits = std::vector<SubUnitSaveData>{{2, 2, ConstructionState::Upgrading, Now, Now - 5},
                                                  {0, 1, ConstructionState::Idle, 0, 0},
                                                  {-1, 3, ConstructionState::Idle, 0, 0},
                                                  {5000, 1, ConstructionState::Idle, 0, 0},
                                                  {0, 3, ConstructionState::Idle, 0, 0}};
  rows[1].DefinitionId = "Plant";  // no unique id
  rows[2].UniqueId = "x1";
  rows[2].DefinitionId = "Castle";
  rows[3].UniqueId = "p1";
  rows[3].DefinitionId = "Plant";
  rows[3].Level = 2;
  rows[3].State = ConstructionState::Upgrading;
  // The job ended 50 seconds before the present, as when the game was closed in the meantime.
  rows[3].ConstructionStartTimestamp = Now - 100;
  rows[3].ConstructionEndTimestamp = Now - 50;
  rows[3].SubUnits = std::vector<SubUnitSaveData>{{0, 2, ConstructionState::Idle, 0, 0}};
  changed.clear();
  manager.LoadFromSnapshot(rows);

  ASSERT_EQ(manager.Count(), 2);
  // The plant created before the load is no longer a source; only the two loaded buildings are.
  EXPECT_EQ(production.sources.size(), 2u);
  const BuildingInstance& loadedMine = *manager.Find("m1");
  EXPECT_EQ(loadedMine.Level(), 0);
  // The highest index accepted is 2, so there are three sub-units. Index 1 had no row and is
  // filled in at level 0, while the rows for -1 and 5000 add nothing.
  ASSERT_EQ(loadedMine.SubUnits().size(), 3u);
  EXPECT_EQ(loadedMine.SubUnits()[0].Level(), 3);  // the later row with index 0 wins
  EXPECT_EQ(loadedMine.SubUnits()[1].Level(), 0);
  EXPECT_FALSE(loadedMine.SubUnits()[1].IsBusy());
  // An end earlier than the start is raised to the start, which leaves a job of no length.
  EXPECT_EQ(loadedMine.SubUnits()[2].Countdown(), Countdown(Now, Now));
  EXPECT_EQ(capture.Count(LogLevel::Warning,
                          "[BuildingManager] Save entry 1 is missing its identity and was skipped. "
                          "This usually means the file was written by a different save format."),
            1);
  EXPECT_EQ(capture.Count(LogLevel::Warning,
                          "[BuildingManager] Save holds building 'Castle' (id x1), which is not in "
                          "the GameDatabase. Skipped."),
            1);
  EXPECT_EQ(capture.Count(LogLevel::Warning, "index 5000"), 1);
  // Sub-unit rows of a kind without sub-units are ignored.
  EXPECT_TRUE(manager.Find("p1")->SubUnits().empty());
  // Storage holds only what was loaded: the plant at level 2.
  EXPECT_EQ(inventory.GetCapacity(data.Metal()), 100'000.0 + 2000.0);
  EXPECT_EQ(changed, (std::vector<std::string>{"m1", "p1"}));
  // A job that ended while the game was closed is still running until the next pass.
  EXPECT_EQ(manager.Find("p1")->State(), ConstructionState::Upgrading);
  manager.CompleteFinishedConstructions();
  EXPECT_EQ(manager.Find("p1")->Level(), 3);
}

// Values no game writes: a level above the kind's highest is lowered to it, a building off the
// grid or on an earlier one is skipped, and too many of a kind or no Command Centre are said
// but kept as they are. Each gets one warning naming the entry and the value.
TEST_F(BuildingCompletionTest, LoadingSaysWhatItFoundImpossible) {
  Core::ColonyGrid grid{Core::ColonyGrid::DefaultSize, Core::ColonyGrid::DefaultCellSize};
  BuildingManager onGrid(&data.Database(), &clock.Clock(), &inventory, &production, &grid);
  auto row = [](std::string id, std::string kind, int32_t level, Core::GridCell at) {
    BuildingSaveData saved;
    saved.UniqueId = std::move(id);
    saved.DefinitionId = std::move(kind);
    saved.Level = level;
    saved.SlotPosition = at;
    return saved;
  };
  // Seven plants are listed and three are dropped for where they stand: p2 on p1, p3 and p4 off
  // the grid. The remaining four still exceed the limit of 3, which is checked on what was kept.
  const std::vector<BuildingSaveData> rows = {
      row("p1", "Plant", 9, {1, 1}),  row("p2", "Plant", 1, {2, 2}), row("p3", "Plant", 1, {23, 23}),
      row("p4", "Plant", 1, {-5, 3}), row("p5", "Plant", 2, {4, 1}), row("p6", "Plant", 1, {7, 1}),
      row("p7", "Plant", 1, {10, 1}), row("m1", "Mine", -2, {1, 5}),
  };
  Engine::LogCapture capture;
  onGrid.LoadFromSnapshot(rows);
  std::vector<std::string> loaded;
  for (const BuildingInstance* building : onGrid.GetAll()) loaded.push_back(building->UniqueId());
  EXPECT_EQ(loaded, (std::vector<std::string>{"p1", "p5", "p6", "p7", "m1"}));
  EXPECT_EQ(onGrid.Find("p1")->Level(), 4);
  EXPECT_EQ(onGrid.Find("m1")->Level(), 0);
  for (const char* line : {
           "[BuildingManager] Save entry 0 (building 'Plant', id 'p1') has level 9, above the kind's highest level 4; "
           "lowered to it.",
           "[BuildingManager] Save entry 1 (building 'Plant', id 'p2') stands at (2, 2) on building 'p1', which came "
           "first. Skipped.",
           "[BuildingManager] Save entry 2 (building 'Plant', id 'p3') stands at (23, 23), off the colony grid. "
           "Skipped.",
           "[BuildingManager] Save entry 3 (building 'Plant', id 'p4') stands at (-5, 3), off the colony grid. "
           "Skipped.",
           "[BuildingManager] Save entry 7 (building 'Mine', id 'm1') has level -2; raised to 0.",
           "[BuildingManager] The save holds 4 buildings of 'Plant', more than the 3 its limit allows at this Command "
           "Centre level. All are kept.",
           "[BuildingManager] The save holds no Command Centre ('CommandCenter'); the colony has none.",
       })
    EXPECT_EQ(capture.Count(LogLevel::Warning, line), 1) << line;

  // A colony as the game writes it says nothing.
  capture.Clear();
  // One centre and one plant at its highest level, the upper edge of what is accepted without a
  // warning.
  const std::vector<BuildingSaveData> sound = {row("c", "CommandCenter", 1, {10, 10}), row("p", "Plant", 4, {1, 1})};
  onGrid.LoadFromSnapshot(sound);
  // The prefix alone matches any warning from the manager, so this proves that there was none.
  EXPECT_EQ(capture.Count(LogLevel::Warning, "[BuildingManager]"), 0);
}

TEST_F(BuildingCompletionTest, ServerRowsUpdateCreateAndKeepLocalBuildings) {
  BuildingInstance& local = manager.Create(plant, {1, 1}, 1, ConstructionState::Idle);
  BuildingInstance& kept = manager.Create(plant, {4, 1}, 1, ConstructionState::Idle);
  std::vector<BuildingSaveData> rows(3);
  rows[0].UniqueId = local.UniqueId();
  rows[0].DefinitionId = "Mine";  // an existing building keeps its own kind
  rows[0].Level = 3;
  rows[0].SlotPosition = {7, 1};
  rows[0].State = ConstructionState::Upgrading;
  rows[0].ConstructionStartTimestamp = Now;
  rows[0].ConstructionEndTimestamp = Now + 40;
  rows[1].UniqueId = "";
  rows[1].DefinitionId = "Plant";
  rows[2].UniqueId = "s1";
  rows[2].DefinitionId = "Mine";
  rows[2].Level = 1;
  // Only index 1 is sent, so the list must grow to two, with index 0 filled in.
  rows[2].SubUnits = std::vector<SubUnitSaveData>{{1, 2, ConstructionState::Idle, 0, 0}};
  Engine::LogCapture capture;
  changed.clear();
  manager.ApplyServerSnapshot(rows);

  EXPECT_EQ(&local.Definition(), plant);
  EXPECT_EQ(local.Level(), 3);
  EXPECT_EQ(local.SlotPosition(), (Core::GridCell{7, 1}));
  EXPECT_EQ(local.ConstructionCountdown(), Countdown(Now, Now + 40));
  // This building has no row. Unlike a load, a server snapshot leaves such buildings in place, and
  // it does not report them as changed.
  EXPECT_EQ(kept.Level(), 1);
  const BuildingInstance* created = manager.Find("s1");
  ASSERT_NE(created, nullptr);
  ASSERT_EQ(created->SubUnits().size(), 2u);
  EXPECT_EQ(created->SubUnits()[1].Level(), 2);
  // A building created from a server row is registered with production like one placed locally.
  EXPECT_EQ(production.sources.back(), created);
  EXPECT_EQ(capture.Count(LogLevel::Warning, "cannot become a building"), 1);
  EXPECT_EQ(changed, (std::vector<std::string>{local.UniqueId(), "s1"}));
  // The updated plant gives 3000 at level 3 and the untouched one 1000. The new mine stores no
  // Metal.
  EXPECT_EQ(inventory.GetCapacity(data.Metal()), 100'000.0 + 3000.0 + 1000.0);
}

// Repeated ids: the first row keeps the id, and every way of finding a building agrees on it.
TEST_F(BuildingCompletionTest, RepeatedIdsKeepTheFirstRow) {
  std::vector<BuildingSaveData> rows(3);
  rows[0].UniqueId = "dup";
  rows[0].DefinitionId = "Plant";
  rows[0].Level = 2;
  rows[0].SlotPosition = {1, 1};
  // The repeated row differs in kind, level and cell, so anything taken from it would show in one
  // of the checks.
  rows[1].UniqueId = "dup";
  rows[1].DefinitionId = "Mine";
  rows[1].Level = 4;
  rows[1].SlotPosition = {7, 1};
  rows[2].UniqueId = "other";
  rows[2].DefinitionId = "Plant";
  rows[2].Level = 1;
  rows[2].SlotPosition = {4, 1};
  Engine::LogCapture capture;

  // Compares every lookup used here, by id, list, cell and kind, with the sources, the storage and
  // the saved form. A failed ASSERT leaves only this lambda, so the test itself carries on.
  const auto expectFirstRowWins = [&](const char* path) {
    SCOPED_TRACE(path);
    ASSERT_EQ(manager.Count(), 2);
    const BuildingInstance* found = manager.Find("dup");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, manager.GetAll()[0]);
    EXPECT_EQ(&found->Definition(), plant);
    EXPECT_EQ(found->Level(), 2);
    EXPECT_EQ(manager.Occupant({1, 1}), found);
    EXPECT_EQ(manager.Occupant({7, 1}), nullptr);
    // The skipped row leaves no mine behind in the lookup by kind.
    EXPECT_EQ(manager.FindAll(mine).size(), 0u);
    EXPECT_EQ(production.sources.size(), 2u);
    EXPECT_EQ(inventory.GetCapacity(data.Metal()), 100'000.0 + 2000.0 + 1000.0);
    const std::vector<BuildingSaveData> saved = manager.ToSnapshot();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].UniqueId, "dup");
    EXPECT_EQ(saved[1].UniqueId, "other");
  };

  manager.LoadFromSnapshot(rows);
  expectFirstRowWins("save");
  EXPECT_EQ(capture.Count(LogLevel::Warning,
                          "[BuildingManager] Save entry 1 repeats the id 'dup' (building 'Mine'). "
                          "Kept the first, skipped this one."),
            1);

  // An empty load clears the colony, so the server rows below create their buildings instead of
  // updating those from the save.
  manager.LoadFromSnapshot({});
  manager.ApplyServerSnapshot(rows);
  expectFirstRowWins("server");
  EXPECT_EQ(capture.Count(LogLevel::Warning,
                          "[BuildingManager] Server row 1 repeats the id 'dup' (building 'Mine'). "
                          "Kept the first, skipped this one."),
            1);
}

// Unusable server rows are skipped one by one; a negative level reads as not built.
TEST_F(BuildingCompletionTest, ServerRowsThatCannotBeBuildingsAreSkippedAndLevelsClamped) {
  BuildingInstance& local = manager.Create(plant, {1, 1}, 2, ConstructionState::Idle);
  std::vector<BuildingSaveData> rows(4);
  rows[0].UniqueId = "ghost";
  rows[0].DefinitionId = "Castle";
  rows[1].UniqueId = local.UniqueId();
  rows[1].DefinitionId = "Plant";
  // The building exists at level 2, so this tests the clamp on an update; the row with -1 tests it
  // on a creation.
  rows[1].Level = -4;
  rows[1].SlotPosition = {1, 1};
  rows[2].UniqueId = "";
  rows[2].DefinitionId = "Mine";
  rows[3].UniqueId = "late";
  rows[3].DefinitionId = "Mine";
  rows[3].Level = -1;
  rows[3].SlotPosition = {7, 1};
  Engine::LogCapture capture;
  manager.ApplyServerSnapshot(rows);

  EXPECT_EQ(capture.Count(LogLevel::Warning,
                          "[BuildingManager] Server row 0 (building 'Castle', id 'ghost') cannot "
                          "become a building. Skipped."),
            1);
  EXPECT_EQ(capture.Count(LogLevel::Warning, "[BuildingManager] Server row 2 "), 1);
  EXPECT_EQ(manager.Find("ghost"), nullptr);
  // The fall from 2 to 0 also takes back the 2000 Metal of storage, as the capacity at the end
  // shows.
  EXPECT_EQ(local.Level(), 0);
  ASSERT_NE(manager.Find("late"), nullptr);
  EXPECT_EQ(manager.Find("late")->Level(), 0);
  // The local plant and the created mine remain; the two skipped rows did not stop the one after
  // them.
  EXPECT_EQ(manager.Count(), 2);
  // A level-0 plant adds no storage.
  EXPECT_EQ(inventory.GetCapacity(data.Metal()), 100'000.0);
}

}  // namespace
}  // namespace QuarnHalvane::Economy
