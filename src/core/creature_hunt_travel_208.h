#pragma once

#include <cstdint>

namespace QuarnHalvane::Core {

// The way out of a creature hunt: close targets skip the base minutes and take a short
// preparation instead, continuous with the ordinary march at 24 squares.
class CreatureHuntTravel208 {
 public:
  static constexpr int32_t Protocol = 1;
  static constexpr double NearRadius = 12.0;
  static constexpr double NearPreparationSeconds = 60.0;

  // 60 s up to 12 squares, rising linearly to 180 s at 24; NaN for a NaN, negative or
  // infinite distance.
  static double PreparationSeconds(double distance);
  static int64_t OutboundSeconds(double distance, double effectiveSpeed, double navigation);
};

}  // namespace QuarnHalvane::Core
