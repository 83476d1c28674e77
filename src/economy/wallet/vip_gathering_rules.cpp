/*
 * Turns a VIP level into two gathering percentages, one from a table and one from thresholds.
 */
#include "economy/wallet/vip_gathering_rules.h"

#include <algorithm>
#include <array>

namespace QuarnHalvane::Economy {

int32_t VipGatheringRules::Speed(int32_t vipLevel) {
  static constexpr std::array<int32_t, 13> speed = {0, 0, 3, 5, 8, 10, 12, 15, 18, 20, 22, 25, 30};
  return speed[static_cast<std::size_t>(std::clamp(vipLevel, 0, 12))];
}

// Tested from the top down: level 8 fails 11, meets 7 and gives 10.
int32_t VipGatheringRules::Cargo(int32_t vipLevel) {
  if (vipLevel >= 11) return 15;
  if (vipLevel >= 7) return 10;
  if (vipLevel >= 3) return 5;
  return 0;
}

}  // namespace QuarnHalvane::Economy
