#include "combat/combat_setup.h"

#include "combat/combat_errors.h"
#include "combat/standard_combat_ruleset.h"

namespace QuarnHalvane::Combat {

const ICombatRuleset& CombatSetup::EffectiveRuleset() const {
  return Ruleset ? *Ruleset : StandardCombatRuleset::Instance();
}

void CombatSetup::Validate() const {
  if (!Attacker) throw MissingArgumentError("Attacker");
  if (!Defender) throw MissingArgumentError("Defender");
  Attacker->Validate();
  Defender->Validate();
  if (RallyAttack) RallyAttack->Validate(static_cast<int>(Attacker->AllGroups().size()));
  if (Rules) {
    Rules->Validate();
  } else {
    // The defaults are the same for every battle: checked once, without a fresh copy each time.
    static const bool defaultsHold = (CombatRules::Default().Validate(), true);
    static_cast<void>(defaultsHold);
  }
}

}  // namespace QuarnHalvane::Combat
