#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/save/arena_store_state.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// One player's standing, daily rights and wallet in the arena.
struct ArenaAccount {
  int32_t Points = 1000;
  int32_t Wins = 0;
  int32_t RealMatches = 0;
  // When Points last changed: the standings' tie-break.
  int64_t PointsReachedAt = 0;
  // The day the daily counters below belong to; the minimum before the first.
  int64_t Day = std::numeric_limits<int64_t>::min();
  int32_t Used = 0;
  int32_t PracticeUsed = 0;
  int32_t DefenseLost = 0;
  int32_t CompletedToday = 0;
  // Daily milestones already paid: the bits 1, 2 and 4.
  int32_t Milestones = 0;
  // Players already attacked that day, each once.
  std::vector<std::string> Opponents;
  int64_t Tokens = 0;
  ArenaStoreState Store;
  double WeeklyStrongestPower = 0;
  bool TutorialRewarded = false;
  int64_t RefreshAt = 0;
  // The last offer list's players, in list order.
  std::vector<std::string> PreviousList;
};

// A player's counters of one finished day.
struct ArenaDayLedger {
  int64_t Day = 0;
  int32_t Used = 0;
  int32_t PracticeUsed = 0;
  int32_t DefenseLost = 0;
  int32_t Completed = 0;
  int32_t Milestones = 0;
  std::vector<std::string> Opponents;
};

const Engine::Json::RecordFields<ArenaAccount>& JsonFields(Engine::Json::Tag<ArenaAccount>);
const Engine::Json::RecordFields<ArenaDayLedger>& JsonFields(Engine::Json::Tag<ArenaDayLedger>);

}  // namespace QuarnHalvane::Core
