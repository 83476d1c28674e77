// The life cycle of objects and components: creation, activation, enabling and destroying.
#include <algorithm>
#include <utility>

#include "engine/core/guarded_call.h"
#include "engine/core/runtime.h"

namespace Engine {

// Walks the subtree top-down and stores each new flag before visiting children, listing the
// objects whose state flipped in woke or slept. No callback runs here, so the whole subtree has
// settled before user code can look at it.
void Runtime::Recompute(GameObject& object, bool parentActive, std::vector<GameObject*>& woke,
                        std::vector<GameObject*>& slept) {
  // A destroying object counts as inactive, and the false value passed down makes its descendants
  // inactive too.
  const bool now = parentActive && object.ActiveSelf() && !object.destroying;
  if (now != object.ActiveInHierarchy()) (now ? woke : slept).push_back(&object);
  object.activeInHierarchy = now;
  for (size_t i = 0; i < object.ChildCount(); ++i) Recompute(*object.Child(i), now, woke, slept);
}

// Appends a parent's components before those of its children, which is the order OnDestroy follows
// in DestroyObjectNow.
void Runtime::CollectComponents(GameObject& object, std::vector<Component*>& out) {
  for (size_t i = 0; i < object.ComponentCount(); ++i) out.push_back(object.components[i].get());
  for (size_t i = 0; i < object.ChildCount(); ++i) CollectComponents(*object.Child(i), out);
}

GameObject* Runtime::NewObject(Scene& scene, GameObject* parent, std::string name) {
  std::unique_ptr<GameObject> owned(new GameObject(*this, scene, std::move(name)));
  GameObject* object = owned.get();
  object->parent = parent;
  // A root takes its state from the scene, so objects made in a scene that is not loaded start
  // inactive.
  object->activeInHierarchy = parent ? parent->activeInHierarchy : scene.loaded;
  (parent ? parent->children : scene.roots).push_back(std::move(owned));
  NotifyChildrenChanged(parent);
  return object;
}

void Runtime::AttachComponent(GameObject& object, std::unique_ptr<Component> component, int executionOrder) {
  Component* attached = component.get();
  attached->gameObject = &object;
  attached->executionOrder = executionOrder;
  object.components.push_back(std::move(component));
  auto* behaviour = dynamic_cast<Behaviour*>(attached);
  attached->behaviour = behaviour;
  if (behaviour) {
    behaviour->sequence = nextSequence++;
    behaviour->registered = true;
    // Inserting after equal execution orders, with a growing sequence, keeps the list sorted by
    // (order, sequence), the key Unregister searches by. With orders 0, 0, 5 in the list, a new 0
    // lands at index 2.
    auto at = std::upper_bound(behaviours.begin(), behaviours.end(), executionOrder,
                               [](int order, const Registered& other) { return order < other.executionOrder; });
    behaviours.insert(at, Registered{executionOrder, behaviour->sequence, behaviour});
  }
  if (!object.activeInHierarchy) return;  // wakes when the object is activated
  // Set before the call so that an activation change made inside Awake cannot run Awake again.
  attached->awoken = true;
  GuardedCall("Runtime", "Awake", object.Name(), [&] { attached->Awake(); });
  if (behaviour) RefreshLive(*behaviour);
}

// Settles the flags under all roots first, then runs OnDisable for what went to sleep, and handles
// what woke last.
void Runtime::UpdateActivation(const std::vector<GameObject*>& roots) {
  std::vector<GameObject*> woke;
  std::vector<GameObject*> slept;
  for (GameObject* root : roots) {
    const bool parentActive = root->parent ? root->parent->activeInHierarchy : root->scene->loaded;
    Recompute(*root, parentActive, woke, slept);
  }

  for (GameObject* object : slept) {
    for (auto& component : object->components) {
      if (Behaviour* behaviour = component->behaviour) {
        RefreshLive(*behaviour);
        // Comes after OnDisable, so routines that call starts on this behaviour are stopped too.
        routines.StopAllOf(behaviour);
      }
    }
  }

  // Everything that woke, in execution order (tree order among equals): Awake, then OnEnable.
  std::vector<Component*> waking;
  for (GameObject* object : woke)
    for (auto& component : object->components) waking.push_back(component.get());
  std::stable_sort(waking.begin(), waking.end(),
                   [](const Component* a, const Component* b) { return a->executionOrder < b->executionOrder; });
  for (Component* component : waking) {
    GameObject& object = *component->gameObject;
    if (!object.activeInHierarchy) continue;  // deactivated again by an earlier call
    // The flag survives deactivation, so a behaviour that wakes again can get OnEnable without a
    // second Awake.
    if (!component->awoken) {
      component->awoken = true;
      GuardedCall("Runtime", "Awake", object.Name(), [&] { component->Awake(); });
    }
    if (Behaviour* behaviour = component->behaviour) RefreshLive(*behaviour);
  }
}

// Brings the live flag in line with the conditions below and calls OnEnable or OnDisable only on a
// change, so a call that finds nothing changed does nothing.
void Runtime::RefreshLive(Behaviour& behaviour) {
  const bool desired =
      behaviour.enabled && behaviour.awoken && !behaviour.IsDestroyPending() && behaviour.gameObject->activeInHierarchy;
  if (desired == behaviour.live) return;
  // Stored before the callback, so a nested call from OnEnable or OnDisable compares against the
  // new state instead of repeating the callback.
  behaviour.live = desired;
  const std::string& name = behaviour.Name();
  if (desired) {
    // A behaviour switched off and on again before its start keeps its one place in the queue.
    if (!behaviour.started && !behaviour.startQueued) {
      behaviour.startQueued = true;
      startQueue.emplace_back(&behaviour);
    }
    GuardedCall("Runtime", "OnEnable", name, [&] { behaviour.OnEnable(); });
  } else {
    GuardedCall("Runtime", "OnDisable", name, [&] { behaviour.OnDisable(); });
  }
}

void Runtime::QueueDestroy(Object& object) {
  if (object.destroyPending) return;
  object.destroyPending = true;
  destroyQueue.emplace_back(&object);
}

void Runtime::DestroyQueued() {
  // Destroys asked for by OnDestroy run in the same frame; the bound stops a chain that never ends.
  for (int round = 0; round < 64 && !destroyQueue.empty(); ++round) {
    // Taking the list out lets OnDestroy queue more destroys while this batch is walked; they form
    // the next round. Anything left after 64 rounds stays queued for a later call.
    std::vector<Handle<Object>> batch = std::move(destroyQueue);
    destroyQueue.clear();
    for (auto& handle : batch) {
      Object* object = handle.Get();
      // An earlier entry of the batch may have freed this one, as when a parent and then its child
      // were queued.
      if (!object) continue;
      if (auto* gameObject = dynamic_cast<GameObject*>(object))
        DestroyObjectNow(*gameObject);
      else if (auto* component = dynamic_cast<Component*>(object))
        DestroyComponentNow(*component);
    }
  }
}

void Runtime::DestroyObjectNow(GameObject& object) {
  if (object.destroying) return;
  // The flag makes Recompute treat the whole subtree as inactive and stops a nested call from
  // destroying the object twice.
  object.destroying = true;
  UpdateActivation({&object});  // OnDisable of everything live below, routines stopped

  std::vector<Component*> components;
  CollectComponents(object, components);
  for (Component* component : components) {
    if (Behaviour* behaviour = component->behaviour) {
      // A subtree that was already inactive flips nothing in UpdateActivation, so routines it
      // still owns are stopped here.
      routines.StopAllOf(behaviour);
      timers.Forget(behaviour);
    }
    // OnDestroy pairs with Awake: a component that never woke is not told.
    if (component->awoken) {
      const std::string& name = component->Name();
      GuardedCall("Runtime", "OnDestroy", name, [&] { component->OnDestroy(); });
    }
  }

  GameObject* parent = object.parent;
  auto& siblings = object.Siblings();
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& owned) { return owned.get() == &object; });
  // Ownership leaves the list before the object is freed, so destructors run against a sibling
  // list that no longer holds it.
  std::unique_ptr<GameObject> owned = std::move(*it);
  siblings.erase(it);
  owned.reset();
  if (parent && !parent->destroying) NotifyChildrenChanged(parent);
}

void Runtime::DestroyComponentNow(Component& component) {
  GameObject& object = *component.gameObject;
  if (Behaviour* behaviour = component.behaviour) {
    RefreshLive(*behaviour);  // destroy pending: OnDisable if it was live
    routines.StopAllOf(behaviour);
    timers.Forget(behaviour);
  }
  if (component.awoken) {
    const std::string& name = object.Name();
    GuardedCall("Runtime", "OnDestroy", name, [&] { component.OnDestroy(); });
  }
  auto& list = object.components;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& owned) { return owned.get() == &component; });
  if (it == list.end()) return;
  std::unique_ptr<Component> owned = std::move(*it);
  list.erase(it);
  owned.reset();
}

void Runtime::NotifyParentChanged(GameObject& object) {
  // A notice may add components; those joining during it are not told.
  const std::vector<Component*> targets = OwnComponents(object);
  for (Component* component : targets)
    if (!component->IsDestroyPending())
      GuardedCall("Runtime", "OnParentChanged", object.Name(), [&] { component->OnParentChanged(); });
}

void Runtime::NotifyChildrenChanged(GameObject* object) {
  // NewObject passes null for a root, which has no parent to tell.
  if (!object) return;
  const std::vector<Component*> targets = OwnComponents(*object);
  for (Component* component : targets)
    if (!component->IsDestroyPending())
      GuardedCall("Runtime", "OnChildrenChanged", object->Name(), [&] { component->OnChildrenChanged(); });
}

// Returns a snapshot of pointers, so a callback that grows the component list does not invalidate
// the caller's loop.
std::vector<Component*> Runtime::OwnComponents(GameObject& object) {
  std::vector<Component*> out;
  out.reserve(object.components.size());
  for (auto& component : object.components) out.push_back(component.get());
  return out;
}

void Runtime::Unregister(Behaviour& behaviour) {
  behaviour.registered = false;
  const auto key = std::pair(behaviour.executionOrder, behaviour.sequence);
  auto at = std::lower_bound(behaviours.begin(), behaviours.end(), key, [](const Registered& slot, const auto& wanted) {
    return std::pair(slot.executionOrder, slot.sequence) < wanted;
  });
  if (at != behaviours.end() && at->behaviour == &behaviour) {
    // Blanking the slot instead of erasing it leaves the other slots in place and keeps its key,
    // so later binary searches still work.
    at->behaviour = nullptr;
    ++vacated;
  } else {
    std::erase_if(behaviours, [&](const Registered& slot) { return slot.behaviour == &behaviour; });
  }
  // Compacting waits until more than 256 slots are blank and they make up over half the list: 300
  // of 500 compacts, 300 of 700 does not.
  if (vacated > 256 && vacated * 2 > behaviours.size()) CloseUpVacated();
  timers.Forget(&behaviour);
  routines.StopAllOf(&behaviour);
}

void Runtime::CloseUpVacated() {
  // Removal keeps the order of the remaining slots, so the list stays sorted for the binary
  // search.
  std::erase_if(behaviours, [](const Registered& slot) { return slot.behaviour == nullptr; });
  vacated = 0;
}

}  // namespace Engine
