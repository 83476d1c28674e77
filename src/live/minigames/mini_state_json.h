#pragma once

#include <string>
#include <string_view>

#include "live/minigames/mini_records.h"

namespace QuarnHalvane::Live {

struct MiniStateReadResult {
  bool ok = false;
  std::string error;  // why the state was refused
  MiniState State;
};

// A run state as it travels between the phone and the server, and as the phone copies it:
// the server profile's compact text (enums as numbers, decimals with every digit of their
// scale, MultiChains ascending, ChainKills by ascending key).
class MiniStateJson {
 public:
  // Limits of a state that may be played: far beyond any real run, low enough that no
  // counter, tick or product of the rules can overflow while it plays on.
  static constexpr std::int32_t MaxCount = 1000000000;
  static constexpr std::int32_t MaxRobots = 1000000;
  // Positions, speeds, health and damage; the fire budget, which a squad at the caps fills
  // far faster, has a limit of its own.
  static constexpr std::int64_t MaxMagnitude = 1000000000;
  static constexpr std::int64_t MaxFireBudget = 1000000000000000000;

  static std::string Write(const MiniState& state);
  // Upper-case hexadecimal SHA-256 of Write.
  static std::string Digest(const MiniState& state);

  // Reads and checks a state before it plays. Refuses text that is not a state, any member
  // that does not fit (an unparsable decimal among them) and a state that fails Check.
  static MiniStateReadResult Read(std::string_view text);
  // A copy made the way the phone makes it: written and read back.
  static MiniStateReadResult Copy(const MiniState& state);

  // Empty when the state may be played, else the first reason it may not: counters and ticks
  // negative (below -1 where -1 is their default) or above MaxCount, Tier outside 1..10,
  // Meter outside 0..100, Robots outside 0..1000000, buffs not above 0 or above 1000000,
  // kinds and end without a name, decimals beyond their limits, an obstacle whose MaxHp (which
  // contact divides by) is below 1.
  static std::string Check(const MiniState& state);
};

}  // namespace QuarnHalvane::Live
