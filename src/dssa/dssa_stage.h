/*
 * Checks that a stage number lies on the ladder and derives its type from divisibility, both
 * usable at compile time.
 */
#pragma once

#include <cstdint>

namespace QuarnHalvane::Dssa {

enum class DssaStageType : int32_t {
  Normal = 0,
  // Every 10th stage.
  Boss = 1,
  // Every 50th stage.
  HeavyBoss = 2,
};

// The ladder's 750 stages.
struct DssaStage {
  static constexpr int32_t MinStage = 1;
  static constexpr int32_t MaxStage = 750;
  static constexpr int32_t BossInterval = 10;
  static constexpr int32_t HeavyBossInterval = 50;

  static constexpr bool IsValid(int32_t stage) { return stage >= MinStage && stage <= MaxStage; }
  static constexpr DssaStageType TypeOf(int32_t stage) {
    // Multiples of 50 are also multiples of 10, so this test comes first: 100 is HeavyBoss, while
    // 30 falls through to Boss.
    if (stage % HeavyBossInterval == 0) return DssaStageType::HeavyBoss;
    if (stage % BossInterval == 0) return DssaStageType::Boss;
    return DssaStageType::Normal;
  }
};

}  // namespace QuarnHalvane::Dssa
