#pragma once

#include <cstdint>
#include <memory>

#include "core/game_clock.h"
#include "core/time_provider.h"

namespace QuarnHalvane::Testing {

// A game clock driven by hand: tests set or advance the time and never read the wall clock.
class FakeClock {
 public:
  explicit FakeClock(int64_t nowUnixSeconds, int64_t lastSeenTimestamp = 0)
      : time(std::make_shared<Core::FakeTimeProvider>(nowUnixSeconds)), clock(time, lastSeenTimestamp) {}

  Core::GameClock& Clock() { return clock; }
  Core::FakeTimeProvider& Time() { return *time; }
  void Advance(int64_t seconds) { time->Advance(seconds); }
  void SetNow(int64_t nowUnixSeconds) { time->SetNowUnixSeconds(nowUnixSeconds); }

 private:
  std::shared_ptr<Core::FakeTimeProvider> time;
  Core::GameClock clock;
};

}  // namespace QuarnHalvane::Testing
