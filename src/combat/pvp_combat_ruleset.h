#pragma once

#include "combat/combat_ruleset.h"

namespace QuarnHalvane::Combat {

// Attacks between colonies: all due warships of a side fire as one combined salvo, at the
// enemy's front while it has one (or robots), else spread over every enemy warship by health.
class PvpCombatRuleset final : public ICombatRuleset {
 public:
  static const PvpCombatRuleset& Instance();

  const std::string& Name() const override;
  void Begin(CombatState& state) const override;
  void PrepareShipSalvos(CombatState& state, SideState& side, const std::vector<GroupState*>& due, int turn,
                         double time, PendingSalvos& into) const override;
  double DefenceAgainst(const CombatState& state, const SideState& enemy, const GroupState* target) const override;
};

}  // namespace QuarnHalvane::Combat
