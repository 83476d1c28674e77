/*
 * Answers what a cell holds by combining three layers at query time: the grid's ground rules, the
 * buildings reported by the source and the cells stored here. KindAt is the single place where the
 * layers are ranked; the area test, Place and Census all go through it. No answer is cached, so a
 * building that appears or moves shows in the next query.
 */
#include "core/colony_cell_map.h"

#include <fmt/format.h>

#include "core/colony_building_source.h"
#include "core/colony_grid.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {

std::string_view ColonyCellKindName(ColonyCellKind kind) {
  switch (kind) {
    case ColonyCellKind::Empty:
      return "Empty";
    case ColonyCellKind::Building:
      return "Building";
    case ColonyCellKind::Decor:
      return "Decor";
    case ColonyCellKind::Obstacle:
      return "Obstacle";
  }
  return "Unknown";
}

ColonyCellMap::ColonyCellMap(const ColonyGrid* grid, const IColonyBuildingSource* buildings)
    : grid(grid), buildings(buildings) {}

ColonyCellKind ColonyCellMap::KindAt(GridCell cell) const {
  if (grid == nullptr || !grid->IsBuildable(cell)) return ColonyCellKind::Obstacle;
  if (FindOccupant(buildings, cell) >= 0) return ColonyCellKind::Building;
  // A building raised over decor hides the stored kind without erasing it; the decor shows again
  // once the building is gone.
  const auto stored = placed.find(cell);
  return stored != placed.end() ? stored->second : ColonyCellKind::Empty;
}

bool ColonyCellMap::IsAreaEmpty(GridCell origin, GridCell footprint) const {
  return EveryFootprintCell(origin, footprint, [this](GridCell cell) { return IsEmpty(cell); });
}

bool ColonyCellMap::Place(GridCell cell, ColonyCellKind kind) {
  if (kind == ColonyCellKind::Empty || kind == ColonyCellKind::Building) {
    Engine::Log::Error(fmt::format("[ColonyCellMap] {0} cannot be placed. Buildings go through BuildingManager; ",
                                   ColonyCellKindName(kind)) +
                       "use Clear to empty a cell.");
    return false;
  }
  // A value outside the enumeration would show up as a fifth kind in the census.
  if (kind != ColonyCellKind::Decor && kind != ColonyCellKind::Obstacle) return false;
  // Refuses silently on reserved ground, under a building and on a cell already filled, so a
  // stored kind is never overwritten.
  if (KindAt(cell) != ColonyCellKind::Empty) return false;
  placed[cell] = kind;
  return true;
}

bool ColonyCellMap::Clear(GridCell cell) { return placed.erase(cell) > 0; }

std::map<ColonyCellKind, int64_t> ColonyCellMap::Census() const {
  std::map<ColonyCellKind, int64_t> census{{ColonyCellKind::Empty, 0},
                                           {ColonyCellKind::Building, 0},
                                           {ColonyCellKind::Decor, 0},
                                           {ColonyCellKind::Obstacle, 0}};
  if (grid == nullptr) return census;
  const int32_t size = grid->Size();
  // Each KindAt may scan the whole building list, so the cost grows with cells times buildings.
  for (int32_t x = 0; x < size; ++x)
    for (int32_t y = 0; y < size; ++y) ++census[KindAt({x, y})];
  return census;
}

}  // namespace QuarnHalvane::Core
