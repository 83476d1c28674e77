/*
 * Builds a whole world from a seed through one shared WorldPlacement, which tracks the occupied
 * cells while the callbacks here give out ids and collect the entries. The fixed lattice goes
 * first, then the random kinds, then the creature slots. A placement that cannot be made throws,
 * so no partly filled world is returned.
 */
#include "world_map/world_map_generator.h"

#include <fmt/format.h>

#include "engine/core/argument_error.h"
#include "world_map/world_map.h"
#include "world_map/world_map_plan.h"
#include "world_map/world_placement.h"

namespace QuarnHalvane::World {

// The header repeats the number without including world_placement.h; this stops the build if the
// two drift apart.
static_assert(WorldMapGenerator::MaxAttemptsPerPlacement == WorldPlacement::MaxAttempts);

namespace {

[[noreturn]] void Fail(const std::string& message) { throw Engine::InvalidOperationError(message); }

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
  // One counter serves both lists, so no id is given twice: an object's id is its index in
  // objects, and slots carry on after the last object. Moving a pass changes the ids of what
  // follows it.
  int32_t nextId = 0;

  // The lattice draws nothing: the same sites stand on every version-2 world.
  for (int32_t row = 0; row < Core::WorldGeometry::SectorsPerSide; ++row) {
    // Columns run inside rows, so with 30 sites to a sector, sector (1, 0) starts at id 30.
    for (int32_t column = 0; column < Core::WorldGeometry::SectorsPerSide; ++column) {
      const std::vector<WorldCoordinate> sites = WorldMapPlan::OutpostSitesIn(WorldSector::At(column, row));
      for (size_t i = 0; i < sites.size(); ++i) {
        // Validity is tested first, so the occupancy lookup sees only cells on the map.
        if (!sites[i].IsValid() || placement.IsOccupied(sites[i])) {
          Fail(
              fmt::format("Settlement site {} of sector ({},{}) is not a free square. "
                          "The lattice and the sector grid disagree.",
                          i, column, row));
        }
        // The lattice does not come from a placement pass, so its cells are marked here; otherwise
        // a later pass could put an object on a site.
        placement.MarkOccupied(sites[i]);
        objects.emplace_back(nextId++, MapObjectKind::Outpost, sites[i]);
      }
    }
  }

  placement.PlaceColonies(
      [&](const WorldCoordinate& cell) { objects.emplace_back(nextId++, MapObjectKind::Colony, cell); },
      [](int32_t number) {
        Fail(
            fmt::format("Could not place colony {} of {} with spacing {}. "
                        "The plan asks for more than Bölge 1 holds.",
                        number, WorldMapPlan::ColonyCount, WorldMapPlan::MinimumColonySpacing));
      });

  placement.PlaceScattered(
      WorldMapPlan::FacilitiesPerRegion,
      [&](const WorldCoordinate& cell) { objects.emplace_back(nextId++, MapObjectKind::Facility, cell); },
      [](int32_t number, int32_t count, WorldRegion region) {
        Fail(fmt::format("Could not place {} {} of {} in {}.", Core::ToString(MapObjectKind::Facility), number, count,
                         RegionName(region)));
      });

  // The kind comes from the placement, so its order sets the id ranges: stations, then fortresses,
  // then temples.
  placement.PlaceStructures(
      [&](MapObjectKind kind, const WorldCoordinate& cell) { objects.emplace_back(nextId++, kind, cell); },
      [](MapObjectKind kind, const WorldSector& sector) {
        Fail(fmt::format("Could not place {} in sector {}.", Core::ToString(kind), sector.ToString()));
      });

  // Slots go to their own list but take ids from the same counter as the objects.
  placement.PlaceCreatureSlots([&](const WorldCoordinate& cell, int32_t level,
                                   CreatureVariant variant) { slots.emplace_back(nextId++, cell, level, variant); },
                               [](int32_t number, int32_t count, int32_t level, WorldRegion region) {
                                 Fail(fmt::format("Could not place creature slot {} of {} at level {} in {}.", number,
                                                  count, level, RegionName(region)));
                               });

  return WorldMap(seed, WorldMapPlan::AlgorithmVersion, std::move(objects), std::move(slots));
}

}  // namespace QuarnHalvane::World
