/*
 * Assembles the kit's widgets from engine components. Create makes the bare object; Panel and
 * Label add an image or a text to it, and TextButton and Divider are built on those. The fonts and
 * the rounded sprite are shared statics, so Configure affects only labels built after it. Sizes
 * depend on the canvas scaler found at or above an object at the moment of the call, so a parent
 * should already hang under its canvas when widgets are added to it.
 */
#include "ui/kit/ui_builder.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/colony_hud_theme.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/pixel_texture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "ui/kit/lumora_skin.h"
#include "ui/kit/quarn_button_visual.h"
#include "ui/kit/quarn_window_navigation.h"

namespace QuarnHalvane::UI {

using Engine::GameObject;
using Engine::UI::RectTransform;

namespace {

// Side of the square texture in pixels. The 8 and 24 in MakeRounded are the inner square's edges
// for exactly this size and have to change with it.
constexpr int RoundedSize = 32;

std::shared_ptr<const Engine::Sprite> MakeRounded() {
  Engine::UI::PixelTexture texture;
  texture.name = "UI rounded surface";
  texture.width = RoundedSize;
  texture.height = RoundedSize;
  texture.filter = Engine::TextureFilter::Linear;
  texture.wrap = Engine::UI::TextureWrap::Clamp;
  texture.mipmaps = false;
  texture.rgba.resize(RoundedSize * RoundedSize * 4);
  for (int i = 0; i < RoundedSize; ++i) {
    for (int j = 0; j < RoundedSize; ++j) {
      // Pixel centres lie half a pixel in, which keeps the shape symmetric: the first is at 0.5
      // and the last at 31.5.
      const float x = j + 0.5f;
      const float y = i + 0.5f;
      // Distance outside the inner square 8 … 24, which is opaque.
      const float dx = std::max({8 - x, x - 24, 0.0f});
      const float dy = std::max({8 - y, y - 24, 0.0f});
      // Opaque up to a distance of 7.5 and clear from 8.5, which smooths the curve over one pixel.
      // Pixel (0, 0) is 10.6 away and gets 0; pixel (2, 2) is 7.78 away and gets 0.72, stored as
      // 184. Halfway along a side the distance is at most 7.5, so straight edges stay fully
      // opaque.
      const float alpha = std::clamp(8.5f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      uint8_t* pixel = &texture.rgba[(static_cast<size_t>(i) * RoundedSize + static_cast<size_t>(j)) * 4];
      // White in every pixel, even the clear ones, so that the image colour alone decides the hue
      // and filtering brings no dark fringe into the corners.
      pixel[0] = pixel[1] = pixel[2] = 255;
      pixel[3] = static_cast<uint8_t>(std::lround(alpha * 255));
    }
  }
  // Only the drawing pass reads the pixels from here on.
  texture.readable = false;

  auto sprite = std::make_shared<Engine::Sprite>();
  sprite->texture = Engine::UI::PixelTextures::Add(std::move(texture));
  sprite->textureSize = {RoundedSize, RoundedSize};
  sprite->rect = {0, 0, RoundedSize, RoundedSize};
  // One pixel more than the radius, so the whole curve lies in the unstretched corners and only
  // the opaque middle 14 pixels stretch.
  sprite->border = {9, 9, 9, 9};
  sprite->pixelsPerUnit = 100;
  return sprite;
}

}  // namespace

std::shared_ptr<Engine::Font> UiBuilder::cachedFont;
std::shared_ptr<Engine::Font> UiBuilder::semibold;

void UiBuilder::Configure(const Core::ColonyHudTheme* theme) {
  if (!theme) return;
  // Both fonts are replaced even when the theme lacks one. Without a regular font, Font() falls
  // back to the default again; without a semibold one, bold labels use the regular font in bold
  // style.
  cachedFont = theme->regular;
  semibold = theme->semibold;
}

const std::shared_ptr<Engine::Font>& UiBuilder::Font() {
  // The fallback is stored in the same slot as a configured font, and a later Configure replaces
  // it.
  if (!cachedFont) cachedFont = Engine::UI::Text::DefaultFont();
  return cachedFont;
}

Engine::UI::Text& UiBuilder::WindowHeader(RectTransform& parent, const std::string& title, std::function<void()> back,
                                          std::function<void()> close, const std::string& closeButtonId) {
  return QuarnWindowNavigation::Header(parent, title, std::move(back), std::move(close), closeButtonId);
}

Engine::UI::Text& UiBuilder::Label(std::string name, RectTransform& parent, int fontSize, Engine::Color color,
                                   Engine::FontStyle style, Engine::UI::TextAnchor alignment) {
  RectTransform& rect = Create(std::move(name), parent);
  auto* text = rect.GetGameObject().AddComponent<Engine::UI::Text>();
  const bool useSemibold = style == Engine::FontStyle::Bold && semibold;
  text->SetFont(useSemibold ? semibold : Font());
  // The size is settled once, from the parent's canvas; moving the label to another canvas later
  // does not adjust it.
  text->SetFontSize(LabelFontSize(parent.GetGameObject(), fontSize));
  // The semibold face already carries the weight, so bold style on top would thicken it twice.
  text->SetFontStyle(useSemibold ? Engine::FontStyle::Normal : style);
  text->SetColor(color);
  text->SetAlignment(alignment);
  text->SetSupportRichText(true);
  text->SetHorizontalOverflow(Engine::HorizontalWrapMode::Wrap);
  text->SetVerticalOverflow(Engine::VerticalWrapMode::Overflow);
  text->SetRaycastTarget(false);
  return *text;
}

Engine::UI::Button& UiBuilder::TextButton(std::string name, RectTransform& parent, Engine::Color background,
                                          Engine::Color foreground, int fontSize, Engine::UI::Text** caption) {
  // Copied before the name is moved into Panel, since the check for "close" further down still
  // needs it.
  std::string lowered = name;
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  Engine::UI::Image& face = Panel(std::move(name), parent, background);
  GameObject& object = face.GetGameObject();
  auto* button = object.AddComponent<Engine::UI::Button>();
  button->SetTargetGraphic(&face);
  button->SetTransition(Engine::UI::Transition::ColorTint);
  // A copy is edited and set back, so fields not named here keep the button's defaults. White as
  // the normal tint leaves the face in its background colour.
  Engine::UI::ColorBlock colors = button->Colors();
  colors.normalColor = {1, 1, 1, 1};
  colors.highlightedColor = {1.15f, 1.15f, 1.15f, 1};
  colors.pressedColor = {0.8f, 0.8f, 0.8f, 1};
  colors.disabledColor = {0.8f, 0.85f, 0.9f, 1};
  colors.fadeDuration = 0.05f;
  button->SetColors(colors);

  Engine::UI::Text& label = Label("Caption", *face.GetRectTransform(), fontSize, foreground, Engine::FontStyle::Bold,
                                  Engine::UI::TextAnchor::MiddleCenter);
  Stretch(*label.GetRectTransform(), 12);
  // Needs the finished caption as well as the button, so it follows both.
  QuarnButtonVisual::Apply(*button, &label);
  // The word may stand anywhere in the name, so naming an object also decides whether it gets the
  // popup behaviour.
  if (lowered.find("close") != std::string::npos) object.AddComponent<PopupNavigation>();
  if (caption) *caption = &label;
  return *button;
}

RectTransform& UiBuilder::Create(std::string name, RectTransform& parent) {
  GameObject* object = GameObject::Create(std::move(name), &parent.GetGameObject());
  return RectTransform::Require(*object);
}

void UiBuilder::Stretch(RectTransform& rect, float padding) {
  // With the anchors on the parent's opposite corners, the offsets act as insets, hence the
  // negative upper one. A padding of 12 in a 100 × 40 parent leaves 76 × 16.
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetOffsetMin({padding, padding});
  rect.SetOffsetMax({-padding, -padding});
}

const std::shared_ptr<const Engine::Sprite>& UiBuilder::Rounded() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid.
  static const std::shared_ptr<const Engine::Sprite> rounded = MakeRounded();
  return rounded;
}

float UiBuilder::ReferenceWidth(const GameObject& object) {
  const auto* scaler = Engine::UI::CanvasScaler::InParent(object);
  return scaler ? scaler->ReferenceResolution().x : 0;
}

int UiBuilder::LabelFontSize(const GameObject& parent, int requested) {
  // On a 1080-wide canvas 14 becomes 36 while 40 stays 40; on a 390-wide one 14 stays 14. Larger
  // requests skip the search for a scaler.
  return requested <= WideMinimumFontSize && IsWide(parent) ? WideMinimumFontSize : requested;
}

float UiBuilder::Scale(const GameObject& object) {
  const auto* scaler = Engine::UI::CanvasScaler::InParent(object);
  // A width of 1080 gives about 2.77. The fallback is 1, not ReferenceWidth's 0, so that sizes
  // multiplied by the scale do not vanish.
  return scaler ? scaler->ReferenceResolution().x / HudReferenceWidth : 1;
}

Engine::UI::Image& UiBuilder::Panel(std::string name, RectTransform& parent, Engine::Color color) {
  RectTransform& rect = Create(std::move(name), parent);
  auto* image = rect.GetGameObject().AddComponent<Engine::UI::Image>();
  image->SetSprite(Rounded());
  image->SetType(Engine::UI::ImageType::Sliced);
  image->SetColor(color);
  image->SetRaycastTarget(true);
  // Runs after the sprite, type and colour are set, so whatever the skin changes is what remains.
  LumoraSkin::Surface(*image);
  return *image;
}

Engine::UI::Image& UiBuilder::Divider(std::string name, RectTransform& parent, Engine::Color color, float thickness) {
  Engine::UI::Image& image = Panel(std::move(name), parent, color);
  // Undoes the pointer catching that Panel switches on.
  image.SetRaycastTarget(false);
  FixedHeight(image.GetGameObject(), thickness);
  return image;
}

Engine::UI::LayoutElement& UiBuilder::FixedHeight(GameObject& object, float height) {
  // The button must be on the object before this call, or the minimum is not applied. On a wide
  // canvas a button asked to be 44 high becomes 122, while a divider, having no button, keeps its
  // thickness.
  if (object.GetComponent<Engine::UI::Button>() && IsWide(object)) height = std::max(height, WideMinimumButtonHeight);
  auto* element = object.GetComponent<Engine::UI::LayoutElement>();
  // An existing layout element is reused, so repeated calls update the height instead of stacking
  // components.
  if (!element) element = object.AddComponent<Engine::UI::LayoutElement>();
  element->SetMinHeight(height);
  element->SetPreferredHeight(height);
  element->SetFlexibleHeight(0);
  return *element;
}

Engine::UI::ScrollRect& UiBuilder::ScrollColumn(GameObject& viewport) {
  auto* scroll = viewport.AddComponent<Engine::UI::ScrollRect>();
  scroll->SetMovementType(Engine::UI::ScrollRect::MovementType::Clamped);
  scroll->SetWheelRows(WheelRows);
  return *scroll;
}

Engine::UI::VerticalLayoutGroup& UiBuilder::VerticalGroup(GameObject& object, float spacing,
                                                          const Engine::UI::RectOffset& padding) {
  auto* group = object.AddComponent<Engine::UI::VerticalLayoutGroup>();
  group->SetSpacing(spacing);
  group->SetPadding(padding);
  group->SetChildControlWidth(true);
  group->SetChildControlHeight(true);
  group->SetChildForceExpandWidth(true);
  // Rows keep their own heights instead of sharing out the spare space, and the alignment below
  // packs them at the top.
  group->SetChildForceExpandHeight(false);
  group->SetChildAlignment(Engine::UI::TextAnchor::UpperLeft);
  return *group;
}

Engine::UI::HorizontalLayoutGroup& UiBuilder::HorizontalGroup(GameObject& object, float spacing,
                                                              const Engine::UI::RectOffset& padding) {
  auto* group = object.AddComponent<Engine::UI::HorizontalLayoutGroup>();
  group->SetSpacing(spacing);
  group->SetPadding(padding);
  group->SetChildControlWidth(true);
  group->SetChildControlHeight(true);
  // The mirror of VerticalGroup: items keep their own widths and fill the row's height.
  group->SetChildForceExpandWidth(false);
  group->SetChildForceExpandHeight(true);
  group->SetChildAlignment(Engine::UI::TextAnchor::MiddleLeft);
  return *group;
}

}  // namespace QuarnHalvane::UI
