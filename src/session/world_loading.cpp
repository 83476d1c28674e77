/*
 * Picks the world map a session plays on and lays a save's world state over it. LoadWorld drives
 * the rest: a new game starts from the definition's map and may swap it for the atlas built on the
 * same seed, while a save's section is read first, its algorithm version chooses the world, and
 * its state is restored onto that world last. The builders log what they catch and return null,
 * which LoadWorld takes as the cue to keep or try another source. The reporting functions then
 * turn the restore outcome into one text and a log level. Nothing is kept here between calls; the
 * result travels in LoadedWorld.
 */
#include "session/world_loading.h"

#include <exception>

#include <fmt/format.h>

#include "core/game_database.h"
#include "core/save/game_save_data.h"
#include "engine/core/argument_error.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "session/session_vocabulary.h"
#include "world_map/legacy_world_v1.h"
#include "world_map/world_atlas.h"
#include "world_map/world_map.h"
#include "world_map/world_map_definition_io.h"

namespace QuarnHalvane::Session {

namespace {

using World::WorldMap;
using World::WorldMapRestoreOutcome;
using World::WorldMapRestoreResult;

// Keeps the atlas it read in `kept`, so that the session reads the file once.
std::unique_ptr<WorldMap> AtlasWorld(int32_t seed, std::shared_ptr<const World::WorldAtlas>& kept) {
  // Load is inside the try as well, so a malformed file and a failed build both end as a logged
  // null. An atlas that Load gives as nullopt returns null without a log line.
  try {
    std::optional<World::WorldAtlas> atlas = World::WorldAtlas::Load();
    if (!atlas) return nullptr;
    kept = std::make_shared<const World::WorldAtlas>(std::move(*atlas));
    // `kept` is filled before Build runs, so after a throwing Build the caller still holds the
    // atlas although it got no world from it.
    return std::make_unique<WorldMap>(kept->Build(seed));
  } catch (const std::exception& error) {
    Engine::Log::Error(std::string("[GameSession] The world atlas could not be built: ") + error.what());
    return nullptr;
  }
}

void ReportUnbuiltDefinition(const std::exception& error) {
  Engine::Log::Error(std::string("[GameSession] The world map definition could not be built: ") + error.what());
}

// A database without a definition gives null silently; a definition that throws while being
// converted gives null and an error in the log.
std::unique_ptr<WorldMap> DefinitionWorld(const Core::GameDatabase* database) {
  if (database == nullptr || database->WorldMap() == nullptr) return nullptr;
  try {
    return std::make_unique<WorldMap>(World::ToWorldMap(*database->WorldMap()));
  } catch (const std::exception& error) {
    ReportUnbuiltDefinition(error);
    return nullptr;
  }
}

// Whether DefinitionWorld would build a world, saying why not as it would.
bool DefinitionBuilds(const Core::GameDatabase* database) {
  if (database == nullptr || database->WorldMap() == nullptr) return false;
  try {
    // The check answers by throwing, so reaching the next line means the definition passed.
    World::CheckBuildsWorldMap(*database->WorldMap());
    return true;
  } catch (const std::exception& error) {
    ReportUnbuiltDefinition(error);
    return false;
  }
}

}  // namespace

int32_t WorldLoading::BuildWorldVersion() { return World::WorldAtlas::Version; }

Core::WorldMapSaveData WorldLoading::ReadSection(const Core::GameSaveData& data) {
  Core::WorldMapSaveData section;
  if (data.WorldMap.IsNull()) return section;
  Engine::Json::ReadContext context;
  // A failed read returns fresh defaults rather than `section`, which may be half filled by then.
  // Its issues are not logged; the loop below warns about the issues of a read that succeeded.
  if (!Engine::Json::FromJson(data.WorldMap, section, context)) return Core::WorldMapSaveData();
  for (const auto& issue : context.Issues()) {
    Engine::Log::Warning("[GameSession] World map section: " + issue.Message);
  }
  return section;
}

LoadedWorld WorldLoading::LoadWorld(const Core::GameDatabase* database, const Core::GameSaveData* data, int64_t now,
                                    bool useAtlasForNewWorld) {
  LoadedWorld loaded;
  if (data == nullptr) {
    // The definition is built even when the atlas is wanted, because it supplies the seed: a
    // definition of seed 41 gives an atlas world of seed 41. If the atlas yields null, this world
    // simply stays.
    loaded.world = DefinitionWorld(database);
    if (loaded.world == nullptr || !useAtlasForNewWorld) return loaded;
    if (auto atlas = AtlasWorld(loaded.world->Seed(), loaded.atlas)) loaded.world = std::move(atlas);
    return loaded;
  }

  // A save of the atlas's rules plays on the atlas, so the definition's world is built only
  // when the atlas fails; it is checked first all the same, as building it would check it.
  if (!DefinitionBuilds(database)) return loaded;
  loaded.section = ReadSection(*data);
  const Core::WorldMapSaveData& section = loaded.section;
  // The atlas is built on the saved seed, not the definition's, so a save of seed 77 gets its own
  // world back.
  if (section.AlgorithmVersion == World::WorldAtlas::Version) loaded.world = AtlasWorld(section.Seed, loaded.atlas);
  if (loaded.world == nullptr) loaded.world = DefinitionWorld(database);
  if (loaded.world == nullptr) return loaded;

  // A version-1 save arrives here holding the definition's world and swaps it for the rebuilt one.
  // If the rebuild fails, the definition's world stays. The swap has to come before Restore, which
  // writes the saved state into the world it is given.
  if (auto legacy = WorldAtVersionOf(&section, loaded.world->AlgorithmVersion())) loaded.world = std::move(legacy);
  loaded.restore = World::WorldMapPersistence::Restore(loaded.world.get(), &section, now);
  return loaded;
}

std::unique_ptr<WorldMap> WorldLoading::WorldAtVersionOf(const Core::WorldMapSaveData* saved, int32_t currentVersion) {
  if (saved == nullptr || currentVersion == World::LegacyWorldV1::AlgorithmVersion ||
      saved->AlgorithmVersion != World::LegacyWorldV1::AlgorithmVersion) {
    return nullptr;
  }
  try {
    // Just InvalidOperationError is turned into null here; another exception type passes through
    // to the caller of LoadWorld.
    return std::make_unique<WorldMap>(World::LegacyWorldV1::BuildWorld(saved->Seed));
  } catch (const Engine::InvalidOperationError& error) {
    Engine::Log::Error(std::string("[GameSession] ") + error.what());
    return nullptr;
  }
}

std::string WorldLoading::ReportText(const WorldMap& world, const WorldMapRestoreResult& restore) {
  const auto objects = static_cast<int64_t>(world.Objects().size());
  const auto slots = static_cast<int64_t>(world.CreatureSlots().size());
  std::string text = "[GameSession] World loaded: ";
  text += fmt::format("seed {0} (algorithm v{1}), ", world.Seed(), world.AlgorithmVersion());
  text += fmt::format("{0} map objects + {1} creature slots ", objects, slots);
  text += fmt::format("= {0} records", objects + slots);
  switch (restore.Outcome) {
    case WorldMapRestoreOutcome::VersionMismatch:
      text += ". The save was written under different generation rules and was carried across: ";
      text += fmt::format("{0} claim(s) kept their object, ", restore.OwnersPreserved);
      text += fmt::format("{0} were rebuilt on their own square, ", restore.OwnersCarried);
      text += fmt::format("{0} moved off the settlement lattice, ", restore.OwnersRelocated);
      text += fmt::format("{0} generated object(s) moved aside, ", restore.ObjectsDisplaced);
      text += fmt::format("{0} row(s) unreadable. Creature respawns ", restore.EntriesIgnored);
      text += "were not carried across; fleets aimed at what moved are re-aimed or turned round.";
      break;
    case WorldMapRestoreOutcome::NoData:
      text += ". No saved world state.";
      break;
    case WorldMapRestoreOutcome::Applied:
      text += ". Save restored ";
      text += fmt::format("{0} owner(s) and {1} ", restore.OwnersRestored, restore.SlotsRestored);
      text += fmt::format("respawn(s); {0} row(s) ignored.", restore.EntriesIgnored);
      // Added when an applied save runs on rules other than the atlas's: a version-2 world gets
      // the sentence, a version-3 world does not.
      if (world.AlgorithmVersion() != World::WorldAtlas::Version) {
        text += fmt::format(" This profile keeps its own world rules (v{0}); ", world.AlgorithmVersion());
        text += "nothing was moved and nothing was renumbered.";
      }
      break;
    // Takes the outcomes without a case of their own, SeedMismatch among them, and names the
    // outcome in brackets.
    default:
      text += ", but the save belongs to a ";
      text += fmt::format("different world ({0}). Its state was not applied ", World::ToString(restore.Outcome));
      text += "and the world was not regenerated.";
      break;
  }
  return text;
}

// A null world is reported as an error whatever `restore` holds. Otherwise the switch below groups
// outcomes much as ReportText does, so a new outcome needs a case in both or it is logged as an
// error about a different world.
void WorldLoading::ReportWorld(const WorldMap* world, const WorldMapRestoreResult& restore) {
  if (world == nullptr) {
    Engine::Log::Error(std::string("[GameSession] ") + WorldLoading::NoWorldMapMessage);
    return;
  }
  const std::string text = ReportText(*world, restore);
  switch (restore.Outcome) {
    case WorldMapRestoreOutcome::VersionMismatch:
      Engine::Log::Warning(text);
      break;
    case WorldMapRestoreOutcome::NoData:
    case WorldMapRestoreOutcome::Applied:
      Engine::Log::Info(text);
      break;
    default:
      Engine::Log::Error(text);
      break;
  }
}

std::string WorldLoading::VersionMismatchBlockedReason(const std::string& savedVersion, int32_t builtVersion) {
  // The "v1" in the text is a literal, not taken from LegacyWorldV1, so it has to be changed by
  // hand if the rebuildable version changes.
  return fmt::format("the profile was written under world rules v{0} ", savedVersion) +
         fmt::format("and this build builds v{0} ", builtVersion) +
         "and can rebuild only v1, so parts of it could not be read.";
}

}  // namespace QuarnHalvane::Session
