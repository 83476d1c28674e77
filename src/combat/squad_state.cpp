/*
 * Keeps the health, standing units and effects of one squad through a battle, along with the
 * combat values that follow from them. Each change to the effect list ends in Retally, which
 * rebuilds the tallies and passes them to WorkOutEffectValues. A hit goes through TakeDamage,
 * which may lower the unit count and with it the attack. The getters mostly read stored results,
 * so new code that changes effects or units must refresh them as well.
 */
#include "combat/squad_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/squad_skill.h"

namespace QuarnHalvane::Combat::Squads {

// The snapshot must not be null, since the initializers after it read through it. Snapshot is
// declared first in the class, so it is already set when they run.
SquadState::SquadState(std::shared_ptr<const SquadSnapshot> snapshot)
    : Snapshot(std::move(snapshot)),
      StartHealth(Snapshot->Health),
      Health(Snapshot->Health),
      NextAttackTime(Snapshot->AttackIntervalSeconds),
      Skill(Snapshot->SkillsEnabled ? SquadSkill::ForCaptain(Snapshot->CaptainId) : nullptr),
      unitHealth(Snapshot->SimulationUnits < 1 ? StartHealth : StartHealth / Snapshot->SimulationUnits),
      livingUnits(Snapshot->Health > 0 ? Snapshot->SimulationUnits : 0) {
  // Both calls finish by working out the living attack: this one supplies the living share, the
  // next one the boosted attack.
  SetLivingUnits(livingUnits);
  WorkOutEffectValues();
}

void SquadState::WorkOutEffectValues() {
  // Bonuses add up before the cap: three of 0.3 give 1.9, cut to 1.5, so an attack of 100 becomes
  // 150.
  const double bonus = std::min(1.5, 1 + SumOf(SquadEffectKind::AttackBonus));
  boostedAttack = bonus * Snapshot->Attack;
  WorkOutLivingAttack();
  damageReduction = std::clamp(Snapshot->DamageReduction + SumOf(SquadEffectKind::DamageReduction), 0.0, 0.3);
  const double reduction = SumOf(SquadEffectKind::IntervalReduction);
  // A sum of 1 or more would make the interval zero or negative, so it counts as 0.99: 2 seconds
  // become about 0.02.
  const double factor = reduction < 1 ? 1 - reduction : 1 - 0.99;
  interval = std::max(SquadBattleRules::MinAttackInterval, Snapshot->AttackIntervalSeconds * factor);
  damageTakenFactor = 1 + SumOf(SquadEffectKind::DamageTaken);
}

// WindowFactor keeps this result for as long as the health stays the same, so nothing but the
// health and the fixed snapshot may influence it.
double SquadState::WorkOutWindowFactor() const {
  double factor = 1;
  const double ratio = HealthRatio();
  for (const SquadHealthWindow& window : Snapshot->ArenaHealthWindows) {
    if (window.Kind != SquadWindowEffect::DamageTakenFactor || window.MaxUses != 0) continue;
    const bool below = window.When == SquadWindowTrigger::OwnHealthBelow;
    if (!below && window.When != SquadWindowTrigger::OwnHealthAtLeast) continue;
    // IsOpenFresh for group 0 written out, as every hit asks it again: a health trigger on this
    // kind is never edge-triggered, so only coverage and the threshold decide.
    if (!window.Covers(0)) continue;
    // Both triggers share this edge, so at one threshold exactly one of them is open. A ratio of
    // exactly 0.5 counts as at least 0.5, not as below it.
    const double edge = window.Threshold - SquadHealthWindow::Epsilon;
    if (below ? ratio < edge : ratio >= edge) factor *= window.Value;
  }
  return factor;
}

double SquadState::TakeDamage(double amount) {
  const double taken = Takeable(amount);
  if (taken == 0) return 0;
  Health -= taken;
  // Units fall as health crosses each unit's share and never come back.
  if (Snapshot->SimulationUnits > 0 && Health <= unitFallBound) {
    // With 12 units of 100 health, 950 left gives 9.5, so 10 units stand, the last one damaged.
    const double standing = std::ceil(Health / unitHealth);
    if (standing < livingUnits) SetLivingUnits(static_cast<int>(standing));
  }
  DamageTaken += taken;
  if (Health <= 0) ClearEffects();
  return taken;
}

double SquadState::Restorable(double amount) const {
  if (!(amount > 0) || !IsAlive()) return 0;
  // Lost units are not restored.
  const double ceiling = Snapshot->SimulationUnits < 1 ? StartHealth : unitHealth * livingUnits;
  // Rounding can put the product of unit health and units slightly below the current health; this
  // keeps the result from turning negative.
  if (Health >= ceiling) return 0;
  return std::min(ceiling - Health, amount);
}

// The ceiling in Restorable keeps the unit count unchanged, so no share or attack has to be worked
// out again here.
double SquadState::Heal(double amount) {
  const double restored = Restorable(amount);
  if (restored > 0) Health += restored;
  return restored;
}

// A replacement keeps its predecessor's place in the list, which matters to ConsumeShield, as it
// takes the first shield it finds.
void SquadState::Apply(SquadEffectPtr effect) {
  bool replaced = false;
  for (SquadEffectPtr& held : effects) {
    if (held->Kind() == effect->Kind() && held->SourceCaptainId() == effect->SourceCaptainId()) {
      held = std::move(effect);
      replaced = true;
      break;
    }
  }
  if (!replaced) {
    // A squad in an arena battle holds a few effects at once: room for them is made in one go.
    if (effects.capacity() == 0) effects.reserve(4);
    effects.push_back(std::move(effect));
  }
  Retally();
}

// Summing afresh leaves no rounding remainder behind when an effect goes, as subtracting its value
// could.
void SquadState::Retally() {
  effectSums.fill(0);
  effectCounts.fill(0);
  earliestExpiry = SquadEffect::NoEnd;
  sourceBoundEffects = 0;
  for (const SquadEffectPtr& effect : effects) {
    const auto kind = static_cast<std::size_t>(effect->Kind());
    if (kind < TalliedKinds) {
      effectSums[kind] += effect->Value();
      ++effectCounts[kind];
    }
    earliestExpiry = std::min(earliestExpiry, effect->ExpiresAt());
    if (effect->RequiresLivingSource()) ++sourceBoundEffects;
  }
  WorkOutEffectValues();
}

int SquadState::CountOf(SquadEffectKind kind) const {
  return static_cast<int>(
      std::count_if(effects.begin(), effects.end(), [kind](const SquadEffectPtr& e) { return e->Kind() == kind; }));
}

double SquadState::SumOfUntallied(SquadEffectKind kind) const {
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
  if (!Has(SquadEffectKind::OneHitShield)) return 0;
  for (auto it = effects.begin(); it != effects.end(); ++it) {
    if ((*it)->Kind() == SquadEffectKind::OneHitShield) {
      // The value is read before the erase, which may free the record and invalidates the
      // iterator.
      const double value = (*it)->Value();
      effects.erase(it);
      Retally();
      return value;
    }
  }
  return 0;
}

void SquadState::ExpireDueEffects(double time) {
  if (std::erase_if(effects, [time](const SquadEffectPtr& e) { return e->IsExpiredAt(time); }) > 0) Retally();
}

void SquadState::ClearEffects() {
  effects.clear();
  Retally();
}

void SquadState::RemoveEffect(const SquadEffect* effect) {
  auto it =
      std::find_if(effects.begin(), effects.end(), [effect](const SquadEffectPtr& e) { return e.get() == effect; });
  if (it == effects.end()) return;
  effects.erase(it);
  Retally();
}

// Snapshot, unit health and skill stay as they are, so both states must rest on the same snapshot
// for the copied values to fit.
void SquadState::CopyRuntimeFrom(const SquadState& source) {
  Health = source.Health;
  NextAttackTime = source.NextAttackTime;
  LastAttackTime = source.LastAttackTime;
  SkillReadyTime = source.SkillReadyTime;
  livingUnits = source.livingUnits;
  livingShare = source.livingShare;
  unitFallBound = UnitFallBound(livingUnits, unitHealth);
  AttackCount = source.AttackCount;
  SkillCastCount = source.SkillCastCount;
  DamageDealt = source.DamageDealt;
  DamageTaken = source.DamageTaken;
  // Most casts are tried on copies whose effects are the battle's already: the same records
  // need no copy, and their shared counts no round of atomic updates.
  if (effects != source.effects) effects = source.effects;
  effectSums = source.effectSums;
  effectCounts = source.effectCounts;
  earliestExpiry = source.earliestExpiry;
  sourceBoundEffects = source.sourceBoundEffects;
  boostedAttack = source.boostedAttack;
  livingAttack = source.livingAttack;
  damageReduction = source.damageReduction;
  interval = source.interval;
  damageTakenFactor = source.damageTakenFactor;
}

}  // namespace QuarnHalvane::Combat::Squads
