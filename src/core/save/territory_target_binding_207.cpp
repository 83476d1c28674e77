/*
 * Supplies the one shared table that maps a target binding to its JSON names.
 */
#include "core/save/territory_target_binding_207.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<TerritoryTargetBinding207>& JsonFields(Engine::Json::Tag<TerritoryTargetBinding207>) {
  using D = TerritoryTargetBinding207;
  // HeadquartersStartedAt alone is left out when it has no value. A start time of 0 is a value, so
  // it differs from an absent one.
  static const auto fields =
      Engine::Json::RecordFields<D>()
          .Field("Alliance", &D::Alliance)
          .Field("TargetOwner", &D::TargetOwner)
          .Field("ProtectedUntil", &D::ProtectedUntil)
          .Field("HeadquartersAlliance", &D::HeadquartersAlliance)
          .Field("HeadquartersStartedAt", &D::HeadquartersStartedAt, Engine::Json::FieldFlags::OmitNull)
          .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
