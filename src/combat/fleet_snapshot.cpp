/*
 * Checks the numbers a battle starts from and sums a fleet's starting totals.
 * FleetSnapshot::Validate is the entry point: it validates each group and the robots first, then
 * the totals, since finite parts can still add up to infinity. Failures are thrown as argument
 * errors that name the offending member. The sums differ in whether they include robots, which
 * matters to whoever compares them.
 */
#include "combat/fleet_snapshot.h"

#include <cmath>

#include "combat/combat_errors.h"
#include "combat/damage_calculator.h"
#include "combat/rally_damage_bonuses.h"

namespace QuarnHalvane::Combat {

namespace {
[[noreturn, gnu::noinline, gnu::cold]] void ThrowNotFinite(const char* message, const char* member) {
  throw InvalidArgumentError(message, member);
}

// Any number a battle multiplies with must be finite: one NaN would spread through every
// health value of both sides. Every battle checks some ten of them per group, so the check is
// written out and the throw kept aside.
[[gnu::always_inline]] inline void RequireFinite(double value, const char* message, const char* member) {
  if (!std::isfinite(value)) ThrowNotFinite(message, member);
}
}  // namespace

// Range checks are written as !(x > 0) rather than x <= 0 because comparisons with NaN are false:
// this way NaN is refused too. Infinity passes a check like that and is caught by RequireFinite
// further down.
void ShipGroupSnapshot::Validate() const {
  if (Count < 0) throw InvalidArgumentError("Group count cannot be negative.", "Count");
  if (!(PermanentLossReduction >= 0 && PermanentLossReduction <= 1)) {
    throw InvalidArgumentError("Permanent loss reduction is a share between 0 and 1.", "PermanentLossReduction");
  }
  // An empty group is legal and may have zero health; the fleet check decides whether enough is
  // left to fight.
  if (Count != 0 && !(Health > 0)) throw InvalidArgumentError("A living group needs positive health.", "Health");
  if (!(AttackIntervalSeconds > 0)) {
    throw InvalidArgumentError("Attack interval must be positive or the group fires forever.", "AttackIntervalSeconds");
  }
  if (!(DamageReduction >= 0 && DamageReduction < 1)) {
    throw InvalidArgumentError("Damage reduction must stay below 1.", "DamageReduction");
  }
  // The enum needs its Combat:: prefix here, since the member named ShipClass hides it.
  if (ShipClass == Combat::ShipClass::Any) {
    throw InvalidArgumentError("A fighting group needs a real class; Any is a filter value.", "ShipClass");
  }
  constexpr const char* kFinite = "Group values must be finite numbers.";
  RequireFinite(Health, kFinite, "Health");
  RequireFinite(Attack, kFinite, "Attack");
  RequireFinite(Defense, kFinite, "Defense");
  RequireFinite(Tonnage, kFinite, "Tonnage");
  RequireFinite(AttackIntervalSeconds, kFinite, "AttackIntervalSeconds");
  RequireFinite(TargetSwitchDelaySeconds, kFinite, "TargetSwitchDelaySeconds");
  // Per-hull values times the count may still overflow.
  RequireFinite(TotalHealth(), kFinite, "Health");
  // An Attack of 1e308 passes the check per hull, but 10 such hulls exceed the largest double,
  // about 1.8e308, and give infinity.
  RequireFinite(TotalAttack(), kFinite, "Attack");
  RequireFinite(TotalDefense(), kFinite, "Defense");
}

void RobotPoolSnapshot::Validate() const {
  if (Count < 0) throw InvalidArgumentError("Robot count cannot be negative.", "Count");
  // Unlike a ship group, an empty pool may have any finite interval, even zero.
  if (Count != 0 && !(AttackIntervalSeconds > 0)) {
    throw InvalidArgumentError("Robot attack interval must be positive or the pool fires forever.",
                               "AttackIntervalSeconds");
  }
  constexpr const char* kFinite = "Robot values must be finite numbers.";
  RequireFinite(Attack, kFinite, "Attack");
  RequireFinite(TonnagePerRobot, kFinite, "TonnagePerRobot");
  RequireFinite(AttackIntervalSeconds, kFinite, "AttackIntervalSeconds");
  RequireFinite(Health, kFinite, "Health");
  RequireFinite(Defense, kFinite, "Defense");
  RequireFinite(TotalHealth(), kFinite, "Health");
  RequireFinite(TotalAttack(), kFinite, "Attack");
  RequireFinite(TotalDefense(), kFinite, "Defense");
}

// Ships only. Validate adds the robots' health itself where it needs the joint sum.
double FleetSnapshot::StartHealth() const {
  double sum = 0.0;
  for (const auto& group : Groups) sum += group.TotalHealth();
  return sum;
}

// Robots count towards attack and tonnage, but not towards health, defense or ship count.
double FleetSnapshot::StartAttack() const {
  double sum = Robots ? Robots->TotalAttack() : 0.0;
  for (const auto& group : Groups) sum += group.TotalAttack();
  return sum;
}

double FleetSnapshot::StartDefense() const {
  double sum = 0.0;
  for (const auto& group : Groups) sum += group.TotalDefense();
  return sum;
}

double FleetSnapshot::StartTonnage() const {
  double sum = Robots ? Robots->TotalTonnage() : 0.0;
  for (const auto& group : Groups) sum += group.TotalTonnage();
  return sum;
}

int64_t FleetSnapshot::StartShipCount() const {
  // 64 bits wide because Count is an int: two groups of 2'000'000'000 would already overflow a
  // 32-bit sum.
  int64_t sum = 0;
  for (const auto& group : Groups) sum += group.Count;
  return sum;
}

void FleetSnapshot::Validate() const {
  if (Groups.empty()) throw InvalidArgumentError("A fleet needs at least one group.", "Groups");
  if (!(MoraleLossSaving >= 0 && MoraleLossSaving <= 0.2)) throw ArgumentOutOfRangeError("MoraleLossSaving");
  // Groups go before the totals, so a bad value is reported under its own name and not as
  // "Groups".
  for (const auto& group : Groups) group.Validate();
  RallyDamageBonuses::ValidateBonus(RallyDamageBonus);
  FormationRules::ValidateBonus(FormationEfficiency);
  if (Robots) Robots->Validate();
  // Kept for two checks: with the robots added it must be finite, and on its own it must be
  // positive.
  const double startHealth = StartHealth();
  constexpr const char* kTotals = "A fleet's totals must be finite numbers.";
  RequireFinite(startHealth + (Robots ? Robots->TotalHealth() : 0.0), kTotals, "Groups");
  RequireFinite(StartAttack(), kTotals, "Groups");
  RequireFinite(StartDefense(), kTotals, "Groups");
  // Catches a fleet whose groups all have Count 0, which each pass their own check. Robots alone
  // do not make a fleet.
  if (!(startHealth > 0)) throw InvalidArgumentError("A fleet with no health cannot fight.", "Groups");
  // Only finiteness is checked here; no range is imposed on a window's threshold or value.
  for (const auto& window : Windows) {
    RequireFinite(window.Threshold, "Window values must be finite numbers.", "Windows");
    RequireFinite(window.Value, "Window values must be finite numbers.", "Windows");
  }
}

}  // namespace QuarnHalvane::Combat
