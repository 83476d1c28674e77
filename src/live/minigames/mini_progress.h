#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "live/minigames/mini_records.h"

namespace QuarnHalvane::Live {

// The server's rules of weekly runs over one account: upkeep, starting a run, accepting a
// batch of inputs, closing a run and the weekly best. The client carries them for the loopback
// server and never calls them on a real account. Refusals throw MiniRuleError (an input off
// the field MiniInputError) with the server's text and change nothing.
class MiniProgress {
 public:
  static constexpr std::int32_t WeeklyRuns = 50;
  static constexpr std::int32_t FreeRuns = 5;
  static constexpr std::int32_t BatchSize = 40;
  static constexpr std::int64_t ContactSeconds = 3;

  // Closes an active run the week or the silence has ended, starts a new week's counters and
  // adds the natural tickets of the full hours passed (5 + reserve at most, reserve 0..10).
  static void Refresh(MiniAccount& a, std::int64_t now, std::int32_t reserve);

  // The new run, or the run already started under `id` for the same game; the account is
  // expected refreshed to `now`.
  static MiniRun& Start(MiniAccount& a, const std::string& id, MiniKind kind, std::int64_t now, std::uint32_t seed,
                        std::int32_t tier, std::int32_t doubleLevel, bool extraEntry, std::int64_t& bankedTickets);

  // Replays one batch (`inputs` absent counts as too large). Every check, each input's range
  // among them, comes before anything changes; a batch too far behind closes the run as lost
  // and is not an error.
  static void Advance(MiniAccount& a, MiniRun& run, const std::optional<std::vector<MiniInput>>& inputs,
                      std::int32_t from, std::int64_t now);

  static void Stop(MiniAccount& a, MiniRun& run, MiniEnd reason);

  // Whether `run` beats `other` in their game's order; a full tie is not better.
  static bool Better(const MiniRun& run, const MiniRun& other);

  // Tokens for a game's lifetime run count, 0 off the milestones.
  static std::int32_t LifetimeMilestone(std::int32_t runs);
};

}  // namespace QuarnHalvane::Live
