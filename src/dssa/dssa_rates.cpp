/*
 * Turns a stage number into hourly rates and one-time clear rewards. XP material follows a
 * reference level and the captain XP table, while metal and crystal follow the material version. A
 * first clear pays a number of hours of those rates set by the stage's type, rounded down.
 */
#include "dssa/dssa_rates.h"

#include <algorithm>
#include <cmath>

#include "captains/captain_experience.h"

namespace QuarnHalvane::Dssa {

// Shared by the whole process and writable, so a changed value holds until ResetUncalibratedRates.
double DssaRates::MetalPerHour = 0;
double DssaRates::CrystalPerHour = 0;

void DssaRates::ResetUncalibratedRates() {
  MetalPerHour = 0;
  CrystalPerHour = 0;
}

int32_t DssaRates::ReferenceLevel(int32_t stage) {
  if (stage < 1) return 1;
  // Rounds 300 * stage / 750 up: stage 3 gives 1.2, so level 2. The 64-bit product keeps large
  // stages from overflowing. Stage 748 would give 300 and is capped at 299.
  const int64_t level = (int64_t{LevelsPerLadder} * stage + DssaStage::MaxStage - 1) / DssaStage::MaxStage;
  return static_cast<int32_t>(std::min<int64_t>(LevelsPerLadder - 1, level));
}

double DssaRates::XpMaterialPerHour(int32_t stage) {
  if (stage < 1) return 0;
  return static_cast<double>(Captains::CaptainExperience::ExperienceToNext(ReferenceLevel(stage))) / HoursPerLevel;
}

// Subtracting 1 keeps a heavy boss in the band it closes: stage 50 is band 0, stage 51 band 1.
int32_t DssaRates::MaterialBand(int32_t stage) { return std::clamp((stage - 1) / DssaStage::HeavyBossInterval, 0, 14); }

double DssaRates::StageMetalPerHour(int32_t stage, int32_t version) {
  if (stage <= 0) return 0;
  if (version == 1) return 500 + 50.0 * MaterialBand(stage);
  if (version == 0) return MetalPerHour;
  return 0;
}

double DssaRates::StageCrystalPerHour(int32_t stage, int32_t version) {
  if (stage <= 0) return 0;
  if (version == 1) return 15 + 1.5 * MaterialBand(stage);
  if (version == 0) return CrystalPerHour;
  return 0;
}

double DssaRates::ClearHours(DssaStageType type) {
  switch (type) {
    case DssaStageType::Boss:
      return BossClearHours;
    case DssaStageType::HeavyBoss:
      return HeavyBossClearHours;
    case DssaStageType::Normal:
      break;
  }
  return NormalClearHours;
}

int64_t DssaRates::FirstClearXpMaterial(int32_t stage) {
  if (!DssaStage::IsValid(stage)) return 0;
  // Stage 1: 100 / 24 * 0.5 = 2.08, paid as 2.
  return static_cast<int64_t>(std::floor(XpMaterialPerHour(stage) * ClearHours(DssaStage::TypeOf(stage))));
}

int64_t DssaRates::FirstClearResource(int32_t stage, double perHour) {
  // Also refuses NaN, which a settable rate could hold.
  if (!DssaStage::IsValid(stage) || !(perHour > 0)) return 0;
  const double amount = std::floor(ClearHours(DssaStage::TypeOf(stage)) * perHour);
  // A rate set absurdly high pays the most an amount can hold rather than an undefined cast.
  return amount >= 9.2e18 ? INT64_MAX : static_cast<int64_t>(amount);
}

int64_t DssaRates::FirstClearMetal(int32_t stage, int32_t version) {
  return FirstClearResource(stage, StageMetalPerHour(stage, version));
}

int64_t DssaRates::FirstClearCrystal(int32_t stage, int32_t version) {
  // Normal stages pay no crystal on a clear, though they have an hourly crystal rate.
  if (DssaStage::TypeOf(stage) == DssaStageType::Normal) return 0;
  return FirstClearResource(stage, StageCrystalPerHour(stage, version));
}

int64_t DssaRates::FirstClearMetal(int32_t stage) { return FirstClearMetal(stage, 0); }
int64_t DssaRates::FirstClearCrystal(int32_t stage) { return FirstClearCrystal(stage, 0); }

}  // namespace QuarnHalvane::Dssa
