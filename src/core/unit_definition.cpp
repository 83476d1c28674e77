#include "core/unit_definition.h"

namespace QuarnHalvane::Core {

const UnitTierData* UnitDefinition::GetTier(int32_t tier) const {
  if (tier < 1 || tier > TierCount()) return nullptr;
  return &tiers[static_cast<size_t>(tier - 1)];
}

int32_t UnitDefinition::HighestTierAt(int32_t commandCenterLevel) const {
  int32_t highest = 0;
  for (int32_t tier = 1; tier <= TierCount(); ++tier) {
    if (GetTier(tier)->requiredCommandCenterLevel <= commandCenterLevel) highest = tier;
  }
  return highest;
}

}  // namespace QuarnHalvane::Core
