#pragma once

#include <cstdint>
#include <limits>

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

// The bounds the save's field tables declare for their numbers (Engine::Json::Range). A value
// outside them is one no game writes: it reads as the nearer bound, as a repair that keeps the
// backup. Bounds that depend on the game data (levels of a catalogue, slots of a list) are kept
// by the restore rules of their records and services instead.
struct SaveBounds {
  // Amounts are whole numbers kept in doubles, which hold every whole number up to 2^53 only.
  static constexpr double MaxAmount = 9'007'199'254'740'991.0;
  static constexpr Engine::Json::Range<double> Amount{0, MaxAmount};
  static constexpr Engine::Json::Range<std::int64_t> WholeAmount{0, 9'007'199'254'740'991};
  static constexpr Engine::Json::Range<std::int32_t> Count{0, std::numeric_limits<std::int32_t>::max()};
  // A time in Unix seconds: never before the epoch, and never later than the read's clock
  // reaches (ReadContext::LimitTimesTo).
  static constexpr Engine::Json::Range<std::int64_t> Time{0, std::numeric_limits<std::int64_t>::max(),
                                                          Engine::Json::RangeOf::Times};
  // A span of time in seconds.
  static constexpr Engine::Json::Range<std::int64_t> Seconds{0, std::numeric_limits<std::int64_t>::max()};
  static constexpr Engine::Json::Range<double> SecondsFraction{0, std::numeric_limits<double>::max()};
  // A UTC day number (the day of t is t / 86400), or -1 for never.
  static constexpr Engine::Json::Range<std::int64_t> DayOrNever{-1, std::numeric_limits<std::int64_t>::max() / 86'400};
  static constexpr Engine::Json::Range<std::int64_t> Day{0, std::numeric_limits<std::int64_t>::max() / 86'400};
  // A unit tier, 1 to FleetSaveData::MaxTier.
  static constexpr Engine::Json::Range<std::int32_t> UnitTier{1, 10};
  // A share of a whole, 0 to 1.
  static constexpr Engine::Json::Range<double> Share{0, 1};
  // A whole percentage.
  static constexpr Engine::Json::Range<std::int32_t> Percent{0, 100};
  // A coordinate on the world map, in cells with fractions.
  static constexpr Engine::Json::Range<double> MapCoordinate{0, 1000};
};

}  // namespace QuarnHalvane::Core
