/*
 * Shows a navigation icon by loading the sprite for its kind into an image on the same object.
 */
#include "ui/kit/quarn_navigation_art.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "ui/kit/kit_resources.h"

namespace QuarnHalvane::UI {

QuarnNavigationArt& QuarnNavigationArt::Add(Engine::GameObject& object, Kind kind) {
  auto* image = object.GetComponent<Engine::UI::Image>();
  // An image already on the object is reused and adjusted.
  if (!image) image = object.AddComponent<Engine::UI::Image>();
  image->SetRaycastTarget(false);
  image->SetPreserveAspect(true);
  auto* art = object.AddComponent<QuarnNavigationArt>();
  // Must come before SetSymbol, because ApplyPicture does nothing without an image.
  art->image = image;
  art->SetSymbol(kind);
  return *art;
}

std::string_view QuarnNavigationArt::PicturePath(Kind kind) {
  switch (kind) {
    case Kind::Back:
      return "QuarnNavigationIcons/back";
    case Kind::Close:
      return "QuarnNavigationIcons/close";
    // Covers Info as well as values cast from outside the enum.
    default:
      return "QuarnNavigationIcons/info";
  }
}

void QuarnNavigationArt::SetSymbol(Kind kind) {
  symbol = kind;
  ApplyPicture();
}

void QuarnNavigationArt::ApplyPicture() {
  if (image) image->SetSprite(KitResources::Load(PicturePath(symbol)));
}

}  // namespace QuarnHalvane::UI
