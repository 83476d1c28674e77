/*
 * Pins the experience table at its band edges, the conversion from a total to a level, and the
 * CaptainProgress calls that keep a captain's stored level and bank in step. The two progress
 * tests carry one captain through successive calls, so their steps depend on the order.
 */
#include "captains/captain_experience.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "captains/captain_progress.h"
#include "core/save/captain_roster_save_data.h"

namespace QuarnHalvane::Captains {
namespace {

TEST(CaptainExperienceTest, BandsSetEachStepAndAddUpToTheTotal) {
  struct Row {
    int32_t level;
    int64_t toNext;
  };
  // Both sides of a band edge are covered: level 50 is 49 steps into the first band, 100 + 49 * 20
  // = 1080, and level 51 starts the next at 1100.
  const Row rows[] = {{0, 0},      {1, 100},    {2, 120},     {50, 1080},   {51, 1100},   {100, 3060},
                      {101, 3100}, {151, 7100}, {201, 15100}, {251, 31100}, {299, 61820}, {300, 0}};
  for (const Row& row : rows) EXPECT_EQ(CaptainExperience::ExperienceToNext(row.level), row.toNext) << row.level;
  EXPECT_EQ(CaptainExperience::TotalExperienceTo(1), 0);
  EXPECT_EQ(CaptainExperience::TotalExperienceTo(3), 220);
  EXPECT_EQ(CaptainExperience::TotalExperienceTo(300), CaptainExperience::TotalToMaxLevel);
  EXPECT_EQ(CaptainExperience::TotalExperienceTo(300), 4361040);
  EXPECT_EQ(CaptainExperience::TotalExperienceTo(500), 4361040);
}

TEST(CaptainExperienceTest, LevelForSpendsTheTotalBandByBand) {
  struct Row {
    int64_t total;
    int32_t level;
    int64_t remainder;
  };
  constexpr int64_t Max = std::numeric_limits<int64_t>::max();
  // A total of 219 pays 100 for level 2 and keeps 119, one short of the 120 for level 3. At level
  // 300 the surplus stays in the remainder.
  const Row rows[] = {{-5, 1, 0},
                      {0, 1, 0},
                      {99, 1, 99},
                      {100, 2, 0},
                      {219, 2, 119},
                      {220, 3, 0},
                      {4361039, 299, 61819},
                      {4361040, 300, 0},
                      {Max, 300, Max - 4361040}};
  for (const Row& row : rows) {
    // Starting at -1 shows that the remainder is written on the early return for totals below 1 as
    // well.
    int64_t remainder = -1;
    EXPECT_EQ(CaptainExperience::LevelFor(row.total, remainder), row.level) << row.total;
    EXPECT_EQ(remainder, row.remainder) << row.total;
  }
}

TEST(CaptainProgressTest, TheBankAndTheLevelAgreeAfterEveryChange) {
  Core::CaptainSaveData captain;
  captain.Level = 0;
  captain.Experience = -50;
  CaptainProgress::EnsureConsistent(captain);
  EXPECT_EQ(captain.Level, 1);
  EXPECT_EQ(captain.Experience, 0);

  // A level above what the bank holds raises the bank to it.
  captain.Level = 3;
  CaptainProgress::EnsureConsistent(captain);
  EXPECT_EQ(captain.Experience, 220);
  // A bank above what the level holds raises the level.
  captain.Experience = 350;
  // Level 4 needs 100 + 120 + 140 = 360, so 350 leaves the captain at level 3.
  CaptainProgress::EnsureConsistent(captain);
  EXPECT_EQ(captain.Level, 3);
  captain.Experience = 360;
  CaptainProgress::EnsureConsistent(captain);
  EXPECT_EQ(captain.Level, 4);

  captain.Level = 900;
  CaptainProgress::EnsureConsistent(captain);
  EXPECT_EQ(captain.Level, 300);
  EXPECT_EQ(captain.Experience, 4361040);
}

TEST(CaptainProgressTest, GrantReturnsTheLevelsGainedAndNeverWraps) {
  Core::CaptainSaveData captain;
  captain.Level = 1;
  EXPECT_EQ(CaptainProgress::Grant(&captain, 0), 0);
  EXPECT_EQ(CaptainProgress::Grant(nullptr, 100), 0);
  // 230 pays 100 and 120, which is two levels, and leaves 10.
  EXPECT_EQ(CaptainProgress::Grant(&captain, 230), 2);
  EXPECT_EQ(captain.Level, 3);
  EXPECT_EQ(CaptainProgress::RemainderTowardNext(&captain), 10);
  EXPECT_EQ(CaptainProgress::RemainderTowardNext(nullptr), 0);

  captain.Level = 300;
  // Ten points below the limit, a grant of 11 changes nothing while 10 lands exactly on it. Both
  // return 0 because level 300 cannot rise.
  captain.Experience = std::numeric_limits<int64_t>::max() - 10;
  EXPECT_EQ(CaptainProgress::Grant(&captain, 11), 0);
  EXPECT_EQ(captain.Experience, std::numeric_limits<int64_t>::max() - 10);
  EXPECT_EQ(CaptainProgress::Grant(&captain, 10), 0);
  EXPECT_EQ(captain.Experience, std::numeric_limits<int64_t>::max());
}

}  // namespace
}  // namespace QuarnHalvane::Captains
