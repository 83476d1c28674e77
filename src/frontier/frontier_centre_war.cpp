/*
 * Turns a round's timestamps and fort ownership into a season, a winner and a commander's payout.
 * Begin opens a round once and moves the season on through the calendar helpers above it, Accrue
 * then credits held time span by span, and Winner reads the totals Accrue left in the round. An
 * owner change must come after an Accrue up to that instant, since the whole open span goes to
 * whoever owns the fort at the call. The reward functions keep no state and work from one entry's
 * damage, alliance and costs.
 */
#include "frontier/frontier_centre_war.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/march_capacity_rules.h"
#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Frontier {

namespace {

using Core::FrontierCentreState;
using Core::FrontierStronghold;
using Core::FrontierWarRound;

constexpr int64_t Day = 86'400;
// Days from 0000-03-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr int64_t EpochShift = 719'468;
constexpr int64_t DaysPer400Years = 146'097;

struct Civil {
  int64_t year;
  int64_t month;  // 1..12
  int64_t day;    // 1..31
};

// Rounds toward minus infinity where plain division rounds toward zero: second -1 over a day gives
// day -1, not day 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

// Years counted from March, so that the leap day ends the year.
Civil FromDays(int64_t days) {
  const int64_t z = days + EpochShift;
  const int64_t era = FloorDiv(z, DaysPer400Years);
  const int64_t dayOfEra = z - era * DaysPer400Years;
  // The corrections take out the leap days passed so far in the era. The last term acts only on
  // day 146,096, the era's closing leap day, which would otherwise give 146,000 / 365 = 400, one
  // year too many.
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1'460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // From March, five months in a row last 153 days (31, 30, 31, 30, 31), so no table is needed.
  // Day 306 gives 1,532 / 153 = 10, which is January, and its day is 306 - 306 + 1 = 1.
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  const int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, dayOfYear - (153 * shiftedMonth + 2) / 5 + 1};
}

int64_t ToDays(const Civil& date) {
  const int64_t year = date.year - (date.month <= 2 ? 1 : 0);
  const int64_t era = FloorDiv(year, 400);
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (date.month > 2 ? date.month - 3 : date.month + 9) + 2) / 5 + date.day - 1;
  return era * DaysPer400Years + yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear - EpochShift;
}

bool Leap(int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int64_t MonthLength(int64_t year, int64_t month) {
  constexpr int64_t lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && Leap(year) ? 29 : lengths[month - 1];
}

int64_t Clamped(__int128 value) {
  constexpr int64_t max = std::numeric_limits<int64_t>::max();
  constexpr int64_t min = std::numeric_limits<int64_t>::min();
  return value > max ? max : value < min ? min : static_cast<int64_t>(value);
}

// `months` (0 or more) calendar months after `at`, same time of day, the day clamped to the
// month's length; days by floor division, so times before 1970 keep their own day.
int64_t AddMonths(int64_t at, int64_t months) {
  const int64_t days = FloorDiv(at, Day);
  // Widened because days * Day can fall below the int64 minimum when `at` lies within a day of it.
  const __int128 secondOfDay = static_cast<__int128>(at) - static_cast<__int128>(days) * Day;
  Civil date = FromDays(days);
  const int64_t zeroBased = date.month - 1 + months;
  date.year += zeroBased / 12;
  date.month = zeroBased % 12 + 1;
  // The clamp needs the new year and month, so it follows both: 30 November 2023 plus 3 months
  // becomes 29 February 2024.
  date.day = std::min(date.day, MonthLength(date.year, date.month));
  return Clamped(static_cast<__int128>(ToDays(date)) * Day + secondOfDay);
}

int32_t SaturatingAdd32(int32_t a, int64_t b) {
  return static_cast<int32_t>(std::min<int64_t>(std::numeric_limits<int32_t>::max(), int64_t{a} + b));
}

// Moves the season on until it holds `start`. Each season begins where the last ended, so a
// day clamped once stays clamped; after six years of seasons the day fits every month the
// seasons meet, and whole years can be skipped at once without changing the result.
void AdvanceSeasons(FrontierCentreState& state, int64_t start) {
  constexpr int32_t StepsBeforeSkipping = 24;
  for (int32_t steps = 0; start >= state.SeasonEndsAt; ++steps) {
    if (steps >= StepsBeforeSkipping) {
      // Dividing by the longest year may give too few years, but the end skipped to never passes
      // `start`; single steps make up the rest.
      const int64_t years = (start - state.SeasonEndsAt) / (366 * Day);
      if (years >= 1) {
        // Must come before the next line, as it reads the old SeasonEndsAt. For one year the new
        // season starts 12 - 3 = 9 months after that end.
        state.SeasonStartsAt = AddMonths(state.SeasonEndsAt, years * 12 - FrontierCentreWar::MonthsPerSeason);
        state.SeasonEndsAt = AddMonths(state.SeasonEndsAt, years * 12);
        state.Season = SaturatingAdd32(state.Season, years * 4);
        continue;
      }
    }
    const int64_t next = FrontierCentreWar::ThreeMonthsAfter(state.SeasonEndsAt);
    if (next <= state.SeasonEndsAt) return;  // the end of the 64-bit range
    state.SeasonStartsAt = state.SeasonEndsAt;
    state.SeasonEndsAt = next;
    state.Season = SaturatingAdd32(state.Season, 1);
  }
}

}  // namespace

int32_t FrontierCentreWar::MaximumTonnage() {
  return TonnageMarches * Core::MarchCapacityRules::ForCommandCenterLevel(TonnageCommandCentreLevel);
}

int64_t FrontierCentreWar::ThreeMonthsAfter(int64_t at) { return AddMonths(at, MonthsPerSeason); }

void FrontierCentreWar::Begin(FrontierCentreState& state, FrontierWarRound& round, FrontierStronghold& fort) {
  if (round.Initialized || round.Closed) return;
  // Before the first season nothing is compared, so that a round before 1970 opens one too.
  const bool first = state.SeasonStartsAt == 0 && state.SeasonEndsAt == 0;
  // A round starting exactly at SeasonEndsAt belongs to the next season; an earlier one keeps the
  // season and its NpcDefeated flag.
  if (first || round.StartsAt >= state.SeasonEndsAt) {
    if (first) {
      state.SeasonStartsAt = round.StartsAt;
      state.SeasonEndsAt = ThreeMonthsAfter(round.StartsAt);
      state.Season = 1;
    }
    AdvanceSeasons(state, round.StartsAt);
    state.NpcDefeated = false;
  }
  round.Initialized = true;
  state.GunHealth.assign(4, 1.0);
  fort.Owner.reset();
  fort.Npc.reset();
  fort.BusyUntil = 0;
  fort.FirstCaptureDefenseUntil = 0;
  fort.SiegeUntil = 0;
  fort.ProtectedUntil = 0;
  fort.ControlSettledAt = round.StartsAt;
  fort.Garrison.clear();
}

void FrontierCentreWar::Accrue(FrontierWarRound& round, FrontierStronghold& fort, int64_t at) {
  if (!round.Initialized || round.Closed) return;
  const int64_t from = std::max(round.StartsAt, fort.ControlSettledAt);
  const int64_t to = std::min(at, round.EndsAt);
  // A repeated or earlier `at` ends here, so no second counts twice and the settled time never
  // moves back.
  if (from >= to) return;
  const bool held = fort.Owner && !fort.Owner->empty();
  if (held) {
    const int64_t* seconds = round.ControlSeconds.Find(*fort.Owner);
    round.ControlSeconds.insert_or_assign(
        *fort.Owner, Engine::SaturatingAdd(seconds ? *seconds : 0, Engine::SaturatingSub(to, from)));
    round.ControlReachedAt.insert_or_assign(*fort.Owner, to);
  }
  // Moves on even while nobody holds the centre, or the next owner would be credited with the
  // empty time.
  fort.ControlSettledAt = to;
  if (to == round.EndsAt) round.HolderAtEnd = held ? *fort.Owner : std::string();
}

std::optional<std::string> FrontierCentreWar::Winner(const FrontierWarRound& round) {
  int64_t longest = 0;
  for (const auto& [alliance, seconds] : round.ControlSeconds) longest = std::max(longest, seconds);
  if (longest <= 0) return std::nullopt;
  const std::string* best = nullptr;
  int64_t bestReached = 0;
  for (const auto& [alliance, seconds] : round.ControlSeconds) {
    if (seconds != longest) continue;
    if (!round.HolderAtEnd.empty() && alliance == round.HolderAtEnd) return alliance;
    const int64_t* found = round.ControlReachedAt.Find(alliance);
    const int64_t reached = found ? *found : std::numeric_limits<int64_t>::max();
    if (best == nullptr || reached < bestReached || (reached == bestReached && alliance < *best)) {
      best = &alliance;
      bestReached = reached;
    }
  }
  // Not null here: `longest` came from an entry of this map, so the loop met at least that one.
  return *best;
}

int32_t CentreRewards::CombatPoints(const Core::CentreRewardEntry& entry) {
  const double health = entry.ReferenceHealth;
  const double damage = entry.Damage;
  if (!std::isfinite(health) || !(health > 0) || !std::isfinite(damage) || damage < 0) return 0;
  const double points = std::floor(damage * 50 / health);
  // Compared as a double first, because damage * 50 can overflow to infinity, and converting that
  // to int32_t is undefined behaviour.
  return points >= MaximumCombatPoints ? MaximumCombatPoints : static_cast<int32_t>(points);
}

// For points from FinalPoints, grade 4 needs the winner's bonus: combat points stop at 90, and 90
// + 10 = 100.
int32_t CentreRewards::Grade(int32_t points) {
  if (points >= 100) return 4;
  if (points >= 60) return 3;
  if (points >= 30) return 2;
  if (points >= 10) return 1;
  return 0;
}

int32_t CentreRewards::FinalPoints(const Core::CentreRewardEntry& entry, std::optional<std::string_view> winner) {
  const int32_t points = CombatPoints(entry);
  // An empty winner id earns nobody the bonus, even an entry whose own alliance is empty.
  const bool won = winner && !winner->empty() && entry.Alliance == *winner;
  return points > 9 && won ? points + WinnerBonus : points;
}

Engine::Json::InsertionOrderedMap<int64_t> CentreRewards::Resources(const Core::CentreRewardEntry& entry,
                                                                    int32_t grade) {
  Engine::Json::InsertionOrderedMap<int64_t> resources;
  for (const auto& [resource, cost] : entry.ReferenceCost) {
    const __int128 product = static_cast<__int128>(grade) * cost;
    // Integer division rounds toward zero, so a negative remainder takes one off to reach the
    // floor: -9 / 4 gives -2, then -3.
    const __int128 quarter = product / 4 - (product % 4 < 0 ? 1 : 0);
    resources.insert_or_assign(resource, Clamped(quarter));
  }
  return resources;
}

}  // namespace QuarnHalvane::Frontier
