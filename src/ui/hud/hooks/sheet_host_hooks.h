#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/math/math_types.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Button;
class RectTransform;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

// Where the world map looks: its centre and zoom.
struct WorldMapFocus {
  Engine::Vector2 centre;
  float zoom = 0;
};

// HudHooks: what the sheet host and the language switch call.
struct SheetHostHooks {
  std::function<void()> ClearTutorialAction;
  std::function<void()> CloseChat;
  // The chat overlay exists (the HUD then owns the touch input).
  std::function<bool()> ChatOverlayOpen;
  // The open sheet is the full-screen world map.
  std::function<bool()> FrontierFullscreen;
  // The side card beside the full-screen world map; null without one.
  std::function<Engine::GameObject*()> FrontierCard;
  // The world map's own button, without a symbol, in the parent; null leaves the caller to
  // build a plain one.
  std::function<Engine::UI::Button*(Engine::UI::RectTransform& parent, const std::string& id, const std::string& title,
                                    const std::function<void()>& action, float iconSize)>
      MapButton;
  std::function<void()> OpenMenu;
  std::function<void()> OpenWorld;
  // The world map view's centre and zoom now; none without a view.
  std::function<std::optional<WorldMapFocus>()> AtlasView;
  // Ends the map's initial focus and focuses its view there (when the view exists).
  std::function<void(WorldMapFocus)> FocusWorldMap;
};

}  // namespace QuarnHalvane::UI
