/*
 * Checks captain windows at three levels: whole simulated battles, where a window shows in the
 * damage dealt and in the events; WindowState and CombatWindows called directly with chosen
 * ratios; and the window lists that a side builds for the battle loop. The battle tests use a
 * defender that cannot shoot back, so the totals can be worked out by hand.
 */
#include "combat/window_state.h"

#include <gtest/gtest.h>

#include <span>
#include <utility>
#include <vector>

#include "combat/combat_simulator.h"
#include "combat/combat_test_support.h"

namespace QuarnHalvane::Combat {
namespace {

using namespace Testing;

// Sets just the trigger, the effect and its value. Limits such as MaxUses, Cycles, Threshold or
// SubjectGroup keep their defaults until a test sets them.
CombatWindow MakeWindow(WindowTrigger when, WindowEffect kind, double value) {
  CombatWindow window;
  window.When = when;
  window.Kind = kind;
  window.Value = value;
  return window;
}

// The attacker's gun deals 100 per 2 s salvo to a defender that cannot shoot back, so every
// window shows in the damage dealt.
CombatState Fight(CombatSetup& setup, int turns, std::vector<CombatWindow> attacker,
                  std::vector<CombatWindow> defender = {}) {
  // The hulk's million health outlasts all the battles fought here, so the turn limit ends them
  // and the total is the sum of the salvos. The setup is filled in the caller's object, which
  // outlives the returned state.
  setup = Battle(Fleet("a", {Group("gun", ShipClass::Civilian, 1, 1000, 100)}),
                 Fleet("d", {Group("hulk", ShipClass::Civilian, 1, 1e6, 0)}));
  setup.Attacker->Windows = std::move(attacker);
  setup.Defender->Windows = std::move(defender);
  setup.Rules = CombatRules{};
  setup.Rules->MaxTurns = turns;
  return CombatSimulator::Simulate(setup);
}

int Triggers(const CombatState& state) {
  int count = 0;
  for (const auto& e : state.Events) count += e.Type == CombatEventType::CrisisAbilityTriggered;
  return count;
}

TEST(CombatWindowsTest, LevelAndTriggeredWindowsInBattle) {
  auto attackUses = MakeWindow(WindowTrigger::BattleStart, WindowEffect::AttackFactor, 1.2);
  // Three salvos at 120 and two at 100 give 560.
  attackUses.MaxUses = 3;
  auto firstCycles = MakeWindow(WindowTrigger::FirstCycles, WindowEffect::AttackFactor, 1.2);
  // Two cycles of 2 s keep the window open up to time 4. The salvos at 2 and 4 deal 120 and the
  // one at 6 deals 100, so 340 in all.
  firstCycles.Cycles = 2;
  auto late = MakeWindow(WindowTrigger::BattleStart, WindowEffect::AmplifyNextSalvoDamage, 1.4);
  // Seven salvos of 100 with a single one raised to 140 give 740.
  late.EarliestSalvo = 5;
  auto otherGroup = MakeWindow(WindowTrigger::BattleStart, WindowEffect::AttackFactor, 2.0);
  // The gun is group 0, so a window for group 1 must leave its damage at 100 a salvo.
  otherGroup.SubjectGroup = 1;
  struct Case {
    const char* name;
    int turns;
    std::vector<CombatWindow> attacker, defender;
    double dealt;
  };
  // An amplifying or negating window acts on one salvo: 140 and three times 100 give 440, while a
  // negated first hit leaves 200 of 300. In the last case 1.3 times 1.4 is 1.82, which is cut to
  // 1.5, so the first salvo deals 150 and the second, with the attack factor alone, 130.
  const Case cases[] = {
      {"attack factor all battle",
       5,
       {MakeWindow(WindowTrigger::BattleStart, WindowEffect::AttackFactor, 1.2)},
       {},
       600},
      {"attack factor three uses", 5, {attackUses}, {}, 560},
      {"first two cycles", 3, {firstCycles}, {}, 340},
      {"amplify the next salvo once",
       4,
       {MakeWindow(WindowTrigger::BattleStart, WindowEffect::AmplifyNextSalvoDamage, 1.4)},
       {},
       440},
      {"amplify after five instants", 7, {late}, {}, 740},
      {"negate the next hit",
       3,
       {},
       {MakeWindow(WindowTrigger::BattleStart, WindowEffect::NegateNextSalvoDamage, 0)},
       200},
      {"damage taken on the target",
       2,
       {},
       {MakeWindow(WindowTrigger::BattleStart, WindowEffect::DamageTakenFactor, 0.5)},
       100},
      {"window of another group", 2, {otherGroup}, {}, 200},
      {"attack 1.3 and amplify 1.4 clip at 1.5",
       2,
       {MakeWindow(WindowTrigger::BattleStart, WindowEffect::AttackFactor, 1.3),
        MakeWindow(WindowTrigger::BattleStart, WindowEffect::AmplifyNextSalvoDamage, 1.4)},
       {},
       130 + 150},
  };
  for (const auto& c : cases) {
    CombatSetup setup;
    const CombatState state = Fight(setup, c.turns, c.attacker, c.defender);
    // The defender's windows are measured here as well, since they change what the attacker's gun
    // manages to deal.
    EXPECT_NEAR(state.Attacker().Groups[0].DamageDealt, c.dealt, 1e-9) << c.name;
  }
}

TEST(CombatWindowsTest, EarliestSalvoHoldsTheTriggerBack) {
  auto late = MakeWindow(WindowTrigger::BattleStart, WindowEffect::AmplifyNextSalvoDamage, 1.4);
  late.EarliestSalvo = 5;
  CombatSetup setup;
  const CombatState state = Fight(setup, 7, {late});
  // While a trigger is not yet allowed, Evaluate records the condition as not held. The first
  // allowed evaluation therefore counts as a rise and fires, and the later turns, where the
  // condition still holds, do not.
  ASSERT_EQ(Triggers(state), 1);
  for (const auto& e : state.Events) {
    if (e.Type == CombatEventType::CrisisAbilityTriggered) {
      EXPECT_EQ(e.Turn, 5);
      EXPECT_EQ(e.Data, "BattleStart");
    }
  }
}

TEST(CombatWindowsTest, HealthLostTriggerFiresOnEachRiseAndDrawsTheCounterDown) {
  // The defender loses 6 % of its start health per instant.
  auto lost = MakeWindow(WindowTrigger::HealthLostSinceTrigger, WindowEffect::DamageTakenFactor, 1.0);
  // A tenth of the 1000 start health, so the trigger needs 100 lost. The window's factor of 1.0
  // leaves the damage itself unchanged.
  lost.Threshold = 0.1;
  CombatSetup setup;
  setup = Battle(Fleet("a", {Group("gun", ShipClass::Civilian, 1, 1000, 60)}),
                 Fleet("d", {Group("hulk", ShipClass::Civilian, 1, 1000, 0)}));
  setup.Defender->Windows = {lost};
  setup.Rules = CombatRules{};
  setup.Rules->MaxTurns = 4;
  CombatState state = CombatSimulator::Simulate(setup);
  std::vector<int> turns;
  for (const auto& e : state.Events) {
    if (e.Type == CombatEventType::CrisisAbilityTriggered) {
      turns.push_back(e.Turn);
      EXPECT_EQ(e.Data, "HealthLostSinceTrigger");
      EXPECT_EQ(e.SideIndex, 1);
    }
  }
  // The counter reads 60, then 120: it fires and drops by 100 to 20. Next it reads 80, which ends
  // the hold, then 140, which is a new rise and fires again.
  EXPECT_EQ(turns, (std::vector<int>{2, 4}));
  // Four hits of 60 make 240, less two draws of 100.
  EXPECT_NEAR(state.Defender().HealthLostSinceTrigger, 40.0, 1e-9);

  // One big hit fires once; the condition then keeps holding and never rises again.
  setup.Attacker->Groups[0].Attack = 250;
  setup.Rules->MaxTurns = 3;
  state = CombatSimulator::Simulate(setup);
  EXPECT_EQ(Triggers(state), 1);
  // Three hits of 250 make 750, less the single draw of 100. After the first hit 150 remains,
  // still above 100, so the condition never lapses and cannot rise again.
  EXPECT_NEAR(state.Defender().HealthLostSinceTrigger, 650.0, 1e-9);
}

TEST(CombatWindowsTest, ClipCapsTheProduct) {
  const CombatRules rules;
  double attack = 1.3, amplify = 1.4;
  CombatWindows::Clip(rules, attack, amplify);
  EXPECT_EQ(attack, 1.3);
  // The attack factor is served first and amplification gets what is left under the cap, about
  // 1.154 in place of 1.4.
  EXPECT_DOUBLE_EQ(amplify, 1.5 / 1.3);
  attack = 1.6;
  amplify = 1.2;
  CombatWindows::Clip(rules, attack, amplify);
  // An attack factor above the cap is itself cut to 1.5, which leaves amplification at a neutral
  // 1.
  EXPECT_EQ(attack, 1.5);
  EXPECT_EQ(amplify, 1.0);
  CombatRules uncapped;
  // A cap of zero means no cap, so both factors pass through unchanged.
  uncapped.MaxWindowAmplification = 0;
  attack = 3;
  amplify = 2;
  CombatWindows::Clip(uncapped, attack, amplify);
  EXPECT_EQ(attack * amplify, 6.0);
}

TEST(CombatWindowsTest, HealthWindowsWatchTheirConditionGroup) {
  CombatWindow below = MakeWindow(WindowTrigger::OwnHealthBelow, WindowEffect::AttackFactor, 1.5);
  below.Threshold = 0.5;
  WindowState state(below);
  // Exactly at the threshold the below window is closed, since the ratio must be under 0.5 by more
  // than Epsilon.
  EXPECT_FALSE(state.IsOpen(0, 2, 2, 0.5, 0));
  EXPECT_TRUE(state.IsOpen(0, 2, 2, 0.49, 0));
  CombatWindow atLeast = below;
  atLeast.When = WindowTrigger::OwnHealthAtLeast;
  // 0.4999995 is within Epsilon of 0.5 and counts as having reached it, so rounding in the ratio
  // does not close the window.
  EXPECT_TRUE(WindowState(atLeast).IsOpen(3, 2, 2, 0.4999995, 0));

  CombatSetup setup =
      Battle(Fleet("a", {Group("r", ShipClass::Raider, 1, 100, 0), Group("g", ShipClass::Guardian, 1, 100, 0),
                         Group("w", ShipClass::Warship, 1, 100, 0)}),
             Fleet("d", {Group("x", ShipClass::Raider, 1, 100, 0)}));
  CombatState battle(setup);
  SideState& side = battle.Attacker();
  side.Groups[2].Health = 40;
  EXPECT_DOUBLE_EQ(CombatWindows::WatchedHealth(side, 2), 0.4);
  // Neither -1 nor 9 names one of the three groups, so the ratio is that of the whole side: 100,
  // 100 and 40 out of 300.
  EXPECT_DOUBLE_EQ(CombatWindows::WatchedHealth(side, -1), 240.0 / 300.0);
  EXPECT_DOUBLE_EQ(CombatWindows::WatchedHealth(side, 9), 240.0 / 300.0);
}

TEST(CombatWindowsTest, EvaluateFiresOnlyOnARise) {
  CombatWindow window = MakeWindow(WindowTrigger::PowerRatioAtLeast, WindowEffect::AttackFactor, 1.1);
  window.MaxUses = 2;
  WindowState state(window);
  EXPECT_TRUE(state.Evaluate(true, true));
  EXPECT_FALSE(state.Evaluate(true, true));
  // The condition has to lapse once before it can fire again; this call clears the remembered
  // hold.
  EXPECT_FALSE(state.Evaluate(false, true));
  EXPECT_TRUE(state.Evaluate(true, true));
  EXPECT_FALSE(state.Evaluate(false, true));
  EXPECT_FALSE(state.Evaluate(true, true));  // exhausted
  // The last rise found both uses spent, so it was refused without being counted.
  EXPECT_EQ(state.Uses(), 2);
  // Armed but exhausted: a factor window is closed.
  EXPECT_FALSE(state.IsOpen(0, 0, 2, 1, 0));
}

// The lists the loop asks a side for (by effect, watching health, edge-triggered), each in
// window order, share one allocation; they must stay right after the side is moved.
TEST(CombatWindowsTest, SideListsEachWindowWhereTheLoopAsks) {
  FleetSnapshot fleet = Fleet("a", {Group("gun", ShipClass::Civilian, 1, 1000, 100)});
  fleet.Windows = {MakeWindow(WindowTrigger::BattleStart, WindowEffect::AttackFactor, 1.1),
                   MakeWindow(WindowTrigger::OwnHealthBelow, WindowEffect::DamageTakenFactor, 0.9),
                   MakeWindow(WindowTrigger::OwnHealthAtLeast, WindowEffect::AttackFactor, 1.2),
                   MakeWindow(WindowTrigger::HealthLostSinceTrigger, WindowEffect::NegateNextSalvoDamage, 0.5),
                   MakeWindow(WindowTrigger::PowerRatioAtLeast, WindowEffect::RpsFactor, 1.3)};
  SideState built(fleet, 0);
  // Moving the side is the point of the test: the lists hold pointers to windows and must still
  // lead into the Windows of the side that now owns them.
  const SideState side(std::move(built));
  // Turns each pointer into its position in the side's own windows, so a list can be compared with
  // the order in which the fleet gave them.
  const auto indices = [&](std::span<WindowState* const> list) {
    std::vector<size_t> found;
    for (const WindowState* window : list) found.push_back(static_cast<size_t>(window - side.Windows.data()));
    return found;
  };
  // One window can be in several lists: window 1 is found by its effect and again among those
  // watching health. An effect without windows, or a value outside the effects, gives an empty
  // list.
  const struct {
    const char* list;
    std::span<WindowState* const> windows;
    std::vector<size_t> expected;
  } cases[] = {
      {"damage taken", side.WindowsOf(WindowEffect::DamageTakenFactor), {1}},
      {"rps", side.WindowsOf(WindowEffect::RpsFactor), {4}},
      {"attack", side.WindowsOf(WindowEffect::AttackFactor), {0, 2}},
      {"amplify", side.WindowsOf(WindowEffect::AmplifyNextSalvoDamage), {}},
      {"negate", side.WindowsOf(WindowEffect::NegateNextSalvoDamage), {3}},
      {"outside the effects", side.WindowsOf(static_cast<WindowEffect>(5)), {}},
      {"watching health", side.HealthWatchingWindows(), {1, 2}},
      {"edge-triggered", side.EdgeTriggeredWindows(), {3, 4}},
  };
  for (const auto& c : cases) EXPECT_EQ(indices(c.windows), c.expected) << c.list;
}

}  // namespace
}  // namespace QuarnHalvane::Combat
