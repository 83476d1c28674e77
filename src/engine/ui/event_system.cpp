#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_mask_2d.h"

namespace Engine::UI {

namespace {

// The live event systems of every runtime: each leaves as it goes, so the list empties with them.
std::vector<EventSystem*>& Live() {
  static std::vector<EventSystem*> systems;
  return systems;
}

// The canvas whose order the object draws with: its nearest enabled canvas.
int SortingOrderOf(const GameObject& object) {
  for (const GameObject* node = &object; node; node = node->Parent())
    for (const Canvas* canvas : node->GetComponents<Canvas>())
      if (canvas->IsActiveAndEnabled()) return canvas->ResolvedSortingOrder();
  return 0;
}

// Sibling indices from the scene root down: comparing them orders objects depth first.
std::vector<int> TreePath(const GameObject& object) {
  std::vector<int> path;
  for (const GameObject* node = &object; node; node = node->Parent()) path.push_back(node->SiblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* object) {
  for (const GameObject* node = object; node; node = node->Parent())
    if (node == ancestor) return true;
  return false;
}

GameObject* CommonAncestor(GameObject* a, GameObject* b) {
  for (GameObject* node = a; node; node = node->Parent())
    if (IsAncestorOrSelf(node, b)) return node;
  return nullptr;
}

}  // namespace

EventSystem::~EventSystem() { std::erase(Live(), this); }

EventSystem* EventSystem::Current() { return Live().empty() ? nullptr : Live().back(); }

void EventSystem::OnEnable() {
  std::erase(Live(), this);
  Live().push_back(this);
}

void EventSystem::OnDisable() { std::erase(Live(), this); }

void EventSystem::Update() { Process(); }

bool EventSystem::IsLive(GameObject* object) {
  return object && object->ActiveInHierarchy() && !object->IsDestroyPendingInHierarchy();
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
  struct Hit {
    RaycastResult result;
    std::vector<int> path;
  };
  std::vector<Hit> hits;
  for (Graphic* graphic : Graphic::LiveGraphics()) {
    GameObject& object = graphic->GetGameObject();
    if (!graphic->RaycastTarget() || !graphic->IsActiveAndEnabled() || object.IsDestroyPendingInHierarchy()) continue;
    if (!graphic->GetCanvas()) continue;
    if (!graphic->Raycast(screenPoint)) continue;
    if (!CanvasGroup::Resolve(object).blocksRaycasts) continue;
    if (auto clip = RectMask2D::ClipRectFor(object); clip && !clip->Contains(screenPoint)) continue;
    hits.push_back({RaycastResult{graphic, &object, SortingOrderOf(object), screenPoint}, TreePath(object)});
  }
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.result.sortingOrder != b.result.sortingOrder) return a.result.sortingOrder > b.result.sortingOrder;
    return a.path > b.path;
  });
  std::vector<RaycastResult> results;
  results.reserve(hits.size());
  for (const Hit& hit : hits) results.push_back(hit.result);
  return results;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  GameObject* old = selected.Get();
  if (old == object) return;
  selected = object;
  if (IsLive(old)) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  if (IsLive(object) && selected.Get() == object)
    Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::SetScrollPerNotch(float value) {
  if (std::isfinite(value) && value > 0) scrollPerNotch = value;
}

void EventSystem::CancelClick(int pointerId) {
  auto found = pointers.find(pointerId);
  if (found != pointers.end()) found->second.data.eligibleForClick = false;
}

bool EventSystem::IsPointerPressed(int pointerId) const {
  auto found = pointers.find(pointerId);
  return found != pointers.end() && found->second.pressed;
}

EventSystem::PointerState& EventSystem::State(int pointerId) {
  PointerState& state = pointers[pointerId];
  state.data.pointerId = pointerId;
  return state;
}

bool EventSystem::TakeKey(KeyCode key) {
  const auto found = std::find(untakenKeys.begin(), untakenKeys.end(), key);
  if (found == untakenKeys.end()) return false;
  untakenKeys.erase(found);
  return true;
}

void EventSystem::Process() {
  LayoutRebuilder::RebuildPending();
  untakenKeys.clear();
  for (InputEvent& event : input.Take()) {
    switch (event.kind) {
      case InputEvent::Kind::PointerDown:
        PointerDown(State(event.pointerId), event.position);
        break;
      case InputEvent::Kind::PointerMove:
        PointerMove(State(event.pointerId), event.position);
        break;
      case InputEvent::Kind::PointerUp:
        PointerUp(State(event.pointerId), event.position);
        break;
      case InputEvent::Kind::Wheel:
        Wheel(event.notches);
        break;
      case InputEvent::Kind::Text:
        if (IsLive(selected.Get()))
          Execute<ITextInputHandler>(selected.Get(), [&](ITextInputHandler& h) { h.OnTextInput(event.text); });
        break;
      case InputEvent::Kind::Key:
        if (!IsLive(selected.Get()) ||
            !Execute<ITextInputHandler>(selected.Get(), [&](ITextInputHandler& h) { h.OnKey(event.key); }))
          untakenKeys.push_back(event.key);
        break;
    }
  }
}

void EventSystem::RaycastInto(PointerState& state) {
  const std::vector<RaycastResult> hits = RaycastAll(state.data.position);
  state.data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  state.data.pointerCurrentRaycast.screenPosition = state.data.position;
}

void EventSystem::Hover(PointerState& state, GameObject* target) {
  PointerEventData& data = state.data;
  GameObject* old = data.pointerEnter.Get();
  if (old == target) return;
  GameObject* common = (old && target) ? CommonAncestor(old, target) : nullptr;
  data.pointerEnter = target;
  for (GameObject* node = old; node && node != common; node = node->Parent())
    Execute<IPointerExitHandler>(node, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  for (GameObject* node = target; node && node != common; node = node->Parent())
    Execute<IPointerEnterHandler>(node, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::PointerDown(PointerState& state, Vector2 position) {
  PointerEventData& data = state.data;
  if (state.pressed) PointerUp(state, data.position);  // a lost release
  data.delta = position - data.position;
  data.position = position;
  RaycastInto(state);
  GameObject* hit = data.pointerCurrentRaycast.gameObject;
  Hover(state, hit);

  state.pressed = true;
  data.pressPosition = position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  data.eligibleForClick = true;
  data.dragging = false;
  data.useDragThreshold = true;
  data.delta = {};

  // Pressing somewhere else drops the selection; the pressed selectable takes it back.
  if (GetEventHandler<ISelectHandler>(hit) != selected.Get()) SetSelectedGameObject(nullptr);

  GameObject* press =
      ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  if (!press) press = GetEventHandler<IPointerClickHandler>(hit);
  data.pointerPress = press;
  data.pointerDrag = GetEventHandler<IDragHandler>(hit);
  if (GameObject* drag = data.pointerDrag.Get())
    Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::PointerMove(PointerState& state, Vector2 position) {
  PointerEventData& data = state.data;
  data.delta = position - data.position;
  data.position = position;
  const bool hovers = state.pressed || data.pointerId == MousePointerId;
  RaycastInto(state);
  if (hovers) Hover(state, data.pointerCurrentRaycast.gameObject);
  if (!state.pressed) return;

  GameObject* drag = data.pointerDrag.Get();
  if (!IsLive(drag)) return;
  if (!data.dragging) {
    const Vector2 moved = position - data.pressPosition;
    const float threshold = static_cast<float>(pixelDragThreshold);
    if (data.useDragThreshold && moved.x * moved.x + moved.y * moved.y < threshold * threshold) return;
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    data.dragging = true;
    // A press that turned into a drag does not click; a pressed object other than the
    // dragged one is let go.
    data.eligibleForClick = false;
    GameObject* press = data.pointerPress.Get();
    if (press && press != drag) {
      Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
      data.pointerPress = nullptr;
    }
  }
  Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::PointerUp(PointerState& state, Vector2 position) {
  PointerEventData& data = state.data;
  if (!state.pressed) return;
  data.delta = position - data.position;
  data.position = position;
  RaycastInto(state);
  GameObject* hit = data.pointerCurrentRaycast.gameObject;
  state.pressed = false;

  GameObject* press = data.pointerPress.Get();
  if (IsLive(press)) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  GameObject* clickTarget = GetEventHandler<IPointerClickHandler>(hit);
  if (press && press == clickTarget && data.eligibleForClick)
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  GameObject* drag = data.pointerDrag.Get();
  if (data.dragging && IsLive(drag) && hit)
    ExecuteHierarchy<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(data); });
  drag = data.pointerDrag.Get();  // a drop handler may have destroyed it
  if (data.dragging && IsLive(drag)) Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });

  data.dragging = false;
  data.eligibleForClick = false;
  data.pointerPress = nullptr;
  data.pointerDrag = nullptr;
  if (data.pointerId == MousePointerId)
    Hover(state, hit);
  else
    Hover(state, nullptr);  // a lifted finger no longer hovers
}

void EventSystem::Wheel(float notches) {
  PointerState& state = State(MousePointerId);
  PointerEventData& data = state.data;
  RaycastInto(state);
  data.scrollDelta = {0, notches * scrollPerNotch};
  ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.gameObject, [&](IScrollHandler& h) { h.OnScroll(data); });
  data.scrollDelta = {};
}

}  // namespace Engine::UI
