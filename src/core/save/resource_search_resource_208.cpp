/*
 * Maps one searchable resource to its JSON members; the entries of Levels are records with a field
 * table of their own.
 */
#include "core/save/resource_search_resource_208.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<ResourceSearchResource208>& JsonFields(Engine::Json::Tag<ResourceSearchResource208>) {
  using D = ResourceSearchResource208;
  // Built on the first call; later calls return a reference to the same table.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Resource", &D::Resource)
                                 .Field("Remaining", &D::Remaining)
                                 .Field("Levels", &D::Levels)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
