/*
 * Prices each level from the band table and walks those prices step by step: upward to sum a
 * total, and down through a bank to find the level it buys. The two walks are inverses, so 220
 * points give level 3 with nothing left.
 */
#include "captains/captain_experience.h"

#include <algorithm>

#include "captains/checked_math.h"

namespace QuarnHalvane::Captains {

int64_t CaptainExperience::ExperienceToNext(int32_t level) {
  if (level < MinLevel || level >= MaxLevel) return 0;
  const CaptainExperienceBand* band = &Bands[0];
  // The bands ascend by start level, so the last match wins: level 52 costs 1100 + 40 = 1140.
  for (const CaptainExperienceBand& candidate : Bands)
    if (candidate.startLevel <= level) band = &candidate;
  return band->base + band->increasePerLevel * (level - band->startLevel);
}

int64_t CaptainExperience::TotalExperienceTo(int32_t level) {
  const int32_t last = std::min(level, MaxLevel);
  int64_t sum = 0;
  for (int32_t at = MinLevel; at < last; ++at) sum = CheckedMath::Add(sum, ExperienceToNext(at));
  return sum;
}

int32_t CaptainExperience::LevelFor(int64_t totalExperience, int64_t& remainder) {
  remainder = 0;
  if (totalExperience < 1) return MinLevel;
  int32_t level = MinLevel;
  int64_t left = totalExperience;
  while (level < MaxLevel && left >= ExperienceToNext(level)) {
    left -= ExperienceToNext(level);
    ++level;
  }
  remainder = left;
  return level;
}

}  // namespace QuarnHalvane::Captains
