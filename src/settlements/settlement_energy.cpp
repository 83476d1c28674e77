/*
 * Rates a power balance as a ratio from 0 to 1 and prints it; demand of zero or less counts as
 * fully met, so 12.5 against 20 gives 0.625 and 5 against 0 gives 1.
 */
#include "settlements/settlement_energy.h"

#include <algorithm>

#include "engine/text/number_format.h"

namespace QuarnHalvane::Settlements {

double SettlementEnergy::WorkingRatio() const {
  if (TargetDemand <= 0) return 1.0;
  if (Supply <= 0) return 0.0;
  return std::min(1.0, Supply / TargetDemand);
}

bool SettlementEnergy::IsShort() const {
  if (TargetDemand <= 0) return false;
  return Supply <= 0 || WorkingRatio() < 1.0;
}

std::string SettlementEnergy::ToString() const {
  const auto culture = Engine::Culture::Invariant;
  return Engine::FormatNumber(Supply, "0.##", culture) + "/" + Engine::FormatNumber(TargetDemand, "0.##", culture) +
         " = " + Engine::FormatNumber(WorkingRatio(), "P0", culture);
}

}  // namespace QuarnHalvane::Settlements
