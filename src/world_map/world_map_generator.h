#pragma once

#include <cstdint>

namespace QuarnHalvane::World {

class WorldMap;

// Builds a version-2 world from a seed: the fixed settlement-site lattice of every sector,
// then colony sites, facilities, stations, fortresses, temples and creature slots placed at
// random by the plan. Used to author the map definition of the game data.
struct WorldMapGenerator {
  static constexpr int32_t MaxAttemptsPerPlacement = 4000;

  // Throws Engine::InvalidOperationError when a placement cannot be made.
  static WorldMap Generate(int32_t seed);
  // (x ÷ spacing) + (y ÷ spacing) × 1000: the colony bucket of a cell.
  static int32_t BucketKey(int32_t x, int32_t y, int32_t spacing);
};

}  // namespace QuarnHalvane::World
