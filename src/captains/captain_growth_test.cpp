/*
 * Checks the catalogue, the XP prices, the stat formulas and the bottle preview, along with the
 * skill book lookups and the checked arithmetic they rest on. Prices are compared with an included
 * table and with a few values short enough to work out by hand. The refusal tests compare error
 * texts word for word, so a changed message fails here too.
 */
#include "captains/captain_growth.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "captains/captain_skill_books.h"
#include "captains/checked_math.h"
#include "core/save/captain_roster_save_data.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::Captains {
namespace {

using C = CaptainCategory;

// The category is the enum's integer value, cast back to the enum before the call.
struct XpRow {
  int32_t category;
  int32_t level;
  int64_t xp;
};

// The include expands inside the braces, so that file may hold only initializers for XpRow.
constexpr XpRow NextXpTable[] = {
#include "captains/testdata/next_xp_table.inc"
};

TEST(CaptainGrowthTest, TheCatalogueGivesEachCaptainItsCategoryShardsAndBooks) {
  struct Row {
    const char* id;
    CaptainCategory category;
    std::optional<std::string> universal;
    const char* book;
  };
  const Row rows[] = {
      {"CAP_B01", C::Rare, "SHARD_UNIVERSAL_RARE", "BlueCaptainSkillBook"},
      {"CAP_B02", C::Rare, "SHARD_UNIVERSAL_RARE", "BlueCaptainSkillBook"},
      {"CAP_B03", C::Rare, "SHARD_UNIVERSAL_RARE", "BlueCaptainSkillBook"},
      {"CAP_B04", C::Rare, "SHARD_UNIVERSAL_RARE", "BlueCaptainSkillBook"},
      {"CAP_P01", C::Epic, "SHARD_UNIVERSAL_EPIC", "PurpleCaptainPassiveSkillBook"},
      {"CAP_P02", C::Epic, "SHARD_UNIVERSAL_EPIC", "PurpleCaptainPassiveSkillBook"},
      {"CAP_P03", C::Epic, "SHARD_UNIVERSAL_EPIC", "PurpleCaptainPassiveSkillBook"},
      {"CAP_P04", C::Legendary, "SHARD_UNIVERSAL_LEGENDARY", "LegendaryCaptainSkillBook"},
      {"CAP_P05", C::Legendary, "SHARD_UNIVERSAL_LEGENDARY", "LegendaryCaptainSkillBook"},
      {"CAP_O01", C::Celestial, std::nullopt, "CelestialCaptainSkillBook"},
      {"CAP_O02", C::Celestial, std::nullopt, "CelestialCaptainSkillBook"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    EXPECT_TRUE(CaptainGrowth::IsKnown(row.id));
    EXPECT_EQ(CaptainGrowth::Category(row.id), row.category);
    EXPECT_EQ(CaptainGrowth::Universal(row.id), row.universal);
    // Wrapping the book in an optional string compares the text rather than the pointer.
    EXPECT_EQ(CaptainSkillBooks::Item(row.id), std::optional<std::string>(row.book));
  }
}

// A legacy captain stays owned, so every rule a tick or a screen reaches answers for it quietly;
// only Category, a wiring error, raises.
TEST(CaptainGrowthTest, LegacyIdsAnswerNoneOrZeroAndOnlyCategoryRaises) {
  // A legacy id, an empty one, a lower-case one and one with a trailing space: lookups neither
  // trim nor fold case.
  for (const char* id : {"CAP_A01", "", "cap_b01", "CAP_B01 "}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(CaptainGrowth::IsKnown(id));
    EXPECT_EQ(CaptainGrowth::Universal(id), std::nullopt);
    EXPECT_EQ(CaptainSkillBooks::Item(id), std::nullopt);
    EXPECT_EQ(CaptainSkillBooks::Cost(id, 1), 0);
    EXPECT_EQ(CaptainGrowth::FleetShare(id, 50, 5), 0.0);
    try {
      CaptainGrowth::Category(id);
      ADD_FAILURE() << "no error";
    } catch (const Engine::ArgumentError& error) {
      // The whole text is compared, so a parameter name appended to the message would fail the
      // test.
      EXPECT_EQ(std::string(error.what()), std::string("Kaptan kategorisi katalogda bulunamadı: ") + id);
    }
  }
}

TEST(CaptainGrowthTest, NextXpMatchesTheExactTableOfEveryCategory) {
  for (const XpRow& row : NextXpTable)
    ASSERT_EQ(CaptainGrowth::NextXp(static_cast<C>(row.category), row.level), row.xp)
        << "category " << row.category << " level " << row.level;
  for (C category : {C::Rare, C::Epic, C::Legendary, C::Celestial})
    for (int32_t level : {0, -1, 300, 301}) EXPECT_EQ(CaptainGrowth::NextXp(category, level), 0) << level;
  // Rare level 10: 10^1.6 is about 39.81, so 398.1 rounds to 398 and returns 3980. Celestial level
  // 1 is 10 * 1.6 = 16, which returns 160.
  EXPECT_EQ(CaptainGrowth::NextXp(C::Rare, 1), 100);
  EXPECT_EQ(CaptainGrowth::NextXp(C::Rare, 2), 300);
  EXPECT_EQ(CaptainGrowth::NextXp(C::Rare, 10), 3980);
  EXPECT_EQ(CaptainGrowth::NextXp(C::Celestial, 1), 160);
}

TEST(CaptainGrowthTest, UpgradeXpPaysSeventyPercentForLevelsFarBelowTheHighestCaptain) {
  struct Row {
    const char* name;
    const char* id;
    int32_t from, target, commandCentre, highest;
    int64_t xp;
  };
  // With the highest captain at 30 the gap at level 1 is 29, past the threshold of 10, so 100
  // drops to 70. With the Command Centre and the highest captain both at 20, the gap of 19 misses
  // the threshold of 20 and the full price stays.
  const Row rows[] = {
      {"one step", "CAP_B01", 1, 2, 10, 1, 100},
      {"catch-up", "CAP_B01", 1, 2, 10, 30, 70},
      // The gap shrinks level by level: 1→2 and 2→3 are 10 and 9 below level 11.
      {"catch-up ends inside the span", "CAP_B01", 1, 3, 1, 11, 70 + 300},
      {"the gap is at least the Command Centre level", "CAP_B01", 1, 2, 20, 20, 100},
      {"three steps", "CAP_B01", 1, 4, 10, 1, 100 + 300 + 580},
      {"Celestial", "CAP_O01", 1, 2, 1, 1, 160},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CaptainGrowth::UpgradeXp(row.id, row.from, row.target, row.commandCentre, row.highest), row.xp);
  }
}

TEST(CaptainGrowthTest, UpgradeXpRefusesTargetsOutsideTheCap) {
  struct Row {
    int32_t from, target, commandCentre;
  };
  // In order: a target above the cap of 100, a start below level 1, a target equal to the start, a
  // target below it, a target above the overall limit of 300, and a Command Centre level whose cap
  // is 0.
  const Row rows[] = {{1, 101, 10}, {0, 2, 10}, {5, 5, 10}, {6, 5, 10}, {301, 302, 30}, {1, 2, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.from << "→" << row.target << " at " << row.commandCentre);
    try {
      CaptainGrowth::UpgradeXp("CAP_B01", row.from, row.target, row.commandCentre, 1);
      ADD_FAILURE() << "no error";
    } catch (const Engine::ArgumentError& error) {
      EXPECT_EQ(error.Message(), "Geçersiz hedef seviye veya CC tavanı.");
    }
  }
  // Landing exactly on the cap is allowed; only going beyond it is refused.
  EXPECT_EQ(CaptainGrowth::UpgradeXp("CAP_B01", 99, 100, 10, 1), CaptainGrowth::NextXp(C::Rare, 99));
}

TEST(CaptainGrowthTest, TotalsAndTargetsAddUpWithoutWrapping) {
  EXPECT_EQ(CaptainGrowth::TotalXp(C::Rare, 1), 0);
  // Reaching level 5 takes four steps, so the price of leaving level 5 is not in the sum.
  EXPECT_EQ(CaptainGrowth::TotalXp(C::Rare, 5), 100 + 300 + 580 + 920);
  // Summed from the table instead of from NextXp. A target of 1000 must give the same figure,
  // because totals stop at level 300.
  int64_t all = 0;
  for (const XpRow& row : NextXpTable)
    if (row.category == static_cast<int32_t>(C::Legendary)) all += row.xp;
  EXPECT_EQ(CaptainGrowth::TotalXp(C::Legendary, 300), all);
  EXPECT_EQ(CaptainGrowth::TotalXp(C::Legendary, 1000), all);

  EXPECT_EQ(CaptainGrowth::DailyXpTarget(10), 750000);
  // The largest level whose target fits, and the first that does not.
  EXPECT_EQ(CaptainGrowth::DailyXpTarget(35068261), 9223371971730907500);
  // The square of 35068262 still fits in 64 bits; it is the multiplication by 7500 that throws.
  EXPECT_THROW(CaptainGrowth::DailyXpTarget(35068262), std::overflow_error);

  constexpr int64_t Max = std::numeric_limits<int64_t>::max();
  EXPECT_EQ(CheckedMath::Add(Max - 5, 5), Max);
  EXPECT_THROW(CheckedMath::Add(Max - 5, 6), std::overflow_error);
  // The 64-bit maximum is a multiple of 7, so this product lands exactly on the limit and the next
  // larger factor overflows.
  EXPECT_EQ(CheckedMath::Multiply(Max / 7, 7), Max / 7 * 7);
  EXPECT_THROW(CheckedMath::Multiply(Max / 7 + 1, 7), std::overflow_error);
}

TEST(CaptainGrowthTest, RanksStarsAndStatsFollowTheirTables) {
  // Indexed by rank from 0 to 6. Ranks 0, 5 and 6 cost nothing because only ranks 1 to 4 have a
  // price.
  const int32_t steps[] = {0, 5, 10, 25, 50, 0, 0};
  for (int32_t rank = 0; rank <= 6; ++rank) {
    EXPECT_EQ(CaptainGrowth::RankStepCost(rank), steps[rank]) << rank;
    EXPECT_EQ(CaptainGrowth::StarCost(rank), 5 * steps[rank]) << rank;
  }
  EXPECT_EQ(CaptainGrowth::LevelCap(-3), 0);
  EXPECT_EQ(CaptainGrowth::LevelCap(10), 100);
  EXPECT_EQ(CaptainGrowth::LevelCap(31), 300);
  EXPECT_EQ(CaptainGrowth::CatchUpGap(4), 10);
  EXPECT_EQ(CaptainGrowth::CatchUpGap(25), 25);
  // 49 levels above the first give 1 + 49 * 0.2 / 49 = 1.2. EXPECT_DOUBLE_EQ allows for the
  // last-digit rounding of these formulas.
  EXPECT_DOUBLE_EQ(CaptainGrowth::LevelMultiplier(50), 1.2);
  EXPECT_DOUBLE_EQ(CaptainGrowth::LevelMultiplier(-4), 1.0);
  EXPECT_DOUBLE_EQ(CaptainGrowth::StarMultiplier(5), 1.2);
  // Rank 9 is clamped to the highest rank, so it matches rank 5.
  EXPECT_DOUBLE_EQ(CaptainGrowth::StarMultiplier(9), 1.2);
  // A Rare captain starts from 40, and 40 / 4000 is 0.01; the Celestial below starts from 80 and
  // gains 1.2 from level and 1.2 from rank.
  EXPECT_DOUBLE_EQ(CaptainGrowth::FleetShare("CAP_B01", 1, 1), 0.01);
  EXPECT_DOUBLE_EQ(CaptainGrowth::FleetShare("CAP_O02", 50, 5), 80 * 1.2 * 1.2 / 4000);
}

TEST(CaptainGrowthTest, SharedXpIsWhatTheCaptainsOwnBottleXpLeaves) {
  Core::CaptainSaveData captain;
  captain.BottleExperience208 = 60;
  EXPECT_EQ(CaptainGrowth::SharedXpCost208(captain, 100), 40);
  // The 60 points cover the whole cost of 50, and the result stops at 0 instead of going negative.
  EXPECT_EQ(CaptainGrowth::SharedXpCost208(captain, 50), 0);
  captain.BottleExperience208 = -20;
  EXPECT_EQ(CaptainGrowth::SharedXpCost208(captain, 100), 100);
}

TEST(CaptainGrowthTest, BottlesPreviewTheLevelsBoughtAndKeepTheRest) {
  // Two bottles give 2000 XP. The steps 100 + 300 + 580 + 920 use 1900, and the 100 left cannot
  // pay the 1310 for level 6.
  const BottleXpPreview two = CaptainGrowth::TryBottleXp("CAP_B01", 1, 0, 2, 1, 1);
  ASSERT_TRUE(two.ok) << two.error;
  EXPECT_EQ(two.level, 5);
  EXPECT_EQ(two.remaining, 100);
  EXPECT_EQ(two.spent, 1900);

  // The cap stops the climb and the XP beyond it stays with the captain.
  const BottleXpPreview capped = CaptainGrowth::TryBottleXp("CAP_B01", 8, 0, 10, 1, 1);
  ASSERT_TRUE(capped.ok);
  EXPECT_EQ(capped.level, 10);
  // The highest level passed in is 1, below the captain's own 8, so no discount applies: 2790 +
  // 3360 = 6150 is spent and 3850 stays.
  EXPECT_EQ(capped.spent, CaptainGrowth::NextXp(C::Rare, 8) + CaptainGrowth::NextXp(C::Rare, 9));
  EXPECT_EQ(capped.remaining, 10000 - capped.spent);

  struct Row {
    const char* name;
    const char* id;
    int32_t from;
    int64_t carried;
    int32_t bottles, commandCentre;
    const char* error;
  };
  constexpr int64_t Max = std::numeric_limits<int64_t>::max();
  // The checks run in a fixed order: the selection first, then the cap, then the sum. In the last
  // row Max - 999 plus one bottle of 1000 is one past the limit.
  const Row refusals[] = {
      {"no bottle", "CAP_B01", 1, 0, 0, 10, "Kaptan veya XP şişesi seçimi geçersiz."},
      {"negative carried XP", "CAP_B01", 1, -1, 1, 10, "Kaptan veya XP şişesi seçimi geçersiz."},
      {"level 0", "CAP_B01", 0, 0, 1, 10, "Kaptan veya XP şişesi seçimi geçersiz."},
      {"legacy captain", "CAP_A01", 1, 0, 1, 10, "Kaptan veya XP şişesi seçimi geçersiz."},
      {"at the cap", "CAP_B01", 100, 0, 1, 10, "Kaptan seviye tavanında; şişe harcanmadı."},
      {"above the cap", "CAP_B01", 301, 0, 1, 30, "Kaptan seviye tavanında; şişe harcanmadı."},
      {"total past the limit", "CAP_B01", 1, Max - 999, 1, 10, "Kaptan XP miktarı güvenle eklenemiyor."},
  };
  for (const Row& row : refusals) {
    SCOPED_TRACE(row.name);
    const BottleXpPreview preview =
        CaptainGrowth::TryBottleXp(row.id, row.from, row.carried, row.bottles, row.commandCentre, 1);
    EXPECT_FALSE(preview.ok);
    EXPECT_EQ(preview.error, row.error);
    // A refusal must return the level and carried XP it was given, including in the overflow case,
    // which fails after the first checks have passed.
    EXPECT_EQ(preview.level, row.from);
    EXPECT_EQ(preview.remaining, row.carried);
    EXPECT_EQ(preview.spent, 0);
  }
  // Here the bottle brings the total exactly to the limit, which is accepted. The climb ends at
  // the cap of 300, and the XP spent and left must still add up to that total.
  const BottleXpPreview atLimit = CaptainGrowth::TryBottleXp("CAP_B01", 1, Max - 1000, 1, 30, 1);
  ASSERT_TRUE(atLimit.ok) << atLimit.error;
  EXPECT_EQ(atLimit.level, 300);
  EXPECT_EQ(atLimit.remaining + atLimit.spent, Max);
}

}  // namespace
}  // namespace QuarnHalvane::Captains
