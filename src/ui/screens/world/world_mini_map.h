#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/graphic.h"

namespace QuarnHalvane::UI {

class WorldAtlasGraphic;

// A small schematic of the whole 1000 × 1000 world beside a map view: the regions, the centre,
// the colonies, what the view shows and its centre; expanded it adds the sector grid, the
// fortresses and the signal towers. It mirrors the view and repaints only when the view's
// centre, zoom or presentation revision, or its own size, changed. A tap reports a map point.
class WorldMiniMap final : public Engine::UI::Graphic, public Engine::UI::IPointerClickHandler {
 public:
  WorldAtlasGraphic* View() const { return view.Get(); }
  void SetView(WorldAtlasGraphic* value);
  bool Expanded() const { return expanded; }
  void SetExpanded(bool value);
  // Raised by a tap with the map point under it, (0, 0) to (999, 999).
  std::function<void(Engine::Vector2)> Selected;

  // The frame's check: whether the view or the size moved since the last one, which marks the
  // mesh for rebuilding.
  bool CheckForChange();

  void OnPointerClick(Engine::UI::PointerEventData& data) override;

 protected:
  void Update() override;
  void OnPopulateMesh(Engine::UI::VertexHelper& vertices) override;

 private:
  Engine::Handle<WorldAtlasGraphic> view;
  bool expanded = false;
  Engine::Vector2 lastCentre;
  float lastZoom = 0;
  int64_t lastRevision = -1;
  Engine::Vector2 lastSize;
};

}  // namespace QuarnHalvane::UI
