#pragma once

#include <cstdint>

#include "core/grid_cell.h"

namespace QuarnHalvane::Core {

struct BuildingDefinition;

// One of the colony's buildings as the grid sees it.
struct ColonyPlacedBuilding {
  const BuildingDefinition* definition = nullptr;
  // Slot position: the lower-left corner of the footprint (ColonyGrid::OffMap when not drawn).
  GridCell origin;
  // Width and height in slots; sides below 1 count as 1.
  GridCell footprint{1, 1};

  // Only kinds drawn on the map take up ground; without a definition nothing is known.
  bool IsDrawnOnMap() const;
  bool Covers(GridCell cell) const;
};

// What the cell map needs of the building manager: its buildings in the manager's order.
// Reading it has no side effects.
class IColonyBuildingSource {
 public:
  virtual ~IColonyBuildingSource() = default;
  virtual int32_t PlacedBuildingCount() const = 0;
  // index is 0 .. PlacedBuildingCount() - 1.
  virtual ColonyPlacedBuilding PlacedBuildingAt(int32_t index) const = 0;
};

// Index of the first building drawn on the map whose footprint covers the cell, or -1 when none
// does (nor without a source).
int32_t FindOccupant(const IColonyBuildingSource* buildings, GridCell cell);

}  // namespace QuarnHalvane::Core
