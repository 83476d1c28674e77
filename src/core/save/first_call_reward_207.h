/*
 * Declares the reward record as the event server stores it, with plain amounts beside an optional
 * pack.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/save/committee_save.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// A reward record on the event server (kept by the server only).
struct FirstCallReward207 {
  std::optional<std::string> Id;
  std::optional<std::string> AccountId;
  std::optional<std::string> Profile;
  int64_t PeriodStart = 0;
  int64_t EarnedAt = 0;
  int64_t DeliveredAt = 0;
  // Unset is distinct from an empty text: the server profile writes it as null.
  std::optional<std::string> DeliveryError;
  // Unset means no pack at all, which differs from a pack without contents.
  std::optional<CommitteePack> Pack;
  int64_t Tokens = 0;
  int64_t PlatinumKeys = 0;
  int64_t Velix = 0;
  int64_t EpicShardChoice = 0;

  bool operator==(const FirstCallReward207&) const = default;
};

const Engine::Json::RecordFields<FirstCallReward207>& JsonFields(Engine::Json::Tag<FirstCallReward207>);

}  // namespace QuarnHalvane::Core
