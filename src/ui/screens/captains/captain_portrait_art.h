#pragma once

#include "ui/hud/host/hud_feature.h"

namespace Engine::UI {
class Image;
class RectTransform;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

class HudContext;

// The captain art of the HUD's captain lists: a captain not owned is greyed, one held only as
// shards sits behind cracked glass, and a sheet that lists captains shows no brand line.
class CaptainPortraitArt final : public HudFeature {
 public:
  explicit CaptainPortraitArt(HudContext& context);

  static void ApplyPortraitStyle(Engine::UI::Image& portrait, bool owned);
  // Lays the glass over the area's "Portrait" image; nothing without one or without its picture.
  static void AddShardGlass(Engine::UI::RectTransform& area);
  void HideBrand();

 private:
  HudContext& context;
};

}  // namespace QuarnHalvane::UI
