#pragma once

#include <memory>
#include <string>

#include "ui/kit/ui_placement.h"

namespace Engine {
struct Sprite;
}  // namespace Engine
namespace Engine::UI {
class Image;
class RectTransform;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

// Where the pieces of the dispatch cards' target header sit inside its 48-high card.
struct DispatchTarget184Layout {
  static constexpr float Height = 48;
  // The picture from x 5 to 47, 3 in from the top and bottom.
  static constexpr UiPlacement Art = UiPlacement::Span({0, 0}, {0, 1}, {5, 3, -47, 3});
  // The title over the upper 58 % right of the picture, the coordinates under it.
  static constexpr UiPlacement Title = UiPlacement::Span({0, 0.42f}, {1, 1}, {54, 0, 6, 4});
  static constexpr UiPlacement Coordinates = UiPlacement::Span({0, 0}, {1, 0.46f}, {54, 3, 6, 0});
};

// The target header every dispatch card opens with: the card "DispatchTarget184" added as the
// next row of `rows`, an optional picture "Art", the title "Target" (gold, shrinking from 16 to 11
// to fit) and the line "Coordinates". Titles are names from the shared world: no markup is read.
Engine::UI::Image& DispatchTarget184(Engine::UI::RectTransform& rows, const std::string& title,
                                     const std::string& coordinates, std::shared_ptr<const Engine::Sprite> art);

}  // namespace QuarnHalvane::UI
