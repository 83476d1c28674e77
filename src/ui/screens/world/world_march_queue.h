#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "ui/screens/world/world_atlas_graphic.h"
#include "ui/screens/world/world_march_presentation.h"

namespace Engine::UI {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

// The two buttons at the top left of the frontier map that list the player's own marches,
// travelling ones first and the soonest done first: each shows the caption, the time left (or
// the state once none is left) and a bar of the way behind it. A tap looks at the march close
// up and highlights it. It runs by itself every late frame on the view's layer
// "WorldMarchQueue"; a warm frame changes only what changed and allocates nothing.
class WorldMarchQueue final : public Engine::Behaviour {
 public:
  static constexpr int RowCount = 2;
  // A row tap looks at least this close.
  static constexpr float FocusZoom = 22;
  static constexpr int CaptionSize = 9;
  static constexpr int TimeSize = 11;
  // The time row's size while it shows a state ("Varış doğrulanıyor") instead of a time.
  static constexpr int StateSize = 9;
  static constexpr Engine::Color Background{0.025f, 0.09f, 0.14f, 0.83f};
  static constexpr Engine::Color CaptionColour{0.82f, 0.92f, 0.99f, 1};
  static constexpr Engine::Color TrackColour{0.08f, 0.2f, 0.27f, 1};
  static constexpr Engine::Color HomewardFill{1, 0.72f, 0.26f, 1};
  static constexpr Engine::Color OnwardFill{0.28f, 0.83f, 0.94f, 1};

  struct Row {
    Engine::Handle<Engine::UI::Button> Button;
    Engine::Handle<Engine::UI::Text> Caption;
    Engine::Handle<Engine::UI::Text> Time;
    Engine::Handle<Engine::UI::Image> Fill;
    WorldAtlasGraphic::MarkerRef Marker;
    // What the time text was last written for, so that a still second writes nothing.
    const WorldAtlasGraphic::Marker* shownFor = nullptr;
    int64_t shownRemaining = -1;
    WorldMarchPresentation::State shownState = WorldMarchPresentation::State::Caption;
  };

  WorldAtlasGraphic* View() const { return view.Get(); }
  void SetView(WorldAtlasGraphic* value) { view = value; }
  const std::vector<Row>& Rows() const { return rows; }
  // Fills the rows from the view's markers; the late frame runs it.
  void Refresh();
  // The tap on a row: focus and highlight its march; nothing once the view or the row's march
  // is gone.
  void Tap(int index);
  // Appends the rectangles of the rows shown by the last refresh, in the units of `space`
  // (the captions keep clear of them).
  void ShownRects(const Engine::UI::RectTransform& space, std::vector<Engine::Rect>& into) const;

 protected:
  void LateUpdate() override { Refresh(); }

 private:
  Row& Create(int index);
  void Fill(Row& row, const WorldAtlasGraphic::MarkerRef& marker);

  Engine::Handle<WorldAtlasGraphic> view;
  std::vector<Row> rows;
};

}  // namespace QuarnHalvane::UI
