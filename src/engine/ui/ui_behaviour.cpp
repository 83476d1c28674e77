/*
 * Connects a UI behaviour to its object's rect transform and to the layout rebuilder. Awake finds
 * the layout interfaces and registers the behaviour as a part, enabling and disabling ask for a
 * rebuild, and destruction removes the part. Controllers are also counted as size watchers while
 * enabled, so every increment in OnEnable must be matched by StopWatching.
 */
#include "engine/ui/ui_behaviour.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {

// Repeats OnDestroy's clean-up for an object that never got that call; after it, the cleared
// handle makes this do nothing.
UIBehaviour::~UIBehaviour() { Unregister(); }

RectTransform* UIBehaviour::GetRectTransform() const {
  if (!rect) rect = GetGameObject().GetComponent<RectTransform>();
  return rect.Get();
}

namespace {

// Where a type's layout interfaces sit from its UI behaviour part: the same for every object of
// one dynamic type, so the casts run once per type rather than once per behaviour woken (a sheet
// wakes thousands).
struct InterfaceOffsets {
  // The lowest value marks absence because zero is a real offset.
  static constexpr std::ptrdiff_t None = std::numeric_limits<std::ptrdiff_t>::min();
  std::ptrdiff_t element = None;
  std::ptrdiff_t controller = None;
  std::ptrdiff_t ignorer = None;
  bool group = false;
  bool selfController = false;
};

template <class Interface>
std::ptrdiff_t OffsetOf(UIBehaviour* behaviour) {
  Interface* found = dynamic_cast<Interface*>(behaviour);
  return found ? reinterpret_cast<char*>(found) - reinterpret_cast<char*>(behaviour) : InterfaceOffsets::None;
}

template <class Interface>
Interface* At(UIBehaviour* behaviour, std::ptrdiff_t offset) {
  return offset == InterfaceOffsets::None ? nullptr
                                          : reinterpret_cast<Interface*>(reinterpret_cast<char*>(behaviour) + offset);
}

// Keyed by the dynamic type, so it needs a fully constructed object. Being per thread, the table
// needs no lock, and references into it survive later insertions because the map never moves its
// elements.
const InterfaceOffsets& OffsetsOf(UIBehaviour* behaviour) {
  thread_local std::unordered_map<const std::type_info*, InterfaceOffsets> known;
  const std::type_info* type = &typeid(*behaviour);
  auto found = known.find(type);
  if (found != known.end()) return found->second;
  InterfaceOffsets offsets;
  offsets.element = OffsetOf<ILayoutElement>(behaviour);
  offsets.controller = OffsetOf<ILayoutController>(behaviour);
  offsets.ignorer = OffsetOf<ILayoutIgnorer>(behaviour);
  offsets.group = dynamic_cast<ILayoutGroup*>(behaviour) != nullptr;
  offsets.selfController = dynamic_cast<ILayoutSelfController*>(behaviour) != nullptr;
  return known.emplace(type, offsets).first->second;
}

}  // namespace

void UIBehaviour::Awake() {
  RectTransform& target = RectTransform::Require(GetGameObject());
  rect = &target;
  const InterfaceOffsets& offsets = OffsetsOf(this);
  layoutElement = At<ILayoutElement>(this, offsets.element);
  layoutController = At<ILayoutController>(this, offsets.controller);
  layoutIgnorer = At<ILayoutIgnorer>(this, offsets.ignorer);
  layoutGroup = offsets.group;
  selfController = offsets.selfController;
  if (layoutElement || layoutController || layoutIgnorer) {
    // Only layout parts are listed, so layout does not walk over behaviours it has no use for.
    target.parts.push_back(this);
    registeredWith = &target;
  }
}

void UIBehaviour::OnEnable() {
  RectTransform* target = GetRectTransform();
  if (!target || !(layoutElement || layoutController || layoutIgnorer)) return;
  if (layoutController) {
    watched = target;
    // Only the first watcher queues a check. NaN equals nothing, so that check finds a difference
    // whatever the size is.
    if (target->sizeWatchers++ == 0) {
      // A first check records the size from which later changes count.
      target->checkedSize = Vector2{std::numeric_limits<float>::quiet_NaN(), 0};
      LayoutRebuilder::QueueSizeCheck(*target);
    }
  }
  LayoutRebuilder::MarkLayoutForRebuild(*target);
}

// Watching ends before the early return; it does nothing for a behaviour that never watched.
void UIBehaviour::OnDisable() {
  StopWatching();
  if (!(layoutElement || layoutController || layoutIgnorer)) return;
  if (RectTransform* target = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*target);
}

void UIBehaviour::OnDestroy() { Unregister(); }

void UIBehaviour::Unregister() {
  if (RectTransform* target = registeredWith.Get()) std::erase(target->parts, this);
  registeredWith = nullptr;
}

// Clearing the handle keeps a second call from lowering the count twice.
void UIBehaviour::StopWatching() {
  if (RectTransform* target = watched.Get()) --target->sizeWatchers;
  watched = nullptr;
}

void UIBehaviour::SetLayoutDirty() {
  if (!IsActiveAndEnabled()) return;
  if (RectTransform* target = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*target);
}

}  // namespace Engine::UI
