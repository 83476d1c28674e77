/*
 * Hands a placement's four vectors to a rect transform unchanged; nothing is computed or checked
 * here.
 */
#include "ui/kit/ui_placement.h"

#include "engine/ui/rect_transform.h"

namespace QuarnHalvane::UI {

void UiPlacement::ApplyTo(Engine::UI::RectTransform& rect) const {
  rect.SetAnchorMin(anchorMin);
  rect.SetAnchorMax(anchorMax);
  rect.SetOffsetMin(offsetMin);
  rect.SetOffsetMax(offsetMax);
}

}  // namespace QuarnHalvane::UI
