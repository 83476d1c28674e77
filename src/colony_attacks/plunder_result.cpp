/*
 * Sets up a plunder's amounts at zero for each plundered resource and adds up the loot.
 */
#include "colony_attacks/plunder_result.h"

#include <limits>

namespace QuarnHalvane::ColonyAttacks {

PlunderResult::PlunderResult() {
  for (std::string_view resource : PlunderRules::Resources) {
    const std::string id(resource);
    Protected[id] = 0;
    Exposed[id] = 0;
    Entitlement[id] = 0;
    Candidate[id] = 0;
    ActualLoot[id] = 0;
  }
}

int64_t PlunderResult::TotalActualLoot() const {
  int64_t total = 0;
  for (const auto& [resource, units] : ActualLoot) {
    // Compares before adding, since the sum itself could overflow; a negative amount skips the
    // subtraction, which it would overflow.
    if (units > 0 && total > std::numeric_limits<int64_t>::max() - units) return std::numeric_limits<int64_t>::max();
    total += units;
  }
  return total;
}

}  // namespace QuarnHalvane::ColonyAttacks
