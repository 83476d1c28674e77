#pragma once

#include <memory>
#include <string_view>

namespace Engine {
struct Sprite;
}

namespace QuarnHalvane::UI {

// The kit's pictures as PNG files in the authored data folder: "QuarnNavigationIcons/back"
// is data/QuarnNavigationIcons/back.png. Each picture is decoded once and kept for the run.
class AssetPictures {
 public:
  // Null when the path is refused, the file is missing or it does not decode.
  static std::shared_ptr<const Engine::Sprite> Load(std::string_view path);
  // Makes this the loader of KitResources.
  static void Install();
};

}  // namespace QuarnHalvane::UI
