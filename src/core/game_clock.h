#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/time_provider.h"

namespace QuarnHalvane::Core {

// The one clock every timed service asks for now and for elapsed time. It guards progress
// against a wrong device clock: while the clock reads earlier than the last seen mark nothing
// elapses, elapsed time is capped at 30 days, and the mark never moves backwards nor jumps
// more than 30 days at once.
class GameClock {
 public:
  // The ceiling of elapsed time and of a single forward move of the mark (30 days).
  static constexpr int64_t MaxPlausibleJumpSeconds = 2'592'000;

  // Throws Engine::ArgumentNullError naming "provider" when provider is null.
  GameClock(std::shared_ptr<const ITimeProvider> provider, int64_t lastSeenTimestamp);

  // Read from the provider on every call, never cached.
  int64_t Now() const;
  // The last time the game saw; 0 means never.
  int64_t LastSeenTimestamp() const { return lastSeenTimestamp; }
  bool IsClockRewound() const;

  // Seconds from timestamp to now, 0 while the clock is rewound or the timestamp lies ahead,
  // at most MaxPlausibleJumpSeconds.
  int64_t ElapsedSince(int64_t timestamp) const;
  // Moves the mark to now unless the clock is rewound; a jump implausibly far forward moves it
  // on by MaxPlausibleJumpSeconds only.
  void MarkSeen();

 private:
  void WarnAboutRewind(int64_t now) const;
  void WarnAboutImplausibleJump(const std::string& message) const;

  std::shared_ptr<const ITimeProvider> provider;
  int64_t lastSeenTimestamp;
  // Log de-duplication only: each warning appears once per episode. Mutable because asking
  // for elapsed time is a query to callers.
  mutable bool hasWarnedAboutRewind = false;
  mutable bool hasWarnedAboutImplausibleJump = false;
};

}  // namespace QuarnHalvane::Core
