#include "world_map/world_map_generator.h"

#include <fmt/format.h>

#include "core/argument_error.h"
#include "world_map/world_map.h"
#include "world_map/world_map_plan.h"
#include "world_map/world_placement.h"

namespace QuarnHalvane::World {

static_assert(WorldMapGenerator::MaxAttemptsPerPlacement == WorldPlacement::MaxAttempts);

namespace {

[[noreturn]] void Fail(const std::string& message) { throw Core::InvalidOperationError(message); }

}  // namespace

int32_t WorldMapGenerator::BucketKey(int32_t x, int32_t y, int32_t spacing) {
  return ColonyBuckets::BucketKey(x, y, spacing);
}

WorldMap WorldMapGenerator::Generate(int32_t seed) {
  WorldPlacement placement(seed, WorldMapPlan::MinimumColonySpacing);
  std::vector<MapObject> objects;
  std::vector<CreatureSlot> slots;
  objects.reserve(3600);
  slots.reserve(WorldMapPlan::TotalCreatureSlots());
  int32_t nextId = 0;
  const auto place = [&](MapObjectKind kind, const WorldCoordinate& cell) {
    placement.MarkOccupied(cell);
    objects.emplace_back(nextId++, kind, cell);
  };

  // The lattice draws nothing: the same sites stand on every version-2 world.
  for (int32_t row = 0; row < Core::WorldGeometry::SectorsPerSide; ++row) {
    for (int32_t column = 0; column < Core::WorldGeometry::SectorsPerSide; ++column) {
      const std::vector<WorldCoordinate> sites = WorldMapPlan::OutpostSitesIn(WorldSector::At(column, row));
      for (size_t i = 0; i < sites.size(); ++i) {
        if (!sites[i].IsValid() || placement.IsOccupied(sites[i])) {
          Fail(fmt::format("Settlement site {} of sector ({},{}) is not a free square. "
                           "The lattice and the sector grid disagree.",
                           i, column, row));
        }
        place(MapObjectKind::Outpost, sites[i]);
      }
    }
  }

  const std::vector<WorldSector> outer = WorldMapPlan::SectorsIn(WorldRegion::Outer);
  for (int32_t n = 1; n <= WorldMapPlan::ColonyCount; ++n) {
    const WorldCoordinate cell = placement.ColonySearch(outer);
    if (!cell.IsValid()) {
      Fail(fmt::format("Could not place colony {} of {} with spacing {}. "
                       "The plan asks for more than Bölge 1 holds.",
                       n, WorldMapPlan::ColonyCount, WorldMapPlan::MinimumColonySpacing));
    }
    placement.AddColony(cell);
    objects.emplace_back(nextId++, MapObjectKind::Colony, cell);
  }

  for (int32_t band = 0; band < WorldMapPlan::BandCount; ++band) {
    const WorldRegion region = WorldMapPlan::RegionAt(band);
    const std::vector<WorldSector> sectors = WorldMapPlan::SectorsIn(region);
    const int32_t count = WorldMapPlan::FacilitiesPerRegion[band];
    for (int32_t i = 1; i <= count; ++i) {
      const WorldCoordinate cell = placement.BandSearch(region, sectors);
      if (!cell.IsValid()) {
        Fail(fmt::format("Could not place {} {} of {} in {}.", Core::ToString(MapObjectKind::Facility), i,
                         count, RegionName(region)));
      }
      place(MapObjectKind::Facility, cell);
    }
  }

  const auto onePerSector = [&](MapObjectKind kind, const std::vector<WorldSector>& sectors) {
    for (const WorldSector& sector : sectors) {
      const WorldCoordinate cell = placement.SectorSearch(sector);
      if (!cell.IsValid()) {
        Fail(fmt::format("Could not place {} in sector {}.", Core::ToString(kind), sector.ToString()));
      }
      place(kind, cell);
    }
  };
  onePerSector(MapObjectKind::Station, WorldMapPlan::StationSectors());
  onePerSector(MapObjectKind::Fortress, WorldMapPlan::SectorsIn(WorldRegion::Inner));
  onePerSector(MapObjectKind::Temple, WorldMapPlan::SectorsIn(WorldRegion::Core));

  placement.PlaceCreatureSlots(
      [&](const WorldCoordinate& cell, int32_t level, CreatureVariant variant) {
        slots.emplace_back(nextId++, cell, level, variant);
      },
      [](int32_t number, int32_t count, int32_t level, WorldRegion region) {
        Fail(fmt::format("Could not place creature slot {} of {} at level {} in {}.", number, count, level,
                         RegionName(region)));
      });

  return WorldMap(seed, WorldMapPlan::AlgorithmVersion, std::move(objects), std::move(slots));
}

}  // namespace QuarnHalvane::World
