#pragma once

#include <optional>
#include <string>

namespace QuarnHalvane::UI {

class HudSheetHost;

// Where the open sheet's scroll stood, so that a sheet drawn again from scratch comes back to
// the same rows: the content's offset and the first uniquely named row in view, whose new top
// wins over the offset when the rows above it changed height, and the control selected in it.
struct FleetScroll183 {
  float Offset = 0;
  float AnchorTop = 0;
  std::optional<std::string> Anchor;
  // The selected control's path below the content, names joined by "/".
  std::optional<std::string> Selection;

  static FleetScroll183 Capture(const HudSheetHost& sheets);
  // Lays the sheet out first; the offset is clamped to the content's extent.
  static void Restore(const HudSheetHost& sheets, const FleetScroll183& saved);
};

}  // namespace QuarnHalvane::UI
