/*
 * Turns a research level into a tower cap, so level 7 gives 10.
 */
#include "alliance/regional_dominance.h"

#include <algorithm>

namespace QuarnHalvane::Alliance {

int32_t RegionalDominance::TowerLimitFor(int32_t researchLevel) {
  if (researchLevel < 1) return 2;
  return 2 * std::min(researchLevel, MaxLevel) + 2;
}

}  // namespace QuarnHalvane::Alliance
