#pragma once

#include <string_view>

#include "engine/core/behaviour.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Image;
}

namespace QuarnHalvane::UI {

// The back, close and info icons of the window chrome: keeps the image on its object showing
// the picture of its kind, aspect kept, letting pointers through to the button below.
class QuarnNavigationArt final : public Engine::Behaviour {
 public:
  enum class Kind { Back = 0, Close = 1, Info = 2 };

  // Puts an image showing the kind's icon on the object.
  static QuarnNavigationArt& Add(Engine::GameObject& object, Kind kind);
  // "QuarnNavigationIcons/back", "…/close", or "…/info" for any other kind.
  static std::string_view PicturePath(Kind kind);

  Kind Symbol() const { return symbol; }
  void SetSymbol(Kind kind);
  Engine::UI::Image& Picture() const { return *image; }

 private:
  void ApplyPicture();

  Kind symbol = Kind::Back;
  Engine::UI::Image* image = nullptr;
};

}  // namespace QuarnHalvane::UI
