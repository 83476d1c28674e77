#pragma once

#include <cstdint>
#include <vector>

#include "core/save/velix_store_state.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The save's "Progression": the live progression state, written as it is.
struct PlayerProgressionData {
  PlayerProgressionData() = default;
  explicit PlayerProgressionData(int32_t commandCenterLevel) : CommandCenterLevel(commandCenterLevel) {}

  // The top of the VIP ladder (VipProgression::MaxLevel).
  static constexpr int32_t MaxVipLevel = 12;

  // Copied from the buildings on every save; loading does not use it.
  int32_t CommandCenterLevel = 0;
  int32_t VipLevel = 0;
  // Counted in the ladder of VipLadderVersion.
  int64_t VipPoints = 0;
  // The premium-currency shop's state.
  VelixStoreState VelixStore;
  // UTC day numbers; -1 for never.
  int64_t VipLastLoginDay = -1;
  int32_t VipLadderVersion = 0;
  int64_t VipDailyRewardDay = -1;
  int64_t VipActivityDay = -1;
  // VIP pack levels already claimed, in the order claimed.
  std::vector<int32_t> VipPacks;
  bool SecondBuilderOwned = false;
  int64_t AccountCreatedTimestamp = 0;
  int64_t FirstReachedCommandCentreFiveTimestamp = 0;
  // Only ever raised.
  int32_t DeepestRegionReached = 0;

  bool operator==(const PlayerProgressionData&) const = default;
};

const Engine::Json::RecordFields<PlayerProgressionData>& JsonFields(Engine::Json::Tag<PlayerProgressionData>);

}  // namespace QuarnHalvane::Core
