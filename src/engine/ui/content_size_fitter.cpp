#include "engine/ui/content_size_fitter.h"

#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {

void ContentSizeFitter::FitAlongAxis(int axis) {
  const FitMode fit = axis == 0 ? horizontalFit : verticalFit;
  RectTransform* rect = GetRectTransform();
  if (fit == FitMode::Unconstrained || !rect) return;
  const LayoutUtility::Sizes sizes = LayoutUtility::GetSizes(*rect, static_cast<Axis>(axis));
  rect->SetSizeWithCurrentAnchors(static_cast<Axis>(axis), fit == FitMode::MinSize ? sizes.min : sizes.preferred);
}

}  // namespace Engine::UI
