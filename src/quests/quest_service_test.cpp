/*
 * Plays the quest service through fixed UTC times and checks what its counters, day records and
 * saved lists hold afterwards. A table of recording cases shares one started journal setup, while
 * the other tests build their own timeline where the level, the clock or the length of play
 * matters. Initialize comes before EnsureDays, because the start time decides which facts are
 * accepted and the horizon decides which days exist. Results are read back through the day, total
 * and maximum lookups, the journal itself, or a captured copy.
 */
#include "quests/quest_service.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/save/arena_match.h"

namespace QuarnHalvane::Quests {
namespace {

// Times are in seconds, so a time divided by this gives the day number that the lookups take.
constexpr int64_t Day = 86'400;
// 00:00 UTC of day 20454.
constexpr int64_t D0 = 20454 * Day;

// Level 5 gives 500, which the day test expects as the budget of the day that unlocks.
int64_t BudgetOf(int32_t level) { return level * 100; }

// A journal started at D0 + 1 h with days unlocked through day 20456.
QuestService Started(int32_t level = 10) {
  QuestService service;
  service.Initialize(D0 + 3600, level, BudgetOf);
  // The clock jumps two days at once, so day 20455 is made without a visit. The horizon ends up 60
  // seconds into day 20456.
  service.EnsureDays(D0 + 2 * Day + 60, level, BudgetOf);
  return service;
}

struct Expect {
  // A day number such as 20454, not a time in seconds.
  int64_t Day;
  const char* Key;
  // Compared exactly although it is a double, so the cases use amounts and splits that come out as
  // whole numbers.
  double Value;
};

// Each case drives a started journal and names the day counters and totals it must hold.
struct RecordingCase {
  const char* Name;
  std::function<void(QuestService&)> Drive;
  std::vector<Expect> Days;
  std::vector<std::pair<const char*, double>> Totals;
  // Days unlock from level 5, so the cases at 4 and 5 stand on either side of that limit.
  int32_t Level = 10;
};

TEST(QuestServiceTest, RecordingCountsEachFactWorkSecondAndShareOnce) {
  const std::vector<RecordingCase> cases{
      {"AnIdUnderTwoKindsCountsUnderBoth",
       [](QuestService& q) {
         EXPECT_TRUE(q.Record("7", "hunt", D0 + 7200, 1));
         // The later time does not make this a new fact: the receipt is built from the kind and
         // the id alone.
         EXPECT_FALSE(q.Record("7", "hunt", D0 + 7300, 1));
         EXPECT_TRUE(q.Record("7", "captain-hunt", D0 + 7200, 1));
       },
       {{20454, "hunt", 1}, {20454, "captain-hunt", 1}},
       {{"hunt", 1}, {"captain-hunt", 1}}},
      {"EarlyEmptyOrNonPositiveFactsAreRefused",
       [](QuestService& q) {
         // One second before the journal's start at D0 + 3600.
         EXPECT_FALSE(q.Record("1", "hunt", D0 + 3599, 1));
         EXPECT_FALSE(q.Record("", "hunt", D0 + 7200, 1));
         EXPECT_FALSE(q.Record("2", "hunt", D0 + 7200, 0));
         // NaN compares false with every number, so a plain test for amounts of zero or less would
         // let it through.
         EXPECT_FALSE(q.Record("3", "hunt", D0 + 7200, std::nan("")));
       },
       {{20454, "hunt", 0}},
       {{"hunt", 0}}},
      {"ALockedDayCountsOnlyInTheTotal",
       [](QuestService& q) { EXPECT_TRUE(q.Record("1", "craft", D0 + Day, 2)); },
       {{20455, "craft", 0}},
       {{"craft", 2}},
       4},
      {"ADayMissedWhileAwayCountsFromLevelFive",
       // Day 20455 is made by the jump to day 20456, never visited.
       [](QuestService& q) { EXPECT_TRUE(q.Record("1", "craft", D0 + Day, 2)); },
       {{20455, "craft", 2}},
       {{"craft", 2}},
       5},
      {"OverlappingWindowsCountTheNewPartOnly",
       [](QuestService& q) {
         q.RecordWork("job", "build-seconds", D0 + 7200, D0 + 8000);
         // The first window counted 800 seconds and left the job's cursor at D0 + 8000. Only the
         // 1000 seconds after it are new, which makes 1800. Work seconds go to the day and not to
         // the totals.
         q.RecordWork("job", "build-seconds", D0 + 7200, D0 + 9000);
       },
       {{20454, "build-seconds", 1800}},
       {{"build-seconds", 0}}},
      {"WorkAcrossMidnightSplits",
       [](QuestService& q) { q.RecordWork("job", "research-seconds", D0 + Day - 600, D0 + Day + 900); },
       {{20454, "research-seconds", 600}, {20455, "research-seconds", 900}},
       {}},
      {"ProductionBeforeTheStartIsDropped",
       // 7200 s at 1 per second, half of it before the journal began.
       [](QuestService& q) { q.RecordProduction("Metal", D0, D0 + 7200, 7200); },
       {{20454, "earned:Metal", 3600}},
       {{"earned:Metal", 3600}}},
      {"ProductionAcrossMidnightSplits",
       [](QuestService& q) { q.RecordProduction("Ionex", D0 + Day - 100, D0 + Day + 300, 40); },
       {{20454, "earned:Ionex", 10}, {20455, "earned:Ionex", 30}},
       {{"earned:Ionex", 40}}},
      {"AWindowPastTheHorizonWalksOnlyToIt",
       // The horizon's day ends at D0 + 3 days; the year past it goes to the total at once.
       [](QuestService& q) { q.RecordProduction("Water", D0 + 3 * Day - 100, D0 + 368 * Day - 100, 365 * Day); },
       {{20456, "earned:Water", 100}},
       {{"earned:Water", 365.0 * Day}}},
  };
  for (const RecordingCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh service for each case, so no receipt or cursor carries over to the next one.
    QuestService service = Started(c.Level);
    c.Drive(service);
    for (const Expect& e : c.Days) EXPECT_EQ(service.OnDay(e.Day, e.Key), e.Value) << e.Key << " on " << e.Day;
    for (const auto& [key, value] : c.Totals) EXPECT_EQ(service.Total(key), value) << key;
  }
}

TEST(QuestServiceTest, DaysFollowTheClockAndNeverMoveBack) {
  QuestService service;
  service.Initialize(D0 + 3600, 4, BudgetOf);
  ASSERT_NE(service.Day(20454), nullptr);
  EXPECT_FALSE(service.Day(20454)->Unlocked);

  // The Command Centre reaches level 5 next day: that day unlocks, the day before stays locked.
  service.EnsureDays(D0 + Day + 10, 4, BudgetOf);
  // Same day as the call before, now at level 5: an existing day can still unlock, and its budget
  // then follows the new level, 5 * 100 = 500.
  service.EnsureDays(D0 + Day + 20, 5, BudgetOf);
  EXPECT_FALSE(service.Day(20454)->Unlocked);
  EXPECT_TRUE(service.Day(20455)->Unlocked);
  EXPECT_EQ(service.Day(20455)->Budget, 500);

  // A clock set back creates nothing, unlocks nothing and leaves the horizon.
  service.EnsureDays(D0 - 5 * Day, 12, BudgetOf);
  // Day 20449 is the day of the clock set back by five days.
  EXPECT_EQ(service.Day(20449), nullptr);
  EXPECT_FALSE(service.Day(20454)->Unlocked);
  EXPECT_EQ(service.Journal().Horizon, D0 + Day + 20);

  service.Observe("building:MetalMine", 7);
  // The lower value comes second, so a service that kept the latest value instead of the highest
  // would fail here.
  service.Observe("building:MetalMine", 3);
  EXPECT_EQ(service.Maximum("building:MetalMine"), 7);
}

TEST(QuestServiceTest, EventsAreRecordedOnce) {
  QuestService service = Started();
  Core::ArenaMatch match;
  match.Id = "m-1";
  match.AttackerId = "player:local";
  match.AcceptedDay = 20454;
  match.EventCode = "ArenaRankedCompleted";
  EXPECT_TRUE(service.RecordArena(&match, "player:local"));
  EXPECT_FALSE(service.RecordArena(&match, "player:local"));
  Core::ArenaMatch practice = match;
  // A new id, so the refusal comes from the practice flag and not from the match already recorded.
  practice.Id = "m-2";
  practice.Practice = true;
  EXPECT_FALSE(service.RecordArena(&practice, "player:local"));
  Core::ArenaMatch theirs = match;
  theirs.Id = "m-3";
  theirs.AttackerId = "player:other";
  EXPECT_FALSE(service.RecordArena(&theirs, "player:local"));
  EXPECT_EQ(service.ArenaParticipation(20454), 1);
  EXPECT_TRUE(service.ArenaDailyComplete(20454));
  EXPECT_FALSE(service.ArenaDailyComplete(20455));

  EXPECT_TRUE(service.RecordArenaPreparation(20454));
  // The preparation is recorded once for the whole journal, not once a day: a later day is refused
  // and the first day stays.
  EXPECT_FALSE(service.RecordArenaPreparation(20460));
  EXPECT_EQ(service.Capture().Events.at("arena-preparation").Day, 20454);
  EXPECT_TRUE(service.ArenaPreparationComplete());

  EXPECT_TRUE(service.RecordExploration("s-1", 20455));
  EXPECT_FALSE(service.RecordExploration("s-1", 20455));
  EXPECT_EQ(service.ExplorationParticipation(20455), 1);
}

// A year of daily play keeps a few weeks of days, cursors and events, and the latest receipts.
TEST(QuestServiceTest, AYearOfPlayStaysWithinTheBounds) {
  QuestService service;
  service.Initialize(D0, 10, BudgetOf);
  // An old day whose frozen chest was never claimed.
  service.Journal().Days.at(20454).MailedChestRewards.emplace()[20] = Core::QuestReward{10, 0, 0, 0, 0, {}};
  for (int64_t d = 0; d < 365; ++d) {
    const int64_t now = D0 + d * Day + 3600;
    service.EnsureDays(now, 10, BudgetOf);
    // Ids step by 100 a day and only 40 are used, so none repeats. The year gives 365 * 40 =
    // 14,600 facts, well above the 8192 receipts kept.
    for (int i = 0; i < 40; ++i) service.Record(std::to_string(d * 100 + i), "hunt", now, 1);
    service.RecordWork("job-" + std::to_string(d), "build-seconds", now, now + 600);
    service.RecordExploration("s-" + std::to_string(d), 20454 + d);
  }
  service.RecordArenaPreparation(20454);
  // Opens one more day, so the lists are trimmed once more after the preparation was recorded.
  service.EnsureDays(D0 + 365 * Day + 10, 10, BudgetOf);
  const Core::QuestJournal& journal = service.Journal();
  // Today and the 35 days before it make 36, and the old day with the unclaimed chest makes 37.
  EXPECT_LE(journal.Days.size(), QuestService::KeptDays + 2);
  EXPECT_NE(service.Day(20454), nullptr);
  EXPECT_LE(journal.WorkCursors.size(), QuestService::KeptCursorDays + 1);
  EXPECT_EQ(journal.Receipts.size(), QuestService::KeptReceipts);
  // One exploration for each of the 36 days in range, plus the preparation. That event is dated
  // day 20454, far out of range, and must survive the trimming.
  EXPECT_LE(service.Capture().Events.size(), QuestService::KeptDays + 2);
  EXPECT_TRUE(service.ArenaPreparationComplete());
  // A recent fact replayed is still refused; the year's total counted every fact once.
  EXPECT_FALSE(service.Record(std::to_string(364 * 100 + 39), "hunt", D0 + 364 * Day + 3600, 1));
  // Trimming drops receipts and days but takes nothing off the totals.
  EXPECT_EQ(service.Total("hunt"), 365 * 40);
}

TEST(QuestServiceTest, TheSavedRecordIsKeptAndTheCaptureIsACopy) {
  Core::QuestProgressSave saved;
  saved.Journal.Initialized = true;
  saved.Journal.StartedAt = D0;
  saved.Journal.Horizon = D0;
  // A receipt is the kind, a colon and the id, so this one stands for the fact "1" of kind "hunt"
  // recorded below.
  saved.Journal.Receipts.Insert("hunt:1");
  QuestService service(saved);
  // Refused only if the constructor fills the lookup set from the saved receipts.
  EXPECT_FALSE(service.Record("1", "hunt", D0 + 10, 1));
  Core::QuestProgressSave copy = service.Capture();
  copy.Journal.FluxTubes = 9;
  EXPECT_EQ(service.Journal().FluxTubes, 0);

  Core::CrateCatalogState179 broken;
  // The revision marks this catalogue, so the checks below can tell whether it was installed or
  // the built-in one was kept.
  broken.Revision = 7;
  QuestService refused(std::nullopt, broken);
  EXPECT_NE(refused.CrateCatalog().Revision, 7);
  EXPECT_FALSE(refused.CrateCatalog().Definitions.empty());
}

}  // namespace
}  // namespace QuarnHalvane::Quests
