/*
 * Plays small, hand-computed fleet battles through the simulator and checks outcomes, times, salvo
 * counts and events, then compares whole battles bit for bit. Each test builds a setup from the
 * support helpers, adjusts rules, windows or groups, and passes it to `Run` for the finished
 * report or to `Simulate` for state such as `NextSalvoTime` and window uses. A state refers to its
 * setup, so tests that call `Simulate` keep the setup in a variable that lives as long as the
 * state. Most expected numbers rest on turns of 2 s, a cap of 30 turns and a raider that fires
 * every 2 s, so changing one of those defaults shifts many of them.
 */
#include "combat/combat_simulator.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "combat/combat_report_builder.h"
#include "combat/combat_test_support.h"
#include "combat/pvp_combat_ruleset.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Combat {
namespace {

using namespace Testing;

// Passes when at least one event matches in all four fields. Duplicates go unnoticed, so a test
// that cares about the number of events must also check the size of `Events`.
bool HasEvent(const CombatReport& report, CombatEventType type, int turn, int side, const std::string& data) {
  for (const auto& e : report.Events) {
    if (e.Type == type && e.Turn == turn && e.SideIndex == side && e.Data == data) return true;
  }
  return false;
}

// The battles of a thread share their work lists; each must still come out as it does alone.
TEST(CombatSimulatorTest, BattlesOneAfterAnotherReportAsEachDoesAlone) {
  // The large fleets are set before the copy below, so the PvP battle has the same fleets and
  // differs only in its ruleset.
  CombatSetup large;
  large.Attacker = TenGroupFleet("a");
  large.Defender = TenGroupFleet("d");
  CombatSetup pvp = large;
  pvp.Ruleset = &PvpCombatRuleset::Instance();
  const CombatSetup small = SimpleSetup();
  // The order matters: each battle follows one of another size or ruleset, so entries left over
  // from a larger battle, or room sized for a smaller one, would show in the text. The list holds
  // pointers, so the setups must stay alive through the loop.
  const std::vector<const CombatSetup*> battles = {&large, &small, &pvp, &large, &small};
  const auto text = [](const CombatSetup& setup) {
    return Engine::Json::ToJsonText(CombatSimulator::Run(setup), Engine::Json::Profile::Server);
  };
  for (const CombatSetup* battle : battles) {
    std::string alone;
    // A fresh thread has run no battle before, which makes its result the one to compare with. The
    // join comes before `alone` is read, because the lambda writes it by reference.
    std::thread([&] { alone = text(*battle); }).join();
    EXPECT_EQ(text(*battle), alone);
  }
}

// With attack 0 on both sides nobody loses health, so only the time cap ends the battle: 30 turns
// of 2 s make 60 s. The raider fires 60 / 2 = 30 times and the guardian, at 0.5 s, 60 / 0.5 = 120
// times.
TEST(CombatSimulatorTest, FleetsThatCannotHurtEachOtherFightToTheCap) {
  CombatSetup setup = Battle(Fleet("a", {Group("r", ShipClass::Raider, 5, 10, 0)}),
                             Fleet("d", {Group("g", ShipClass::Guardian, 5, 10, 0, 0, 0.5)}));
  const CombatReport report = CombatSimulator::Run(setup);
  EXPECT_EQ(report.Outcome, CombatOutcome::Draw);
  EXPECT_EQ(report.TurnCount, 30);
  EXPECT_EQ(report.DurationSeconds, 60.0);
  EXPECT_EQ(report.RulesetName, "Standard");
  // The salvo due exactly at the end still fires.
  EXPECT_EQ(report.Sides[0].Groups[0].SalvoCount, 30);
  EXPECT_EQ(report.Sides[1].Groups[0].SalvoCount, 120);
  // The guardian's first salvo comes at 0.5 s, ahead of the raider's at 2 s, so the event names
  // side 1. The exact count below also rules out any destruction or retreat event.
  EXPECT_TRUE(HasEvent(report, CombatEventType::FirstSalvo, 1, 1, "g"));
  EXPECT_EQ(report.Events.size(), 1u);
}

TEST(CombatSimulatorTest, TinyIntervalsAreHeldAtAFloorSoTheBattleEnds) {
  CombatSetup setup = Battle(Fleet("a", {Group("r", ShipClass::Raider, 5, 10, 0, 0, 1e-300)}),
                             Fleet("d", {Group("g", ShipClass::Guardian, 5, 10, 0)}));
  const CombatReport report = CombatSimulator::Run(setup);
  EXPECT_EQ(report.Outcome, CombatOutcome::Draw);
  // 60 s at the floor of 0.01 s gives about 6000 salvos. The check allows one either way, since
  // 0.01 has no exact binary form and both the division and the repeated adding of the interval
  // may round.
  const int expected = static_cast<int>(60.0 / CombatSimulator::MinimumAttackIntervalSeconds);
  EXPECT_NEAR(report.Sides[0].Groups[0].SalvoCount, expected, 1);
}

// The defender's heavy gun fires once at 10 s and takes the attacker just below 20 % of its
// health (the gun's side has lost a little morale by then).
CombatSetup RetreatSetup() {
  // The raider keeps 1000 health until 10 s, having dealt 4 × 10 by then to a gun with 1e6. That
  // loss weakens the gun by a hair, so its attack is 801, not 800: the hit still takes more than
  // 800 and leaves under 200 of 1000.
  return Battle(Fleet("player:local", {Group("r", ShipClass::Raider, 1, 1000, 10)}),
                Fleet("d", {Group("gun", ShipClass::Civilian, 1, 1e6, 801, 0, 10)}));
}

TEST(CombatSimulatorTest, AttackerAtTwentyPercentRetreatsAndLosesByRetreat) {
  const CombatReport report = CombatSimulator::Run(RetreatSetup());
  // The hit lands at 10 s, which is the last moment of turn 5 and not the start of turn 6.
  EXPECT_TRUE(HasEvent(report, CombatEventType::RetreatStarted, 5, 0, "player:local"));
  EXPECT_EQ(report.Outcome, CombatOutcome::DefeatByRetreat);
  EXPECT_EQ(report.Sides[1].Outcome, CombatOutcome::VictoryByRetreat);
  // The default rules have two retreat factors, one for each turn after the start: turns 6 and 7
  // are still fought, and the battle ends at 7 × 2 = 14 s. The gun's second salvo, due at 20 s,
  // never comes.
  EXPECT_EQ(report.TurnCount, 7);
  EXPECT_EQ(report.DurationSeconds, 14.0);
  // Salvos at 2 … 14 s; the one at exactly 14 s lands.
  EXPECT_EQ(report.Sides[0].Groups[0].SalvoCount, 7);
}

TEST(CombatSimulatorTest, RetreatingSideDealsTheRetreatFactorsOfItsDamage) {
  CombatSetup setup = RetreatSetup();
  // A non-zero saving makes the morale term in the expected damage depend on it, so a retreat that
  // ignored the saving would fail here.
  setup.Attacker->MoraleLossSaving = 0.2;
  const CombatState state = CombatSimulator::Simulate(setup);
  // Five full salvos at full morale (morale drops only after the 10 s instant), then 33 % and 0 %
  // with the attack and the morale left after the hit.
  const double lost = 1.0 - state.Attacker().Groups[0].Health / 1000.0;
  ASSERT_NEAR(lost, 0.8, 0.001);
  // Morale falls by a tenth of the lost health share, less the saving: with 0.8 lost, 1 − 0.1 ×
  // 0.8 × 0.8 = 0.936. The salvo at 12 s then deals about 10 × 0.2 × 0.936 × 0.33 = 0.62, and the
  // one at 14 s deals nothing, for a total near 50.62.
  const double moraleFactor = 1.0 - 0.1 * lost * (1.0 - 0.2);
  EXPECT_NEAR(state.Attacker().Groups[0].DamageDealt, 50.0 + 10.0 * (1.0 - lost) * moraleFactor * 0.33, 1e-9);
}

TEST(CombatSimulatorTest, RetreatWithoutFactorsEndsAtTheEndOfItsTurn) {
  CombatSetup setup = RetreatSetup();
  setup.Rules = CombatRules{};
  // With no factors there is no turn left to withdraw in, so the retreat that starts at 10 s is
  // lost at the end of that same turn, 5 × 2 = 10 s.
  setup.Rules->RetreatDamageFactors.clear();
  const CombatReport report = CombatSimulator::Run(setup);
  EXPECT_EQ(report.Outcome, CombatOutcome::DefeatByRetreat);
  EXPECT_EQ(report.TurnCount, 5);
  EXPECT_EQ(report.DurationSeconds, 10.0);
}

// Both guns first fire at 10 s, at full strength, and each leaves the other 1000 − 800 = 200
// health. That is exactly 20 %, so the test also holds that the retreat limit includes its own
// value. Neither gun is due again before the battle ends at 14 s.
TEST(CombatSimulatorTest, BothSidesRetreatingTogetherIsADraw) {
  CombatSetup setup = Battle(Fleet("a", {Group("gun", ShipClass::Civilian, 1, 1000, 800, 0, 10)}),
                             Fleet("d", {Group("gun", ShipClass::Civilian, 1, 1000, 800, 0, 10)}));
  const CombatReport report = CombatSimulator::Run(setup);
  EXPECT_TRUE(HasEvent(report, CombatEventType::RetreatStarted, 5, 0, "a"));
  EXPECT_TRUE(HasEvent(report, CombatEventType::RetreatStarted, 5, 1, "d"));
  EXPECT_EQ(report.Outcome, CombatOutcome::Draw);
  EXPECT_EQ(report.TurnCount, 7);
}

TEST(CombatSimulatorTest, RetreatRatioZeroMeansAnnihilationInstead) {
  CombatSetup setup = RetreatSetup();
  setup.Rules = CombatRules{};
  setup.Rules->RetreatHealthRatio = 0;
  // At about 250 a hit the raider lasts several hits, one every 10 s, so its health passes well
  // below the usual retreat limit before it is destroyed, still inside the 60 s cap.
  setup.Defender->Groups[0].Attack = 250;
  const CombatReport report = CombatSimulator::Run(setup);
  EXPECT_EQ(report.Outcome, CombatOutcome::Defeat);
  for (const auto& e : report.Events) EXPECT_NE(e.Type, CombatEventType::RetreatStarted);
}

TEST(CombatSimulatorTest, MutualDestructionInOneInstantIsADrawAndBothSalvosLand) {
  CombatSetup setup = Battle(Fleet("a", {Group("r", ShipClass::Raider, 1, 10, 100)}),
                             Fleet("d", {Group("w", ShipClass::Warship, 1, 10, 100)}));
  const CombatReport report = CombatSimulator::Run(setup);
  EXPECT_EQ(report.Outcome, CombatOutcome::Draw);
  EXPECT_EQ(report.TurnCount, 1);
  // Damage dealt is capped by the health that was there: a salvo of 100 against 10 health counts
  // as 10.
  EXPECT_EQ(report.Sides[0].Groups[0].DamageDealt, 10.0);
  EXPECT_EQ(report.Sides[1].Groups[0].DamageDealt, 10.0);
  EXPECT_TRUE(HasEvent(report, CombatEventType::GroupDestroyed, 1, 0, "r"));
  EXPECT_TRUE(HasEvent(report, CombatEventType::GroupDestroyed, 1, 1, "w"));
}

TEST(CombatSimulatorTest, EmptyGroupIsReportedDestroyedAtTheFirstInstant) {
  CombatSetup setup = SimpleSetup();
  // Its interval of 7 s would place its first salvo in turn 4. The event is still expected in turn
  // 1, so destruction must be noted at the first instant of the battle, not when the group itself
  // comes due.
  setup.Attacker->Groups.push_back(Group("empty", ShipClass::Warship, 0, 0, 0, 0, 7));
  const CombatReport report = CombatSimulator::Run(setup);
  EXPECT_TRUE(HasEvent(report, CombatEventType::GroupDestroyed, 1, 0, "empty"));
  EXPECT_EQ(report.Sides[0].Groups[1].StartCount, 0);
  EXPECT_EQ(report.Sides[0].Groups[1].Permanent, 0);
}

TEST(CombatSimulatorTest, ASideWithOnlyRobotsLeftIsAnnihilated) {
  FleetSnapshot attacker = Fleet("a", {Group("front", ShipClass::Raider, 1, 50, 0)});
  attacker.Groups[0].IsFrontline = true;
  RobotPoolSnapshot robots;
  robots.Count = 100;
  robots.Health = 1e4;
  attacker.Robots = robots;
  // One hit of 100 destroys the only group, which has 50 health. All 100 robots are still there at
  // the end, yet the side loses at once: robots alone do not keep a side in the battle.
  CombatSetup setup = Battle(attacker, Fleet("d", {Group("gun", ShipClass::Civilian, 1, 100, 100)}));
  const CombatReport report = CombatSimulator::Run(setup);
  EXPECT_EQ(report.Outcome, CombatOutcome::Defeat);
  EXPECT_EQ(report.TurnCount, 1);
  EXPECT_EQ(report.Sides[0].RobotPool.EndCount, 100);
}

TEST(CombatSimulatorTest, TargetSwitchDelayPostponesTheSalvoAndCountsOneSwitch) {
  FleetSnapshot attacker = Fleet("a", {Group("r", ShipClass::Raider, 1, 100, 50)});
  attacker.Groups[0].TargetSwitchDelaySeconds = 3;
  CombatSetup setup = Battle(
      attacker, Fleet("d", {Group("g", ShipClass::Guardian, 1, 10, 0), Group("w", ShipClass::Warship, 1, 1e6, 0)}));
  setup.Rules = CombatRules{};
  // Four turns end the battle at 8 s, after the postponed salvo at 7 s and before the next one at
  // 9 s.
  setup.Rules->MaxTurns = 4;
  const CombatState state = CombatSimulator::Simulate(setup);
  const GroupState& raider = state.Attacker().Groups[0];
  EXPECT_EQ(raider.SalvoCount, 2);  // at 2 s, then postponed from 4 s to 7 s
  // The first salvo destroys the guardian, so at 4 s the raider turns to the warship, its one
  // switch. Its earlier aim at the guardian does not count, being the first of the battle.
  EXPECT_EQ(raider.TargetSwitches, 1);
  EXPECT_EQ(raider.TargetClass, ShipClass::Warship);
  EXPECT_DOUBLE_EQ(raider.NextSalvoTime, 9.0);
}

TEST(CombatSimulatorTest, NegativeSwitchDelayOfABatteryMemberNeverTurnsTimeBack) {
  FleetSnapshot attacker =
      Fleet("a", {Group("r", ShipClass::Raider, 1, 100, 50), Group("c", ShipClass::Civilian, 1, 100, 1)});
  attacker.Groups[0].TargetSwitchDelaySeconds = 3;
  // Taken as it stands, a delay of −5 s at the switch at 4 s would put the next salvo at −1 s and
  // move the clock backwards. The expected counts show that this member fires at 4 s as if it had
  // no delay, while the other member waits its own 3 s.
  attacker.Groups[1].TargetSwitchDelaySeconds = -5;
  for (auto& g : attacker.Groups) g.IsBatteryContributor = true;
  CombatSetup setup = Battle(
      attacker, Fleet("d", {Group("g", ShipClass::Guardian, 1, 10, 0), Group("w", ShipClass::Warship, 1, 1e6, 0)}));
  setup.Rules = CombatRules{};
  setup.Rules->MaxTurns = 4;
  const CombatState state = CombatSimulator::Simulate(setup);
  EXPECT_EQ(state.Time, 8.0);
  EXPECT_EQ(state.Attacker().Groups[0].SalvoCount, 2);  // 2 s, then postponed to 7 s
  EXPECT_EQ(state.Attacker().Groups[1].SalvoCount, 4);  // 2, 4, 6 and 8 s
}

// Checks that the turn is the time over the turn length, rounded up and kept between 1 and the
// largest int. A turn owns its end: 2.0 s is still turn 1 and 2.5 s is turn 2. Zero and negative
// times give turn 1, and 1e300 must be capped before it is turned into an int, which could not
// hold it.
TEST(CombatSimulatorTest, TurnsFollowTheTurnLength) {
  CombatSetup setup = SimpleSetup();
  CombatState state(setup);
  constexpr int kLast = std::numeric_limits<int>::max();
  const std::pair<double, int> cases[] = {{0.0, 1},
                                          {0.5, 1},
                                          {2.0, 1},
                                          {2.5, 2},
                                          {4.0, 2},
                                          {60.0, 30},
                                          {-3.0, 1},
                                          {2.0 * (kLast - 1), kLast - 1},
                                          {2.0 * (kLast - 1) + 1.0, kLast},
                                          {1e300, kLast}};
  for (const auto& [time, turn] : cases) {
    state.Time = time;
    EXPECT_EQ(state.Turn(), turn) << time;
  }
}

TEST(CombatSimulatorTest, BatteryFiresAsOneSalvoAndSharesTheDamage) {
  FleetSnapshot attacker =
      Fleet("a", {Group("b1", ShipClass::Raider, 1, 100, 30), Group("b2", ShipClass::Civilian, 1, 100, 10)});
  for (auto& g : attacker.Groups) g.IsBatteryContributor = true;
  CombatSetup setup = Battle(attacker, Fleet("d", {Group("g", ShipClass::Guardian, 1, 1e6, 0)}));
  setup.Rules = CombatRules{};
  setup.Rules->MaxTurns = 1;
  const CombatState state = CombatSimulator::Simulate(setup);
  // Lead is the Raider: 40 attack × 1.25 against its prey.
  EXPECT_DOUBLE_EQ(state.Defender().Groups[0].DamageTaken, 50.0);
  // The 50 damage is shared by attack: 30 of 40 gives 37.5 and 10 of 40 gives 12.5. Each member
  // also counts the shared salvo as one of its own.
  EXPECT_DOUBLE_EQ(state.Attacker().Groups[0].DamageDealt, 37.5);
  EXPECT_DOUBLE_EQ(state.Attacker().Groups[1].DamageDealt, 12.5);
  EXPECT_EQ(state.Attacker().Groups[1].SalvoCount, 1);
}

// A battery with one member due fires as that group would on its own, to the bit; the last group
// in fire order keeps its place whether it contributes or not, so the two battles must agree.
TEST(CombatSimulatorTest, ABatteryMemberDueAloneFiresAsTheGroupWouldOnItsOwn) {
  struct Case {
    const char* name;
    bool formation;
    bool rally;
    bool amplify;  // an armed window: the salvos ask the windows one by one
    double retreatRatio;
  };
  const Case cases[] = {{"plain", false, false, false, 0.2},
                        {"formation", true, false, false, 0.2},
                        {"rally", false, true, false, 0.2},
                        {"armed window", true, false, true, 0.2},
                        {"retreat", true, true, true, 0.9}};
  // Adds to the report the values a small drift could hide in: next salvo times, multiplier sums
  // and window uses. Doubles are written in hexadecimal, which is exact, so equal text means equal
  // values to the last bit.
  const auto record = [](const CombatSetup& setup) {
    const CombatState state = CombatSimulator::Simulate(setup);
    std::string out = Engine::Json::ToJsonText(CombatReportBuilder::Build(state), Engine::Json::Profile::Server);
    for (const SideState& side : state.Sides) {
      for (const GroupState& g : side.Groups) out += fmt::format(" {:a} {:a}", g.NextSalvoTime, g.RpsMultiplierSum);
      for (const WindowState& w : side.Windows) out += fmt::format(" {} {}", w.Uses(), w.Armed());
    }
    return out;
  };
  for (const Case& c : cases) {
    FleetSnapshot attacker = Fleet(
        "a", {Group("r", ShipClass::Raider, 40, 100, 30, 5, 1.5), Group("w", ShipClass::Warship, 30, 120, 25, 5, 2.0),
              Group("b", ShipClass::Guardian, 50, 90, 20, 5, 1.75)});
    attacker.FormationEfficiency = c.formation ? 0.08 : 0.0;
    RobotPoolSnapshot robots;
    robots.Count = 30;
    robots.Attack = 4;
    robots.Health = 60;
    robots.Defense = 1;
    robots.AttackIntervalSeconds = 2.5;
    attacker.Robots = robots;
    CombatWindow attack;
    attack.Kind = WindowEffect::AttackFactor;
    attack.Value = 1.2;
    attacker.Windows.push_back(attack);
    // The amplifying window waits for a health loss of 0.04 and then acts on the next salvo, so it
    // matters which salvo takes it. Both ways of firing must hand it to the same one.
    if (c.amplify) {
      CombatWindow amplify;
      amplify.When = WindowTrigger::HealthLostSinceTrigger;
      amplify.Threshold = 0.04;
      amplify.Kind = WindowEffect::AmplifyNextSalvoDamage;
      amplify.Value = 1.3;
      attacker.Windows.push_back(amplify);
    }
    CombatSetup alone = Battle(attacker, Fleet("d", {Group("g", ShipClass::Guardian, 60, 100, 28, 6, 1.6),
                                                     Group("x", ShipClass::Raider, 40, 110, 26, 4, 1.9)}));
    alone.Rules = CombatRules{};
    // A ratio of 0.9 starts a retreat after a tenth of the health is lost, so that case also
    // compares the damage of a withdrawing side.
    alone.Rules->RetreatHealthRatio = c.retreatRatio;
    if (c.rally) {
      RallyDamageBonuses rally;
      rally.Groups = {0.05, 0.02, 0.07};
      rally.Robots = 0.03;
      alone.RallyAttack = rally;
    }
    // Copied only after rules, windows and rally bonuses are set, so that the battery flag is the
    // one difference between the battles. Group 2 is the only contributor, hence its battery never
    // has more than one member due.
    CombatSetup battery = alone;
    battery.Attacker->Groups[2].IsBatteryContributor = true;
    EXPECT_EQ(record(battery), record(alone)) << c.name;
  }
}

TEST(CombatSimulatorTest, FirstSalvoNamesTheFirstGroupDueInGroupOrder) {
  // Both are due at once; the civilian's salvo is prepared before the raider's.
  CombatSetup setup =
      Battle(Fleet("a", {Group("r", ShipClass::Raider, 1, 100, 1), Group("c", ShipClass::Civilian, 1, 100, 1)}),
             Fleet("d", {Group("g", ShipClass::Guardian, 1, 100, 1, 0, 3.0)}));
  // The guardian's interval of 3 s keeps the defender out of the first instant at 2 s, so the
  // event can only come from one of the attacker's two groups.
  const CombatReport report = CombatSimulator::Run(setup);
  EXPECT_TRUE(HasEvent(report, CombatEventType::FirstSalvo, 1, 0, "r"));
}

TEST(CombatSimulatorTest, WindowsOpenAllBattleCountAUseForEverySalvoTheyActOn) {
  FleetSnapshot attacker =
      Fleet("a", {Group("r", ShipClass::Raider, 5, 1e6, 1), Group("w", ShipClass::Warship, 5, 1e6, 1, 0, 3.0)});
  CombatWindow attack;
  attack.Kind = WindowEffect::AttackFactor;
  attack.Value = 2.0;
  attacker.Windows = {attack, attack};
  FleetSnapshot defender = Fleet("d", {Group("g", ShipClass::Guardian, 5, 1e6, 1)});
  CombatWindow shield;
  shield.Kind = WindowEffect::DamageTakenFactor;
  shield.Value = 0.5;
  defender.Windows = {shield};
  const CombatSetup setup = Battle(attacker, defender);
  const CombatState state = CombatSimulator::Simulate(setup);
  const int salvos = state.Attacker().Groups[0].SalvoCount + state.Attacker().Groups[1].SalvoCount;
  // Over 60 s the raider fires 60 / 2 = 30 times and the warship 60 / 3 = 20 times. The 1e6 health
  // of each group keeps all of them in the battle to the end.
  EXPECT_EQ(salvos, 50);
  EXPECT_EQ(state.Attacker().Windows[0].Uses(), salvos);
  EXPECT_EQ(state.Attacker().Windows[1].Uses(), salvos);
  // The shield acts on salvos its side receives, so it counts the attacker's 50 and none of the
  // guardian's own. On the other side, two equal windows each count every salvo instead of sharing
  // the uses.
  EXPECT_EQ(state.Defender().Windows[0].Uses(), salvos);
}

// Text form of a report with every double at full precision, for comparing runs.
std::string Serialise(const CombatReport& r) {
  // Seventeen significant digits are enough to tell any two different doubles apart, so two
  // reports with equal text agree exactly in the fields written here. A field left out of this
  // function is not compared.
  std::string out = fmt::format("{}|{}|{}|{}|{}|{}|{:.17g}\n", r.ReportId, r.Timestamp, static_cast<int>(r.Mode),
                                r.RulesetName, static_cast<int>(r.Outcome), r.TurnCount, r.DurationSeconds);
  for (const auto& side : r.Sides) {
    out += fmt::format("side {} {} {:.17g} {:.17g}\n", side.PlayerId, static_cast<int>(side.Outcome),
                       side.CompositionRps, side.FinalMorale.value_or(-1));
    for (const auto& g : side.Groups) {
      out +=
          fmt::format("  {} {} {:.17g} {:.17g} {:.17g} {} {} {} {} {}\n", g.UnitId, g.EndCount, g.EndHealth,
                      g.DamageDealt, g.DamageTaken, g.SalvoCount, g.TargetSwitches, g.Intact, g.Damaged, g.Permanent);
    }
    const auto& p = side.RobotPool;
    out += fmt::format("  robots {} {:.17g} {} {} {}\n", p.EndCount, p.DamageDealt, p.SalvoCount, p.TargetSwitches,
                       p.Permanent);
  }
  for (const auto& reason : r.Reasons) {
    out += fmt::format("reason {} {:.17g}\n", static_cast<int>(reason.Type), reason.Ratio);
  }
  for (const auto& e : r.Events)
    out += fmt::format("event {} {} {} {}\n", e.Turn, static_cast<int>(e.Type), e.SideIndex, e.Data);
  return out;
}

// Builds a battle from a seed, using one generator for both fleets. Adding, removing or moving a
// draw therefore changes the values drawn after it, and with them the battle that a seed stands
// for.
CombatSetup RandomBattle(uint32_t seed, int groupsPerSide) {
  std::mt19937 rng(seed);
  // Dividing by 4294967296, which is 2 to the power 32, maps the 32-bit draw to a number from 0 up
  // to but not including 1, then stretches it over the range. For 0.7 to 4.5, a draw of half the
  // range gives 2.6.
  const auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * (rng() / 4294967296.0); };
  const auto fleet = [&](const std::string& owner) {
    FleetSnapshot f;
    f.OwnerId = owner;
    for (int i = 0; i < groupsPerSide; ++i) {
      auto g =
          Group(owner + std::to_string(i), static_cast<ShipClass>(1 + rng() % 5), 1 + static_cast<int>(rng() % 200),
                uniform(50, 500), uniform(5, 80), uniform(0, 40), uniform(0.7, 4.5));
      g.Tonnage = uniform(1, 10);
      g.DamageReduction = uniform(0, 0.3);
      // The delay is drawn only when the first draw divides by 3, so about a third of the groups
      // have one, and the number of draws differs from group to group.
      g.TargetSwitchDelaySeconds = rng() % 3 == 0 ? uniform(0, 2) : 0;
      g.IsFrontline = rng() % 7 == 0;
      g.IsBatteryContributor = rng() % 5 == 0;
      g.PermanentLossReduction = uniform(0, 0.5);
      f.Groups.push_back(g);
    }
    RobotPoolSnapshot robots;
    robots.Count = static_cast<int>(rng() % 300);
    robots.Attack = uniform(1, 10);
    robots.Health = uniform(10, 60);
    robots.Defense = uniform(0, 5);
    robots.TonnagePerRobot = 1;
    robots.AttackIntervalSeconds = uniform(2, 5);
    f.Robots = robots;
    f.MoraleLossSaving = uniform(0, 0.2);
    f.FormationEfficiency = uniform(0, 0.1);
    CombatWindow attack;
    attack.Kind = WindowEffect::AttackFactor;
    attack.Value = 1.2;
    attack.MaxUses = 10;
    CombatWindow amplify;
    amplify.When = WindowTrigger::HealthLostSinceTrigger;
    amplify.Threshold = 0.1;
    amplify.Kind = WindowEffect::AmplifyNextSalvoDamage;
    amplify.Value = 1.4;
    CombatWindow shield;
    shield.When = WindowTrigger::OwnHealthBelow;
    shield.Threshold = 0.5;
    shield.Value = 0.8;
    f.Windows = {attack, amplify, shield};
    return f;
  };
  CombatSetup setup = Battle(fleet("a"), fleet("d"));
  setup.ReportId = "r" + std::to_string(seed);
  return setup;
}

TEST(CombatSimulatorTest, LargeRandomBattlesRepeatExactly) {
  for (uint32_t seed : {1u, 7u, 42u, 2026u}) {
    // The setup is built once and used for both runs, so a difference can only come from the
    // simulation or the report, not from the random numbers.
    const CombatSetup setup = RandomBattle(seed, 24);
    const std::string first = Serialise(CombatSimulator::Run(setup));
    const std::string second = Serialise(CombatSimulator::Run(setup));
    EXPECT_EQ(first, second) << seed;
    // Guards the comparison above, which two empty or cut-off texts would also pass. With 24
    // groups a side the text has 48 group lines alone.
    EXPECT_GT(first.size(), 1000u);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Combat
