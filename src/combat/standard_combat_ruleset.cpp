/*
 * Supplies the plain rules of a battle: each due group prepares its own salvo through
 * CombatSimulator, and a target's defence is whatever the enemy side reports behind it. The object
 * holds no state, so one shared instance serves every caller.
 */
#include "combat/standard_combat_ruleset.h"

#include "combat/combat_simulator.h"
#include "combat/combat_state.h"

namespace QuarnHalvane::Combat {

const StandardCombatRuleset& StandardCombatRuleset::Instance() {
  static const StandardCombatRuleset instance;
  return instance;
}

const std::string& StandardCombatRuleset::Name() const {
  static const std::string name = "Standard";
  return name;
}

// These rules keep nothing per battle, so there is nothing to set up.
void StandardCombatRuleset::Begin(CombatState&) const {}

void StandardCombatRuleset::PrepareShipSalvos(CombatState& state, SideState& side, const std::vector<GroupState*>& due,
                                              int turn, double time, PendingSalvos& into) const {
  for (GroupState* group : due) {
    CombatSimulator::PrepareGroupSalvo(state, side, *group, turn, time, nullptr, into);
  }
}

double StandardCombatRuleset::DefenceAgainst(const CombatState&, const SideState& enemy,
                                             const GroupState* target) const {
  return enemy.DefenseBehind(target);
}

}  // namespace QuarnHalvane::Combat
