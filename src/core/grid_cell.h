#pragma once

#include <cstdint>

namespace QuarnHalvane::Core {

// A cell of the colony grid (x is the column, y the row), or a footprint read as width and height.
struct GridCell {
  int32_t x = 0;
  int32_t y = 0;

  friend bool operator==(const GridCell&, const GridCell&) = default;
};

}  // namespace QuarnHalvane::Core
