#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/world_geometry.h"

namespace QuarnHalvane::World {

using Core::WorldCoordinate;
using Core::WorldRegion;
using Core::WorldSector;

// The shared plan of a generated world: counts, tables and sector lists that the version-1
// rebuild and the version-2 generator both follow, and that the validator checks against.
// Band index 0..3 is Outer, Middle, Inner, Core.
struct WorldMapPlan {
  struct SectorAt {
    int32_t Column;
    int32_t Row;
  };

  static constexpr int32_t AlgorithmVersion = 2;
  static constexpr int32_t MinimumColonySpacing = 8;
  static constexpr int32_t ColonyCount = 1500;
  static constexpr int32_t OutpostsPerSector = 30;
  static constexpr int32_t OutpostLatticeColumns = 6;
  static constexpr int32_t OutpostLatticeRows = 5;
  static constexpr int32_t BandCount = 4;
  static constexpr int32_t SlotLevels = 10;  // creature levels 1..10 of the slot table
  static constexpr int32_t FacilitiesPerRegion[BandCount] = {60, 36, 18, 6};
  static constexpr int32_t CreatureSlotsPerRegion[BandCount] = {360, 150, 72, 18};
  // Slot counts by band and creature level 1..10 (element l is level l + 1).
  static constexpr int32_t CreatureSlotsByRegionAndLevel[BandCount][SlotLevels] = {
      {155, 121, 47, 37, 0, 0, 0, 0, 0, 0},
      {0, 0, 52, 41, 32, 25, 0, 0, 0, 0},
      {0, 0, 0, 0, 21, 16, 25, 10, 0, 0},
      {0, 0, 0, 0, 0, 0, 0, 5, 8, 5},
  };
  static constexpr SectorAt AxisStationSectors[8] = {{1, 3}, {1, 4}, {3, 1}, {3, 6}, {4, 1}, {4, 6}, {6, 3}, {6, 4}};
  static constexpr SectorAt CornerStationSectors[4] = {{1, 1}, {1, 6}, {6, 1}, {6, 6}};

  // Throws Engine::ArgumentOutOfRangeError ("index", "Band index is 0..3.").
  static WorldRegion RegionAt(int32_t index);
  // Throws Engine::ArgumentOutOfRangeError ("region", "Not a band.") for Invalid and non-bands.
  static int32_t RegionIndex(WorldRegion region);
  // The sectors whose centre lies in the band, row by row; none for Invalid.
  static std::vector<WorldSector> SectorsIn(WorldRegion region);
  // The eight axis sectors, then the four corner sectors.
  static std::vector<WorldSector> StationSectors();
  static int32_t TotalOutposts();
  static int32_t TotalFacilities();
  static int32_t TotalCreatureSlots();
  // The middle of the index-th of count equal parts of a sector side; 0 when count is 0.
  static int32_t LatticeOffset(int32_t index, int32_t count);
  // The 30 settlement-site cells of a sector, lattice row by row; none for an invalid sector.
  static std::vector<WorldCoordinate> OutpostSitesIn(const WorldSector& sector);
};

// "Outer", "Middle", "Inner", "Core", "Invalid" (the enum's names), or the number.
std::string RegionName(WorldRegion region);

}  // namespace QuarnHalvane::World
