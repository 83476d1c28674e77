/*
 * Tests team checks, power, holograms and match resolution on teams built by shared helpers. Where
 * a match is played, MatchOf fills it, Resolve plays it, and the frames, outcome and reason are
 * read back. ExpectFramesAreConsistent redoes the health bookkeeping frame by frame for matches
 * without shields. Repeatability and untouched fields are checked by comparing the JSON text of
 * whole matches, so a difference in any serialised field fails the test.
 */
#include "arena/arena_combat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "arena/arena_test_support.h"
#include "combat/squad_argument_error.h"
#include "engine/core/argument_error.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Arena {
namespace {

using Core::ArenaFrame;
using Core::ArenaMatch;
using Core::ArenaTeam;
using Testing::ArenaSquad;
using Testing::ArenaTeamOf;

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Each case alters a fresh full team in one respect, so a failure points to a single rule. Several
// values sit just past an edge: 11 and 13 robots around 12, slots -1 and 5 around 0 to 4.
TEST(ArenaCombatTest, ValidAcceptsOnlyFiveDistinctWellFormedSquads) {
  struct Case {
    const char* name;
    std::function<void(ArenaTeam&)> change;
    bool valid;
  } cases[] = {
      {"a full team", [](ArenaTeam&) {}, true},
      {"no equipment", [](ArenaTeam& t) { t.EquipmentIds.clear(); }, true},
      {"attack 0", [](ArenaTeam& t) { t.Groups[1].Attack = 0; }, true},
      {"defence 0", [](ArenaTeam& t) { t.Groups[1].Defense = 0; }, true},
      {"4 squads", [](ArenaTeam& t) { t.Groups.pop_back(); }, false},
      {"6 squads", [](ArenaTeam& t) { t.Groups.push_back(ArenaSquad("x5", 4)); }, false},
      {"11 robots", [](ArenaTeam& t) { t.Groups[2].SimulationUnits = 11; }, false},
      {"13 robots", [](ArenaTeam& t) { t.Groups[2].SimulationUnits = 13; }, false},
      {"no captain", [](ArenaTeam& t) { t.Groups[0].CaptainId.clear(); }, false},
      {"health 0", [](ArenaTeam& t) { t.Groups[3].Health = 0; }, false},
      {"infinite health", [](ArenaTeam& t) { t.Groups[3].Health = Inf; }, false},
      {"NaN health", [](ArenaTeam& t) { t.Groups[3].Health = Nan; }, false},
      {"NaN attack", [](ArenaTeam& t) { t.Groups[4].Attack = Nan; }, false},
      {"negative attack", [](ArenaTeam& t) { t.Groups[4].Attack = -1; }, false},
      {"negative defence", [](ArenaTeam& t) { t.Groups[0].Defense = -0.5; }, false},
      {"infinite defence", [](ArenaTeam& t) { t.Groups[0].Defense = Inf; }, false},
      {"interval 0", [](ArenaTeam& t) { t.Groups[1].AttackIntervalSeconds = 0; }, false},
      {"NaN interval", [](ArenaTeam& t) { t.Groups[1].AttackIntervalSeconds = Nan; }, false},
      {"a repeated captain", [](ArenaTeam& t) { t.Groups[4].CaptainId = t.Groups[0].CaptainId; }, false},
      {"a repeated slot", [](ArenaTeam& t) { t.Groups[4].Slot = t.Groups[0].Slot; }, false},
      {"slot 5", [](ArenaTeam& t) { t.Groups[4].Slot = static_cast<Combat::Squads::SquadSlot>(5); }, false},
      {"slot -1", [](ArenaTeam& t) { t.Groups[4].Slot = static_cast<Combat::Squads::SquadSlot>(-1); }, false},
      {"a repeated equipment id", [](ArenaTeam& t) { t.EquipmentIds.push_back(t.EquipmentIds[0]); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArenaTeam team = ArenaTeamOf("x");
    c.change(team);
    EXPECT_EQ(ArenaCombat::Valid(team), c.valid);
    // No case brings in a hologram, so Ranked must agree with Valid.
    EXPECT_EQ(ArenaCombat::Ranked(team), c.valid);
    EXPECT_EQ(ArenaCombat::Valid(std::optional<ArenaTeam>(team)), c.valid);
  }
  EXPECT_FALSE(ArenaCombat::Valid(std::optional<ArenaTeam>()));
  EXPECT_FALSE(ArenaCombat::Ranked(std::optional<ArenaTeam>()));
}

TEST(ArenaCombatTest, HologramsAreValidButNeverRanked) {
  const ArenaTeam holograms = ArenaCombat::Holograms();
  EXPECT_TRUE(ArenaCombat::Valid(holograms));
  EXPECT_FALSE(ArenaCombat::Ranked(holograms));
  // 960 / 10 is whole, so the sum is exact and plain equality works.
  EXPECT_EQ(holograms.Power, 2520);
  EXPECT_EQ(ArenaCombat::Power(holograms), 2520);
  ASSERT_EQ(holograms.Groups.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    const auto& squad = holograms.Groups[static_cast<std::size_t>(i)];
    EXPECT_EQ(squad.CaptainId, "training_hologram_" + std::to_string(i));
    EXPECT_EQ(static_cast<int>(squad.Slot), i);
    EXPECT_FALSE(squad.SkillsEnabled);
    EXPECT_EQ(squad.SkillRank, 1);
    EXPECT_EQ(squad.ArenaSalvoFactor, 1);
  }
  EXPECT_EQ(holograms.RobotTier, 1);
  EXPECT_TRUE(holograms.EquipmentIds.empty());
  EXPECT_FALSE(holograms.Fingerprint.has_value());

  // One hologram among real squads: still a valid team, no longer a ranked one.
  ArenaTeam mixed = ArenaTeamOf("x");
  // The hologram brings slot 2 and its own captain id. The team stays valid only if the squad it
  // replaces held that slot; otherwise slot 2 would occur twice.
  mixed.Groups[2] = holograms.Groups[2];
  EXPECT_TRUE(ArenaCombat::Valid(mixed));
  EXPECT_FALSE(ArenaCombat::Ranked(mixed));

  EXPECT_EQ(ArenaCombat::Power(ArenaTeam{}), 0);
  // The helper takes attack, defence and health in that order: 1000 / 10 = 100, so a squad gives
  // 480 and the team 2400.
  EXPECT_DOUBLE_EQ(ArenaCombat::Power(ArenaTeamOf("x", 300, 80, 1000)), 5 * (300 + 80 + 100));
}

ArenaMatch MatchOf(ArenaTeam attack, ArenaTeam defense) {
  ArenaMatch match;
  match.AttackerId = "player:local";
  match.DefenderId = "rival";
  match.Attack = std::move(attack);
  match.Defense = std::move(defense);
  return match;
}

// Every frame indexes the attacker's squads by slot, then the defender's; each attack's
// damage is what its target lost in that step (no squad has a skill that heals or shields).
void ExpectFramesAreConsistent(const ArenaMatch& match) {
  // A failed ASSERT leaves only this helper, not the test that called it, which goes on with its
  // own checks.
  ASSERT_GE(match.Frames.size(), 2u);
  const ArenaFrame& first = match.Frames.front();
  EXPECT_EQ(first.Time, 0);
  EXPECT_TRUE(first.Attacks.empty());
  // Finds squads by their slot, not by list position, since a team may list them in another order.
  // The defender's slot 2, for example, must appear at index 7.
  for (std::size_t slot = 0; slot < 5; ++slot) {
    for (const auto& squad : match.Attack->Groups) {
      if (static_cast<std::size_t>(squad.Slot) == slot) {
        EXPECT_EQ(first.Health[slot], squad.Health);
      }
    }
    for (const auto& squad : match.Defense->Groups) {
      if (static_cast<std::size_t>(squad.Slot) == slot) {
        EXPECT_EQ(first.Health[5 + slot], squad.Health);
      }
    }
  }
  for (std::size_t f = 0; f < match.Frames.size(); ++f) {
    const ArenaFrame& frame = match.Frames[f];
    SCOPED_TRACE(f);
    // The sizes are asserted because the loops below index all ten places.
    ASSERT_EQ(frame.Health.size(), 10u);
    ASSERT_EQ(frame.Robots.size(), 10u);
    ASSERT_EQ(frame.Shields.size(), 10u);
    if (f == 0) continue;
    const ArenaFrame& before = match.Frames[f - 1];
    EXPECT_GE(frame.Time, before.Time);
    double lost[10] = {};
    for (const auto& attack : frame.Attacks) {
      ASSERT_TRUE(attack.Source >= 0 && attack.Source < 10 && attack.Target >= 0 && attack.Target < 10);
      // Also catches the -1 that marks a squad missing from the frame order. The range must hold
      // before Target is used as an index into lost.
      EXPECT_NE(attack.Source < 5, attack.Target < 5) << "an attack crosses to the other side";
      // Several attacks may hit one squad in a step, so their damage is summed before the
      // comparison.
      lost[attack.Target] += attack.Damage;
    }
    for (std::size_t i = 0; i < 10; ++i) {
      // The tolerance grows with health because rounding does: at 100000 health it is about 0.1.
      EXPECT_NEAR(before.Health[i] - frame.Health[i], lost[i], 1e-6 * (1 + before.Health[i])) << "squad " << i;
      EXPECT_FALSE(frame.Shields[i]);
    }
  }
}

TEST(ArenaCombatTest, AWipeEndsTheMatchAtTheLastHit) {
  ArenaTeam attack = ArenaTeamOf("a", 3000, 100, 5000, 1);
  // Listed against slot order, with a health of its own per squad, to show the frames' order.
  std::reverse(attack.Groups.begin(), attack.Groups.end());
  // After the reversal the squad of slot 4 comes first and gets nothing extra, while slot 0 comes
  // last and gets 40. The first frame must then read 5040, 5030, 5020, 5010, 5000 for the
  // attacker.
  for (std::size_t i = 0; i < 5; ++i) attack.Groups[i].Health += 10.0 * static_cast<double>(i);
  ArenaMatch match = MatchOf(attack, ArenaCombat::Holograms());
  ArenaCombat::Resolve(match);

  EXPECT_EQ(match.Outcome, Combat::Squads::SquadBattleOutcome::Victory);
  EXPECT_EQ(match.Reason, "Takım tükendi");
  ExpectFramesAreConsistent(match);
  const ArenaFrame& last = match.Frames.back();
  EXPECT_LT(last.Time, 90);
  EXPECT_FALSE(last.Attacks.empty()) << "the last frame is the step of the last hit";
  for (std::size_t i = 5; i < 10; ++i) {
    // A last hit may take more than was left, so the check accepts health below 0.
    EXPECT_LE(last.Health[i], 0);
    EXPECT_EQ(last.Robots[i], 0);
  }
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(last.Robots[i], 12);
  EXPECT_EQ(match.Frames.front().Robots, std::vector<int32_t>(10, 12));
}

TEST(ArenaCombatTest, BothTeamsStandingAtNinetySecondsIsATimeOut) {
  // Attack 5 against defence 1000 and very high health keeps both sides standing. The unequal
  // health makes similar losses leave different shares, which decides the outcome.
  ArenaMatch match = MatchOf(ArenaTeamOf("a", 5, 1000, 100000), ArenaTeamOf("d", 5, 1000, 90000));
  ArenaCombat::Resolve(match);
  EXPECT_EQ(match.Reason, "90 saniye: yaşayan robot, ardından kalan can oranı");
  // Exact equality: the last step has to land on the limit, not beyond it.
  EXPECT_EQ(match.Frames.back().Time, 90);
  ExpectFramesAreConsistent(match);
  // Equal robots; the attacker keeps the higher share of its health.
  EXPECT_EQ(match.Outcome, Combat::Squads::SquadBattleOutcome::Victory);

  // The same two teams always give the same match.
  ArenaMatch again = MatchOf(ArenaTeamOf("a", 5, 1000, 100000), ArenaTeamOf("d", 5, 1000, 90000));
  ArenaCombat::Resolve(again);
  EXPECT_EQ(Engine::Json::ToJsonText(again, Engine::Json::Profile::Server),
            Engine::Json::ToJsonText(match, Engine::Json::Profile::Server));
}

// A captain whose skill shields the weakest ally: the frames show the shield while it is held,
// and the hit it takes carries the flag.
TEST(ArenaCombatTest, FramesShowOneHitShieldsAndTheHitsTheyTake) {
  ArenaTeam attack = ArenaTeamOf("a", 300, 80, 3000);
  attack.Groups[3].CaptainId = "CAP_B02";
  ArenaMatch match = MatchOf(attack, ArenaCombat::Holograms());
  ArenaCombat::Resolve(match);
  // Without these two flags the loop would pass even if no shield ever appeared.
  bool held = false;
  bool hit = false;
  for (std::size_t f = 1; f < match.Frames.size(); ++f) {
    for (std::size_t i = 0; i < 10; ++i) held = held || match.Frames[f].Shields[i];
    for (const auto& a : match.Frames[f].Attacks) {
      if (!a.Shield) continue;
      hit = true;
      EXPECT_LT(a.Target, 5) << "only the attacker's squads hold shields";
    }
  }
  EXPECT_TRUE(held);
  EXPECT_TRUE(hit);
}

// The engine resolves on a worker beside the main thread, and a timed-out worker may still run
// beside the next: the battle library's tables are read-only, built before any battle, so that
// battles at once (the thread sanitizer's build watches them) replay as each does alone.
TEST(ArenaCombatTest, BattlesAtOnceReplayAsEachDoesAlone) {
  ArenaTeam attack = ArenaTeamOf("a", 300, 80, 3000);
  attack.Groups[3].CaptainId = "CAP_B02";
  // Kept unresolved, because the runs below start from copies of it: Resolve appends, so a
  // resolved match would carry its earlier frames along.
  const ArenaMatch match = MatchOf(attack, ArenaTeamOf("d", 280, 90, 2500));
  ArenaMatch alone = match;
  ArenaCombat::Resolve(alone);
  const std::string expected = Engine::Json::ToJsonText(alone, Engine::Json::Profile::Server);

  std::vector<ArenaMatch> matches(4, match);
  std::vector<std::thread> threads;
  // Each thread gets an element of its own by reference, so the vector must not grow while they
  // run.
  for (ArenaMatch& copy : matches) threads.emplace_back([&copy] { ArenaCombat::Resolve(copy); });
  // Joined before any result is read, so that the writes are complete.
  for (std::thread& thread : threads) thread.join();
  for (const ArenaMatch& resolved : matches) {
    EXPECT_EQ(Engine::Json::ToJsonText(resolved, Engine::Json::Profile::Server), expected);
  }
}

TEST(ArenaCombatTest, ResolveOnlyWritesOutcomeReasonAndFrames) {
  ArenaMatch match = MatchOf(ArenaCombat::Holograms(), ArenaTeamOf("d", 3000, 100, 5000, 1));
  match.Id = "m1";
  match.PointsGained = 7;
  // An empty frame put in beforehand shows whether Resolve appends or replaces.
  match.Frames.push_back(ArenaFrame{});
  // Copied before the run. The three fields Resolve may write are then taken over from the result,
  // so a change to anything else, such as Id or PointsGained, shows up as a difference.
  ArenaMatch expected = match;
  ArenaCombat::Resolve(match);
  EXPECT_EQ(match.Outcome, Combat::Squads::SquadBattleOutcome::Defeat);
  // The frame put in, the opening frame and at least one step make three or more.
  EXPECT_GT(match.Frames.size(), 2u);
  EXPECT_EQ(match.Frames.front().Health.size(), 0u) << "frames are appended";
  expected.Outcome = match.Outcome;
  expected.Reason = match.Reason;
  expected.Frames = match.Frames;
  EXPECT_EQ(Engine::Json::ToJsonText(match, Engine::Json::Profile::Server),
            Engine::Json::ToJsonText(expected, Engine::Json::Profile::Server));
}

TEST(ArenaCombatTest, TeamsABattleCannotTakeRaise) {
  struct Case {
    const char* name;
    std::function<void(ArenaMatch&)> change;
  } cases[] = {
      {"no attack", [](ArenaMatch& m) { m.Attack.reset(); }},
      {"no defence", [](ArenaMatch& m) { m.Defense.reset(); }},
      {"no squads", [](ArenaMatch& m) { m.Defense->Groups.clear(); }},
      {"two in one slot", [](ArenaMatch& m) { m.Attack->Groups[1].Slot = m.Attack->Groups[0].Slot; }},
      {"no health", [](ArenaMatch& m) { m.Attack->Groups[1].Health = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArenaMatch match = MatchOf(ArenaTeamOf("a"), ArenaTeamOf("d"));
    c.change(match);
    // Matches derived types as well, which the null error for a missing team depends on.
    EXPECT_THROW(ArenaCombat::Resolve(match), Engine::ArgumentError);
    // The error must come before the first frame is captured.
    EXPECT_TRUE(match.Frames.empty());
  }
}

}  // namespace
}  // namespace QuarnHalvane::Arena
