/*
 * Adds up the work of one siege as tonnage times minutes until a required total is reached.
 * Advance multiplies the whole span by the tonnage held at the call, so time should be advanced up
 * to a loss or reinforcement before that change is applied.
 */
#include "alliance/territory_siege.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "alliance/territory_construction.h"

namespace QuarnHalvane::Alliance {
namespace {

double FiniteOrZero(double tonnage) { return std::isfinite(tonnage) ? tonnage : 0.0; }

// Saved times may sit near the 64-bit limits, where a plain difference overflows.
double SpanSeconds(int64_t from, int64_t to) {
  int64_t span = 0;
  // Advance passes only spans with from before to, so an overflow here is always upward and the
  // maximum is the nearest value.
  if (__builtin_sub_overflow(to, from, &span)) span = std::numeric_limits<int64_t>::max();
  return static_cast<double>(span);
}

int64_t SaturatedSeconds(double seconds) {
  constexpr double limit = 9'223'372'036'854'775'808.0;  // 2^63
  // Written as a negation so that NaN saturates too. Casting 2^63 or more to int64_t would be
  // undefined.
  if (!(seconds < limit)) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(seconds);
}

}  // namespace

TerritorySiege::TerritorySiege(double attackerTonnage, int64_t beganAt)
    : attackerTonnage(std::max(FiniteOrZero(attackerTonnage), 0.0)), beganAt(beganAt), lastWorkedAt(beganAt) {}

void TerritorySiege::Lose(double tonnage) { attackerTonnage = std::max(0.0, attackerTonnage - FiniteOrZero(tonnage)); }

void TerritorySiege::Reinforce(double tonnage) {
  // NaN and infinity become 0 and fail this test, so the raw value added is finite.
  if (FiniteOrZero(tonnage) > 0) attackerTonnage += tonnage;
}

bool TerritorySiege::Advance(int64_t fromTimestamp, int64_t toTimestamp, double pointsRequired) {
  // A siege laid inside a window works only from its own start, not from the window's.
  fromTimestamp = std::max(fromTimestamp, beganAt);
  if (fromTimestamp >= toTimestamp) return false;
  if (attackerTonnage <= 0) return false;
  // Set only past both guards, so a refused call leaves the last worked time alone.
  lastWorkedAt = toTimestamp;
  pointsAccrued +=
      SpanSeconds(fromTimestamp, toTimestamp) / 60.0 * attackerTonnage * TerritoryConstruction::PointsPerTonnePerMinute;
  if (pointsAccrued < pointsRequired) return false;
  pointsAccrued = pointsRequired;
  return true;
}

int64_t TerritorySiege::SecondsToFall(double pointsRequired) const {
  if (attackerTonnage <= 0) return -1;
  const double remaining = pointsRequired - pointsAccrued;
  if (remaining <= 0) return 0;
  // Rounded up so that the answer is long enough: at 7 t, 8 seconds yield 0.93 of a point and 9
  // yield 1.05.
  return SaturatedSeconds(std::ceil(remaining * 60.0 / attackerTonnage));
}

}  // namespace QuarnHalvane::Alliance
