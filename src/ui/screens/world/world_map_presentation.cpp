/*
 * Turns a marker's kind and the current zoom into drawing decisions, as pure functions that keep
 * no state. Model opacity is derived from symbol opacity, so the two add up to 1 throughout the
 * crossfade. A NaN zoom fails the comparisons it meets and so falls to the far-out result.
 */
#include "ui/screens/world/world_map_presentation.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "ui/screens/world/world_march_presentation.h"

namespace QuarnHalvane::UI {

using namespace std::string_view_literals;

namespace {

// 0 to 1; a NaN counts as 0.
float Unit(float value) { return value > 0 ? std::min(value, 1.0f) : 0.0f; }

}  // namespace

bool WorldMapPresentation::IsColony(const Marker& marker) {
  return marker.Kind == "bot"sv || marker.Kind == "test-player"sv;
}

bool WorldMapPresentation::IsOwn(const Marker& marker) {
  return marker.Relation177 == WorldMarkerRelation177::Own || (marker.March && marker.March->Own);
}

bool WorldMapPresentation::HasSymbol(const Marker& marker) {
  return marker.Kind != "site"sv && marker.Kind != "hq-site"sv && marker.Kind != "water"sv;
}

float WorldMapPresentation::SymbolOpacity(const Marker& marker, float zoom) {
  if (!HasSymbol(marker)) return 0;
  // t runs from 0 at zoom 13 to 1 at zoom 15, and the smoothstep below levels off at both ends. At
  // 13.5, t is 0.25 and the opacity 0.84375.
  const float t = Unit((zoom - (DetailZoom - TransitionWidth / 2)) / TransitionWidth);
  return 1 - (3 * t * t - 2 * t * t * t);
}

float WorldMapPresentation::ModelOpacity(const Marker& marker, float zoom) { return 1 - SymbolOpacity(marker, zoom); }

bool WorldMapPresentation::UsesSymbol(const Marker& marker, float zoom) { return SymbolOpacity(marker, zoom) > 0.001f; }

bool WorldMapPresentation::UsesModel(const Marker& marker, float zoom) { return ModelOpacity(marker, zoom) > 0.001f; }

float WorldMapPresentation::SymbolSize(const Marker& marker, float zoom, bool selected) {
  const bool colony = IsColony(marker);
  float size = 26;
  if (colony || marker.Kind == "npc"sv)
    size = 28;
  else if (marker.Kind == "centre"sv || marker.Kind == "fortress"sv)
    size = 34;
  // Selection does not enlarge a colony. A selected fortress at zoom 10 gets 34 + 2 + 1.5 = 37.5.
  if (selected && !colony) size += 2;
  return size + 3 * Unit((zoom - MinZoom) / 8);
}

float WorldMapPresentation::FitSymbolSize(float nominal, float nearestDistance) {
  // A neighbour at a distance that is no number stands nowhere near.
  if (std::isnan(nearestDistance)) return nominal;
  // The floor of 22 applies to the room left, not to the result, so a smaller nominal size stays
  // as it is.
  return std::min(nominal, std::max(nearestDistance - 2, CrowdedSymbolSize));
}

float WorldMapPresentation::ModelSize(const Marker& marker) {
  if (marker.Kind == "test-fleet"sv) return 2;
  return std::isfinite(marker.WorldSize) ? std::max(marker.WorldSize, 1.0f) : 1.0f;
}

int WorldMapPresentation::Band(float zoom) {
  if (zoom >= NearZoom) return 2;
  return zoom >= DetailZoom ? 1 : 0;
}

float WorldMapPresentation::BorderReveal(float extent) { return std::min(BorderFraction * extent, MaxBorderReveal); }

}  // namespace QuarnHalvane::UI
