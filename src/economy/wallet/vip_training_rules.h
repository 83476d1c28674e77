#pragma once

#include <cstdint>

namespace QuarnHalvane::Economy {

// The unit training speed that each VIP level grants, in percent. The lanes apply it themselves;
// it is not published as a modifier.
class VipTrainingRules {
 public:
  // Step rule by threshold: levels below 0 read as 0, above 12 as 12.
  static int32_t Percent(int32_t vipLevel);
};

}  // namespace QuarnHalvane::Economy
