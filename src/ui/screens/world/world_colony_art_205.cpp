/*
 * Decides which model key and detail level a map marker gets; a marker that is no colony, or names
 * another model, keeps the caller's fallback.
 */
#include "ui/screens/world/world_colony_art_205.h"

#include "ui/screens/world/world_map_presentation.h"

namespace QuarnHalvane::UI {

bool WorldColonyArt205::AppliesTo(const WorldAtlasGraphic::Marker& marker) {
  return WorldMapPresentation::IsColony(marker) &&
         (marker.ModelKey.empty() || marker.ModelKey == "Colony" || marker.ModelKey == Key);
}

std::string_view WorldColonyArt205::ResolveModelKey(const WorldAtlasGraphic::Marker& marker,
                                                    std::string_view fallback) {
  return AppliesTo(marker) ? Key : fallback;
}

// NaN fails the comparison, so it gets the coarser 1.
int WorldColonyArt205::LodForZoom(float zoom) { return zoom >= FullDetailZoom ? 0 : 1; }

}  // namespace QuarnHalvane::UI
