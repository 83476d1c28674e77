#pragma once

#include <cstdint>

namespace QuarnHalvane::Core {

// How much tonnage one march may carry. Fleets, logistics, defence and creature scaling all
// size marches with it.
struct MarchCapacityRules {
  static constexpr int32_t BaseCapacity = 1000;
  static constexpr int32_t CapacityPerCommandCenterLevel = 170;
  // The research bonus raises capacity by at most this share.
  static constexpr double MaxResearchBonus = 0.1;

  // 1000 + 170 × (level − 1). Throws Engine::ArgumentOutOfRangeError for "commandCenterLevel" below 1;
  // levels so high that the capacity would leave 32 bits saturate at INT32_MAX.
  static int32_t ForCommandCenterLevel(int32_t commandCenterLevel);
  // ForCommandCenterLevel × (1 + b): b is the bonus rounded to 6 decimals (halves to even),
  // then clamped to 0..0.1; a non-finite bonus counts as 0.
  static double WithResearch(int32_t commandCenterLevel, double researchBonus);
};

}  // namespace QuarnHalvane::Core
