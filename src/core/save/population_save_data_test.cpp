/*
 * Checks PopulationShares by role number, sum and validity, and the state a new
 * PopulationAllocationSave starts in.
 */
#include "core/save/population_save_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/core/argument_error.h"

namespace QuarnHalvane::Core {
namespace {

TEST(PopulationSharesTest, RolesByNumberAndWhatMakesASplit) {
  PopulationShares shares;
  // Gives the roles 10, 20, 30, 40 and 50: all different, so a number tied to the wrong member
  // shows in the comparison.
  for (int32_t role = 0; role < PopulationShares::RoleCount; ++role) shares.Set(role, 10 * (role + 1));
  EXPECT_EQ(shares, (PopulationShares{10, 20, 30, 40, 50}));
  EXPECT_EQ(shares.Get(3), 40);
  // Any other number reads Military.
  EXPECT_EQ(shares.Get(4), 50);
  EXPECT_EQ(shares.Get(-1), 50);
  EXPECT_EQ(shares.Get(7), 50);
  for (int32_t role : {-1, 5}) {
    try {
      shares.Set(role, 1);
      FAIL() << role;
    } catch (const Engine::ArgumentOutOfRangeError& error) {
      EXPECT_EQ(error.ParamName(), "role");
    }
  }
  EXPECT_EQ(shares.Total(), 150);
  EXPECT_FALSE(shares.IsValid());
  EXPECT_TRUE((PopulationShares{50, 0, 30, 0, 20}).IsValid());
  // These add up to 100, so only the range check can reject them.
  EXPECT_FALSE((PopulationShares{120, -20, 0, 0, 0}).IsValid());
  const int32_t most = std::numeric_limits<int32_t>::max();
  // Five times 2147483647 is 10737418235, which an int32_t sum could not hold.
  EXPECT_EQ((PopulationShares{most, most, most, most, most}).Total(), 5 * int64_t{most});
  // A new split: nothing in force, a draft of all Workers.
  const PopulationAllocationSave fresh;
  EXPECT_EQ(fresh.Active, PopulationShares());
  EXPECT_EQ(fresh.Draft, (PopulationShares{100, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace QuarnHalvane::Core
