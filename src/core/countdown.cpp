/*
 * Stores a start and an end timestamp and derives duration, remaining time and progress from them
 * and the clock passed in. The constructor keeps the end at or after the start.
 */
#include "core/countdown.h"

#include <algorithm>

#include "core/game_clock.h"
#include "engine/core/argument_error.h"
#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Core {

Countdown::Countdown(int64_t startTimestamp, int64_t endTimestamp)
    : startTimestamp(startTimestamp), endTimestamp(std::max(startTimestamp, endTimestamp)) {}

Countdown Countdown::StartingNow(const GameClock* clock, int64_t durationSeconds) {
  if (clock == nullptr) throw Engine::ArgumentNullError("clock");
  const int64_t now = clock->Now();
  // Saturates, so a huge duration ends at the largest int64_t instead of overflowing.
  return Countdown(now, Engine::SaturatingAdd(now, std::max<int64_t>(0, durationSeconds)));
}

int64_t Countdown::DurationSeconds() const { return Engine::SaturatingSub(endTimestamp, startTimestamp); }

int64_t Countdown::RemainingSeconds(const GameClock& clock) const {
  // Subtracts elapsed time instead of taking end minus now, because the clock's guards live in
  // ElapsedSince.
  return std::max<int64_t>(0, DurationSeconds() - clock.ElapsedSince(startTimestamp));
}

float Countdown::Progress01(const GameClock& clock) const {
  const int64_t duration = DurationSeconds();
  // Also keeps a zero duration out of the division below.
  if (duration < 1) return 1.0f;
  const double fraction = static_cast<double>(clock.ElapsedSince(startTimestamp)) / static_cast<double>(duration);
  return static_cast<float>(std::clamp(fraction, 0.0, 1.0));
}

}  // namespace QuarnHalvane::Core
