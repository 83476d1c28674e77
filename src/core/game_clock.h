#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/time_provider.h"

namespace QuarnHalvane::Core {

// The one clock every timed service asks for now and for elapsed time. It guards progress
// against a wrong device clock: while the clock reads earlier than the last seen mark nothing
// elapses, elapsed time is capped at 30 days, and the mark never moves backwards nor more than
// 30 days past the mark the run started from. The session makes one clock per run, so a clock
// far ahead carries each save at most 30 days further than the one before it, and once it is
// put right the backup, a run behind, is at most 30 days ahead of it.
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
  // Moves the mark to now unless the clock is rewound; never further than
  // MaxPlausibleJumpSeconds past the mark this clock was made with (or its first mark, when it
  // was made with none), however often it is called.
  void MarkSeen();

 private:
  void WarnAboutRewind(int64_t now) const;
  void WarnAboutImplausibleJump(const std::string& message) const;

  std::shared_ptr<const ITimeProvider> provider;
  int64_t lastSeenTimestamp;
  // The mark the run started from; 0 until there is one.
  int64_t runStartMark;
  // Log de-duplication only: each warning appears once per episode. Mutable because asking
  // for elapsed time is a query to callers.
  mutable bool hasWarnedAboutRewind = false;
  mutable bool hasWarnedAboutImplausibleJump = false;
};

}  // namespace QuarnHalvane::Core
