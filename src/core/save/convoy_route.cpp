/*
 * Describes an alliance's convoy route and its access changes to the JSON reader and writer. A
 * route's Access list holds ConvoyAccess records, so reading a route goes through both tables.
 */
#include "core/save/convoy_route.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<ConvoyAccess>& JsonFields(Engine::Json::Tag<ConvoyAccess>) {
  using D = ConvoyAccess;
  static const auto fields =
      Engine::Json::RecordFields<D>().Field("At", &D::At).Field("Open", &D::Open).OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

const Engine::Json::RecordFields<ConvoyRoute>& JsonFields(Engine::Json::Tag<ConvoyRoute>) {
  using D = ConvoyRoute;
  // The Clear rule empties a member given as null, so a null Access leaves an empty list.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Alliance", &D::Alliance)
                                 .Field("FirstAt", &D::FirstAt)
                                 .Field("NextAt", &D::NextAt)
                                 .Field("Streak", &D::Streak)
                                 .Field("Access", &D::Access)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
