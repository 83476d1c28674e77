/*
 * Describes the crate plan and its uses to the JSON layer, field by field, so that ToServerJson
 * can write a plan in the server profile. A member added to either struct has to be listed here as
 * well to be part of that description.
 */
#include "economy/items/resource_crate_plan.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Economy {

std::string ResourceCratePlan::ToServerJson() const {
  return Engine::Json::ToJsonText(*this, Engine::Json::Profile::Server);
}

const Engine::Json::RecordFields<ResourceCrateUse>& JsonFields(Engine::Json::Tag<ResourceCrateUse>) {
  // Built on the first call and kept for the whole run, because callers receive a reference to it.
  static const auto fields = Engine::Json::RecordFields<ResourceCrateUse>()
                                 .Field("Source", &ResourceCrateUse::Source)
                                 .Field("Id", &ResourceCrateUse::Id)
                                 .Field("Choice", &ResourceCrateUse::Choice)
                                 .Field("Count", &ResourceCrateUse::Count)
                                 .Field("Contents", &ResourceCrateUse::Contents);
  return fields;
}

const Engine::Json::RecordFields<ResourceCratePlan>& JsonFields(Engine::Json::Tag<ResourceCratePlan>) {
  // Ready has no stored member, so it is registered as a computed entry that gets its value from
  // the method.
  static const auto fields = Engine::Json::RecordFields<ResourceCratePlan>()
                                 .Field("Cost", &ResourceCratePlan::Cost)
                                 .Field("Uses", &ResourceCratePlan::Uses)
                                 .Field("Added", &ResourceCratePlan::Added)
                                 .Field("Error", &ResourceCratePlan::Error)
                                 .Computed("Ready", &ResourceCratePlan::Ready);
  return fields;
}

}  // namespace QuarnHalvane::Economy
