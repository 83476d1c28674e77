#pragma once

#include <memory>

namespace Engine {
struct Sprite;
}
namespace Engine::UI {
class Image;
}

namespace QuarnHalvane::UI {

// The grey of a captain the player does not own. There are no materials to swap, so each portrait
// texture gets one greyscale copy (its luma, alpha kept), made on first use and kept for the
// process; Apply swaps the image's sprite between the picture and its grey copy.
class CaptainPortraitStyle {
 public:
  // Owned: the picture itself (a grey copy goes back to its original); not owned: the grey copy.
  // An image without a sprite, or a sprite whose pixels cannot be read, is left as it is.
  static void Apply(Engine::UI::Image& image, bool owned);
  // The grey copy of a sprite (the same one on every call), or null when it has no readable pixels.
  static std::shared_ptr<const Engine::Sprite> Grayscale(const std::shared_ptr<const Engine::Sprite>& sprite);
  // The picture a grey copy was made from, or the sprite itself when it is none.
  static std::shared_ptr<const Engine::Sprite> Original(const std::shared_ptr<const Engine::Sprite>& sprite);
  // Forgets the copies and frees their textures.
  static void ClearCache();
};

}  // namespace QuarnHalvane::UI
