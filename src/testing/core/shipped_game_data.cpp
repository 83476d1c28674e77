/*
 * Loads the game database on the first call and keeps the outcome, good or bad, for the rest of
 * the process.
 */
#include "testing/shipped_game_data.h"

#include <gtest/gtest.h>

#include <string>

#include "core/game_database.h"
#include "core/game_database_loader.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Testing {

std::shared_ptr<const Core::GameDatabase> ShippedDatabase() {
  struct Loaded {
    std::shared_ptr<const Core::GameDatabase> database;
    std::string failure;
  };
  static const Loaded loaded = [] {
    Engine::Log::SetEchoToStderr(false);
    Core::GameDatabaseLoadResult result = Core::GameDatabaseLoader::Load(Engine::Assets::BuildRoot());
    if (!result.ok) return Loaded{nullptr, result.File + ": " + result.error};
    // Done while the database is still mutable, since callers only get it as const.
    result.Database->EnsureBuilt();
    return Loaded{std::shared_ptr<const Core::GameDatabase>(std::move(result.Database)), {}};
  }();
  // Outside the initialiser, so each caller after a failed load fails too.
  if (!loaded.database) ADD_FAILURE() << "the shipped game data did not load: " << loaded.failure;
  return loaded.database;
}

}  // namespace QuarnHalvane::Testing
