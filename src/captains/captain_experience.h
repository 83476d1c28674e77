#pragma once

#include <cstdint>

namespace QuarnHalvane::Captains {

// One band of the experience table: from `startLevel` each level costs `base` plus
// `increasePerLevel` for every level into the band.
struct CaptainExperienceBand {
  int32_t startLevel;
  int64_t base;
  int64_t increasePerLevel;
};

// The banded experience table of the experience bank and the ladder's XP rates.
struct CaptainExperience {
  static constexpr int32_t MinLevel = 1;
  static constexpr int32_t MaxLevel = 300;
  static constexpr int64_t TotalToMaxLevel = 4361040;
  static constexpr CaptainExperienceBand Bands[] = {
      {1, 100, 20}, {51, 1100, 40}, {101, 3100, 80}, {151, 7100, 160}, {201, 15100, 320}, {251, 31100, 640},
  };

  // For levels 1 to 299; 0 otherwise.
  static int64_t ExperienceToNext(int32_t level);
  // The experience from level 1 to `level` (at most 300); 0 below level 2.
  static int64_t TotalExperienceTo(int32_t level);
  // The level a banked total reaches and what is left toward the next.
  static int32_t LevelFor(int64_t totalExperience, int64_t& remainder);
};

}  // namespace QuarnHalvane::Captains
