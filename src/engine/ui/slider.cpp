/*
 * Keeps a slider's value within its limits and shows it through the anchors of the fill and handle
 * rectangles. Changes to the value go through Set, which clamps, stores, redraws and then notifies
 * if asked. Pointer input becomes a fraction of the handle's or fill's parent area and takes the
 * same path through SetNormalizedValue.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {

void Slider::SetFillRect(RectTransform* value) {
  fillRect = value;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* value) {
  handleRect = value;
  UpdateVisuals();
}

void Slider::SetMinValue(float input) {
  if (minValue == input) return;
  minValue = input;
  // Set redraws only when the value itself moves, yet new limits shift the fraction even for an
  // unchanged value, hence the second call. With value 5, a change of the maximum from 20 to 10
  // moves the fraction from 0.25 to 0.5.
  Set(value, true);
  UpdateVisuals();
}

void Slider::SetMaxValue(float input) {
  if (maxValue == input) return;
  maxValue = input;
  Set(value, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool input) {
  if (wholeNumbers == input) return;
  wholeNumbers = input;
  Set(value, true);
  UpdateVisuals();
}

float Slider::ClampValue(float input) const {
  // NaN would pass through the clamp and never compare equal in Set, so it becomes the minimum.
  if (std::isnan(input)) input = minValue;
  // The limits may be given in reverse, but std::clamp needs them in order.
  const float low = std::min(minValue, maxValue);
  const float high = std::max(minValue, maxValue);
  float clamped = std::clamp(input, low, high);
  // Rounding can step over a fractional limit: in 0.5 … 2.5 the value 2.5 rounds to 3, and the
  // second clamp brings it back to 2.
  if (wholeNumbers) clamped = std::clamp(std::round(clamped), std::ceil(low), std::floor(high));
  return clamped;
}

void Slider::SetValue(float input) { Set(input, true); }
void Slider::SetValueWithoutNotify(float input) { Set(input, false); }

void Slider::Set(float input, bool notify) {
  const float next = ClampValue(input);
  if (next == value) return;
  // Stored and drawn before the event, so a listener that reads the slider finds the new state.
  value = next;
  UpdateVisuals();
  if (notify) onValueChanged.Raise(value);
}

float Slider::NormalizedValue() const {
  // Equal limits would divide zero by zero. Reversed limits work: 7.5 in 10 … 0 gives -2.5 / -10 =
  // 0.25.
  if (minValue == maxValue) return 0;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
  // Ignored here, whereas SetValue turns NaN into the minimum.
  if (std::isnan(fraction)) return;
  SetValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Brings the value within the limits silently; the redraw below is still needed, as Set returns
  // early when nothing changed.
  Set(value, false);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float t = NormalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    fill->SetAnchorMin({0, fill->AnchorMin().y});
    fill->SetAnchorMax({t, fill->AnchorMax().y});
  }
  if (RectTransform* handle = handleRect.Get()) {
    // Both x anchors sit at the same point, so the handle keeps its own width while it moves. The
    // y anchors are left alone.
    handle->SetAnchorMin({t, handle->AnchorMin().y});
    handle->SetAnchorMax({t, handle->AnchorMax().y});
  }
}

// The pointer's position along the area the handle moves in (the handle's parent, else the
// fill's, else the slider itself).
void Slider::UpdateDrag(const PointerEventData& data) {
  RectTransform* area = nullptr;
  if (RectTransform* handle = handleRect.Get()) area = handle->ParentRect();
  if (!area)
    if (RectTransform* fill = fillRect.Get()) area = fill->ParentRect();
  if (!area) area = GetRectTransform();
  if (!area) return;
  const auto local = area->ScreenToLocalPoint(data.position);
  const Rect rect = area->Rect();
  // Without a local point or a positive width there is no fraction to work out, and the value
  // stays as it was.
  if (!local || rect.width <= 0) return;
  SetNormalizedValue((local->x - rect.XMin()) / rect.width);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (IsInteractable()) UpdateDrag(data);
}

// A slider follows the pointer from the first pixel.
void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& data) {
  // Asked again on each drag event, so a slider disabled in the middle of a drag stops following.
  if (IsInteractable()) UpdateDrag(data);
}

}  // namespace Engine::UI
