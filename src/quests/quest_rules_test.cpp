// The quest rules over a journal: growth goals and their claims, milestones, captain keys, the
// daily rows and their chests, previews, frozen rewards and the stocks they pay into.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/game_database.h"
#include "economy/items/crate_catalog_179.h"
#include "quests/quest_daily_rows.h"
#include "quests/quest_growth_goals.h"
#include "quests/quest_pack_crates.h"
#include "quests/quest_service.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Quests {
namespace {

// Day numbers count whole days of 86,400 seconds, so D0 is the first second of day Today: 20454 *
// 86,400 = 1,767,225,600. Pack keys such as "daily:20454:20" spell the number out in the tests
// below, so a change to Today must reach those strings too.
constexpr int64_t DaySeconds = 86'400;
constexpr int64_t Today = 20454;
constexpr int64_t D0 = Today * DaySeconds;

// Rises with the level: 11,000 at level 1, 20,000 at level 10.
int64_t BudgetOf(int32_t level) { return 10'000 + level * 1'000; }
// Stands for data that defines each building asked about, so no goal is held back for a missing
// one.
bool EveryBuilding(std::string_view) { return true; }

// A journal started today at the level, its day unlocked when the level is 5 or more.
QuestService Started(int32_t level = 10) {
  QuestService service;
  // One hour into the day, so records filed from D0 + 3600 on fall in the day that is set up here.
  service.Initialize(D0 + 3600, level, BudgetOf);
  return service;
}

// Every counter and state key a growth goal reads, raised far past every target.
void MeetEveryGoal(QuestService& service) {
  for (const QuestGrowthGoal& goal : QuestGrowthGoals::All()) {
    service.Observe(std::string(goal.Key), 1e6);
    // Filled only for a goal of two keys; without this second counter "growth:30:a" could not show
    // "1 / 1" for its second part.
    if (!goal.SecondKey.empty()) service.Observe(std::string(goal.SecondKey), 1e6);
  }
}

// Null when no row has the id. The pointer leads into the vector passed in, so it dies when that
// vector is reassigned or destroyed, and a test that reads its rows again must look the goal up
// again.
const QuestRow* Find(const std::vector<QuestRow>& rows, const std::string& id) {
  const auto found = std::find_if(rows.begin(), rows.end(), [&](const QuestRow& row) { return row.Id == id; });
  return found == rows.end() ? nullptr : &*found;
}

// Returns ids in a set, so a comparison does not depend on row order and fails on an unexpected id
// as well as on a missing one.
std::set<std::string> Incomplete(const std::vector<QuestRow>& rows) {
  std::set<std::string> ids;
  for (const QuestRow& row : rows)
    if (!row.Complete) ids.insert(row.Id);
  return ids;
}

TEST(QuestRulesTest, AGoalWaitsForItsLevelAndStaysCompleteOnceMet) {
  QuestService service = Started(4);
  service.Observe("combat-tier", 2);  // meets 3 a (level 3) and 5 b (level 5)
  // At level 4 the same counter value completes the level 3 goal but not the level 5 one, which
  // stays locked although its progress already reads "2 / 2".
  std::vector<QuestRow> rows = service.GrowthRows(4, EveryBuilding);
  EXPECT_TRUE(Find(rows, "growth:3:a")->Complete);
  const QuestRow* waiting = Find(rows, "growth:5:b");
  EXPECT_TRUE(waiting->Locked);
  EXPECT_FALSE(waiting->Complete);
  EXPECT_EQ(waiting->Progress, "2 / 2");
  EXPECT_EQ(waiting->TargetKey, "combat-tier");

  // Nothing is observed between the two reads: raising the level from 4 to 5 is enough, because
  // the counter kept its value while the goal was locked.
  rows = service.GrowthRows(5, EveryBuilding);
  EXPECT_TRUE(Find(rows, "growth:5:b")->Complete);
  // A building that leaves the data does not take a completion back.
  service.Observe("building:WaterFacility", 1);
  EXPECT_TRUE(Find(service.GrowthRows(5, EveryBuilding), "growth:1:a")->Complete);
  // The same goal is read again with no building defined. Complete and Unavailable are
  // independent: a row can be complete and still carry a reason.
  rows = service.GrowthRows(5, [](std::string_view) { return false; });
  EXPECT_TRUE(Find(rows, "growth:1:a")->Complete);
  EXPECT_EQ(Find(rows, "growth:1:a")->Unavailable, std::string(QuestService::NoBuildingText));
}

// The shipped data lacks four of the buildings the goals name, and three goals wait for systems
// this build does not have: those eleven never complete, whatever the counters say.
TEST(QuestRulesTest, TheGoalsOfMissingBuildingsAndSystemsNeverComplete) {
  const auto database = Testing::ShippedDatabase();
  // The lambda below dereferences the database, so a failed load has to stop the test here.
  ASSERT_NE(database, nullptr);
  QuestService service = Started(30);
  MeetEveryGoal(service);
  const auto defined = [&](std::string_view id) { return database->GetBuilding(id) != nullptr; };
  const std::vector<QuestRow> rows = service.GrowthRows(30, defined);
  ASSERT_EQ(rows.size(), 60u);
  EXPECT_EQ(rows.front().Id, "growth:1:a");
  EXPECT_EQ(rows.back().Id, "growth:30:b");
  // Seven goals for four absent buildings, as some goals share one. With the four goals of the
  // next set they make the eleven that stay incomplete.
  const std::set<std::string> noBuilding = {"growth:7:a",  "growth:7:b",  "growth:8:a", "growth:18:a",
                                            "growth:19:a", "growth:20:a", "growth:29:a"};
  const std::set<std::string> noSystem = {"growth:14:b", "growth:17:b", "growth:23:a", "growth:30:a"};
  std::set<std::string> never = noBuilding;
  never.insert(noSystem.begin(), noSystem.end());
  // Equality of the two sets checks both directions: these eleven stay open, and each of the other
  // goals completes.
  EXPECT_EQ(Incomplete(rows), never);
  for (const std::string& id : noBuilding)
    EXPECT_EQ(Find(rows, id)->Unavailable, std::string(QuestService::NoBuildingText)) << id;
  for (const std::string& id : noSystem)
    EXPECT_EQ(Find(rows, id)->Unavailable, std::string(QuestService::NoSystemText)) << id;
  // The goal of two keys shows both.
  EXPECT_EQ(Find(rows, "growth:30:a")->Progress, "10 / 10 · 1 / 1");
  // 60 goals less the 11 that cannot complete; the journal must not record a completion for those
  // either.
  EXPECT_EQ(service.Journal().GrowthCompleted.size(), 49u);
}

TEST(QuestRulesTest, AGrowthClaimPaysOnceAndRefusesMalformedIds) {
  QuestService service = Started(10);
  service.Observe("building:WaterFacility", 1);
  const std::vector<QuestRow> rows = service.GrowthRows(10, EveryBuilding);
  const QuestRow* goal = Find(rows, "growth:1:a");
  // The claim takes the displayed row, but pays into the journal: a pack under the goal's id for
  // the crate's Metal and Ionex, and one speed-up in the stock for its length.
  const std::optional<Core::QuestReward> reward = service.ClaimGrowth(goal, BudgetOf);
  ASSERT_TRUE(reward.has_value());
  EXPECT_EQ(reward->SpeedupMinutes, 1);
  ASSERT_TRUE(reward->Crate.has_value());
  EXPECT_EQ(reward->Crate->TypeId, "SND-006");
  // A reference, not a copy, so the checks after the second claim see the journal as it is then.
  const Core::QuestJournal& journal = service.Journal();
  ASSERT_TRUE(journal.Packs.contains("growth:1:a"));
  EXPECT_EQ(journal.Packs.at("growth:1:a").Metal, reward->Metal);
  // Speedups is keyed by the item's minutes and holds how many there are: one item of one minute.
  EXPECT_EQ(journal.Speedups.at(1), 1);
  EXPECT_FALSE(service.ClaimGrowth(goal, BudgetOf).has_value());
  EXPECT_EQ(journal.Speedups.at(1), 1);

  struct Case {
    const char* Id;
    bool Locked;
    bool Reason;
  };
  // Levels outside 1 to 30, a letter other than a or b, missing or extra parts, another prefix,
  // and levels not written as plain digits ("01", "+2"). The last two ids are well formed and are
  // refused for the lock and for the reason.
  const Case refused[] = {
      {"growth:0:a", false, false},   {"growth:31:a", false, false}, {"growth:1:c", false, false},
      {"growth:1", false, false},     {"growth:01:b", false, false}, {"growth:+2:a", false, false},
      {"growth:2:a:x", false, false}, {"daily:1:a", false, false},   {"growth:2:a", true, false},
      {"growth:2:b", false, true},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.Id);
    QuestService probe = Started(10);
    // The id is entered as completed first, so that a missing completion in the journal cannot be
    // what refuses the claim. The snapshot is taken after this, as the insertion itself changes
    // the journal.
    probe.Journal().GrowthCompleted.Insert(c.Id);
    QuestRow row;
    row.Id = c.Id;
    row.Locked = c.Locked;
    if (c.Reason) row.Unavailable = "x";
    const Core::QuestJournal before = probe.Journal();
    EXPECT_FALSE(probe.ClaimGrowth(&row, BudgetOf).has_value());
    EXPECT_EQ(probe.Journal(), before);
  }
  // A goal never completed is refused too, even when its row says otherwise.
  QuestRow claimedByHand = *Find(rows, "growth:1:b");
  claimedByHand.Complete = true;
  EXPECT_FALSE(service.ClaimGrowth(&claimedByHand, BudgetOf).has_value());
  EXPECT_FALSE(service.ClaimGrowth(nullptr, BudgetOf).has_value());
}

TEST(QuestRulesTest, MilestonesPayTheirTubesOnce) {
  QuestService service = Started(30);
  // Ten completions, "growth:1:a" to "growth:10:a", reach the first milestone, which pays one
  // tube.
  for (int32_t i = 0; i < 10; ++i) service.Journal().GrowthCompleted.Insert("growth:" + std::to_string(i + 1) + ":a");
  EXPECT_EQ(service.ClaimMilestones(), 1);
  EXPECT_EQ(service.ClaimMilestones(), 0);
  EXPECT_EQ(service.Journal().FluxTubes, 1);

  QuestService all = Started(30);
  MeetEveryGoal(all);
  // Entered straight into the journal because eleven of the goals never complete through their
  // counters, and the last milestones need them all.
  for (const QuestGrowthGoal& goal : QuestGrowthGoals::All())
    all.Journal().GrowthCompleted.Insert(QuestGrowthGoals::Id(goal));
  // The return value is the sum of tubes over the milestones paid in this call: 20 for the six of
  // them.
  EXPECT_EQ(all.ClaimMilestones(), 20);
  EXPECT_EQ(all.Journal().FluxTubes, 20);
  EXPECT_EQ(all.Journal().Milestones.size(), 6u);
  // The stock saturates rather than wraps.
  all.Journal().FluxTubes = std::numeric_limits<int32_t>::max() - 1;
  // Forgetting the paid milestones lets the same 20 tubes be paid again, now into a stock with
  // room for one. The call still returns 20, the amount paid, not the amount that fitted.
  all.Journal().Milestones.clear();
  EXPECT_EQ(all.ClaimMilestones(), 20);
  EXPECT_EQ(all.Journal().FluxTubes, std::numeric_limits<int32_t>::max());
}

TEST(QuestRulesTest, CaptainKeysAreClaimedOnceWhenCompleteAndUnlocked) {
  QuestService service = Started(10);
  service.Observe("research-levels", 40);
  // Three hunts, two short of what "hunt-5" requires.
  for (int i = 0; i < 3; ++i) service.Record(std::to_string(i), "hunt", D0 + 7200, 1);
  auto rows = service.CaptainKeyRewards208();
  EXPECT_EQ(rows[0].Id, "research-1");
  EXPECT_EQ(rows[0].Progress, 1);  // held to what is required
  EXPECT_TRUE(rows[0].Complete());
  EXPECT_EQ(rows[1].Id, "hunt-5");
  EXPECT_EQ(rows[1].Progress, 3);
  EXPECT_FALSE(rows[1].Complete());

  // Each refusal has its own cause: complete but not unlocked, unlocked but only 3 of 5, and an id
  // that names no reward. None of them uses up the reward, as the next claim still pays its 3
  // keys.
  EXPECT_EQ(service.ClaimCaptainKeys208("research-1", false), 0);
  EXPECT_EQ(service.ClaimCaptainKeys208("hunt-5", true), 0);
  EXPECT_EQ(service.ClaimCaptainKeys208("nothing", true), 0);
  EXPECT_EQ(service.ClaimCaptainKeys208("research-1", true), 3);
  EXPECT_EQ(service.ClaimCaptainKeys208("research-1", true), 0);
  EXPECT_TRUE(service.CaptainKeyRewards208()[0].Claimed);
  // Observe reaches the counter that Record raised, so the reward that stood at 3 is now complete
  // and pays 5 keys.
  service.Observe("hunt", 5);
  EXPECT_EQ(service.ClaimCaptainKeys208("hunt-5", true), 5);
}

// Daily rows read the day's counters only; points come in tens.
TEST(QuestRulesTest, DailyRowsAndTheirChests) {
  QuestService service = Started(10);
  service.Record(std::to_string(Today), "login", D0 + 3700, 1);
  service.Record("h1", "hunt", D0 + 3700, 1);  // rows 3 and 5 (0.5) are not both met
  // 900 seconds of building work, which is half of what row 8 asks: "0.5 / 1". Rows are indexed
  // from 0 and their ids count from 1, so rows[7] is "daily:8".
  service.RecordWork("job", "build-seconds", D0 + 3600, D0 + 4500);
  std::vector<QuestRow> rows = service.DailyRows(Today);
  ASSERT_EQ(rows.size(), 14u);
  EXPECT_EQ(rows[7].Id, "daily:8");
  EXPECT_EQ(rows[7].Progress, "0.5 / 1");
  EXPECT_FALSE(rows[7].Complete);
  EXPECT_EQ(rows[1].Unavailable, std::string(QuestDailyRows::NoReferenceText));
  EXPECT_EQ(service.DailyPoints(Today), 20);  // login, first contact
  // The finished building completes row 8, and points go from 20 to 40, so these two records
  // complete two rows between them.
  service.Record("b1", "build-complete", D0 + 5000, 1);
  service.Record("r1", "return", D0 + 5000, 3);
  EXPECT_TRUE(service.DailyRows(Today)[7].Complete);
  EXPECT_EQ(service.DailyPoints(Today), 40);
  EXPECT_EQ(service.AvailableChests(Today), (std::vector<int32_t>{20, 40}));

  // The higher chest is taken first, and the one at 20 stays available: chests need not be claimed
  // in order.
  const std::optional<Core::QuestReward> chest = service.ClaimChest(Today, 40);
  ASSERT_TRUE(chest.has_value());
  EXPECT_EQ(chest->SpeedupMinutes, 10);
  EXPECT_EQ(chest->FluxTubes, 1);
  ASSERT_TRUE(chest->Crate.has_value());
  EXPECT_EQ(chest->Crate->TypeId, "SND-002");
  EXPECT_EQ(service.AvailableChests(Today), (std::vector<int32_t>{20}));
  // Refused in turn because it is already claimed, because 60 is above the day's 40 points, and
  // because the next day has no record.
  EXPECT_FALSE(service.ClaimChest(Today, 40).has_value());
  EXPECT_FALSE(service.ClaimChest(Today, 60).has_value());
  EXPECT_FALSE(service.ClaimChest(Today + 1, 20).has_value());
  const Core::QuestJournal& journal = service.Journal();
  EXPECT_EQ(journal.Speedups.at(10), 1);
  EXPECT_EQ(journal.FluxTubes, 1);
  ASSERT_TRUE(journal.Packs.contains("daily:20454:40"));

  // With every building at its maximum, row 8 counts returns instead.
  service.Journal().Days.at(Today).AllBuildingsMax = true;
  rows = service.DailyRows(Today);
  EXPECT_EQ(rows[7].TitleEn, "Construction · 5 returns");
  EXPECT_EQ(rows[7].Progress, "0.6 / 1");
  // A day without a record is locked through.
  for (const QuestRow& row : service.DailyRows(Today + 5)) EXPECT_TRUE(row.Locked && !row.Complete) << row.Id;
}

// The rows that count hunts complete at their exact counts: the third hunt for row 4, the
// fourth for row 6, where one exploration return does as much as four hunts.
TEST(QuestRulesTest, HuntRowsCompleteAtTheirExactCounts) {
  // Row 4 counts hunts up to 3, so a fourth still reads "3 / 3". Row 6 adds a quarter for each
  // hunt and a whole for each exploration: 3 hunts give 0.75, one exploration gives 1. Points are
  // ten for each completed row.
  const struct {
    int32_t hunts;
    int32_t explorations;
    std::set<std::string> complete;
    const char* row4;
    const char* row6;
    int32_t points;
  } cases[] = {
      {2, 0, {"daily:3", "daily:5"}, "2 / 3", "0.5 / 1", 20},
      {3, 0, {"daily:3", "daily:4", "daily:5"}, "3 / 3", "0.75 / 1", 30},
      {4, 0, {"daily:3", "daily:4", "daily:5", "daily:6"}, "3 / 3", "1 / 1", 40},
      {0, 1, {"daily:6"}, "0 / 3", "1 / 1", 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.hunts) + " hunts, " + std::to_string(c.explorations) + " explorations");
    QuestService service = Started(10);
    for (int32_t i = 0; i < c.hunts; ++i) service.Record("h" + std::to_string(i), "hunt", D0 + 3700, 1);
    for (int32_t i = 0; i < c.explorations; ++i)
      service.Record("e" + std::to_string(i), "exploration-return", D0 + 3700, 1);
    const std::vector<QuestRow> rows = service.DailyRows(Today);
    std::set<std::string> complete;
    for (const QuestRow& row : rows)
      if (row.Complete) complete.insert(row.Id);
    // The whole set is compared, so a row that completes too early fails the case as surely as one
    // that does not complete.
    EXPECT_EQ(complete, c.complete);
    EXPECT_EQ(Find(rows, "daily:4")->Progress, c.row4);
    EXPECT_EQ(Find(rows, "daily:6")->Progress, c.row6);
    EXPECT_EQ(service.DailyPoints(Today), c.points);
  }
}

// A growth reward's speed-up item grows at levels 6 and 16.
TEST(QuestRulesTest, GrowthSpeedupsChangeAfterLevelsFiveAndFifteen) {
  // Each pair sits on both sides of a step: 1 minute up to level 5, 5 minutes from 6 to 15, 15
  // minutes from 16.
  const struct {
    int32_t level;
    int32_t minutes;
  } cases[] = {{5, 1}, {6, 5}, {15, 5}, {16, 15}};
  // Const, as a preview only evaluates a reward and changes no journal.
  const QuestService service = Started(30);
  for (const auto& c : cases) {
    const std::optional<Core::QuestReward> reward = service.PreviewGrowth(c.level, BudgetOf);
    ASSERT_TRUE(reward.has_value()) << c.level;
    EXPECT_EQ(reward->SpeedupMinutes, c.minutes) << c.level;
  }
}

TEST(QuestRulesTest, AClaimedChestShowsItsPackUntilThePackIsOpened) {
  QuestService service = Started(10);
  // Hunts alone bring enough points here: four already complete rows 3 to 6, which is 40 points.
  for (int i = 0; i < 8; ++i) service.Record(std::to_string(i), "hunt", D0 + 3700, 1);
  ASSERT_GE(service.DailyPoints(Today), 20);
  const std::optional<Core::QuestReward> claimed = service.ClaimChest(Today, 20);
  ASSERT_TRUE(claimed.has_value());
  std::optional<Core::QuestReward> view = service.PreviewChest(Today, 20);
  ASSERT_TRUE(view.has_value());
  EXPECT_EQ(view->Metal, claimed->Metal);
  EXPECT_EQ(view->Ionex, claimed->Ionex);
  // The pack's stored amounts, not a new evaluation, are what the view shows.
  service.Journal().Packs.at("daily:20454:20").Metal = 7;
  EXPECT_EQ(service.PreviewChest(Today, 20)->Metal, 7);

  QuestPackCrates crates(service);
  // A count of 0 moves the pack out of the journal into the adapter. The chest stays claimed, so
  // with its pack gone there is nothing left to preview.
  crates.SetCrateCount("daily:20454:20", 0);
  EXPECT_FALSE(service.PreviewChest(Today, 20).has_value());
}

TEST(QuestRulesTest, AnOldDayMailedWithoutFrozenRewardsPaysItsBudgetShare) {
  QuestService service = Started(10);
  Core::QuestDay& day = service.Journal().Days.at(Today);
  day.Budget = 100'000;
  // Marked as filed while MailedChestRewards stays empty: this combination selects the budget
  // share. The chest at 20 pays 200 of the 100,000, split into 140 Metal and 60 Ionex, and has no
  // crate.
  day.MailFiled = true;
  const std::optional<Core::QuestReward> reward = service.PreviewChest(Today, 20);
  ASSERT_TRUE(reward.has_value());
  EXPECT_EQ(reward->Metal, 140);
  EXPECT_EQ(reward->Ionex, 60);
  EXPECT_FALSE(reward->Crate.has_value());
  EXPECT_EQ(reward->SpeedupMinutes, 5);
  // No chest has the threshold 30, and the day three days earlier has no record, so neither has a
  // reward to show.
  EXPECT_FALSE(service.PreviewChest(Today, 30).has_value());
  EXPECT_FALSE(service.PreviewChest(Today - 3, 20).has_value());
}

// The default catalogue with its revision raised and each budget share doubled, so a reward
// evaluated under it differs from one evaluated before.
Core::CrateCatalogState179 DoubledShares() {
  Core::CrateCatalogState179 catalog = Economy::CrateCatalog179::CreateDefault();
  catalog.Revision += 1;
  for (Core::CrateDefinition179& definition : catalog.Definitions) definition.BudgetShare *= 2;
  return catalog;
}

TEST(QuestRulesTest, FrozenRewardsSurviveACatalogueChange) {
  QuestService service = Started(10);
  service.Record(std::to_string(Today), "login", D0 + 3700, 1);
  service.Record("h", "hunt", D0 + 3700, 1);
  // Both are evaluated under the default catalogue, before anything is frozen, and serve as the
  // expected values after the change. The chest at 60 is not earned yet, and freezing covers it
  // all the same.
  const std::optional<Core::QuestReward> growthBefore = service.PreviewGrowthReward207("growth:3:a", 3, BudgetOf);
  const std::optional<Core::QuestReward> chestBefore = service.PreviewChest(Today, 60);
  ASSERT_TRUE(growthBefore && chestBefore);
  // Levels 1 to 10, two goals each, and the day's five chests.
  EXPECT_EQ(service.FreezePendingRewards207(10, BudgetOf), 25);
  // What is already frozen is skipped, so a second pass adds nothing.
  EXPECT_EQ(service.FreezePendingRewards207(10, BudgetOf), 0);

  const Core::CrateCatalogState179 doubled = DoubledShares();
  ASSERT_TRUE(service.SetCrateCatalog(&doubled));
  EXPECT_EQ(service.PreviewGrowthReward207("growth:3:a", 3, BudgetOf), growthBefore);
  EXPECT_EQ(service.PreviewChest(Today, 60), chestBefore);
  // What was not frozen follows the new catalogue.
  EXPECT_NE(service.PreviewGrowthReward207("growth:12:a", 12, BudgetOf)->Metal,
            QuestService().PreviewGrowthReward207("growth:12:a", 12, BudgetOf)->Metal);
  // The day's frozen chest is claimed as frozen.
  const std::optional<Core::QuestReward> claimed = service.ClaimChest(Today, 20);
  ASSERT_TRUE(claimed.has_value());
  // The claim leaves the frozen entry in the day's record, so it can be compared with what was
  // paid.
  EXPECT_EQ(claimed, service.Journal().Days.at(Today).MailedChestRewards->at(20));
}

TEST(QuestRulesTest, AFailingEvaluationFreezesAndClaimsNothing) {
  QuestService service = Started(10);
  service.Observe("building:WaterFacility", 1);
  const std::vector<QuestRow> rows = service.GrowthRows(10, EveryBuilding);
  // Levels 1 to 4 have a budget and level 5 upward throws, so a freeze over levels 1 to 10 fails
  // with some of its rewards possible to evaluate. The journal must then equal its snapshot, with
  // no part of the work kept.
  const QuestService::Budget failing = [](int32_t level) -> int64_t {
    if (level >= 5) throw std::runtime_error("no budget");
    return 1'000;
  };
  const Core::QuestJournal before = service.Journal();
  EXPECT_THROW(service.FreezePendingRewards207(10, failing), std::runtime_error);
  EXPECT_EQ(service.Journal(), before);
  // Level 1's crate needs no budget; a goal of level 5 or more would throw before it changes anything.
  service.Observe("research-levels", 1);
  const std::vector<QuestRow> later = service.GrowthRows(10, EveryBuilding);
  // A new snapshot, taken after the observation and the read, so that only the failed claim could
  // account for a difference.
  const Core::QuestJournal beforeClaim = service.Journal();
  EXPECT_THROW(service.ClaimGrowth(Find(later, "growth:5:a"), failing), std::runtime_error);
  EXPECT_EQ(service.Journal(), beforeClaim);
  EXPECT_TRUE(service.ClaimGrowth(Find(rows, "growth:1:a"), failing).has_value());
}

TEST(QuestRulesTest, FilingADayFreezesOnlyWhatCanBeClaimed) {
  QuestService service = Started(10);
  // The day has no points yet, so filing finds no chest to freeze and does not mark the day as
  // filed.
  service.FileDailyRewards(Today);
  EXPECT_FALSE(service.Day(Today)->MailFiled);
  EXPECT_FALSE(service.Day(Today)->MailedChestRewards.has_value());

  for (int i = 0; i < 8; ++i) service.Record(std::to_string(i), "hunt", D0 + 3700, 1);
  const int32_t points = service.DailyPoints(Today);
  // The bounds make the case meaningful: with 60 points or more, the chests at 40 and 60 remain
  // once 20 is claimed, and below 100 the day is not full.
  ASSERT_GE(points, 60);
  ASSERT_LT(points, 100);
  service.ClaimChest(Today, 20);
  service.FileDailyRewards(Today);
  const Core::QuestDay& day = *service.Day(Today);
  EXPECT_TRUE(day.MailFiled);
  ASSERT_TRUE(day.MailedChestRewards.has_value());
  std::vector<int32_t> frozen;
  for (const auto& [threshold, reward] : *day.MailedChestRewards) frozen.push_back(threshold);
  // Filing freezes the chests still open to a claim and leaves them claimable. The one at 20,
  // claimed before, is not frozen again.
  EXPECT_EQ(frozen, service.AvailableChests(Today));
  EXPECT_FALSE(std::count(frozen.begin(), frozen.end(), 20));
}

TEST(QuestRulesTest, StoredRewardsSaturateTheirStocks) {
  QuestService service = Started(10);
  service.Journal().Speedups[15] = std::numeric_limits<int32_t>::max();
  service.Journal().FluxTubes = std::numeric_limits<int32_t>::max() - 1;
  // The reward holds one 15-minute item for a stock already full, and more tubes than the single
  // one that still fits. Both stocks must end at the maximum instead of wrapping to a negative
  // number.
  service.StoreReward("x", Core::QuestReward{0, 0, 15, 5, 10, {}});
  EXPECT_EQ(service.Journal().Speedups.at(15), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(service.Journal().FluxTubes, std::numeric_limits<int32_t>::max());
  // Nothing to open makes no pack.
  EXPECT_TRUE(service.Journal().Packs.empty());
  service.StoreReward("x", Core::QuestReward{5, 0, 0, 0, 0, {}});
  // Storing under a key in use replaces the pack instead of adding to it, so the 5 Metal stored
  // just before is gone.
  service.StoreReward("x", Core::QuestReward{0, 9, 0, 0, 0, {}});
  EXPECT_EQ(service.Journal().Packs.at("x").Ionex, 9);
  EXPECT_EQ(service.Journal().Packs.at("x").Metal, 0);
}

// Rewards frozen before they were earned hold nothing the player could claim, so they do not
// keep an old day; an earned one does.
TEST(QuestRulesTest, OnlyAnEarnedFrozenChestKeepsAnOldDay) {
  QuestService service = Started(10);
  // Opens the next day, so the journal has two: Today without any points, and Today + 1, which
  // gets the eight hunts.
  service.EnsureDays(D0 + DaySeconds + 60, 10, BudgetOf);
  for (int i = 0; i < 8; ++i) service.Record(std::to_string(i), "hunt", D0 + DaySeconds + 100, 1);
  service.FreezePendingRewards207(10, BudgetOf);
  // Without this check the test could pass for the wrong reason: Today has to hold frozen chests,
  // though none is earned, before it is dropped.
  ASSERT_TRUE(service.Day(Today)->MailedChestRewards.has_value());
  // Nearly two months on, both days are old. Today goes, while Today + 1 stays for the chests its
  // hunts earned and nobody claimed.
  service.EnsureDays(D0 + 60 * DaySeconds, 10, BudgetOf);
  EXPECT_EQ(service.Day(Today), nullptr);
  EXPECT_NE(service.Day(Today + 1), nullptr);
}

}  // namespace
}  // namespace QuarnHalvane::Quests
