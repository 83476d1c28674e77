/*
 * Works out whom a group shoots at, how bonuses scale a salvo, and what a fleet's formation, class
 * mix, starting health and remaining power amount to. Bonuses take two steps: GroupBonus gives the
 * figure kept in a group's DamageBonus, and Apply later scales each prepared salvo by it. The
 * power estimate chains target choice, class multiplier and salvo formula. Apply is the one
 * function here that changes what it is given.
 */
#include "combat/damage_calculator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/combat_errors.h"
#include "combat/combat_setup.h"
#include "combat/combat_state.h"

namespace QuarnHalvane::Combat {

// ---- targets

bool TargetSelector::Precedes(const GroupState& a, const GroupState& b) {
  const int byId = a.Snapshot->UnitId.compare(b.Snapshot->UnitId);
  if (byId != 0) return byId < 0;
  if (a.Snapshot->Tier != b.Snapshot->Tier) return a.Snapshot->Tier < b.Snapshot->Tier;
  return a.GroupIndex < b.GroupIndex;
}

const GroupState* TargetSelector::SelectTarget(ShipClass hunter, const SideState& enemy) {
  // Finds the first living match in group order. The calls below run from the strongest preference
  // to the weakest, so their order is the targeting rule itself.
  const auto first = [&](auto&& matches) -> const GroupState* {
    for (const auto& group : enemy.Groups) {
      if (!group.IsDestroyed() && matches(group)) return &group;
    }
    return nullptr;
  };
  if (auto* g = first([](const GroupState& x) { return x.Snapshot->IsFrontline; })) return g;
  const ShipClass prey = PreyOf(hunter);
  // A hunter outside the triangle has Any as prey and takes the first living group here, even a
  // structure.
  if (auto* g = first([&](const GroupState& x) { return prey == ShipClass::Any || x.Snapshot->ShipClass == prey; })) {
    return g;
  }
  const ShipClass second = SecondChoiceOf(hunter);
  if (auto* g = first([&](const GroupState& x) { return x.Snapshot->ShipClass == second; })) return g;
  if (auto* g = first([](const GroupState& x) { return CompositionRps::IsOrdinaryWarship(x.Snapshot->ShipClass); })) {
    return g;
  }
  // For a hunter from the triangle, structures come up only once no ordinary warship is left
  // alive.
  if (auto* g = first([](const GroupState& x) { return x.Snapshot->ShipClass != ShipClass::Civilian; })) return g;
  const GroupState* rear = nullptr;
  // Only civilians can still be alive here. Unlike the earlier steps this one ignores group order,
  // and it leaves null when the whole side is destroyed.
  for (const auto& group : enemy.Groups) {
    if (!group.IsDestroyed() && (!rear || Precedes(group, *rear))) rear = &group;
  }
  return rear;
}

GroupState* TargetSelector::SelectTarget(ShipClass hunter, SideState& enemy) {
  // The cast is valid because the group found belongs to the caller's own non-const side.
  return const_cast<GroupState*>(SelectTarget(hunter, static_cast<const SideState&>(enemy)));
}

// ---- rally and formation bonuses

double FleetDamageBonuses::GroupBonus(const GroupState& group, const RallyDamageBonuses* rally, double formation) {
  const size_t index = static_cast<size_t>(group.GroupIndex);
  const ShipClass shipClass = group.Snapshot->ShipClass;
  double rallyPart = 0.0;
  // A group past the end of the rally's list gets no rally bonus, and structures never get one.
  if (rally && shipClass != ShipClass::Structure && index < rally->Groups.size()) rallyPart = rally->Groups[index];
  double formationPart = 0.0;
  if (CompositionRps::IsOrdinaryWarship(shipClass)) {
    // A rally replaces the fleet's formation bonus even when it brings no formation list; the
    // bonus is then 0, not the fleet's own.
    if (rally) {
      if (rally->FormationGroups && index < rally->FormationGroups->size())
        formationPart = (*rally->FormationGroups)[index];
    } else {
      formationPart = formation;
    }
  }
  return rallyPart + formationPart;
}

void FleetDamageBonuses::Apply(const CombatState& state, PendingSalvo& salvo) {
  const int sideIndex = salvo.ShooterSide();
  // Side 0 is the attacker, the only side a rally can help.
  const RallyDamageBonuses* rally = sideIndex == 0 && state.Setup->RallyAttack ? &*state.Setup->RallyAttack : nullptr;
  const double formation = state.Sides[static_cast<size_t>(sideIndex)].FormationDamageBonus;
  if (!rally && formation == 0) return;
  // Robots take the rally's robot bonus but no formation bonus.
  if (salvo.RobotShooter) {
    if (rally) salvo.Damage *= 1.0 + rally->Robots;
    return;
  }
  if (!salvo.Battery.empty()) {
    // Each member's share grows by its own bonus, then the shares are scaled back to a sum of 1
    // and the growth moves into the damage. Shares of 0.5 and 0.5 with bonuses 0.1 and 0 weigh
    // 0.55 and 0.5, so damage 100 becomes 105.
    const auto weight = [](const BatteryShare& share) { return share.Share * (1.0 + share.Member->DamageBonus); };
    double sum = 0.0;
    for (const BatteryShare& share : salvo.Battery) sum += weight(share);
    if (sum <= 0) return;
    for (BatteryShare& share : salvo.Battery) share.Share = weight(share) / sum;
    salvo.Damage *= sum;
    return;
  }
  salvo.Damage *= 1.0 + salvo.Shooter->DamageBonus;
}

// ---- formation

double FormationRules::ForFleet(const FleetSnapshot* fleet) {
  // The negated comparison also turns away NaN, which a plain "<= 0" would let through.
  if (!fleet || !(fleet->FormationEfficiency > 0)) return 0.0;
  std::array<double, 3> tonnage{0.0, 0.0, 0.0};
  for (const auto& group : fleet->AllGroups()) {
    if (group.Count <= 0 || !(group.Tonnage > 0)) continue;
    for (size_t i = 0; i < CompositionRps::Triangle.size(); ++i) {
      if (group.ShipClass == CompositionRps::Triangle[i]) tonnage[i] += group.Tonnage * group.Count;
    }
  }
  int classes = 0;
  double total = 0.0;
  double largest = 0.0;
  for (double t : tonnage) {
    if (t > 0) ++classes;
    total += t;
    largest = std::max(largest, t);
  }
  // An infinite total has to stop here, since infinity <= infinity would pass the share test
  // below.
  if (classes < 2 || !(total > 0) || !std::isfinite(total)) return 0.0;
  // The small tolerance keeps a class holding exactly 80% from failing through rounding: 80 of 100
  // earns the bonus, 81 does not.
  return largest <= (MaximumClassShare + 1e-12) * total ? fleet->FormationEfficiency : 0.0;
}

void FormationRules::ValidateBonus(double value) {
  // NaN fails both comparisons, so the negated form throws for it too.
  if (!(value >= 0 && value <= Maximum)) throw ArgumentOutOfRangeError("value");
}

// ---- composition

std::array<double, 3> CompositionRps::SharesOf(const SideState* side) {
  std::array<double, 3> shares{0.0, 0.0, 0.0};
  if (!side) return shares;
  for (const auto& group : side->Groups) {
    for (size_t i = 0; i < Triangle.size(); ++i) {
      // Uses the snapshot's count, so losses during the battle do not shift the shares. Classes
      // outside the triangle are left out of the total as well.
      if (group.Snapshot->ShipClass == Triangle[i]) shares[i] += group.Snapshot->Tonnage * group.Snapshot->Count;
    }
  }
  // Summed by class, not in group order: the two differ in the last bit for some fleets.
  const double total = shares[0] + shares[1] + shares[2];
  if (total == 0) return {0.0, 0.0, 0.0};
  for (double& share : shares) share /= total;
  return shares;
}

double CompositionRps::Between(const SideState& shooter, const SideState& target, const CombatRules& rules) {
  const auto s = SharesOf(&shooter);
  const auto t = SharesOf(&target);
  double weighted = 0.0;
  double weights = 0.0;
  for (size_t i = 0; i < 3; ++i) {
    for (size_t j = 0; j < 3; ++j) {
      // Averages the multiplier over every class pairing, weighted by both shares. With a
      // favourable multiplier of 1.25, Raiders facing half Raiders and half Guardians get 0.5 × 1
      // + 0.5 × 1.25 = 1.125.
      const double w = s[i] * t[j];
      weighted += w * DamageCalculator::RpsMultiplier(Triangle[i], Triangle[j], rules);
      weights += w;
    }
  }
  // The weights are zero when either side has no triangle tonnage; the result is then neutral
  // instead of 0 / 0.
  return weights == 0 ? 1.0 : weighted / weights;
}

// ---- morale

double MoraleRules::StartHealth(const FleetSnapshot& fleet) {
  double health = fleet.Robots ? fleet.Robots->Health * fleet.Robots->Count : 0.0;
  for (const auto& group : fleet.AllGroups()) {
    if (group.ShipClass != ShipClass::Structure) health += group.Health * group.Count;
  }
  return health;
}

// ---- power estimate

double CombatMetrics::RemainingPower(const CombatState& state, const SideState& side) {
  const SideState& enemy = state.Opponent(side.SideIndex);
  double power = 0.0;
  for (const auto& group : side.Groups) {
    if (group.IsDestroyed()) continue;
    const GroupState* target = TargetSelector::SelectTarget(group.Snapshot->ShipClass, enemy);
    if (!target) continue;
    const double rps =
        DamageCalculator::RpsMultiplier(group.Snapshot->ShipClass, target->Snapshot->ShipClass, state.Rules);
    const double salvo = DamageCalculator::SalvoDamage(group.CurrentShipAttack(), enemy.DefenseBehind(target), rps,
                                                       target->Snapshot->DamageReduction);
    // The interval the group fires at, floor included.
    power += PerSecond(salvo, group.AttackInterval);
  }
  return power + RobotPower(state, side, enemy);
}

double CombatMetrics::RobotPower(const CombatState&, const SideState& side, const SideState& enemy) {
  const RobotPoolState& pool = side.Robots;
  if (!pool.Snapshot || pool.Snapshot->Count < 1 || pool.IsDestroyed()) return 0.0;
  const GroupState* anchor = side.RobotAnchorGroup();
  // Robots aim as their anchor group would, so without an anchor they add no power. Their salvo
  // takes a class multiplier of 1.0, whatever the anchor's class.
  if (!anchor) return 0.0;
  const GroupState* target = TargetSelector::SelectTarget(anchor->Snapshot->ShipClass, enemy);
  if (!target) return 0.0;
  const double salvo = DamageCalculator::SalvoDamage(pool.CurrentAttack(), enemy.DefenseBehind(target), 1.0,
                                                     target->Snapshot->DamageReduction);
  return PerSecond(salvo, pool.AttackInterval);
}

double CombatMetrics::PowerRatio(const CombatState& state, const SideState& side) {
  const double own = RemainingPower(state, side);
  const double enemy = RemainingPower(state, state.Opponent(side.SideIndex));
  // Two powerless sides count as equal; a powerless enemy alone gives infinity, which meets any
  // finite threshold.
  if (enemy == 0) return own > 0 ? std::numeric_limits<double>::infinity() : 1.0;
  return own / enemy;
}

}  // namespace QuarnHalvane::Combat
