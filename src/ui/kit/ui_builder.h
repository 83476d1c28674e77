#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/math/math_types.h"

namespace Engine {
class Font;
class GameObject;
struct Sprite;
enum class FontStyle;
}  // namespace Engine
namespace QuarnHalvane::Core {
struct ColonyHudTheme;
}  // namespace QuarnHalvane::Core
namespace Engine::UI {
class Button;
class Image;
class LayoutElement;
class Text;
class RectTransform;
class ScrollRect;
class HorizontalLayoutGroup;
class VerticalLayoutGroup;
struct RectOffset;
enum class TextAnchor;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

// The construction kit every screen builds its UI with. It keeps no per-screen state: only
// the HUD's two fonts and the shared rounded sprite that every panel and button is drawn with.
//
// Two size rules live here. A canvas whose scaler has a reference width of at least 1000 is
// "wide" (the feature panels at 1080 × 1920, against the HUD's 390 × 844): its small labels
// grow to 36 and its fixed-height buttons to at least 122. The window scale is the nearest
// scaler's reference width over 390 (1 without a scaler).
class UiBuilder {
 public:
  static constexpr float HudReferenceWidth = 390;
  static constexpr float WideReferenceWidth = 1000;
  static constexpr int WideMinimumFontSize = 36;
  static constexpr float WideMinimumButtonHeight = 122;
  // How many of its rows one wheel notch moves a scrolling column by.
  static constexpr float WheelRows = 3;

  // A new UI object, last child of the parent.
  static Engine::UI::RectTransform& Create(std::string name, Engine::UI::RectTransform& parent);
  // Fills the parent's rectangle, inset by the padding on every side.
  static void Stretch(Engine::UI::RectTransform& rect, float padding);

  // The shared 32 × 32 white sprite with rounded corners (radius 8) and a 9-pixel slicing
  // border, made on first use.
  static const std::shared_ptr<const Engine::Sprite>& Rounded();

  // The reference width of the nearest canvas scaler on the object or above it; 0 without one.
  static float ReferenceWidth(const Engine::GameObject& object);
  static bool IsWide(const Engine::GameObject& object) { return ReferenceWidth(object) >= WideReferenceWidth; }
  // The font size a label under the parent gets: 36 for anything smaller on a wide canvas.
  static int LabelFontSize(const Engine::GameObject& parent, int requested);
  // The window scale: reference width / 390, or 1 without a scaler.
  static float Scale(const Engine::GameObject& object);

  // Takes the theme's regular and semibold fonts (either may be missing); no theme changes
  // nothing.
  static void Configure(const Core::ColonyHudTheme* theme);
  // The regular font, or the toolkit's default font when none was configured.
  static const std::shared_ptr<Engine::Font>& Font();
  static const std::shared_ptr<Engine::Font>& Semibold() { return semibold; }

  // The window header: title, brand line, back, close and info controls; returns the title.
  static Engine::UI::Text& WindowHeader(Engine::UI::RectTransform& parent, const std::string& title,
                                        std::function<void()> back, std::function<void()> close,
                                        const std::string& closeButtonId);

  // A sliced rounded image in the colour that catches pointers, dressed by the space skin.
  static Engine::UI::Image& Panel(std::string name, Engine::UI::RectTransform& parent, Engine::Color color);
  // A thin panel that lets pointers through, as high as the thickness.
  static Engine::UI::Image& Divider(std::string name, Engine::UI::RectTransform& parent, Engine::Color color,
                                    float thickness);
  // A wrapping rich text that lets pointers through. Bold uses the semibold font when there
  // is one (its weight then comes from the font); small sizes grow on wide canvases.
  static Engine::UI::Text& Label(std::string name, Engine::UI::RectTransform& parent, int fontSize, Engine::Color color,
                                 Engine::FontStyle style, Engine::UI::TextAnchor alignment);
  // A panel with a tinting button and a bold centred "Caption", dressed with the button plate;
  // a name containing "close" (any case) makes it a popup's close cross with a back arrow.
  static Engine::UI::Button& TextButton(std::string name, Engine::UI::RectTransform& parent, Engine::Color background,
                                        Engine::Color foreground, int fontSize, Engine::UI::Text** caption = nullptr);
  // Min and preferred height fixed, no flexible height. A button on a wide canvas gets at
  // least 122, so that it stays touchable at that canvas's density.
  static Engine::UI::LayoutElement& FixedHeight(Engine::GameObject& object, float height);
  // The scroll view on a column's viewport: clamped at its ends, one wheel notch moving it by
  // WheelRows of the column's rows.
  static Engine::UI::ScrollRect& ScrollColumn(Engine::GameObject& viewport);
  // Children controlled in both axes, expanded in width only, from the upper left.
  static Engine::UI::VerticalLayoutGroup& VerticalGroup(Engine::GameObject& object, float spacing,
                                                        const Engine::UI::RectOffset& padding);
  // Children controlled in both axes, expanded in height only, from the middle left.
  static Engine::UI::HorizontalLayoutGroup& HorizontalGroup(Engine::GameObject& object, float spacing,
                                                            const Engine::UI::RectOffset& padding);

 private:
  static std::shared_ptr<Engine::Font> cachedFont;
  static std::shared_ptr<Engine::Font> semibold;
};

}  // namespace QuarnHalvane::UI
