#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Runtime;

// One loaded scene: a name, its build index (-1 for scenes without a registered builder) and
// its root objects. Objects of a scene are active in the hierarchy only once the scene is
// loaded, so a scene's builder can create everything before any Awake runs. A scene is freed
// when another replaces it, so keep its name or build index rather than the reference.
class Scene {
 public:
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name; }
  int BuildIndex() const { return buildIndex; }
  bool IsLoaded() const { return loaded; }

  // Creates an active root object (last among the roots).
  GameObject* CreateObject(std::string objectName);
  size_t RootCount() const { return roots.size(); }
  GameObject* Root(size_t index) const { return index < roots.size() ? roots[index].get() : nullptr; }
  // First root object with that name (objects waiting to be destroyed are skipped).
  GameObject* FindRoot(std::string_view rootName) const;

 private:
  friend class GameObject;
  friend class Runtime;
  friend class SceneManager;

  Scene(Runtime& runtime, std::string name, int buildIndex, bool loaded);

  Runtime* runtime;
  std::string name;
  int buildIndex;
  bool loaded;
  std::vector<std::unique_ptr<GameObject>> roots;
};

}  // namespace Engine
