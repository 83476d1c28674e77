#pragma once

#include <optional>
#include <span>

#include "engine/math/math_types.h"
#include "ui/screens/world/world_atlas_graphic.h"

namespace QuarnHalvane::UI {

// Ranks the frontier map's markers for drawing, picking and captioning, and places captions
// without overlap.
struct WorldPresentation177Layout {
  using Marker = WorldAtlasGraphic::Marker;

  // Lower is more important: the selected marker 0, the player's own 10, allies 20, other
  // colonies 30, then the centre, fortresses, signal towers, nodes, resources, creatures and
  // the rest. Selected is the view's selected marker, or null.
  static int Priority(const Marker& marker, const Marker* selected);
  // Whether the marker's caption carries its name at the zoom.
  static bool HasName(const Marker& marker, const Marker* selected, float zoom);
  // The most marker captions a frame.
  static int LabelBudget(float zoom);
  // A free rectangle for a caption of the size wanted centred on the anchor: inside the
  // viewport less 3 units, 2 units clear of every occupied rectangle. An important caption is
  // pushed inside and may also go one or two rows lower; an ordinary one that does not fit is
  // dropped. None for a size or point that is not a positive finite number, or too big.
  static std::optional<Engine::Rect> TryPlace(Engine::Rect viewport, Engine::Vector2 anchor, Engine::Vector2 size,
                                              std::span<const Engine::Rect> occupied, bool important);
};

}  // namespace QuarnHalvane::UI
