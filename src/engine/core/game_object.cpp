/*
 * Keeps the scene tree consistent while objects are created, moved, reordered, switched and
 * destroyed. Objects are owned through unique_ptr, by a parent's children or by a scene's roots,
 * so a move hands that pointer from one list to another. SetParent and SetActive change the state
 * first, then have the runtime update activity, and only then send the structural notices.
 */
#include "engine/core/game_object.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/log/log.h"

namespace Engine {

GameObject::GameObject(Runtime& runtime, Scene& scene, std::string name)
    : runtime(&runtime), scene(&scene), name(std::move(name)) {}

GameObject::~GameObject() {
  // Children first, then own components, each while this object is still whole.
  while (!children.empty()) children.pop_back();
  while (!components.empty()) components.pop_back();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  if (parent) return parent->runtime->NewObject(*parent->scene, parent, std::move(name));
  Runtime& runtime = Runtime::Current();
  return runtime.NewObject(runtime.Scenes().ActiveScene(), nullptr, std::move(name));
}

// The list that owns this object. It follows the current parent and scene, so a move must fetch it
// once before and once after changing them.
std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() const {
  return parent ? parent->children : scene->roots;
}

bool GameObject::SetParent(GameObject* newParent) {
  if (newParent == parent) return true;
  for (GameObject* node = newParent; node; node = node->parent) {
    if (node == this) {
      Log::Error(fmt::format("[GameObject] '{}' cannot be moved under '{}', which is itself or one of its "
                             "descendants.",
                             name, newParent->name),
                 name);
      return false;
    }
  }
  GameObject* oldParent = parent;
  auto& from = Siblings();
  auto it = std::find_if(from.begin(), from.end(), [this](const auto& owned) { return owned.get() == this; });
  // Ownership leaves the list before the erase, which would otherwise destroy this object in
  // mid-call.
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.erase(it);
  parent = newParent;
  // A move to the roots keeps the current scene; a parent in another scene takes the whole subtree
  // there.
  if (newParent && newParent->scene != scene) MoveToScene(*newParent->scene);
  Siblings().push_back(std::move(owned));
  runtime->UpdateActivation({this});
  Runtime::NotifyParentChanged(*this);
  Runtime::NotifyChildrenChanged(oldParent);
  Runtime::NotifyChildrenChanged(newParent);
  return true;
}

void GameObject::MoveToScene(Scene& target) {
  scene = &target;
  for (auto& child : children) child->MoveToScene(target);
}

int GameObject::SiblingIndex() const {
  const auto& list = Siblings();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  auto& list = Siblings();
  const int from = SiblingIndex();
  // The list holds at least this object, so the upper bound is never below 0. With A, B, C, moving
  // C to 0 rotates the list to C, A, B.
  const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from < to)
    std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
  else if (from > to)
    std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
  if (from != to) Runtime::NotifyChildrenChanged(parent);
}

GameObject* GameObject::FindChild(std::string_view childName) const {
  for (auto& child : children)
    if (!child->IsDestroyPending() && child->name == childName) return child.get();
  return nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  const GameObject* node = this;
  for (;;) {
    // For "Header/Back" the first pass looks up "Header" and leaves "Back"; the second finds no
    // slash, so substr takes the whole rest.
    size_t slash = path.find('/');
    node = node->FindChild(path.substr(0, slash));
    if (!node) return nullptr;
    if (slash == std::string_view::npos) return const_cast<GameObject*>(node);
    path.remove_prefix(slash + 1);
  }
}

void GameObject::SetActive(bool value) {
  if (activeSelf == value) return;
  activeSelf = value;
  runtime->UpdateActivation({this});
  Runtime::NotifyChildrenChanged(parent);
}

void GameObject::Attach(std::unique_ptr<Component> component, int executionOrder) {
  runtime->AttachComponent(*this, std::move(component), executionOrder);
}

void GameObject::ScheduleDestroy() {
  // Read before queuing, so a repeated request sends no second notice.
  const bool first = !IsDestroyPending();
  runtime->QueueDestroy(*this);
  // Lookups skip the object from now on, so for its parent it has left already.
  if (first) Runtime::NotifyChildrenChanged(parent);
}

}  // namespace Engine
