#include "economy/wallet/vip_progression.h"

#include <gtest/gtest.h>

#include "economy/wallet/vip_training_rules.h"

namespace QuarnHalvane::Economy {
namespace {

TEST(VipProgressionTest, TrainingAndRepairColumnsByLevel) {
  // Levels -1 to 13: below 0 reads as 0, above 12 as 12.
  const int32_t training[] = {0, 0, 0, 0, 3, 3, 3, 3, 8, 8, 8, 8, 8, 8, 8};
  const int32_t repair[] = {0, 0, 0, 0, 0, 0, 5, 5, 5, 5, 10, 10, 10, 15, 15};
  for (int32_t level = -1; level <= 13; ++level) {
    SCOPED_TRACE(::testing::Message() << "level " << level);
    EXPECT_EQ(VipTrainingRules::Percent(level), training[level + 1]);
    EXPECT_EQ(VipProgression::Training(level), training[level + 1]);
    EXPECT_EQ(VipProgression::Repair(level), repair[level + 1]);
  }
  EXPECT_EQ(VipProgression::Repair(-1000), 0);
  EXPECT_EQ(VipProgression::Repair(1000), 15);
}

}  // namespace
}  // namespace QuarnHalvane::Economy
