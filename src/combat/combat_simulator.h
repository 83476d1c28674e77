#pragma once

#include <limits>
#include <vector>

#include "combat/combat_report.h"
#include "combat/combat_state.h"

namespace QuarnHalvane::Combat {

struct CombatSetup;

// Resolves one fleet battle, jumping from one salvo instant to the next. Every salvo of an
// instant is prepared against the state before the instant and only then landed, so neither
// side shoots first. The same setup always gives the same result.
//
// How the loop keeps its speed without changing a bit. Health changes only when an instant's
// salvos land, so what follows from it (each group's attack and defence, the side totals and
// morale, the windows' watched health) is worked out once after each instant and kept as the
// `Loop...` values of SideState and WindowState, valid only inside Simulate; what is fixed for a
// battle (class multipliers, bonuses, the standard ruleset, which windows read health, which are
// open all battle long) is worked out when the state is built. The walk to the next instant
// visits only standing groups, each side's in fire order: one pass finds the instant, a second
// lists the groups due at it. A salvo takes its slot only once it is sure to fire; a single
// group's salvo, and a battery's with one member due, which equals it, goes to a list of its
// own with its bonus and morale taken as it is prepared, and lands before the others. A side notes
// whether any window of a kind may be armed (wrongly "maybe", never wrongly "no"), so salvos
// skip the armed walk most of the battle; a kind open for every group all battle long is
// "steady" and its uses are counted once at the end. The recorded battles hold every report to
// the bit.
class CombatSimulator {
 public:
  static constexpr double TimeEpsilon = 1e-9;
  static constexpr double AlreadyReported = std::numeric_limits<double>::lowest();
  // Validation refuses intervals of zero or less; a positive but tiny one is raised to this
  // floor, because a battle must stay a bounded number of salvos long.
  static constexpr double MinimumAttackIntervalSeconds = 0.01;

  // The one entry point of the game: simulate, then build the report.
  static CombatReport Run(const CombatSetup& setup);
  // The final battle state. It refers to the setup, which must outlive it.
  static CombatState Simulate(const CombatSetup& setup);
  static CombatState Simulate(const CombatSetup&& setup) = delete;

  // Steps the rulesets share with the loop.
  // Adds to into the salvo of lead, or of the whole battery when there is one; false, adding
  // none, when the group has no target (it is parked) or its salvo is postponed by a target switch.
  static bool PrepareGroupSalvo(CombatState& state, SideState& side, GroupState& lead, int turn, double time,
                                const std::vector<GroupState*>* battery, PendingSalvos& into);
  // A group without a target never fires again.
  static void Park(GroupState& group) { group.NextSalvoTime = std::numeric_limits<double>::max(); }
  static double ClampInterval(double interval);
  // A retreating side's damage, scaled by the factor of the turns since its retreat began.
  static double Withdrawing(const CombatState& state, const SideState& side, int turn, double damage);
  // Aims a group at a class; the first aim of a battle is no switch.
  static void AimAt(GroupState& group, ShipClass targetClass);
};

}  // namespace QuarnHalvane::Combat
