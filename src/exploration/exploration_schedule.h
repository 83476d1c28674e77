#pragma once

#include <cstdint>

namespace QuarnHalvane::Exploration {

// How long a stage run takes and how much of an absence the VIP level lets bank.
class ExplorationSchedule {
 public:
  static constexpr int64_t MissionSeconds = 14'400;

  // The most time away that banks runs; the VIP screen shows it.
  static int64_t CapSecondsFor(int32_t vipLevel);
  static int32_t MaxStoredFor(int32_t vipLevel);
  // 0 below a second, else capped.
  static int64_t BankableSeconds(int64_t elapsed, int32_t vipLevel);
  static int32_t CompletedIn(int64_t elapsed, int32_t vipLevel);
  // The unfinished part of a run, which carries over to the next.
  static int64_t CarrySeconds(int64_t elapsed, int32_t vipLevel);
};

}  // namespace QuarnHalvane::Exploration
