#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/map_object_kind.h"
#include "core/world_geometry.h"
#include "engine/text/deterministic_random.h"
#include "world_map/world_map_plan.h"

namespace QuarnHalvane::World {

using Core::WorldCoordinate;
using Core::WorldRegion;
using Core::WorldSector;

// Colony sites filed by square buckets of the spacing's size, so that the spacing test looks
// at the nine buckets around a cell instead of at every colony.
class ColonyBuckets {
 public:
  explicit ColonyBuckets(int32_t spacing) : spacing(spacing > 0 ? spacing : 1) {}

  // (x ÷ spacing) + (y ÷ spacing) × 1000.
  static int32_t BucketKey(int32_t x, int32_t y, int32_t spacing);

  void Add(const WorldCoordinate& cell);
  // The first filed colony with dx² + dy² below spacing², looking at the 3 × 3 buckets around
  // the cell's own (rows −1..+1, within a row columns −1..+1) and each bucket in filing
  // order; invalid when the cell is clear.
  WorldCoordinate FirstTooClose(const WorldCoordinate& cell) const;

 private:
  int32_t spacing;
  std::unordered_map<int32_t, std::vector<WorldCoordinate>> buckets;
};

// The random placement both map builders share: the draws, the searches for a free cell and
// the colony spacing test. The order of draws is what makes a seed's world reproducible, so
// the version-1 rebuild and the version-2 generator go through this one implementation.
class WorldPlacement {
 public:
  static constexpr int32_t MaxAttempts = 4000;

  WorldPlacement(int32_t seed, int32_t colonySpacing) : random(seed), colonies(colonySpacing) {}

  Engine::DeterministicRandom& Random() { return random; }

  // A random cell of the sector: x drawn first, then y.
  WorldCoordinate SectorDraw(const WorldSector& sector);
  // A random cell of a random sector of the band's list; invalid when the cell is not in the
  // band (or the list is empty, which draws nothing).
  WorldCoordinate BandDraw(WorldRegion region, const std::vector<WorldSector>& sectors);
  // Up to MaxAttempts band draws for a cell not yet occupied; invalid when none was found.
  WorldCoordinate BandSearch(WorldRegion region, const std::vector<WorldSector>& sectors);
  // Up to MaxAttempts sector draws for a cell not yet occupied; invalid when none was found.
  WorldCoordinate SectorSearch(const WorldSector& sector);
  // Up to MaxAttempts band draws over the Outer sectors for a free cell clear of every colony
  // placed so far; invalid when none was found. Does not place it.
  WorldCoordinate ColonySearch(const std::vector<WorldSector>& outerSectors);

  // The plan's colony sites: ColonyCount of them, each from ColonySearch, filed and marked
  // occupied. onPlace(cell) records one; onFail(number from 1) is called when a search fails
  // and must throw.
  template <typename OnPlace, typename OnFail>
  void PlaceColonies(OnPlace&& onPlace, OnFail&& onFail) {
    const std::vector<WorldSector> outer = WorldMapPlan::SectorsIn(WorldRegion::Outer);
    for (int32_t n = 1; n <= WorldMapPlan::ColonyCount; ++n) {
      const WorldCoordinate cell = ColonySearch(outer);
      if (!cell.IsValid()) onFail(n);
      AddColony(cell);
      onPlace(cell);
    }
  }

  // Objects scattered by band: for each band index 0..3 perBand[band] of them, each on a
  // band-search cell that is then marked occupied. onPlace(cell) records one; onFail(number
  // from 1, the band's count, band) is called when a search fails and must throw.
  template <typename OnPlace, typename OnFail>
  void PlaceScattered(const int32_t (&perBand)[WorldMapPlan::BandCount], OnPlace&& onPlace, OnFail&& onFail) {
    for (int32_t band = 0; band < WorldMapPlan::BandCount; ++band) {
      const WorldRegion region = WorldMapPlan::RegionAt(band);
      const std::vector<WorldSector> sectors = WorldMapPlan::SectorsIn(region);
      for (int32_t i = 1; i <= perBand[band]; ++i) {
        const WorldCoordinate cell = BandSearch(region, sectors);
        if (!cell.IsValid()) onFail(i, perBand[band], region);
        MarkOccupied(cell);
        onPlace(cell);
      }
    }
  }

  // The plan's structures: a station in each station sector, then a fortress in each Inner
  // and a temple in each Core sector, in list order, each on a sector-search cell that is
  // then marked occupied. onPlace(kind, cell) records one; onFail(kind, sector) is called
  // when a search fails and must throw.
  template <typename OnPlace, typename OnFail>
  void PlaceStructures(OnPlace&& onPlace, OnFail&& onFail) {
    const std::pair<Core::MapObjectKind, std::vector<WorldSector>> lists[] = {
        {Core::MapObjectKind::Station, WorldMapPlan::StationSectors()},
        {Core::MapObjectKind::Fortress, WorldMapPlan::SectorsIn(WorldRegion::Inner)},
        {Core::MapObjectKind::Temple, WorldMapPlan::SectorsIn(WorldRegion::Core)},
    };
    for (const auto& [kind, sectors] : lists) {
      for (const WorldSector& sector : sectors) {
        const WorldCoordinate cell = SectorSearch(sector);
        if (!cell.IsValid()) onFail(kind, sector);
        MarkOccupied(cell);
        onPlace(kind, cell);
      }
    }
  }

  // The plan's creature slots: for each band and level 1..10 the table's count, each on a
  // band-search cell followed by the draw of its composition; the cell is marked occupied.
  // onSlot(cell, level, variant) records a slot; onFail(number from 1, count, level, band)
  // is called when a search fails and must throw.
  template <typename OnSlot, typename OnFail>
  void PlaceCreatureSlots(OnSlot&& onSlot, OnFail&& onFail) {
    for (int32_t band = 0; band < WorldMapPlan::BandCount; ++band) {
      const WorldRegion region = WorldMapPlan::RegionAt(band);
      const std::vector<WorldSector> sectors = WorldMapPlan::SectorsIn(region);
      for (int32_t level = 1; level <= WorldMapPlan::SlotLevels; ++level) {
        const int32_t count = WorldMapPlan::CreatureSlotsByRegionAndLevel[band][level - 1];
        for (int32_t i = 1; i <= count; ++i) {
          const WorldCoordinate cell = BandSearch(region, sectors);
          if (!cell.IsValid()) onFail(i, count, level, region);
          const auto variant = static_cast<Core::CreatureVariant>(random.NextInt(3) + 1);
          MarkOccupied(cell);
          onSlot(cell, level, variant);
        }
      }
    }
  }

  bool IsOccupied(const WorldCoordinate& cell) const;
  void MarkOccupied(const WorldCoordinate& cell) { occupied.insert(cell.PackedIndex()); }
  // Marks the cell occupied and files it as a colony.
  void AddColony(const WorldCoordinate& cell);

 private:
  Engine::DeterministicRandom random;
  std::unordered_set<int32_t> occupied;
  ColonyBuckets colonies;
};

}  // namespace QuarnHalvane::World
