#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/construction_state.h"
#include "core/grid_cell.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// One sub-unit of a saved building.
struct SubUnitSaveData {
  int32_t Index = 0;
  int32_t Level = 0;
  ConstructionState State = ConstructionState::Idle;
  int64_t ConstructionStartTimestamp = 0;
  int64_t ConstructionEndTimestamp = 0;
};

// One element of the save's "Buildings", in the building manager's order.
struct BuildingSaveData {
  std::string UniqueId;
  std::string DefinitionId;
  int32_t Level = 0;
  // Footprint origin on the colony grid.
  GridCell SlotPosition;
  ConstructionState State = ConstructionState::Idle;
  int64_t ConstructionStartTimestamp = 0;
  int64_t ConstructionEndTimestamp = 0;
  // Absent in a document that has no "SubUnits", which counts as no sub-units; rows the game
  // writes always hold an array, empty for kinds without sub-units.
  std::optional<std::vector<SubUnitSaveData>> SubUnits;

  // Moves the footprint origin (an old save placed onto a wider grid).
  void Relocate(GridCell cell) { SlotPosition = cell; }
  // Absent rows are stored as an empty array.
  void SetSubUnits(std::optional<std::vector<SubUnitSaveData>> rows) {
    SubUnits = rows ? std::move(rows) : std::vector<SubUnitSaveData>{};
  }
};

const Engine::Json::RecordFields<SubUnitSaveData>& JsonFields(Engine::Json::Tag<SubUnitSaveData>);
const Engine::Json::RecordFields<BuildingSaveData>& JsonFields(Engine::Json::Tag<BuildingSaveData>);

}  // namespace QuarnHalvane::Core
