/*
 * Holds the one picture loader of the process and a count of its installations, both behind one
 * mutex.
 */
#include "core/data_pictures.h"

#include <mutex>
#include <utility>

namespace QuarnHalvane::Core {
namespace {

struct State {
  std::mutex mutex;
  DataPictures::Loader loader;
  unsigned generation = 0;
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

void DataPictures::SetLoader(Loader loader) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.loader = std::move(loader);
  ++state.generation;
}

std::shared_ptr<const Engine::Sprite> DataPictures::Load(std::string_view path) {
  // Copied under the lock but called after its release, so a slow load does not hold up other
  // threads and a loader may itself use this class.
  Loader loader;
  {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    loader = state.loader;
  }
  if (!loader || path.empty()) return nullptr;
  return loader(path);
}

unsigned DataPictures::Generation() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return state.generation;
}

}  // namespace QuarnHalvane::Core
