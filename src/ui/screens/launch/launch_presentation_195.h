#pragma once

#include <memory>
#include <string>

#include "engine/math/math_types.h"

namespace Engine {
struct Sprite;
}
namespace Engine::UI {
class Image;
class RawImage;
class RectTransform;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

class LaunchScrim195;

// The launch art, built the same way by the launch screen and by the sign-in screen beneath
// it, so that the launch screen's fade reveals the same picture.
class LaunchPresentation195 {
 public:
  static constexpr const char* PosterResource = "Launch195/colony-dawn";
  static constexpr const char* EmblemResource = "Launch195/quarn-emblem";
  static constexpr Engine::Color Ink{0.91f, 0.94f, 0.96f, 1};
  static constexpr Engine::Color Gold{0.91f, 0.78f, 0.53f, 1};

  // Where a rectangle of the launch art sits, as the rect transform keeps it: its anchor box, the
  // point of the rectangle pinned there (its pivot), that point's place and the size beyond the box.
  struct Pin {
    Engine::Vector2 anchorMin;
    Engine::Vector2 anchorMax;
    Engine::Vector2 pivot;
    Engine::Vector2 position;
    Engine::Vector2 size;
  };

  // The shipped pictures; null when the resource is missing.
  static std::shared_ptr<const Engine::Sprite> Poster();
  static std::shared_ptr<const Engine::Sprite> Emblem();

  // A child image in the kit's rounded sprite, sliced, in the colour.
  static Engine::UI::Image& Surface(std::string name, Engine::UI::RectTransform& parent, Engine::Color color);
  // The picture stretched over the parent, kept at its aspect and grown until it covers it.
  static Engine::UI::RawImage& Artwork(Engine::UI::RectTransform& parent, std::string name,
                                       const std::shared_ptr<const Engine::Sprite>& texture);
  // The two reading scrims, under the brand block and above the status line.
  static void Contrast(Engine::UI::RectTransform& parent);
  static LaunchScrim195& Fade(Engine::UI::RectTransform& parent, std::string name, float bottom, float top,
                              Engine::Color low, Engine::Color high);
  // The emblem, "Q U A R N", "HALVANE" and the rule at the top of the safe area.
  static Engine::UI::RectTransform& Brand(Engine::UI::RectTransform& safe,
                                          const std::shared_ptr<const Engine::Sprite>& fallback);
  // The sprite's whole texture on the image; the image is turned off when there is none.
  static void Show(Engine::UI::RawImage& image, const std::shared_ptr<const Engine::Sprite>& sprite);
  static void Place(Engine::UI::RectTransform& rect, const Pin& pin);
};

}  // namespace QuarnHalvane::UI
