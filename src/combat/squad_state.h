#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "combat/squad_battle_rules.h"
#include "combat/squad_effect.h"
#include "combat/squad_snapshot.h"

namespace QuarnHalvane::Combat::Squads {

class SquadSkill;

// A plain shot's damage before the target's multipliers: defence equal to attack halves it.
inline double SquadBaseDamage(double attack, double defense, double reduction) {
  if (attack <= 0 || attack + defense <= 0) return 0;
  return attack * attack / (attack + defense) * std::max(0.0, 1 - reduction);
}

// The run-time state of one squad during one battle.
class SquadState {
 public:
  explicit SquadState(std::shared_ptr<const SquadSnapshot> snapshot);

  // Fixed for the battle: the values worked out from the effects rely on the snapshot.
  const std::shared_ptr<const SquadSnapshot> Snapshot;
  const double StartHealth = 0;
  double Health = 0;
  // The first shot comes one interval after the start.
  double NextAttackTime = 0;
  double LastAttackTime = 0;
  // Every skill is ready at the start.
  double SkillReadyTime = 0;
  // Null when the captain has no skill or skills are off for this squad.
  const SquadSkill* Skill = nullptr;
  int AttackCount = 0;
  int SkillCastCount = 0;
  double DamageDealt = 0;
  double DamageTaken = 0;

  // Derived values, computed on demand; every shot and cast reads several of them.
  bool IsAlive() const { return Health > 0; }
  double HealthRatio() const { return StartHealth <= 0 ? 0 : Health / StartHealth; }
  SquadSlot Slot() const { return Snapshot->Slot; }
  const std::string& CaptainId() const { return Snapshot->CaptainId; }
  int SkillRank() const { return Snapshot->SkillRank; }
  int LivingUnits() const {
    if (!IsAlive()) return 0;
    if (Snapshot->SimulationUnits < 1) return 1;
    return livingUnits;
  }
  double UnitHealth() const { return unitHealth; }
  double UnitShare() const {
    if (Snapshot->SimulationUnits < 1) return 1;
    return IsAlive() ? livingShare : 0.0;
  }
  double EffectiveAttack() const { return IsAlive() ? livingAttack : boostedAttack * UnitShare(); }
  double EffectiveDefense() const { return Snapshot->Defense * UnitShare(); }
  double EffectiveDamageReduction() const { return damageReduction; }
  double EffectiveInterval() const { return interval; }
  double IncomingDamageMultiplier() const { return damageTakenFactor * WindowFactor(); }
  bool IsMarked() const { return Has(SquadEffectKind::Mark); }
  const std::vector<SquadEffectPtr>& Effects() const { return effects; }

  // Damage and healing clamp and return what they actually did.
  double TakeDamage(double amount);
  double Heal(double amount);
  // What they would do now.
  double Takeable(double amount) const {
    if (!(amount > 0) || !IsAlive()) return 0;
    return std::min(Health, amount);
  }
  double Restorable(double amount) const;

  // Effects: a recast by the same captain replaces its effect of that kind; others stack.
  void Apply(SquadEffectPtr effect);
  bool Has(SquadEffectKind kind) const {
    const auto index = static_cast<std::size_t>(kind);
    return index < TalliedKinds ? effectCounts[index] > 0 : CountOf(kind) > 0;
  }
  double SumOf(SquadEffectKind kind) const {
    const auto index = static_cast<std::size_t>(kind);
    return index < TalliedKinds ? effectSums[index] : SumOfUntallied(kind);
  }
  // Holds an effect that ends with its source's squad (RemoveDeadSourceAuras).
  bool HasSourceBoundEffects() const { return sourceBoundEffects > 0; }
  bool Holds(const SquadEffect* effect) const;
  double ConsumeShield();
  // Runs for every squad at every instant, and nothing ends before the earliest end.
  void ExpireEffects(double time) {
    if (time >= earliestExpiry) ExpireDueEffects(time);
  }
  void ClearEffects();
  void RemoveEffect(const SquadEffect* effect);

  // Every squad is rescheduled twice an instant, so this is written out here.
  void RescheduleAttack(double time) { NextAttackTime = std::max(time, LastAttackTime + EffectiveInterval()); }
  // Takes over the source's run-time values and its very effect records.
  void CopyRuntimeFrom(const SquadState& source);

 private:
  double WindowFactor() const {
    if (Snapshot->SimulationUnits < 1 || !IsAlive()) return 1;
    if (Health != windowFactorHealth) {
      windowFactor = WorkOutWindowFactor();
      windowFactorHealth = Health;
    }
    return windowFactor;
  }
  double WorkOutWindowFactor() const;
  // Works the tallies out again from the list; called by everything that changes it.
  void Retally();
  // The values the tallies and the snapshot give.
  void WorkOutEffectValues();
  void ExpireDueEffects(double time);
  // For a kind outside the tallied ones.
  int CountOf(SquadEffectKind kind) const;
  double SumOfUntallied(SquadEffectKind kind) const;

  // The count and its share of all units; every attack and defence value reads the share.
  void SetLivingUnits(int units) {
    livingUnits = units;
    livingShare = Snapshot->SimulationUnits < 1 ? 1.0 : static_cast<double>(units) / Snapshot->SimulationUnits;
    unitFallBound = UnitFallBound(units, unitHealth);
    WorkOutLivingAttack();
  }
  // Above this health no unit more falls. Health / unitHealth rounds up to fewer than the living
  // units only at a quotient of units - 1 or less, so only around (units - 1) * unitHealth. Each
  // rounding here errs by at most 2^-53 of its value, so the bound lies above that product times
  // 1 + 2^-52, and past it the quotient rounds above units - 1. The last unit, and products too
  // small to round that closely, are always asked in full.
  static double UnitFallBound(int units, double unitHealth) {
    const double edge = (units - 1) * unitHealth;
    if (units < 2 || !(edge >= std::numeric_limits<double>::min())) return std::numeric_limits<double>::infinity();
    return edge * (1 + 0x1p-50);
  }
  void WorkOutLivingAttack() { livingAttack = boostedAttack * (Snapshot->SimulationUnits < 1 ? 1.0 : livingShare); }

  const double unitHealth;
  std::vector<SquadEffectPtr> effects;
  int livingUnits = 0;
  // UnitFallBound of the living units: a hit divides only at or below it.
  double unitFallBound = 0;
  double livingShare = 0;
  // What the effect list adds up to, read for every shot and every cast: per kind the sum of
  // the values in list order and the number of effects, and the earliest end.
  static constexpr std::size_t TalliedKinds = 6;
  std::array<double, TalliedKinds> effectSums{};
  std::array<int, TalliedKinds> effectCounts{};
  double earliestExpiry = SquadEffect::NoEnd;
  int sourceBoundEffects = 0;
  // Every shot, cast and power check reads these, and only the effects change them.
  double boostedAttack = 0;
  // The attack while alive: the boosted attack times the living share, read by every shot and
  // every power check.
  double livingAttack = 0;
  double damageReduction = 0;
  double interval = 0;
  double damageTakenFactor = 1;
  // The health windows' factor depends on nothing but the health, so it is kept for the health
  // it was worked out at.
  mutable double windowFactorHealth = std::numeric_limits<double>::quiet_NaN();
  mutable double windowFactor = 1;
};

}  // namespace QuarnHalvane::Combat::Squads
