/*
 * Writes the size that the mode implies into the object's own rect transform, during the two
 * layout passes. Without a rect transform, or in mode None, it changes nothing.
 */
#include "engine/ui/aspect_ratio_fitter.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace Engine::UI {

void AspectRatioFitter::SetAspectRatio(float value) {
  // NaN is caught first because std::clamp would return it unchanged. The lower bound keeps the
  // divisions by the ratio away from zero.
  SetLayoutProperty(aspectRatio, std::isnan(value) ? 1.0f : std::clamp(value, 0.001f, 1000.0f));
}

void AspectRatioFitter::SetLayoutHorizontal() {
  RectTransform* rect = GetRectTransform();
  if (!rect || aspectMode != Mode::HeightControlsWidth) return;
  rect->SetSizeWithCurrentAnchors(Axis::Horizontal, rect->Rect().height * aspectRatio);
}

void AspectRatioFitter::SetLayoutVertical() {
  RectTransform* rect = GetRectTransform();
  if (!rect) return;
  if (aspectMode == Mode::WidthControlsHeight) {
    rect->SetSizeWithCurrentAnchors(Axis::Vertical, rect->Rect().width / aspectRatio);
    return;
  }
  if (aspectMode != Mode::FitInParent && aspectMode != Mode::EnvelopeParent) return;
  if (!rect->ParentRect()) return;
  const Vector2 parentSize = rect->ParentSize();
  rect->SetAnchorMin(Vector2::Zero());
  rect->SetAnchorMax(Vector2::One());
  rect->SetAnchoredPosition(Vector2::Zero());
  // With anchors over the whole parent, the size delta is what the size exceeds the parent by.
  Vector2 sizeDelta;
  // Compares the width the ratio gives at full parent height. For ratio 2 in 400 × 300 that is
  // 600, so the parent is not wider: fitting sets the height delta to 200 - 300 = -100, enveloping
  // the width delta to 600 - 400 = 200.
  const bool parentIsWider = parentSize.y * aspectRatio < parentSize.x;
  if (parentIsWider != (aspectMode == Mode::FitInParent))
    sizeDelta.y = parentSize.x / aspectRatio - parentSize.y;
  else
    sizeDelta.x = parentSize.y * aspectRatio - parentSize.x;
  rect->SetSizeDelta(sizeDelta);
}

}  // namespace Engine::UI
