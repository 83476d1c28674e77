/*
 * Describes the assaults part of the save to the JSON code with one table for a single assault and
 * one for the whole block. The block's two lists hold single assaults, so a change to the first
 * table affects both Pending and Besieging.
 */
#include "core/save/territory_assaults_save_data.h"

#include "core/save/save_bounds.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<TerritoryAssaultSaveData>& JsonFields(Engine::Json::Tag<TerritoryAssaultSaveData>) {
  using D = TerritoryAssaultSaveData;
  // Of these fields only ArrivesAt is registered with a bound.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("SlotIndex", &D::SlotIndex)
                                 .Field("SectorColumn", &D::SectorColumn)
                                 .Field("SectorRow", &D::SectorRow)
                                 .Field("TargetAllianceId", &D::TargetAllianceId)
                                 .Field("ArrivesAt", &D::ArrivesAt, SaveBounds::Time);
  return fields;
}

const Engine::Json::RecordFields<TerritoryAssaultsSaveData>& JsonFields(Engine::Json::Tag<TerritoryAssaultsSaveData>) {
  // OmitNull belongs to the optional Besieging alone; Pending is a plain list and has no null
  // state.
  static const auto fields =
      Engine::Json::RecordFields<TerritoryAssaultsSaveData>()
          .Field("SettledTo", &TerritoryAssaultsSaveData::SettledTo, SaveBounds::Time)
          .Field("Pending", &TerritoryAssaultsSaveData::Pending)
          .Field("Besieging", &TerritoryAssaultsSaveData::Besieging, Engine::Json::FieldFlags::OmitNull);
  return fields;
}

}  // namespace QuarnHalvane::Core
