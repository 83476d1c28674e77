/*
 * Holds the fixed table of captain skills and carries out their casts in a squad battle. A cast
 * runs from the valid targets through the choice of one to a plan of its numbers, which is then
 * applied and followed by the cooldown. Trial uses the same plan but only reports the result, so a
 * change to planning reaches both paths, while a change to how a plan is applied must be made in
 * each. The power figures at the end compare two sides by damage over time, and decide whether
 * KesinDarbe may be cast.
 */
#include "combat/squad_skill.h"

#include <algorithm>
#include <limits>

#include "combat/squad_team.h"

namespace QuarnHalvane::Combat::Squads {

SquadSkill::SquadSkill(SquadSkillKind kind, std::string captainId, SquadSkillTarget target, double cooldownSeconds,
                       double durationSeconds, std::array<double, 5> values)
    : values(values),
      kind(kind),
      captainId(std::move(captainId)),
      target(target),
      cooldownSeconds(cooldownSeconds),
      durationSeconds(durationSeconds) {}

// A rank outside the range takes the nearest end instead of reading past the array. HurdaKalkani
// at MinRank or anything below it gives 0.20.
double SquadSkill::ValueAtRank(int rank) const {
  const int clamped = std::clamp(rank, MinRank, MaxRank);
  return values[static_cast<std::size_t>(clamped - MinRank)];
}

// The array is a local static, so the pointers handed out by the lookups stay valid after the
// call.
const std::array<SquadSkill, 11>& SquadSkill::All() {
  using K = SquadSkillKind;
  using T = SquadSkillTarget;
  // The numbers are cooldown seconds, duration seconds and then one value per rank. What the value
  // means depends on the kind: Plan reads it as a share, a factor on attack or, for AvKomutu, a
  // length in seconds.
  static const std::array<SquadSkill, 11> all{
      SquadSkill(K::AtesEmri, "CAP_B01", T::AllAllies, 20, 6, {0.05, 0.06, 0.07, 0.08, 0.10}),
      SquadSkill(K::HurdaKalkani, "CAP_B02", T::Ally, 18, 0, {0.20, 0.22, 0.24, 0.27, 0.30}),
      SquadSkill(K::AcilTahliye, "CAP_B03", T::LowestAlly, 30, 0, {0.08, 0.10, 0.12, 0.14, 0.16}),
      SquadSkill(K::EnerjiYuku, "CAP_B04", T::AllAllies, 25, 4, {0.10, 0.12, 0.14, 0.16, 0.18}),
      SquadSkill(K::AvKomutu, "CAP_P01", T::ReachableEnemy, 25, 0, {4, 5, 6, 7, 8}),
      SquadSkill(K::VurKac, "CAP_P02", T::Self, 24, 6, {0.15, 0.18, 0.21, 0.24, 0.27}),
      SquadSkill(K::KorumaEmri, "CAP_P03", T::Ally, 25, 6, {0.18, 0.21, 0.24, 0.27, 0.30}),
      SquadSkill(K::SonVurus, "CAP_P04", T::ReachableEnemy, 20, 0, {1.2, 1.4, 1.6, 1.8, 2.0}),
      SquadSkill(K::TehditIsareti, "CAP_P05", T::ReachableEnemy, 28, 6, {0.08, 0.11, 0.14, 0.17, 0.20}),
      SquadSkill(K::CelikKubbe, "CAP_O01", T::AllAllies, 35, 6, {0.10, 0.12, 0.14, 0.16, 0.18}),
      SquadSkill(K::KesinDarbe, "CAP_O02", T::ReachableEnemy, 40, 0, {0.04, 0.06, 0.08, 0.10, 0.12}),
  };
  return all;
}

// Returns null for a kind that has no row in the table.
const SquadSkill* SquadSkill::For(SquadSkillKind kind) {
  for (const SquadSkill& skill : All()) {
    if (skill.Kind() == kind) return &skill;
  }
  return nullptr;
}

// Returns null for a captain without a skill here; the id must match exactly.
const SquadSkill* SquadSkill::ForCaptain(std::string_view captainId) {
  for (const SquadSkill& skill : All()) {
    if (skill.CaptainId() == captainId) return &skill;
  }
  return nullptr;
}

// The ready time itself counts as ready, and a missing or destroyed caster never is.
bool SquadSkillResolver::IsReady(const SquadState* caster, double time) {
  return caster && caster->IsAlive() && time >= caster->SkillReadyTime;
}

// Lists the squads the skill may be aimed at now. An empty list means it cannot be cast, and it
// also answers a null skill or a null or destroyed caster. The cooldown is not looked at.
SquadList SquadSkillResolver::Targets(const SquadSkill* skill, SquadState* caster, const SquadTeam& allies,
                                      const SquadTeam& enemies) {
  SquadList targets;
  if (!skill || !caster || !caster->IsAlive()) return targets;
  // KesinDarbe is held back until the allies' power against the enemies reaches the required
  // ratio, whatever targets are in reach.
  if (skill->Kind() == SquadSkillKind::KesinDarbe &&
      SquadPower::PowerRatio(allies, enemies) < SquadSkill::KesinDarbePowerRatio) {
    return targets;
  }
  // Every way out returns this one list, so that it is built where the caller keeps it: a copy
  // would read in wide pieces what was just stored in narrow ones, and wait for the stores.
  switch (skill->Target()) {
    // Both kinds list every living ally; the difference comes later, when PickTarget chooses and
    // Plan names the receivers.
    case SquadSkillTarget::AllAllies:
    case SquadSkillTarget::Ally:
      allies.AddLivingSquads(targets);
      break;
    case SquadSkillTarget::Self:
      targets.push_back(caster);
      break;
    case SquadSkillTarget::LowestAlly: {
      SquadState* lowest = allies.LowestHealthRatio();
      // A squad at full health is not offered, so a heal with nothing to restore is refused and
      // its cooldown is not spent.
      if (lowest && lowest->HealthRatio() < 1) targets.push_back(lowest);
      break;
    }
    case SquadSkillTarget::ReachableEnemy: {
      for (SquadState* target : enemies.Reachable()) {
        // Only SonVurus needs its target under this share of starting health; a squad exactly on
        // the limit does not qualify.
        const bool finishable = target->Health < SquadSkill::SonVurusHealthRatio * target->StartHealth;
        if (skill->Kind() != SquadSkillKind::SonVurus || finishable) targets.push_back(target);
      }
      break;
    }
  }
  return targets;
}

// Chooses from a list that Targets made for the same skill.
SquadState* SquadSkillResolver::PickTarget(const SquadSkill& skill, const SquadList& valid, const SquadTeam& enemies) {
  if (valid.empty()) return nullptr;
  switch (skill.Target()) {
    case SquadSkillTarget::AllAllies:
    case SquadSkillTarget::Self:
    case SquadSkillTarget::LowestAlly:
      // For AllAllies the first squad merely stands for the group, since the effect goes to every
      // living ally. The other two kinds list one squad at most.
      return valid.front();
    case SquadSkillTarget::Ally:
      return LowestRatio(valid);
    case SquadSkillTarget::ReachableEnemy: {
      // Other strikes and marks follow the squad that SelectTarget gives, if it is valid. SonVurus
      // skips that and goes for the least health left.
      if (skill.Kind() != SquadSkillKind::SonVurus) {
        SquadState* basic = enemies.SelectTarget();
        if (basic && Contains(valid, basic)) return basic;
      }
      return LowestHealth(valid);
    }
  }
  return nullptr;
}

// Targets returns an empty list for a null skill, so the skill is dereferenced only when it
// exists.
SquadState* SquadSkillResolver::AutoTarget(const SquadSkill* skill, SquadState* caster, const SquadTeam& allies,
                                           const SquadTeam& enemies) {
  const SquadList valid = Targets(skill, caster, allies, enemies);
  return valid.empty() ? nullptr : PickTarget(*skill, valid, enemies);
}

// Returns false with nothing changed when the skill is not ready, has no valid target or is aimed
// at a squad outside the list.
bool SquadSkillResolver::TryCast(const SquadSkill* skill, SquadState* caster, int rank, SquadTeam& allies,
                                 SquadTeam& enemies, double time, SquadState* chosenTarget) {
  if (!skill || !caster || !caster->IsAlive() || time < caster->SkillReadyTime) return false;
  const SquadList valid = Targets(skill, caster, allies, enemies);
  if (valid.empty()) return false;
  // The automatic target is picked among the same valid targets: nothing changed in between.
  SquadState* target = chosenTarget ? chosenTarget : PickTarget(*skill, valid, enemies);
  // A chosen target that is not valid refuses the cast; it is not replaced by the automatic one.
  if (!target || !Contains(valid, target)) return false;
  Cast(*skill, *caster, rank, allies, *target, time);
  return true;
}

// Makes no checks of its own, so the caller must have settled readiness and target. The cooldown
// counts from the cast: a 20 second skill cast at 10 is ready again at 30.
void SquadSkillResolver::Cast(const SquadSkill& skill, SquadState& caster, int rank, SquadTeam& allies,
                              SquadState& target, double time) {
  Apply(skill, caster, rank, allies, target, time);
  caster.SkillCastCount += 1;
  caster.SkillReadyTime = time + skill.CooldownSeconds();
}

namespace {

// What a cast does, worked out before anything changes.
struct CastPlan {
  // Names who gets the effect. None goes with plans that only heal or strike and leave the effect
  // null.
  enum class Receivers { None, EveryAlly, Target, Caster };
  SquadEffectPtr effect;
  Receivers receivers = Receivers::None;
  bool heals = false;
  double heal = 0;
  bool strikes = false;
  // Before the target's reduction and shield.
  double strike = 0;
};

// Works out the cast from the state before it and changes neither squad, which lets Apply and
// Trial share it.
CastPlan Plan(const SquadSkill& skill, const SquadState& caster, int rank, const SquadState& target, double time) {
  const double v = skill.ValueAtRank(rank);
  // A duration of zero means no end, not an effect that expires at once.
  const double end = skill.DurationSeconds() > 0 ? time + skill.DurationSeconds() : SquadEffect::NoEnd;
  CastPlan plan;
  auto leave = [&](CastPlan::Receivers receivers, SquadEffectKind kind, double value, double expiresAt) {
    plan.effect = std::make_shared<const SquadEffect>(kind, caster.CaptainId(), value, expiresAt, false);
    plan.receivers = receivers;
  };
  using R = CastPlan::Receivers;
  switch (skill.Kind()) {
    case SquadSkillKind::AtesEmri:
    case SquadSkillKind::EnerjiYuku:
      leave(R::EveryAlly, SquadEffectKind::AttackBonus, v, end);
      break;
    case SquadSkillKind::CelikKubbe:
      leave(R::EveryAlly, SquadEffectKind::DamageReduction, v, end);
      break;
    case SquadSkillKind::HurdaKalkani:
      // The shield carries no time limit; its value is the share it takes off a strike.
      leave(R::Target, SquadEffectKind::OneHitShield, v, SquadEffect::NoEnd);
      break;
    case SquadSkillKind::AcilTahliye:
      plan.heals = true;
      // The share is of starting health, so 0.08 on a squad that began with 1000 gives 80 however
      // hurt it is.
      plan.heal = v * target.StartHealth;
      break;
    case SquadSkillKind::AvKomutu:
      // Here the rank value is the length and the mark's own value is just 1: with 4 at time 10
      // the mark ends at 14.
      leave(R::Target, SquadEffectKind::Mark, 1, time + v);
      break;
    case SquadSkillKind::VurKac:
      leave(R::Caster, SquadEffectKind::IntervalReduction, v, end);
      break;
    case SquadSkillKind::KorumaEmri:
      leave(R::Target, SquadEffectKind::DamageReduction, v, end);
      break;
    case SquadSkillKind::TehditIsareti:
      leave(R::Target, SquadEffectKind::DamageTaken, v, end);
      break;
    case SquadSkillKind::SonVurus:
      plan.strikes = true;
      plan.strike = v * caster.EffectiveAttack();
      break;
    case SquadSkillKind::KesinDarbe: {
      const double attack = caster.EffectiveAttack();
      const double defense = target.EffectiveDefense();
      // The zero leaves the target's reduction out, because StrikeDamage applies it later and it
      // would otherwise count twice.
      const double base = SquadBaseDamage(attack, defense, 0);
      plan.strikes = true;
      // The added share is of current health, so it shrinks as the target is worn down: 0.04 of
      // 500 adds 20.
      plan.strike = base + v * target.Health;
      break;
    }
  }
  return plan;
}

// A strike's damage once the target's reduction, multipliers and shield of that value apply.
double StrikeDamage(const SquadState& target, double raw, double shield) {
  const double reduction = target.EffectiveDamageReduction();
  const double multiplier = target.IncomingDamageMultiplier();
  // With multiplier 1, reduction 0.2, raw 100 and shield 0.3 this gives 0.8 * 100 * 0.7 = 56.
  return multiplier * (1 - reduction) * raw * (1 - shield);
}

}  // namespace

void SquadSkillResolver::Apply(const SquadSkill& skill, SquadState& caster, int rank, SquadTeam& allies,
                               SquadState& target, double time) {
  // Planned before any squad is touched, so the numbers do not depend on the effects this cast is
  // about to leave.
  CastPlan plan = Plan(skill, caster, rank, target, time);
  switch (plan.receivers) {
    case CastPlan::Receivers::None:
      break;
    case CastPlan::Receivers::EveryAlly:
      // The pointer is copied, not moved, because all receivers share one record.
      for (SquadState* squad : allies.LivingSquads()) squad->Apply(plan.effect);
      break;
    case CastPlan::Receivers::Target:
      target.Apply(std::move(plan.effect));
      break;
    case CastPlan::Receivers::Caster:
      caster.Apply(std::move(plan.effect));
      break;
  }
  if (plan.heals) target.Heal(plan.heal);
  if (plan.strikes) Strike(caster, target, plan.strike);
}

// Reports what the cast would do without changing a squad. The pointers in the result refer to the
// squads passed in, so they must outlive it.
SquadCastTrial SquadSkillResolver::Trial(const SquadSkill& skill, SquadState& caster, int rank, const SquadTeam& allies,
                                         SquadState& target, double time) {
  CastPlan plan = Plan(skill, caster, rank, target, time);
  SquadCastTrial trial;
  trial.ReadyTime = time + skill.CooldownSeconds();
  switch (plan.receivers) {
    case CastPlan::Receivers::None:
      break;
    case CastPlan::Receivers::EveryAlly:
      trial.Receivers = allies.LivingSquads();
      break;
    case CastPlan::Receivers::Target:
      trial.Receivers.push_back(&target);
      break;
    case CastPlan::Receivers::Caster:
      trial.Receivers.push_back(&caster);
      break;
  }
  trial.Effect = std::move(plan.effect);
  // The change is the health after less the health before, as a copy's comparison finds it.
  double change = 0;
  // Adding and then subtracting keeps the rounding of a real health update; using the restored
  // amount directly could differ in the last digits.
  if (plan.heals) change = (target.Health + target.Restorable(plan.heal)) - target.Health;
  if (plan.strikes) {
    const SquadEffect* firstShield = nullptr;
    const SquadEffect* lastShield = nullptr;
    // Notes the first and the last shield in the order the target holds its effects, since either
    // may be needed below.
    for (const SquadEffectPtr& effect : target.Effects()) {
      if (effect->Kind() != SquadEffectKind::OneHitShield) continue;
      if (!firstShield) firstShield = effect.get();
      lastShield = effect.get();
    }
    const double damage = StrikeDamage(target, plan.strike, firstShield ? firstShield->Value() : 0);
    const double after = target.Health - target.Takeable(damage);
    change = after - target.Health;
    // The strike uses the first shield; a squad it destroys loses every effect, and then the last
    // shield is the one taken back out.
    const SquadEffect* used = after <= 0 ? lastShield : firstShield;
    // Dividing takes the shield back out of the change: a 0.2 shield that cuts 100 to 80 gives -80
    // / 0.8 = -100. A shield of 1 is left alone, as it would divide by zero.
    if (change < 0 && used && used->Value() < 1) change = change / (1 - used->Value());
  }
  // A cast that moves no health leaves Changed and HealthChange at their defaults.
  if (change != 0) {
    trial.Changed = &target;
    trial.HealthChange = change;
  }
  return trial;
}

void SquadSkillResolver::Strike(SquadState& caster, SquadState& target, double raw) {
  // The shield is taken before the damage is worked out, and the caster is credited with what
  // TakeDamage returns, not with the raw strike.
  const double shield = target.ConsumeShield();
  caster.DamageDealt += target.TakeDamage(StrikeDamage(target, raw, shield));
}

// The list must not be empty. On a tie the earlier squad stays.
SquadState* SquadSkillResolver::LowestRatio(std::span<SquadState* const> candidates) {
  SquadState* best = candidates.front();
  for (SquadState* candidate : candidates) {
    if (candidate->HealthRatio() < best->HealthRatio()) best = candidate;
  }
  return best;
}

// Compares health itself, not its ratio: a squad with 200 left comes before one with 300 whatever
// they started with. The list must not be empty here either.
SquadState* SquadSkillResolver::LowestHealth(std::span<SquadState* const> candidates) {
  SquadState* best = candidates.front();
  for (SquadState* candidate : candidates) {
    if (candidate->Health < best->Health) best = candidate;
  }
  return best;
}

// Compares addresses, so a copy of a listed squad does not count as listed.
bool SquadSkillResolver::Contains(std::span<SquadState* const> list, const SquadState* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Adds up the damage per second of the side's living squads, all measured against the one squad
// the enemy's SelectTarget gives. Without such a squad the result is 0.
double SquadPower::RemainingPower(const SquadTeam& side, const SquadTeam& enemy) {
  const SquadState* target = enemy.SelectTarget();
  if (!target) return 0;
  const double defense = target->Snapshot->Defense;
  // SquadBaseDamage with the target's part, the same for every squad, worked out once.
  const double kept = std::max(0.0, 1 - target->EffectiveDamageReduction());
  const double multiplier = target->IncomingDamageMultiplier();
  double power = 0;
  for (const auto& squad : side.Squads()) {
    if (!squad->IsAlive()) continue;
    const double interval = squad->EffectiveInterval();
    // Skipped because the interval is a divisor below.
    if (interval <= 0) continue;
    const double attack = squad->EffectiveAttack();
    // Attack 100 against defense 100 with 0.8 kept gives 10000 / 200 * 0.8 = 40, which at
    // multiplier 1 and a 2 second interval adds 20. The test before it avoids dividing by zero.
    const double base = attack <= 0 || attack + defense <= 0 ? 0 : attack * attack / (attack + defense) * kept;
    power += base * multiplier / interval;
  }
  return power;
}

double SquadPower::PowerRatio(const SquadTeam& side, const SquadTeam& enemy) {
  const double own = RemainingPower(side, enemy);
  const double theirs = RemainingPower(enemy, side);
  // Powers of 30 and 20 give 1.5. If only the own side has power the ratio is infinite and passes
  // any finite limit; if neither has, the sides count as equal.
  if (theirs > 0) return own / theirs;
  if (own > 0) return std::numeric_limits<double>::infinity();
  return 1;
}

}  // namespace QuarnHalvane::Combat::Squads
