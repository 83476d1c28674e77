/*
 * Keeps a value and a handle size, both held within 0 to 1, and shows them by moving the handle's
 * vertical anchors within its parent, the track. Dragging turns the pointer's place on the track
 * into a value and goes through SetValue, so listeners hear of it. SetValueWithoutNotify lets an
 * owner show a position without being called back.
 */
#include "engine/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace Engine::UI {

namespace {
// A stored NaN would never equal the next value, so the checks for no change would stop working.
float Clamp01(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }
}  // namespace

void Scrollbar::SetHandleRect(RectTransform* input) {
  handleRect = input;
  UpdateVisuals();
}

void Scrollbar::SetValue(float input) { Set(input, true); }
void Scrollbar::SetValueWithoutNotify(float input) { Set(input, false); }

void Scrollbar::Set(float input, bool notify) {
  const float next = Clamp01(input);
  // An unchanged value raises nothing, which also ends a loop with a listener that sets the same
  // value back.
  if (next == value) return;
  value = next;
  UpdateVisuals();
  if (notify) onValueChanged.Raise(value);
}

void Scrollbar::SetSize(float input) {
  const float next = Clamp01(input);
  if (next == size) return;
  size = next;
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect.Get();
  if (!handle) return;
  // The bottom edge covers only the free part of the track: with size 0.25, value 1 gives anchors
  // 0.75 to 1 and value 0.5 gives 0.375 to 0.625.
  const float low = value * (1 - size);
  handle->SetAnchorMin({handle->AnchorMin().x, low});
  handle->SetAnchorMax({handle->AnchorMax().x, low + size});
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Scrollbar::OnBeginDrag(PointerEventData& data) {
  // Stays 0 when the press was beside the handle, whose centre then goes to the pointer.
  grabOffset = 0;
  RectTransform* handle = handleRect.Get();
  if (!handle) return;
  // Grabbing the handle off its centre keeps that offset while dragging.
  if (auto local = handle->ScreenToLocalPoint(data.pressPosition); local && handle->Rect().Contains(*local))
    grabOffset = local->y - handle->Rect().Center().y;
}

void Scrollbar::OnDrag(PointerEventData& data) {
  if (!IsInteractable()) return;
  RectTransform* handle = handleRect.Get();
  RectTransform* track = handle ? handle->ParentRect() : nullptr;
  if (!track) return;
  const auto local = track->ScreenToLocalPoint(data.position);
  if (!local) return;
  const Rect rect = track->Rect();
  const float handleLength = rect.height * size;
  const float travel = rect.height - handleLength;
  // A handle as long as the track has nowhere to go, and the division below needs some travel.
  if (travel <= 0) return;
  // On a track of 400 with size 0.25 the handle is 100 and the travel 300. A pointer 200 above the
  // bottom, with no grab offset, gives (200 - 50) / 300 = 0.5.
  SetValue((local->y - grabOffset - rect.YMin() - handleLength / 2) / travel);
}

}  // namespace Engine::UI
