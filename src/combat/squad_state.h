#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/squad_effect.h"
#include "combat/squad_snapshot.h"

namespace QuarnHalvane::Combat::Squads {

class SquadSkill;

// A plain shot's damage before the target's multipliers: defence equal to attack halves it.
double SquadBaseDamage(double attack, double defense, double reduction);

// The run-time state of one squad during one battle.
class SquadState {
 public:
  explicit SquadState(std::shared_ptr<const SquadSnapshot> snapshot);

  std::shared_ptr<const SquadSnapshot> Snapshot;
  double StartHealth = 0;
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

  // Derived values, computed on demand.
  bool IsAlive() const { return Health > 0; }
  double HealthRatio() const;
  SquadSlot Slot() const { return Snapshot->Slot; }
  const std::string& CaptainId() const { return Snapshot->CaptainId; }
  int SkillRank() const { return Snapshot->SkillRank; }
  int LivingUnits() const;
  double UnitHealth() const;
  double UnitShare() const;
  double EffectiveAttack() const;
  double EffectiveDefense() const;
  double EffectiveDamageReduction() const;
  double EffectiveInterval() const;
  double IncomingDamageMultiplier() const;
  bool IsMarked() const { return Has(SquadEffectKind::Mark); }
  const std::vector<SquadEffectPtr>& Effects() const { return effects; }

  // Damage and healing clamp and return what they actually did.
  double TakeDamage(double amount);
  double Heal(double amount);

  // Effects: a recast by the same captain replaces its effect of that kind; others stack.
  void Apply(SquadEffectPtr effect);
  bool Has(SquadEffectKind kind) const;
  double SumOf(SquadEffectKind kind) const;
  bool Holds(const SquadEffect* effect) const;
  double ConsumeShield();
  void ExpireEffects(double time);
  void ClearEffects() { effects.clear(); }
  void RemoveEffect(const SquadEffect* effect);

  void RescheduleAttack(double time);
  // Takes over the source's run-time values and its very effect records.
  void CopyRuntimeFrom(const SquadState& source);

 private:
  double WindowFactor() const;

  std::vector<SquadEffectPtr> effects;
  int livingUnits = 0;
};

}  // namespace QuarnHalvane::Combat::Squads
