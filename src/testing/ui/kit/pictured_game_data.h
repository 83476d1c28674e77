#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/data_pictures.h"
#include "core/game_database.h"
#include "core/game_database_loader.h"
#include "engine/io/assets.h"
#include "ui/kit/asset_pictures.h"

namespace QuarnHalvane::Testing {

// The shipped game data with its pictures (captain portraits among them), read as the app reads
// it; the shared test data has none. Each call reads it anew: its pictures come from the kit's
// art, which a test's end forgets. Null, with the file and the reason, when it does not load.
inline std::shared_ptr<const Core::GameDatabase> ShippedDatabaseWithPictures() {
  Core::DataPictures::SetLoader(&UI::AssetPictures::Load);
  Core::GameDatabaseLoadResult loaded = Core::GameDatabaseLoader::Load(Engine::Assets::BuildRoot());
  Core::DataPictures::SetLoader(nullptr);
  if (!loaded.ok) {
    ADD_FAILURE() << "the shipped game data did not load: " << loaded.File << ": " << loaded.error;
    return nullptr;
  }
  loaded.Database->EnsureBuilt();
  return std::shared_ptr<const Core::GameDatabase>(std::move(loaded.Database));
}

}  // namespace QuarnHalvane::Testing
