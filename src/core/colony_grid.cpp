/*
 * Turns slot coordinates into scene positions, drawing orders, rings and suggested slot types.
 * Positions and rings are measured from the same centre, (size - 1) / 2, which is 11.5 on a
 * 24-slot grid and lies between slots when the size is even. No result is kept between calls; the
 * counting methods walk the whole grid each time.
 */
#include "core/colony_grid.h"

#include <cmath>

#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Core {
namespace {

constexpr int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Distance of a slot coordinate from the centre in whole rings, in single precision as the
// ring rules are defined.
float RingDistance(int32_t coordinate, float center) {
  return std::ceil(std::fabs(static_cast<float>(coordinate) - center));
}

}  // namespace

// The floor comes first in std::max so that a NaN cell size compares false and yields 0.01;
// WorldToSlot can then divide by it.
ColonyGrid::ColonyGrid(int32_t size, float cellSize) : size(std::max(2, size)), cellSize(std::max(0.01f, cellSize)) {}

Engine::Vector3 ColonyGrid::SlotToWorld(GridCell slot) const {
  return ToWorld(static_cast<float>(slot.x), static_cast<float>(slot.y));
}

Engine::Vector3 ColonyGrid::ToWorld(float x, float y) const {
  const float c = Center();
  return {cellSize * (x - c), 0.0f, cellSize * (y - c)};
}

Engine::Vector3 ColonyGrid::FootprintCenterToWorld(GridCell origin, GridCell footprint) const {
  // Slot coordinates name slot centres, so a 2-wide footprint is centred half a slot past its
  // origin and a 1-wide one right on it.
  const float halfWidth = static_cast<float>(std::max(1, footprint.x) - 1) / 2.0f;
  const float halfHeight = static_cast<float>(std::max(1, footprint.y) - 1) / 2.0f;
  return ToWorld(static_cast<float>(origin.x) + halfWidth, static_cast<float>(origin.y) + halfHeight);
}

Engine::Vector2 ColonyGrid::WorldToSlot(Engine::Vector3 world) const {
  const float c = Center();
  return {world.x / cellSize + c, world.z / cellSize + c};
}

int32_t ColonyGrid::SortingOrderFor(GridCell slot) const {
  const int64_t n = size;
  // Saturating, so that a far off-grid slot sorts at an end instead of wrapping around.
  const int64_t product = Engine::SaturatingMul(n, 2 * n - 1 - slot.x - slot.y);
  // On size 24, slot (1, 0) gives 24 * (47 - 1) - 1 = 1103. A step in x + y moves the product by
  // 24, which leaves room for the grid's 24 values of y.
  return ClampToInt32(Engine::SaturatingSub(product, int64_t{slot.y} + 1));
}

int32_t ColonyGrid::RingOf(GridCell slot) const {
  // On size 24, slot (10, 12) lies 1.5 and 0.5 from the centre, rounded up to 2 and 1; the larger
  // minus one makes ring 1.
  const float c = Center();
  const float distance = std::max(RingDistance(slot.x, c), RingDistance(slot.y, c));
  // At most about 3.3e9 for any 32-bit slot and size, so the cast to 64 bits is always in range.
  return ClampToInt32(static_cast<int64_t>(distance) - 1);
}

int64_t ColonyGrid::CountInRing(int32_t ring) const {
  int64_t count = 0;
  for (int32_t x = 0; x < size; ++x)
    for (int32_t y = 0; y < size; ++y)
      if (RingOf({x, y}) == ring) ++count;
  return count;
}

bool ColonyGrid::IsAreaBuildable(GridCell origin, GridCell footprint) const {
  return EveryFootprintCell(origin, footprint, [this](GridCell cell) { return IsBuildable(cell); });
}

float ColonyGrid::ReservedFraction() const {
  int64_t reserved = 0;
  for (int32_t x = 0; x < size; ++x)
    for (int32_t y = 0; y < size; ++y)
      if (!IsBuildable({x, y})) ++reserved;
  return static_cast<float>(reserved) / static_cast<float>(CellCount());
}

bool ColonyGrid::IsMilitaryPerimeter(GridCell slot) const {
  const float c = Center();
  const float edge = std::ceil(c);
  return RingDistance(slot.y, c) == edge && RingDistance(slot.x, c) < edge;
}

BuildingSlotType ColonyGrid::SlotTypeAt(GridCell slot) const {
  const int32_t ring = RingOf(slot);
  // Also takes in ring -1, the centre slot of an odd grid.
  if (ring < CentralRings) return BuildingSlotType::Central;
  if (ring == ResourceRing) return BuildingSlotType::Resource;
  if (ring == PerimeterRing) return IsMilitaryPerimeter(slot) ? BuildingSlotType::Military : BuildingSlotType::Generic;
  if (ring == WorkingRing) {
    // Added in 64 bits because two far off-grid coordinates could overflow 32; comparing the
    // remainder with 0 also works for negative sums.
    const bool even = (int64_t{slot.x} + slot.y) % 2 == 0;
    return even ? BuildingSlotType::Energy : BuildingSlotType::Industrial;
  }
  return BuildingSlotType::Generic;
}

}  // namespace QuarnHalvane::Core
