#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"

namespace Engine {

class Scene;
class Runtime;

namespace Detail {
template <class T>
constexpr int ExecutionOrderOf() {
  if constexpr (requires { T::ExecutionOrder; })
    return static_cast<int>(T::ExecutionOrder);
  else
    return 0;
}
}  // namespace Detail

// A named node of a scene's object tree, holding ordered children and components.
//
// Lookups (FindChild, Find, GetComponent…, FindFirstObjectByType) skip objects and components
// waiting to be destroyed, so that a replacement built in the same frame is the one found;
// ChildCount and Child still see them until the end of the frame.
class GameObject final : public Object {
 public:
  // Creates an active object as the last child of the parent, or as the last root object of
  // the active scene (the scene being built, while a scene loads) of the current runtime.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  ~GameObject() override;

  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }

  Scene& GetScene() const { return *scene; }
  Runtime& GetRuntime() const { return *runtime; }

  // The tree.
  GameObject* Parent() const { return parent; }
  // Moves the object under the parent (last child), or to the roots of its scene for null.
  // Refused (false, logged) when the parent is the object itself or one of its descendants.
  bool SetParent(GameObject* newParent);
  size_t ChildCount() const { return children.size(); }
  GameObject* Child(size_t index) const { return index < children.size() ? children[index].get() : nullptr; }
  // Position among its siblings (the scene's roots for a root object).
  int SiblingIndex() const;
  // Moves the object to that position among its siblings, clamped to the valid range.
  void SetSiblingIndex(int index);
  // First direct child with that name, active or not.
  GameObject* FindChild(std::string_view childName) const;
  // Descendant by a path of child names, "Header/Back"; null when any step is missing.
  GameObject* Find(std::string_view path) const;

  // Activity.
  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  // This object or one of its ancestors waits to be destroyed.
  bool IsDestroyPendingInHierarchy() const {
    for (const GameObject* node = this; node; node = node->parent)
      if (node->IsDestroyPending()) return true;
    return false;
  }
  // Takes effect at once: OnEnable / OnDisable (and Awake, the first time) run inside the call.
  void SetActive(bool value);

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* component = owned.get();
    Attach(std::move(owned), Detail::ExecutionOrderOf<T>());
    return component;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& component : components)
      if (!component->IsDestroyPending())
        if (auto* match = dynamic_cast<T*>(component.get())) return match;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    CollectOwn(found);
    return found;
  }
  // On this object or its nearest ancestor that has one.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* node = this; node; node = node->parent) {
      if (node->IsDestroyPending() || (!includeInactive && !node->activeInHierarchy)) continue;
      if (T* match = node->GetComponent<T>()) return match;
    }
    return nullptr;
  }
  // On this object and its descendants, depth first in child order.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }
  size_t ComponentCount() const { return components.size(); }

 protected:
  void ScheduleDestroy() override;

 private:
  friend class Runtime;
  friend class Scene;
  friend class SceneManager;

  GameObject(Runtime& runtime, Scene& scene, std::string name);
  void MoveToScene(Scene& target);
  void Attach(std::unique_ptr<Component> component, int executionOrder);
  std::vector<std::unique_ptr<GameObject>>& Siblings() const;

  template <class T>
  void CollectOwn(std::vector<T*>& found) const {
    for (auto& component : components)
      if (!component->IsDestroyPending())
        if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (IsDestroyPending() || (!includeInactive && !activeInHierarchy)) return;
    CollectOwn(found);
    for (auto& child : children) child->CollectInChildren(found, includeInactive);
  }

  Runtime* runtime;
  Scene* scene;
  GameObject* parent = nullptr;
  std::string name;
  std::vector<std::unique_ptr<GameObject>> children;
  std::vector<std::unique_ptr<Component>> components;
  bool activeSelf = true;
  bool activeInHierarchy = false;
  bool destroying = false;  // being freed: counts as inactive
};

template <class T>
T* Component::GetComponent() const {
  return gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace Engine
