#pragma once

#include <string>
#include <vector>

namespace QuarnHalvane::Combat {

class CombatState;
class SideState;
struct GroupState;
class PendingSalvos;

// How a side's ordinary warships fire and which defence protects a target. A ruleset holds no
// state; one shared instance serves any number of battles, on any thread.
class ICombatRuleset {
 public:
  virtual ~ICombatRuleset() = default;

  virtual const std::string& Name() const = 0;
  // Called once after the state is built, before the first instant.
  virtual void Begin(CombatState& state) const = 0;
  // due: the side's ordinary warship groups due now, in group order, never empty from the loop.
  virtual void PrepareShipSalvos(CombatState& state, SideState& side, const std::vector<GroupState*>& due, int turn,
                                 double time, PendingSalvos& into) const = 0;
  virtual double DefenceAgainst(const CombatState& state, const SideState& enemy, const GroupState* target) const = 0;
};

}  // namespace QuarnHalvane::Combat
