#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// One reward record of the player's First Call period; delivered once DeliveredAt is above 0.
struct FirstCallRewardView207 {
  std::optional<std::string> Id;
  int64_t EarnedAt = 0;
  int64_t DeliveredAt = 0;
  // The delivery awaits verification.
  bool DeliveryBlocked = false;
  // Supply bags.
  int32_t Bags = 0;
  int64_t Tokens = 0;
  int64_t PlatinumKeys = 0;
  int64_t Velix = 0;
  // Epic shards of a captain the player chooses.
  int64_t EpicShardChoice = 0;

  bool operator==(const FirstCallRewardView207&) const = default;
};

const Engine::Json::RecordFields<FirstCallRewardView207>& JsonFields(Engine::Json::Tag<FirstCallRewardView207>);

}  // namespace QuarnHalvane::Core
