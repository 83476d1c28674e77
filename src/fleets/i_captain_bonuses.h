#pragma once

#include <cmath>
#include <vector>

#include "combat/combat_window.h"
#include "core/captain_definition.h"
#include "core/modifiers/modifier_scope.h"
#include "core/modifiers/modifier_target.h"

namespace QuarnHalvane::Fleets {

// A captain's combat window waiting for the groups it will cover; the snapshot builder expands
// it once the fleet's groups are known.
struct CaptainPendingWindow {
  Core::ModifierScope Scope;
  Core::CaptainWindowData Shape;
  double Value = 0.0;

  Combat::CombatWindow For(int groupIndex, int conditionGroup) const {
    Combat::CombatWindow window;
    window.When = Shape.when;
    window.Cycles = Shape.cycles;
    // An authored threshold that is not a number would fail the battle's validation.
    window.Threshold = std::isfinite(Shape.threshold) ? Shape.threshold : 0.0;
    window.Kind = Shape.effect;
    window.MaxUses = Shape.maxUses;
    window.EarliestSalvo = Shape.earliestSalvo;
    window.SubjectGroup = groupIndex;
    window.ConditionGroup = conditionGroup;
    window.Value = Shape.FactorFor(Value);
    return window;
  }
};

// A captain's effect on a battle snapshot, for one captain or a garrison's leader with its
// supports.
class ICaptainBonuses {
 public:
  virtual ~ICaptainBonuses() = default;
  // Multiplies attack, defence and health together with Multiplier; the snapshot builder caps it.
  virtual double StatMultiplier() const = 0;
  virtual const std::vector<CaptainPendingWindow>& Windows() const = 0;
  virtual double Multiplier(Core::ModifierTarget target, const Core::ModifierQuery& query) const = 0;
  virtual double Share(Core::ModifierTarget target, const Core::ModifierQuery& query) const = 0;
};

}  // namespace QuarnHalvane::Fleets
