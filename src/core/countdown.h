#pragma once

#include <cstdint>

namespace QuarnHalvane::Core {

class GameClock;

// The timer of every construction, research and job. Remaining time and progress go through
// the clock's ElapsedSince, so a countdown inherits its guards: it stands still while the
// device clock is rewound and counts a start more than 30 days back as 30 days.
class Countdown {
 public:
  Countdown() = default;
  // The end is raised to the start when it lies before it.
  Countdown(int64_t startTimestamp, int64_t endTimestamp);

  // From the clock's now for max(0, durationSeconds). Throws Engine::ArgumentNullError naming
  // "clock" when clock is null.
  static Countdown StartingNow(const GameClock* clock, int64_t durationSeconds);

  int64_t StartTimestamp() const { return startTimestamp; }
  int64_t EndTimestamp() const { return endTimestamp; }
  int64_t DurationSeconds() const;
  // A zero-length countdown is not running.
  bool IsRunning() const { return startTimestamp < endTimestamp; }

  int64_t RemainingSeconds(const GameClock& clock) const;
  bool IsComplete(const GameClock& clock) const { return RemainingSeconds(clock) < 1; }
  // 1 for a countdown shorter than a second, else elapsed / duration within 0..1.
  float Progress01(const GameClock& clock) const;

  friend bool operator==(const Countdown&, const Countdown&) = default;

 private:
  int64_t startTimestamp = 0;
  int64_t endTimestamp = 0;
};

}  // namespace QuarnHalvane::Core
