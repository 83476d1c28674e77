#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "session/session_vocabulary.h"
#include "world_map/world_map_persistence.h"

namespace QuarnHalvane::World {
struct WorldAtlas;
class WorldMap;
}  // namespace QuarnHalvane::World

namespace QuarnHalvane::Core {
class GameDatabase;
struct GameSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Session {

struct LoadedWorld {
  std::unique_ptr<World::WorldMap> world;  // null when the game data has no world
  World::WorldMapRestoreResult restore;
  // The save's world section as read; the defaults without a save.
  WorldMapSaveData section;
  // The atlas read on the way, when one was (the world's nodes are placed from it again).
  std::shared_ptr<const World::WorldAtlas> atlas;
};

// Which world a session plays on, and what of the save's world state it keeps.
struct WorldLoading {
  // Logged (after "[GameSession] ") when the game data gives no world.
  static constexpr const char* NoWorldMapMessage =
      "The game data holds no world map that can be played (its definition, World/<id>.json in the data "
      "folder, is missing or could not be read), so the colony plays without the world map. Installing the "
      "game's data again brings it back.";

  // The generation rules this build builds its worlds with (the atlas).
  static int32_t BuildWorldVersion();

  // The world for the save (null for a new game), restored from the save's world section.
  // Without a world map definition in the game data there is no world. A new game, and a
  // save of the atlas's rules, play on the atlas when it loads; a version-1 save plays on the
  // rebuilt version-1 world of its seed; any other save on the definition's map. A broken
  // atlas or definition is logged and the next source in that order is used, so that the
  // restore reports a mismatch (and saving stays blocked) rather than the game not starting.
  static LoadedWorld LoadWorld(const GameDatabase* database, const GameSaveData* data, int64_t now,
                               bool useAtlasForNewWorld);
  // The version-1 world of the saved seed when the save is of version 1 and the current world
  // is not; null otherwise.
  static std::unique_ptr<World::WorldMap> WorldAtVersionOf(const WorldMapSaveData* saved, int32_t currentVersion);
  // The save's world section; defaults (which restore as NoData) for an absent or unreadable
  // one.
  static WorldMapSaveData ReadSection(const GameSaveData& data);

  // Logs the loaded world once.
  static void ReportWorld(const World::WorldMap* world, const World::WorldMapRestoreResult& restore);
  static std::string ReportText(const World::WorldMap& world, const World::WorldMapRestoreResult& restore);

  // Why saving stays blocked after the save's claims were carried across rules this build
  // cannot rebuild: savedVersion is empty without a saved section, builtVersion is the rules of
  // the world now played on.
  static std::string VersionMismatchBlockedReason(const std::string& savedVersion, int32_t builtVersion);
};

}  // namespace QuarnHalvane::Session
