#pragma once

#include "core/world_map_definition.h"

namespace QuarnHalvane::World {

class WorldMap;

// Builds the map the definition records. Records the map could not hold are left out: an
// object without a cell or of kind None, a slot without a cell, with an invalid level or of
// composition None. Slots keep their recorded ready times. Other construction errors (a
// negative id, the centre structure as an object) propagate.
WorldMap ToWorldMap(const Core::WorldMapDefinition& definition);

// Throws what ToWorldMap would throw for the definition, without building the map.
void CheckBuildsWorldMap(const Core::WorldMapDefinition& definition);

// Replaces the definition's content with the map's, in the map's order. Throws
// Engine::ArgumentError ("map") for a null map.
void Write(Core::WorldMapDefinition& definition, const WorldMap* map);

}  // namespace QuarnHalvane::World
