/*
 * Turns reported facts (finished actions, work time, production, arena and exploration events)
 * into quest progress, and pays out growth goals, milestones and daily chests from it. All of it
 * lives in one saved state: the journal holds totals, maxima, day records and claims, and the
 * event map holds keyed events. Initialize has to run before facts count, and EnsureDays creates
 * the day records that the recorders add to; without a record a fact can still raise a total.
 * Previews compute a reward or read back a frozen or stored one, and claims mark the goal or chest
 * as taken and store what the preview gave. A separate receipt set mirrors the journal's receipt
 * list for quick lookup, so the two have to change together.
 */
#include "quests/quest_service.h"

#include <fmt/format.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <utility>

#include "core/game_reset_calendar.h"
#include "core/save/arena_match.h"
#include "economy/items/crate_catalog_179.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "engine/text/rounding.h"
#include "quests/quest_chests.h"
#include "quests/quest_daily_rows.h"
#include "quests/quest_growth_goals.h"
#include "quests/quest_progress_text.h"

namespace QuarnHalvane::Quests {
namespace {

using Core::GameResetCalendar;

constexpr const char* RankedKind = "ArenaRankedCompleted";
constexpr const char* FallbackKind = "ArenaFallbackCompleted";
constexpr const char* PreparationKey = "arena-preparation";
constexpr const char* PreparationKind = "ArenaSquadPreparationCompleted";
constexpr const char* ExplorationKind = "ExplorationSucceeded";

constexpr const char* GrowthCrateType = "SND-006";

struct Milestone {
  int32_t Goals;
  int32_t FluxTubes;
};
// Each row pays once, on reaching its count of completed goals. A player who first claims at 25
// goals gets the rows for 10 and 20 together, 1 + 2 = 3 tubes.
constexpr Milestone Milestones[] = {{10, 1}, {20, 2}, {30, 3}, {40, 4}, {50, 5}, {60, 5}};

// Key names a progress counter, read as the larger of its total and its maximum; Id is what the
// claim is remembered under, so changing it would open the reward again.
struct CaptainKeyRow {
  const char* Id;
  const char* Key;
  int32_t Required;
  int32_t PlatinumKeys;
};
// CaptainKeyRewards208 fills an array of two by indexing this table, so the row count and that
// array size have to change together.
constexpr CaptainKeyRow CaptainKeyRows[] = {{"research-1", "research-levels", 1, 3}, {"hunt-5", "hunt", 5, 5}};

// Counts held to 32 bits never wrap: a stock at the top stays there.
int32_t SaturatingAdd32(int32_t held, int64_t added) {
  // Adding in 64 bits lets the sum pass the 32-bit limit before it is clamped: 2147483647 + 1
  // comes back as 2147483647, and a negative sum as 0.
  const int64_t sum = static_cast<int64_t>(held) + added;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

// A resource the crate does not list counts as 0.
int64_t Amount(const Core::CrateSnapshot179& crate, const char* resource) {
  const auto found = crate.Resources.find(resource);
  return found == crate.Resources.end() ? 0 : found->second;
}

Core::QuestReward CrateReward(Core::CrateSnapshot179 crate) {
  Core::QuestReward reward;
  // Both amounts are read before the crate is moved into the reward; after the move its resources
  // could no longer be relied on.
  reward.Metal = Amount(crate, "Metal");
  reward.Ionex = Amount(crate, "Ionex");
  reward.Crate = std::move(crate);
  return reward;
}

// Day 12 with threshold 40 gives "daily:12:40". The pack of a claimed chest is stored under this
// id and looked up by it again, so the format has to stay stable across saves.
std::string ChestId(int64_t day, int32_t threshold) {
  return "daily:" + std::to_string(day) + ":" + std::to_string(threshold);
}

// "growth:" level ":" letter with a level 1 to 30 written without a sign or leading zero.
std::optional<int32_t> GrowthLevel(std::string_view id) {
  constexpr std::string_view prefix = "growth:";
  if (!id.starts_with(prefix)) return std::nullopt;
  id.remove_prefix(prefix.size());
  const std::size_t colon = id.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view number = id.substr(0, colon);
  const std::string_view letter = id.substr(colon + 1);
  // The letter is everything after the second colon, so an id with a further suffix, such as
  // "growth:12:a:x", is refused here.
  if (letter != "a" && letter != "b") return std::nullopt;
  // Two digits at most keep the sum below from overflowing, and refusing a leading zero leaves one
  // spelling for each level: "growth:7:a" passes, "growth:07:a" does not.
  if (number.empty() || number.size() > 2 || number[0] == '0') return std::nullopt;
  int32_t level = 0;
  for (const char digit : number) {
    if (digit < '0' || digit > '9') return std::nullopt;
    level = level * 10 + (digit - '0');
  }
  if (level < 1 || level > QuestGrowthGoals::Levels) return std::nullopt;
  return level;
}

// The goals of the table whose ids a set holds.
std::bitset<QuestGrowthGoals::Count> GoalsIn(const Core::OrderedSet<std::string>& ids) {
  std::bitset<QuestGrowthGoals::Count> goals;
  for (const std::string& id : ids) {
    const std::optional<int32_t> level = GrowthLevel(id);
    // Level 12 with letter b gives (12 - 1) * 2 + 1 = 23. Callers compare this bit with a goal's
    // position in the table, so the table has to run a then b, level by level. Ids that do not
    // parse are skipped.
    if (level) goals.set(static_cast<std::size_t>((*level - 1) * 2 + (id.back() == 'b' ? 1 : 0)));
  }
  return goals;
}

}  // namespace

QuestService::QuestService(std::optional<Core::QuestProgressSave> saved,
                           std::optional<Core::CrateCatalogState179> catalog)
    : state(saved ? std::move(*saved) : Core::QuestProgressSave{}),
      crateCatalog(Economy::CrateCatalog179::CreateDefault()) {
  // The default catalogue is already in place from the initializer list, so there is one to hold
  // if the saved one is refused.
  SetCrateCatalog(catalog ? &*catalog : nullptr);
  receipts.reserve(state.Journal.Receipts.size());
  for (const std::string& receipt : state.Journal.Receipts) receipts.insert(receipt);
}

// An exception from Install becomes a warning and a false result, so callers, the constructor
// among them, need no handler of their own.
bool QuestService::SetCrateCatalog(const Core::CrateCatalogState179* catalog) {
  try {
    Economy::CrateCatalog179::Install(crateCatalog, catalog);
    return true;
  } catch (const std::exception& refusal) {
    Engine::Log::Warning(
        fmt::format("[QuestService] The crate catalogue is refused ({}); the one held stays.", refusal.what()));
    return false;
  }
}

bool QuestService::ReplaceWithServerProgress(const Core::QuestProgressSave& server) {
  // The copy is built in a local journal and moved in once it has read back, so a failure leaves
  // journal, events and receipts as they were.
  Core::QuestJournal journal;
  if (!Engine::Json::FromJson(Engine::Json::ToJson(server.Journal, Engine::Json::Profile::Save), journal)) {
    Engine::Log::Warning("[QuestService] The server's quest journal does not read back; the live one stays.");
    return false;
  }
  state.Journal = std::move(journal);
  state.Events = std::map<std::string, Core::QuestEvent>(server.Events.begin(), server.Events.end());
  // The lookup set has to follow the new journal. Old receipts left in it would make Record refuse
  // facts this journal has not counted, and missing ones would let counted facts in again.
  receipts.clear();
  receipts.reserve(state.Journal.Receipts.size());
  for (const std::string& receipt : state.Journal.Receipts) receipts.insert(receipt);
  return true;
}

void QuestService::Initialize(int64_t now, int32_t level, const Budget& budget) {
  Core::QuestJournal& journal = state.Journal;
  if (!journal.Initialized) {
    // StartedAt is set on the first call alone and is the lower bound for facts: Record refuses
    // earlier ones, and the work and production recorders cut off the time before it.
    journal.StartedAt = now;
    // Starting the horizon at the present keeps EnsureDays from creating records for days before
    // the first start.
    journal.Horizon = now;
    journal.Initialized = true;
    journal.LastCommandLevel = level;
  }
  EnsureDays(now, level, budget);
}

// Fills in a record for each day from the horizon's day to today, so days the player was away
// exist too. With the horizon on day 10 and time on day 13, days 11, 12 and 13 are added at the
// current level and budget.
void QuestService::EnsureDays(int64_t time, int32_t level, const Budget& budget) {
  Core::QuestJournal& journal = state.Journal;
  if (!journal.Initialized) return;
  const int64_t today = GameResetCalendar::Day(time);
  const int64_t horizonDay = GameResetCalendar::Day(journal.Horizon);
  const int64_t dayBudget = budget ? budget(level) : 0;
  bool added = false;
  for (int64_t day = horizonDay; day <= today; ++day) {
    // An existing record keeps the level and budget it was made with, which is what its chest
    // rewards are computed from later.
    if (journal.Days.contains(day)) continue;
    Core::QuestDay record;
    record.Day = day;
    record.CommandLevel = level;
    record.Budget = dayBudget;
    record.Unlocked = level > 4;
    journal.Days.emplace(day, std::move(record));
    added = true;
  }
  // A clock set back leaves past days as they were: only the current day unlocks late.
  if (level > 4 && today >= horizonDay) {
    const auto found = journal.Days.find(today);
    if (found != journal.Days.end() && !found->second.Unlocked) {
      found->second.CommandLevel = level;
      found->second.Budget = dayBudget;
      found->second.Unlocked = true;
    }
  }
  // The horizon moves forward only. The recorders use it as the limit up to which day records
  // exist, so a clock set back must not lower it.
  journal.Horizon = std::max(journal.Horizon, time);
  journal.LastCommandLevel = level;
  // Old entries are dropped only when a new day was added, and after the horizon has moved,
  // because the age limit for work cursors is measured from it.
  if (added) Trim(today);
}

void QuestService::Trim(int64_t today) {
  Core::QuestJournal& journal = state.Journal;
  std::erase_if(journal.Days, [this, today](const auto& entry) {
    // A day exactly KeptDays old still stays. An older one stays as long as it holds a frozen
    // reward that was earned and not claimed.
    return entry.first < today - KeptDays && !HoldsUnclaimedChest(entry.second);
  });
  const int64_t cursorFloor = journal.Horizon - KeptCursorDays * GameResetCalendar::DaySeconds;
  std::erase_if(journal.WorkCursors, [cursorFloor](const auto& entry) { return entry.second < cursorFloor; });
  if (journal.Receipts.size() > KeptReceipts) {
    // Removes as many receipts as are over the limit, taking the first ones visited, from the list
    // and the lookup set alike. A dropped receipt no longer blocks its fact, so KeptReceipts
    // bounds how far back repeats are recognised.
    std::size_t surplus = journal.Receipts.size() - KeptReceipts;
    journal.Receipts.EraseIf([&](const std::string& receipt) {
      if (surplus == 0) return false;
      --surplus;
      receipts.erase(receipt);
      return true;
    });
  }
  std::erase_if(state.Events, [today](const auto& entry) {
    // The preparation event is exempt from ageing because it is recorded once, and
    // ArenaPreparationComplete asks for it without regard to the day.
    return entry.second.Day < today - KeptDays && entry.first != PreparationKey;
  });
}

const Core::QuestDay* QuestService::Day(int64_t day) const {
  const auto found = state.Journal.Days.find(day);
  return found == state.Journal.Days.end() ? nullptr : &found->second;
}

// Gives null for a locked day as well as a missing one, so the recorders add nothing to a day's
// counters until it is unlocked.
Core::QuestDay* QuestService::UnlockedDay(int64_t day) {
  const auto found = state.Journal.Days.find(day);
  return found == state.Journal.Days.end() || !found->second.Unlocked ? nullptr : &found->second;
}

double QuestService::OnDay(int64_t day, const std::string& key) const {
  const Core::QuestDay* record = Day(day);
  if (record == nullptr) return 0;
  const auto found = record->Counters.find(key);
  return found == record->Counters.end() ? 0 : found->second;
}

double QuestService::Total(const std::string& key) const {
  const auto found = state.Journal.Totals.find(key);
  return found == state.Journal.Totals.end() ? 0 : found->second;
}

double QuestService::Maximum(const std::string& key) const {
  const auto found = state.Journal.Maxima.find(key);
  return found == state.Journal.Maxima.end() ? 0 : found->second;
}

void QuestService::Observe(const std::string& key, double value) {
  // A missing maximum reads as 0, so a first value of zero or below is not stored. Written as a
  // negated comparison, the test also turns away NaN.
  if (!(value > Maximum(key))) return;
  state.Journal.Maxima[key] = value;
}

bool QuestService::Record(const std::string& factId, const std::string& kind, int64_t at, double amount) {
  Core::QuestJournal& journal = state.Journal;
  // These checks come before the receipt is taken, so a refused fact does not use up its id and
  // can still be recorded later.
  if (!journal.Initialized || at < journal.StartedAt || !std::isfinite(amount) || amount <= 0 || factId.empty())
    return false;
  std::string receipt = kind + ":" + factId;
  // The insert is both the test and the mark: the same kind and id a second time changes nothing
  // and returns false.
  if (!receipts.insert(receipt).second) return false;
  journal.Receipts.push_back(std::move(receipt));
  journal.Totals[kind] += amount;
  // The total has already risen by now, so a fact on a locked or missing day still counts towards
  // growth goals but not towards that day's chests.
  if (Core::QuestDay* day = UnlockedDay(GameResetCalendar::Day(at))) day->Counters[kind] += amount;
  progressRecorded.Raise(at);
  return true;
}

// Adds the working time of a job to the counters of the days it fell on, leaving the totals alone.
// A cursor per kind and job remembers how far time was counted: after 100 to 200, a report of 150
// to 260 adds only the 60 from 200 on.
void QuestService::RecordWork(const std::string& jobId, const std::string& kind, int64_t from, int64_t to) {
  Core::QuestJournal& journal = state.Journal;
  if (!journal.Initialized) return;
  // Indexing creates the cursor at 0 when the job is new; if the window turns out empty, that
  // fresh entry is removed again below.
  int64_t& cursor = journal.WorkCursors[kind + ":" + jobId];
  int64_t a = std::max({from, cursor, journal.StartedAt});
  if (a >= to) {
    if (cursor == 0) journal.WorkCursors.erase(kind + ":" + jobId);
    return;
  }
  // The cursor goes to the full end of the window, including any part past the horizon's day that
  // no day counter takes.
  cursor = to;
  // No day exists past the horizon's, so the walk stops there rather than stepping through
  // every day of a window that runs far ahead.
  const int64_t end = std::min(to, GameResetCalendar::NextReset(journal.Horizon));
  while (a < end) {
    // Each step ends at the next daily reset or the end of the window, so one slice belongs to one
    // day.
    const int64_t b = std::min(end, GameResetCalendar::NextReset(a));
    if (Core::QuestDay* day = UnlockedDay(GameResetCalendar::Day(a))) day->Counters[kind] += static_cast<double>(b - a);
    // The end is exclusive and may be the reset that opens the next day, so the last moment inside
    // the slice is reported instead.
    progressRecorded.Raise(b - 1);
    a = b;
  }
  if (a < to) progressRecorded.Raise(to - 1);
}

// Spreads the nominal amount evenly over the window and drops the share from before StartedAt: 100
// over 200 seconds, with the first 50 before the start, counts 0.5 * 150 = 75. No receipt or
// cursor is kept, so callers must pass each window once.
void QuestService::RecordProduction(const std::string& resource, int64_t from, int64_t to, double nominal) {
  Core::QuestJournal& journal = state.Journal;
  if (!(nominal > 0) || !std::isfinite(nominal) || from >= to || !journal.Initialized) return;
  const std::string key = "earned:" + resource;
  const double rate = nominal / static_cast<double>(to - from);
  // In this method b is the start of a slice and a its end, the other way round from RecordWork.
  int64_t b = std::max(from, journal.StartedAt);
  const int64_t end = std::min(to, GameResetCalendar::NextReset(journal.Horizon));
  while (b < end) {
    const int64_t a = std::min(end, GameResetCalendar::NextReset(b));
    const double share = rate * static_cast<double>(a - b);
    journal.Totals[key] += share;
    if (Core::QuestDay* day = UnlockedDay(GameResetCalendar::Day(b))) day->Counters[key] += share;
    progressRecorded.Raise(a - 1);
    b = a;
  }
  // Past the horizon no day can take it: the rest goes to the total at once.
  if (b < to) {
    journal.Totals[key] += rate * static_cast<double>(to - b);
    progressRecorded.Raise(to - 1);
  }
}

bool QuestService::RecordArena(const Core::ArenaMatch* match, const std::string& playerId) {
  // The checks run left to right: the null test guards the match, and the test for a present event
  // code guards the two comparisons that read it.
  if (match == nullptr || match->AttackerId != playerId || match->Invalid || match->Practice || !match->EventCode ||
      (*match->EventCode != RankedKind && *match->EventCode != FallbackKind))
    return false;
  // The match id is the key, so a match reported twice is counted once, on the day it was
  // accepted. The result is true only for the first report.
  return state.Events
      .try_emplace("arena:" + match->Id.value_or(""), Core::QuestEvent{match->AcceptedDay, *match->EventCode})
      .second;
}

// A null otherKind means that a single kind is counted.
int32_t QuestService::CountEvents(int64_t day, const char* kind, const char* otherKind) const {
  int32_t count = 0;
  for (const auto& [key, event] : state.Events) {
    if (event.Day == day && (event.Kind == kind || (otherKind != nullptr && event.Kind == otherKind))) ++count;
  }
  return count;
}

int32_t QuestService::ArenaParticipation(int64_t day) const { return CountEvents(day, RankedKind, FallbackKind); }

bool QuestService::RecordArenaPreparation(int64_t day) {
  // The key is fixed, so the first day recorded stays and later calls return false.
  return state.Events.try_emplace(PreparationKey, Core::QuestEvent{day, PreparationKind}).second;
}

bool QuestService::ArenaPreparationComplete() const {
  // The search goes by kind rather than by key, so an event that came in through RecordServerEvent
  // under another key counts too.
  return std::any_of(state.Events.begin(), state.Events.end(),
                     [](const auto& entry) { return entry.second.Kind == PreparationKind; });
}

bool QuestService::RecordExploration(const std::string& missionId, int64_t day) {
  // A mission counts once, on the first day given, even if it is reported again for another day.
  return state.Events.try_emplace("exploration:" + missionId, Core::QuestEvent{day, ExplorationKind}).second;
}

bool QuestService::RecordServerEvent(const std::string& key, const Core::QuestEvent& event) {
  // The key is used as given, without a prefix, and an event already held under it wins over the
  // server's.
  return state.Events.try_emplace(key, event).second;
}

int32_t QuestService::ExplorationParticipation(int64_t day) const { return CountEvents(day, ExplorationKind, nullptr); }

namespace {

// Goals matched here are never newly completed, whatever their counters say, and GrowthRows shows
// them as unavailable.
bool GoalHasNoSystem(const QuestGrowthGoal& goal) {
  return goal.Key == "intelligence-report" || goal.Key == "set-pieces" || goal.SecondKey == "t10-protocol";
}

}  // namespace

// Completion is only ever added here: a goal once in the set stays complete even if its building
// test would fail later.
void QuestService::CompleteGrowthGoals(int32_t level, const BuildingTest& buildingTest) {
  Core::QuestJournal& journal = state.Journal;
  const std::bitset<QuestGrowthGoals::Count> completed = GoalsIn(journal.GrowthCompleted);
  std::string key;
  for (const QuestGrowthGoal& goal : QuestGrowthGoals::All()) {
    const std::size_t index = static_cast<std::size_t>(&goal - QuestGrowthGoals::All().data());
    if (completed[index] || level < goal.Level || GoalHasNoSystem(goal)) continue;
    // Without a building test, a goal that names a building counts as unmet.
    if (!goal.Building.empty() && !(buildingTest && buildingTest(goal.Building))) continue;
    key.assign(goal.Key);
    // A key may be fed by Record as a sum or by Observe as a peak, so the larger of the two is
    // compared with the target. The negated form also fails on NaN.
    if (!(std::max(Total(key), Maximum(key)) >= goal.Target)) continue;
    if (!goal.SecondKey.empty()) {
      key.assign(goal.SecondKey);
      if (!(std::max(Total(key), Maximum(key)) >= goal.SecondTarget)) continue;
    }
    journal.GrowthCompleted.Insert(QuestGrowthGoals::Id(goal));
  }
}

// Building the rows also writes to the journal: a goal found met is added to the completed set on
// the way.
std::vector<QuestRow> QuestService::GrowthRows(int32_t level, const BuildingTest& buildingTest) {
  Core::QuestJournal& journal = state.Journal;
  // The sets by goal, read once rather than searched for every row.
  const std::bitset<QuestGrowthGoals::Count> completed = GoalsIn(journal.GrowthCompleted);
  const std::bitset<QuestGrowthGoals::Count> claimed = GoalsIn(journal.GrowthClaimed);
  std::vector<QuestRow> rows;
  rows.reserve(QuestGrowthGoals::Count);
  std::string key;
  for (const QuestGrowthGoal& goal : QuestGrowthGoals::All()) {
    QuestRow& row = rows.emplace_back();
    row.Id = QuestGrowthGoals::Id(goal);
    row.TitleTr = goal.TitleTr;
    row.TitleEn = goal.TitleEn;
    key.assign(goal.Key);
    row.TargetKey = key;
    row.CommandLevel = goal.Level;
    row.Locked = level < goal.Level;
    // The missing system is tested first, so its text wins over the one for a missing building.
    if (GoalHasNoSystem(goal)) {
      row.Unavailable = std::string(NoSystemText);
    } else if (!goal.Building.empty() && !(buildingTest && buildingTest(goal.Building))) {
      row.Unavailable = std::string(NoBuildingText);
    }
    const double value = std::max(Total(key), Maximum(key));
    row.Progress = QuestProgressText::Of(value, goal.Target);
    bool met = value >= goal.Target;
    if (!goal.SecondKey.empty()) {
      const std::string second(goal.SecondKey);
      const double secondValue = std::max(Total(second), Maximum(second));
      row.Progress += " · " + QuestProgressText::Of(secondValue, goal.SecondTarget);
      met = met && secondValue >= goal.SecondTarget;
    }
    const std::size_t index = static_cast<std::size_t>(&goal - QuestGrowthGoals::All().data());
    row.Complete = completed[index];
    if (met && !row.Locked && !row.Unavailable && !row.Complete) {
      // ClaimGrowth checks the journal's set and not the row's Complete flag, so this insert is
      // what makes the goal claimable.
      journal.GrowthCompleted.Insert(row.Id);
      row.Complete = true;
    }
    row.Claimed = claimed[index];
  }
  return rows;
}

std::optional<Core::QuestReward> QuestService::PreviewGrowth(int32_t level, const Budget& budget) const {
  if (level < 1 || level > QuestGrowthGoals::Levels) return std::nullopt;
  Core::QuestReward reward =
      CrateReward(Economy::CrateCatalog179::Evaluate(&crateCatalog, GrowthCrateType, level, budget, nullptr));
  // Levels 1 to 5 give a 1-minute speedup, 6 to 15 give 5 minutes and anything higher gives 15.
  reward.SpeedupMinutes = level <= 5 ? 1 : level <= 15 ? 5 : 15;
  return reward;
}

// Looks in order for a frozen reward, then for the amounts stored when the goal was claimed, and
// otherwise computes the reward afresh. A claimed goal with neither gives no reward.
std::optional<Core::QuestReward> QuestService::PreviewGrowthReward207(const std::string& id, int32_t level,
                                                                      const Budget& budget) const {
  const Core::QuestJournal& journal = state.Journal;
  const auto frozen = journal.GrowthRewards207.find(id);
  if (frozen != journal.GrowthRewards207.end()) return frozen->second;
  std::optional<Core::QuestReward> reward = PreviewGrowth(level, budget);
  if (reward && journal.GrowthClaimed.Contains(id)) return StoredPackView(id, std::move(*reward));
  return reward;
}

// Puts the amounts and crate that were paid in place of the computed ones; speedups, tubes and the
// other fields stay as passed in.
std::optional<Core::QuestReward> QuestService::StoredPackView(const std::string& id, Core::QuestReward reward) const {
  const auto pack = state.Journal.Packs.find(id);
  if (pack == state.Journal.Packs.end()) return std::nullopt;
  reward.Metal = pack->second.Metal;
  reward.Ionex = pack->second.Ionex;
  reward.Crate = pack->second.Crate;
  return reward;
}

std::optional<Core::QuestReward> QuestService::ClaimGrowth(const QuestRow* row, const Budget& budget) {
  Core::QuestJournal& journal = state.Journal;
  if (row == nullptr || row->Locked || row->Unavailable || !journal.GrowthCompleted.Contains(row->Id))
    return std::nullopt;
  // The reward follows the level in the goal's id, not the player's current level.
  const std::optional<int32_t> level = GrowthLevel(row->Id);
  if (!level || journal.GrowthClaimed.Contains(row->Id)) return std::nullopt;
  std::optional<Core::QuestReward> reward = PreviewGrowthReward207(row->Id, *level, budget);
  if (!reward) return std::nullopt;
  // The goal is marked only after the preview. The other way round, the preview would take it for
  // claimed and look for a pack that is not stored yet.
  journal.GrowthClaimed.Insert(row->Id);
  StoreReward(row->Id, *reward);
  return reward;
}

int32_t QuestService::ClaimMilestones() {
  Core::QuestJournal& journal = state.Journal;
  const auto completed = static_cast<int64_t>(journal.GrowthCompleted.size());
  int32_t tubes = 0;
  for (const Milestone& milestone : Milestones) {
    // The insert runs only once the count is reached, and it succeeds once per milestone, so a
    // repeated call adds nothing.
    if (completed >= milestone.Goals && journal.Milestones.Insert(milestone.Goals)) tubes += milestone.FluxTubes;
  }
  journal.FluxTubes = SaturatingAdd32(journal.FluxTubes, tubes);
  return tubes;
}

std::array<QuestService::CaptainKeyReward208, 2> QuestService::CaptainKeyRewards208() const {
  std::array<CaptainKeyReward208, 2> rewards;
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    const CaptainKeyRow& row = CaptainKeyRows[i];
    const double value = std::max(Total(row.Key), Maximum(row.Key));
    CaptainKeyReward208& reward = rewards[i];
    reward.Id = row.Id;
    reward.PlatinumKeys = row.PlatinumKeys;
    reward.Required = row.Required;
    // Progress is cut to the required amount before the conversion, so a huge value cannot
    // overflow it: for a requirement of 5, 3.9 shows as 3 and 70 as 5. A value that is not finite
    // shows as 0.
    reward.Progress =
        std::isfinite(value) ? static_cast<int32_t>(std::clamp(value, 0.0, static_cast<double>(row.Required))) : 0;
    reward.Claimed = state.Journal.CaptainKeysClaimed208.Contains(reward.Id);
  }
  return rewards;
}

// Records the claim and returns the number of keys, 0 when nothing was claimed. The keys are not
// added to any stock here, so the caller has to credit them.
int32_t QuestService::ClaimCaptainKeys208(const std::string& id, bool unlocked) {
  if (!unlocked) return 0;
  for (const CaptainKeyReward208& reward : CaptainKeyRewards208()) {
    if (reward.Id != id) continue;
    if (!reward.Complete() || reward.Claimed) return 0;
    return state.Journal.CaptainKeysClaimed208.Insert(id) ? reward.PlatinumKeys : 0;
  }
  return 0;
}

std::vector<QuestRow> QuestService::DailyRows(int64_t day) const { return QuestDailyRows::Build(Day(day)); }

int32_t QuestService::DailyPoints(int64_t day) const { return QuestDailyRows::Points(Day(day)); }

std::vector<int32_t> QuestService::AvailableChests(int64_t day) const {
  std::vector<int32_t> thresholds;
  const Core::QuestDay* record = Day(day);
  // A locked or missing day offers no chests.
  if (record == nullptr || !record->Unlocked) return thresholds;
  const int32_t points = QuestDailyRows::Points(record);
  for (const QuestChest& chest : QuestChests::All) {
    if (points >= chest.Threshold && !record->Claimed.Contains(chest.Threshold)) thresholds.push_back(chest.Threshold);
  }
  return thresholds;
}

Core::QuestReward QuestService::ChestCrateReward(const Core::QuestDay& day, int32_t threshold) const {
  const std::optional<std::string> type = Economy::CrateCatalog179::DailyType(threshold);
  // The level and budget come from the day's record, so a chest opened days later is still worth
  // what its day set.
  return CrateReward(Economy::CrateCatalog179::Evaluate(&crateCatalog, type.value_or(""), day.CommandLevel, nullptr,
                                                        nullptr, day.Budget));
}

std::optional<Core::QuestReward> QuestService::PreviewChest(int64_t day, int32_t threshold) const {
  const QuestChest* chest = QuestChests::Find(threshold);
  const Core::QuestDay* record = Day(day);
  if (chest == nullptr || record == nullptr) return std::nullopt;
  Core::QuestReward reward;
  // A frozen reward wins over any computation, for claimed chests as well.
  if (record->MailedChestRewards && record->MailedChestRewards->contains(threshold)) {
    return record->MailedChestRewards->at(threshold);
  }
  // Computed afresh when the day was not mailed, or when it has frozen rewards but none for this
  // threshold.
  if (!record->MailFiled || record->MailedChestRewards) {
    reward = ChestCrateReward(*record, threshold);
  } else {
    // A day mailed before its rewards were frozen pays its share of the day's budget, no crate.
    const int64_t total =
        Engine::RoundHalfAwayFromZeroToInt64(static_cast<double>(record->Budget) * chest->ResourceShare);
    // Ionex takes what the rounded-down Metal leaves, so the two add up to the total: 101 splits
    // into 70 and 31.
    reward.Metal = static_cast<int64_t>(std::floor(static_cast<double>(total) * 0.7));
    reward.Ionex = total - reward.Metal;
  }
  reward.SpeedupMinutes = chest->SpeedupMinutes;
  reward.FluxTubes = chest->FluxTubes;
  reward.Velix = chest->Velix;
  if (record->Claimed.Contains(threshold)) return StoredPackView(ChestId(day, threshold), std::move(reward));
  return reward;
}

std::optional<Core::QuestReward> QuestService::ClaimChest(int64_t day, int32_t threshold) {
  const std::vector<int32_t> available = AvailableChests(day);
  if (std::find(available.begin(), available.end(), threshold) == available.end()) return std::nullopt;
  std::optional<Core::QuestReward> reward = PreviewChest(day, threshold);
  if (!reward) return std::nullopt;
  // The lookup cannot miss, since a day without a record offers no chests. As with growth goals,
  // the claim is marked after the preview so that the preview does not search for an unstored
  // pack.
  state.Journal.Days.at(day).Claimed.Insert(threshold);
  StoreReward(ChestId(day, threshold), *reward);
  return reward;
}

void QuestService::FileDailyRewards(int64_t day) {
  const auto found = state.Journal.Days.find(day);
  if (found == state.Journal.Days.end() || found->second.MailFiled) return;
  std::map<int32_t, Core::QuestReward> rewards;
  for (const int32_t threshold : AvailableChests(day)) {
    if (std::optional<Core::QuestReward> reward = PreviewChest(day, threshold))
      rewards.emplace(threshold, std::move(*reward));
  }
  // With nothing earned the day stays unfiled, so a later call can still file it.
  if (rewards.empty()) return;
  // The new map replaces the one held, so rewards frozen for chests not yet earned drop out, while
  // earned ones keep their frozen value through PreviewChest. It is set together with MailFiled,
  // because a filed day without a map is paid as a plain budget share.
  found->second.MailedChestRewards = std::move(rewards);
  found->second.MailFiled = true;
}

// Fixes the rewards of unclaimed growth goals up to the given level, and of unclaimed chests on
// unlocked, unmailed days, whether earned or not. Rewards already frozen are skipped, so a
// repeated call does not revalue them. Returns how many were newly frozen.
int32_t QuestService::FreezePendingRewards207(int32_t level, const Budget& budget) {
  Core::QuestJournal& journal = state.Journal;
  std::vector<std::pair<std::string, Core::QuestReward>> growth;
  // A level below 1 is treated as 1, and one above the table stops at its last level.
  const int32_t top = std::min(std::max(level, 1), QuestGrowthGoals::Levels);
  for (int32_t goalLevel = 1; goalLevel <= top; ++goalLevel) {
    for (const char letter : {'a', 'b'}) {
      std::string id = "growth:" + std::to_string(goalLevel) + ":" + letter;
      if (journal.GrowthClaimed.Contains(id) || journal.GrowthRewards207.contains(id)) continue;
      if (std::optional<Core::QuestReward> reward = PreviewGrowth(goalLevel, budget))
        growth.emplace_back(std::move(id), std::move(*reward));
    }
  }
  struct Chest {
    // These pointers stay valid because no day is added or removed between collecting and writing.
    Core::QuestDay* Day;
    int32_t Threshold;
    Core::QuestReward Reward;
  };
  std::vector<Chest> chests;
  for (auto& [number, day] : journal.Days) {
    if (!day.Unlocked || day.MailFiled) continue;
    for (const QuestChest& chest : QuestChests::All) {
      if (day.Claimed.Contains(chest.Threshold) ||
          (day.MailedChestRewards && day.MailedChestRewards->contains(chest.Threshold)))
        continue;
      if (std::optional<Core::QuestReward> reward = PreviewChest(number, chest.Threshold))
        chests.push_back({&day, chest.Threshold, std::move(*reward)});
    }
  }
  // Writing starts after all rewards have been computed, so an exception during the evaluations
  // leaves the journal unchanged.
  for (auto& [id, reward] : growth) journal.GrowthRewards207.insert_or_assign(std::move(id), std::move(reward));
  for (Chest& chest : chests) {
    if (!chest.Day->MailedChestRewards) chest.Day->MailedChestRewards.emplace();
    chest.Day->MailedChestRewards->insert_or_assign(chest.Threshold, std::move(chest.Reward));
  }
  return static_cast<int32_t>(growth.size() + chests.size());
}

void QuestService::StoreReward(const std::string& id, const Core::QuestReward& reward) {
  Core::QuestJournal& journal = state.Journal;
  // The crate is kept only as part of a pack, and a reward without Metal or Ionex stores no pack.
  // Velix is not stored here; it reaches the caller in the returned reward.
  if (reward.Metal > 0 || reward.Ionex > 0) {
    journal.Packs.insert_or_assign(id, Core::QuestResourcePack{reward.Metal, reward.Ionex, reward.Crate});
  }
  if (reward.SpeedupMinutes > 0) {
    // Speedups are counted by their length in minutes, and each reward adds one of its length.
    int32_t& held = journal.Speedups[reward.SpeedupMinutes];
    held = SaturatingAdd32(held, 1);
  }
  if (reward.FluxTubes > 0) journal.FluxTubes = SaturatingAdd32(journal.FluxTubes, reward.FluxTubes);
}

bool QuestService::HoldsUnclaimedChest(const Core::QuestDay& day) const {
  if (!day.MailedChestRewards) return false;
  // Rewards frozen ahead of being earned hold nothing the player could claim.
  const int32_t points = QuestDailyRows::Points(&day);
  for (const auto& [threshold, reward] : *day.MailedChestRewards) {
    // With 50 points and rewards frozen for 40 and 80, the day is held until 40 is claimed; 80
    // does not hold it.
    if (threshold <= points && !day.Claimed.Contains(threshold)) return true;
  }
  return false;
}

}  // namespace QuarnHalvane::Quests
