/*
 * Builds the picture of a speed-up item out of separate interface objects and works out the texts
 * and sizes it needs. Create makes a square holder, fills it with the sprite from Get, then hangs
 * a badge in the corner whose size follows the text from DurationText at the size from
 * BadgeFontSize.
 */
#include "ui/kit/quarn_speedup_art.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/kit/kit_resources.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {

using Engine::UI::RectTransform;

std::shared_ptr<const Engine::Sprite> QuarnSpeedupArt::Get(Economy::SpeedupKind kind) {
  const auto index = static_cast<int32_t>(kind);
  // Checked before the lookup, so -1 or 5 neither indexes KindNames nor reaches the loader.
  if (index < 0 || index >= static_cast<int32_t>(KindNames.size())) return nullptr;
  return KitResources::Load("InventoryIcons/speedup-" + std::string(KindNames[index]));
}

std::string QuarnSpeedupArt::DurationText(int minutes, bool english) {
  // 120 gives "2h" and 90 stays "90m"; 0 and -60 divide evenly too, but fail the first test and
  // stay minutes.
  if (minutes >= 60 && minutes % 60 == 0) return std::to_string(minutes / 60) + (english ? "h" : "sa");
  return std::to_string(minutes) + (english ? "m" : "dk");
}

int QuarnSpeedupArt::BadgeFontSize(float size) {
  // nearbyint rounds halves to even in the default rounding mode.
  const float rounded = std::nearbyint(0.19f * size);
  // Converting NaN, infinity or a value beyond int is undefined, hence the finite test and the cap
  // at 1000 before the cast. A size of 40 gives 7.6, rounds to 8 and is raised to 10.
  return std::isfinite(rounded) ? std::max(10, static_cast<int>(std::min(rounded, 1000.0f))) : 10;
}

RectTransform& QuarnSpeedupArt::Create(RectTransform& parent, std::string name, Economy::SpeedupKind kind, int minutes,
                                       float size, bool english) {
  RectTransform& holder = UiBuilder::Create(std::move(name), parent);
  holder.SetSizeDelta({size, size});

  if (auto picture = Get(kind)) {
    RectTransform& artRect = UiBuilder::Create("SpeedupArt", holder);
    UiBuilder::Stretch(artRect, 0);
    auto* art = artRect.GetGameObject().AddComponent<Engine::UI::Image>();
    art->SetSprite(std::move(picture));
    art->SetPreserveAspect(true);
    art->SetRaycastTarget(false);
  }

  RectTransform& badgeRect = UiBuilder::Create("DurationBadge", holder);
  badgeRect.SetAnchorMin({1, 1});
  badgeRect.SetAnchorMax({1, 1});
  // With pivot and anchors in the same corner, the badge grows left and down when it is sized
  // below.
  badgeRect.SetPivot({1, 1});
  badgeRect.SetAnchoredPosition({-1, -1});
  auto* badge = badgeRect.GetGameObject().AddComponent<Engine::UI::Image>();
  badge->SetSprite(UiBuilder::Rounded());
  badge->SetType(Engine::UI::ImageType::Sliced);
  badge->SetColor(BadgeColor);
  badge->SetRaycastTarget(false);

  Engine::UI::Text& label = UiBuilder::Label("SpeedupDuration", badgeRect, BadgeFontSize(size), DurationColor,
                                             Engine::FontStyle::Bold, Engine::UI::TextAnchor::MiddleCenter);
  label.SetSupportRichText(false);
  // One line however narrow the badge is while it is being sized.
  label.SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
  label.SetText(DurationText(minutes, english));
  UiBuilder::Stretch(*label.GetRectTransform(), 0);
  // Measured last, since the preferred size depends on the font, the overflow mode and the text
  // set above.
  badgeRect.SetSizeDelta({label.PreferredWidth() + 6, label.PreferredHeight() + 2});
  return holder;
}

}  // namespace QuarnHalvane::UI
