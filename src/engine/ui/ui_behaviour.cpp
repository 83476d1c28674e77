#include "engine/ui/ui_behaviour.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {

UIBehaviour::~UIBehaviour() { Unregister(); }

RectTransform* UIBehaviour::GetRectTransform() const {
  if (!rect) rect = GetGameObject().GetComponent<RectTransform>();
  return rect.Get();
}

void UIBehaviour::Awake() {
  RectTransform& target = RectTransform::Require(GetGameObject());
  rect = &target;
  layoutElement = dynamic_cast<ILayoutElement*>(this);
  layoutController = dynamic_cast<ILayoutController*>(this);
  layoutIgnorer = dynamic_cast<ILayoutIgnorer*>(this);
  layoutGroup = dynamic_cast<ILayoutGroup*>(this) != nullptr;
  selfController = dynamic_cast<ILayoutSelfController*>(this) != nullptr;
  if (layoutElement || layoutController || layoutIgnorer) {
    target.parts.push_back(this);
    registeredWith = &target;
  }
}

void UIBehaviour::OnEnable() {
  RectTransform* target = GetRectTransform();
  if (!target || !(layoutElement || layoutController || layoutIgnorer)) return;
  if (layoutController) {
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
  if (!(layoutElement || layoutController || layoutIgnorer)) return;
  if (RectTransform* target = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*target);
}

void UIBehaviour::OnDestroy() { Unregister(); }

void UIBehaviour::Unregister() {
  if (RectTransform* target = registeredWith.Get()) std::erase(target->parts, this);
  registeredWith = nullptr;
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
