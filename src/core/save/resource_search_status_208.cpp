/*
 * Ties three JSON member names to the fields of the resource search status. The table is built on
 * the first call and kept in a static, so later calls return the same one by reference.
 */
#include "core/save/resource_search_status_208.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<ResourceSearchStatus208>& JsonFields(Engine::Json::Tag<ResourceSearchStatus208>) {
  using D = ResourceSearchStatus208;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Enabled", &D::Enabled)
                                 .Field("ServerTime", &D::ServerTime)
                                 .Field("Resources", &D::Resources)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
