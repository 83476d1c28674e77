#pragma once

#include "ui/screens/world/world_atlas_graphic.h"

namespace QuarnHalvane::UI {

// How the frontier map presents a marker at a zoom: far out a flat symbol, close up a 3D model,
// crossfading between zoom 13 and 15; the symbol and model sizes; how far the view may pan past
// the world's edge. The view, the symbols, the captions and the stage all read these, so a
// marker fades alike in every layer. A zoom that is not a number counts as far out.
struct WorldMapPresentation {
  using Marker = WorldAtlasGraphic::Marker;

  static constexpr float MinZoom = 6;
  static constexpr float MaxZoom = 30;
  // Shows the player's colony or a target up close.
  static constexpr float HomeZoom = 22;
  // The middle of the crossfade.
  static constexpr float DetailZoom = 14;
  static constexpr float NearZoom = 22;
  static constexpr float TransitionWidth = 2;
  static constexpr float MaxBorderReveal = 64;
  static constexpr float BorderFraction = 0.35f;
  // The smallest a crowded symbol shrinks to.
  static constexpr float CrowdedSymbolSize = 22;

  static bool IsColony(const Marker& marker);
  // The player's own colony, or the player's own march.
  static bool IsOwn(const Marker& marker);
  static bool HasSymbol(const Marker& marker);
  static float SymbolOpacity(const Marker& marker, float zoom);
  static float ModelOpacity(const Marker& marker, float zoom);
  static bool UsesSymbol(const Marker& marker, float zoom);
  static bool UsesModel(const Marker& marker, float zoom);
  // UI units.
  static float SymbolSize(const Marker& marker, float zoom, bool selected);
  // The nominal size, shrunk to keep a gap from the nearest neighbour, but never below 22.
  static float FitSymbolSize(float nominal, float nearestDistance);
  // Cells.
  static float ModelSize(const Marker& marker);
  // 0 far, 1 middle, 2 near.
  static int Band(float zoom);
  static float BorderReveal(float extent);
};

}  // namespace QuarnHalvane::UI
