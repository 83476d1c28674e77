/*
 * Maps one level of a resource search to its JSON members, including the refusal key that goes
 * with a level where no search is allowed.
 */
#include "core/save/resource_search_level_208.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<ResourceSearchLevel208>& JsonFields(Engine::Json::Tag<ResourceSearchLevel208>) {
  using D = ResourceSearchLevel208;
  // Initialised once, even if several threads make the first call together; callers share the
  // table and must not keep it past program exit.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Level", &D::Level)
                                 .Field("Stock", &D::Stock)
                                 .Field("Open", &D::Open)
                                 .Field("CanSearch", &D::CanSearch)
                                 .Field("ReusesTarget", &D::ReusesTarget)
                                 .Field("Reason", &D::Reason)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
