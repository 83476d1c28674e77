/*
 * Rejects rally bonuses by throwing at the first mismatch, checking each list's length before its
 * values.
 */
#include "combat/rally_damage_bonuses.h"

#include "combat/combat_errors.h"
#include "combat/damage_calculator.h"

namespace QuarnHalvane::Combat {

void RallyDamageBonuses::Validate(int attackerGroupCount) const {
  if (static_cast<int>(Groups.size()) != attackerGroupCount) {
    throw InvalidArgumentError("Rally bonuses must match attacker group ownership.");
  }
  for (double bonus : Groups) ValidateBonus(bonus);
  ValidateBonus(Robots);
  if (FormationGroups) {
    if (static_cast<int>(FormationGroups->size()) != attackerGroupCount) {
      throw InvalidArgumentError("Formation bonuses must match rally group ownership.");
    }
    for (double bonus : *FormationGroups) FormationRules::ValidateBonus(bonus);
  }
}

void RallyDamageBonuses::ValidateBonus(double value) {
  // NaN fails both comparisons, so the negated form rejects it; testing for below 0 or above
  // Maximum would let it through. Both ends, 0 and 0.1, are accepted.
  if (!(value >= 0 && value <= Maximum)) throw ArgumentOutOfRangeError("value");
}

}  // namespace QuarnHalvane::Combat
