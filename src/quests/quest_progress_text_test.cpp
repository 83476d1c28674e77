/*
 * Checks the progress text against the number formatter itself, over edge values and three
 * cultures, then against a few fixed strings.
 */
#include "quests/quest_progress_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/text/culture.h"
#include "engine/text/number_format.h"

namespace QuarnHalvane::Quests {
namespace {

// Whole numbers skip the formatter; every value must read as the formatter writes it.
TEST(QuestProgressTextTest, ReadsAsTheFormatterInEachCulture) {
  // The shortcut for whole numbers ends below 1e15, so 123'456'789'012'345 takes it while 1e15 and
  // infinity do not. 2.0000000000000004 is not whole, goes to the formatter and is rounded there.
  const double values[] = {0,
                           -0.0,
                           1,
                           7,
                           0.5,
                           0.125,
                           2.0000000000000004,
                           1'800,
                           123'456'789'012'345.0,
                           1e15,
                           -3,
                           std::numeric_limits<double>::infinity()};
  for (const Engine::Culture culture : {Engine::Culture::Invariant, Engine::Culture::EnUS, Engine::Culture::TrTR}) {
    Engine::SetCurrentCulture(culture);
    for (const double value : values) {
      SCOPED_TRACE(value);
      // Above each finite value in the list, so only infinity is held to it.
      const double target = 2e15;
      EXPECT_EQ(QuestProgressText::Of(value, target),
                Engine::FormatNumber(std::min(value, target), "0.##") + " / " + Engine::FormatNumber(target, "0.##"));
      EXPECT_EQ(QuestProgressText::Of(value, value),
                Engine::FormatNumber(value, "0.##") + " / " + Engine::FormatNumber(value, "0.##"));
    }
  }
  Engine::SetCurrentCulture(Engine::Culture::TrTR);
  EXPECT_EQ(QuestProgressText::Of(900.0 / 1800, 1), "0,5 / 1");
  EXPECT_EQ(QuestProgressText::Of(12, 10), "10 / 10");
  // The culture outlives the test, so it is put back for whatever runs next.
  Engine::SetCurrentCulture(Engine::Culture::Invariant);
}

}  // namespace
}  // namespace QuarnHalvane::Quests
