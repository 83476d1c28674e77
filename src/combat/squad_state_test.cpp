/*
 * Checks the level table, the validation of snapshots and the run-time arithmetic of SquadState.
 * Most tests take the Plain snapshot, change a field or two, build a state through Make and read
 * the derived values after damage, healing or effects. The expected numbers rely on Plain giving
 * an undivided squad with 1200 health, 100 attack, 100 defence and an interval of 2 seconds. Tests
 * that copy one state into another build both on one shared snapshot, as CopyRuntimeFrom needs.
 */
#include "combat/squad_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "combat/squad_argument_error.h"
#include "combat/squad_skill.h"
#include "combat/squad_test_support.h"

namespace QuarnHalvane::Combat::Squads {
namespace {

using Testing::Plain;

// The snapshot is copied, so a test can go on changing its own one and build another state without
// touching the first.
SquadState Make(const SquadSnapshot& snapshot) { return SquadState(std::make_shared<const SquadSnapshot>(snapshot)); }

// The captain matters as much as the kind: Apply replaces an effect when both match, so tests that
// want effects to stack pass different captains.
SquadEffectPtr Effect(SquadEffectKind kind, const std::string& captain, double value,
                      double expiresAt = SquadEffect::NoEnd) {
  return std::make_shared<const SquadEffect>(kind, captain, value, expiresAt, false);
}

// The multiplier grows by 0.03 for each level above 1, so level 11 gives 1.3 and level 300 gives 1
// + 299 * 0.03 = 9.97. Levels outside 1 to 300 give the value at the nearer end.
TEST(SquadStatsTest, LevelTable) {
  EXPECT_DOUBLE_EQ(SquadStats::LevelMultiplier(-5), 1);
  EXPECT_DOUBLE_EQ(SquadStats::LevelMultiplier(1), 1);
  EXPECT_DOUBLE_EQ(SquadStats::LevelMultiplier(2), 1.03);
  EXPECT_DOUBLE_EQ(SquadStats::LevelMultiplier(300), 9.97);
  EXPECT_DOUBLE_EQ(SquadStats::LevelMultiplier(1000), 9.97);
  EXPECT_DOUBLE_EQ(SquadStats::HealthAt(11), 1200 * 1.3);
  const SquadSnapshot s = SquadSnapshot::FromLevel("CAP_B01", SquadSlot::BackRight, 11, 0.2, 3);
  EXPECT_EQ(s.CaptainId, "CAP_B01");
  EXPECT_EQ(s.Slot, SquadSlot::BackRight);
  EXPECT_DOUBLE_EQ(s.Attack, 130);
  EXPECT_DOUBLE_EQ(s.Defense, 130);
  // The level passed to FromLevel feeds the level table only; the captain's own level stays at its
  // default.
  EXPECT_EQ(s.CaptainLevel, 0);
  EXPECT_EQ(s.SkillRank, 3);
  EXPECT_DOUBLE_EQ(s.DamageReduction, 0.2);
  EXPECT_DOUBLE_EQ(s.AttackIntervalSeconds, 2.0);
}

TEST(SquadSnapshotTest, ValidationTable) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    // NaN and infinity come in as arguments because a lambda that captures local variables cannot
    // become a plain function pointer.
    void (*change)(SquadSnapshot&, double, double);
    const char* member;
    const char* message;
  };
  const Case cases[] = {
      {"zero health", [](SquadSnapshot& s, double, double) { s.Health = 0; }, "Health",
       "A Squad with no health cannot fight."},
      {"negative health", [](SquadSnapshot& s, double, double) { s.Health = -1; }, "Health",
       "A Squad with no health cannot fight."},
      {"health checked first",
       [](SquadSnapshot& s, double, double) {
         // Both fields are bad here, and the error has to name Health, which fixes the order of
         // the checks.
         s.Health = 0;
         s.AttackIntervalSeconds = 0;
       },
       "Health", "A Squad with no health cannot fight."},
      {"zero interval", [](SquadSnapshot& s, double, double) { s.AttackIntervalSeconds = 0; }, "AttackIntervalSeconds",
       "A Squad's attack interval must be positive or it fires forever."},
      {"NaN health", [](SquadSnapshot& s, double n, double) { s.Health = n; }, "Health",
       "A Squad's Health must be a finite number."},
      {"infinite health", [](SquadSnapshot& s, double, double i) { s.Health = i; }, "Health",
       "A Squad's Health must be a finite number."},
      {"NaN interval", [](SquadSnapshot& s, double n, double) { s.AttackIntervalSeconds = n; }, "AttackIntervalSeconds",
       "A Squad's AttackIntervalSeconds must be a finite number."},
      {"infinite attack", [](SquadSnapshot& s, double, double i) { s.Attack = i; }, "Attack",
       "A Squad's Attack must be a finite number."},
      {"NaN defence", [](SquadSnapshot& s, double n, double) { s.Defense = n; }, "Defense",
       "A Squad's Defense must be a finite number."},
      {"NaN reduction", [](SquadSnapshot& s, double n, double) { s.DamageReduction = n; }, "DamageReduction",
       "A Squad's DamageReduction must be a finite number."},
      {"NaN salvo factor", [](SquadSnapshot& s, double n, double) { s.ArenaSalvoFactor = n; }, "ArenaSalvoFactor",
       "A Squad's ArenaSalvoFactor must be a finite number."},
      {"NaN window value",
       [](SquadSnapshot& s, double n, double) {
         SquadHealthWindow window;
         window.Value = n;
         s.ArenaHealthWindows.push_back(window);
       },
       "ArenaHealthWindows", "A Squad's ArenaHealthWindows must hold finite thresholds and values."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh snapshot, so one bad field cannot carry over into the next
    // case.
    SquadSnapshot snapshot = Plain();
    c.change(snapshot, nan, inf);
    try {
      snapshot.Validate();
      // This records a failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const SquadArgumentError& error) {
      EXPECT_EQ(error.Kind(), SquadArgumentErrorKind::Invalid);
      EXPECT_EQ(error.ParamName(), c.member);
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  // The unchanged snapshot has to pass, which shows that the errors above come from each case's
  // change and not from Plain itself.
  EXPECT_NO_THROW(Plain().Validate());
}

TEST(SquadStateTest, StartValues) {
  SquadSnapshot snapshot = Plain(SquadSlot::BackCenter, "CAP_B01");
  snapshot.AttackIntervalSeconds = 3;
  SquadState state = Make(snapshot);
  EXPECT_DOUBLE_EQ(state.NextAttackTime, 3);
  EXPECT_DOUBLE_EQ(state.SkillReadyTime, 0);
  // The skills are compared by address, so the lookup has to hand out the same object for a
  // captain each time.
  EXPECT_EQ(state.Skill, SquadSkill::ForCaptain("CAP_B01"));
  snapshot.SkillsEnabled = false;
  EXPECT_EQ(Make(snapshot).Skill, nullptr);
  // A captain without a skill gives null even though skills are enabled.
  EXPECT_EQ(Make(Plain(SquadSlot::FrontLeft, "CAP_X99")).Skill, nullptr);
}

// An undivided squad counts as one unit until it dies: with 100 of 1200 health left it still
// attacks with the full 100.
TEST(SquadStateTest, UndividedSquadKeepsItsWholeAttack) {
  SquadState state = Make(Plain());
  state.TakeDamage(1100);
  EXPECT_DOUBLE_EQ(state.UnitShare(), 1);
  EXPECT_EQ(state.LivingUnits(), 1);
  EXPECT_DOUBLE_EQ(state.EffectiveAttack(), 100);
  // Only 100 health is left, so a hit of 500 takes 100 and reports that amount.
  EXPECT_DOUBLE_EQ(state.TakeDamage(500), 100);
  EXPECT_EQ(state.LivingUnits(), 0);
  EXPECT_DOUBLE_EQ(state.HealthRatio(), 0);
  EXPECT_DOUBLE_EQ(state.TakeDamage(10), 0);
  // The total holds what was really lost, 1100 + 100, not the 1610 that was dealt out.
  EXPECT_DOUBLE_EQ(state.DamageTaken, 1200);
}

TEST(SquadStateTest, UnitsFallAsHealthCrossesEachShare) {
  SquadSnapshot snapshot = Plain();
  snapshot.SimulationUnits = 12;
  SquadState state = Make(snapshot);
  struct Step {
    double damage;
    int units;
  };
  // Each unit holds 100 health. The hits leave 1050, 1001 and 999, which round up to 11, 11 and 10
  // units; zero and negative damage change nothing.
  const Step steps[] = {{150, 11}, {49, 11}, {2, 10}, {0, 10}, {-5, 10}};
  for (const Step& step : steps) {
    state.TakeDamage(step.damage);
    EXPECT_EQ(state.LivingUnits(), step.units) << step.damage;
  }
  EXPECT_DOUBLE_EQ(state.Health, 999);
  EXPECT_DOUBLE_EQ(state.UnitShare(), 10.0 / 12);
  EXPECT_DOUBLE_EQ(state.EffectiveAttack(), 100 * (10.0 / 12));
  EXPECT_DOUBLE_EQ(state.EffectiveDefense(), 100 * (10.0 / 12));
  EXPECT_DOUBLE_EQ(state.UnitHealth(), 100);
}

TEST(SquadStateTest, UnitsFallExactlyAtEachShareEdge) {
  // Shares that do not divide the health evenly, and hits that leave it a few doubles either side
  // of the next share's edge: the units standing are always the health's shares rounded up.
  for (const int units : {3, 7, 12, 30}) {
    SquadSnapshot snapshot = Plain();
    snapshot.Health = 1000;
    snapshot.SimulationUnits = units;
    // The share is read from a built state, so the test works with the very same rounded quotient
    // as the code.
    const double share = Make(snapshot).UnitHealth();
    // Counting starts at 2 because the edge below the last unit is zero health, which is death
    // rather than the loss of one unit among several.
    for (int standing = 2; standing <= units; ++standing) {
      double health = (standing - 1) * share;
      // Three steps down and then seven values upward cover the edge itself and three doubles on
      // either side of it.
      for (int i = 0; i < 3; ++i) health = std::nextafter(health, 0.0);
      for (int step = 0; step < 7; ++step, health = std::nextafter(health, snapshot.Health)) {
        SCOPED_TRACE(testing::Message() << units << " units, " << standing << " standing, health " << health);
        SquadState state = Make(snapshot);
        // The first hit stops halfway through a unit, far from any edge, so the count is certain
        // before the second hit goes to the edge. With 3 units and 2 standing, that is 1.5 shares.
        state.TakeDamage(snapshot.Health - (standing - 0.5) * share);
        ASSERT_EQ(state.LivingUnits(), standing);
        state.TakeDamage(state.Health - health);
        // The expected count comes from the health the state really holds, so rounding in the
        // subtraction above cannot upset the comparison.
        EXPECT_EQ(state.LivingUnits(), static_cast<int>(std::ceil(state.Health / share)));
      }
    }
  }
}

TEST(SquadStateTest, HealingNeverRestoresLostUnits) {
  SquadSnapshot snapshot = Plain();
  snapshot.SimulationUnits = 12;
  SquadState state = Make(snapshot);
  state.TakeDamage(250);  // 950 left, 10 units
  EXPECT_EQ(state.LivingUnits(), 10);
  // Ten standing units of 100 hold at most 1000, so only 50 of the 500 fits on top of 950. The
  // next heal finds the squad at that ceiling and gives 0.
  EXPECT_DOUBLE_EQ(state.Heal(500), 50);
  EXPECT_DOUBLE_EQ(state.Health, 1000);
  EXPECT_DOUBLE_EQ(state.Heal(1), 0);
  EXPECT_DOUBLE_EQ(state.Heal(-1), 0);

  // An undivided squad can heal up to its start health: 900 rises to 1000, and then only 200 more
  // fits. Once it is dead, healing does nothing.
  SquadState body = Make(Plain());
  body.TakeDamage(300);
  EXPECT_DOUBLE_EQ(body.Heal(100), 100);
  EXPECT_DOUBLE_EQ(body.Heal(1000), 200);
  body.TakeDamage(5000);
  EXPECT_DOUBLE_EQ(body.Heal(100), 0);
}

TEST(SquadStateTest, EffectValuesAndCaps) {
  SquadSnapshot snapshot = Plain();
  snapshot.DamageReduction = 0.2;
  SquadState state = Make(snapshot);
  // Different captains stack, so the sum is 0.9 and the cap of 1.5 decides the attack.
  state.Apply(Effect(SquadEffectKind::AttackBonus, "A", 0.3));
  state.Apply(Effect(SquadEffectKind::AttackBonus, "B", 0.3));
  state.Apply(Effect(SquadEffectKind::AttackBonus, "C", 0.3));
  EXPECT_DOUBLE_EQ(state.EffectiveAttack(), 150);
  // The snapshot's own 0.2 counts towards the cap as well: 0.2 + 0.18 = 0.38 is cut to 0.3.
  state.Apply(Effect(SquadEffectKind::DamageReduction, "A", 0.18));
  EXPECT_DOUBLE_EQ(state.EffectiveDamageReduction(), 0.3);

  // The second effect of the same captain replaces the first even though it is weaker, giving 110
  // rather than 140.
  SquadState same = Make(Plain());
  same.Apply(Effect(SquadEffectKind::AttackBonus, "A", 0.3));
  same.Apply(Effect(SquadEffectKind::AttackBonus, "A", 0.1));
  EXPECT_EQ(same.Effects().size(), 1u);
  EXPECT_DOUBLE_EQ(same.EffectiveAttack(), 110);

  SquadSnapshot negative = Plain();
  negative.DamageReduction = -0.5;
  EXPECT_DOUBLE_EQ(Make(negative).EffectiveDamageReduction(), 0);
}

TEST(SquadStateTest, IntervalReductions) {
  SquadState state = Make(Plain());
  state.Apply(Effect(SquadEffectKind::IntervalReduction, "A", 0.27));
  EXPECT_DOUBLE_EQ(state.EffectiveInterval(), 2 * (1 - 0.27));
  // Together with the 0.27 this reaches 1, where the factor switches to 1 - 0.99. The long literal
  // below is what that subtraction gives in doubles.
  state.Apply(Effect(SquadEffectKind::IntervalReduction, "B", 0.73));
  EXPECT_DOUBLE_EQ(state.EffectiveInterval(), 2 * 0.010000000000000009);
  // Going far past 1 changes nothing more, so the interval stays positive.
  state.Apply(Effect(SquadEffectKind::IntervalReduction, "C", 5));
  EXPECT_DOUBLE_EQ(state.EffectiveInterval(), 2 * 0.010000000000000009);

  SquadSnapshot tiny = Plain();
  // Even without any effect, an interval this short is raised to the minimum.
  tiny.AttackIntervalSeconds = 1e-12;
  EXPECT_DOUBLE_EQ(Make(tiny).EffectiveInterval(), SquadBattleRules::MinAttackInterval);
}

TEST(SquadStateTest, ShieldsExpiryAndRescheduling) {
  SquadState state = Make(Plain());
  EXPECT_DOUBLE_EQ(state.ConsumeShield(), 0);
  state.Apply(Effect(SquadEffectKind::OneHitShield, "A", 0.2));
  state.Apply(Effect(SquadEffectKind::OneHitShield, "B", 0.3));
  state.Apply(Effect(SquadEffectKind::Mark, "A", 1, 6));
  EXPECT_TRUE(state.IsMarked());
  // The shield applied first is used up first, and one call takes one shield, so the 0.3 of the
  // other captain remains.
  EXPECT_DOUBLE_EQ(state.ConsumeShield(), 0.2);
  EXPECT_DOUBLE_EQ(state.SumOf(SquadEffectKind::OneHitShield), 0.3);
  // The mark ends at 6: it still holds just before that and is gone at exactly 6.
  state.ExpireEffects(5.999);
  EXPECT_TRUE(state.IsMarked());
  state.ExpireEffects(6);
  EXPECT_FALSE(state.IsMarked());

  // The last shot at 4 plus the interval of 2 allows the next one at 6. Rescheduling at 5
  // therefore gives 6, while at 7 that moment has passed and the shot comes at once.
  state.LastAttackTime = 4;
  state.RescheduleAttack(5);
  EXPECT_DOUBLE_EQ(state.NextAttackTime, 6);
  state.RescheduleAttack(7);
  EXPECT_DOUBLE_EQ(state.NextAttackTime, 7);

  // Death clears the effects, including the shield that was left.
  state.TakeDamage(2000);
  EXPECT_TRUE(state.Effects().empty());
}

TEST(SquadStateTest, HealthWindowsActOnDividedSquadsOnly) {
  SquadSnapshot snapshot = Plain();
  snapshot.SimulationUnits = 10;
  snapshot.ArenaHealthWindows = {
      Testing::HealthWindow(SquadWindowTrigger::OwnHealthBelow, 0.5, 0.8),
      Testing::HealthWindow(SquadWindowTrigger::OwnHealthAtLeast, 0.9, 0.5),
  };
  // The four windows from here on must be ignored, each for one reason: a use limit, another
  // group, a trigger that is not about health, and a kind that does not concern damage taken. With
  // a threshold of 1.1, the three health windows would be open at full health, so counting one by
  // mistake would show as a factor of 0.1.
  SquadHealthWindow limited = Testing::HealthWindow(SquadWindowTrigger::OwnHealthBelow, 1.1, 0.1);
  limited.MaxUses = 2;
  SquadHealthWindow otherGroup = Testing::HealthWindow(SquadWindowTrigger::OwnHealthBelow, 1.1, 0.1);
  otherGroup.SubjectGroup = 1;
  SquadHealthWindow start = Testing::HealthWindow(SquadWindowTrigger::BattleStart, 0, 0.1);
  SquadHealthWindow attack = Testing::HealthWindow(SquadWindowTrigger::OwnHealthBelow, 1.1, 0.1);
  attack.Kind = SquadWindowEffect::AttackFactor;
  snapshot.ArenaHealthWindows.insert(snapshot.ArenaHealthWindows.end(), {limited, otherGroup, start, attack});

  SquadState state = Make(snapshot);
  // At full health only the window for 0.9 and above is open.
  EXPECT_DOUBLE_EQ(state.IncomingDamageMultiplier(), 0.5);
  state.TakeDamage(300);  // ratio 0.75: neither window
  EXPECT_DOUBLE_EQ(state.IncomingDamageMultiplier(), 1);
  state.TakeDamage(300);  // ratio 0.5: not below 0.5 - 1e-6
  EXPECT_DOUBLE_EQ(state.IncomingDamageMultiplier(), 1);
  // Now 599 of 1200 is left, a ratio of about 0.4992, clearly below the edge.
  state.TakeDamage(1);
  EXPECT_DOUBLE_EQ(state.IncomingDamageMultiplier(), 0.8);
  // The effect's 1 + 0.25 multiplies the window's factor instead of being added to it.
  state.Apply(Effect(SquadEffectKind::DamageTaken, "A", 0.25));
  EXPECT_DOUBLE_EQ(state.IncomingDamageMultiplier(), 1.25 * 0.8);

  // The same windows have no influence once the squad is undivided.
  snapshot.SimulationUnits = 0;
  SquadState body = Make(snapshot);
  EXPECT_DOUBLE_EQ(body.IncomingDamageMultiplier(), 1);
}

TEST(SquadStateTest, CopyRuntimeSharesEffectRecords) {
  const auto snapshot = std::make_shared<const SquadSnapshot>(Plain());
  SquadState source(snapshot);
  source.Apply(Effect(SquadEffectKind::Mark, "A", 1));
  source.TakeDamage(100);
  source.AttackCount = 3;
  SquadState copy(snapshot);
  copy.CopyRuntimeFrom(source);
  EXPECT_DOUBLE_EQ(copy.Health, 1100);
  EXPECT_EQ(copy.AttackCount, 3);
  ASSERT_EQ(copy.Effects().size(), 1u);
  EXPECT_EQ(copy.Effects()[0].get(), source.Effects()[0].get());
  // The effect records are shared but the lists are separate, so the death of the copy empties its
  // own list only.
  copy.TakeDamage(2000);
  EXPECT_DOUBLE_EQ(source.Health, 1100);
  EXPECT_EQ(source.Effects().size(), 1u);
}

// The attack while alive is kept with the bonus and the living share: each change of either,
// and a copy of both, has to move it, and a fallen squad deals nothing.
TEST(SquadStateTest, AttackFollowsBonusUnitsCopiesAndDeath) {
  SquadSnapshot divided = Plain();
  divided.SimulationUnits = 10;
  const auto snapshot = std::make_shared<const SquadSnapshot>(divided);
  SquadState source(snapshot);
  source.Apply(Effect(SquadEffectKind::AttackBonus, "A", 0.2));
  EXPECT_DOUBLE_EQ(source.EffectiveAttack(), 1.2 * 100);
  // Units hold 120 health each here; 950 left makes 7.9 of them, so 8 of 10 stand.
  source.TakeDamage(250);
  EXPECT_DOUBLE_EQ(source.EffectiveAttack(), 1.2 * 100 * (8.0 / 10));
  SquadState copy(snapshot);
  copy.CopyRuntimeFrom(source);
  // Compared exactly, since the stored value is copied and not worked out again.
  EXPECT_EQ(copy.EffectiveAttack(), source.EffectiveAttack());
  copy.TakeDamage(5000);
  EXPECT_EQ(copy.EffectiveAttack(), 0);
  EXPECT_DOUBLE_EQ(source.EffectiveAttack(), 1.2 * 100 * (8.0 / 10));
}

}  // namespace
}  // namespace QuarnHalvane::Combat::Squads
