#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "core/map_object_kind.h"
#include "core/world_geometry.h"

namespace QuarnHalvane::World {

class WorldMap;

// Where an object of a version-1 world stood. The default entry stands for no entry. Readers
// test IsCreatureSlot before they look at the kind.
struct LegacyMapEntry {
  Core::MapObjectKind Kind = Core::MapObjectKind::None;
  Core::WorldCoordinate Coordinate;
  bool IsCreatureSlot = false;

  bool IsValid() const { return Coordinate.IsValid(); }
  friend bool operator==(const LegacyMapEntry&, const LegacyMapEntry&) = default;
};

// Object id → entry of one version-1 world.
using LegacyWorldTable = std::unordered_map<int32_t, LegacyMapEntry>;

// Rebuilds the world of version-1 saves (scattered from the seed) object for object and id
// for id, so that old saves can still be read.
struct LegacyWorldV1 {
  static constexpr int32_t AlgorithmVersion = 1;
  static constexpr int32_t OutpostsPerRegion[4] = {1000, 600, 250, 60};  // by band index
  static constexpr int32_t MaxAttemptsPerPlacement = 4000;

  // The id table of the seed, built on first use and cached for the life of the process.
  // Throws Engine::InvalidOperationError when the seed's world cannot be placed.
  static std::shared_ptr<const LegacyWorldTable> Build(int32_t seed);
  // The whole version-1 map of the seed, built anew on every call; the same draws as Build.
  static WorldMap BuildWorld(int32_t seed);
  // The entry of the id in Build(seed), or the default entry.
  static LegacyMapEntry Lookup(int32_t seed, int32_t objectId);
  static int32_t TotalCreatureSlots();
};

}  // namespace QuarnHalvane::World
