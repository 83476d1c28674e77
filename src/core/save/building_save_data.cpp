/*
 * Maps saved buildings and their sub-units to JSON through one field table per type. The JSON
 * layer picks a table by overload on the Tag type, and the rows of a building's SubUnits go
 * through the sub-unit table. Keys are written in the order of the Field calls, so moving a call
 * changes the save text.
 */
#include "core/save/building_save_data.h"

#include "core/save/save_bounds.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<SubUnitSaveData>& JsonFields(Engine::Json::Tag<SubUnitSaveData>) {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const auto fields =
      Engine::Json::RecordFields<SubUnitSaveData>()
          .Field("Index", &SubUnitSaveData::Index)
          .Field("Level", &SubUnitSaveData::Level)
          .Field("State", &SubUnitSaveData::State)
          .Field("ConstructionStartTimestamp", &SubUnitSaveData::ConstructionStartTimestamp, SaveBounds::Time)
          .Field("ConstructionEndTimestamp", &SubUnitSaveData::ConstructionEndTimestamp, SaveBounds::Time);
  return fields;
}

const Engine::Json::RecordFields<BuildingSaveData>& JsonFields(Engine::Json::Tag<BuildingSaveData>) {
  static const auto fields =
      Engine::Json::RecordFields<BuildingSaveData>()
          .Field("UniqueId", &BuildingSaveData::UniqueId)
          .Field("DefinitionId", &BuildingSaveData::DefinitionId)
          .Field("Level", &BuildingSaveData::Level)
          .Field("SlotPosition", &BuildingSaveData::SlotPosition)
          .Field("State", &BuildingSaveData::State)
          .Field("ConstructionStartTimestamp", &BuildingSaveData::ConstructionStartTimestamp, SaveBounds::Time)
          .Field("ConstructionEndTimestamp", &BuildingSaveData::ConstructionEndTimestamp, SaveBounds::Time)
          .Field("SubUnits", &BuildingSaveData::SubUnits);
  return fields;
}

}  // namespace QuarnHalvane::Core
