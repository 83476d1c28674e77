#pragma once

#include <cstdint>

namespace QuarnHalvane::Economy {

// The VIP ladder's bonus tables, read by level. Only the percentages the unit lanes read are
// here so far.
class VipProgression {
 public:
  static constexpr int32_t MaxLevel = 12;

  // Unit training speed in percent; equals VipTrainingRules::Percent.
  static int32_t Training(int32_t level);
  // Unit repair speed in percent. Levels below 0 read as 0, above 12 as 12.
  static int32_t Repair(int32_t level);
};

}  // namespace QuarnHalvane::Economy
