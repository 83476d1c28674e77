#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "colony_attacks/plunder_rules.h"
#include "core/save/pvp_report_save_data.h"

namespace QuarnHalvane::ColonyAttacks {

// Why a plunder took nothing: the battle report saves the same values.
using PlunderZeroReason = Core::PlunderZeroReason;

using ResourceUnits = std::map<std::string, int64_t, std::less<>>;

// One plunder's quote with every step on the way, for the battle reports. Every map holds the
// four plundered resources from the start.
struct PlunderResult {
  PlunderResult();

  bool EligibleOutcome = false;
  double RepeatShare = 0;
  int32_t LedgerCountBefore = 0;
  int32_t LedgerCountAfter = 0;
  double SurvivingCargoCapacity = 0;
  ResourceAmounts Protected;
  ResourceAmounts Exposed;
  ResourceAmounts Entitlement;
  ResourceAmounts Candidate;
  ResourceUnits ActualLoot;
  PlunderZeroReason ZeroReason = PlunderZeroReason::None;

  // Saturates rather than wraps.
  int64_t TotalActualLoot() const;
  bool Plundered() const { return TotalActualLoot() > 0; }
};

}  // namespace QuarnHalvane::ColonyAttacks
