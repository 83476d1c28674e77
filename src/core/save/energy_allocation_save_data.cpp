/*
 * Ties the JSON names of the energy records to their members, one table per record, which the JSON
 * engine finds by overload on the tag type.
 */
#include "core/save/energy_allocation_save_data.h"

#include "core/save/save_bounds.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<ResourceEnergyAllocationSaveData>& JsonFields(
    Engine::Json::Tag<ResourceEnergyAllocationSaveData>) {
  using D = ResourceEnergyAllocationSaveData;
  // The static is built on the first call and lives until the program ends, so the returned
  // reference stays valid. The share is held to SaveBounds::Share, as is the ceiling below.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("BuildingId", &D::BuildingId)
                                 .Field("Allocation01", &D::Allocation01, SaveBounds::Share)
                                 .Field("Locked", &D::Locked);
  return fields;
}

const Engine::Json::RecordFields<EnergyAutomationHoldSaveData>& JsonFields(
    Engine::Json::Tag<EnergyAutomationHoldSaveData>) {
  using D = EnergyAutomationHoldSaveData;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("JobId", &D::JobId)
                                 .Field("BuildingId", &D::BuildingId)
                                 .Field("Ceiling01", &D::Ceiling01, SaveBounds::Share);
  return fields;
}

const Engine::Json::RecordFields<EnergyAllocationSaveData>& JsonFields(Engine::Json::Tag<EnergyAllocationSaveData>) {
  using D = EnergyAllocationSaveData;
  // Both lists are optional, so an absent list stays distinct from an empty one.
  static const auto fields =
      Engine::Json::RecordFields<D>().Field("Resources", &D::Resources).Field("AutomationHolds", &D::AutomationHolds);
  return fields;
}

}  // namespace QuarnHalvane::Core
