/*
 * Pins the JSON text of a run state and the rules for reading it back. States are made with
 * MiniSimulation, altered, then sent through Write, Read, Copy, Digest or Check, and both the
 * values and the exact error sentences are compared. The cases cover a round trip without loss,
 * lenient reading of names and sets, refusal of unfit text, and the limits of Check. The last test
 * plays a state set at those limits.
 */
#include "live/minigames/mini_state_json.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "live/minigames/mini_simulation.h"

namespace QuarnHalvane::Live {
namespace {

using Engine::Decimal;

// Parse failures are not looked at, so the literal must be a valid decimal within range.
Decimal D(const char* text) { return Decimal::Parse(text).value; }

// Fixes the names, order and default values of the members. Digest hashes this very text, so
// reordering or renaming a member changes the digest of every state.
TEST(MiniStateJsonTest, ANewStateHasItsWireText) {
  const MiniState s = MiniSimulation::Create(MiniKind::SealProtocol, 4291, 1);
  EXPECT_EQ(
      MiniStateJson::Write(s),
      R"({"Config":"mini-090-v1","Kind":0,"Tick":0,"NextId":1,"Tier":1,"Robots":2,"Combo":0,"LongestCombo":0,)"
      R"("Perfects":0,"HealStreak":0,"Kills":0,"Rescues":0,"Meter":0,"SkillUntil":0,"Activations":0,"PaidTokens":0,)"
      R"("NextSpawn":90,"NextShot":0,"NextGate":0,"NextObstacle":0,"NextRescue":0,"Multipliers":0,)"
      R"("LastMultiplier":0,"Pattern":-1,"PatternEvent":0,"PatternStart":0,"NextPattern":165,"DamageTaken":0,)"
      R"("ObstacleHits":0,"RobotsAtSeal":0,"RescuesAtSeal":0,"LastShotTick":-1,"LastShotTargetId":0,)"
      R"("LastShotFromX":0,"LastShotX":0,"LastShotY":0,"Random":4291,"X":50,"Hp":1000,"DamageBuff":1,)"
      R"("FireBuff":1,"FireBudget":0,"ScoreQuarters":0,"End":0,"Bodies":[],"MultiChains":[],"ChainKills":{}})");
}

TEST(MiniStateJsonTest, DecimalsAndCollectionsSurviveACopyExactly) {
  MiniState s = MiniSimulation::Create(MiniKind::ShieldRicochet, 12, 4);
  // 1.05 * 1.05 is exactly 1.1025, while 600 / 7 below never ends and is rounded to 28 digits.
  // Both must come back digit for digit.
  s.X = D("1.05") * D("1.05");
  s.Hp = Decimal(600) / Decimal(7);
  s.FireBudget = D("2.50");
  // The highest uint32, followed by a score beyond int32, so a reader that used a narrower type
  // would fail here.
  s.Random = 4294967295u;
  s.ScoreQuarters = 5000000000;
  s.End = MiniEnd::WeekClosed;
  // A negative zero loses its sign in the text but keeps its three decimals, as "0.000".
  MiniBody& body = MiniSimulation::Add(s, MiniBodyKind::Hazard, MiniSimulation::Dt, D("-0.000"));
  body.Vy = D("-16.2500");
  s.AddMultiChain(9);
  s.AddMultiChain(2);
  // The repeated 9 must not be stored twice.
  s.AddMultiChain(9);
  s.ChainKills = {{30, 1}, {-4, 2}, {7, 3}};

  const std::string text = MiniStateJson::Write(s);
  EXPECT_NE(text.find(R"("X":1.1025,)"), std::string::npos);
  EXPECT_NE(text.find(R"("Hp":85.71428571428571428571428571,)"), std::string::npos);
  EXPECT_NE(text.find(R"("X":0.0166666666666666666666666667,"Y":0.000,)"), std::string::npos);
  // Keys are ordered as numbers: -4, 7, 30. Ordered as text, 30 would come before 7.
  EXPECT_NE(text.find(R"("MultiChains":[2,9],"ChainKills":{"-4":2,"7":3,"30":1}})"), std::string::npos);
  EXPECT_NE(text.find(R"("End":5,)"), std::string::npos);

  const MiniStateReadResult copy = MiniStateJson::Copy(s);
  // Stops the test on a refusal, as Bodies[0] below might not exist then.
  ASSERT_TRUE(copy.ok) << copy.error;
  EXPECT_TRUE(copy.State.X.IdenticalTo(s.X));
  EXPECT_TRUE(copy.State.Hp.IdenticalTo(s.Hp));
  EXPECT_TRUE(copy.State.Bodies[0].Vy.IdenticalTo(D("-16.2500")));
  EXPECT_EQ(copy.State.Random, 4294967295u);
  EXPECT_EQ(copy.State.ScoreQuarters, 5000000000);
  // Equal text is what makes the two digests equal.
  EXPECT_EQ(MiniStateJson::Write(copy.State), text);
  EXPECT_EQ(MiniStateJson::Digest(copy.State), MiniStateJson::Digest(s));
  // The 32 bytes of SHA-256 make 64 hexadecimal digits, and the next line makes sure none is lower
  // case.
  EXPECT_EQ(MiniStateJson::Digest(s).size(), 64u);
  EXPECT_EQ(MiniStateJson::Digest(s).find_first_of("abcdef"), std::string::npos);
}

TEST(MiniStateJsonTest, EnumsReadByNameOrNumberAndSetsComeBackOrdered) {
  // The misfit Hp alone makes the whole state refused; the text read after this one leaves it out
  // and is accepted.
  const MiniStateReadResult read = MiniStateJson::Read(
      R"({"Kind":"ShieldRicochet","End":"background","Hp":"ignored?","Bodies":[{"Kind":"Leaper"},{"Kind":3}],)"
      R"("MultiChains":[5,1,5,3]})");
  EXPECT_FALSE(read.ok);  // a string is no decimal
  EXPECT_EQ(read.error, "Hp: expected a number, found a string");

  const MiniStateReadResult named =
      MiniStateJson::Read(R"({"Kind":"ShieldRicochet","End":"background","Bodies":[{"Kind":"Leaper"},{"Kind":3}],)"
                          R"("MultiChains":[5,1,5,3],"tier":4})");
  // Names of members and enumeration values match whatever their case: "background" and "tier" are
  // both understood.
  ASSERT_TRUE(named.ok) << named.error;
  EXPECT_EQ(named.State.Kind, MiniKind::ShieldRicochet);
  EXPECT_EQ(named.State.End, MiniEnd::Background);
  EXPECT_EQ(named.State.Bodies[0].Kind, MiniBodyKind::Leaper);
  EXPECT_EQ(named.State.Bodies[1].Kind, MiniBodyKind::Shot);
  // Read sorts the set and drops the second 5.
  EXPECT_EQ(named.State.MultiChains, (std::vector<std::int32_t>{1, 3, 5}));
  EXPECT_EQ(named.State.Tier, 4);
  EXPECT_TRUE(named.State.HasMultiChain(3));
  EXPECT_FALSE(named.State.HasMultiChain(4));
}

// Empty text and a text that is not an object fail as a whole, so their errors carry no member
// path. The other cases parse but hold a member that does not fit, and the path leads to it, down
// to the index of a body.
TEST(MiniStateJsonTest, TextThatIsNoStateOrHoldsUnfitMembersIsRefused) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "The text is empty; a JSON value was expected at line 1, column 1"},
      {"[]", "expected an object, found an array"},
      {R"({"X":1e40})", "X: 1000000000000000000000000000000000000... is not a decimal (overflow)"},
      {R"({"X":79228162514264337593543950336})", "X: 79228162514264337593543950336 is not a decimal (overflow)"},
      {R"({"Bodies":[{"Y":true}]})", "Bodies[0].Y: expected a number, found a boolean"},
      {R"({"Tick":2147483648})", "Tick: 2147483648 is out of range for int32"},
      {R"({"Kind":"Chess"})", "Kind: 'Chess' is not a name of this enumeration"},
      {R"({"Random":-1})", "Random: -1 is out of range for uint32"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const MiniStateReadResult read = MiniStateJson::Read(c.text);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error, c.error);
  }
}

// Each case spoils one member of a state that is otherwise valid, so the expected sentence can
// come from that member alone. Several cases sit right on a limit or one step past it, such as
// 1000000 and 1000001 robots.
TEST(MiniStateJsonTest, AStateIsCheckedBeforeItPlays) {
  struct Case {
    const char* name;
    std::function<void(MiniState&)> change;
    const char* error;  // empty: accepted
  };
  const Case cases[] = {
      {"new", [](MiniState&) {}, ""},
      {"tick", [](MiniState& s) { s.Tick = -1; }, "Tick -1 is outside 0..1000000000"},
      {"tick near overflow", [](MiniState& s) { s.Tick = 2147483000; }, "Tick 2147483000 is outside 0..1000000000"},
      {"counter", [](MiniState& s) { s.Kills = -3; }, "Kills -3 is outside 0..1000000000"},
      {"next obstacle", [](MiniState& s) { s.NextObstacle = -1; }, "NextObstacle -1 is outside 0..1000000000"},
      {"last shot default", [](MiniState& s) { s.LastShotTick = -1; }, ""},
      {"last shot", [](MiniState& s) { s.LastShotTick = -2; }, "LastShotTick -2 is outside -1..1000000000"},
      {"no pattern", [](MiniState& s) { s.Pattern = -1; }, ""},
      {"pattern", [](MiniState& s) { s.Pattern = -2; }, "Pattern -2 is outside -1..1000000000"},
      {"tier 0", [](MiniState& s) { s.Tier = 0; }, "Tier 0 is outside 1..10"},
      {"tier 11", [](MiniState& s) { s.Tier = 11; }, "Tier 11 is outside 1..10"},
      {"meter", [](MiniState& s) { s.Meter = 101; }, "Meter 101 is outside 0..100"},
      {"robots at the cap", [](MiniState& s) { s.Robots = 1000000; }, ""},
      {"robots", [](MiniState& s) { s.Robots = 1000001; }, "Robots 1000001 is outside 0..1000000"},
      {"no robots", [](MiniState& s) { s.Robots = -1; }, "Robots -1 is outside 0..1000000"},
      {"score", [](MiniState& s) { s.ScoreQuarters = -1; }, "ScoreQuarters -1 is outside 0..1000000000000"},
      {"damage buff", [](MiniState& s) { s.DamageBuff = Decimal(0); },
       "DamageBuff 0 is not above 0 and at most 1000000"},
      {"fire buff", [](MiniState& s) { s.FireBuff = D("1000000.5"); },
       "FireBuff 1000000.5 is not above 0 and at most 1000000"},
      {"buff at the cap", [](MiniState& s) { s.FireBuff = D("1000000.000"); }, ""},
      {"kind", [](MiniState& s) { s.Kind = static_cast<MiniKind>(2); }, "Kind 2 is not a mini-game"},
      {"end", [](MiniState& s) { s.End = static_cast<MiniEnd>(6); }, "End 6 is not an end"},
      {"player far off", [](MiniState& s) { s.X = D("-1000000000.1"); }, "X -1000000000.1 is beyond ±1000000000"},
      {"fire budget", [](MiniState& s) { s.FireBudget = Decimal::MaxValue(); },
       "FireBudget 79228162514264337593543950335 is beyond ±1000000000000000000"},
      {"body kind", [](MiniState& s) { MiniSimulation::Add(s, static_cast<MiniBodyKind>(13), Decimal(1), Decimal(1)); },
       "Bodies[0].Kind 13 is not a body kind"},
      {"body tick",
       [](MiniState& s) { MiniSimulation::Add(s, MiniBodyKind::Swarm, Decimal(1), Decimal(1)).NextShot = -5; },
       "Bodies[0].NextShot -5 is outside 0..1000000000"},
      {"body speed",
       [](MiniState& s) { MiniSimulation::Add(s, MiniBodyKind::Swarm, Decimal(1), Decimal(1)).Vy = D("-1e12"); },
       "Bodies[0].Vy -1000000000000 is beyond ±1000000000"},
      {"obstacle without health",
       [](MiniState& s) { MiniSimulation::Add(s, MiniBodyKind::Obstacle, Decimal(1), Decimal(1)); },
       "Bodies[0].MaxHp 0 of an obstacle is below 1"},
      {"chain kills", [](MiniState& s) { s.ChainKills[4] = -1; }, "ChainKills[4] -1 is outside 0..1000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MiniState s = MiniSimulation::Create(MiniKind::SealProtocol, 5, 5);
    c.change(s);
    EXPECT_EQ(MiniStateJson::Check(s), c.error);
    // The same fault must survive the trip through text and be reported in the same words. Write
    // therefore does not check anything, and Read leaves these ranges to Check.
    const MiniStateReadResult read = MiniStateJson::Read(MiniStateJson::Write(s));
    EXPECT_EQ(read.ok, std::string(c.error).empty());
    EXPECT_EQ(read.error, c.error);
  }
}

// What the check stands guard for: a state at its limits plays on without overflow.
TEST(MiniStateJsonTest, AStateAtTheLimitsPlaysWithoutOverflow) {
  MiniState s = MiniSimulation::Create(MiniKind::SealProtocol, 5, 10);
  s.Config = "mini-089-v1";
  // The loop below can play 3000 inputs of three ticks. A run that lasts goes about 4000 ticks
  // beyond MaxCount, still far below the end of int32.
  s.Tick = MiniStateJson::MaxCount - 5000;
  s.NextSpawn = s.Tick;
  s.Robots = MiniStateJson::MaxRobots;
  s.DamageBuff = Decimal(1000000);
  s.FireBuff = Decimal(1000000);
  s.FireBudget = Decimal(MiniStateJson::MaxFireBudget);
  s.Hp = Decimal(MiniStateJson::MaxMagnitude);
  // Each returned reference is filled in before the next Add, because a growing list of bodies may
  // move the ones it already holds.
  MiniBody& far = MiniSimulation::Add(s, MiniBodyKind::Swarm, Decimal(MiniStateJson::MaxMagnitude), Decimal(30));
  far.Vy = Decimal(MiniStateJson::MaxMagnitude);
  far.Hp = Decimal(MiniStateJson::MaxMagnitude);
  MiniBody& gate = MiniSimulation::Add(s, MiniBodyKind::Gate, Decimal(50), Decimal(24));
  gate.Family = 1;
  gate.Damage = Decimal(MiniStateJson::MaxMagnitude);
  MiniBody& obstacle =
      MiniSimulation::Add(s, MiniBodyKind::Obstacle, Decimal(50), Decimal(-MiniStateJson::MaxMagnitude));
  // The smallest divisor that Check accepts, set against the largest health, gives the largest
  // quotient that contact can meet.
  obstacle.MaxHp = Decimal(1);
  obstacle.Hp = Decimal(MiniStateJson::MaxMagnitude);
  obstacle.Damage = Decimal(MiniStateJson::MaxMagnitude);
  // Shows that the state is at the limits and not beyond them; otherwise the play below would
  // prove nothing about Check.
  ASSERT_EQ(MiniStateJson::Check(s), "");
  // Targets swing between the two edges of the field and the skill is asked for on each input. The
  // loop stops early if the run ends.
  for (int i = 0; i < 3000 && s.Active(); ++i) MiniSimulation::Input(s, MiniInput{i % 2 == 0 ? 0 : 10000, true});
  EXPECT_LE(s.Robots, MiniStateJson::MaxRobots);
}

}  // namespace
}  // namespace QuarnHalvane::Live
