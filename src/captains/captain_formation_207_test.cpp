/*
 * Checks the column order, the front line and the swap rules of the formation. The assignment test
 * keeps one slot list through its steps, so each expected list builds on the one before.
 */
#include "captains/captain_formation_207.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/argument_error.h"

namespace QuarnHalvane::Captains {
namespace {

TEST(CaptainFormation207Test, TheCombatLineShowsTheFrontPairBetweenTheBackThree) {
  const int combat[] = {2, 0, 3, 1, 4};
  for (int column = 0; column < 5; ++column) {
    EXPECT_EQ(CaptainFormation207::SlotAtColumn(column, 5, true), combat[column]) << column;
    EXPECT_EQ(CaptainFormation207::SlotAtColumn(column, 5, false), column) << column;
  }
  // Four columns keep their plain order even in combat, since the reordering applies to exactly
  // five.
  for (int column = 0; column < 4; ++column) EXPECT_EQ(CaptainFormation207::SlotAtColumn(column, 4, true), column);
  struct Bad {
    int column, count;
  };
  // The cases are an empty formation, a negative column, and a column equal to the count for five
  // and for one.
  for (const Bad bad : {Bad{0, 0}, Bad{-1, 5}, Bad{5, 5}, Bad{1, 1}}) {
    try {
      CaptainFormation207::SlotAtColumn(bad.column, bad.count, true);
      ADD_FAILURE() << bad.column << " of " << bad.count;
    } catch (const Engine::ArgumentOutOfRangeError& error) {
      EXPECT_EQ(error.ParamName(), "column");
    }
  }
  EXPECT_TRUE(CaptainFormation207::IsFront(0, 5, true));
  EXPECT_TRUE(CaptainFormation207::IsFront(1, 5, true));
  EXPECT_FALSE(CaptainFormation207::IsFront(2, 5, true));
  // Both conditions are needed: slot 0 is not in front outside combat, nor in a formation of four.
  EXPECT_FALSE(CaptainFormation207::IsFront(0, 5, false));
  EXPECT_FALSE(CaptainFormation207::IsFront(0, 4, true));
}

TEST(CaptainFormation207Test, AssigningSwapsWithTheTargetsOccupantOrRefusesUnchanged) {
  const auto owns = [](std::string_view id) { return id != "CAP_X"; };
  // CAP_P01 moves from slot 4 to slot 1, so CAP_B01 has to turn up in slot 4.
  std::vector<std::string> slots = {"", "CAP_B01", "", "", "CAP_P01"};
  ASSERT_TRUE(CaptainFormation207::TryAssign(&slots, "CAP_P01", 1, owns));
  EXPECT_EQ(slots, (std::vector<std::string>{"", "CAP_P01", "", "", "CAP_B01"}));
  ASSERT_TRUE(CaptainFormation207::TryAssign(&slots, "CAP_P01", 1, owns));  // already there
  ASSERT_TRUE(CaptainFormation207::TryAssign(&slots, "CAP_P01", 2, owns));  // into an empty slot
  EXPECT_EQ(slots, (std::vector<std::string>{"", "", "CAP_P01", "", "CAP_B01"}));
  // A captain that held no slot leaves none to swap into, so only slot 0 changes.
  ASSERT_TRUE(CaptainFormation207::TryAssign(&slots, "CAP_O01", 0, owns));  // from outside
  EXPECT_EQ(slots, (std::vector<std::string>{"CAP_O01", "", "CAP_P01", "", "CAP_B01"}));

  // One snapshot serves all six refusals: a change made by any of them would show in the final
  // comparison.
  const std::vector<std::string> before = slots;
  EXPECT_FALSE(CaptainFormation207::TryAssign(nullptr, "CAP_B01", 0, owns));
  EXPECT_FALSE(CaptainFormation207::TryAssign(&slots, "CAP_B01", 5, owns));
  EXPECT_FALSE(CaptainFormation207::TryAssign(&slots, "CAP_B01", -1, owns));
  EXPECT_FALSE(CaptainFormation207::TryAssign(&slots, "", 0, owns));
  EXPECT_FALSE(CaptainFormation207::TryAssign(&slots, "CAP_X", 0, owns));
  EXPECT_FALSE(CaptainFormation207::TryAssign(&slots, "CAP_B01", 0, nullptr));
  EXPECT_EQ(slots, before);
}

}  // namespace
}  // namespace QuarnHalvane::Captains
