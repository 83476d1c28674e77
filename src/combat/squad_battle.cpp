#include "combat/squad_battle.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/squad_argument_error.h"
#include "combat/squad_skill.h"

namespace QuarnHalvane::Combat::Squads {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

const std::vector<SquadEffectPtr>& NoEffects() {
  static const std::vector<SquadEffectPtr> none;
  return none;
}

double ShotDamage(const SquadState& shooter, const SquadState& target) {
  const double base =
      SquadBaseDamage(shooter.EffectiveAttack(), target.EffectiveDefense(), target.EffectiveDamageReduction());
  const double salvo = shooter.Snapshot->SimulationUnits >= 1 ? shooter.Snapshot->ArenaSalvoFactor : 1;
  return base * target.IncomingDamageMultiplier() * salvo;
}

double Ratio(double health, double start) { return start > 0 ? health / start : 0; }

}  // namespace

SquadBattle::SquadBattle(std::shared_ptr<SquadTeam> player, std::shared_ptr<SquadTeam> enemy,
                         std::optional<SquadBattleRules> rules, bool isAuto)
    : rules(rules.value_or(SquadBattleRules::Default())),
      player(std::move(player)),
      enemy(std::move(enemy)),
      isAuto(isAuto) {
  if (!this->player) throw SquadArgumentError(SquadArgumentErrorKind::Missing, "player", "Value cannot be null.");
  if (!this->enemy) throw SquadArgumentError(SquadArgumentErrorKind::Missing, "enemy", "Value cannot be null.");
  // No event time lies beyond an endless or NaN limit, so a battle without a wipe-out would run
  // forever. A negative limit ends the battle on its second step.
  if (std::isnan(this->rules.MaxDurationSeconds) || this->rules.MaxDurationSeconds == Infinity) {
    throw SquadArgumentError(
        SquadArgumentErrorKind::OutOfRange, "MaxDurationSeconds",
        "A squad battle's time limit cannot be NaN or positive infinity: it would never be reached.");
  }
  // The work lists sized once for what stepping mostly needs: a shot a squad an instant, and a
  // cooldown, a health change and a couple of effects a caster a phase.
  const std::size_t squads = this->player->Squads().size() + this->enemy->Squads().size();
  scratch.shots.reserve(squads);
  recordedAttacks.reserve(squads);
  scratch.changes.reserve(2 * squads);
  scratch.newEffects.reserve(2 * squads);
  scratch.pending.reserve(squads);
}

bool SquadBattle::Step() {
  recordedAttacks.clear();
  if (isFinished) return false;
  if (!started) {
    started = true;
    ResolveInstant(time);
  } else {
    const double next = NextEventTime();
    if (next == Infinity || next > rules.MaxDurationSeconds + TimeEpsilon) {
      time = rules.MaxDurationSeconds;
      Finish(true);
      return false;
    }
    time = next;
    ResolveInstant(time);
  }
  return !EndCheck();
}

const SquadBattleResult& SquadBattle::Run() {
  while (Step()) {
  }
  return *result;
}

double SquadBattle::NextEventTime() const {
  double next = Infinity;
  const double after = time + TimeEpsilon;
  auto consider = [&](double value) {
    if (value > after && value < next) next = value;
  };
  for (const SquadTeam* team : {player.get(), enemy.get()}) {
    for (const auto& squad : team->Squads()) {
      if (!squad->IsAlive()) continue;
      consider(squad->NextAttackTime);
      if (squad->Skill) consider(squad->SkillReadyTime);
    }
  }
  return next;
}

void SquadBattle::ResolveInstant(double at) {
  player->ExpireEffects(at);
  enemy->ExpireEffects(at);
  AnyCastPhase(at);
  // The attack phase reschedules each squad before asking whether it shoots.
  AttackPhase(at);
  AnyCastPhase(at);
  Reschedule(at);
}

void SquadBattle::AnyCastPhase(double at) {
  if (rules.Arena) {
    CastArenaPhase(at);
  } else {
    CastPhase(at);
  }
}

void SquadBattle::Reschedule(double at) {
  for (SquadTeam* team : {player.get(), enemy.get()}) {
    for (const auto& squad : team->Squads()) {
      if (squad->IsAlive()) squad->RescheduleAttack(at);
    }
  }
}

void SquadBattle::AttackPhase(double at) {
  // Every shot of the instant is aimed and computed before any lands.
  std::vector<Shot>& shots = scratch.shots;
  shots.clear();
  auto gather = [&](SquadTeam& shooters, const SquadTeam& targets) {
    // Nothing lands while the shots are aimed, so the row within reach is found once, and built
    // in place: copying it in read in wide pieces what had just been stored in narrow ones, and
    // such a load waits for the stores to finish.
    const SquadList reachable = rules.Arena ? targets.Reachable() : SquadList();
    for (const auto& squad : shooters.Squads()) {
      if (!squad->IsAlive()) continue;
      // As Reschedule does: the casts before may have changed the interval.
      squad->RescheduleAttack(at);
      if (at + TimeEpsilon < squad->NextAttackTime) continue;
      squad->LastAttackTime = at;
      squad->NextAttackTime = at + squad->EffectiveInterval();
      SquadState* target = nullptr;
      if (rules.Arena) {
        target = SquadTeam::SelectArenaTarget(squad->Slot(), rules.MirrorArenaTieOrder, reachable);
      } else {
        target = targets.SelectTarget();
      }
      if (!target) continue;
      shots.push_back({squad.get(), target, ShotDamage(*squad, *target)});
    }
  };
  gather(*player, *enemy);
  gather(*enemy, *player);
  for (const Shot& shot : shots) {
    shot.shooter->AttackCount += 1;
    const bool shielded = shot.target->Has(SquadEffectKind::OneHitShield);
    const double taken = shot.target->TakeDamage(shot.damage * (1 - shot.target->ConsumeShield()));
    shot.shooter->DamageDealt += taken;
    recordedAttacks.push_back({shot.shooter, shot.target, taken, shielded});
  }
}

bool SquadBattle::CastTeam(SquadTeam& allies, SquadTeam& enemies, double at) {
  bool cast = false;
  for (SquadState* squad : allies.LivingSquads()) {
    if (!squad->Skill) continue;
    if (SquadSkillResolver::TryCast(squad->Skill, squad, squad->SkillRank(), allies, enemies, at, nullptr)) {
      cast = true;
    }
  }
  return cast;
}

void SquadBattle::CastPhase(double at) {
  // A cast can open targets that did not exist before, so passes repeat until one casts
  // nothing; cooldowns keep each squad to one cast per instant.
  for (;;) {
    bool cast = false;
    if (isAuto) cast = CastTeam(*player, *enemy, at) || cast;
    cast = CastTeam(*enemy, *player, at) || cast;
    if (!cast) return;
  }
}

void SquadBattle::CastArenaPhase(double at) {
  // Every cast of the instant is tried on the teams as they were before the instant; the
  // recorded changes then land together.
  std::vector<Change>& changes = scratch.changes;
  std::vector<NewEffect>& newEffects = scratch.newEffects;
  changes.clear();
  newEffects.clear();

  player->RemoveDeadSourceAuras();
  enemy->RemoveDeadSourceAuras();

  auto castSide = [&](SquadTeam& allies, SquadTeam& enemies) {
    // The living squads in slot order, asked in place: nothing here changes the battle teams, and
    // the readiness, which most squads lack, is the first question.
    for (SquadState* squad : allies.BySlot()) {
      if (!squad || squad->SkillReadyTime > at || !squad->Skill || !squad->IsAlive()) continue;
      SquadState* target = SquadSkillResolver::AutoTarget(squad->Skill, squad, allies, enemies);
      if (!target) continue;
      const SquadCastTrial trial =
          SquadSkillResolver::Trial(*squad->Skill, *squad, squad->SkillRank(), allies, *target, at);
      changes.push_back({squad, nullptr, trial.ReadyTime});
      if (trial.Changed) changes.push_back({squad, trial.Changed, trial.HealthChange});
      for (SquadState* receiver : trial.Receivers) newEffects.push_back({receiver, trial.Effect});
    }
  };
  castSide(*player, *enemy);
  castSide(*enemy, *player);

  std::vector<std::pair<SquadState*, double>>& pending = scratch.pending;
  pending.clear();
  for (const Change& change : changes) {
    if (!change.target) {
      change.caster->SkillReadyTime = change.value;
      change.caster->SkillCastCount += 1;
      continue;
    }
    double amount = change.value;
    if (amount < 0) {
      // A real shield is used by the first change that reaches it.
      amount *= 1 - change.target->ConsumeShield();
      change.caster->DamageDealt += -amount;
    }
    auto it = std::find_if(pending.begin(), pending.end(), [&](const auto& p) { return p.first == change.target; });
    if (it == pending.end()) {
      pending.emplace_back(change.target, amount);
    } else {
      it->second += amount;
    }
  }
  bool fell = false;
  for (const auto& [squad, total] : pending) {
    if (total < 0) {
      squad->TakeDamage(-total);
      fell = fell || !squad->IsAlive();
    } else {
      squad->Heal(total);
    }
  }
  for (NewEffect& added : newEffects) {
    if (added.target->IsAlive()) added.target->Apply(std::move(added.effect));
  }
  newEffects.clear();

  // Every aura of a fallen source went above, and no cast leaves one: only a squad fallen here can
  // leave one behind.
  if (fell) {
    player->RemoveDeadSourceAuras();
    enemy->RemoveDeadSourceAuras();
  }
}

bool SquadBattle::EndCheck() {
  if (isFinished) return true;
  if (player->IsWiped() || enemy->IsWiped()) {
    Finish(false);
    return true;
  }
  return false;
}

void SquadBattle::Finish(bool stoppedOnTime) {
  isFinished = true;
  SquadBattleOutcome outcome;
  if (rules.Arena) {
    outcome = ArenaOutcome();
  } else {
    // Outside the arena a battle that runs out of time is lost.
    outcome = enemy->IsWiped() ? SquadBattleOutcome::Victory : SquadBattleOutcome::Defeat;
  }
  result = SquadBattleResult{outcome, time, stoppedOnTime, player, enemy};
  player->ClearAllEffects();
  enemy->ClearAllEffects();
}

SquadBattleOutcome SquadBattle::ArenaOutcome() const {
  struct Totals {
    long long units = 0;
    double health = 0;
    double start = 0;
  };
  auto totals = [](const SquadTeam& team) {
    Totals sum;
    for (const auto& squad : team.Squads()) {
      sum.units += squad->LivingUnits();
      sum.health += squad->Health;
      sum.start += squad->StartHealth;
    }
    return sum;
  };
  const Totals own = totals(*player);
  const Totals theirs = totals(*enemy);
  if (own.units != theirs.units)
    return own.units > theirs.units ? SquadBattleOutcome::Victory : SquadBattleOutcome::Defeat;
  const double d = Ratio(own.health, own.start) - Ratio(theirs.health, theirs.start);
  if (d == 0) return SquadBattleOutcome::Draw;
  return d > 0 ? SquadBattleOutcome::Victory : SquadBattleOutcome::Defeat;
}

bool SquadBattle::IsReady(const std::string& captainId) const {
  const SquadState* squad = player->ByCaptain(captainId);
  return squad && squad->Skill && squad->IsAlive() && time >= squad->SkillReadyTime;
}

double SquadBattle::NextReadyTime(const std::string& captainId) const {
  const SquadState* squad = player->ByCaptain(captainId);
  return squad ? squad->SkillReadyTime : Infinity;
}

std::vector<SquadState*> SquadBattle::GetValidTargets(const std::string& captainId) const {
  SquadState* squad = player->ByCaptain(captainId);
  if (!squad || !squad->Skill) return {};
  return SquadSkillResolver::ValidTargets(squad->Skill, squad, *player, *enemy);
}

bool SquadBattle::TryCast(const std::string& captainId, SquadState* target) {
  if (isFinished) return false;
  SquadState* squad = player->ByCaptain(captainId);
  if (!squad || !squad->Skill) return false;
  if (!SquadSkillResolver::TryCast(squad->Skill, squad, squad->SkillRank(), *player, *enemy, time, target)) {
    return false;
  }
  Reschedule(time);
  bool shotDue = false;
  for (const SquadTeam* team : {player.get(), enemy.get()}) {
    for (const auto& each : team->Squads()) {
      if (each->IsAlive() && time + TimeEpsilon >= each->NextAttackTime) shotDue = true;
    }
  }
  if (shotDue) {
    AttackPhase(time);
    AnyCastPhase(time);
    Reschedule(time);
  }
  // A strike can wipe out the enemy on its own, so the end is checked after every cast.
  EndCheck();
  return true;
}

const std::vector<SquadEffectPtr>& SquadBattle::ActiveEffects(const std::string& captainId) const {
  if (const SquadState* squad = player->ByCaptain(captainId)) return squad->Effects();
  if (const SquadState* squad = enemy->ByCaptain(captainId)) return squad->Effects();
  return NoEffects();
}

SquadBattleResult SquadSimulator::Simulate(std::shared_ptr<SquadTeam> player, std::shared_ptr<SquadTeam> enemy,
                                           std::optional<SquadBattleRules> rules) {
  SquadBattle battle(std::move(player), std::move(enemy), rules, true);
  return battle.Run();
}

}  // namespace QuarnHalvane::Combat::Squads
