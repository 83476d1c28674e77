/*
 * Keeps the list of enabled masks and works out the screen rectangle that clips an object.
 * OnEnable and OnDisable maintain the list, but the clip queries do not read it: they walk up the
 * parents and intersect the rectangles of the masks found there.
 */
#include "engine/ui/rect_mask_2d.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {

namespace {

std::vector<RectMask2D*>& Live() {
  static std::vector<RectMask2D*> live;
  return live;
}

}  // namespace

const std::vector<RectMask2D*>& RectMask2D::LiveMasks() { return Live(); }

RectMask2D::~RectMask2D() { std::erase(Live(), this); }

void RectMask2D::OnEnable() {
  UIBehaviour::OnEnable();
  if (std::find(Live().begin(), Live().end(), this) == Live().end()) Live().push_back(this);
}

void RectMask2D::OnDisable() {
  UIBehaviour::OnDisable();
  std::erase(Live(), this);
}

// The walk for the masks above starts at the parent, so this mask's own rectangle counts even
// while it is disabled.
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
      // The first mask sets the clip, because an empty optional means unclipped, not an empty
      // rectangle.
      clip = clip ? clip->Intersection(own) : own;
    }
  return clip;
}

}  // namespace Engine::UI
