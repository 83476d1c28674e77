#pragma once

#include <cstdint>

#include "dssa/dssa_stage.h"

namespace QuarnHalvane::Dssa {

// The ladder's rates and first-clear rewards: pure functions that never fail; stages outside
// the ladder and material versions other than 0 and 1 give 0.
struct DssaRates {
  static constexpr int64_t MaxAccrualSeconds = 28800;
  static constexpr int64_t ClaimIntervalSeconds = 600;
  static constexpr double NormalClearHours = 0.5;
  static constexpr double BossClearHours = 1.5;
  static constexpr double HeavyBossClearHours = 4;
  static constexpr double ParticipantXpShare = 0.2;
  static constexpr int32_t LevelsPerLadder = 300;
  static constexpr int32_t HoursPerLevel = 24;
  static constexpr int32_t MaterialVersion = 1;

  // The uncalibrated rates of material version 0. Nothing in the game sets them.
  static double MetalPerHour;
  static double CrystalPerHour;
  static void ResetUncalibratedRates();

  static int32_t ReferenceLevel(int32_t stage);
  static double XpMaterialPerHour(int32_t stage);
  static int32_t MaterialBand(int32_t stage);
  static double StageMetalPerHour(int32_t stage, int32_t version);
  static double StageCrystalPerHour(int32_t stage, int32_t version);
  static double ClearHours(DssaStageType type);
  static int64_t FirstClearXpMaterial(int32_t stage);
  static int64_t FirstClearResource(int32_t stage, double perHour);
  static int64_t FirstClearMetal(int32_t stage, int32_t version);
  static int64_t FirstClearCrystal(int32_t stage, int32_t version);
  // At the version-0 rates.
  static int64_t FirstClearMetal(int32_t stage);
  static int64_t FirstClearCrystal(int32_t stage);
};

}  // namespace QuarnHalvane::Dssa
