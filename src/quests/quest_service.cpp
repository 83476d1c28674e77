#include "quests/quest_service.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "core/game_reset_calendar.h"
#include "core/save/arena_match.h"
#include "economy/items/crate_catalog_179.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Quests {
namespace {

using Core::GameResetCalendar;

constexpr const char* RankedKind = "ArenaRankedCompleted";
constexpr const char* FallbackKind = "ArenaFallbackCompleted";
constexpr const char* PreparationKey = "arena-preparation";
constexpr const char* PreparationKind = "ArenaSquadPreparationCompleted";
constexpr const char* ExplorationKind = "ExplorationSucceeded";

// A frozen chest not yet claimed is still the player's: its day must outlive the trim.
bool HoldsUnclaimedChest(const Core::QuestDay& day) {
  if (!day.MailedChestRewards) return false;
  for (const auto& [threshold, reward] : *day.MailedChestRewards) {
    if (!day.Claimed.Contains(threshold)) return true;
  }
  return false;
}

}  // namespace

QuestService::QuestService(std::optional<Core::QuestProgressSave> saved,
                           std::optional<Core::CrateCatalogState179> catalog)
    : state(saved ? std::move(*saved) : Core::QuestProgressSave{}),
      crateCatalog(Economy::CrateCatalog179::CreateDefault()) {
  SetCrateCatalog(catalog ? &*catalog : nullptr);
  receipts.reserve(state.Journal.Receipts.size());
  for (const std::string& receipt : state.Journal.Receipts) receipts.insert(receipt);
}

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

void QuestService::Initialize(int64_t now, int32_t level, const Budget& budget) {
  Core::QuestJournal& journal = state.Journal;
  if (!journal.Initialized) {
    journal.StartedAt = now;
    journal.Horizon = now;
    journal.Initialized = true;
    journal.LastCommandLevel = level;
  }
  EnsureDays(now, level, budget);
}

void QuestService::EnsureDays(int64_t time, int32_t level, const Budget& budget) {
  Core::QuestJournal& journal = state.Journal;
  if (!journal.Initialized) return;
  const int64_t today = GameResetCalendar::Day(time);
  const int64_t horizonDay = GameResetCalendar::Day(journal.Horizon);
  const int64_t dayBudget = budget ? budget(level) : 0;
  bool added = false;
  for (int64_t day = horizonDay; day <= today; ++day) {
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
  journal.Horizon = std::max(journal.Horizon, time);
  journal.LastCommandLevel = level;
  if (added) Trim(today);
}

void QuestService::Trim(int64_t today) {
  Core::QuestJournal& journal = state.Journal;
  std::erase_if(journal.Days, [today](const auto& entry) {
    return entry.first < today - KeptDays && !HoldsUnclaimedChest(entry.second);
  });
  const int64_t cursorFloor = journal.Horizon - KeptCursorDays * GameResetCalendar::DaySeconds;
  std::erase_if(journal.WorkCursors, [cursorFloor](const auto& entry) { return entry.second < cursorFloor; });
  if (journal.Receipts.size() > KeptReceipts) {
    std::size_t surplus = journal.Receipts.size() - KeptReceipts;
    journal.Receipts.EraseIf([&](const std::string& receipt) {
      if (surplus == 0) return false;
      --surplus;
      receipts.erase(receipt);
      return true;
    });
  }
  std::erase_if(state.Events, [today](const auto& entry) {
    return entry.second.Day < today - KeptDays && entry.first != PreparationKey;
  });
}

const Core::QuestDay* QuestService::Day(int64_t day) const {
  const auto found = state.Journal.Days.find(day);
  return found == state.Journal.Days.end() ? nullptr : &found->second;
}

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
  if (!(value > Maximum(key))) return;
  state.Journal.Maxima[key] = value;
}

bool QuestService::Record(const std::string& factId, const std::string& kind, int64_t at, double amount) {
  Core::QuestJournal& journal = state.Journal;
  if (!journal.Initialized || at < journal.StartedAt || !std::isfinite(amount) || amount <= 0 || factId.empty())
    return false;
  std::string receipt = kind + ":" + factId;
  if (!receipts.insert(receipt).second) return false;
  journal.Receipts.push_back(std::move(receipt));
  journal.Totals[kind] += amount;
  if (Core::QuestDay* day = UnlockedDay(GameResetCalendar::Day(at))) day->Counters[kind] += amount;
  progressRecorded.Raise(at);
  return true;
}

void QuestService::RecordWork(const std::string& jobId, const std::string& kind, int64_t from, int64_t to) {
  Core::QuestJournal& journal = state.Journal;
  if (!journal.Initialized) return;
  int64_t& cursor = journal.WorkCursors[kind + ":" + jobId];
  int64_t a = std::max({from, cursor, journal.StartedAt});
  if (a >= to) {
    if (cursor == 0) journal.WorkCursors.erase(kind + ":" + jobId);
    return;
  }
  cursor = to;
  // No day exists past the horizon's, so the walk stops there rather than stepping through
  // every day of a window that runs far ahead.
  const int64_t end = std::min(to, GameResetCalendar::NextReset(journal.Horizon));
  while (a < end) {
    const int64_t b = std::min(end, GameResetCalendar::NextReset(a));
    if (Core::QuestDay* day = UnlockedDay(GameResetCalendar::Day(a))) day->Counters[kind] += static_cast<double>(b - a);
    progressRecorded.Raise(b - 1);
    a = b;
  }
  if (a < to) progressRecorded.Raise(to - 1);
}

void QuestService::RecordProduction(const std::string& resource, int64_t from, int64_t to, double nominal) {
  Core::QuestJournal& journal = state.Journal;
  if (!(nominal > 0) || !std::isfinite(nominal) || from >= to || !journal.Initialized) return;
  const std::string key = "earned:" + resource;
  const double rate = nominal / static_cast<double>(to - from);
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
  if (match == nullptr || match->AttackerId != playerId || match->Invalid || match->Practice || !match->EventCode ||
      (*match->EventCode != RankedKind && *match->EventCode != FallbackKind))
    return false;
  return state.Events
      .try_emplace("arena:" + match->Id.value_or(""), Core::QuestEvent{match->AcceptedDay, *match->EventCode})
      .second;
}

int32_t QuestService::CountEvents(int64_t day, const char* kind, const char* otherKind) const {
  int32_t count = 0;
  for (const auto& [key, event] : state.Events) {
    if (event.Day == day && (event.Kind == kind || (otherKind != nullptr && event.Kind == otherKind))) ++count;
  }
  return count;
}

int32_t QuestService::ArenaParticipation(int64_t day) const { return CountEvents(day, RankedKind, FallbackKind); }

bool QuestService::RecordArenaPreparation(int64_t day) {
  return state.Events.try_emplace(PreparationKey, Core::QuestEvent{day, PreparationKind}).second;
}

bool QuestService::ArenaPreparationComplete() const {
  return std::any_of(state.Events.begin(), state.Events.end(),
                     [](const auto& entry) { return entry.second.Kind == PreparationKind; });
}

bool QuestService::RecordExploration(const std::string& missionId, int64_t day) {
  return state.Events.try_emplace("exploration:" + missionId, Core::QuestEvent{day, ExplorationKind}).second;
}

int32_t QuestService::ExplorationParticipation(int64_t day) const { return CountEvents(day, ExplorationKind, nullptr); }

}  // namespace QuarnHalvane::Quests
