/*
 * Pins down the arithmetic of captain abilities and the rules that tell authored, conditional and
 * unset ones apart. The structs are filled by hand, and most tests run a table of cases through
 * one method. Scaling by level is tested twice, once for its shape with a tolerance and once for
 * the exact floating-point result, so a rewrite of the formula that looks equivalent can still
 * fail.
 */
#include "core/captain_definition.h"

#include <gtest/gtest.h>

namespace QuarnHalvane::Core {
namespace {

using Combat::WindowEffect;

TEST(CaptainPassiveDataTest, ValueAtRisesLinearlyFromLevelOneToTheCeiling) {
  CaptainPassiveData passive;
  passive.minValue = 0.1;
  passive.maxValue = 0.5;
  struct Case {
    int32_t level;
    int32_t ceiling;
    double expected;
  };
  // Level 3 of 5 is two of four steps up: 0.1 + 0.4 * 2 / 4 = 0.3.
  const Case cases[] = {
      {1, 5, 0.1}, {3, 5, 0.3},  {4, 5, 0.4}, {5, 5, 0.5}, {6, 5, 0.5},  // capped at the ceiling
      {0, 5, 0.0}, {-2, 5, 0.0}, {3, 0, 0.0},                            // below 1 on either side
      {1, 1, 0.5},                                                       // a ceiling of 1 is the top at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " of " << c.ceiling);
    EXPECT_NEAR(passive.ValueAt(c.level, c.ceiling), c.expected, 1e-12);
  }
}

TEST(CaptainPassiveDataTest, ValueAtMultipliesBeforeItDivides) {
  struct Case {
    double minValue, maxValue;
    int32_t level, ceiling;
    double expected;
  };
  // Dividing the level step first gives 0.013333333333333332, 0.048000000000000001,
  // 0.12399999999999999 and 0.02.
  const Case cases[] = {
      {0.01, 0.02, 2, 4, 0.013333333333333334},
      {0.01, 0.2, 2, 6, 0.048},
      {0.01, 0.2, 4, 6, 0.12400000000000001},
      {0.01, 0.1, 2, 10, 0.020000000000000004},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " of " << c.ceiling);
    CaptainPassiveData passive;
    passive.minValue = c.minValue;
    passive.maxValue = c.maxValue;
    // Compared exactly on purpose: the two orders of calculation differ only in the last digits,
    // which a tolerance would hide.
    EXPECT_EQ(passive.ValueAt(c.level, c.ceiling), c.expected);
  }
}

TEST(CaptainPassiveDataTest, ConditionsAndAuthoringAreReadFromTheFields) {
  CaptainPassiveData passive;
  passive.minValue = 0.05;
  passive.maxValue = 0.2;
  EXPECT_EQ(passive.ConditionalValue(true), 0.2);
  EXPECT_EQ(passive.ConditionalValue(false), 0.05);

  EXPECT_FALSE(passive.IsConditional());
  // Setting the trigger alone is enough to make the ability conditional.
  passive.condition.trigger = ModifierTrigger::BattleStart;
  EXPECT_TRUE(passive.IsConditional());

  // maxValue is already 0.2 at this point, so only the missing id makes this false.
  EXPECT_FALSE(passive.IsAuthored());  // no id
  passive.id = "P_ATTACK";
  EXPECT_TRUE(passive.IsAuthored());
  passive.maxValue = 0.0;
  EXPECT_FALSE(passive.IsAuthored());
}

TEST(CaptainWindowDataTest, DamageReducingEffectsTurnTheAuthoredShareIntoAFactor) {
  // All cases use the authored value 0.2: as a share taken off it leaves 0.8, otherwise it is the
  // factor as it stands.
  const std::pair<WindowEffect, double> cases[] = {
      {WindowEffect::DamageTakenFactor, 0.8},      {WindowEffect::NegateNextSalvoDamage, 0.8},
      {WindowEffect::AttackFactor, 0.2},           {WindowEffect::RpsFactor, 0.2},
      {WindowEffect::AmplifyNextSalvoDamage, 0.2},
  };
  for (const auto& [effect, expected] : cases) {
    CaptainWindowData window;
    window.effect = effect;
    EXPECT_DOUBLE_EQ(window.FactorFor(0.2), expected) << static_cast<int>(effect);
  }
}

TEST(CaptainDefinitionTest, DefaultsAndTheCountOfAuthoredPassives) {
  CaptainDefinition captain;
  EXPECT_EQ(captain.rarity, CaptainRarity::Blue);
  EXPECT_EQ(captain.maxLevel, 50);
  EXPECT_EQ(captain.maxRank, 5);
  EXPECT_EQ(captain.AuthoredPassiveCount(), 0);

  CaptainPassiveData authored;
  authored.id = "P1";
  authored.maxValue = 0.1;
  CaptainPassiveData noValue;
  noValue.id = "P2";
  // The unset element and the one whose maxValue is still 0 are skipped. The same ability listed
  // twice counts twice, because entries are counted without comparing ids.
  captain.passives = {authored, std::nullopt, noValue, authored};
  EXPECT_EQ(captain.AuthoredPassiveCount(), 2);
}

}  // namespace
}  // namespace QuarnHalvane::Core
