/*
 * Puts the launch picture together as a tree of UI objects. The functions keep no state of their
 * own: the caller passes a parent, gets new children under it and may go on adjusting what is
 * returned. Contrast makes its two gradients through Fade, Brand lays out its parts through Place,
 * and Artwork and Brand both hand their picture to Show, which copes with a null sprite.
 */
#include "ui/screens/launch/launch_presentation_195.h"

#include "engine/core/game_object.h"
#include "engine/render/font.h"
#include "engine/render/sprite_mesh.h"
#include "engine/render/text_anchor.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/kit/kit_resources.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_placement.h"
#include "ui/screens/launch/launch_scrim_195.h"

namespace QuarnHalvane::UI {

using Engine::UI::RectTransform;

namespace {

// Width over height, 9:16 upright, for a picture that is missing or reports no size.
constexpr float DefaultAspect = 0.5625f;
constexpr Engine::Color ScrimColor{0.012f, 0.028f, 0.048f, 1};
// The reading scrims: the lower from the bottom to this height, the upper from this to the top.
constexpr float Bottom = 0;
// Between the two fractions the picture stays uncovered: on a parent 1000 high the scrims cover 0
// to 430 and 730 to 1000.
constexpr float LowerScrimTop = 0.43f;
constexpr float UpperScrimBottom = 0.73f;
constexpr float Top = 1;
// A scrim spans the parent's width between its bottom and top fractions.
constexpr UiPlacement ScrimBand = UiPlacement::Fill();

// The brand block, 174 high, hangs 22 below the top of the safe area across its width; its lines
// are centred on its top edge, one below the other.
constexpr Engine::Vector2 TopCentre{0.5f, 1};
constexpr Engine::Vector2 Middle{0.5f, 0.5f};
// The anchors span the width, so a size of 0 across means exactly the parent's width; down the
// page they coincide, so 174 is the height itself.
constexpr LaunchPresentation195::Pin BrandBlock{{0, 1}, {1, 1}, TopCentre, {0, -22}, {0, 174}};
// With the pivot in the middle, the position is the centre: 26 down and 52 high puts the emblem
// from 0 to 52 below the block's top. The title, 104 down and 44 high, runs from 82 to 126.
constexpr LaunchPresentation195::Pin EmblemPin{TopCentre, TopCentre, Middle, {0, -26}, {52, 52}};
constexpr LaunchPresentation195::Pin QuarnLine{TopCentre, TopCentre, Middle, {0, -72}, {240, 26}};
constexpr LaunchPresentation195::Pin TitleLine{{0.06f, 1}, {0.94f, 1}, Middle, {0, -104}, {0, 44}};
constexpr LaunchPresentation195::Pin RulePin{TopCentre, TopCentre, Middle, {0, -136}, {92, 1}};

// Works on its own copy, so the shared colour constants stay as they are.
Engine::Color WithAlpha(Engine::Color color, float alpha) {
  color.a = alpha;
  return color;
}

}  // namespace

std::shared_ptr<const Engine::Sprite> LaunchPresentation195::Poster() { return KitResources::Load(PosterResource); }

std::shared_ptr<const Engine::Sprite> LaunchPresentation195::Emblem() { return KitResources::Load(EmblemResource); }

Engine::UI::Image& LaunchPresentation195::Surface(std::string name, RectTransform& parent, Engine::Color color) {
  RectTransform& rect = UiBuilder::Create(std::move(name), parent);
  auto* image = rect.GetGameObject().AddComponent<Engine::UI::Image>();
  image->SetSprite(UiBuilder::Rounded());
  image->SetType(Engine::UI::ImageType::Sliced);
  image->SetColor(color);
  return *image;
}

Engine::UI::RawImage& LaunchPresentation195::Artwork(RectTransform& parent, std::string name,
                                                     const std::shared_ptr<const Engine::Sprite>& texture) {
  RectTransform& rect = UiBuilder::Create(std::move(name), parent);
  UiBuilder::Stretch(rect, 0);
  auto* image = rect.GetGameObject().AddComponent<Engine::UI::RawImage>();
  image->SetRaycastTarget(false);
  Show(*image, texture);
  // Enveloping covers the parent and lets the excess hang over: at 0.5625 in a parent of 1080 by
  // 2400, the picture becomes 1350 by 2400, 135 over on either side.
  auto* fitter = rect.GetGameObject().AddComponent<Engine::UI::AspectRatioFitter>();
  fitter->SetAspectMode(Engine::UI::AspectRatioFitter::Mode::EnvelopeParent);
  // Both sides must be positive, which also keeps a zero height out of the division.
  const bool sized = texture && texture->textureSize.x > 0 && texture->textureSize.y > 0;
  fitter->SetAspectRatio(sized ? texture->textureSize.x / texture->textureSize.y : DefaultAspect);
  return *image;
}

void LaunchPresentation195::Contrast(RectTransform& parent) {
  // Both ends share one RGB and differ in alpha alone, so the band fades out without shifting in
  // hue.
  Fade(parent, "LowerReadingScrim", Bottom, LowerScrimTop, WithAlpha(ScrimColor, 0.98f), WithAlpha(ScrimColor, 0));
  Fade(parent, "UpperReadingScrim", UpperScrimBottom, Top, WithAlpha(ScrimColor, 0), WithAlpha(ScrimColor, 0.42f));
}

LaunchScrim195& LaunchPresentation195::Fade(RectTransform& parent, std::string name, float bottom, float top,
                                            Engine::Color low, Engine::Color high) {
  RectTransform& rect = UiBuilder::Create(std::move(name), parent);
  // A copy of the fill placement keeps its horizontal values; the vertical anchors are replaced by
  // the band's fractions.
  UiPlacement band = ScrimBand;
  band.anchorMin.y = bottom;
  band.anchorMax.y = top;
  band.ApplyTo(rect);
  auto* scrim = rect.GetGameObject().AddComponent<LaunchScrim195>();
  scrim->SetRaycastTarget(false);
  scrim->SetLow(low);
  scrim->SetHigh(high);
  return *scrim;
}

RectTransform& LaunchPresentation195::Brand(RectTransform& safe,
                                            const std::shared_ptr<const Engine::Sprite>& fallback) {
  RectTransform& brand = UiBuilder::Create("QuarnBrand195", safe);
  Place(brand, BrandBlock);

  RectTransform& emblemRect = UiBuilder::Create("QuarnEmblem", brand);
  Place(emblemRect, EmblemPin);
  auto* emblem = emblemRect.GetGameObject().AddComponent<Engine::UI::RawImage>();
  emblem->SetRaycastTarget(false);
  std::shared_ptr<const Engine::Sprite> picture = Emblem();
  // With the fallback null as well, Show turns the emblem off and the lines below keep their
  // places.
  if (!picture) picture = fallback;
  Show(*emblem, picture);

  Engine::UI::Text& quarn =
      UiBuilder::Label("Quarn", brand, 19, Gold, Engine::FontStyle::Bold, Engine::UI::TextAnchor::MiddleCenter);
  Place(*quarn.GetRectTransform(), QuarnLine);
  quarn.SetText("Q U A R N");

  Engine::UI::Text& title =
      UiBuilder::Label("Title", brand, 34, Ink, Engine::FontStyle::Bold, Engine::UI::TextAnchor::MiddleCenter);
  Place(*title.GetRectTransform(), TitleLine);
  // The title's width follows the block, so on a narrow one the font may shrink from 34 down to
  // 28.
  title.SetResizeTextForBestFit(true);
  title.SetResizeTextMinSize(28);
  title.SetResizeTextMaxSize(34);
  title.SetText("HALVANE");

  RectTransform& ruleRect = UiBuilder::Create("BrandRule", brand);
  Place(ruleRect, RulePin);
  auto* rule = ruleRect.GetGameObject().AddComponent<Engine::UI::Image>();
  rule->SetRaycastTarget(false);
  rule->SetColor(WithAlpha(Gold, 0.55f));
  return brand;
}

void LaunchPresentation195::Show(Engine::UI::RawImage& image, const std::shared_ptr<const Engine::Sprite>& sprite) {
  // An image without a texture would draw a white block over the dark background.
  image.SetTexture(sprite ? sprite->texture : Engine::NoTexture, sprite ? sprite->textureSize : Engine::Vector2{0, 0});
  // Set in both directions, so an image turned off earlier comes back once it is given a sprite.
  image.SetEnabled(sprite != nullptr);
}

// Overwrites all five values, so nothing is left of the placement a label was created with.
void LaunchPresentation195::Place(RectTransform& rect, const Pin& pin) {
  rect.SetAnchorMin(pin.anchorMin);
  rect.SetAnchorMax(pin.anchorMax);
  rect.SetPivot(pin.pivot);
  rect.SetAnchoredPosition(pin.position);
  rect.SetSizeDelta(pin.size);
}

}  // namespace QuarnHalvane::UI
