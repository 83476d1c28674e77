/*
 * Pins the exact strings UiFormat produces, mostly as tables of named cases. Cases with numbers
 * run under both en-US and tr-TR through ExpectInBothCultures, which sets the culture around each
 * call. The list and palette tests share a fixture with a small resource database and a stocked
 * inventory. It resets the palette before and after each test, because that palette outlives any
 * single test.
 */
#include "ui/kit/ui_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/game_database.h"
#include "core/resource_amount.h"
#include "core/resource_definition.h"
#include "economy/production/resource_inventory.h"
#include "engine/text/culture.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::UI {
namespace {

using Core::ResourceAmount;
using Core::ResourceDefinition;
using Engine::Culture;
using Engine::ScopedCulture;

// One expected text per HUD language.
struct CultureTexts {
  const char* english;
  const char* turkish;
};

// Works with any case type that has a name and an expected pair. The formatter is passed as a
// function and called inside each scope, since text made earlier would carry the wrong culture.
template <typename Case, typename Format>
void ExpectInBothCultures(const std::vector<Case>& cases, Format format) {
  for (const Case& c : cases) {
    {
      // The inner block ends this culture before the next one is set, so the two scopes do not
      // overlap.
      ScopedCulture culture(Culture::EnUS);
      EXPECT_EQ(format(c), c.expected.english) << "en-US, case " << c.name;
    }
    {
      ScopedCulture culture(Culture::TrTR);
      EXPECT_EQ(format(c), c.expected.turkish) << "tr-TR, case " << c.name;
    }
  }
}

TEST(UiFormatTest, AmountsAreCompactAndFollowTheCulture) {
  struct Case {
    const char* name;
    double value;
    CultureTexts expected;
  };
  // The cases sit on both sides of each unit step: 9,999 is grouped while 10,000 turns into K, and
  // 999,999 stays in K because the unit is chosen before rounding. 0.125 is exact in binary, so it
  // is a true tie and shows the rounding direction.
  const std::vector<Case> cases = {
      {"zero", 0.0, {"0", "0"}},
      {"fraction", 1.5, {"1.5", "1,5"}},
      {"two decimals, tie away from zero", 0.125, {"0.13", "0,13"}},
      {"tiny negative loses its sign", -0.001, {"0", "0"}},
      {"below a thousand", 999.5, {"999.5", "999,5"}},
      {"thousand grouped", 1'000.0, {"1,000", "1.000"}},
      {"grouped whole number", 1'234.0, {"1,234", "1.234"}},
      {"grouping rounds to whole", 1'234.6, {"1,235", "1.235"}},
      {"last grouped", 9'999.0, {"9,999", "9.999"}},
      {"negative grouped", -1'234.0, {"-1,234", "-1.234"}},
      {"first K", 10'000.0, {"10K", "10K"}},
      {"one K decimal", 12'345.0, {"12.3K", "12,3K"}},
      {"K rounds up without grouping", 999'999.0, {"1000K", "1000K"}},
      {"negative K", -15'000.0, {"-15K", "-15K"}},
      {"first M", 1'000'000.0, {"1M", "1M"}},
      {"M decimals", 2'500'000.0, {"2.5M", "2,5M"}},
      {"M two decimals", 1'234'567.0, {"1.23M", "1,23M"}},
      {"B", 3'000'000'000.0, {"3B", "3B"}},
      {"B never groups", 1'234'567'890'123.0, {"1234.57B", "1234,57B"}},
  };
  // The lambda takes the whole case, so the helper needs to know nothing about the argument being
  // formatted.
  ExpectInBothCultures(cases, [](const Case& c) { return UiFormat::Amount(c.value); });
}

TEST(UiFormatTest, DurationsShowTwoUnitsAndDropTheRest) {
  struct Case {
    const char* name;
    int64_t seconds;
    CultureTexts expected;
  };
  // Each unit is tested at its first and last second, such as 3,599 and 3,600. The most negative
  // value matters because negating it would overflow; Duration returns before doing any arithmetic
  // on it.
  const std::vector<Case> cases = {
      {"zero", 0, {"0s", "0s"}},
      {"negative", -5, {"0s", "0s"}},
      {"most negative", std::numeric_limits<int64_t>::min(), {"0s", "0s"}},
      {"seconds", 59, {"59s", "59s"}},
      {"first minute", 60, {"1m 00s", "1m 00s"}},
      {"minutes and seconds", 125, {"2m 05s", "2m 05s"}},
      {"last minute", 3'599, {"59m 59s", "59m 59s"}},
      {"first hour", 3'600, {"1h 00m", "1h 00m"}},
      {"seconds dropped", 3'661, {"1h 01m", "1h 01m"}},
      {"last hour", 86'399, {"23h 59m", "23h 59m"}},
      {"first day", 86'400, {"1d 00h", "1d 00h"}},
      {"minutes dropped, not rounded", 90'061, {"1d 01h", "1d 01h"}},
      {"many days never grouped", 1'234 * 86'400 + 5 * 3'600, {"1234d 05h", "1234d 05h"}},
  };
  ExpectInBothCultures(cases, [](const Case& c) { return UiFormat::Duration(c.seconds); });
}

// The number follows the culture but the sign stays behind it in both, as in "-20%".
TEST(UiFormatTest, PercentIsWholeUnclampedAndKeepsItsSignAfterTheNumber) {
  struct Case {
    const char* name;
    float fraction;
    CultureTexts expected;
  };
  // 0.125 * 100 is exactly 12.5 and shows as 13, so halves round away from zero. 12.5 gives 1250,
  // large enough to reveal a thousands separator if one were used.
  const std::vector<Case> cases = {
      {"zero", 0.0f, {"0%", "0%"}},
      {"half", 0.5f, {"50%", "50%"}},
      {"whole", 1.0f, {"100%", "100%"}},
      {"above one", 1.5f, {"150%", "150%"}},
      {"rounded", 0.125f, {"13%", "13%"}},
      {"negative", -0.2f, {"-20%", "-20%"}},
      {"grouping never applies", 12.5f, {"1250%", "1250%"}},
  };
  ExpectInBothCultures(cases, [](const Case& c) { return UiFormat::Percent(c.fraction); });
}

// "glass" shows that the rule goes by the last letter and not by whether the word is already
// plural.
TEST(UiFormatTest, PluralAddsAnSOnlyWhereMissing) {
  EXPECT_EQ(UiFormat::Plural("ship"), "ships");
  EXPECT_EQ(UiFormat::Plural("units"), "units");
  EXPECT_EQ(UiFormat::Plural("glass"), "glass");
  EXPECT_EQ(UiFormat::Plural(""), "");
  EXPECT_EQ(UiFormat::Plural("Robot"), "Robots");
}

TEST(UiFormatTest, BuildingReasonsByCode) {
  // Repeats the table as plain numbers, so a changed code or text fails here. The codes after 100
  // are not in the table and must give the fallback, including 12 and 99 from the gap and a
  // negative one.
  const std::vector<std::pair<int32_t, const char*>> cases = {
      {0, ""},
      {1, "Unavailable"},
      {2, "Not available yet"},
      {3, "Command Centre too low"},
      {4, "Requires another building"},
      {5, "Limit reached"},
      {6, "Slot taken"},
      {7, "Already busy"},
      {8, "Max level"},
      {9, "Not enough resources"},
      {10, "Wrong ground"},
      {11, "Upgrade the parent building first"},
      {100, "Unavailable"},
      // Codes the rules may add later.
      {12, "Unavailable"},
      {99, "Unavailable"},
      {-1, "Unavailable"},
  };
  // The cast from a plain number is valid for any int32_t, because the enum has that fixed
  // underlying type.
  for (const auto& [code, text] : cases) {
    EXPECT_EQ(UiFormat::Reason(static_cast<Economy::BuildingActionResult>(code)), text) << "code " << code;
  }
}

TEST(UiFormatTest, UnitProductionReasonsByCode) {
  // Here 17 is the first code past the table, and 100 has no entry although the building table has
  // one. A lookup in the wrong table would also show at code 1, where the texts differ.
  const std::vector<std::pair<int32_t, const char*>> cases = {
      {0, ""},
      {1, "Unknown unit"},
      {2, "No such tier"},
      {3, "Tier locked"},
      {4, "No yard for this unit"},
      {5, "Yard still building"},
      {6, "Not priced yet"},
      {7, "Pick a quantity"},
      {8, "Over batch size"},
      {9, "Lane busy"},
      {10, "Collect first"},
      {11, "Not enough resources"},
      {12, "Not enough damaged"},
      {13, "Unavailable"},
      {14, "Unavailable"},
      {15, "Nothing to collect"},
      {16, "Complete T10 Protocol (10/10)"},
      {17, "Unavailable"},
      {100, "Unavailable"},
      {-3, "Unavailable"},
  };
  for (const auto& [code, text] : cases) {
    EXPECT_EQ(UiFormat::Reason(static_cast<Economy::UnitProductionResult>(code)), text) << "code " << code;
  }
}

// Metal and Water (whose display name is left empty, so its id shows), an inventory holding
// 500 Metal and 1999 Water, and the starting palette restored around every test.
class UiFormatListTest : public ::testing::Test {
 protected:
  UiFormatListTest() {
    // Both resources are registered before the inventory is made and stocked, and the returned
    // pointers are the ones the test cases use.
    metal = AddResource("Metal", "Metal");
    water = AddResource("Water", "");
    plasma.id = "Plasma";
    plasma.displayName = "Plasma";
    inventory = std::make_unique<Economy::ResourceInventory>(&database, &clock.Clock());
    inventory->ForceAdd(metal, 500.0);
    inventory->ForceAdd(water, 1'999.0);
  }
  // The reset before a test guards against a palette left by other code in the process, and the
  // one after it keeps this test's colours from leaking out.
  void SetUp() override { UiFormat::ResetPalette(); }
  void TearDown() override { UiFormat::ResetPalette(); }

  const ResourceDefinition* AddResource(std::string id, std::string displayName) {
    // Ownership moves into the database, so later code must use the pointer it returns and not the
    // moved-from local.
    auto resource = std::make_unique<ResourceDefinition>();
    resource->id = std::move(id);
    resource->displayName = std::move(displayName);
    resource->isStorable = false;
    return database.AddResource(std::move(resource));
  }

  // The inventory is given the addresses of the database and the clock. Members are destroyed in
  // reverse order, so declaring it after both means it goes first.
  Core::GameDatabase database;
  Testing::FakeClock clock{1'700'000'000};
  const ResourceDefinition* metal = nullptr;
  const ResourceDefinition* water = nullptr;
  // Known to no inventory.
  ResourceDefinition plasma;
  // Held by pointer because it is built in the constructor body, once the resources exist.
  std::unique_ptr<Economy::ResourceInventory> inventory;
};

// Negative rates are kept, unlike in Cost, since a rate may be a drain.
TEST_F(UiFormatListTest, RatesListPresentNonZeroEntriesTimesTheMultiplier) {
  struct Case {
    const char* name;
    std::vector<ResourceAmount> rates;
    double multiplier;
    const char* suffix;
    CultureTexts expected;
  };
  // The multiplier applies before the compact form is chosen: 12,500 * 2 = 25,000 gives "25K". A
  // stored amount of 0 is skipped, but 3 times a multiplier of 0 is listed as "0 Metal". In the
  // last case the skipped entries stand on both sides of the one kept, where a stray separator
  // would show.
  const std::vector<Case> cases = {
      {"two entries, negative kept",
       {{metal, 120.0}, {water, -4.0}},
       1.0,
       "/h",
       {"120 Metal/h, -4 Water/h", "120 Metal/h, -4 Water/h"}},
      {"multiplied before formatting", {{metal, 1.5}}, 0.5, " /h", {"0.75 Metal /h", "0,75 Metal /h"}},
      {"compact after multiplying",
       {{metal, 12'500.0}},
       2.0,
       " per hour",
       {"25K Metal per hour", "25K Metal per hour"}},
      {"grouping", {{metal, 1'250.0}}, 1.0, "", {"1,250 Metal", "1.250 Metal"}},
      {"zero multiplier still lists", {{metal, 3.0}}, 0.0, "", {"0 Metal", "0 Metal"}},
      {"zero and absent skipped", {{metal, 0.0}, {nullptr, 5.0}}, 1.0, "/h", {"\u2014", "\u2014"}},
      {"empty", {}, 1.0, "/h", {"\u2014", "\u2014"}},
      {"skipped entries leave no separator",
       {{nullptr, 5.0}, {water, 2.0}, {metal, 0.0}},
       1.0,
       "",
       {"2 Water", "2 Water"}},
  };
  // No naming function is passed, so names come from the definitions, and Water shows through its
  // id.
  ExpectInBothCultures(cases, [](const Case& c) { return UiFormat::Rates(c.rates, c.multiplier, c.suffix); });
}

TEST_F(UiFormatListTest, CostsMarkWhatTheInventoryCannotCover) {
  struct Case {
    const char* name;
    std::vector<ResourceAmount> costs;
    bool withInventory;
    CultureTexts expected;
  };
  // The stock is 500 Metal and 1,999 Water, so 500 is covered while 501, 500.5 and 2,000 Water are
  // not. The tag wraps amount and name together but not the separator. Plasma counts as zero held.
  // Without an inventory nothing is marked, and 99,999 rounds to "100K".
  const std::vector<Case> cases = {
      {"exactly the stock", {{metal, 500.0}}, true, {"500 Metal", "500 Metal"}},
      {"one more than the stock",
       {{metal, 501.0}},
       true,
       {"<color=#FF6B6B>501 Metal</color>", "<color=#FF6B6B>501 Metal</color>"}},
      {"a fraction more than the stock",
       {{metal, 500.5}},
       true,
       {"<color=#FF6B6B>500.5 Metal</color>", "<color=#FF6B6B>500,5 Metal</color>"}},
      {"one unit short, grouped",
       {{metal, 100.0}, {water, 2'000.0}},
       true,
       {"100 Metal   <color=#FF6B6B>2,000 Water</color>", "100 Metal   <color=#FF6B6B>2.000 Water</color>"}},
      {"resource the inventory does not hold",
       {{&plasma, 1.0}},
       true,
       {"<color=#FF6B6B>1 Plasma</color>", "<color=#FF6B6B>1 Plasma</color>"}},
      {"no inventory, no colouring",
       {{metal, 99'999.0}, {water, 12.25}},
       false,
       {"100K Metal   12.25 Water", "100K Metal   12,25 Water"}},
      {"zero, negative, absent and NaN skipped",
       {{metal, 0.0}, {water, -3.0}, {nullptr, 10.0}, {metal, std::numeric_limits<double>::quiet_NaN()}},
       true,
       {"free", "free"}},
      {"empty", {}, false, {"free", "free"}},
  };
  // Captures the fixture to reach its inventory; a null pointer is how Cost is told to leave out
  // the stock check.
  ExpectInBothCultures(
      cases, [this](const Case& c) { return UiFormat::Cost(c.costs, c.withInventory ? inventory.get() : nullptr); });
}

TEST_F(UiFormatListTest, StartingPaletteUsesTheHandPickedTags) {
  EXPECT_EQ(UiFormat::ShortfallColour(), "#FF6B6B");
  EXPECT_EQ(UiFormat::GainColour(), "#79E38C");
  EXPECT_EQ(UiFormat::MutedColour(), "#9EADC4");
  EXPECT_EQ(UiFormat::WarnColour(), "#FF9E3D");
  EXPECT_EQ(UiFormat::Muted("Lv 3"), "<color=#9EADC4>Lv 3</color>");
  // Empty text still gets its tags, so callers that want nothing shown must test for that
  // themselves.
  EXPECT_EQ(UiFormat::Muted(""), "<color=#9EADC4></color>");
}

TEST_F(UiFormatListTest, SetPaletteWithTheCurrentColoursKeepsEveryTag) {
  // The three-argument colours must come out with alpha 1, like the starting palette. Any other
  // alpha would count as a change and rewrite the gain tag.
  const Engine::Color shortfall(1.0f, 0.42f, 0.42f);
  const Engine::Color gain(0.47f, 0.89f, 0.55f);
  const Engine::Color muted(0.62f, 0.68f, 0.77f);
  const Engine::Color warn(1.0f, 0.62f, 0.24f);
  UiFormat::SetPalette(shortfall, gain, muted, warn);
  // The gain colour would convert to #78E38C; the stored tag must survive.
  EXPECT_EQ(UiFormat::GainColour(), "#79E38C");
  // A difference far below what the eye sees is still the same colour.
  UiFormat::SetPalette(shortfall, Engine::Color(0.47f + 1e-6f, 0.89f, 0.55f), muted, warn);
  // The step of 1e-6 gives a squared distance of about 1e-12, well below the limit of 1e-10.
  EXPECT_EQ(UiFormat::GainColour(), "#79E38C");
  EXPECT_EQ(UiFormat::ShortfallColour(), "#FF6B6B");
  EXPECT_EQ(UiFormat::MutedColour(), "#9EADC4");
  EXPECT_EQ(UiFormat::WarnColour(), "#FF9E3D");
}

TEST_F(UiFormatListTest, SetPaletteRewritesOnlyTheChangedTags) {
  const Engine::Color shortfall(1.0f, 0.42f, 0.42f);
  const Engine::Color muted(0.62f, 0.68f, 0.77f);
  const Engine::Color warn(1.0f, 0.62f, 0.24f);
  // Moves one colour and passes the other three unchanged, which shows that each tag is decided on
  // its own.
  UiFormat::SetPalette(shortfall, Engine::Color(0.0f, 1.0f, 0.0f, 1.0f), muted, warn);
  EXPECT_EQ(UiFormat::GainColour(), "#00FF00");
  EXPECT_EQ(UiFormat::ShortfallColour(), "#FF6B6B");
  EXPECT_EQ(UiFormat::MutedColour(), "#9EADC4");
  EXPECT_EQ(UiFormat::WarnColour(), "#FF9E3D");
  // Only the alpha differs: a change, though the tag ignores alpha.
  UiFormat::SetPalette(Engine::Color(1.0f, 0.42f, 0.42f, 0.5f), Engine::Color(0.0f, 1.0f, 0.0f, 1.0f), muted, warn);
  // The colour is adopted and its tag recomputed, and 0.42 * 255 = 107.1 gives 6B again, so the
  // text stays the same.
  EXPECT_EQ(UiFormat::ShortfallColour(), "#FF6B6B");
}

TEST_F(UiFormatListTest, NewTagsAreTheRoundedClampedChannelsAndReachTheMarkup) {
  // Shortfall gives 51, 102 and 153, which is 336699. Gain is clamped to 1 and 0, and its 0.5
  // gives 127.5, rounded to 128 or hex 80. The NaN red of the last colour becomes 00.
  UiFormat::SetPalette(Engine::Color(0.2f, 0.4f, 0.6f), Engine::Color(1.5f, -0.5f, 0.5f),
                       Engine::Color(0.0f, 0.0f, 0.0f, 0.0f),
                       Engine::Color(std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f));
  EXPECT_EQ(UiFormat::ShortfallColour(), "#336699");
  EXPECT_EQ(UiFormat::GainColour(), "#FF0080");
  EXPECT_EQ(UiFormat::MutedColour(), "#000000");
  EXPECT_EQ(UiFormat::WarnColour(), "#00FFFF");
  // 600 is more than the 500 Metal in stock, so the entry takes the shortfall tag and shows that
  // Cost reads the palette at the time of the call.
  const std::vector<ResourceAmount> cost = {{metal, 600.0}};
  ScopedCulture culture(Culture::EnUS);
  EXPECT_EQ(UiFormat::Cost(cost, inventory.get()), "<color=#336699>600 Metal</color>");
  EXPECT_EQ(UiFormat::Muted("x"), "<color=#000000>x</color>");
}

// Works on local variables, so the shared palette is not involved.
TEST_F(UiFormatListTest, AdoptUpdatesTheGivenColourAndTag) {
  Engine::Color stored(1.0f, 1.0f, 1.0f);
  // Deliberately not the tag of white, which would be FFFFFF. If it survives the first call,
  // nothing was recomputed.
  std::string hex = "#ABCDEF";
  UiFormat::Adopt(stored, hex, Engine::Color(1.0f, 1.0f, 1.0f));
  EXPECT_EQ(hex, "#ABCDEF");
  UiFormat::Adopt(stored, hex, Engine::Color(0.0f, 0.0f, 1.0f, 0.25f));
  EXPECT_EQ(hex, "#0000FF");
  // The alpha of 0.25 is kept in the stored colour although the tag cannot show it.
  EXPECT_EQ(stored, Engine::Color(0.0f, 0.0f, 1.0f, 0.25f));
}

}  // namespace
}  // namespace QuarnHalvane::UI
