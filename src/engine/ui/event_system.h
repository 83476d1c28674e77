#pragma once

#include <map>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/input_events.h"

namespace Engine::UI {

// Turns queued pointer, wheel, text and key input into UI events, once per frame after layout
// (it runs the pending layout first, so hits see this frame's rectangles). Pointer events go
// to the front-most raycast-target graphic under the pointer, to the nearest object from it
// upwards that handles the event. Runs early in the frame so that widgets see input in the
// same frame's Update.
class EventSystem final : public Behaviour {
 public:
  static constexpr int ExecutionOrder = -1000;

  ~EventSystem() override;

  // The most recently enabled live event system, or null.
  static EventSystem* Current();

  InputEvents& Input() { return input; }

  // Movement in pixels from the press before a drag starts (10 by default).
  int PixelDragThreshold() const { return pixelDragThreshold; }
  void SetPixelDragThreshold(int value) { pixelDragThreshold = value < 0 ? 0 : value; }
  // Scroll units a wheel notch delivers (PointerEventData::WheelUnitsPerNotch by default), so
  // that a handler can count notches whatever the platform's step; refused unless finite and
  // above 0.
  float ScrollPerNotch() const { return scrollPerNotch; }
  void SetScrollPerNotch(float value);

  // Every raycast-target graphic under the screen point, front first: higher canvas sorting
  // order first, then later in the tree's depth-first order (later siblings and children in
  // front). Graphics under a canvas group that does not block raycasts, or outside a
  // RectMask2D above them, are left out.
  static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);

  // The object that keeps the keyboard focus (text fields, the last pressed selectable).
  GameObject* CurrentSelected() const { return selected.Get(); }
  // Tells the old object it lost the selection and the new one it has it.
  void SetSelectedGameObject(GameObject* object);

  // A key of this frame's input that no focused field took (a field takes every key while it has
  // the focus), for the screens: true once per press, so that only one of them acts on it.
  // Keys left untaken are dropped when the next frame's input is delivered.
  bool TakeKey(KeyCode key);

  // The current press of the pointer will not click.
  void CancelClick(int pointerId);
  // Whether the pointer is down now.
  bool IsPointerPressed(int pointerId) const;

  // Takes and delivers the queued input now; Update calls it each frame.
  void Process();

  // The object from start upwards that has a live component handling I, or null.
  template <class I>
  static GameObject* GetEventHandler(GameObject* start) {
    for (GameObject* node = start; node; node = node->Parent())
      if (!Handlers<I>(*node).empty()) return node;
    return nullptr;
  }
  // Calls f on every live component of the object that handles I; false when there is none.
  template <class I, class F>
  static bool Execute(GameObject* object, F&& f) {
    if (!object) return false;
    const std::vector<I*> handlers = Handlers<I>(*object);
    for (I* handler : handlers) f(*handler);
    return !handlers.empty();
  }
  // Execute on GetEventHandler(start); the object that handled it, or null.
  template <class I, class F>
  static GameObject* ExecuteHierarchy(GameObject* start, F&& f) {
    GameObject* target = GetEventHandler<I>(start);
    Execute<I>(target, f);
    return target;
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  template <class I>
  static std::vector<I*> Handlers(const GameObject& object) {
    std::vector<I*> found;
    if (object.IsDestroyPendingInHierarchy() || !object.ActiveInHierarchy()) return found;
    for (I* handler : object.GetComponents<I>()) {
      const auto* behaviour = dynamic_cast<const Behaviour*>(handler);
      if (!behaviour || behaviour->IsActiveAndEnabled()) found.push_back(handler);
    }
    return found;
  }
  static bool IsLive(GameObject* object);

  struct PointerState {
    PointerEventData data;
    bool pressed = false;
  };
  PointerState& State(int pointerId);
  void Hover(PointerState& state, GameObject* target);
  void PointerDown(PointerState& state, Vector2 position);
  void PointerMove(PointerState& state, Vector2 position);
  void PointerUp(PointerState& state, Vector2 position);
  void Wheel(float notches);
  void RaycastInto(PointerState& state);

  InputEvents input;
  std::map<int, PointerState> pointers;
  Handle<GameObject> selected;
  std::vector<KeyCode> untakenKeys;
  int pixelDragThreshold = 10;
  float scrollPerNotch = PointerEventData::WheelUnitsPerNotch;
};

}  // namespace Engine::UI
