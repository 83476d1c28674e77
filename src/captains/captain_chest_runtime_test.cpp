#include "captains/captain_chest_runtime.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "core/save/captain_roster_save_data.h"

namespace QuarnHalvane::Captains {
namespace {

TEST(CaptainChestRuntimeTest, TheGroupsInOrder) {
  const auto groups = CaptainChestRuntime::Groups();
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].size(), 4u);
  EXPECT_EQ(groups[0][0], "CAP_B01");
  EXPECT_EQ(std::vector<std::string_view>(groups[1].begin(), groups[1].end()),
            (std::vector<std::string_view>{"CAP_P01", "CAP_P02", "CAP_P03"}));
  EXPECT_EQ(std::vector<std::string_view>(groups[2].begin(), groups[2].end()),
            (std::vector<std::string_view>{"CAP_P04", "CAP_P05"}));
}

TEST(CaptainChestRuntimeTest, ShardsAddUpAndNeverWrap) {
  Core::CaptainRosterSaveData roster;
  CaptainChestRuntime::AddShards(&roster, "CAP_P01", 5);
  CaptainChestRuntime::AddShards(&roster, "CAP_P01", 7);
  CaptainChestRuntime::AddShards(&roster, "CAP_P02", 0);
  CaptainChestRuntime::AddShards(&roster, "CAP_P02", -3);
  CaptainChestRuntime::AddShards(nullptr, "CAP_P02", 3);
  ASSERT_EQ(roster.Shards.size(), 1u);
  EXPECT_EQ(roster.Shards[0].Count, 12);

  constexpr int32_t max = std::numeric_limits<int32_t>::max();
  EXPECT_THROW(CaptainChestRuntime::AddShards(&roster, "CAP_P01", max - 11), std::overflow_error);
  EXPECT_EQ(roster.Shards[0].Count, 12);
  CaptainChestRuntime::AddShards(&roster, "CAP_P01", max - 12);
  EXPECT_EQ(roster.Shards[0].Count, max);
  EXPECT_THROW(CaptainChestRuntime::AddShards(&roster, "CAP_P03", int64_t{max} + 1), std::overflow_error);
  EXPECT_EQ(roster.Shards.size(), 1u);
}

}  // namespace
}  // namespace QuarnHalvane::Captains
