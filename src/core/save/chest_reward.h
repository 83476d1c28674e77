#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// One result of a captain chest draw, or one line of a chest's odds.
struct ChestReward {
  std::optional<std::string> CaptainId;
  // The draw recruits the captain itself.
  bool Seal = false;
  // Shards given when not a Seal: 1 for a shard result, 30 for a duplicate.
  int32_t Shards = 0;
  // The chance in percent, 0 to 100, in odds tables.
  double Percent = 0;

  bool operator==(const ChestReward&) const = default;
};

const Engine::Json::RecordFields<ChestReward>& JsonFields(Engine::Json::Tag<ChestReward>);

}  // namespace QuarnHalvane::Core
