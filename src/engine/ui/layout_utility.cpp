#include "engine/ui/layout_utility.h"

#include <climits>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/ui/layout_interfaces.h"

namespace Engine::UI {

namespace {
// One property's resolution: negative values abstain; a higher priority replaces what lower
// ones gave; among equal priorities the largest value wins.
struct Resolution {
  float value;
  int priority = INT_MIN;

  void Offer(float candidate, int candidatePriority) {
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

bool LayoutUtility::IsLiveComponent(const Component* component) {
  if (!component || component->IsDestroyPending()) return false;
  if (const auto* behaviour = dynamic_cast<const Behaviour*>(component)) return behaviour->IsActiveAndEnabled();
  return component->GetGameObject().ActiveInHierarchy();
}

LayoutUtility::Sizes LayoutUtility::GetSizes(const RectTransform& rect, Axis axis) {
  const bool horizontal = axis == Axis::Horizontal;
  Resolution min{0};
  Resolution preferred{0};
  Resolution flexible{0};
  for (const ILayoutElement* element : rect.GetGameObject().GetComponents<ILayoutElement>()) {
    if (!IsLive(*element)) continue;
    const int priority = element->LayoutPriority();
    min.Offer(horizontal ? element->MinWidth() : element->MinHeight(), priority);
    preferred.Offer(horizontal ? element->PreferredWidth() : element->PreferredHeight(), priority);
    flexible.Offer(horizontal ? element->FlexibleWidth() : element->FlexibleHeight(), priority);
  }
  return Sizes{min.value, preferred.value > min.value ? preferred.value : min.value, flexible.value};
}

}  // namespace Engine::UI
