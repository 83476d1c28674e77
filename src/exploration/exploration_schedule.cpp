/*
 * Turns time away into whole stage runs and a remainder, both taken from the same capped seconds,
 * so time beyond the VIP cap is lost to both.
 */
#include "exploration/exploration_schedule.h"

#include <algorithm>

namespace QuarnHalvane::Exploration {

int64_t ExplorationSchedule::CapSecondsFor(int32_t vipLevel) {
  if (vipLevel < 4) return 28'800;
  if (vipLevel < 7) return 36'000;
  if (vipLevel < 12) return 43'200;
  return 57'600;
}

// Matches the whole runs that fit in CapSecondsFor: 36,000 / 14,400 is 2.5, hence still 2 for
// levels 4 to 6. Change both together.
int32_t ExplorationSchedule::MaxStoredFor(int32_t vipLevel) {
  if (vipLevel < 7) return 2;
  if (vipLevel < 12) return 3;
  return 4;
}

int64_t ExplorationSchedule::BankableSeconds(int64_t elapsed, int32_t vipLevel) {
  if (elapsed < 1) return 0;
  return std::min(elapsed, CapSecondsFor(vipLevel));
}

int32_t ExplorationSchedule::CompletedIn(int64_t elapsed, int32_t vipLevel) {
  return static_cast<int32_t>(BankableSeconds(elapsed, vipLevel) / MissionSeconds);
}

int64_t ExplorationSchedule::CarrySeconds(int64_t elapsed, int32_t vipLevel) {
  return BankableSeconds(elapsed, vipLevel) % MissionSeconds;
}

}  // namespace QuarnHalvane::Exploration
