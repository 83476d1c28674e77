#pragma once

#include <cstdint>

#include "engine/json/json_fwd.h"
#include "engine/json/json_value.h"
#include "engine/text/decimal.h"

namespace QuarnHalvane::Core {

// The DSSA ladder's saved progress: the highest stage cleared and the idle accrual since the
// last claim. The server alone writes the XP-bottle and material-rate members.
struct DssaProgressState {
  static constexpr int32_t MaxStage = 750;
  static constexpr double MaxAccrualSeconds = 28800;

  int32_t HighestClearedStage = 0;
  // 1 while the XP-bottle conversion is active.
  int32_t XpBottleVersion208 = 0;
  int64_t XpBottleActivatedAt208 = 0;
  // XP accrued under the earlier rules.
  Engine::Decimal LegacyXpDebt208;
  // XP collected toward the next bottle of 1000.
  int64_t XpBottleRemainder208 = 0;
  // 0: XP only; 1: XP, Metal and Energy Crystal.
  int32_t MaterialRateVersion = 0;
  int64_t MaterialActivatedAt = 0;
  double AccruedSeconds = 0;
  double AccruedXpMaterial = 0;
  double AccruedMetal = 0;
  double AccruedCrystal = 0;
  int64_t LastSettlementUnixSeconds = 0;
  bool HasSettled = false;
  int64_t LastSuccessfulClaimUnixSeconds = 0;
  bool HasClaimed = false;

  static DssaProgressState Fresh() { return {}; }

  // A saved "Dssa" section: anything but an object, and every member that does not fit, keeps
  // the defaults with one repair each (the ladder is never a reason to refuse a save). Null
  // reads as a fresh state without a word.
  static DssaProgressState ReadSection(const Engine::Json::Value& section);

  bool operator==(const DssaProgressState&) const = default;
};

const Engine::Json::RecordFields<DssaProgressState>& JsonFields(Engine::Json::Tag<DssaProgressState>);

}  // namespace QuarnHalvane::Core
