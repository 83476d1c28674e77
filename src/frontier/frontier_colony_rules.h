#pragma once

#include <cstdint>

namespace QuarnHalvane::Frontier {

// The ground a frontier colony takes: a footprint of 4 inside a clear square of 6.
class FrontierColonyRules {
 public:
  static constexpr int32_t Footprint = 4;
  static constexpr int32_t Reserve = 6;

  // Whether an object keeping a square of `otherReserve` around (x, y) comes within the
  // colony's reserve (strict on both axes).
  static bool Overlaps(double colonyX, double colonyY, double x, double y, double otherReserve);
};

}  // namespace QuarnHalvane::Frontier
