#pragma once

#include <cstdint>

namespace QuarnHalvane::Economy {

// What VIP adds to gathering: the gathering speed published with the ladder and the cargo of
// gathering marches and settlement haulers, which their readers apply themselves. In percent.
class VipGatheringRules {
 public:
  // The level is held to 0..12.
  static int32_t Speed(int32_t vipLevel);
  // Step rule by threshold: levels below 0 read as 0, above 12 as 12.
  static int32_t Cargo(int32_t vipLevel);
};

}  // namespace QuarnHalvane::Economy
