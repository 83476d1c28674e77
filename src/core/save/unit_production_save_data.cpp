/*
 * Defines how unit production lanes are stored as JSON and which of them are stored at all.
 * FromLanes picks the lanes in use, and the JsonFields and JsonEnumNames overloads tie their
 * members and enum values to the names in the save. Those names are the format: changing one cuts
 * the link to saves already written.
 */
#include "core/save/unit_production_save_data.h"

#include "core/save/save_bounds.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

// Copies the lanes in use and keeps their order; without any, the list stays empty.
UnitProductionSaveData UnitProductionSaveData::FromLanes(std::span<const ProductionLaneSaveData> lanes) {
  UnitProductionSaveData data;
  for (const ProductionLaneSaveData& lane : lanes) {
    // Positions are not preserved: from Empty, Active, Collect the last two are saved at indexes 0
    // and 1. A lane must therefore be identified by its LaneId.
    if (lane.State != ProductionLaneState::Empty) data.Lanes.push_back(lane);
  }
  return data;
}

// The unnamed Tag parameter serves just to select the overload. The table is a function-local
// static, so it is built on the first call and the returned reference stays valid.
const Engine::Json::EnumNames<ProductionLaneKind>& JsonEnumNames(Engine::Json::Tag<ProductionLaneKind>) {
  static const Engine::Json::EnumNames<ProductionLaneKind> names{
      {ProductionLaneKind::Production, "Production"},
      {ProductionLaneKind::Repair, "Repair"},
  };
  return names;
}

const Engine::Json::EnumNames<ProductionLaneState>& JsonEnumNames(Engine::Json::Tag<ProductionLaneState>) {
  static const Engine::Json::EnumNames<ProductionLaneState> names{
      {ProductionLaneState::Empty, "Empty"},
      {ProductionLaneState::Active, "Active"},
      {ProductionLaneState::Collect, "Collect"},
  };
  return names;
}

const Engine::Json::RecordFields<ProductionLaneSaveData>& JsonFields(Engine::Json::Tag<ProductionLaneSaveData>) {
  using D = ProductionLaneSaveData;
  // A lane is saved only while in use, so a state this build cannot name was a running job.
  constexpr Engine::Json::UnnamedReadsAs<ProductionLaneState> unnamedState{ProductionLaneState::Active};
  // Most numeric members pass a SaveBounds limit along with the member pointer. State passes
  // unnamedState instead: a text missing from the table above, say "Queued", reads as Active. Read
  // as Empty, the job would be dropped by FromLanes.
  static const auto fields = Engine::Json::RecordFields<D>("ProductionLaneSaveData")
                                 .Field("LaneId", &D::LaneId)
                                 .Field("ServerOwned", &D::ServerOwned)
                                 .Field("Kind", &D::Kind)
                                 .Field("BuildingId", &D::BuildingId)
                                 .Field("UnitId", &D::UnitId)
                                 .Field("Tier", &D::Tier, SaveBounds::UnitTier)
                                 .Field("Quantity", &D::Quantity, SaveBounds::Count)
                                 .Field("StartedAt", &D::StartedAt, SaveBounds::Time)
                                 .Field("JobId", &D::JobId)
                                 .Field("CompletesAt", &D::CompletesAt, SaveBounds::Time)
                                 .Field("ScheduledSeconds", &D::ScheduledSeconds, SaveBounds::Seconds)
                                 .Field("ProductionCurve208", &D::ProductionCurve208)
                                 .Field("NominalSeconds208", &D::NominalSeconds208, SaveBounds::SecondsFraction)
                                 .Field("State", &D::State, unnamedState)
                                 .Field("BatchCapacity", &D::BatchCapacity, SaveBounds::Count)
                                 .Field("EnergyCommitment", &D::EnergyCommitment)
                                 .Field("EnergyStalled", &D::EnergyStalled)
                                 .Field("PlayerPaused", &D::PlayerPaused);
  return fields;
}

const Engine::Json::RecordFields<UnitProductionSaveData>& JsonFields(Engine::Json::Tag<UnitProductionSaveData>) {
  // The elements of Lanes are described by the overload above, so a new lane member is added
  // there.
  static const auto fields =
      Engine::Json::RecordFields<UnitProductionSaveData>().Field("Lanes", &UnitProductionSaveData::Lanes);
  return fields;
}

}  // namespace QuarnHalvane::Core
