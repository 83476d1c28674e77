#pragma once

#include <string>

#include "ui/kit/ui_placement.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

// The frontier map's caption and symbol layers pool their items; the items are drawn over the
// map but never hit, so that a tap always reaches the marker under them.

// A rounded, sliced image that lets taps through.
Engine::UI::Image& MapRoundedImage(Engine::GameObject& object);

// A pooled item's root under `layer`: placed, with a fade that blocks nothing and a rounded rim.
struct MapPoolRoot {
  Engine::UI::RectTransform* Root = nullptr;
  Engine::UI::CanvasGroup* Fade = nullptr;
  Engine::UI::Image* Rim = nullptr;
};
MapPoolRoot MakeMapPoolRoot(std::string name, Engine::UI::RectTransform& layer, const UiPlacement& placement);

}  // namespace QuarnHalvane::UI
