/*
 * Creates a scene's root objects through the runtime and finds them by name, looking at the roots
 * only and not at their children.
 */
#include "engine/core/scene.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace Engine {

Scene::Scene(Runtime& runtime, std::string name, int buildIndex, bool loaded)
    : runtime(&runtime), name(std::move(name)), buildIndex(buildIndex), loaded(loaded) {}

// Defined here because the roots' unique_ptr needs the complete GameObject, which the header only
// declares.
Scene::~Scene() = default;

GameObject* Scene::CreateObject(std::string objectName) {
  return runtime->NewObject(*this, nullptr, std::move(objectName));
}

GameObject* Scene::FindRoot(std::string_view rootName) const {
  for (auto& root : roots)
    if (!root->IsDestroyPending() && root->Name() == rootName) return root.get();
  return nullptr;
}

}  // namespace Engine
