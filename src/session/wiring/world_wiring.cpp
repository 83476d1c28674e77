/*
 * Loads the world map into the session, settles which colony site is the player's, and captures
 * the map for the next save. LoadWorld must run first, because it fills the world, the restore
 * result and the saved section that later steps read. A restored session takes its site from the
 * saved section, while ClaimWorldColony takes one from the world itself.
 */
#include "session/wiring/world_wiring.h"

#include <memory>
#include <string>
#include <utility>

#include "core/game_clock.h"
#include "core/save/game_save_data.h"
#include "core/save/world_map_save_data.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "session/session_services.h"
#include "session/session_vocabulary.h"
#include "session/world_loading.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"
#include "world_map/world_map_persistence.h"

namespace QuarnHalvane::Session {

void WorldWiring::LoadWorld(SessionServices& s, const GameSaveData* save) {
  LoadedWorld loaded = WorldLoading::LoadWorld(s.database, save, s.clock->Now(), true);
  s.world = std::move(loaded.world);
  s.worldRestore = std::make_unique<World::WorldMapRestoreResult>(std::move(loaded.restore));
  s.savedWorld = std::make_unique<WorldMapSaveData>(std::move(loaded.section));
  s.loadedAtlas = std::move(loaded.atlas);
  // Reports from the session's copy because loaded.restore has already been moved from.
  WorldLoading::ReportWorld(s.world.get(), *s.worldRestore);
}

void WorldWiring::RestorePlayerColony(SessionServices& s, const GameSaveData&) {
  s.playerColony = World::WorldMapPersistence::PlayerColony(s.savedWorld.get());
}

void WorldWiring::BlockSavingOnRulesMismatch(SessionServices& s, const GameSaveData& data) {
  // The restore result is read only once a world is known to exist, and any outcome other than a
  // version mismatch leaves saving alone.
  if (!s.world || s.worldRestore->Outcome != World::WorldMapRestoreOutcome::VersionMismatch) return;
  // A legacy world does not block saving even when its version differs.
  if (s.worldRestore->LegacyWorld || s.saveBlockedReason == nullptr) return;
  // A save with no map section gives an empty version text; a section with AlgorithmVersion 3
  // gives "3".
  const std::string savedVersion =
      data.WorldMap.IsNull() ? std::string() : std::to_string(s.savedWorld->AlgorithmVersion);
  *s.saveBlockedReason = WorldLoading::VersionMismatchBlockedReason(savedVersion, s.world->AlgorithmVersion());
}

void WorldWiring::ClaimWorldColony(SessionServices& s) {
  if (const World::MapObject* site = World::PlayerColonySpawn::TryClaimForLocalPlayer(s.world.get())) {
    s.playerColony = site->Coordinate();
    return;
  }
  // Overwrites any earlier coordinate, so a failed claim cannot leave the colony on a stale site.
  s.playerColony = WorldCoordinate::Invalid();
  Engine::Log::Error(
      "[GameSession] No unclaimed colony site on the world map, so this colony has no world position. Every one of "
      "the generated sites is taken.",
      SessionTables::LogContext);
}

void WorldWiring::SaveWorldMap(SessionServices& s, GameSaveData& data) {
  if (!s.world) return;
  data.WorldMap = Engine::Json::ToJson(World::WorldMapPersistence::Capture(s.world.get(), s.playerColony),
                                       Engine::Json::Profile::Save);
}

}  // namespace QuarnHalvane::Session
