#pragma once

#include <cstdint>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The week's hunt keys as the server counts them.
struct WeeklyHuntKeysView208 {
  std::int64_t Day = 0;        // UTC day number
  std::int64_t Week = 0;       // week number
  std::int64_t NextReset = 0;  // UTC Unix seconds of the weekly reset
  std::int32_t CompletedWins = 0;
  std::int32_t RewardedDays = 0;
  std::int32_t KeysEarned = 0;
  bool BonusGranted = false;  // the bonus for five returns was delivered
};

const Engine::Json::RecordFields<WeeklyHuntKeysView208>& JsonFields(Engine::Json::Tag<WeeklyHuntKeysView208>);

}  // namespace QuarnHalvane::Core
