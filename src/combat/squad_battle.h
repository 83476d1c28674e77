#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "combat/squad_battle_rules.h"
#include "combat/squad_effect.h"
#include "combat/squad_team.h"

namespace QuarnHalvane::Combat::Squads {

// The result for the player team.
enum class SquadBattleOutcome : int32_t {
  Victory = 0,
  Defeat = 1,
  Draw = 2,
};

struct SquadBattleResult {
  SquadBattleOutcome Outcome = SquadBattleOutcome::Defeat;
  double ElapsedSeconds = 0;
  bool StoppedOnTime = false;
  // The battle's two teams in their final state.
  std::shared_ptr<SquadTeam> Player;
  std::shared_ptr<SquadTeam> Enemy;
};

// A player team against an enemy team on a time line of events (a shot falling due, a skill
// becoming ready). Callers step it and record frames, or run it to the end; between steps the
// player may cast a captain's skill by hand.
class SquadBattle {
 public:
  // One shot that landed. Source and Target belong to the battle's teams.
  struct RecordedAttack {
    const SquadState* Source = nullptr;
    const SquadState* Target = nullptr;
    double Damage = 0;
    // The target held a one-hit shield when the shot landed.
    bool Shield = false;
  };

  static constexpr double TimeEpsilon = 1e-9;

  // Throws SquadArgumentError for a missing team or a time limit that is NaN or +infinity. No
  // rules means the defaults. A team may face itself: its squads then shoot at one another.
  SquadBattle(std::shared_ptr<SquadTeam> player, std::shared_ptr<SquadTeam> enemy,
              std::optional<SquadBattleRules> rules = std::nullopt, bool isAuto = true);

  // Advances one event; true while the battle goes on.
  bool Step();
  const SquadBattleResult& Run();

  const std::vector<RecordedAttack>& RecordedAttacks() const { return recordedAttacks; }
  SquadTeam& Player() const { return *player; }
  SquadTeam& Enemy() const { return *enemy; }
  double Time() const { return time; }
  bool IsAuto() const { return isAuto; }
  void SetIsAuto(bool value) { isAuto = value; }
  bool IsFinished() const { return isFinished; }
  const std::optional<SquadBattleResult>& Result() const { return result; }
  const SquadBattleRules& Rules() const { return rules; }

  // Manual play, always about the player team's squad of that captain.
  bool IsReady(const std::string& captainId) const;
  double NextReadyTime(const std::string& captainId) const;
  std::vector<SquadState*> GetValidTargets(const std::string& captainId) const;
  // target null asks for the automatic target.
  bool TryCast(const std::string& captainId, SquadState* target);
  const std::vector<SquadEffectPtr>& ActiveEffects(const std::string& captainId) const;

  // The cast phases the time line runs at every instant.
  void CastPhase(double at);
  void CastArenaPhase(double at);

 private:
  double NextEventTime() const;
  void ResolveInstant(double at);
  void Reschedule(double at);
  void AttackPhase(double at);
  void AnyCastPhase(double at);
  bool CastTeam(SquadTeam& allies, SquadTeam& enemies, double at);
  bool EndCheck();
  void Finish(bool stoppedOnTime);
  SquadBattleOutcome ArenaOutcome() const;

  struct Shot {
    SquadState* shooter;
    SquadState* target;
    double damage;
  };
  // What an arena cast would do to a battle squad.
  struct Change {
    SquadState* caster;
    SquadState* target;  // null for a cooldown update
    double value;        // new ready time, or health change
  };
  struct NewEffect {
    SquadState* target;
    SquadEffectPtr effect;
  };
  // Work lists of the phases, kept across instants so that a battle stops allocating. A copied
  // battle starts with lists of its own.
  struct Scratch {
    Scratch() = default;
    Scratch(const Scratch&) {}
    Scratch& operator=(const Scratch&) { return *this; }
    Scratch(Scratch&&) = default;
    Scratch& operator=(Scratch&&) = default;

    std::vector<Shot> shots;
    std::vector<Change> changes;
    std::vector<NewEffect> newEffects;
    std::vector<std::pair<SquadState*, double>> pending;
  };

  SquadBattleRules rules;
  Scratch scratch;
  bool started = false;
  std::vector<RecordedAttack> recordedAttacks;
  std::shared_ptr<SquadTeam> player;
  std::shared_ptr<SquadTeam> enemy;
  double time = 0;
  bool isAuto = true;
  bool isFinished = false;
  std::optional<SquadBattleResult> result;
};

struct SquadSimulator {
  // An automatic battle run to its end.
  static SquadBattleResult Simulate(std::shared_ptr<SquadTeam> player, std::shared_ptr<SquadTeam> enemy,
                                    std::optional<SquadBattleRules> rules = std::nullopt);
};

}  // namespace QuarnHalvane::Combat::Squads
