/*
 * Keeps the registered builders, queues load requests and replaces the active scene when the
 * frame's load step comes. A request and the SceneLoad given to the caller share one state,
 * through which ProcessLoad reports the outcome. Two scenes exist at any time outside a load: the
 * active one, and the kept one whose objects survive loads. Searches walk the active scene first,
 * then the kept one.
 */
#include "engine/core/scene_manager.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/log/log.h"

namespace Engine {

namespace {
// The accessors below return references, so an invalid SceneLoad needs a string that outlives the
// call.
const std::string kEmpty;

SceneLoadResult Refuse(std::string reason) {
  Log::Warning(reason);
  return SceneLoadResult{false, std::move(reason), {}};
}
}  // namespace

const std::string& SceneLoad::Error() const { return state ? state->error : kEmpty; }

const std::string& SceneLoad::SceneName() const { return state ? state->sceneName : kEmpty; }

SceneManager::SceneManager(Runtime& runtime)
    : runtime(runtime),
      active(new Scene(runtime, "", -1, true)),
      kept(new Scene(runtime, "DontDestroyOnLoad", -1, true)) {}

SceneManager::~SceneManager() = default;

int SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
  if (name.empty() || !builder) {
    Log::Error("[SceneManager] A scene needs a name and a builder.");
    return -1;
  }
  if (std::any_of(builders.begin(), builders.end(), [&](const Entry& entry) { return entry.name == name; })) {
    Log::Error(fmt::format("[SceneManager] A scene named '{}' is already registered.", name));
    return -1;
  }
  builders.push_back(Entry{std::move(name), std::move(builder)});
  return static_cast<int>(builders.size()) - 1;
}

std::string SceneManager::SceneNameAt(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= SceneCount()) return {};
  return builders[static_cast<size_t>(buildIndex)].name;
}

SceneLoadResult SceneManager::LoadSceneAsync(std::string_view name) {
  for (size_t i = 0; i < builders.size(); ++i)
    if (builders[i].name == name) return LoadSceneAsync(static_cast<int>(i));
  return Refuse(fmt::format("[SceneManager] No scene named '{}' is registered.", name));
}

SceneLoadResult SceneManager::LoadSceneAsync(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SceneCount())
    return Refuse(fmt::format("[SceneManager] No scene has the build index {}.", buildIndex));
  auto state = std::make_shared<Detail::SceneLoadState>();
  state->sceneName = builders[static_cast<size_t>(buildIndex)].name;
  state->buildIndex = buildIndex;
  // Requests are not merged: asking twice for the same scene builds it twice, in two frames.
  pending.push_back(Request{buildIndex, state});
  return SceneLoadResult{true, {}, SceneLoad(state)};
}

SceneLoadResult SceneManager::ReloadActiveScene() {
  if (active->BuildIndex() < 0)
    return Refuse("[SceneManager] The active scene has no registered builder, so it cannot be reloaded.");
  return LoadSceneAsync(active->BuildIndex());
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // A scene owns only its root objects, so the whole tree has to move with its root.
  GameObject* root = object;
  while (root->Parent()) root = root->Parent();
  if (root->scene == kept.get()) return;
  auto& roots = root->scene->roots;
  auto it = std::find_if(roots.begin(), roots.end(), [root](const auto& owned) { return owned.get() == root; });
  // Ownership moves out before the erase; the other way round, the erase would free the object.
  kept->roots.push_back(std::move(*it));
  roots.erase(it);
  root->MoveToScene(*kept);
  runtime.UpdateActivation({root});
}

void SceneManager::ProcessLoad() {
  if (pending.empty()) return;
  // Taken off the queue before the builder runs, so a load asked for by the builder waits for the
  // next frame.
  Request request = std::move(pending.front());
  pending.pop_front();
  const Entry entry = builders[static_cast<size_t>(request.buildIndex)];  // a builder may register more scenes

  // The new scene is active (objects made from now on go there) but not loaded, so nothing in
  // it wakes before the builder is done.
  std::unique_ptr<Scene> old =
      std::exchange(active, std::unique_ptr<Scene>(new Scene(runtime, entry.name, request.buildIndex, false)));
  while (!old->roots.empty()) runtime.DestroyObjectNow(*old->roots.front());
  // The old scene goes only after its roots, since objects still refer to their scene while they
  // are destroyed.
  old.reset();

  std::string error;
  try {
    entry.builder(*active);
  } catch (const std::exception& exception) {
    error = exception.what();
  } catch (...) {
    error = "unknown exception";
  }
  if (!error.empty()) {
    // A half-built scene is emptied, not rolled back: the old scene is already gone, so the new
    // one stays active with no objects.
    Log::Error(fmt::format("[SceneManager] Building scene '{}' failed: {}", entry.name, error));
    while (!active->roots.empty()) runtime.DestroyObjectNow(*active->roots.front());
    request.state->error = error;
  }

  active->loaded = true;
  // Copied because waking objects can create new roots and so change the scene's own list.
  std::vector<GameObject*> roots;
  for (auto& root : active->roots) roots.push_back(root.get());
  runtime.UpdateActivation(roots);
  // Set after the wake calls, so they still see the load as unfinished. A failed load is done too;
  // only succeeded tells them apart.
  request.state->done = true;
  request.state->succeeded = error.empty();
}

namespace {
// Returns true once visit has accepted an object, which ends the search at every level. A skipped
// object hides its whole subtree.
bool Visit(const GameObject& object, bool includeInactive, const std::function<bool(const GameObject&)>& visit) {
  if (object.IsDestroyPending() || (!includeInactive && !object.ActiveInHierarchy())) return false;
  if (visit(object)) return true;
  for (size_t i = 0; i < object.ChildCount(); ++i)
    if (Visit(*object.Child(i), includeInactive, visit)) return true;
  return false;
}
}  // namespace

void SceneManager::VisitObjects(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const {
  for (const Scene* scene : {active.get(), kept.get()})
    for (auto& root : scene->roots)
      if (Visit(*root, includeInactive, visit)) return;
}

// Takes the front root until none is left, so a root added to the same scene during teardown is
// destroyed as well.
void SceneManager::DestroyAllScenes() {
  for (Scene* scene : {active.get(), kept.get()})
    while (!scene->roots.empty()) runtime.DestroyObjectNow(*scene->roots.front());
}

}  // namespace Engine
