/*
 * Builds the parts that pooled map items share: a root rect that carries a fade group and a rim
 * image on the same object, both switched so that they take no pointer hits.
 */
#include "ui/screens/world/world_map_pool_parts.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {

Engine::UI::Image& MapRoundedImage(Engine::GameObject& object) {
  auto* image = object.AddComponent<Engine::UI::Image>();
  image->SetSprite(UiBuilder::Rounded());
  image->SetType(Engine::UI::ImageType::Sliced);
  image->SetRaycastTarget(false);
  return *image;
}

// The three pointers in the result lead to one object and own nothing, so they are good only while
// that object lives.
MapPoolRoot MakeMapPoolRoot(std::string name, Engine::UI::RectTransform& layer, const UiPlacement& placement) {
  MapPoolRoot made;
  made.Root = &UiBuilder::Create(std::move(name), layer);
  placement.ApplyTo(*made.Root);
  Engine::GameObject& root = made.Root->GetGameObject();
  made.Fade = root.AddComponent<Engine::UI::CanvasGroup>();
  made.Fade->SetBlocksRaycasts(false);
  made.Fade->SetInteractable(false);
  made.Rim = &MapRoundedImage(root);
  return made;
}

}  // namespace QuarnHalvane::UI
