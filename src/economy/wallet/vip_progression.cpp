#include "economy/wallet/vip_progression.h"

#include "economy/wallet/vip_training_rules.h"

namespace QuarnHalvane::Economy {

int32_t VipProgression::Training(int32_t level) { return VipTrainingRules::Percent(level); }

int32_t VipProgression::Repair(int32_t level) {
  if (level >= 12) return 15;
  if (level >= 9) return 10;
  if (level >= 5) return 5;
  return 0;
}

}  // namespace QuarnHalvane::Economy
