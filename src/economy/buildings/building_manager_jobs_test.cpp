/*
 * Runs a real BuildingManager and inventory over a fake clock and fake production. Tests place
 * buildings without paying, start jobs through the manager or directly on an instance, move the
 * clock by hand and then have finished jobs completed. Results are read from the stock, the
 * countdowns and the list of completion keys that the fixture collects. The manager gets no grid,
 * so ground and slots play no part and several mines can share cell (0, 0).
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/countdown.h"
#include "core/modifiers/production_modifier.h"
#include "core/research_definition.h"
#include "core/save/building_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/building_manager_jobs.h"
#include "economy/production/resource_inventory.h"
#include "engine/log/log.h"
#include "testing/building_test_data.h"
#include "testing/fake_building_production.h"
#include "testing/fake_clock.h"

// Sub-units added and raised as jobs, the overdrive, and speed-ups of running jobs.
namespace QuarnHalvane::Economy {
namespace {

using Core::ConstructionState;
using Core::Countdown;
using Core::ModifierOperation;
using Core::ModifierTarget;
using Core::ProductionModifier;
using R = BuildingActionResult;

// The clock's first reading; the expected job keys spell it out as 900.
constexpr int64_t Start = 900;

// GoogleTest builds a new fixture for each test, so stock, clock and collected completions do not
// carry over.
class BuildingJobsTest : public ::testing::Test {
 protected:
  BuildingJobsTest() {
    Engine::Log::SetEchoToStderr(false);
    // With 25 levels the mine can stand on both sides of the unlock at level 21. The tests expect
    // its sub-unit level 1 to cost 10 Metal and take 30 s, and level 2 to cost 20.
    mine = &data.AddKind("Mine", 25, 10.0);
    data.AddSubUnitLevels(*mine, 3, data.Water(), 3600.0, 3);
    // Three areas from level 1, five from level 21.
    mine->subUnitUnlocks = {{1, 3}, {21, 5}};
    inventory.Add(data.Metal(), 50'000);
    // Keeps key and time in the order they are raised, so a test can compare the whole list and
    // notice an extra completion.
    manager.ConstructionCompleted().Subscribe(
        [this](const std::string& key, int64_t at) { completed.emplace_back(key, at); });
  }

  // Every call adds another mine. The built areas are set straight to level 1, so they cost
  // nothing and hold no builder.
  BuildingInstance& Mine(int32_t level, int32_t builtAreas = 0) {
    BuildingInstance& building = manager.Create(mine, {0, 0}, level, ConstructionState::Idle);
    for (int32_t i = 0; i < builtAreas; ++i) building.AddSubUnit().RestoreLevel(1);
    building.MarkDirty();
    return building;
  }

  double Metal() const { return inventory.Get(data.Metal()); }
  // A failed ASSERT leaves only this helper: the test is marked as failed, but the calling body
  // runs on.
  void SpendMetal(double amount) {
    const std::vector<Core::ResourceAmount> cost{{data.Metal(), amount}};
    ASSERT_TRUE(inventory.TrySpend(cost));
  }

  // The order of these members matters: production, inventory and manager hold pointers to members
  // declared above them, and destruction runs in reverse.
  Testing::BuildingTestData data;
  Testing::FakeClock clock{Start};
  Testing::FakeBuildingProduction production{&clock.Clock()};
  ResourceInventory inventory{&data.Database(), &clock.Clock()};
  // The null is the grid, which a manager can do without.
  BuildingManager manager{&data.Database(), &clock.Clock(), &inventory, &production, nullptr};
  Core::BuildingDefinition* mine = nullptr;
  std::vector<std::pair<std::string, int64_t>> completed;
};

// Follows one sub-unit from payment to its first upgrade with a 10 % saving in force throughout,
// so the two prices tell the rules apart: 10 paid in full, then 20 less 2.
TEST_F(BuildingJobsTest, AddingASubUnitPaysTheAuthoredCostAndTakesABuilder) {
  // A cost saving discounts upgrades only.
  production.modifiers.Add(ProductionModifier::Permanent("test:saving", 1.1f, ModifierTarget::BuildingCostSaving, "",
                                                         ModifierOperation::Additive));
  BuildingInstance& building = Mine(2);
  // Read after the building was created, so that only ticks caused by the attempt count.
  const int64_t ticksBefore = production.ticks;
  ASSERT_TRUE(manager.TryAddSubUnit(&building));
  EXPECT_GT(production.ticks, ticksBefore);
  EXPECT_DOUBLE_EQ(Metal(), 50'000 - 10);
  ASSERT_EQ(building.SubUnits().size(), 1u);
  EXPECT_EQ(building.SubUnits()[0].State(), ConstructionState::UnderConstruction);
  // Level 1 takes 30 s, so the job runs from 900 to 930.
  EXPECT_EQ(building.SubUnits()[0].Countdown(), Countdown(Start, Start + 30));

  // One builder, now in use: said before the limit is looked at.
  BuildingInstance& full = Mine(1, 3);
  EXPECT_EQ(manager.CanAddSubUnit(&full), R::NoFreeBuilder);
  // This building has room, one area of three, so it is the builder that refuses.
  EXPECT_FALSE(manager.TryAddSubUnit(&building));
  // One of two builders is now free, and the limit of three at level 1 becomes the first check to
  // fail.
  manager.SetSecondBuilderOwned(true);
  EXPECT_EQ(manager.CanAddSubUnit(&full), R::InstanceLimitReached);

  // Stops exactly on the end: a job is done once now reaches it, not a second later.
  clock.Advance(30);
  manager.CompleteFinishedConstructions();
  EXPECT_EQ(building.SubUnits()[0].Level(), 1);
  // Index 0, target level 1, start 900, completed at 930.
  EXPECT_EQ(
      completed,
      (std::vector<std::pair<std::string, int64_t>>{{"subunit:" + building.UniqueId() + ":0:1:900", Start + 30}}));

  // The upgrade is discounted by the saving: 20 Metal at 10 % off.
  ASSERT_TRUE(manager.TryUpgradeSubUnit(&building, 0));
  EXPECT_DOUBLE_EQ(Metal(), 50'000 - 10 - 18);
  EXPECT_EQ(building.SubUnits()[0].State(), ConstructionState::Upgrading);
}

// Each case has three built areas, so the next is the fourth. Database, production, inventory and
// manager are new per case, because research or a modifier left over would change the following
// answer.
TEST_F(BuildingJobsTest, TheFourthSubUnitNeedsTheKindsResearch) {
  struct Case {
    const char* name;
    int32_t level;
    bool research;
    // The share alone, without the 1 that the modifier adds to it.
    float bonus;
    R expected;
  };
  // At level 20 the unlock table still allows three, so the limit answers before the research is
  // asked about. From level 21 on five are allowed and the research decides.
  const Case cases[] = {
      {"level 20 holds three", 20, true, 1.0f, R::InstanceLimitReached},
      {"level 21, bonus 0.98", 21, true, 0.98f, R::PrerequisiteNotMet},
      {"level 21, bonus 1.0", 21, true, 1.0f, R::Success},
      {"level 21, the kind has no research", 21, false, 0.0f, R::Success},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::BuildingTestData local;
    Core::BuildingDefinition& kind = local.AddKind("Mine", 25, 10.0);
    local.AddSubUnitLevels(kind, 3, local.Water(), 3600.0, 3);
    kind.subUnitUnlocks = {{1, 3}, {21, 5}};
    Testing::FakeBuildingProduction localProduction{&clock.Clock()};
    ResourceInventory localInventory{&local.Database(), &clock.Clock()};
    localInventory.Add(local.Metal(), 1'000);
    if (c.research) {
      auto research = std::make_unique<Core::ResearchDefinition>();
      research->id = "R2_MineAreas";
      // Has to equal CurrentCatalogueVersion. Otherwise the research would be passed over and the
      // 0.98 case would succeed.
      research->catalogueVersion = 2;
      research->milestone = true;
      research->requiredBuildingId = "Mine";
      Core::ResearchLevelData first;
      // The bonus is looked up under this filter's id, so the modifier below must name the same
      // resource.
      first.resourceFilter = local.Water();
      research->levels.push_back(first);
      local.Database().AddResearch(std::move(research));
      // An additive entry carries 1 + share: 1.98 counts as a bonus of 0.98 and 2.0 as 1.0.
      localProduction.modifiers.Add(ProductionModifier::Permanent("research:R2_MineAreas", 1.0f + c.bonus,
                                                                  ModifierTarget::FourthResourceUnit, "Water",
                                                                  ModifierOperation::Additive));
    } else {
      // A current-catalogue research of another kind does not count.
      auto other = std::make_unique<Core::ResearchDefinition>();
      // It has to be there: with no current research at all, the answer would be yes before the
      // kind was even looked up.
      other->id = "R2_Other";
      other->catalogueVersion = 2;
      other->milestone = true;
      other->requiredBuildingId = "Reactor";
      local.Database().AddResearch(std::move(other));
    }
    BuildingManager localManager{&local.Database(), &clock.Clock(), &localInventory, &localProduction, nullptr};
    BuildingInstance& building = localManager.Create(&kind, {0, 0}, c.level, ConstructionState::Idle);
    for (int i = 0; i < 3; ++i) building.AddSubUnit().RestoreLevel(1);
    building.MarkDirty();
    // Asked before the attempt, which takes the only builder when it succeeds.
    EXPECT_EQ(localManager.CanAddSubUnit(&building), c.expected);
    EXPECT_EQ(localManager.TryAddSubUnit(&building), c.expected == R::Success);
    EXPECT_EQ(building.SubUnits().size(), c.expected == R::Success ? 4u : 3u);
  }
}

TEST_F(BuildingJobsTest, SubUnitRefusalsChangeNothing) {
  BuildingInstance& building = Mine(3, 1);
  BuildingInstance& foundation = manager.Create(mine, {0, 0}, 0, ConstructionState::UnderConstruction);
  Core::BuildingDefinition& plain = data.AddKind("Depot", 2, 10.0);
  BuildingInstance& depot = manager.Create(&plain, {0, 0}, 1, ConstructionState::Idle);
  // Built outside the manager, so looking up its id does not lead back to it.
  BuildingInstance stranger("stranger", mine, {0, 0}, 1, ConstructionState::Idle);
  BuildingInstance& low = Mine(1, 1);

  EXPECT_EQ(manager.CanAddSubUnit(nullptr), R::UnknownDefinition);
  EXPECT_EQ(manager.CanAddSubUnit(&stranger), R::UnknownDefinition);
  EXPECT_EQ(manager.CanAddSubUnit(&depot), R::UnknownDefinition);
  EXPECT_EQ(manager.CanAddSubUnit(&foundation), R::AlreadyBusy);
  // Removed so that a building under construction cannot hold the one builder, which is checked
  // before the price.
  ASSERT_TRUE(manager.Remove(&foundation));
  // Kept so the stock can be put back, and as the baseline for the last check.
  const double metal = Metal();
  SpendMetal(metal);
  EXPECT_EQ(manager.CanAddSubUnit(&building), R::CannotAfford);
  EXPECT_EQ(manager.CanUpgradeSubUnit(&building, 0), R::CannotAfford);
  EXPECT_FALSE(manager.TryAddSubUnit(&building));
  inventory.Add(data.Metal(), metal);

  // The building has one area, at index 0, so 1 is just past the end and -1 before the start.
  EXPECT_EQ(manager.CanUpgradeSubUnit(&building, 1), R::UnknownDefinition);
  EXPECT_EQ(manager.CanUpgradeSubUnit(&building, -1), R::UnknownDefinition);
  // Level 2 of the area would rise above its level-1 building.
  EXPECT_EQ(manager.CanUpgradeSubUnit(&low, 0), R::BuildingLevelTooLow);

  // The building's own upgrade holds neither a new area nor an area's upgrade back.
  building.StartUpgrade(Countdown(Start, Start + 600));
  // The building's own upgrade holds one builder; the second leaves one for the areas.
  manager.SetSecondBuilderOwned(true);
  EXPECT_EQ(manager.CanUpgradeSubUnit(&building, 0), R::Success);
  EXPECT_EQ(manager.CanAddSubUnit(&building), R::Success);
  ASSERT_TRUE(manager.TryAddSubUnit(&building));
  // Both builders are in use now. The new area at index 1 says AlreadyBusy because its own state
  // is checked first, while the idle area at index 0 gets as far as the builder count.
  EXPECT_EQ(manager.CanUpgradeSubUnit(&building, 1), R::AlreadyBusy);
  EXPECT_EQ(manager.CanUpgradeSubUnit(&building, 0), R::NoFreeBuilder);
  EXPECT_FALSE(manager.TryUpgradeSubUnit(&building, 0));
  EXPECT_EQ(building.SubUnits()[0].State(), ConstructionState::Idle);
  // Of all the attempts only one add went through, for 10 Metal.
  EXPECT_DOUBLE_EQ(Metal(), metal - 10);
}

TEST_F(BuildingJobsTest, ASubUnitAtTheLastLevelRisesNoFurther) {
  // Building level 5 lies above the area's three levels, so the area's own last level is what
  // stops it.
  BuildingInstance& building = Mine(5, 1);
  for (int32_t level = 2; level <= 3; ++level) {
    ASSERT_TRUE(manager.TryUpgradeSubUnit(&building, 0)) << level;
    clock.Advance(30 * level);
    manager.CompleteFinishedConstructions();
    EXPECT_EQ(building.SubUnits()[0].Level(), level);
  }
  EXPECT_EQ(manager.CanUpgradeSubUnit(&building, 0), R::MaxLevelReached);
}

TEST_F(BuildingJobsTest, OverdriveBoostsTheColonyUntilItsEndAndRestartsFromNow) {
  Core::BuildingDefinition& reactor = data.AddKind("Reactor", 2, 10.0);
  // levels[0] is the record for level 1, the level at which the reactor below is created.
  reactor.levels[0].overdriveMultiplier = 1.5f;
  reactor.levels[0].overdriveDurationSeconds = 3'600;
  reactor.levels[0].overdriveActivationCost = {{data.Metal(), 1'000}};
  BuildingInstance& building = manager.Create(&reactor, {0, 0}, 1, ConstructionState::Idle);
  BuildingInstance& foundation = manager.Create(&reactor, {0, 0}, 0, ConstructionState::UnderConstruction);
  BuildingInstance& plain = Mine(1);

  // The kind has an overdrive, but the unfinished state is reported before the level data is read.
  EXPECT_EQ(manager.CanActivateOverdrive(&foundation), R::AlreadyBusy);
  EXPECT_EQ(manager.CanActivateOverdrive(&plain), R::UnknownDefinition);
  EXPECT_EQ(manager.OverdriveRemainingSeconds(&building), 0);

  ASSERT_TRUE(manager.TryActivateOverdrive(&building));
  EXPECT_DOUBLE_EQ(Metal(), 49'000);
  // Read per resource with no building named: it is the colony that is boosted.
  EXPECT_FLOAT_EQ(production.modifiers.GetMultiplier(ModifierTarget::ResourceProduction, Start, "Water"), 1.5f);
  clock.Advance(600);
  // 600 of the 3,600 s have passed.
  EXPECT_EQ(manager.OverdriveRemainingSeconds(&building), 3'000);

  // An upgrade does not block a second start, which costs again and runs the full hour from now.
  building.StartUpgrade(Countdown(Start + 600, Start + 1'200));
  ASSERT_TRUE(manager.TryActivateOverdrive(&building));
  EXPECT_DOUBLE_EQ(Metal(), 48'000);
  EXPECT_EQ(manager.OverdriveRemainingSeconds(&building), 3'600);
  // Both starts used the building's id as source, so the second entry took the place of the first.
  EXPECT_EQ(production.modifiers.Count(), 1);

  // The restart at 1500 ends at 5100, which is now: at the end itself nothing remains.
  clock.Advance(3'600);
  EXPECT_EQ(manager.OverdriveRemainingSeconds(&building), 0);
  // Leaves 999 Metal, one short of the activation cost.
  SpendMetal(Metal() - 999);
  EXPECT_EQ(manager.CanActivateOverdrive(&building), R::CannotAfford);
  EXPECT_FALSE(manager.TryActivateOverdrive(&building));
  EXPECT_DOUBLE_EQ(Metal(), 999);
}

TEST_F(BuildingJobsTest, ASpeedUpShortensOnlyTheJobItNames) {
  BuildingInstance& building = Mine(4, 2);
  manager.SetSecondBuilderOwned(true);
  // The two jobs start at different times, 900 and 950, so the start of one cannot name the other.
  building.StartUpgrade(Countdown(Start, Start + 600));
  building.GetSubUnit(1)->StartUpgrade(Countdown(950, 2'000));
  clock.SetNow(1'000);
  const std::string id = building.UniqueId();

  // Stale or wrong requests: nothing changes.
  EXPECT_FALSE(manager.TrySpeedUp(id, 5, Start + 1, 60));
  // Level 4 is the level it has; a job is named by the level it leads to, 5.
  EXPECT_FALSE(manager.TrySpeedUp(id, 4, Start, 60));
  EXPECT_FALSE(manager.TrySpeedUp(id, 5, Start, 0));
  EXPECT_FALSE(manager.TrySpeedUp("unknown", 5, Start, 60));
  // Area 0 is idle, index 2 does not exist, and 951 is one second off the start of area 1's job.
  EXPECT_FALSE(manager.TrySpeedUpSubUnit(id, 0, 2, 950, 60));
  EXPECT_FALSE(manager.TrySpeedUpSubUnit(id, 2, 2, 950, 60));
  EXPECT_FALSE(manager.TrySpeedUpSubUnit(id, 1, 2, 951, 60));
  EXPECT_EQ(building.ConstructionCountdown(), Countdown(Start, Start + 600));
  EXPECT_EQ(building.GetSubUnit(1)->Countdown(), Countdown(950, 2'000));

  // 1500 less 100 is 1400, still ahead of now at 1000, so the job runs on with its start
  // unchanged.
  ASSERT_TRUE(manager.TrySpeedUp(id, 5, Start, 100));
  EXPECT_EQ(building.ConstructionCountdown(), Countdown(Start, Start + 500));
  // Exactly the 1,000 s left are taken off, so the end becomes now and the job completes inside
  // the call.
  ASSERT_TRUE(manager.TrySpeedUpSubUnit(id, 1, 2, 950, 1'000));
  EXPECT_EQ(building.GetSubUnit(1)->Level(), 2);
  EXPECT_FALSE(building.GetSubUnit(1)->IsBusy());
  // Reported at 1000, the shortened end, not at the 2000 it was first due.
  EXPECT_EQ(completed, (std::vector<std::pair<std::string, int64_t>>{{"subunit:" + id + ":1:2:950", 1'000}}));

  // 10 s left, 30 s given: ends now, never before, and completes at once.
  clock.SetNow(Start + 490);
  ASSERT_TRUE(manager.TrySpeedUp(id, 5, Start, 30));
  EXPECT_EQ(building.Level(), 5);
  EXPECT_FALSE(building.IsBusy());
  EXPECT_EQ(completed.back(), std::pair("building:" + id + ":5:900", Start + 490));
  // The old key names nothing now.
  EXPECT_FALSE(manager.TrySpeedUp(id, 5, Start, 30));
}

TEST_F(BuildingJobsTest, NoJobRunsLongerThanTheCountdownCanMeasure) {
  // One day for sub-unit level 1, so that the add below reaches the limit as well.
  mine->subUnitLevels[0].constructionTimeSeconds = 86'400;
  // The slowest speed stretches the day a hundredfold.
  production.modifiers.Add(ProductionModifier::Permanent("test:slow", 0.01f, ModifierTarget::ConstructionSpeed, "",
                                                         ModifierOperation::Multiplicative));
  // 86,400 s at a hundredth of the speed would be 8,640,000 s, which is over the limit, so the
  // limit itself comes back.
  EXPECT_EQ(manager.JobDuration("Mine", PrologueWork::Building, 2, 86'400), BuildingManager::MaxJobSeconds);
  BuildingInstance& building = Mine(1);
  ASSERT_TRUE(manager.TryAddSubUnit(&building));
  EXPECT_EQ(building.SubUnits()[0].Countdown(), Countdown(Start, Start + BuildingManager::MaxJobSeconds));
  // A job of the greatest length must still be able to finish once that time has passed.
  clock.Advance(BuildingManager::MaxJobSeconds);
  manager.CompleteFinishedConstructions();
  EXPECT_EQ(building.SubUnits()[0].Level(), 1);

  // A rescale that would stretch a job past the limit stops at it; one within it is exact.
  BuildingInstance& other = Mine(1, 1);
  const int64_t now = clock.Clock().Now();
  other.StartUpgrade(Countdown(now, now + 2'000'000));
  other.GetSubUnit(0)->StartUpgrade(Countdown(now, now + 100));
  // Half the speed doubles what is left: 2,000,000 s would become 4,000,000 and stop at the limit,
  // while 100 s become 200.
  manager.RescaleRemainingConstruction(now, 1.0, 0.5);
  EXPECT_EQ(other.ConstructionCountdown(), Countdown(now, now + BuildingManager::MaxJobSeconds));
  EXPECT_EQ(other.GetSubUnit(0)->Countdown(), Countdown(now, now + 200));
}

TEST_F(BuildingJobsTest, ASavedJobTooLongToMeasureEndsAtTheLimit) {
  // Has to exist before the load, or the warnings counted below would be missed.
  Engine::LogCapture log;
  Core::BuildingSaveData row;
  row.UniqueId = "m1";
  row.DefinitionId = "Mine";
  row.Level = 3;
  row.State = ConstructionState::Upgrading;
  row.ConstructionStartTimestamp = Start;
  row.ConstructionEndTimestamp = Start + 5'000'000;
  // Each entry is index, level, state, start and end. Area 0 has an ordinary 600 s job, area 1 one
  // of 9,000,000 s.
  row.SetSubUnits(std::vector<Core::SubUnitSaveData>{{0, 1, ConstructionState::Upgrading, Start, Start + 600},
                                                     {1, 1, ConstructionState::Upgrading, Start, Start + 9'000'000}});
  manager.LoadFromSnapshot(std::vector<Core::BuildingSaveData>{row});
  const BuildingInstance& building = *manager.Find("m1");
  EXPECT_EQ(building.ConstructionCountdown(), Countdown(Start, Start + BuildingManager::MaxJobSeconds));
  EXPECT_EQ(building.SubUnits()[0].Countdown(), Countdown(Start, Start + 600));
  EXPECT_EQ(building.SubUnits()[1].Countdown(), Countdown(Start, Start + BuildingManager::MaxJobSeconds));
  // One warning for the building and one for area 1; area 0 fits and gives none.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "longer than a countdown can measure"), 2);

  clock.Advance(BuildingManager::MaxJobSeconds);
  manager.CompleteFinishedConstructions();
  // Shortened jobs still count as upgrades: the building goes from 3 to 4 and area 1 from 1 to 2.
  EXPECT_EQ(building.Level(), 4);
  EXPECT_EQ(building.SubUnits()[1].Level(), 2);
}

}  // namespace
}  // namespace QuarnHalvane::Economy
