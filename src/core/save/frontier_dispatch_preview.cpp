/*
 * Pairs the JSON names of the gather-preview reply with the members they stand for, so the JSON
 * engine can read or write the record.
 */
#include "core/save/frontier_dispatch_preview.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<FrontierDispatchPreview>& JsonFields(Engine::Json::Tag<FrontierDispatchPreview>) {
  using D = FrontierDispatchPreview;
  // Built on the first call and shared by later ones; auto, not a reference, gives the table its
  // own storage once the temporary that starts the chain is gone.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Target", &D::Target)
                                 .Field("Error", &D::Error)
                                 .Field("Available", &D::Available)
                                 .Field("Recommended", &D::Recommended)
                                 .Field("CapacityPerShip", &D::CapacityPerShip)
                                 .Field("GatherPerHour", &D::GatherPerHour)
                                 .Field("TravelSeconds", &D::TravelSeconds)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
