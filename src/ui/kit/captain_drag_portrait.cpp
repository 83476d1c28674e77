/*
 * A drag hangs one ghost image on the root canvas, moves it with the pointer and destroys it when
 * the drag ends, another begins or the component is disabled. The ghost belongs to the component
 * where the drag began. A drop runs on the target's component instead: it finds the source through
 * the event's dragged object, reads its CaptainId and passes it to its own Receive, so the id
 * travels whether or not a ghost was made.
 */
#include "ui/kit/captain_drag_portrait.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/sprite_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {

namespace {

std::shared_ptr<const Engine::Sprite> PortraitOf(const Engine::GameObject& object) {
  // "Portrait" is tried first, and the first child with an Image decides; a child without one
  // falls through to the next name.
  for (const char* name : {"Portrait", "PortraitFallback"})
    if (const Engine::GameObject* child = object.FindChild(name))
      if (const auto* image = child->GetComponent<Engine::UI::Image>()) return image->GetSprite();
  return nullptr;
}

}  // namespace

void CaptainDragPortrait::OnBeginDrag(Engine::UI::PointerEventData& data) {
  if (!IsActiveAndEnabled() || CaptainId.empty()) return;
  std::shared_ptr<const Engine::Sprite> sprite = PortraitOf(GetGameObject());
  Engine::UI::Canvas* canvas = Engine::UI::Canvas::FindRootCanvas(GetGameObject());
  if (!sprite || !canvas) return;
  // A ghost still held from an earlier drag goes first; overwriting the handle would leave it on
  // the canvas with nothing to remove it.
  DropGhost();
  Engine::UI::RectTransform& rect =
      UiBuilder::Create("DraggedCaptain", Engine::UI::RectTransform::Require(canvas->GetGameObject()));
  // With both anchors on the canvas's lower left corner, the anchored position counts from there,
  // as the pointer's does, and the size delta is the full size.
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({0, 0});
  rect.SetSizeDelta({GhostWidth, GhostHeight});
  auto* image = rect.GetGameObject().AddComponent<Engine::UI::Image>();
  image->SetSprite(std::move(sprite));
  image->SetPreserveAspect(true);
  image->SetColor({1, 1, 1, GhostAlpha});
  // The ghost lies under the pointer, so as a raycast target it would take the drop meant for the
  // card beneath.
  image->SetRaycastTarget(false);
  ghost = &rect.GetGameObject();
  Follow(data.position);
}

void CaptainDragPortrait::OnDrag(Engine::UI::PointerEventData& data) { Follow(data.position); }

void CaptainDragPortrait::OnEndDrag(Engine::UI::PointerEventData&) { DropGhost(); }

void CaptainDragPortrait::OnDrop(Engine::UI::PointerEventData& data) {
  const Engine::GameObject* dragged = data.pointerDrag.Get();
  const auto* from = dragged ? dragged->GetComponent<CaptainDragPortrait>() : nullptr;
  if (!from || from->CaptainId.empty() || !Receive) return;
  // A copy: the receiver may rebuild the sheet that holds either end of the drag.
  const std::string id = from->CaptainId;
  // Copied as well, so the callable outlives this component if the call destroys it.
  const auto receive = Receive;
  receive(id);
}

void CaptainDragPortrait::OnDisable() { DropGhost(); }

void CaptainDragPortrait::Follow(Engine::Vector2 screenPosition) {
  Engine::GameObject* floating = ghost.Get();
  if (!floating) return;
  const Engine::UI::Canvas* canvas = Engine::UI::Canvas::FindRootCanvas(*floating);
  // Turns screen pixels into canvas units: at scale 2 a pointer at (300, 844) puts the ghost at
  // (150, 422). Without a canvas or a positive scale, 1 avoids a division by zero.
  const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1;
  Engine::UI::RectTransform::Require(*floating).SetAnchoredPosition(screenPosition / scale);
}

void CaptainDragPortrait::DropGhost() {
  if (Engine::GameObject* floating = ghost.Get()) Engine::Object::Destroy(floating);
  ghost = nullptr;
}

}  // namespace QuarnHalvane::UI
