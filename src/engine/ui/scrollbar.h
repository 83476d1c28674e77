#pragma once

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/ui/selectable.h"

namespace Engine::UI {

class RectTransform;

// A vertical scrollbar, bottom to top: value 0 is the bottom, 1 the top; size is the handle's
// share of the track. Dragging the handle sets the value.
class Scrollbar final : public Selectable,
                        public IInitializePotentialDragHandler,
                        public IBeginDragHandler,
                        public IDragHandler {
 public:
  RectTransform* HandleRect() const { return handleRect.Get(); }
  void SetHandleRect(RectTransform* value);

  float Value() const { return value; }
  void SetValue(float input);
  void SetValueWithoutNotify(float input);
  float Size() const { return size; }
  void SetSize(float input);

  Engine::Event<float>& OnValueChanged() { return onValueChanged; }

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;

 private:
  void Set(float input, bool notify);
  void UpdateVisuals();

  Handle<RectTransform> handleRect;
  float value = 0;
  float size = 0.2f;
  float grabOffset = 0;
  Engine::Event<float> onValueChanged;
};

}  // namespace Engine::UI
