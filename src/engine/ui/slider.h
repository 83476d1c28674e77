#pragma once

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/ui/selectable.h"

namespace Engine::UI {

class RectTransform;

// A horizontal slider, left to right: its value between min and max (whole numbers when
// asked) sets the fill's right anchor and the handle's anchors; pressing or dragging on it
// sets the value from the pointer.
class Slider final : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  RectTransform* FillRect() const { return fillRect.Get(); }
  void SetFillRect(RectTransform* value);
  RectTransform* HandleRect() const { return handleRect.Get(); }
  void SetHandleRect(RectTransform* value);

  float MinValue() const { return minValue; }
  void SetMinValue(float value);
  float MaxValue() const { return maxValue; }
  void SetMaxValue(float value);
  bool WholeNumbers() const { return wholeNumbers; }
  void SetWholeNumbers(bool value);

  float Value() const { return value; }
  // Clamped to the range (and rounded for whole numbers); raises OnValueChanged when it moved.
  void SetValue(float input);
  void SetValueWithoutNotify(float input);
  // The value as a fraction of the range.
  float NormalizedValue() const;
  void SetNormalizedValue(float fraction);

  Engine::Event<float>& OnValueChanged() { return onValueChanged; }

  void OnPointerDown(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;

 protected:
  void OnEnable() override;

 private:
  void Set(float input, bool notify);
  float ClampValue(float input) const;
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& data);

  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;
  Engine::Event<float> onValueChanged;
};

}  // namespace Engine::UI
