/*
 * Pins the capacity formula, the refusal of levels below 1 and the handling of odd research
 * bonuses, including values that are not finite.
 */
#include "core/march_capacity_rules.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/argument_error.h"

namespace QuarnHalvane::Core {
namespace {

TEST(MarchCapacityRulesTest, CapacityByCommandCentreLevel) {
  EXPECT_EQ(MarchCapacityRules::ForCommandCenterLevel(1), 1000);
  EXPECT_EQ(MarchCapacityRules::ForCommandCenterLevel(2), 1170);
  // 1000 + 170 × 29.
  EXPECT_EQ(MarchCapacityRules::ForCommandCenterLevel(30), 5930);
  EXPECT_EQ(MarchCapacityRules::ForCommandCenterLevel(std::numeric_limits<int32_t>::max()),
            std::numeric_limits<int32_t>::max());
}

TEST(MarchCapacityRulesTest, LevelBelowOneIsRefusedNamingTheParameter) {
  for (int32_t level : {0, -3, std::numeric_limits<int32_t>::min()}) {
    try {
      MarchCapacityRules::ForCommandCenterLevel(level);
      // FAIL returns from the test, so the first level accepted ends the loop; an exception of
      // another type escapes the catch and fails the test too.
      FAIL() << level;
    } catch (const Engine::ArgumentOutOfRangeError& error) {
      EXPECT_EQ(error.ParamName(), "commandCenterLevel");
      // Searching back from position 0 matches only at the start, which leaves the actual value at
      // the end of the message free.
      EXPECT_EQ(error.Message().rfind("Command Centre level starts at 1.", 0), 0u);
    }
  }
}

TEST(MarchCapacityRulesTest, ResearchBonusIsRoundedAndCappedAtTenPercent) {
  struct Case {
    double bonus;
    double expected;
  };
  // Level 10 gives 1000 + 170 × 9 = 2530 before the bonus.
  const Case cases[] = {
      {0.25, 2530 * 1.1},
      {-0.05, 2530},
      {0.05, 2530 * 1.05},
      {0.1000004, 2530 * 1.1},
      {0.0000004, 2530},  // below the sixth decimal
      {std::numeric_limits<double>::quiet_NaN(), 2530},
      {std::numeric_limits<double>::infinity(), 2530 * 1.1},  // 2783
      {-std::numeric_limits<double>::infinity(), 2530},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MarchCapacityRules::WithResearch(10, c.bonus), c.expected) << c.bonus;
  }
  EXPECT_EQ(MarchCapacityRules::WithResearch(10, std::numeric_limits<double>::infinity()), 2783);
}

}  // namespace
}  // namespace QuarnHalvane::Core
