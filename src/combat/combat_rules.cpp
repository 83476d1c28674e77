#include "combat/combat_rules.h"

#include <algorithm>
#include <cmath>

#include "combat/combat_errors.h"

namespace QuarnHalvane::Combat {

double CombatRules::RetreatFactorAt(int turnsSinceRetreat) const {
  if (RetreatDamageFactors.empty()) return 0.0;
  const int last = static_cast<int>(RetreatDamageFactors.size()) - 1;
  return RetreatDamageFactors[static_cast<size_t>(std::clamp(turnsSinceRetreat, 0, last))];
}

void CombatRules::Validate() const {
  // Written so that NaN fails every band check, and the battle's time cap stays finite: an
  // endless cap would let fleets that cannot hurt each other fire forever.
  if (!(TurnLengthSeconds > 0) || !std::isfinite(TurnLengthSeconds)) {
    throw InvalidArgumentError("Turn length must be positive.", "TurnLengthSeconds");
  }
  if (MaxTurns < 1) throw InvalidArgumentError("Turn cap must be positive.", "MaxTurns");
  if (!(RetreatHealthRatio >= 0 && RetreatHealthRatio < 1)) {
    throw InvalidArgumentError("Retreat ratio must sit between 0 and 1.", "RetreatHealthRatio");
  }
  if (!std::isfinite(TurnLengthSeconds * static_cast<double>(MaxTurns))) {
    throw InvalidArgumentError("Turn length times the turn cap must be a finite time.", "MaxTurns");
  }
  const auto finite = [](double value, const char* member) {
    if (!std::isfinite(value)) throw InvalidArgumentError("Combat rules must be finite numbers.", member);
  };
  finite(MaxWindowAmplification, "MaxWindowAmplification");
  finite(RpsAdvantage, "RpsAdvantage");
  finite(RpsAdvantageCap, "RpsAdvantageCap");
  for (double factor : RetreatDamageFactors) finite(factor, "RetreatDamageFactors");
}

}  // namespace QuarnHalvane::Combat
