#include "core/game_clock.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/argument_error.h"
#include "engine/log/log.h"
#include "engine/log/repair_tally.h"
#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Core {

GameClock::GameClock(std::shared_ptr<const ITimeProvider> provider, int64_t lastSeenTimestamp)
    : provider(std::move(provider)),
      lastSeenTimestamp(lastSeenTimestamp),
      runStartMark(lastSeenTimestamp < 1 ? 0 : lastSeenTimestamp) {
  if (!this->provider) throw Engine::ArgumentNullError("provider");
}

int64_t GameClock::Now() const { return provider->NowUnixSeconds(); }

bool GameClock::IsClockRewound() const { return Now() < lastSeenTimestamp; }

int64_t GameClock::ElapsedSince(int64_t timestamp) const {
  const int64_t now = Now();
  if (now < lastSeenTimestamp) {
    WarnAboutRewind(now);
    return 0;
  }
  hasWarnedAboutRewind = false;

  const int64_t diff = Engine::SaturatingSub(now, timestamp);
  if (diff >= 0 && diff <= MaxPlausibleJumpSeconds) return diff;
  if (diff > MaxPlausibleJumpSeconds) {
    WarnAboutImplausibleJump(
        fmt::format("[GameClock] {0}s elapsed since timestamp {1}, past the ", diff, timestamp) +
        fmt::format("{0}s plausibility ceiling. Clamping to the ceiling. ", MaxPlausibleJumpSeconds) +
        "Expected after a very long absence, otherwise the device clock is wrong.");
    return MaxPlausibleJumpSeconds;
  }
  // A timestamp ahead of now is a save written by a clock that ran ahead; warn every time.
  Engine::ReportRepair(fmt::format("[GameClock] Timestamp {0} is {1}s in the future (now {2}). ", timestamp,
                                   Engine::SaturatingSub(0, diff), now) +
                       "Treating elapsed time as 0 \u2014 this usually means a corrupted save.");
  return 0;
}

void GameClock::MarkSeen() {
  const int64_t now = Now();
  if (now < lastSeenTimestamp) {
    WarnAboutRewind(now);
    return;
  }
  if (lastSeenTimestamp < 1) runStartMark = now;
  const int64_t reach = Engine::SaturatingAdd(runStartMark, MaxPlausibleJumpSeconds);
  if (now <= reach) {
    hasWarnedAboutRewind = false;
    hasWarnedAboutImplausibleJump = false;
    lastSeenTimestamp = now;
    return;
  }
  // Elapsed time is capped at the ceiling, so moving on by the ceiling credits nothing more, and
  // the mark catches up over later runs. Moving on again within the run (the quitting save
  // after the start's settling) would carry a wrong clock's jump twice as far into the save.
  WarnAboutImplausibleJump(
      fmt::format("[GameClock] Device clock reads {0}, {1}s past the last seen timestamp ", now,
                  Engine::SaturatingSub(now, lastSeenTimestamp)) +
      fmt::format("{0} \u2014 beyond the {1}s plausibility ", lastSeenTimestamp, MaxPlausibleJumpSeconds) +
      "ceiling. The mark moves on by at most the ceiling in one run, as elapsed time is capped there; expected "
      "after a very long absence, otherwise the device clock is wrong.");
  lastSeenTimestamp = std::max(lastSeenTimestamp, reach);
}

void GameClock::WarnAboutRewind(int64_t now) const {
  if (hasWarnedAboutRewind) return;
  hasWarnedAboutRewind = true;
  Engine::Log::Warning(
      fmt::format("[GameClock] Device clock reads {0}, {1}s behind the last seen ", now,
                  Engine::SaturatingSub(lastSeenTimestamp, now)) +
      fmt::format("timestamp {0}. Elapsed time counts as 0 until the clock catches up.", lastSeenTimestamp));
}

void GameClock::WarnAboutImplausibleJump(const std::string& message) const {
  if (hasWarnedAboutImplausibleJump) return;
  hasWarnedAboutImplausibleJump = true;
  Engine::Log::Warning(message);
}

}  // namespace QuarnHalvane::Core
