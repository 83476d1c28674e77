/*
 * Swaps the engine's data folder override for the object's life and drops the loaded settings at
 * both ends.
 */
#include "testing/scoped_data_folder.h"

#include "engine/io/data_folder.h"
#include "engine/settings/settings.h"

namespace QuarnHalvane::Testing {

ScopedDataFolder::ScopedDataFolder() : previous(Engine::DataFolder::Overridden()) {
  Engine::DataFolder::Set(temp.Path());
  Engine::Settings::Shared().Unload();
}

// The temporary folder, a member, is deleted after this body, once the override has left it.
ScopedDataFolder::~ScopedDataFolder() {
  Engine::Settings::Shared().Unload();
  if (previous) {
    Engine::DataFolder::Set(*previous);
  } else {
    Engine::DataFolder::Clear();
  }
}

}  // namespace QuarnHalvane::Testing
