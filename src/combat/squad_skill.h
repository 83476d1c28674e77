#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "combat/squad_team.h"

namespace QuarnHalvane::Combat::Squads {

enum class SquadSkillKind : int32_t {
  AtesEmri = 0,
  HurdaKalkani = 1,
  AcilTahliye = 2,
  EnerjiYuku = 3,
  AvKomutu = 4,
  VurKac = 5,
  KorumaEmri = 6,
  SonVurus = 7,
  TehditIsareti = 8,
  CelikKubbe = 9,
  KesinDarbe = 10,
};

// Whom a skill can aim at.
enum class SquadSkillTarget : int32_t {
  AllAllies = 0,
  Self = 1,
  Ally = 2,
  LowestAlly = 3,
  ReachableEnemy = 4,
};

// One captain's squad skill. The table is built once and never changes.
class SquadSkill {
 public:
  static constexpr int MinRank = 1;
  static constexpr int MaxRank = 5;
  static constexpr double KesinDarbePowerRatio = 1.5;
  static constexpr double SonVurusHealthRatio = 0.3;

  SquadSkillKind Kind() const { return kind; }
  const std::string& CaptainId() const { return captainId; }
  SquadSkillTarget Target() const { return target; }
  double CooldownSeconds() const { return cooldownSeconds; }
  // 0: the effect has no end of its own.
  double DurationSeconds() const { return durationSeconds; }
  // A rank outside 1 to 5 reads the nearest end.
  double ValueAtRank(int rank) const;

  static const std::array<SquadSkill, 11>& All();
  static const SquadSkill* For(SquadSkillKind kind);
  // Null for a captain without a skill.
  static const SquadSkill* ForCaptain(std::string_view captainId);

  SquadSkill(SquadSkillKind kind, std::string captainId, SquadSkillTarget target, double cooldownSeconds,
             double durationSeconds, std::array<double, 5> values);

 private:
  std::array<double, 5> values;
  SquadSkillKind kind;
  std::string captainId;
  SquadSkillTarget target;
  double cooldownSeconds;
  double durationSeconds;
};

// What one cast would do, worked out on the squads as they stand without changing any: the
// arena lands every cast of an instant together. It is what casting on copies of the teams and
// comparing the copies with them after would find.
struct SquadCastTrial {
  // The caster's ready time after the cast.
  double ReadyTime = 0;
  // The squad whose health the cast changes (null for none) and by how much; a shield the cast
  // would use is taken back out, because the shield standing when the change lands is used.
  SquadState* Changed = nullptr;
  double HealthChange = 0;
  // The effect the cast leaves, if any, and the squads that receive it.
  SquadEffectPtr Effect;
  SquadList Receivers;
};

// Targets, casting and the effects of the skills. Casting never throws: a refusal returns false
// and changes nothing.
struct SquadSkillResolver {
  static bool IsReady(const SquadState* caster, double time);
  static std::vector<SquadState*> ValidTargets(const SquadSkill* skill, SquadState* caster, const SquadTeam& allies,
                                               const SquadTeam& enemies) {
    return Targets(skill, caster, allies, enemies).ToVector();
  }
  // ValidTargets without building a vector, for the casts a battle tries at every instant.
  static SquadList Targets(const SquadSkill* skill, SquadState* caster, const SquadTeam& allies,
                           const SquadTeam& enemies);
  static SquadState* AutoTarget(const SquadSkill* skill, SquadState* caster, const SquadTeam& allies,
                                const SquadTeam& enemies);
  // chosenTarget null: pick automatically.
  static bool TryCast(const SquadSkill* skill, SquadState* caster, int rank, SquadTeam& allies, SquadTeam& enemies,
                      double time, SquadState* chosenTarget);
  // The cast itself, once the target is known to be valid: the effect, the count and the cooldown.
  static void Cast(const SquadSkill& skill, SquadState& caster, int rank, SquadTeam& allies, SquadState& target,
                   double time);
  static void Apply(const SquadSkill& skill, SquadState& caster, int rank, SquadTeam& allies, SquadState& target,
                    double time);
  // Cast's outcome on a valid target, leaving every squad as it is.
  static SquadCastTrial Trial(const SquadSkill& skill, SquadState& caster, int rank, const SquadTeam& allies,
                              SquadState& target, double time);
  // A skill's direct damage: reduced by the target's reduction and shield, but not a shot.
  static void Strike(SquadState& caster, SquadState& target, double raw);

  // Pickers over a non-empty list; the first wins ties.
  static SquadState* LowestRatio(std::span<SquadState* const> candidates);
  static SquadState* LowestHealth(std::span<SquadState* const> candidates);
  static bool Contains(std::span<SquadState* const> list, const SquadState* item);

 private:
  // AutoTarget among targets already found valid.
  static SquadState* PickTarget(const SquadSkill& skill, const SquadList& valid, const SquadTeam& enemies);
};

// Damage per second each side could still deal; gates the decisive strike.
struct SquadPower {
  static double RemainingPower(const SquadTeam& side, const SquadTeam& enemy);
  static double PowerRatio(const SquadTeam& side, const SquadTeam& enemy);
};

}  // namespace QuarnHalvane::Combat::Squads
