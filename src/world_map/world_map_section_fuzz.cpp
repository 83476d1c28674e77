// Mutated world sections and atlases never crash the world load: a section restores onto the
// map of its rules or another (every row applied, ignored or carried across), and what is then
// captured of the map restores onto it again, row for row.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/save/world_map_save_data.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "world_map/world_atlas.h"
#include "world_map/world_map.h"
#include "world_map/world_map_persistence.h"

namespace {

using namespace QuarnHalvane;

constexpr int64_t Now = 1'800'000'000;

// A little world of each kind that rows can name: sites, structures and nests.
World::WorldMap SmallWorld(int32_t version) {
  using Core::MapObjectKind;
  using Core::WorldCoordinate;
  std::vector<World::MapObject> objects;
  objects.emplace_back(0, MapObjectKind::Colony, WorldCoordinate::At(10, 10));
  objects.emplace_back(1, MapObjectKind::Outpost, WorldCoordinate::At(11, 10));
  objects.emplace_back(2, MapObjectKind::Station, WorldCoordinate::At(0, 0));
  objects.emplace_back(3, MapObjectKind::Facility, WorldCoordinate::At(999, 999));
  std::vector<World::CreatureSlot> slots;
  slots.emplace_back(4, WorldCoordinate::At(12, 10), 3, Core::CreatureVariant::Raider);
  return World::WorldMap(7, version, std::move(objects), std::move(slots));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    Engine::Log::SetEchoToStderr(false);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  Core::WorldMapSaveData section;
  if (Engine::Json::FromJsonText(text, section).ok) {
    for (int32_t version : {2, 3}) {
      World::WorldMap map = SmallWorld(version);
      World::WorldMapPersistence::Restore(&map, &section, Now);
      const Core::WorldMapSaveData captured =
          World::WorldMapPersistence::Capture(&map, World::WorldMapPersistence::PlayerColony(&section));
      // What a session saves of the map restores onto that map row for row.
      World::WorldMap again = map;
      const World::WorldMapRestoreResult replay = World::WorldMapPersistence::Restore(&again, &captured, Now);
      if (replay.Outcome != World::WorldMapRestoreOutcome::Applied || replay.EntriesIgnored != 0) std::abort();
    }
  }

  try {
    const World::WorldAtlas atlas = World::WorldAtlas::FromJsonText(text);
    World::WorldMap built = atlas.Build(7);
    atlas.ResourcesFor(&built);
  } catch (const World::WorldAtlasFormatError&) {
  } catch (const std::invalid_argument&) {  // entries the object rules refuse
  } catch (const std::logic_error&) {       // a resource node with no free cell in its sector
  }
  return 0;
}
