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
#include "ui/screens/launch/launch_scrim_195.h"

namespace QuarnHalvane::UI {

using Engine::UI::RectTransform;

namespace {

constexpr float DefaultAspect = 0.5625f;
constexpr Engine::Color ScrimColor{0.012f, 0.028f, 0.048f, 1};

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
  auto* fitter = rect.GetGameObject().AddComponent<Engine::UI::AspectRatioFitter>();
  fitter->SetAspectMode(Engine::UI::AspectRatioFitter::Mode::EnvelopeParent);
  const bool sized = texture && texture->textureSize.x > 0 && texture->textureSize.y > 0;
  fitter->SetAspectRatio(sized ? texture->textureSize.x / texture->textureSize.y : DefaultAspect);
  return *image;
}

void LaunchPresentation195::Contrast(RectTransform& parent) {
  Fade(parent, "LowerReadingScrim", 0, 0.43f, WithAlpha(ScrimColor, 0.98f), WithAlpha(ScrimColor, 0));
  Fade(parent, "UpperReadingScrim", 0.73f, 1, WithAlpha(ScrimColor, 0), WithAlpha(ScrimColor, 0.42f));
}

LaunchScrim195& LaunchPresentation195::Fade(RectTransform& parent, std::string name, float bottom, float top,
                                            Engine::Color low, Engine::Color high) {
  RectTransform& rect = UiBuilder::Create(std::move(name), parent);
  rect.SetAnchorMin({0, bottom});
  rect.SetAnchorMax({1, top});
  rect.SetOffsetMin({0, 0});
  rect.SetOffsetMax({0, 0});
  auto* scrim = rect.GetGameObject().AddComponent<LaunchScrim195>();
  scrim->SetRaycastTarget(false);
  scrim->SetLow(low);
  scrim->SetHigh(high);
  return *scrim;
}

RectTransform& LaunchPresentation195::Brand(RectTransform& safe,
                                            const std::shared_ptr<const Engine::Sprite>& fallback) {
  RectTransform& brand = UiBuilder::Create("QuarnBrand195", safe);
  brand.SetAnchorMin({0, 1});
  brand.SetAnchorMax({1, 1});
  brand.SetPivot({0.5f, 1});
  brand.SetAnchoredPosition({0, -22});
  brand.SetSizeDelta({0, 174});

  const Engine::Vector2 topCentre{0.5f, 1};
  RectTransform& emblemRect = UiBuilder::Create("QuarnEmblem", brand);
  Place(emblemRect, topCentre, {52, 52}, {0, -26});
  auto* emblem = emblemRect.GetGameObject().AddComponent<Engine::UI::RawImage>();
  emblem->SetRaycastTarget(false);
  std::shared_ptr<const Engine::Sprite> picture = Emblem();
  if (!picture) picture = fallback;
  Show(*emblem, picture);

  Engine::UI::Text& quarn =
      UiBuilder::Label("Quarn", brand, 19, Gold, Engine::FontStyle::Bold, Engine::UI::TextAnchor::MiddleCenter);
  Place(*quarn.GetRectTransform(), topCentre, {240, 26}, {0, -72});
  quarn.SetText("Q U A R N");

  Engine::UI::Text& title =
      UiBuilder::Label("Title", brand, 34, Ink, Engine::FontStyle::Bold, Engine::UI::TextAnchor::MiddleCenter);
  RectTransform& titleRect = *title.GetRectTransform();
  titleRect.SetAnchorMin({0.06f, 1});
  titleRect.SetAnchorMax({0.94f, 1});
  titleRect.SetPivot({0.5f, 0.5f});
  titleRect.SetAnchoredPosition({0, -104});
  titleRect.SetSizeDelta({0, 44});
  title.SetResizeTextForBestFit(true);
  title.SetResizeTextMinSize(28);
  title.SetResizeTextMaxSize(34);
  title.SetText("HALVANE");

  RectTransform& ruleRect = UiBuilder::Create("BrandRule", brand);
  Place(ruleRect, topCentre, {92, 1}, {0, -136});
  auto* rule = ruleRect.GetGameObject().AddComponent<Engine::UI::Image>();
  rule->SetRaycastTarget(false);
  rule->SetColor(WithAlpha(Gold, 0.55f));
  return brand;
}

void LaunchPresentation195::Show(Engine::UI::RawImage& image, const std::shared_ptr<const Engine::Sprite>& sprite) {
  // An image without a texture would draw a white block over the dark background.
  image.SetTexture(sprite ? sprite->texture : Engine::NoTexture, sprite ? sprite->textureSize : Engine::Vector2{0, 0});
  image.SetEnabled(sprite != nullptr);
}

void LaunchPresentation195::Place(RectTransform& rect, Engine::Vector2 anchor, Engine::Vector2 size,
                                  Engine::Vector2 offset) {
  rect.SetAnchorMin(anchor);
  rect.SetAnchorMax(anchor);
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition(offset);
  rect.SetSizeDelta(size);
}

}  // namespace QuarnHalvane::UI
