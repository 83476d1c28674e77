#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "world_map/legacy_world_v1.h"

namespace QuarnHalvane::Core {
struct FleetSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::World {
class WorldMap;
}

namespace QuarnHalvane::Fleets {

// Keeps the targets of legs in flight valid when a save meets a world map that has changed.
// A fleet is never lost here: a target that is gone becomes a plain cell and the fleet flies
// on; one that a regenerated world cannot carry is listed, to be sent home intact.
struct FleetTargetNormalizer {
  // Fills the kind of older legs and re-aims legs at map objects on the object now standing on
  // their cell. Nothing without a record; without a map only the kinds are filled.
  static void Normalize(Core::FleetSaveData* fleet, const World::WorldMap* world);
  // After the map was rebuilt under newer rules: re-aims what the remapping or the old world's
  // table can place and returns the slot indices whose targets cannot be carried across.
  static std::vector<int32_t> Migrate(Core::FleetSaveData* fleet, const World::WorldMap* world,
                                      const std::map<int32_t, int32_t>* remappedObjectIds,
                                      const World::LegacyWorldTable* legacyWorld);
};

}  // namespace QuarnHalvane::Fleets
