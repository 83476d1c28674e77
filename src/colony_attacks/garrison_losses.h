#pragma once

#include <cstdint>

namespace QuarnHalvane::ColonyAttacks {

// What a colony battle did to the defending garrison: hulls kept, damaged, lost for good, and
// robots lost.
struct GarrisonLosses {
  GarrisonLosses() = default;
  GarrisonLosses(int32_t intact, int32_t damaged, int32_t permanent, int32_t robotsLost)
      : Intact(intact), Damaged(damaged), Permanent(permanent), RobotsLost(robotsLost) {}

  int32_t Intact = 0;
  int32_t Damaged = 0;
  int32_t Permanent = 0;
  int32_t RobotsLost = 0;

  bool operator==(const GarrisonLosses&) const = default;
};

}  // namespace QuarnHalvane::ColonyAttacks
