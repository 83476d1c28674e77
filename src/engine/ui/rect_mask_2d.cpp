#include "engine/ui/rect_mask_2d.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {

Rect RectMask2D::ClipRectScreen() const {
  const RectTransform* rect = GetRectTransform();
  Rect own = rect ? ScreenRectOf(*rect) : Rect{};
  if (const GameObject* parent = GetGameObject().Parent())
    if (auto above = ClipRectFor(*parent)) own = own.Intersection(*above);
  return own;
}

std::optional<Rect> RectMask2D::ClipRectFor(const GameObject& object) {
  std::optional<Rect> clip;
  for (const GameObject* node = &object; node; node = node->Parent())
    for (const RectMask2D* mask : node->GetComponents<RectMask2D>()) {
      if (!mask->IsActiveAndEnabled()) continue;
      const RectTransform* rect = mask->GetRectTransform();
      if (!rect) continue;
      const Rect own = ScreenRectOf(*rect);
      clip = clip ? clip->Intersection(own) : own;
    }
  return clip;
}

}  // namespace Engine::UI
