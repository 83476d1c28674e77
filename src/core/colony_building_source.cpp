/*
 * Decides which building, if any, stands on a cell by testing the buildings one after another in
 * the source's order; a cell covered twice belongs to the lower index.
 */
#include "core/colony_building_source.h"

#include <algorithm>

#include "core/building_definition.h"

namespace QuarnHalvane::Core {

bool ColonyPlacedBuilding::IsDrawnOnMap() const { return definition != nullptr && definition->showOnMap; }

bool ColonyPlacedBuilding::Covers(GridCell cell) const {
  // 64-bit, so that a footprint reaching past the 32-bit range does not wrap around.
  const int64_t width = std::max(1, footprint.x);
  const int64_t height = std::max(1, footprint.y);
  // The far edges are exclusive: origin x 2 with width 2 covers x 2 and 3 but not 4.
  return cell.x >= origin.x && cell.y >= origin.y && cell.x < origin.x + width && cell.y < origin.y + height;
}

int32_t FindOccupant(const IColonyBuildingSource* buildings, GridCell cell) {
  if (buildings == nullptr) return -1;
  const int32_t count = buildings->PlacedBuildingCount();
  for (int32_t index = 0; index < count; ++index) {
    const ColonyPlacedBuilding building = buildings->PlacedBuildingAt(index);
    if (building.IsDrawnOnMap() && building.Covers(cell)) return index;
  }
  return -1;
}

}  // namespace QuarnHalvane::Core
