/*
 * Gives the JSON layer the member tables of a fleet order and of the recall that calls it back.
 * Each table is built once and shared, and the order of its Field calls is the order of the
 * written text.
 */
#include "core/save/colony_dispatch.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<ColonyDispatch>& JsonFields(Engine::Json::Tag<ColonyDispatch>) {
  using D = ColonyDispatch;
  // Because the digest is taken over the text, moving, renaming or adding a line here changes the
  // digest of an order even when its values stay the same.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("GatherReturnProtocol208", &D::GatherReturnProtocol208)
                                 .Field("Id", &D::Id)
                                 .Field("Slot", &D::Slot)
                                 .Field("Operation", &D::Operation)
                                 .Field("HuntProtocol207", &D::HuntProtocol207)
                                 .Field("FluxProtocol207", &D::FluxProtocol207)
                                 .Field("Target", &D::Target)
                                 .Field("Fleet", &D::Fleet)
                                 .Field("Captains", &D::Captains)
                                 .Field("Modifiers", &D::Modifiers)
                                 .Field("Speed", &D::Speed)
                                 .Field("Navigation", &D::Navigation)
                                 .Field("GatherRate", &D::GatherRate)
                                 .Field("GatherBaseRate", &D::GatherBaseRate)
                                 .Field("Capacity", &D::Capacity)
                                 .Field("FluxCost", &D::FluxCost)
                                 .Field("Rally", &D::Rally)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

const Engine::Json::RecordFields<ColonyRecall>& JsonFields(Engine::Json::Tag<ColonyRecall>) {
  using D = ColonyRecall;
  // OmitNull leaves an empty Charged out even of the server's text, so a plain recall is just Id
  // and Mission. The order's Rally has no such flag and appears there as null.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Mission", &D::Mission)
                                 .Field("Charged", &D::Charged, Engine::Json::FieldFlags::OmitNull)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
