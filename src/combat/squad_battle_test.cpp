/*
 * Checks the squad battle by building small teams, stepping or running a SquadBattle and comparing
 * its recorded shots, squad counters and result with hand-worked numbers. Many of those numbers
 * rest on one duel: a plain squad has 1200 health and loses 50 to another plain squad's shot every
 * 2 seconds, so it falls at 48 seconds after 24 shots. A battle changes the squads of the teams it
 * is given, so tests can read its effects through their own team pointers and need new teams for
 * each run. The last tests compare whole logs of larger mixed battles.
 */
#include "combat/squad_battle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "combat/squad_argument_error.h"
#include "combat/squad_skill.h"
#include "combat/squad_test_support.h"

namespace QuarnHalvane::Combat::Squads {
namespace {

using Testing::Plain;
using Testing::Team;
using Testing::WithCaptain;
using S = SquadSlot;

// Leaves MirrorArenaTieOrder false, so lane ties go to the lower slot unless the caller sets the
// flag afterwards, as EventLog does.
SquadBattleRules Rules(bool arena, double maxDuration = 180) {
  SquadBattleRules rules;
  rules.Arena = arena;
  rules.MaxDurationSeconds = maxDuration;
  return rules;
}

// The constructor checks the player before the enemy and both before the time limit, so two null
// teams are reported as "player". NaN and positive infinity are the only limits refused; negative
// ones, even negative infinity, are accepted.
TEST(SquadBattleTest, ConstructionChecks) {
  auto team = Team("t", {Plain()});
  struct Case {
    std::shared_ptr<SquadTeam> player;
    std::shared_ptr<SquadTeam> enemy;
    double maxDuration;
    SquadArgumentErrorKind kind;
    const char* member;
  };
  const Case cases[] = {
      {nullptr, nullptr, 180, SquadArgumentErrorKind::Missing, "player"},
      {team, nullptr, 180, SquadArgumentErrorKind::Missing, "enemy"},
      {team, Team("u", {Plain()}), std::numeric_limits<double>::quiet_NaN(), SquadArgumentErrorKind::OutOfRange,
       "MaxDurationSeconds"},
      {team, Team("u", {Plain()}), std::numeric_limits<double>::infinity(), SquadArgumentErrorKind::OutOfRange,
       "MaxDurationSeconds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    try {
      SquadBattle battle(c.player, c.enemy, Rules(false, c.maxDuration));
      ADD_FAILURE() << "accepted";
    } catch (const SquadArgumentError& error) {
      EXPECT_EQ(error.Kind(), c.kind);
      EXPECT_EQ(error.ParamName(), c.member);
    }
  }
  SquadBattle defaults(team, Team("u", {Plain()}));
  EXPECT_DOUBLE_EQ(defaults.Rules().MaxDurationSeconds, 180);
  EXPECT_FALSE(defaults.Rules().Arena);
  EXPECT_TRUE(defaults.IsAuto());
}

// The first Step does not look at the limit. The second finds the next shot at 2 s, past -5 s, so
// it sets the time to the limit itself and finishes: the clock goes from 0 back to -5. The enemy
// still stands, which outside the arena means Defeat.
TEST(SquadBattleTest, NegativeLimitEndsOnTheSecondStepAtTheLimit) {
  for (const double limit : {-5.0, -std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(limit);
    auto player = Team("p", {WithCaptain(S::FrontLeft, "CAP_B01")});
    SquadBattle battle(player, Team("e", {Plain()}), Rules(false, limit));
    // The first step still resolves time 0, skills included.
    EXPECT_TRUE(battle.Step());
    EXPECT_EQ(battle.Time(), 0);
    EXPECT_EQ(player->At(S::FrontLeft)->SkillCastCount, 1);
    EXPECT_FALSE(battle.Step());
    ASSERT_TRUE(battle.Result());
    EXPECT_EQ(battle.Time(), limit);
    EXPECT_EQ(battle.Result()->ElapsedSeconds, limit);
    EXPECT_TRUE(battle.Result()->StoppedOnTime);
    EXPECT_EQ(battle.Result()->Outcome, SquadBattleOutcome::Defeat);
    EXPECT_EQ(player->At(S::FrontLeft)->AttackCount, 0);
  }
}

// The attack phase gathers shots twice over the same squads here. The first pass moves each
// shooter's NextAttackTime one interval on, so the second finds nothing due. With one team on both
// sides, the ordinary outcome is Victory because the enemy is wiped out, while the arena compares
// equal totals and gives Draw.
TEST(SquadBattleTest, ATeamFacingItselfShootsItsOwnSquadsOncePerInstant) {
  struct Case {
    bool arena;
    SquadBattleOutcome outcome;
    double elapsed;
    int frontLeftShots, frontRightShots;
  };
  // Ordinary: both aim at the weaker front squad (front left on the tie), which falls at 24 s
  // after 12 instants; front right then shoots itself 24 times. Arena: each shoots itself in
  // its own lane and both fall at 48 s.
  const Case cases[] = {{false, SquadBattleOutcome::Victory, 72, 12, 36}, {true, SquadBattleOutcome::Draw, 48, 24, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arena);
    auto team = Team("t", {Plain(S::FrontLeft), Plain(S::FrontRight)});
    SquadBattle battle(team, team, Rules(c.arena));
    const SquadBattleResult& result = battle.Run();
    EXPECT_EQ(result.Outcome, c.outcome);
    // Ordinary case: two shots of 50 cost front left 100 an instant, so 1200 / 100 = 12 instants,
    // or 24 s. Front right then needs 1200 / 50 = 24 shots on itself, another 48 s, which makes 72
    // s and 12 + 24 = 36 shots.
    EXPECT_EQ(result.ElapsedSeconds, c.elapsed);
    EXPECT_FALSE(result.StoppedOnTime);
    EXPECT_EQ(team->At(S::FrontLeft)->AttackCount, c.frontLeftShots);
    EXPECT_EQ(team->At(S::FrontRight)->AttackCount, c.frontRightShots);
  }
}

// The attack phase walks Squads(), which includes the squad in slot 7, so it fires its 24 shots.
// Target selection passes that squad over, so it ends with its full 1200 health.
TEST(SquadBattleTest, ASquadOutsideTheFiveSlotsShootsButIsNeverShotAt) {
  for (const bool arena : {false, true}) {
    SCOPED_TRACE(arena);
    SquadSnapshot outside = Plain(static_cast<S>(7));
    auto player = Team("p", {outside});
    auto enemy = Team("e", {Plain()});
    SquadBattle battle(player, enemy, Rules(arena));
    const SquadBattleResult& result = battle.Run();
    EXPECT_EQ(result.Outcome, SquadBattleOutcome::Victory);
    EXPECT_EQ(result.ElapsedSeconds, 48);
    EXPECT_EQ(player->Squads()[0]->AttackCount, 24);
    EXPECT_EQ(player->Squads()[0]->Health, 1200);
    // The enemy finds no target: its times move, but no shot lands.
    EXPECT_EQ(enemy->At(S::FrontLeft)->AttackCount, 0);
  }
  // The arena's trial copies find the outside squad too when a cast is recorded.
  auto player = Team("p", {WithCaptain(S::FrontLeft, "CAP_B01"), Plain(static_cast<S>(7))});
  SquadBattle battle(player, Team("e", {Plain()}), Rules(true));
  EXPECT_TRUE(battle.Step());
  EXPECT_EQ(player->At(S::FrontLeft)->SkillCastCount, 1);
  EXPECT_EQ(player->At(S::FrontLeft)->Effects().size(), 1u);
  EXPECT_TRUE(player->At(static_cast<S>(7))->Effects().empty());  // not among the living of the slots
}

// Both squads fire their 24th shot at 48 s and fall together, because shots are gathered before
// they land. Outside the arena Finish asks only whether the enemy is wiped out, hence Victory; in
// the arena units and health ratios are equal, hence Draw.
TEST(SquadBattleTest, MutualKillIsVictoryOrdinarilyAndDrawInTheArena) {
  struct Case {
    bool arena;
    SquadBattleOutcome outcome;
  };
  for (const Case c : {Case{false, SquadBattleOutcome::Victory}, Case{true, SquadBattleOutcome::Draw}}) {
    SCOPED_TRACE(c.arena);
    auto player = Team("p", {Plain()});
    auto enemy = Team("e", {Plain()});
    SquadBattle battle(player, enemy, Rules(c.arena));
    int steps = 0;
    while (battle.Step()) {
      ++steps;
      ASSERT_EQ(battle.RecordedAttacks().size(), steps == 1 ? 0u : 2u);
      for (const auto& attack : battle.RecordedAttacks()) EXPECT_DOUBLE_EQ(attack.Damage, 50);
    }
    // The deciding step returns false, so the loop body does not see its two shots. They stay in
    // RecordedAttacks until the next Step, which clears the list even when the battle is finished.
    EXPECT_EQ(battle.RecordedAttacks().size(), 2u);
    ASSERT_TRUE(battle.Result());
    EXPECT_EQ(battle.Result()->Outcome, c.outcome);
    EXPECT_DOUBLE_EQ(battle.Result()->ElapsedSeconds, 48);
    EXPECT_FALSE(battle.Result()->StoppedOnTime);
    EXPECT_EQ(player->At(S::FrontLeft)->AttackCount, 24);
    EXPECT_DOUBLE_EQ(enemy->At(S::FrontLeft)->DamageDealt, 1200);
    EXPECT_FALSE(battle.Step());
    EXPECT_TRUE(battle.RecordedAttacks().empty());
  }
}

// With zero attack neither side can fall. The instant at 180 s is still resolved; the next would
// be at 182 s, so the battle stops with its time set to the limit.
TEST(SquadBattleTest, HarmlessTeamsRunOutOfTime) {
  struct Case {
    bool arena;
    SquadBattleOutcome outcome;
  };
  for (const Case c : {Case{false, SquadBattleOutcome::Defeat}, Case{true, SquadBattleOutcome::Draw}}) {
    SquadSnapshot harmless = Plain();
    harmless.Attack = 0;
    const SquadBattleResult result =
        SquadSimulator::Simulate(Team("p", {harmless}), Team("e", {harmless}), Rules(c.arena));
    EXPECT_EQ(result.Outcome, c.outcome);
    EXPECT_DOUBLE_EQ(result.ElapsedSeconds, 180);
    EXPECT_TRUE(result.StoppedOnTime);
  }
}

TEST(SquadBattleTest, EventAtTheLimitIsResolvedThenTheBattleEndsOnTime) {
  auto player = Team("p", {Plain()});
  SquadBattle battle(player, Team("e", {Plain()}), Rules(false, 4));
  std::vector<double> times;
  while (battle.Step()) times.push_back(battle.Time());
  // After the instant at 4 s the next event lies at 6 s, past the limit. That step returns false,
  // so 4 is collected once although Time() still reads 4 afterwards. The two shots counted below
  // are those at 2 s and 4 s.
  EXPECT_EQ(times, (std::vector<double>{0, 2, 4}));
  EXPECT_DOUBLE_EQ(battle.Time(), 4);
  EXPECT_TRUE(battle.Result()->StoppedOnTime);
  EXPECT_EQ(battle.Result()->Outcome, SquadBattleOutcome::Defeat);
  EXPECT_EQ(player->At(S::FrontLeft)->AttackCount, 2);
}

TEST(SquadBattleTest, FirstStepCastsButNobodyShoots) {
  auto player = Team("p", {WithCaptain(S::FrontLeft, "CAP_B01")});
  SquadBattle battle(player, Team("e", {Plain()}));
  ASSERT_TRUE(battle.Step());
  EXPECT_DOUBLE_EQ(battle.Time(), 0);
  EXPECT_TRUE(battle.RecordedAttacks().empty());
  EXPECT_EQ(player->At(S::FrontLeft)->SkillCastCount, 1);
  EXPECT_EQ(player->At(S::FrontLeft)->AttackCount, 0);
}

TEST(SquadBattleTest, EffectsExpireBeforeTheShotsOfTheirLastInstant) {
  auto player = Team("p", {WithCaptain(S::FrontLeft, "CAP_B01")});
  SquadBattle battle(player, Team("e", {Plain()}));
  // The cast at 0 s lifts the shot from 100 * 100 / 200 = 50 to about 53.8. Effects expire before
  // casts and shots, so the shots at 2 s and 4 s are boosted and the one at 6 s is not. Expiring
  // after the attack phase would boost the third as well.
  const double boosted = 105.0 * 105.0 / 205.0;
  std::vector<double> damage;
  // Step runs before the time is tested, so the battle has already moved on to 8 s when the loop
  // stops; the shots of that instant are left out.
  while (battle.Step() && battle.Time() <= 6) {
    for (const auto& attack : battle.RecordedAttacks()) {
      if (attack.Source == player->At(S::FrontLeft)) damage.push_back(attack.Damage);
    }
  }
  ASSERT_EQ(damage.size(), 3u);
  EXPECT_DOUBLE_EQ(damage[0], boosted);
  EXPECT_DOUBLE_EQ(damage[1], boosted);
  EXPECT_DOUBLE_EQ(damage[2], 50);
}

// TakeDamage returns the health really lost. The first shot takes all 1200, and the second,
// already aimed at the same squad, lands on it after its fall and records 0.
TEST(SquadBattleTest, AllShotsOfAnInstantUseTheStateBeforeAnyLands) {
  SquadSnapshot strong = Plain(S::FrontLeft);
  strong.Attack = 100000;
  SquadSnapshot second = strong;
  second.Slot = S::FrontRight;
  auto player = Team("p", {strong, second});
  auto enemy = Team("e", {Plain()});
  SquadBattle battle(player, enemy);
  ASSERT_TRUE(battle.Step());
  EXPECT_FALSE(battle.Step());
  ASSERT_EQ(battle.RecordedAttacks().size(), 3u);
  EXPECT_DOUBLE_EQ(battle.RecordedAttacks()[0].Damage, 1200);
  EXPECT_EQ(battle.RecordedAttacks()[1].Target, enemy->At(S::FrontLeft));
  EXPECT_DOUBLE_EQ(battle.RecordedAttacks()[1].Damage, 0);
  // The enemy falls at t = 2 and still fires at t = 2.
  EXPECT_EQ(battle.RecordedAttacks()[2].Source, enemy->At(S::FrontLeft));
  EXPECT_GT(battle.RecordedAttacks()[2].Damage, 0);
  EXPECT_EQ(battle.Result()->Outcome, SquadBattleOutcome::Victory);
}

TEST(SquadBattleTest, ShotsThroughShieldsAndSalvoFactors) {
  SquadSnapshot units = Plain();
  units.SimulationUnits = 10;
  units.ArenaSalvoFactor = 1.5;
  auto player = Team("p", {units});
  auto enemy = Team("e", {Plain()});
  enemy->At(S::FrontLeft)
      ->Apply(std::make_shared<const SquadEffect>(SquadEffectKind::OneHitShield, "X", 0.2, SquadEffect::NoEnd, false));
  SquadBattle battle(player, enemy, Rules(true));
  battle.Step();
  battle.Step();
  const auto& shots = battle.RecordedAttacks();
  ASSERT_EQ(shots.size(), 2u);
  // The player's shot is 50 * 1.5 = 75, and the shield takes off 20%, leaving 60. The salvo factor
  // belongs to the shooter and counts only when it has at least one simulation unit, so the return
  // shot below is the plain 50.
  EXPECT_DOUBLE_EQ(shots[0].Damage, 50 * 1.5 * 0.8);
  EXPECT_TRUE(shots[0].Shield);
  EXPECT_FALSE(shots[1].Shield);
  EXPECT_DOUBLE_EQ(shots[1].Damage, 50);
}

TEST(SquadBattleTest, ArenaOutcomeCountsUnitsFirst) {
  struct Case {
    const char* name;
    int playerUnits;
    double playerDamage;
    int enemyUnits;
    double enemyDamage;
    SquadBattleOutcome outcome;
  };
  const Case cases[] = {
      {"more units beats a better ratio", 20, 90, 19, 0, SquadBattleOutcome::Victory},
      {"fewer units lose", 19, 0, 20, 90, SquadBattleOutcome::Defeat},
      {"equal units, better ratio", 20, 10, 20, 20, SquadBattleOutcome::Victory},
      {"equal units, worse ratio", 20, 30, 20, 20, SquadBattleOutcome::Defeat},
      {"equal in all", 20, 0, 20, 0, SquadBattleOutcome::Draw},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SquadSnapshot own = Plain();
    own.Attack = 0;
    own.SimulationUnits = c.playerUnits;
    // At 100 health a unit, the losses in the table, each under 100, leave the unit counts alone
    // and move only the ratios. First case: 1910 / 2000 = 0.955 against 1900 / 1900 = 1, yet 20
    // units beat 19. Third case: 20 units each, so 0.995 against 0.99 decides.
    own.Health = 100.0 * c.playerUnits;
    SquadSnapshot other = own;
    other.SimulationUnits = c.enemyUnits;
    other.Health = 100.0 * c.enemyUnits;
    auto player = Team("p", {own});
    auto enemy = Team("e", {other});
    // The damage is dealt before the battle and neither side has any attack, so the standings hold
    // until time runs out at 90 s.
    player->At(S::FrontLeft)->TakeDamage(c.playerDamage);
    enemy->At(S::FrontLeft)->TakeDamage(c.enemyDamage);
    SquadBattle battle(player, enemy, Rules(true, 90));
    const SquadBattleResult& result = battle.Run();
    EXPECT_EQ(result.Outcome, c.outcome);
    EXPECT_TRUE(result.StoppedOnTime);
  }
}

TEST(SquadBattleTest, EffectsAreClearedAtTheEnd) {
  auto player = Team("p", {WithCaptain(S::FrontLeft, "CAP_B02"), WithCaptain(S::FrontRight, "CAP_O01")});
  auto enemy = Team("e", {WithCaptain(S::FrontLeft, "CAP_P01"), WithCaptain(S::BackCenter, "CAP_P05")});
  SquadBattle battle(player, enemy, Rules(false, 30));
  battle.Step();
  // Shows that there is something to clear; otherwise the loop below could pass on teams that
  // never had an effect.
  EXPECT_FALSE(player->At(S::FrontRight)->Effects().empty());
  battle.Run();
  // Finish clears both teams after storing the result, and the result shares those same teams, so
  // the effects of the last instant cannot be read from it either.
  for (const SquadTeam* team : {player.get(), enemy.get()}) {
    for (const auto& squad : team->Squads()) EXPECT_TRUE(squad->Effects().empty());
  }
}

// CastPhase asks isAuto for the player team alone and runs the enemy's casts regardless.
TEST(SquadBattleTest, WithoutAutoOnlyTheEnemyCasts) {
  auto player = Team("p", {WithCaptain(S::FrontLeft, "CAP_B01")});
  auto enemy = Team("e", {WithCaptain(S::FrontLeft, "CAP_B01")});
  SquadBattle battle(player, enemy, Rules(false), false);
  battle.Run();
  EXPECT_EQ(player->At(S::FrontLeft)->SkillCastCount, 0);
  EXPECT_GT(enemy->At(S::FrontLeft)->SkillCastCount, 1);
}

TEST(SquadBattleTest, ManualPlay) {
  auto player = Team("p", {WithCaptain(S::FrontLeft, "CAP_P01"), Plain(S::FrontRight, "CAP_X")});
  auto enemy = Team("e", {Plain(S::FrontLeft), Plain(S::BackLeft), WithCaptain(S::FrontRight, "CAP_B02")});
  SquadBattle battle(player, enemy, Rules(false), false);
  EXPECT_TRUE(battle.IsReady("CAP_P01"));
  EXPECT_FALSE(battle.IsReady("CAP_X"));
  EXPECT_EQ(battle.NextReadyTime("CAP_NONE"), std::numeric_limits<double>::infinity());
  EXPECT_TRUE(battle.GetValidTargets("CAP_X").empty());
  EXPECT_EQ(battle.GetValidTargets("CAP_P01"),
            (std::vector<SquadState*>{enemy->At(S::FrontLeft), enemy->At(S::FrontRight)}));
  ASSERT_TRUE(battle.Step());
  ASSERT_TRUE(battle.Step());  // t = 2
  // The back squad is no valid target for this skill, CAP_X has no skill and CAP_NONE is not in
  // the team. A refused cast must not start the cooldown, or the valid cast that follows would
  // fail.
  EXPECT_FALSE(battle.TryCast("CAP_P01", enemy->At(S::BackLeft)));
  EXPECT_FALSE(battle.TryCast("CAP_X", nullptr));
  EXPECT_FALSE(battle.TryCast("CAP_NONE", nullptr));
  ASSERT_TRUE(battle.TryCast("CAP_P01", enemy->At(S::FrontRight)));
  EXPECT_EQ(battle.RecordedAttacks().size(), 5u);  // the t = 2 shots stay; none were due again
  EXPECT_FALSE(battle.IsReady("CAP_P01"));
  // Cast at 2 s plus a cooldown of 25 s.
  EXPECT_DOUBLE_EQ(battle.NextReadyTime("CAP_P01"), 27);
  // ActiveEffects looks in the player team first and then in the enemy's, unlike the other calls
  // by captain, which search only the player team.
  ASSERT_EQ(battle.ActiveEffects("CAP_B02").size(), 1u);  // the enemy's shield, cast at t = 0
  EXPECT_EQ(battle.ActiveEffects("CAP_NONE").size(), 0u);
  ASSERT_TRUE(battle.Step());
  // Both of the player's squads now shoot at the marked squad.
  for (const auto& attack : battle.RecordedAttacks()) {
    if (attack.Source == player->At(S::FrontLeft) || attack.Source == player->At(S::FrontRight)) {
      EXPECT_EQ(attack.Target, enemy->At(S::FrontRight));
    }
  }
  battle.Run();
  EXPECT_FALSE(battle.TryCast("CAP_P01", nullptr));
}

TEST(SquadBattleTest, ManualCastThatBringsAShotDueFiresItAtOnce) {
  auto player = Team("p", {WithCaptain(S::FrontLeft, "CAP_P02", 5)});
  SquadSnapshot slow = Plain();
  slow.AttackIntervalSeconds = 3.5;
  SquadBattle battle(player, Team("e", {slow}), Rules(false), false);
  while (battle.Step() && battle.Time() < 3.5) {
  }
  ASSERT_DOUBLE_EQ(battle.Time(), 3.5);
  // The instants are 0, 2 and 3.5 s. The caster fires at 2 s and is next due at 4 s, so the single
  // record at 3.5 s is the slow enemy's shot.
  ASSERT_EQ(battle.RecordedAttacks().size(), 1u);
  SquadState* caster = player->At(S::FrontLeft);
  EXPECT_EQ(caster->AttackCount, 1);
  // TryCast reschedules the squads after the cast, counting each interval from the last shot, and
  // runs an attack phase of its own if one is due. The skill cuts the 2 s interval by 27% to 1.46
  // s. Only Step clears the records, so the enemy's shot stays first in the list.
  ASSERT_TRUE(battle.TryCast("CAP_P02", nullptr));
  // 2 + 1.46 is already past: the shot lands now and joins the step's record.
  EXPECT_EQ(caster->AttackCount, 2);
  ASSERT_EQ(battle.RecordedAttacks().size(), 2u);
  EXPECT_EQ(battle.RecordedAttacks()[1].Source, caster);
  // The new interval counts from the moment of firing, 3.5 s, not from the 3.46 s at which the
  // shot fell due: 3.5 + 1.46 = 4.96.
  EXPECT_DOUBLE_EQ(caster->NextAttackTime, 3.5 + 2 * (1 - 0.27));
}

TEST(SquadBattleTest, ManualStrikeThatWipesOutTheEnemyEndsTheBattle) {
  auto player = Team("p", {WithCaptain(S::FrontLeft, "CAP_P04", 5)});
  SquadSnapshot weak = Plain();
  weak.Attack = 0;
  auto enemy = Team("e", {weak});
  enemy->At(S::FrontLeft)->TakeDamage(1100);
  SquadBattle battle(player, enemy, Rules(false), false);
  ASSERT_TRUE(battle.Step());
  // The strike removes the last 100 of 1200 health. No shot is due at 0 s, so no attack phase runs
  // and the record stays empty; TryCast's own end check finishes the battle without another Step.
  ASSERT_TRUE(battle.TryCast("CAP_P04", nullptr));
  EXPECT_TRUE(battle.RecordedAttacks().empty());
  EXPECT_TRUE(battle.IsFinished());
  EXPECT_EQ(battle.Result()->Outcome, SquadBattleOutcome::Victory);
  EXPECT_DOUBLE_EQ(battle.Result()->ElapsedSeconds, 0);
}

TEST(SquadBattleTest, TinyIntervalsCannotStallTheTimeLine) {
  SquadSnapshot fast = Plain();
  fast.Attack = 0;
  fast.AttackIntervalSeconds = 1e-9;
  SquadBattle battle(Team("p", {fast}), Team("e", {fast}), Rules(false, 10));
  int steps = 0;
  while (battle.Step()) ++steps;
  // Each squad's interval is raised to the 0.01 s floor, so 10 s hold about 10 / 0.01 = 1000 shot
  // instants. Time 0 makes 1001, and the bound leaves one to spare.
  EXPECT_LE(steps, 10 / SquadBattleRules::MinAttackInterval + 2);
  EXPECT_TRUE(battle.Result()->StoppedOnTime);
}

// A reproducible spread of squads with every captain, units and windows.
std::shared_ptr<SquadTeam> MixedTeam(const std::string& owner, uint32_t seed) {
  // A linear congruential generator on uint32_t, where overflow wraps by definition. The shift
  // drops the low 8 bits, which repeat with short periods in such a generator and would show in
  // the small remainders taken below. Adding or removing a draw changes the values of the squads
  // that follow.
  uint32_t state = seed;
  auto next = [&state]() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  const auto& skills = SquadSkill::All();
  std::vector<SquadSnapshot> squads;
  for (S slot : SquadTeam::AllSlots) {
    // Captains are drawn independently, so two slots may get the same one. The remaining draws
    // range over 1 to 120, 0.00 to 0.30 and 1 to 5.
    SquadSnapshot s =
        SquadSnapshot::FromLevel(skills[next() % skills.size()].CaptainId(), slot, static_cast<int>(1 + next() % 120),
                                 (next() % 31) / 100.0, static_cast<int>(1 + next() % 5));
    // About one squad in three gets 0 units, the others 5 to 24. A squad without units shoots with
    // a factor of 1 instead of its salvo factor of 0.80 to 1.29, so the teams can hold both kinds
    // of shooter.
    s.SimulationUnits = static_cast<int>(next() % 3 == 0 ? 0 : 5 + next() % 20);
    s.ArenaSalvoFactor = 0.8 + (next() % 50) / 100.0;
    // Intervals from 1.5 to 3.4 s spread the shots over many separate instants.
    s.AttackIntervalSeconds = 1.5 + (next() % 20) / 10.0;
    s.ArenaHealthWindows.push_back(Testing::HealthWindow(SquadWindowTrigger::OwnHealthBelow, 0.5, 0.85));
    squads.push_back(s);
  }
  return Team(owner, squads);
}

// Builds both teams anew on each call: a battle leaves its squads damaged and their cooldowns
// advanced, so a second run on the same teams would not start from the same state.
std::string EventLog(bool arena, bool mirror) {
  SquadBattleRules rules = Rules(arena, arena ? 90 : 180);
  rules.MirrorArenaTieOrder = mirror;
  SquadBattle battle(MixedTeam("p", 7), MixedTeam("e", 11), rules, true);
  std::string log;
  auto where = [&](const SquadState* squad) {
    // Both teams fill the same slots, so the slot alone does not tell the side; comparing the
    // pointer with the player's squad in that slot does.
    const bool own = battle.Player().At(squad->Slot()) == squad;
    return fmt::format("{}{}", own ? 'p' : 'e', static_cast<int>(squad->Slot()));
  };
  while (battle.Step()) {
    // The a format writes a double in hexadecimal without rounding, so a difference in the last
    // bit still changes the log.
    log += fmt::format("t={:a}\n", battle.Time());
    for (const auto& a : battle.RecordedAttacks()) {
      log += fmt::format(" {}>{} {:a} {}\n", where(a.Source), where(a.Target), a.Damage, a.Shield);
    }
    for (const SquadTeam* team : {&battle.Player(), &battle.Enemy()}) {
      for (const auto& squad : team->Squads()) {
        log += fmt::format(" {} {:a} {} {}\n", where(squad.get()), squad->Health, squad->SkillCastCount,
                           squad->Effects().size());
      }
    }
  }
  // The final step returns false and its shots are not logged; this line is the log's only trace
  // of how the battle ended.
  log += fmt::format("end {} {:a} {}\n", static_cast<int>(battle.Result()->Outcome), battle.Result()->ElapsedSeconds,
                     battle.Result()->StoppedOnTime);
  return log;
}

TEST(SquadBattleTest, SameInputsGiveTheSameEventLog) {
  for (const auto& [arena, mirror] : {std::pair{false, false}, std::pair{true, false}, std::pair{true, true}}) {
    SCOPED_TRACE(testing::Message() << "arena " << arena << " mirror " << mirror);
    const std::string first = EventLog(arena, mirror);
    // Two empty logs would also be equal, so the comparison below needs proof that the battle
    // produced events.
    EXPECT_GT(first.size(), 1000u);
    // A nonzero time starts with 0x1 in this format and zero with 0x0, so this shows that stepping
    // got beyond time 0.
    EXPECT_NE(first.find("t=0x1"), std::string::npos);
    EXPECT_EQ(first, EventLog(arena, mirror));
  }
  // The tie order is the only input that differs here, so equal logs would mean that the flag no
  // longer affects targeting.
  EXPECT_NE(EventLog(true, false), EventLog(true, true));
}

}  // namespace
}  // namespace QuarnHalvane::Combat::Squads
