#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace Engine {

class Runtime;

// Builds a scene's objects; registered by name with the scene manager.
using SceneBuilder = std::function<void(Scene& scene)>;

namespace Detail {
struct SceneLoadState {
  std::string sceneName;
  int buildIndex = -1;
  bool done = false;
  bool succeeded = false;
  std::string error;
};
}  // namespace Detail

// Follows one asynchronous scene load.
class SceneLoad {
 public:
  SceneLoad() = default;
  bool IsValid() const { return static_cast<bool>(state); }
  bool IsDone() const { return state && state->done; }
  bool Succeeded() const { return state && state->succeeded; }
  // Why a finished load failed (the builder threw), empty otherwise.
  const std::string& Error() const;
  // 0 until the scene is built, 1 when done.
  double Progress() const { return IsDone() ? 1.0 : 0.0; }
  const std::string& SceneName() const;

 private:
  friend class SceneManager;
  explicit SceneLoad(std::shared_ptr<Detail::SceneLoadState> state) : state(std::move(state)) {}
  std::shared_ptr<Detail::SceneLoadState> state;
};

// Whether a load could be started; on refusal (unknown scene) the error says why.
struct SceneLoadResult {
  bool ok = false;
  std::string error;
  SceneLoad operation;
};

// The registry of scene builders and the loaded scenes. Loads run in single mode: in the load
// step of the next frame the active scene's objects (except those kept with DontDestroyOnLoad)
// are destroyed, then the builder fills the new scene, then the new objects wake in execution
// order. One load is carried out per frame, in the order they were asked for.
class SceneManager {
 public:
  explicit SceneManager(Runtime& runtime);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // Returns the new scene's build index (registration order from 0), or -1 (logged) when the
  // name is empty or already taken.
  int RegisterScene(std::string name, SceneBuilder builder);
  int SceneCount() const { return static_cast<int>(builders.size()); }
  // The registered name at that build index, empty when out of range.
  std::string SceneNameAt(int buildIndex) const;

  SceneLoadResult LoadSceneAsync(std::string_view name);
  SceneLoadResult LoadSceneAsync(int buildIndex);
  // Loads the active scene again: its objects are discarded and its builder runs anew.
  SceneLoadResult ReloadActiveScene();
  bool IsLoading() const { return !pending.empty(); }

  // The scene new objects go to. Before any load it is an empty scene without a builder.
  Scene& ActiveScene() const { return *active; }
  // The scene of objects kept across loads.
  Scene& KeptScene() const { return *kept; }
  // Keeps the object's root object (with everything under it) across scene loads.
  void DontDestroyOnLoad(GameObject* object);

  // First component of that type on an object of the active or the kept scene, depth first.
  template <class T>
  T* FindFirstObjectByType(bool includeInactive = false) const {
    T* found = nullptr;
    VisitObjects(includeInactive, [&](const GameObject& object) {
      found = object.GetComponent<T>();
      return found != nullptr;
    });
    return found;
  }
  // Every component of that type on objects of the active and the kept scene, depth first.
  template <class T>
  std::vector<T*> FindObjectsByType(bool includeInactive = false) const {
    std::vector<T*> found;
    VisitObjects(includeInactive, [&](const GameObject& object) {
      for (T* component : object.GetComponents<T>()) found.push_back(component);
      return false;
    });
    return found;
  }

 private:
  friend class Runtime;

  struct Entry {
    std::string name;
    SceneBuilder builder;
  };
  struct Request {
    int buildIndex;
    std::shared_ptr<Detail::SceneLoadState> state;
  };

  // Carries out the oldest pending load. Called in the frame's load step.
  void ProcessLoad();
  // Calls visit on each object until it returns true.
  void VisitObjects(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;
  void DestroyAllScenes();

  Runtime& runtime;
  std::vector<Entry> builders;
  std::unique_ptr<Scene> active;
  std::unique_ptr<Scene> kept;
  std::deque<Request> pending;
};

}  // namespace Engine
