#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/map_object_kind.h"
#include "core/save/world_map_save_data.h"
#include "core/world_geometry.h"
#include "world_map/legacy_world_v1.h"

namespace QuarnHalvane::World {

class WorldMap;

// Which path a restore took. Stored as its number.
enum class WorldMapRestoreOutcome : int32_t { Applied = 0, NoData = 1, SeedMismatch = 2, VersionMismatch = 3 };

// "Applied", "NoData", "SeedMismatch", "VersionMismatch"; the number for any other value.
std::string ToString(WorldMapRestoreOutcome outcome);

// What a restore did. NoData and SeedMismatch carry nothing; Applied only the first three
// counts; VersionMismatch every count, the id remapping and, for a version-1 save, its table.
struct WorldMapRestoreResult {
  WorldMapRestoreOutcome Outcome = WorldMapRestoreOutcome::NoData;
  int32_t SlotsRestored = 0;
  // Across versions: preserved + carried + relocated.
  int32_t OwnersRestored = 0;
  int32_t EntriesIgnored = 0;
  // Across versions: the claimed object of the same kind stands on the same square.
  int32_t OwnersPreserved = 0;
  // Across versions: re-created as a new object on its own square.
  int32_t OwnersCarried = 0;
  // Across versions: re-created beside the settlement site that now holds its square.
  int32_t OwnersRelocated = 0;
  // Across versions: objects of the new map moved aside to free a claimed square.
  int32_t ObjectsDisplaced = 0;
  // Across versions: saved object id → id of the object that now carries the claim.
  std::optional<std::map<int32_t, int32_t>> RemappedObjectIds;
  // Across versions from a version-1 save: that world's id table.
  std::shared_ptr<const LegacyWorldTable> LegacyWorld;

  bool Applied() const { return Outcome == WorldMapRestoreOutcome::Applied; }
};

// Writes the world map's section of the save and applies it to a freshly built map. The map
// itself is never saved: only its identity, the player colony's cell, the claims and the
// creatures still respawning.
struct WorldMapPersistence {
  // A new section for the map; an absent map gives the defaults (seed 0, version 0, no rows),
  // which restore as NoData.
  static Core::WorldMapSaveData Capture(const WorldMap* map, const Core::WorldCoordinate& playerColony);

  // Applies a section to the map just built, before any service reads it. Rows that name
  // nothing, have no owner or cannot be placed are counted as ignored; nothing here throws for
  // the contents of a save.
  static WorldMapRestoreResult Restore(WorldMap* map, const Core::WorldMapSaveData* data, int64_t now);

  // The version-mismatch path of Restore: carries every claim over to the new map by its
  // square and kind, moving or creating objects where needed.
  static WorldMapRestoreResult RestoreAcrossVersions(WorldMap& map, const Core::WorldMapSaveData& data);

  // Where a saved claim stood: from the row itself when it records its square and kind, else
  // from the version-1 table (legacy may be null). False when neither tells a real square or
  // the id is a version-1 creature slot.
  static bool ResolveLegacy(const Core::MapOwnershipSaveData& row, const LegacyWorldTable* legacy,
                            Core::MapObjectKind& kind, Core::WorldCoordinate& square);

  // The player colony's saved cell; the invalid coordinate for no section or -1.
  static Core::WorldCoordinate PlayerColony(const Core::WorldMapSaveData* data);
};

}  // namespace QuarnHalvane::World
