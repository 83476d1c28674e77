#include "engine/ui/ui_behaviour.h"

#include <limits>

#include "engine/core/game_object.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {

RectTransform* UIBehaviour::GetRectTransform() const {
  if (!rect) rect = GetGameObject().GetComponent<RectTransform>();
  return rect.Get();
}

void UIBehaviour::Awake() { rect = &RectTransform::Require(GetGameObject()); }

void UIBehaviour::OnEnable() {
  RectTransform* target = GetRectTransform();
  if (!target || role == LayoutRole::None) return;
  if (role == LayoutRole::Controller) {
    watched = target;
    if (target->sizeWatchers++ == 0) {
      // A first check records the size from which later changes count.
      target->checkedSize = Vector2{std::numeric_limits<float>::quiet_NaN(), 0};
      LayoutRebuilder::QueueSizeCheck(*target);
    }
  }
  LayoutRebuilder::MarkLayoutForRebuild(*target);
}

void UIBehaviour::OnDisable() {
  StopWatching();
  if (role == LayoutRole::None) return;
  if (RectTransform* target = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*target);
}

void UIBehaviour::StopWatching() {
  if (RectTransform* target = watched.Get()) --target->sizeWatchers;
  watched = nullptr;
}

void UIBehaviour::SetLayoutDirty() {
  if (!IsActiveAndEnabled()) return;
  if (RectTransform* target = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*target);
}

}  // namespace Engine::UI
