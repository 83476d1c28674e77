#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"

namespace Engine {

class Behaviour;
class GameObject;
class Runtime;

// A part attached to a game object. Components are created with GameObject::AddComponent and
// freed with their object or by Object::Destroy.
class Component : public Object {
 public:
  GameObject& GetGameObject() const { return *gameObject; }
  const std::string& Name() const;
  Runtime& GetRuntime() const;
  // Order of this component's calls relative to others (lower first, 0 by default): the
  // class's `static constexpr int ExecutionOrder`, when it declares one.
  int GetExecutionOrder() const { return executionOrder; }
  bool IsAwake() const { return awoken; }
  // The component, its object or one of the object's ancestors waits to be destroyed.
  bool IsDestroyPendingInHierarchy() const;

  // Lookups on the component's object, as GameObject's.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

 protected:
  Component() = default;

  // Called once, when the object is first active in the hierarchy (at once for a component
  // added to an active object; at activation for one added to an inactive object).
  virtual void Awake() {}
  // Called when the component is freed, only if Awake ran.
  virtual void OnDestroy() {}
  // Structural notices, sent to every component of the object (awake or not, active or not) so
  // that components caching positions in the tree, such as UI rectangles, stay right:
  // the object was moved under another parent;
  virtual void OnParentChanged() {}
  // the object's children changed: one was created, moved in or out, reordered, activated,
  // deactivated, or destroyed (told when Destroy is asked, and again when it is freed).
  virtual void OnChildrenChanged() {}

  void ScheduleDestroy() override;

 private:
  friend class GameObject;
  friend class Runtime;

  GameObject* gameObject = nullptr;
  // Itself as a behaviour, or null: found once when attached, as the life cycle asks it of
  // every component an activation or a destruction reaches.
  Behaviour* behaviour = nullptr;
  int executionOrder = 0;
  bool awoken = false;
};

}  // namespace Engine
