#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "ui/screens/world/world_atlas_graphic.h"

namespace Engine::UI {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

class WorldMarchQueue;

// The frontier map's captions: after every frame's updates it picks the markers that matter at
// the zoom (within a budget), places each caption under its marker (or beside its symbol) where
// it overlaps no other, never the player's own colony model and never a chip of the march
// queue, then fills the room left with the sector names. Captions are pooled UI objects that
// take no pointer hits; a frame showing what the last one did only moves and restyles them. It
// lives on the view's layer "WorldLabels".
class WorldAtlasLabels final : public Engine::Behaviour {
 public:
  using Marker = WorldAtlasGraphic::Marker;

  // One pooled caption's parts.
  struct Caption {
    Engine::UI::RectTransform* Root = nullptr;
    Engine::UI::CanvasGroup* Fade = nullptr;
    Engine::UI::Image* Rim = nullptr;
    Engine::UI::Image* Background = nullptr;
    Engine::UI::Image* Accent = nullptr;
    Engine::UI::Text* Name = nullptr;
    Engine::UI::Text* Alliance = nullptr;
    Engine::UI::Image* Badge = nullptr;
    Engine::UI::Text* Prefix = nullptr;
    Engine::UI::Text* Level = nullptr;
    // Where it was shown this frame (view units), and for which marker (none: a sector name).
    Engine::Rect Shown;
    const Marker* For = nullptr;
  };

  WorldAtlasGraphic* View() const;
  void SetView(WorldAtlasGraphic* value);
  int VisibleCount() const { return used; }
  // The shown captions are the first VisibleCount.
  const std::vector<Caption>& Pool() const { return pool; }
  // The rectangles taken in the last frame, in the order they were taken.
  const std::vector<Engine::Rect>& Occupied() const { return occupied; }
  // Decides the captions anew; the late frame runs it.
  void Layout();
  // Where a marker's model is drawn (view units); unset, the view's stage answers.
  std::function<bool(const Marker&, Engine::Rect&)> ModelBounds;

 protected:
  void LateUpdate() override;

 private:
  struct Candidate {
    const Marker* marker = nullptr;
    int priority = 0;
    float distance = 0;
  };
  void CaptionMarker(const Marker& marker);
  void ShowMarker(const Engine::Rect& at, const Marker& marker, bool named, bool important, bool selected, bool own,
                  bool allianceLine, bool badge, float alpha, float height);
  void ShowPlain(const Engine::Rect& at, const std::string& text);
  Caption& Take(const Engine::Rect& at);
  bool BoundsOf(const Marker& marker, Engine::Rect& bounds) const;
  void ReserveChips(WorldAtlasGraphic& shown);

  Engine::Handle<WorldAtlasGraphic> view;
  Engine::Handle<WorldMarchQueue> queue;
  std::vector<Caption> pool;
  std::vector<Candidate> ordered;
  std::vector<Engine::Rect> occupied;
  std::vector<std::string> sectorNames;
  int used = 0;
};

}  // namespace QuarnHalvane::UI
