/*
 * Replays 365 days against a fresh QuestService through its public methods, in day order, and
 * hands the service to the caller. Each day's facts are recorded before its chests are claimed;
 * growth goals and milestones are claimed once, after the last day. All times derive from the day
 * number, so each run issues the same calls.
 */
#pragma once

// A year-old quest journal as the runtime would leave it: a year of daily play (logins, hunts,
// returns, builds, research, production, observed levels), every chest and the early goals
// claimed, past days' mail filed; trimmed as each day was added.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "quests/quest_row.h"
#include "quests/quest_service.h"

namespace QuarnBench {

inline constexpr int64_t QuestFirstDay = 20454;
inline constexpr int64_t QuestDays = 365;
inline constexpr int32_t QuestLevel = 22;

// Level 22 gives 20,000 + 4,000 * 22 = 108,000; the level is widened first, so the product is
// formed in 64 bits.
inline int64_t QuestBudget(int32_t level) { return 20'000 + 4'000 * int64_t{level}; }
inline bool QuestBuildingDefined(std::string_view id) { return id != "Warehouse" && id != "Shelter"; }

inline std::unique_ptr<QuarnHalvane::Quests::QuestService> YearOldJournal() {
  auto quests = std::make_unique<QuarnHalvane::Quests::QuestService>();
  constexpr int64_t day = 86'400;
  quests->Initialize(QuestFirstDay * day + 600, QuestLevel, QuestBudget);
  // Runs on across the days, so the hunts get ids 1 to 4,380 (365 * 12); restarting it each
  // morning would reuse them. A hunt and its return share one id.
  int64_t fact = 0;
  for (int64_t d = QuestFirstDay; d < QuestFirstDay + QuestDays; ++d) {
    const int64_t morning = d * day + 8 * 3'600;
    quests->EnsureDays(morning, QuestLevel, QuestBudget);
    // Filing follows EnsureDays and takes the day before; on the first pass that is the day before
    // QuestFirstDay.
    quests->FileDailyRewards(d - 1);
    quests->Record(std::to_string(d), "login", morning, 1);
    for (int i = 0; i < 12; ++i) {
      const std::string id = std::to_string(++fact);
      quests->Record(id, "hunt", morning + i * 60, 1);
      quests->Record(id, "return", morning + i * 60 + 30, 1);
    }
    quests->Record("build:" + std::to_string(d), "build-complete", morning + 900, 1);
    quests->Record("research:" + std::to_string(d), "research-complete", morning + 900, 1);
    quests->Record("lane:" + std::to_string(d), "produced-tonnage", morning + 900, 40);
    quests->RecordWork("build:" + std::to_string(d), "build-seconds", morning, morning + 7'200);
    quests->RecordWork("research:" + std::to_string(d), "research-seconds", morning, morning + 7'200);
    for (const char* resource : {"Metal", "Ionex", "Water", "EnergyCrystal"})
      quests->RecordProduction(resource, morning - 3'600, morning, 12'000);
    quests->Observe("research-levels", static_cast<double>(d - QuestFirstDay));
    quests->Observe("resource-building-level", 22);
    quests->Observe("combat-tier", 6);
    quests->RecordExploration("signal:" + std::to_string(d), d);
    quests->GrowthRows(QuestLevel, QuestBuildingDefined);
    for (const int32_t threshold : quests->AvailableChests(d)) quests->ClaimChest(d, threshold);
  }
  // Rows above command level 10 are left unclaimed even when complete, so the level 22 journal
  // keeps some growth goals open.
  for (const QuarnHalvane::Quests::QuestRow& row : quests->GrowthRows(QuestLevel, QuestBuildingDefined))
    if (row.Complete && row.CommandLevel <= 10) quests->ClaimGrowth(&row, QuestBudget);
  quests->ClaimMilestones();
  return quests;
}

}  // namespace QuarnBench
