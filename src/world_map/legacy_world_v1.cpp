#include "world_map/legacy_world_v1.h"

#include <fmt/format.h>

#include <mutex>

#include "engine/core/argument_error.h"
#include "world_map/world_map.h"
#include "world_map/world_map_plan.h"
#include "world_map/world_placement.h"

namespace QuarnHalvane::World {

namespace {

[[noreturn]] void Fail(const std::string& what) {
  throw Engine::InvalidOperationError("The v1 world could not be rebuilt: " + what);
}

// The version-1 steps in their order of draws. The sink receives every placed object and slot
// with its id; Build records them, BuildWorld creates them, so both see the same world.
template <typename Sink>
void Rebuild(int32_t seed, Sink& sink) {
  WorldPlacement placement(seed, WorldMapPlan::MinimumColonySpacing);
  int32_t nextId = 0;

  placement.PlaceColonies([&](const WorldCoordinate& cell) { sink.Object(nextId++, MapObjectKind::Colony, cell); },
                          [](int32_t number) { Fail(fmt::format("colony {} would not place.", number)); });

  for (const auto& scattered : {std::pair{MapObjectKind::Outpost, &LegacyWorldV1::OutpostsPerRegion},
                                std::pair{MapObjectKind::Facility, &WorldMapPlan::FacilitiesPerRegion}}) {
    const MapObjectKind kind = scattered.first;
    placement.PlaceScattered(
        *scattered.second, [&](const WorldCoordinate& cell) { sink.Object(nextId++, kind, cell); },
        [kind](int32_t, int32_t, WorldRegion region) {
          Fail(fmt::format("{} would not place in {}.", Core::ToString(kind), RegionName(region)));
        });
  }

  placement.PlaceStructures([&](MapObjectKind kind, const WorldCoordinate& cell) { sink.Object(nextId++, kind, cell); },
                            [](MapObjectKind kind, const WorldSector& sector) {
                              Fail(fmt::format("{} would not place in {}.", Core::ToString(kind), sector.ToString()));
                            });

  placement.PlaceCreatureSlots(
      [&](const WorldCoordinate& cell, int32_t level, CreatureVariant variant) {
        sink.Slot(nextId++, cell, level, variant);
      },
      [](int32_t, int32_t, int32_t, WorldRegion) { Fail("a creature slot would not place."); });
}

struct TableSink {
  LegacyWorldTable table;
  void Object(int32_t id, MapObjectKind kind, const WorldCoordinate& cell) {
    table[id] = LegacyMapEntry{kind, cell, false};
  }
  void Slot(int32_t id, const WorldCoordinate& cell, int32_t, CreatureVariant) {
    table[id] = LegacyMapEntry{MapObjectKind::CreatureSlot, cell, true};
  }
};

struct MapSink {
  std::vector<MapObject> objects;
  std::vector<CreatureSlot> slots;
  void Object(int32_t id, MapObjectKind kind, const WorldCoordinate& cell) { objects.emplace_back(id, kind, cell); }
  void Slot(int32_t id, const WorldCoordinate& cell, int32_t level, CreatureVariant variant) {
    slots.emplace_back(id, cell, level, variant);
  }
};

// Restore and fleet leg migration may ask from more than one place; tables are never evicted.
std::mutex cacheMutex;
std::unordered_map<int32_t, std::shared_ptr<const LegacyWorldTable>>& Cache() {
  static std::unordered_map<int32_t, std::shared_ptr<const LegacyWorldTable>> cache;
  return cache;
}

}  // namespace

std::shared_ptr<const LegacyWorldTable> LegacyWorldV1::Build(int32_t seed) {
  {
    std::lock_guard lock(cacheMutex);
    const auto it = Cache().find(seed);
    if (it != Cache().end()) return it->second;
  }
  // Built outside the lock so that one slow seed does not hold up lookups of others; when two
  // callers race on one seed, the first table stored is the one everyone gets.
  TableSink sink;
  sink.table.reserve(4200);
  Rebuild(seed, sink);
  auto table = std::make_shared<const LegacyWorldTable>(std::move(sink.table));
  std::lock_guard lock(cacheMutex);
  return Cache().try_emplace(seed, std::move(table)).first->second;
}

WorldMap LegacyWorldV1::BuildWorld(int32_t seed) {
  MapSink sink;
  sink.objects.reserve(3600);
  sink.slots.reserve(600);
  Rebuild(seed, sink);
  return WorldMap(seed, AlgorithmVersion, std::move(sink.objects), std::move(sink.slots));
}

LegacyMapEntry LegacyWorldV1::Lookup(int32_t seed, int32_t objectId) {
  const std::shared_ptr<const LegacyWorldTable> table = Build(seed);
  const auto it = table->find(objectId);
  return it == table->end() ? LegacyMapEntry{} : it->second;
}

int32_t LegacyWorldV1::TotalCreatureSlots() { return WorldMapPlan::TotalCreatureSlots(); }

}  // namespace QuarnHalvane::World
