#pragma once

#include <cstdint>
#include <map>
#include <string_view>

#include "core/grid_cell.h"

namespace QuarnHalvane::Core {

class ColonyGrid;
class IColonyBuildingSource;

// What a cell of the colony grid holds.
enum class ColonyCellKind : int32_t {
  Empty = 0,
  Building = 1,
  Decor = 2,
  Obstacle = 3,
};

std::string_view ColonyCellKindName(ColonyCellKind kind);

// Occupancy layered over the colony grid. Buildings come from the building manager and are
// never stored here; this map keeps only the decor and obstacles placed on free ground.
class ColonyCellMap {
 public:
  // Neither is owned; both must outlive the map. Without a grid every cell is an obstacle,
  // without buildings no cell holds one.
  ColonyCellMap(const ColonyGrid* grid, const IColonyBuildingSource* buildings);

  // Obstacle off the grid or on ground that is not buildable; else Building under a building
  // drawn on the map; else what was placed; else Empty.
  ColonyCellKind KindAt(GridCell cell) const;
  bool IsEmpty(GridCell cell) const { return KindAt(cell) == ColonyCellKind::Empty; }
  // Every cell of the footprint (sides at least 1) is empty.
  bool IsAreaEmpty(GridCell origin, GridCell footprint) const;

  // Stores decor or an obstacle on an empty cell. Empty and Building are refused with an error:
  // buildings go through the building manager and Clear empties a cell.
  bool Place(GridCell cell, ColonyCellKind kind);
  // Removes what was placed; returns whether there was anything. Buildings are not affected.
  bool Clear(GridCell cell);
  int32_t PlacedCount() const { return static_cast<int32_t>(placed.size()); }

  // The number of grid cells of each kind; all four kinds are present.
  std::map<ColonyCellKind, int64_t> Census() const;

 private:
  struct CellOrder {
    bool operator()(GridCell a, GridCell b) const { return a.x != b.x ? a.x < b.x : a.y < b.y; }
  };

  const ColonyGrid* grid;
  const IColonyBuildingSource* buildings;
  std::map<GridCell, ColonyCellKind, CellOrder> placed;
};

}  // namespace QuarnHalvane::Core
