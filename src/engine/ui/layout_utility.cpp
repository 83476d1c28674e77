/*
 * Walks an object's parts once and offers each live layout element's sizes along one axis to three
 * independent resolutions, so min, preferred and flexible may each come from a different element.
 */
#include "engine/ui/layout_utility.h"

#include <climits>

#include "engine/ui/layout_interfaces.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine::UI {

namespace {
// One property's resolution: negative values abstain; a higher priority replaces what lower
// ones gave; among equal priorities the largest value wins.
struct Resolution {
  float value;
  int priority = INT_MIN;

  void Offer(float candidate, int candidatePriority) {
    // An abstaining value returns before its priority is recorded, so it cannot shut out lower
    // ones: 50 at priority 0, -1 at 2, then 30 at 1 gives 30.
    if (candidatePriority < priority || candidate < 0) return;
    if (candidatePriority > priority) {
      value = candidate;
      priority = candidatePriority;
    } else if (candidate > value) {
      value = candidate;
    }
  }
};
}  // namespace

LayoutUtility::Sizes LayoutUtility::GetSizes(const RectTransform& rect, Axis axis) {
  const bool horizontal = axis == Axis::Horizontal;
  Resolution min{0};
  Resolution preferred{0};
  Resolution flexible{0};
  for (const UIBehaviour* part : rect.Parts()) {
    const ILayoutElement* element = part->AsLayoutElement();
    if (!element || !part->IsLayoutLive()) continue;
    const int priority = element->LayoutPriority();
    min.Offer(horizontal ? element->MinWidth() : element->MinHeight(), priority);
    preferred.Offer(horizontal ? element->PreferredWidth() : element->PreferredHeight(), priority);
    flexible.Offer(horizontal ? element->FlexibleWidth() : element->FlexibleHeight(), priority);
  }
  // Compared only after the loop, when both are final: min 80 from one element and preferred 50
  // from another give preferred 80.
  return Sizes{min.value, preferred.value > min.value ? preferred.value : min.value, flexible.value};
}

}  // namespace Engine::UI
