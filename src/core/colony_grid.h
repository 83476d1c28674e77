#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/building_definition.h"
#include "core/grid_cell.h"
#include "engine/core/vector3.h"
#include "engine/math/math_types.h"

namespace QuarnHalvane::Core {

// A rectangle of slots: x .. x + width - 1 by y .. y + height - 1.
struct GridRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;

  constexpr bool Contains(GridCell cell) const {
    return cell.x >= x && cell.y >= y && int64_t{cell.x} < int64_t{x} + width && int64_t{cell.y} < int64_t{y} + height;
  }
};

// Walks the cells of a footprint placed at origin, column by column (x outer, y inner), each
// side taken as at least 1, and stops at the first cell the test refuses. A cell past the
// 32-bit range lies on no grid, so it counts as refused.
template <class CellTest>
bool EveryFootprintCell(GridCell origin, GridCell footprint, CellTest&& test) {
  const int64_t width = std::max(1, footprint.x);
  const int64_t height = std::max(1, footprint.y);
  constexpr int64_t Highest = std::numeric_limits<int32_t>::max();
  for (int64_t dx = 0; dx < width; ++dx) {
    const int64_t x = int64_t{origin.x} + dx;
    for (int64_t dy = 0; dy < height; ++dy) {
      const int64_t y = int64_t{origin.y} + dy;
      if (x > Highest || y > Highest) return false;
      if (!test(GridCell{static_cast<int32_t>(x), static_cast<int32_t>(y)})) return false;
    }
  }
  return true;
}

// The geometry and layout rules of the colony's square slot grid. The grid is centred on the
// scene origin on the ground plane: slot x runs along scene X, slot y along scene Z.
// Plain values and pure functions; cheap to copy.
class ColonyGrid {
 public:
  static constexpr int32_t DefaultSize = 24;
  static constexpr float DefaultCellSize = 4.0f;
  // The older 12 x 12 colony and the offset that moves its buildings onto the 24 x 24 grid.
  static constexpr int32_t LegacySize = 12;
  static constexpr int32_t LegacyOriginValue = 6;
  static constexpr GridCell LegacyOrigin{LegacyOriginValue, LegacyOriginValue};
  // Slot position of a building that is not drawn on the map.
  static constexpr GridCell OffMap{-1, -1};

  // Rings counted outwards from the centre.
  static constexpr int32_t CentralRings = 2;
  static constexpr int32_t ResourceRing = 2;
  static constexpr int32_t ReservedInnerRing = 3;
  static constexpr int32_t WorkingRing = 4;
  static constexpr int32_t PerimeterRing = 5;

  // The rift is a fixed stretch of one column (RiftRow is its x), crossed by a bridge.
  static constexpr int32_t RiftRow = 9;
  static constexpr int32_t RiftFirstY = 13;
  static constexpr int32_t RiftLastY = 17;
  static constexpr int32_t RiftBridgeY = 15;
  static constexpr GridRect PortDistrict{6, 6, 3, 4};

  // Size is raised to at least 2 slots a side, the cell size to at least 0.01 scene units.
  ColonyGrid(int32_t size, float cellSize);

  int32_t Size() const { return size; }
  float CellSize() const { return cellSize; }
  int64_t CellCount() const { return int64_t{size} * size; }
  // The edge of a slot as the camera's 45-degree view sees it.
  float ProjectedCellSize() const { return cellSize * 0.70710677f; }

  bool Contains(GridCell slot) const { return slot.x >= 0 && slot.y >= 0 && slot.x < size && slot.y < size; }

  // Scene positions (height 0) of a slot's centre, of fractional slot coordinates and of a
  // footprint's centre; WorldToSlot is the inverse, unrounded, ignoring the height.
  Engine::Vector3 SlotToWorld(GridCell slot) const;
  Engine::Vector3 ToWorld(float x, float y) const;
  Engine::Vector3 FootprintCenterToWorld(GridCell origin, GridCell footprint) const;
  Engine::Vector2 WorldToSlot(Engine::Vector3 world) const;

  // Drawing order: slots nearer the viewer (smaller x + y, then smaller y) get larger orders.
  int32_t SortingOrderFor(GridCell slot) const;

  // Ring around the centre: the central 2 x 2 slots of an even grid are ring 0; the single
  // centre slot of an odd grid is ring -1.
  int32_t RingOf(GridCell slot) const;
  int64_t CountInRing(int32_t ring) const;

  // Ground that can never be built on: the rift (bridge included) and the port district.
  static bool IsRift(GridCell slot) { return slot.x == RiftRow && slot.y >= RiftFirstY && slot.y <= RiftLastY; }
  static bool IsRiftBridge(GridCell slot) { return slot == GridCell{RiftRow, RiftBridgeY}; }
  static bool IsPortDistrict(GridCell slot) { return PortDistrict.Contains(slot); }
  bool IsBuildable(GridCell slot) const { return Contains(slot) && !IsRift(slot) && !IsPortDistrict(slot); }
  bool IsAreaBuildable(GridCell origin, GridCell footprint) const;
  // The share of the grid's slots that are not buildable.
  float ReservedFraction() const;

  // In the first or last row but not in the first or last column.
  bool IsMilitaryPerimeter(GridCell slot) const;
  // The slot type the ring suggests; Support is never suggested.
  BuildingSlotType SlotTypeAt(GridCell slot) const;

 private:
  float Center() const { return static_cast<float>(size - 1) / 2.0f; }

  int32_t size;
  float cellSize;
};

}  // namespace QuarnHalvane::Core
