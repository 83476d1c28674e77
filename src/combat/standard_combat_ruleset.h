#pragma once

#include "combat/combat_ruleset.h"

namespace QuarnHalvane::Combat {

// Every group fires its own salvo at its own target; the default of every battle.
class StandardCombatRuleset final : public ICombatRuleset {
 public:
  static const StandardCombatRuleset& Instance();

  const std::string& Name() const override;
  void Begin(CombatState& state) const override;
  void PrepareShipSalvos(CombatState& state, SideState& side, const std::vector<GroupState*>& due, int turn,
                         double time, PendingSalvos& into) const override;
  double DefenceAgainst(const CombatState& state, const SideState& enemy, const GroupState* target) const override;
};

}  // namespace QuarnHalvane::Combat
