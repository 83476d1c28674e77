#pragma once

#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "engine/ui/graphic.h"

namespace QuarnHalvane::UI {

class WorldAtlasGraphic;

// The chevrons that crawl along the routes of the player's own marches and of the highlighted
// one on the frontier map, drawn over the 3D stage on the view's layer "WorldMarchArrows". It
// takes no pointer hits and rebuilds its mesh every late frame, keeping the mesh's storage.
class WorldMarchArrows final : public Engine::UI::Graphic {
 public:
  // At most this many routes carry chevrons.
  static constexpr int MostRoutes = 16;
  // A projected route shorter than this (view units) gets none.
  static constexpr float ShortestRoute = 4;
  static constexpr float Spacing = 18;
  // View units a second the chevrons crawl forward while the march moves.
  static constexpr float Crawl = 9;
  static constexpr float StrokeWidth = 1.6f;
  static constexpr Engine::Color Incoming{1, 0.32f, 0.22f, 0.85f};
  static constexpr Engine::Color Homeward{1, 0.74f, 0.28f, 0.85f};
  static constexpr Engine::Color Onward{0.33f, 0.88f, 1, 0.85f};

  WorldAtlasGraphic* View() const { return view.Get(); }
  void SetView(WorldAtlasGraphic* value);

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnPopulateMesh(Engine::UI::VertexHelper& vertices) override;

 private:
  Engine::Handle<WorldAtlasGraphic> view;
};

}  // namespace QuarnHalvane::UI
