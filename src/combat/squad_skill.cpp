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

double SquadSkill::ValueAtRank(int rank) const {
  const int clamped = std::clamp(rank, MinRank, MaxRank);
  return values[static_cast<std::size_t>(clamped - MinRank)];
}

const std::array<SquadSkill, 11>& SquadSkill::All() {
  using K = SquadSkillKind;
  using T = SquadSkillTarget;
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

const SquadSkill* SquadSkill::For(SquadSkillKind kind) {
  for (const SquadSkill& skill : All()) {
    if (skill.Kind() == kind) return &skill;
  }
  return nullptr;
}

const SquadSkill* SquadSkill::ForCaptain(std::string_view captainId) {
  for (const SquadSkill& skill : All()) {
    if (skill.CaptainId() == captainId) return &skill;
  }
  return nullptr;
}

bool SquadSkillResolver::IsReady(const SquadState* caster, double time) {
  return caster && caster->IsAlive() && time >= caster->SkillReadyTime;
}

SquadList SquadSkillResolver::Targets(const SquadSkill* skill, SquadState* caster, const SquadTeam& allies,
                                      const SquadTeam& enemies) {
  SquadList targets;
  if (!skill || !caster || !caster->IsAlive()) return targets;
  if (skill->Kind() == SquadSkillKind::KesinDarbe &&
      SquadPower::PowerRatio(allies, enemies) < SquadSkill::KesinDarbePowerRatio) {
    return targets;
  }
  switch (skill->Target()) {
    case SquadSkillTarget::AllAllies:
    case SquadSkillTarget::Ally:
      return allies.LivingSquads();
    case SquadSkillTarget::Self:
      targets.push_back(caster);
      break;
    case SquadSkillTarget::LowestAlly: {
      SquadState* lowest = allies.LowestHealthRatio();
      if (lowest && lowest->HealthRatio() < 1) targets.push_back(lowest);
      break;
    }
    case SquadSkillTarget::ReachableEnemy: {
      for (SquadState* target : enemies.Reachable()) {
        const bool finishable = target->Health < SquadSkill::SonVurusHealthRatio * target->StartHealth;
        if (skill->Kind() != SquadSkillKind::SonVurus || finishable) targets.push_back(target);
      }
      break;
    }
  }
  return targets;
}

SquadState* SquadSkillResolver::PickTarget(const SquadSkill& skill, const SquadList& valid, const SquadTeam& enemies) {
  if (valid.empty()) return nullptr;
  switch (skill.Target()) {
    case SquadSkillTarget::AllAllies:
    case SquadSkillTarget::Self:
    case SquadSkillTarget::LowestAlly:
      return valid.front();
    case SquadSkillTarget::Ally:
      return LowestRatio(valid);
    case SquadSkillTarget::ReachableEnemy: {
      if (skill.Kind() != SquadSkillKind::SonVurus) {
        SquadState* basic = enemies.SelectTarget();
        if (basic && Contains(valid, basic)) return basic;
      }
      return LowestHealth(valid);
    }
  }
  return nullptr;
}

SquadState* SquadSkillResolver::AutoTarget(const SquadSkill* skill, SquadState* caster, const SquadTeam& allies,
                                           const SquadTeam& enemies) {
  const SquadList valid = Targets(skill, caster, allies, enemies);
  return valid.empty() ? nullptr : PickTarget(*skill, valid, enemies);
}

bool SquadSkillResolver::TryCast(const SquadSkill* skill, SquadState* caster, int rank, SquadTeam& allies,
                                 SquadTeam& enemies, double time, SquadState* chosenTarget) {
  if (!skill || !caster || !caster->IsAlive() || time < caster->SkillReadyTime) return false;
  const SquadList valid = Targets(skill, caster, allies, enemies);
  if (valid.empty()) return false;
  // The automatic target is picked among the same valid targets: nothing changed in between.
  SquadState* target = chosenTarget ? chosenTarget : PickTarget(*skill, valid, enemies);
  if (!target || !Contains(valid, target)) return false;
  Cast(*skill, *caster, rank, allies, *target, time);
  return true;
}

void SquadSkillResolver::Cast(const SquadSkill& skill, SquadState& caster, int rank, SquadTeam& allies,
                              SquadState& target, double time) {
  Apply(skill, caster, rank, allies, target, time);
  caster.SkillCastCount += 1;
  caster.SkillReadyTime = time + skill.CooldownSeconds();
}

void SquadSkillResolver::Apply(const SquadSkill& skill, SquadState& caster, int rank, SquadTeam& allies,
                               SquadState& target, double time) {
  const double v = skill.ValueAtRank(rank);
  const double end = skill.DurationSeconds() > 0 ? time + skill.DurationSeconds() : SquadEffect::NoEnd;
  auto make = [&](SquadEffectKind kind, double value, double expiresAt) {
    return std::make_shared<const SquadEffect>(kind, caster.CaptainId(), value, expiresAt, false);
  };
  auto onEveryAlly = [&](SquadEffectKind kind) {
    const SquadEffectPtr effect = make(kind, v, end);
    for (SquadState* squad : allies.LivingSquads()) squad->Apply(effect);
  };
  switch (skill.Kind()) {
    case SquadSkillKind::AtesEmri:
    case SquadSkillKind::EnerjiYuku:
      onEveryAlly(SquadEffectKind::AttackBonus);
      break;
    case SquadSkillKind::CelikKubbe:
      onEveryAlly(SquadEffectKind::DamageReduction);
      break;
    case SquadSkillKind::HurdaKalkani:
      target.Apply(make(SquadEffectKind::OneHitShield, v, SquadEffect::NoEnd));
      break;
    case SquadSkillKind::AcilTahliye:
      target.Heal(v * target.StartHealth);
      break;
    case SquadSkillKind::AvKomutu:
      target.Apply(make(SquadEffectKind::Mark, 1, time + v));
      break;
    case SquadSkillKind::VurKac:
      caster.Apply(make(SquadEffectKind::IntervalReduction, v, end));
      break;
    case SquadSkillKind::KorumaEmri:
      target.Apply(make(SquadEffectKind::DamageReduction, v, end));
      break;
    case SquadSkillKind::TehditIsareti:
      target.Apply(make(SquadEffectKind::DamageTaken, v, end));
      break;
    case SquadSkillKind::SonVurus:
      Strike(caster, target, v * caster.EffectiveAttack());
      break;
    case SquadSkillKind::KesinDarbe: {
      const double attack = caster.EffectiveAttack();
      const double defense = target.EffectiveDefense();
      const double base = SquadBaseDamage(attack, defense, 0);
      Strike(caster, target, base + v * target.Health);
      break;
    }
  }
}

void SquadSkillResolver::Strike(SquadState& caster, SquadState& target, double raw) {
  const double reduction = target.EffectiveDamageReduction();
  const double multiplier = target.IncomingDamageMultiplier();
  const double shield = target.ConsumeShield();
  caster.DamageDealt += target.TakeDamage(multiplier * (1 - reduction) * raw * (1 - shield));
}

SquadState* SquadSkillResolver::LowestRatio(std::span<SquadState* const> candidates) {
  SquadState* best = candidates.front();
  for (SquadState* candidate : candidates) {
    if (candidate->HealthRatio() < best->HealthRatio()) best = candidate;
  }
  return best;
}

SquadState* SquadSkillResolver::LowestHealth(std::span<SquadState* const> candidates) {
  SquadState* best = candidates.front();
  for (SquadState* candidate : candidates) {
    if (candidate->Health < best->Health) best = candidate;
  }
  return best;
}

bool SquadSkillResolver::Contains(std::span<SquadState* const> list, const SquadState* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

double SquadPower::RemainingPower(const SquadTeam& side, const SquadTeam& enemy) {
  const SquadState* target = enemy.SelectTarget();
  if (!target) return 0;
  const double defense = target->Snapshot->Defense;
  const double reduction = target->EffectiveDamageReduction();
  const double multiplier = target->IncomingDamageMultiplier();
  double power = 0;
  for (const auto& squad : side.Squads()) {
    if (!squad->IsAlive()) continue;
    const double interval = squad->EffectiveInterval();
    if (interval <= 0) continue;
    power += SquadBaseDamage(squad->EffectiveAttack(), defense, reduction) * multiplier / interval;
  }
  return power;
}

double SquadPower::PowerRatio(const SquadTeam& side, const SquadTeam& enemy) {
  const double own = RemainingPower(side, enemy);
  const double theirs = RemainingPower(enemy, side);
  if (theirs > 0) return own / theirs;
  if (own > 0) return std::numeric_limits<double>::infinity();
  return 1;
}

}  // namespace QuarnHalvane::Combat::Squads
