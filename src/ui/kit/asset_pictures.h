#pragma once

#include <memory>
#include <string_view>

namespace Engine {
struct Sprite;
}

namespace QuarnHalvane::UI {

// The kit's pictures as PNG files in the authored data folder: "QuarnNavigationIcons/back"
// is data/QuarnNavigationIcons/back.png. Each picture is decoded once and kept until Install
// or ClearCache, misses included.
class AssetPictures {
 public:
  // Null when the path is refused, the file is missing or it does not decode.
  static std::shared_ptr<const Engine::Sprite> Load(std::string_view path);
  // Makes this the loader of KitResources, reading the assets folder afresh.
  static void Install();
  // Forgets every picture and miss, so the next Load reads the assets folder as it is now.
  static void ClearCache();
};

}  // namespace QuarnHalvane::UI
