/*
 * Decides which world map markers carry a caption and where it goes: a rank per marker, a yes or
 * no by zoom, a cap on the number of labels and a search for a free rectangle. The functions work
 * from their arguments alone and keep no state. TryPlace does not record the rectangle it returns,
 * so a caller placing several captions has to add each one to the occupied list, and earlier
 * captions win the space.
 */
#include "ui/screens/world/world_presentation_177_layout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "ui/screens/world/world_map_presentation.h"
#include "ui/screens/world/world_march_presentation.h"

namespace QuarnHalvane::UI {

using Engine::Rect;
using Engine::Vector2;

using namespace std::string_view_literals;

namespace {

// Names show for these from afar; at zoom 13 and less nothing else but the player's own.
bool Landmark(const std::string& kind) { return kind == "centre"sv || kind == "fortress"sv; }

constexpr float FarNameZoom = 13;
constexpr float ViewportInset = 3;
constexpr float CaptionGap = 2;
constexpr float RowStep = 4;

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.XMin() >= outer.XMin() && inner.YMin() >= outer.YMin() && inner.XMax() <= outer.XMax() &&
         inner.YMax() <= outer.YMax();
}

// Touching edges do not overlap.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.XMin() < b.XMax() && a.XMax() > b.XMin() && a.YMin() < b.YMax() && a.YMax() > b.YMin();
}

}  // namespace

// Smaller values matter more. The first match wins, so the player's own colony gets 10 and not a
// colony's 30. The selection is compared by address, so it must point to the same object, not to a
// copy.
int WorldPresentation177Layout::Priority(const Marker& marker, const Marker* selected) {
  if (&marker == selected) return 0;
  if (WorldMapPresentation::IsOwn(marker)) return 10;
  if (marker.Relation177 == WorldMarkerRelation177::Alliance) return 20;
  if (WorldMapPresentation::IsColony(marker)) return 30;
  const std::string& kind = marker.Kind;
  if (kind == "centre"sv) return 40;
  if (kind == "fortress"sv) return 45;
  if (kind == "signal"sv) return 50;
  if (kind == "node"sv) return 55;
  if (kind == "resource"sv) return 70;
  if (kind == "npc"sv) return 80;
  return 90;
}

bool WorldPresentation177Layout::HasName(const Marker& marker, const Marker* selected, float zoom) {
  if (&marker == selected || marker.Relation177 == WorldMarkerRelation177::Own) return true;
  // A zoom that is no number counts as far out.
  const bool far = !(zoom > FarNameZoom);
  // Up close, another player's march has no name, even if its kind is a landmark.
  if (marker.March) return marker.March->Own || (far && Landmark(marker.Kind));
  if (far) return Landmark(marker.Kind);
  const std::string& kind = marker.Kind;
  return WorldMapPresentation::IsColony(marker) || Landmark(kind) || kind == "signal"sv || kind == "node"sv;
}

int WorldPresentation177Layout::LabelBudget(float zoom) {
  switch (WorldMapPresentation::Band(zoom)) {
    case 0:
      return 24;
    case 1:
      return 48;
    default:
      return 64;
  }
}

std::optional<Rect> WorldPresentation177Layout::TryPlace(Rect viewport, Vector2 anchor, Vector2 size,
                                                         std::span<const Rect> occupied, bool important) {
  // NaN makes each comparison below false, so it would slip through the size check.
  if (!Finite(size) || !Finite(anchor) || !Finite(viewport.Position()) || !Finite(viewport.Size())) return std::nullopt;
  const Rect usable(viewport.x + ViewportInset, viewport.y + ViewportInset, viewport.width - 2 * ViewportInset,
                    viewport.height - 2 * ViewportInset);
  // Also guarantees that the clamps below get a lower bound no greater than the upper one, which
  // std::clamp requires.
  if (size.x <= 0 || size.y <= 0 || size.x > usable.width || size.y > usable.height) return std::nullopt;
  const int rows = important ? 3 : 1;
  for (int row = 0; row < rows; ++row) {
    // Later rows move up by the height plus 4: a caption 20 high anchored at y 100 tries tops of
    // 90, 66 and 42.
    Rect candidate(anchor.x - size.x / 2, anchor.y - size.y / 2 - row * (size.y + RowStep), size.x, size.y);
    if (important) {
      candidate.x = std::clamp(candidate.x, usable.XMin(), usable.XMax() - size.x);
      candidate.y = std::clamp(candidate.y, usable.YMin(), usable.YMax() - size.y);
    } else if (!Inside(candidate, usable)) {
      continue;
    }
    // Only the candidate grows, so neighbours keep a gap of at least 2, and exactly 2 is allowed.
    const Rect grown(candidate.x - CaptionGap, candidate.y - CaptionGap, candidate.width + 2 * CaptionGap,
                     candidate.height + 2 * CaptionGap);
    bool free = true;
    for (const Rect& taken : occupied)
      if (Overlaps(grown, taken)) {
        free = false;
        break;
      }
    if (free) return candidate;
  }
  return std::nullopt;
}

}  // namespace QuarnHalvane::UI
