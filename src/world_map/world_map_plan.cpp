/*
 * Turns the plan's constant tables into band lookups, sector lists, totals and lattice cells.
 * Nothing is cached or shared, so calls may come in any order and each returned list belongs to
 * the caller. The two band conversions undo each other and throw on bad input, whereas the sector
 * and site lists answer an invalid argument with an empty list.
 */
#include "world_map/world_map_plan.h"

#include <numeric>

#include "engine/core/argument_error.h"

namespace QuarnHalvane::World {

using Core::WorldGeometry;

// The numbering has to match the row order of the per-band tables, since an index is what selects
// a row there.
WorldRegion WorldMapPlan::RegionAt(int32_t index) {
  switch (index) {
    case 0:
      return WorldRegion::Outer;
    case 1:
      return WorldRegion::Middle;
    case 2:
      return WorldRegion::Inner;
    case 3:
      return WorldRegion::Core;
    default:
      throw Engine::ArgumentOutOfRangeError("index", "Band index is 0..3.");
  }
}

int32_t WorldMapPlan::RegionIndex(WorldRegion region) {
  switch (region) {
    case WorldRegion::Outer:
      return 0;
    case WorldRegion::Middle:
      return 1;
    case WorldRegion::Inner:
      return 2;
    case WorldRegion::Core:
      return 3;
    default:
      throw Engine::ArgumentOutOfRangeError("region", "Not a band.");
  }
}

std::vector<WorldSector> WorldMapPlan::SectorsIn(WorldRegion region) {
  std::vector<WorldSector> sectors;
  if (region == WorldRegion::Invalid) return sectors;
  for (int32_t row = 0; row < WorldGeometry::SectorsPerSide; ++row) {
    for (int32_t column = 0; column < WorldGeometry::SectorsPerSide; ++column) {
      const WorldSector sector = WorldSector::At(column, row);
      if (sector.Region() == region) sectors.push_back(sector);
    }
  }
  return sectors;
}

std::vector<WorldSector> WorldMapPlan::StationSectors() {
  std::vector<WorldSector> sectors;
  for (const SectorAt& at : AxisStationSectors) sectors.push_back(WorldSector::At(at.Column, at.Row));
  for (const SectorAt& at : CornerStationSectors) sectors.push_back(WorldSector::At(at.Column, at.Row));
  return sectors;
}

int32_t WorldMapPlan::TotalOutposts() { return WorldGeometry::SectorCount * OutpostsPerSector; }

int32_t WorldMapPlan::TotalFacilities() {
  return std::accumulate(std::begin(FacilitiesPerRegion), std::end(FacilitiesPerRegion), 0);
}

// 360 + 150 + 72 + 18 = 600. Each band's figure is also the sum of its row in the by-level table
// (155 + 121 + 47 + 37 = 360), so the two must be changed together.
int32_t WorldMapPlan::TotalCreatureSlots() {
  return std::accumulate(std::begin(CreatureSlotsPerRegion), std::end(CreatureSlotsPerRegion), 0);
}

// Computes (index + 1/2) * 125 / count, with both sides doubled to stay in whole numbers; the
// division drops the remainder. For 6 columns, index 0 gives 125 / 12 = 10 and index 5 gives 1375
// / 12 = 114.
int32_t WorldMapPlan::LatticeOffset(int32_t index, int32_t count) {
  // 64-bit so that absurd arguments cannot overflow; the plan's own values are tiny.
  const int64_t parts = static_cast<int64_t>(count) * 2;
  if (parts == 0) return 0;
  return static_cast<int32_t>((static_cast<int64_t>(index) * 250 + 125) / parts);
}

std::vector<WorldCoordinate> WorldMapPlan::OutpostSitesIn(const WorldSector& sector) {
  std::vector<WorldCoordinate> sites;
  if (!sector.IsValid()) return sites;
  sites.reserve(OutpostsPerSector);
  const int32_t left = sector.Column() * WorldGeometry::SectorSize;
  const int32_t top = sector.Row() * WorldGeometry::SectorSize;
  for (int32_t i = 0; i < OutpostLatticeRows; ++i) {
    for (int32_t k = 0; k < OutpostLatticeColumns; ++k) {
      // The inner loop moves along x, which gives the row-by-row order. Sites run from (left + 10,
      // top + 12) to (left + 114, top + 112).
      sites.push_back(WorldCoordinate::At(left + LatticeOffset(k, OutpostLatticeColumns),
                                          top + LatticeOffset(i, OutpostLatticeRows)));
    }
  }
  return sites;
}

std::string RegionName(WorldRegion region) {
  switch (region) {
    case WorldRegion::Invalid:
      return "Invalid";
    case WorldRegion::Outer:
      return "Outer";
    case WorldRegion::Middle:
      return "Middle";
    case WorldRegion::Inner:
      return "Inner";
    case WorldRegion::Core:
      return "Core";
  }
  // Reached only by a value outside the enum.
  return std::to_string(static_cast<int32_t>(region));
}

}  // namespace QuarnHalvane::World
