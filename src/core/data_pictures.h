#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace Engine {
struct Sprite;
}

namespace QuarnHalvane::Core {

// Pictures of the game data by path ("Equipment104/purple", "Captains/CAP_B01"). The core
// cannot decode art itself, so the app installs the loader of its art folder; without one
// every picture is missing, which every reader of the game data tolerates.
class DataPictures {
 public:
  using Loader = std::function<std::shared_ptr<const Engine::Sprite>(std::string_view path)>;

  // Installing a loader (or none) also forgets the pictures cut from the previous one's art.
  static void SetLoader(Loader loader);
  // The picture at the path, or null when it is missing or no loader is installed.
  static std::shared_ptr<const Engine::Sprite> Load(std::string_view path);
  // Raised with each new loader; caches of cut pictures compare it to know they are stale.
  static unsigned Generation();
};

}  // namespace QuarnHalvane::Core
