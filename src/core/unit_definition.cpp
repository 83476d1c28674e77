/*
 * Looks up the tiers of a unit kind and lists the fields by which units and their tiers are read
 * from JSON. HighestTierAt goes through GetTier, so the step from 1-based tiers to vector elements
 * is made in one place.
 */
#include "core/unit_definition.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

// The pointer leads into the tiers vector and is no longer valid once that vector grows or is
// replaced.
const UnitTierData* UnitDefinition::GetTier(int32_t tier) const {
  if (tier < 1 || tier > TierCount()) return nullptr;
  return &tiers[static_cast<size_t>(tier - 1)];
}

int32_t UnitDefinition::HighestTierAt(int32_t commandCenterLevel) const {
  int32_t highest = 0;
  // Runs through every tier without stopping at a locked one: with requirements 2, 6 and 4, level
  // 4 gives tier 3.
  for (int32_t tier = 1; tier <= TierCount(); ++tier) {
    if (GetTier(tier)->requiredCommandCenterLevel <= commandCenterLevel) highest = tier;
  }
  return highest;
}

const Engine::Json::RecordFields<UnitTierData>& JsonFields(Engine::Json::Tag<UnitTierData>) {
  using T = UnitTierData;
  // Built once, on the first call. The cost is not listed, because its amounts point to resource
  // definitions, which the loader resolves.
  static const auto fields = Engine::Json::RecordFields<T>()
                                 .Field("attack", &T::attack)
                                 .Field("defense", &T::defense)
                                 .Field("health", &T::health)
                                 .Field("speed", &T::speed)
                                 .Field("cargo", &T::cargo)
                                 .Field("requiredCommandCenterLevel", &T::requiredCommandCenterLevel)
                                 .Field("requiredProducerLevel", &T::requiredProducerLevel)
                                 .Field("buildTimeSeconds", &T::buildTimeSeconds);
  return fields;
}

const Engine::Json::RecordFields<UnitDefinition>& JsonFields(Engine::Json::Tag<UnitDefinition>) {
  using U = UnitDefinition;
  // The tiers are read through the tier table above.
  static const auto fields = Engine::Json::RecordFields<U>()
                                 .Field("id", &U::id)
                                 .Field("displayName", &U::displayName)
                                 .Field("description", &U::description)
                                 .Field("unitFamily", &U::unitFamily)
                                 .Field("shipClass", &U::shipClass)
                                 .Field("tonnage", &U::tonnage)
                                 .Field("attackIntervalSeconds", &U::attackIntervalSeconds)
                                 .Field("travelSpeed", &U::travelSpeed)
                                 .Field("tiers", &U::tiers);
  return fields;
}

}  // namespace QuarnHalvane::Core
