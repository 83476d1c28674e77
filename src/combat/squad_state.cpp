#include "combat/squad_state.h"

#include <algorithm>
#include <cmath>

#include "combat/squad_skill.h"

namespace QuarnHalvane::Combat::Squads {

double SquadBaseDamage(double attack, double defense, double reduction) {
  if (attack <= 0 || attack + defense <= 0) return 0;
  return attack * attack / (attack + defense) * std::max(0.0, 1 - reduction);
}

SquadState::SquadState(std::shared_ptr<const SquadSnapshot> snapshot)
    : Snapshot(std::move(snapshot)),
      StartHealth(Snapshot->Health),
      Health(Snapshot->Health),
      NextAttackTime(Snapshot->AttackIntervalSeconds),
      Skill(Snapshot->SkillsEnabled ? SquadSkill::ForCaptain(Snapshot->CaptainId) : nullptr),
      livingUnits(Snapshot->Health > 0 ? Snapshot->SimulationUnits : 0) {}

double SquadState::HealthRatio() const { return StartHealth <= 0 ? 0 : Health / StartHealth; }

int SquadState::LivingUnits() const {
  if (!IsAlive()) return 0;
  if (Snapshot->SimulationUnits < 1) return 1;
  return livingUnits;
}

double SquadState::UnitHealth() const {
  if (Snapshot->SimulationUnits < 1) return StartHealth;
  return StartHealth / Snapshot->SimulationUnits;
}

double SquadState::UnitShare() const {
  if (Snapshot->SimulationUnits < 1) return 1;
  const int living = IsAlive() ? livingUnits : 0;
  return static_cast<double>(living) / Snapshot->SimulationUnits;
}

double SquadState::EffectiveAttack() const {
  const double bonus = std::min(1.5, 1 + SumOf(SquadEffectKind::AttackBonus));
  return bonus * Snapshot->Attack * UnitShare();
}

double SquadState::EffectiveDefense() const { return Snapshot->Defense * UnitShare(); }

double SquadState::EffectiveDamageReduction() const {
  const double total = Snapshot->DamageReduction + SumOf(SquadEffectKind::DamageReduction);
  return std::clamp(total, 0.0, 0.3);
}

double SquadState::EffectiveInterval() const {
  const double reduction = SumOf(SquadEffectKind::IntervalReduction);
  const double factor = reduction < 1 ? 1 - reduction : 1 - 0.99;
  return std::max(SquadBattleRules::MinAttackInterval, Snapshot->AttackIntervalSeconds * factor);
}

double SquadState::IncomingDamageMultiplier() const {
  return (1 + SumOf(SquadEffectKind::DamageTaken)) * WindowFactor();
}

double SquadState::WindowFactor() const {
  if (Snapshot->SimulationUnits < 1 || !IsAlive()) return 1;
  double factor = 1;
  const double ratio = HealthRatio();
  for (const SquadHealthWindow& window : Snapshot->ArenaHealthWindows) {
    if (window.Kind != SquadWindowEffect::DamageTakenFactor || window.MaxUses != 0) continue;
    if (window.When != SquadWindowTrigger::OwnHealthBelow && window.When != SquadWindowTrigger::OwnHealthAtLeast) {
      continue;
    }
    if (window.IsOpenFresh(0, 0, 1, ratio)) factor *= window.Value;
  }
  return factor;
}

double SquadState::TakeDamage(double amount) {
  if (!(amount > 0) || !IsAlive()) return 0;
  const double taken = std::min(Health, amount);
  Health -= taken;
  const int units = Snapshot->SimulationUnits;
  if (units > 0) {
    // Units fall as health crosses each unit's share and never come back.
    const double standing = std::ceil(Health / (StartHealth / units));
    if (standing < livingUnits) livingUnits = static_cast<int>(standing);
  }
  DamageTaken += taken;
  if (Health <= 0) effects.clear();
  return taken;
}

double SquadState::Heal(double amount) {
  if (!(amount > 0) || !IsAlive()) return 0;
  // Lost units are not restored.
  const double ceiling =
      Snapshot->SimulationUnits < 1 ? StartHealth : StartHealth / Snapshot->SimulationUnits * livingUnits;
  if (Health >= ceiling) return 0;
  const double restored = std::min(ceiling - Health, amount);
  Health += restored;
  return restored;
}

void SquadState::Apply(SquadEffectPtr effect) {
  for (SquadEffectPtr& held : effects) {
    if (held->Kind() == effect->Kind() && held->SourceCaptainId() == effect->SourceCaptainId()) {
      held = std::move(effect);
      return;
    }
  }
  effects.push_back(std::move(effect));
}

bool SquadState::Has(SquadEffectKind kind) const {
  return std::any_of(effects.begin(), effects.end(), [kind](const SquadEffectPtr& e) { return e->Kind() == kind; });
}

double SquadState::SumOf(SquadEffectKind kind) const {
  double sum = 0;
  for (const SquadEffectPtr& effect : effects) {
    if (effect->Kind() == kind) sum += effect->Value();
  }
  return sum;
}

bool SquadState::Holds(const SquadEffect* effect) const {
  return std::any_of(effects.begin(), effects.end(), [effect](const SquadEffectPtr& e) { return e.get() == effect; });
}

double SquadState::ConsumeShield() {
  for (auto it = effects.begin(); it != effects.end(); ++it) {
    if ((*it)->Kind() == SquadEffectKind::OneHitShield) {
      const double value = (*it)->Value();
      effects.erase(it);
      return value;
    }
  }
  return 0;
}

void SquadState::ExpireEffects(double time) {
  std::erase_if(effects, [time](const SquadEffectPtr& e) { return e->IsExpiredAt(time); });
}

void SquadState::RemoveEffect(const SquadEffect* effect) {
  auto it = std::find_if(effects.begin(), effects.end(), [effect](const SquadEffectPtr& e) { return e.get() == effect; });
  if (it != effects.end()) effects.erase(it);
}

void SquadState::RescheduleAttack(double time) { NextAttackTime = std::max(time, LastAttackTime + EffectiveInterval()); }

void SquadState::CopyRuntimeFrom(const SquadState& source) {
  Health = source.Health;
  NextAttackTime = source.NextAttackTime;
  LastAttackTime = source.LastAttackTime;
  SkillReadyTime = source.SkillReadyTime;
  livingUnits = source.livingUnits;
  AttackCount = source.AttackCount;
  SkillCastCount = source.SkillCastCount;
  DamageDealt = source.DamageDealt;
  DamageTaken = source.DamageTaken;
  effects = source.effects;
}

}  // namespace QuarnHalvane::Combat::Squads
