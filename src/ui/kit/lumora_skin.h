#pragma once

#include <array>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine::UI {
class Button;
class Image;
class RawImage;
class RectTransform;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

// The space skin: every panel is dressed by its name and colour when it is made, with a
// vertical gradient from the panel's colour, a faint starfield behind window-sized panels and
// a thin glowing outline. Screens choose a name and a colour; the skin does the rest.
class LumoraSkin {
 public:
  static constexpr Engine::Color Navy{0.028f, 0.065f, 0.115f, 1};
  static constexpr Engine::Color Ice{0.48f, 0.79f, 1, 1};
  static constexpr Engine::Color Gold{1, 0.76f, 0.36f, 1};
  static constexpr Engine::Color Red{1, 0.27f, 0.31f, 1};
  static constexpr Engine::Color Green{0.3f, 0.88f, 0.67f, 1};
  static constexpr Engine::Color Slate{0.42f, 0.51f, 0.63f, 1};
  static constexpr std::string_view SpaceTexture = "LumoraUI/Space";
  static constexpr std::string_view BackdropName = "LumoraBackdrop";
  static constexpr std::string_view FrameName = "Frame";

  // Names of overlays, tracks, rules and the like, which stay flat.
  static bool Plain(std::string_view name);
  // Names of whole windows, which get the starfield and the dark window gradient.
  static bool Window(std::string_view name);
  // The accent a panel colour maps to: gold or red for warm colours, green, slate for greys,
  // ice otherwise.
  static Engine::Color Accent(Engine::Color color);

  // Dresses a new panel: nothing for faint, near-white or plain panels; else the gradient,
  // the starfield for windows, and the frame.
  static void Surface(Engine::UI::Image& image);
  // Adds the starfield child once; nothing while the texture is missing.
  static void Backdrop(Engine::UI::RectTransform& owner);
  // Adds the outline frame child once, after the backdrop.
  static void Frame(Engine::UI::RectTransform& owner);
};

// The gradient of a skinned panel, recomputed whenever the panel's image rebuilds its mesh.
class LumoraSurface final : public Engine::UI::UIBehaviour, public Engine::UI::IMeshModifier {
 public:
  // Fixes the gradient to these colours instead of the derived one.
  void SetPalette(Engine::Color low, Engine::Color high);
  bool CustomPalette() const { return customPalette; }

  // The bottom and top colours the panel would get now (red, green and blue).
  std::array<Engine::Color, 2> Gradient() const;

  void ModifyMesh(Engine::UI::VertexHelper& vertices) override;

 private:
  bool customPalette = false;
  Engine::Color paletteLow;
  Engine::Color paletteHigh;
};

// Keeps the starfield cover-cropped to its rectangle, centred, as the rectangle resizes.
class LumoraBackdropFit final : public Engine::UI::UIBehaviour {
 public:
  // The UV rectangle that covers a rectangle of the given aspect with a texture of another.
  static Engine::Rect CoverUv(Engine::Vector2 size, Engine::Vector2 textureSize);

 protected:
  void LateUpdate() override;

 private:
  Engine::Vector2 previous;
};

// The glowing outline of a skinned panel, drawn as its own mesh on the child "Frame".
class HudFrame final : public Engine::UI::Graphic {
 public:
  static constexpr int PathPoints = 24;

  Engine::Color Edge() const { return edge; }
  void SetEdge(Engine::Color value);
  bool CommandChrome() const { return commandChrome; }
  void SetCommandChrome(bool value);
  // The parent's image, found when the frame is made.
  void SetOwner(Engine::UI::Image* value);

  static Engine::Color Alpha(Engine::Color color, float alpha) { return {color.r, color.g, color.b, alpha}; }
  // A closed rounded outline of 24 points, inset from the rectangle, counter-clockwise from
  // the bottom-right corner.
  static std::array<Engine::Vector2, PathPoints> Path(Engine::Rect rect, float cut, float inset);
  // The band between two outlines, each in its colour.
  static void Ring(Engine::UI::VertexHelper& vertices, Engine::Rect rect, float cut, float insetA, float insetB,
                   Engine::Color colorA, Engine::Color colorB);
  // A quad of the full thickness centred on the segment.
  static void Line(Engine::UI::VertexHelper& vertices, Engine::Vector2 from, Engine::Vector2 to, float thickness,
                   Engine::Color color);

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnPopulateMesh(Engine::UI::VertexHelper& vertices) override;

 private:
  Engine::Color edge{0.36f, 0.72f, 1, 0.7f};
  bool commandChrome = false;
  Engine::Handle<Engine::UI::Image> owner;
  Engine::Handle<Engine::UI::Button> button;
  Engine::Color last;
  bool wasEnabled = true;
  bool seen = false;
};

// Whether two colours are the same for the skin's refreshes.
bool SameColor(Engine::Color a, Engine::Color b);

}  // namespace QuarnHalvane::UI
