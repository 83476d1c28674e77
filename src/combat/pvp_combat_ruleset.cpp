/*
 * Gathers all due groups of one side into a single pending salvo. PrepareShipSalvos sums their
 * attack, then hands the Volley to AimAtFrontline, or to Engage when the enemy has neither a
 * standing frontline nor robots holding the line. Both fill the same salvo and note the windows
 * they read in the volley, which is settled only after aiming. Engage relies on the composition
 * factors that Begin stores, so Begin has to run first.
 */
#include "combat/pvp_combat_ruleset.h"

#include <algorithm>

#include "combat/combat_simulator.h"
#include "combat/combat_state.h"
#include "combat/damage_calculator.h"

namespace QuarnHalvane::Combat {

namespace {

// What the combined salvo of one instant carries into aiming.
struct Volley {
  CombatState& state;
  SideState& side;
  SideState& enemy;
  // Refers to the caller's list, so a Volley must not outlive that call, and the uses of front()
  // need at least one shooter.
  const std::vector<GroupState*>& shooters;
  double attack = 0.0;
  double amplify = 1.0;
  int turn = 0;
  double time = 0.0;
  TouchedWindows touched;
};

double Withdrawing(const Volley& v, double damage) {
  return CombatSimulator::Withdrawing(v.state, v.side, v.turn, damage);
}

// No switch delay under this ruleset.
void AimEvery(const std::vector<GroupState*>& shooters, ShipClass targetClass) {
  for (GroupState* shooter : shooters) CombatSimulator::AimAt(*shooter, targetClass);
}

// The shooters and their shares are in the salvo already.
void FillShooters(const Volley& v, PendingSalvo& salvo) { salvo.Shooter = v.shooters.front(); }

bool AimAtFrontline(Volley& v, const ICombatRuleset& ruleset, PendingSalvo& salvo) {
  GroupState* target = v.enemy.TargetFor(v.shooters.front()->Snapshot->ShipClass);
  // With nothing to aim at, false tells PrepareShipSalvos to drop the salvo it has already added.
  if (!target) {
    for (GroupState* shooter : v.shooters) CombatSimulator::Park(*shooter);
    return false;
  }
  AimEvery(v.shooters, target->Snapshot->ShipClass);
  const double defence = ruleset.DefenceAgainst(v.state, v.enemy, target);
  const double base = DamageCalculator::SalvoDamage(v.attack, defence, 1.0, target->Snapshot->DamageReduction);
  const double taken =
      CombatWindows::Read(v.state, v.enemy, target->GroupIndex, WindowEffect::DamageTakenFactor, v.time, v.touched);
  const double negate =
      CombatWindows::ReadArmed(v.enemy, target->GroupIndex, WindowEffect::NegateNextSalvoDamage, v.touched);
  FillShooters(v, salvo);
  salvo.Target = target;
  salvo.Damage = Withdrawing(v, base * taken * v.amplify * negate);
  // Composition plays no part here: its factor is neither multiplied in nor recorded, and
  // RpsAdvantageApplied stays as it was.
  salvo.RpsMultiplier = 1.0;
  return true;
}

bool Engage(Volley& v, const ICombatRuleset& ruleset, PendingSalvo& salvo) {
  std::vector<SpreadHit>& targets = salvo.Spread;
  for (GroupState& group : v.enemy.Groups) {
    if (!group.IsDestroyed() && CompositionRps::IsOrdinaryWarship(group.Snapshot->ShipClass)) {
      targets.push_back({&group, 0.0, 0.0});
    }
  }
  if (targets.empty()) return AimAtFrontline(v, ruleset, salvo);
  const double defence = v.enemy.OrdinaryWarshipDefense() + v.enemy.Robots.CurrentDefense();
  // A side without attack passes nothing, also when the enemy's defence is negative.
  const double pass = v.attack <= 0 || v.attack + defence <= 0 ? 0.0 : v.attack / (v.attack + defence);
  const double rps =
      v.state.CompositionRpsFor(v.side.SideIndex) *
      CombatWindows::Read(v.state, v.side, v.shooters.front()->GroupIndex, WindowEffect::RpsFactor, v.time, v.touched);
  // The attack factors of this volley have been read by now, so an AttackFactor window waiting for
  // this flag can raise a later salvo at the earliest.
  if (rps > 1) v.side.RpsAdvantageApplied = true;
  const double damage = Withdrawing(v, pass * v.attack * rps * v.amplify);
  AimEvery(v.shooters, targets.front().Target->Snapshot->ShipClass);
  double healthSum = 0.0;
  for (const SpreadHit& hit : targets) healthSum += hit.Target->Health;
  for (SpreadHit& hit : targets) {
    const GroupState& target = *hit.Target;
    // Health 300 and 100 give shares 0.75 and 0.25. The equal split avoids dividing by a health
    // sum of zero.
    hit.Share = healthSum <= 0 ? 1.0 / static_cast<double>(targets.size()) : target.Health / healthSum;
    // Kept apart from Share, so the shares still add up to 1 and one target's windows leave the
    // portions of the others unchanged.
    hit.Scale =
        CombatWindows::Read(v.state, v.enemy, target.GroupIndex, WindowEffect::DamageTakenFactor, v.time, v.touched) *
        CombatWindows::ReadArmed(v.enemy, target.GroupIndex, WindowEffect::NegateNextSalvoDamage, v.touched);
  }
  FillShooters(v, salvo);
  salvo.Target = targets.front().Target;
  salvo.Damage = damage;
  salvo.RpsMultiplier = rps;
  return true;
}

}  // namespace

const PvpCombatRuleset& PvpCombatRuleset::Instance() {
  static const PvpCombatRuleset instance;
  return instance;
}

const std::string& PvpCombatRuleset::Name() const {
  static const std::string name = "Pvp";
  return name;
}

void PvpCombatRuleset::Begin(CombatState& state) const {
  // The factor depends on the direction, so each side gets its own, such as 1.25 for one and 0.75
  // for the other.
  state.SetCompositionRps(CompositionRps::Between(state.Attacker(), state.Defender(), state.Rules),
                          CompositionRps::Between(state.Defender(), state.Attacker(), state.Rules));
}

double PvpCombatRuleset::DefenceAgainst(const CombatState&, const SideState& enemy, const GroupState* target) const {
  // An ordinary warship behind the front gets the same defence sum that Engage uses. Frontline
  // groups, other classes and a null target go to DefenseBehind.
  if (target && !target->Snapshot->IsFrontline && CompositionRps::IsOrdinaryWarship(target->Snapshot->ShipClass)) {
    return enemy.OrdinaryWarshipDefense() + enemy.Robots.CurrentDefense();
  }
  return enemy.DefenseBehind(target);
}

void PvpCombatRuleset::PrepareShipSalvos(CombatState& state, SideState& side, const std::vector<GroupState*>& due,
                                         int turn, double time, PendingSalvos& into) const {
  if (due.empty()) return;
  Volley v{state, side, state.Opponent(side.SideIndex), due, 0.0, 1.0, turn, time, {}};
  PendingSalvo& salvo = into.Add();
  // The shares start as the contributions and are divided by the whole once it is known.
  std::vector<BatteryShare>& shares = salvo.Battery;
  for (GroupState* group : due) {
    double factor = CombatWindows::Read(state, side, group->GroupIndex, WindowEffect::AttackFactor, time, v.touched);
    double armed = CombatWindows::ReadArmed(side, group->GroupIndex, WindowEffect::AmplifyNextSalvoDamage, v.touched);
    // Adjusts both values in place, so it must come before the share and the amplification are
    // taken from them.
    CombatWindows::Clip(state.Rules, factor, armed);
    shares.push_back({group, factor * group->CurrentShipAttack()});
    v.attack += shares.back().Share;
    // The strongest armed window counts for the whole salvo, not the product: 1.2 and 1.5 give
    // 1.5. Starting from 1.0, a value below 1 changes nothing.
    v.amplify = std::max(v.amplify, armed);
  }
  for (BatteryShare& share : shares) {
    // Contributions of 60 and 40 become 0.6 and 0.4. Without any attack, two shooters get 0.5 each
    // instead of a division by zero.
    share.Share = v.attack <= 0 ? 1.0 / static_cast<double>(due.size()) : share.Share / v.attack;
  }
  const bool prepared = v.enemy.HasStandingFrontline() || v.enemy.Robots.HoldsTheLine()
                            ? AimAtFrontline(v, *this, salvo)
                            : Engage(v, *this, salvo);
  // Every window the volley read is used once, whether or not a salvo came out.
  CombatWindows::Settle(v.touched);
  if (!prepared) into.DropLast();
}

}  // namespace QuarnHalvane::Combat
