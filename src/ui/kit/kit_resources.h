#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace Engine {
struct Sprite;
}

namespace QuarnHalvane::UI {

// Pictures loaded by path from the app's resources ("LumoraUI/Space", "QuarnHudIcons/mail").
// The app installs the loader that knows where its art lives; without one every picture is
// missing, which every caller already tolerates.
class KitResources {
 public:
  using Loader = std::function<std::shared_ptr<const Engine::Sprite>(std::string_view path)>;

  // Also forgets every picture the kit keeps from the previous loader (the HUD icons, the
  // pieces cut from reference sheets, the ship and robot illustrations), so nothing outlives
  // the loader it came from.
  static void SetLoader(Loader loader);
  // The picture at the path, or null when it is missing.
  static std::shared_ptr<const Engine::Sprite> Load(std::string_view path);
};

}  // namespace QuarnHalvane::UI
