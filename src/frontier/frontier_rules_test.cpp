/*
 * Pins the frontier formulas to worked values, partly in loops over rows of arguments and expected
 * results, partly in single calls. The expected amounts are written out or built as exact decimals
 * apart from the class, so a changed constant or rounding shows up as a failure. Rows at the ends
 * of int32 and int64 check that intermediate sums do not overflow, and arguments outside the
 * tables must throw ArgumentOutOfRangeError.
 */
#include "frontier/frontier_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/argument_error.h"

namespace QuarnHalvane::Frontier {
namespace {

using Engine::Decimal;

// Expected shares are parsed from text, so no binary rounding of a double literal enters the
// comparison.
Decimal D(const char* text) { return Decimal::Parse(text).value; }

constexpr int64_t Max = std::numeric_limits<int64_t>::max();
constexpr int64_t Min = std::numeric_limits<int64_t>::min();

TEST(FrontierRulesTest, EveryReserveIsItsBaseTimesTheLevelMultiplier) {
  // The multipliers as written, worked out in exact decimals apart from the table.
  const char* multipliers[] = {"1", "2.15", "4.64", "10", "21.54", "46.41", "100", "215.44", "464.15", "1000"};
  // Written out again instead of read from ReserveBases, so a changed base fails here.
  const int64_t bases[] = {9'200, 12'900, 16'600, 3'000};
  for (int32_t level = 1; level <= 10; ++level) {
    for (std::size_t r = 0; r < FrontierRules::Resources.size(); ++r) {
      SCOPED_TRACE(std::to_string(level) + " " + std::string(FrontierRules::Resources[r]));
      const Decimal expected = D(multipliers[level - 1]) * bases[r];
      // Compared as decimals, so a fraction cut off inside Reserve would not match.
      EXPECT_EQ(Decimal(FrontierRules::Reserve(level, FrontierRules::Resources[r])), expected);
    }
  }
  EXPECT_EQ(FrontierRules::Reserve(6, "Metal"), 426'972);  // 9,200 x 46.41 falls a hair short in doubles
  EXPECT_EQ(FrontierRules::Reserve(2, "Metal"), 19'780);
  EXPECT_EQ(FrontierRules::Reserve(4, "EnergyCrystal"), 30'000);
  EXPECT_EQ(FrontierRules::Reserve(10, "Water"), 16'600'000);
  for (const int32_t level : {0, 11, -1})
    EXPECT_THROW(FrontierRules::Reserve(level, "Metal"), Engine::ArgumentOutOfRangeError);
  // Names are matched exactly, so a known resource in the wrong case is refused like an unknown
  // one.
  for (const char* resource : {"metal", "diamond", ""}) {
    EXPECT_THROW(FrontierRules::Reserve(1, resource), Engine::ArgumentOutOfRangeError) << resource;
  }
}

TEST(FrontierRulesTest, LevelBandsWeighToAHundredWithinEachRing) {
  for (std::size_t ring = 0; ring < 4; ++ring) {
    // Levels and weights are paired by index, so unequal lengths end the test at once.
    ASSERT_EQ(FrontierRules::ResourceLevels[ring].size(), FrontierRules::ResourceWeights[ring].size());
    int32_t sum = 0;
    for (const int32_t weight : FrontierRules::ResourceWeights[ring]) sum += weight;
    EXPECT_EQ(sum, 100) << ring;
  }
  EXPECT_EQ(std::vector<int32_t>(FrontierRules::ResourceLevels[2].begin(), FrontierRules::ResourceLevels[2].end()),
            (std::vector<int32_t>{7, 8, 9}));
  EXPECT_EQ(FrontierRules::CreatureRange[1], (std::array<int32_t, 2>{10, 21}));
  EXPECT_EQ(FrontierRules::ColossalRange[3], (std::array<int32_t, 2>{9, 10}));
}

TEST(FrontierRulesTest, HarvestLevelsInsigniaAndPrices) {
  // cc 27 gives 29 / 3 = 9 and 28 gives 30 / 3 = 10, the last step up. Field level 3 caps a
  // commander who could reach 10, and the largest cc would overflow if 2 were added in 32 bits.
  struct Harvest {
    int32_t cc;
    int32_t field;
    int32_t level;
  } harvests[] = {{1, 10, 1},   {3, 10, 1}, {4, 10, 2}, {27, 10, 9}, {28, 10, 10},
                  {30, 10, 10}, {30, 3, 3}, {0, 10, 1}, {-5, 10, 1}, {std::numeric_limits<int32_t>::max(), 10, 10}};
  for (const Harvest& c : harvests) EXPECT_EQ(FrontierRules::PersonalHarvestLevel(c.cc, c.field), c.level) << c.cc;

  EXPECT_EQ(FrontierRules::Insignia(1), 10);
  EXPECT_EQ(FrontierRules::Insignia(10), 28);
  for (const int32_t level : {0, 11}) EXPECT_THROW(FrontierRules::Insignia(level), Engine::ArgumentOutOfRangeError);

  // Levels 1 and 10 give 10 + 28 = 38, whose quarter, 9.5, becomes 10. Level 2 alone gives 12 / 4
  // = 3 with nothing to round.
  struct Price {
    std::vector<int32_t> levels;
    int32_t price;
  } prices[] = {{{1, 10}, 10}, {{}, 0}, {{1}, 3}, {{2}, 3}, {{2, 2, 1}, 9}, {{10, 10, 10, 10}, 28}};
  for (const Price& c : prices) EXPECT_EQ(FrontierRules::HarvestPrice(c.levels), c.price);
  EXPECT_THROW(FrontierRules::HarvestPrice(std::vector<int32_t>{1, 12}), Engine::ArgumentOutOfRangeError);
}

TEST(FrontierRulesTest, PoolsRoundUpAndSaturate) {
  EXPECT_EQ(FrontierRules::ResourcePool(10, 100), 375);
  // 8 x 50 sectors is 400 and passes the 375 from 100 players, so here the sector term decides.
  EXPECT_EQ(FrontierRules::ResourcePool(50, 100), 400);
  EXPECT_EQ(FrontierRules::ResourcePool(0, 1), 4);  // 3.75 rounded up
  EXPECT_EQ(FrontierRules::ResourcePool(0, 0), 0);
  EXPECT_EQ(FrontierRules::ResourcePool(0, std::numeric_limits<int32_t>::max()), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(FrontierRules::CreaturePool(0), 50);
  EXPECT_EQ(FrontierRules::CreaturePool(20), 51);
  // One player past a full 20 already counts as the next step: 50 + 2.
  EXPECT_EQ(FrontierRules::CreaturePool(21), 52);
  EXPECT_EQ(FrontierRules::ColossalPool(2, 26), 10);
  EXPECT_EQ(FrontierRules::ColossalPool(0, 25), 1);
}

TEST(FrontierRulesTest, SpeedupConversionKeepsThreeQuartersWithoutOverflow) {
  // With k = Max / 4, Max is 4k + 3, so three quarters floored is 3k + 2. Forming 3 x Max first
  // would overflow.
  struct Case {
    int64_t minutes;
    int64_t converted;
  } cases[] = {{0, 0}, {1, 0}, {5, 3}, {60, 45}, {7, 5}, {Max, Max / 4 * 3 + 2}};
  for (const Case& c : cases) EXPECT_EQ(FrontierRules::SpeedupConversion(c.minutes), c.converted) << c.minutes;
  EXPECT_THROW(FrontierRules::SpeedupConversion(-1), Engine::ArgumentOutOfRangeError);
}

TEST(FrontierRulesTest, ConvoyFulfillmentAndSupportAreExactDecimals) {
  // The share stops rising at visit 6, and the lowest int32 must not wrap when 1 is subtracted.
  struct Fulfil {
    int32_t visit;
    const char* share;
  } fulfils[] = {{0, "0.65"},
                 {1, "0.65"},
                 {2, "0.6825"},
                 {3, "0.715"},
                 {6, "0.8125"},
                 {100, "0.8125"},
                 {std::numeric_limits<int32_t>::min(), "0.65"}};
  for (const Fulfil& c : fulfils) EXPECT_EQ(FrontierRules::ConvoyFulfillment(c.visit), D(c.share)) << c.visit;
  // Equality ignores the trailing zero, but the text keeps four decimals, two from each factor.
  EXPECT_EQ(FrontierRules::ConvoyFulfillment(3).ToString(), "0.7150");

  // The 30 % cap decides the first row. In the second, 80 - 70 = 10 is below the cap of 15, and in
  // the third 80 - 90 is negative and ends at 0. The last needs 0.3 x 0.1 to be exactly 0.03.
  struct Support {
    const char* investment;
    const char* replacement;
    const char* debris;
    const char* other;
    const char* support;
  } supports[] = {
      {"100", "1000", "10", "0", "30"}, {"100", "50", "70", "0", "10"},   {"100", "100", "90", "0", "0"},
      {"100", "100", "0", "75", "5"},   {"0.1", "0.1", "0", "0", "0.03"},
  };
  for (const Support& c : supports) {
    EXPECT_EQ(FrontierRules::Support(D(c.investment), D(c.replacement), D(c.debris), D(c.other)), D(c.support))
        << c.investment << " " << c.replacement << " " << c.debris << " " << c.other;
  }
}

TEST(FrontierRulesTest, SiegeTimingKeepsToTheWindowAndSaturates) {
  const int64_t t = 1'700'000'000;
  // The first three rows are a full shield, one shortened by the window's end and one that ends at
  // the capture itself. The rows at Max and Min fail if adding or subtracting 1,800 wraps.
  struct Shield {
    int64_t capturedAt;
    int64_t windowEnd;
    int64_t end;
  } shields[] = {{t, t + 10'000, t + 1'800}, {t, t + 2'000, t + 200}, {t, t + 1'000, t},
                 {Max - 10, Max, Max - 10},  {Min, Min, Min},         {Max, Max, Max}};
  for (const Shield& c : shields) EXPECT_EQ(FrontierRules::CaptureShieldEnd(c.capturedAt, c.windowEnd), c.end);

  const int64_t start = t;
  const int64_t end = t + 7'200;
  // Exactly 2,700 seconds left is enough and 2,699 is not. At Max - 100 a sum of now + 2,700 would
  // overflow, and from Min to Max the distance fits only in unsigned 64 bits.
  struct Siege {
    int64_t now;
    int64_t windowStart;
    int64_t windowEnd;
    bool begins;
  } sieges[] = {{start - 1, start, end, false},  {start, start, end, true},
                {end - 2'700, start, end, true}, {end - 2'699, start, end, false},
                {Max - 100, Min, Max, false},    {Min, Min, Max, true},
                {Max, Max, Max, false}};
  for (const Siege& c : sieges)
    EXPECT_EQ(FrontierRules::CanBeginSiege(c.now, c.windowStart, c.windowEnd), c.begins) << c.now;
}

TEST(FrontierRulesTest, NodeTextsInBothLanguages) {
  EXPECT_EQ(FrontierRules::NodeTitle(NodeClass::Archive, false), "Arşiv");
  EXPECT_EQ(FrontierRules::NodeTitle(NodeClass::Fabrication, false), "İmalat");
  EXPECT_EQ(FrontierRules::NodeTitle(NodeClass::Vector, true), "Vector");
  EXPECT_EQ(FrontierRules::NodeEffect(NodeClass::Extraction, false), "Toplama hızı +%3");
  EXPECT_EQ(FrontierRules::NodeEffect(NodeClass::Bastion, true), "Eligible garrison DEF +2%");
  EXPECT_EQ(FrontierRules::NodeEffect(NodeClass::Signal, true), "Alliance benefits based on connected Signal count");
  // The nearest values on either side of the valid 0 to 6.
  for (const int32_t bad : {-1, 7}) {
    EXPECT_THROW(FrontierRules::NodeTitle(static_cast<NodeClass>(bad), true), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(FrontierRules::NodeEffect(static_cast<NodeClass>(bad), false), Engine::ArgumentOutOfRangeError);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Frontier
