/*
 * Runs the fork-join loops at widths 1, 2, 4 and 7 and checks that results do not depend on the
 * width. The fixture sets the process-wide width before each parameterized test and restores the
 * machine's default afterwards. The cases cover index coverage, visibility of writes, row cutting,
 * nesting, exceptions and concurrent callers. A separate test checks the width setting itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/parallel_for.h"

namespace Engine {
namespace {

class ParallelForTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { SetParallelWidth(GetParam()); }
  void TearDown() override { SetParallelWidth(0); }
};

TEST_P(ParallelForTest, RunsEveryIndexExactlyOnce) {
  for (int count : {0, 1, 2, 3, 7, 64, 1000}) {
    // Atomic counters let a doubly run index show up as 2 without a data race. Count 0 checks that
    // the call returns without work.
    std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
    ParallelFor(count, [&](int index) { runs[static_cast<size_t>(index)].fetch_add(1); });
    for (int i = 0; i < count; ++i)
      EXPECT_EQ(runs[static_cast<size_t>(i)].load(), 1) << "count " << count << " index " << i;
  }
}

TEST_P(ParallelForTest, WorkDoneOnHelpersIsSeenByTheCaller) {
  // Plain writes, no atomics: the call's return must publish them.
  for (int round = 0; round < 50; ++round) {
    // No expected value is negative, so -1 marks an index that was never run.
    std::vector<int> squares(257, -1);
    ParallelFor(257, [&](int index) { squares[static_cast<size_t>(index)] = index * index + round; });
    for (int i = 0; i < 257; ++i) ASSERT_EQ(squares[static_cast<size_t>(i)], i * i + round);
  }
}

TEST_P(ParallelForTest, RowsAreCutIntoTheSameBandsAtEveryWidth) {
  struct Case {
    int top, bottom, bands;
    // Cuts follow rows * band / bands with integer division. Rows 4 to 6 in 4 bands give offsets
    // 0, 0, 1, 1, 2, hence the empty bands {4, 4} and {5, 5}.
    std::vector<std::pair<int, int>> expected;
  };
  // Uneven cuts, an offset start, more bands than rows (empty bands), one band, empty ranges.
  const std::vector<Case> cases = {
      {0, 10, 3, {{0, 3}, {3, 6}, {6, 10}}},
      {-5, 2, 2, {{-5, -2}, {-2, 2}}},
      {4, 6, 4, {{4, 4}, {4, 5}, {5, 5}, {5, 6}}},
      {3, 9, 1, {{3, 9}}},
      {3, 9, 0, {{3, 9}}},
      {7, 7, 4, {}},
      {9, 4, 2, {}},
  };
  for (const Case& c : cases) {
    std::mutex lock;
    std::vector<std::pair<int, int>> bands;
    ParallelForRows(c.top, c.bottom, c.bands, [&](int from, int to) {
      // Bands may arrive from several threads in any order, so the list is locked here and sorted
      // before the comparison.
      const std::lock_guard<std::mutex> hold(lock);
      bands.emplace_back(from, to);
    });
    std::sort(bands.begin(), bands.end());
    EXPECT_EQ(bands, c.expected) << "rows " << c.top << ".." << c.bottom << " in " << c.bands;
  }
}

TEST_P(ParallelForTest, ACallFromInsideTheWorkRunsOnItsOwnThreadInOrder) {
  std::vector<std::vector<int>> inner(4);
  // Uses char because vector<bool> packs bits, and outer indices writing neighbouring bits at once
  // would race.
  std::vector<char> sameThread(4, 0);
  ParallelFor(4, [&](int outer) {
    const auto self = std::this_thread::get_id();
    bool same = true;
    ParallelFor(5, [&](int index) {
      inner[static_cast<size_t>(outer)].push_back(index);
      // A plain bool is enough, since the nested call stays on the thread that owns it.
      same = same && std::this_thread::get_id() == self;
    });
    sameThread[static_cast<size_t>(outer)] = same;
  });
  for (int outer = 0; outer < 4; ++outer) {
    EXPECT_EQ(inner[static_cast<size_t>(outer)], (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(sameThread[static_cast<size_t>(outer)]);
  }
}

TEST_P(ParallelForTest, AFailureReachesTheCallerAndThePoolStaysUsable) {
  std::vector<std::atomic<int>> runs(100);
  EXPECT_THROW(ParallelFor(100,
                           [&](int index) {
                             runs[static_cast<size_t>(index)].fetch_add(1);
                             if (index == 10) throw std::runtime_error("index 10");
                           }),
               std::runtime_error);
  // Indices not yet handed out when the failure occurs are dropped, so a count of 0 is allowed but
  // 2 is not.
  for (auto& count : runs) EXPECT_LE(count.load(), 1);
  // Indices are handed out in rising order and no other index throws, so index 10 is sure to run.
  EXPECT_EQ(runs[10].load(), 1);

  std::atomic<int> total{0};
  ParallelFor(100, [&](int index) { total.fetch_add(index); });
  EXPECT_EQ(total.load(), 4950);
}

TEST_P(ParallelForTest, CallsFromTwoThreadsAtOnceBothComplete) {
  std::atomic<long> sums[2] = {0, 0};
  auto caller = [&](int which) {
    // Each call adds 1 + 2 + ... + 33 = 561. When the two callers overlap, the one that finds the
    // pool taken runs its indices serially.
    for (int round = 0; round < 200; ++round) ParallelFor(33, [&](int index) { sums[which].fetch_add(index + 1); });
  };
  std::thread other(caller, 1);
  caller(0);
  other.join();
  EXPECT_EQ(sums[0].load(), 200L * 561);
  EXPECT_EQ(sums[1].load(), 200L * 561);
}

INSTANTIATE_TEST_SUITE_P(Widths, ParallelForTest, ::testing::Values(1, 2, 4, 7));

TEST(ParallelWidthTest, OneThreadRunsEverythingOnTheCaller) {
  SetParallelWidth(1);
  EXPECT_EQ(ParallelWidth(), 1);
  const auto self = std::this_thread::get_id();
  bool allHere = true;
  ParallelFor(50, [&](int) { allHere = allHere && std::this_thread::get_id() == self; });
  EXPECT_TRUE(allHere);
  SetParallelWidth(0);
  EXPECT_GE(ParallelWidth(), 1);
  SetParallelWidth(99);
  // Requests above the limit are clamped, so 99 becomes 16.
  EXPECT_EQ(ParallelWidth(), 16);
  SetParallelWidth(0);
}

}  // namespace
}  // namespace Engine
