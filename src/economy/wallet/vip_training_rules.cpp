/*
 * Tests the highest threshold first, so level 8 gives 8, not 3.
 */
#include "economy/wallet/vip_training_rules.h"

namespace QuarnHalvane::Economy {

int32_t VipTrainingRules::Percent(int32_t vipLevel) {
  if (vipLevel >= 7) return 8;
  if (vipLevel >= 3) return 3;
  return 0;
}

}  // namespace QuarnHalvane::Economy
