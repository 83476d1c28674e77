#pragma once

#include <string_view>

#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "engine/ui/input_events.h"

namespace Engine {
class GameObject;
}

namespace Engine::UI {

class Graphic;

// One hit of a UI ray cast.
struct RaycastResult {
  Graphic* graphic = nullptr;
  GameObject* gameObject = nullptr;
  int sortingOrder = 0;
  Vector2 screenPosition;
};

// What a handler learns of a pointer. Handlers may clear eligibleForClick to stop the click of
// the current press (as a drag does).
struct PointerEventData {
  // Scroll units per wheel notch.
  static constexpr float WheelUnitsPerNotch = 120;

  int pointerId = MousePointerId;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;  // y positive away from the user
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Handle<GameObject> pointerEnter;
  Handle<GameObject> pointerPress;
  Handle<GameObject> pointerDrag;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
};

class IPointerEnterHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& data) = 0;

 protected:
  ~IPointerEnterHandler() = default;
};
class IPointerExitHandler {
 public:
  virtual void OnPointerExit(PointerEventData& data) = 0;

 protected:
  ~IPointerExitHandler() = default;
};
class IPointerDownHandler {
 public:
  virtual void OnPointerDown(PointerEventData& data) = 0;

 protected:
  ~IPointerDownHandler() = default;
};
class IPointerUpHandler {
 public:
  virtual void OnPointerUp(PointerEventData& data) = 0;

 protected:
  ~IPointerUpHandler() = default;
};
class IPointerClickHandler {
 public:
  virtual void OnPointerClick(PointerEventData& data) = 0;

 protected:
  ~IPointerClickHandler() = default;
};
// Told at the press of a pointer over a drag handler, before any drag; may turn the threshold
// off (useDragThreshold).
class IInitializePotentialDragHandler {
 public:
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;

 protected:
  ~IInitializePotentialDragHandler() = default;
};
class IBeginDragHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& data) = 0;

 protected:
  ~IBeginDragHandler() = default;
};
class IDragHandler {
 public:
  virtual void OnDrag(PointerEventData& data) = 0;

 protected:
  ~IDragHandler() = default;
};
class IEndDragHandler {
 public:
  virtual void OnEndDrag(PointerEventData& data) = 0;

 protected:
  ~IEndDragHandler() = default;
};
// Sent to the object under the pointer (or its nearest handling ancestor) when a drag ends
// there, before the dragged object's end; data.pointerDrag is the dragged object.
class IDropHandler {
 public:
  virtual void OnDrop(PointerEventData& data) = 0;

 protected:
  ~IDropHandler() = default;
};
class IScrollHandler {
 public:
  virtual void OnScroll(PointerEventData& data) = 0;

 protected:
  ~IScrollHandler() = default;
};
class ISelectHandler {
 public:
  virtual void OnSelect() = 0;

 protected:
  ~ISelectHandler() = default;
};
class IDeselectHandler {
 public:
  virtual void OnDeselect() = 0;

 protected:
  ~IDeselectHandler() = default;
};
// Typed text and keys go to the selected object.
class ITextInputHandler {
 public:
  virtual void OnTextInput(std::string_view utf8) = 0;
  virtual void OnKey(KeyCode key) = 0;

 protected:
  ~ITextInputHandler() = default;
};

}  // namespace Engine::UI
