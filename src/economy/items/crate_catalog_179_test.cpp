/*
 * Checks the crate catalogue by taking a fresh built-in catalogue, in most cases changing a detail
 * of it, and comparing what comes back: the contents of a crate or the text of a refusal. Contents
 * and validation rules are tables, where each row becomes its own named test and a shared body
 * builds the catalogue, applies the row and compares. Refusals arrive as exceptions, and one
 * helper turns them into text so that a row can hold the expected answer. Rows reach definitions
 * by position or by type and version, so they depend on the order that the first test pins. The
 * last tests send catalogues through JSON and through the replacement of a held catalogue.
 */
#include "economy/items/crate_catalog_179.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "economy/items/item_economy_refusal.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Economy {
namespace {

using Core::CrateCatalogState179;
using Core::CrateDefinition179;
using Contents = std::map<std::string, int64_t>;

// The text of the refusal `run` throws; empty when it does not refuse.
std::string RefusalOf(const std::function<void()>& run) {
  // Only the catalogue's own refusal is caught. Any other exception leaves this helper and fails
  // the test, so a crash inside the catalogue cannot pass for a refusal.
  try {
    run();
  } catch (const ItemEconomyRefusal& refusal) {
    return refusal.what();
  }
  return {};
}

// The built-in catalogue without its second versions: the daily crates at multiplier 1.
CrateCatalogState179 FirstVersions() {
  CrateCatalogState179 state = CrateCatalog179::CreateDefault();
  // With the second versions gone, version 1 is the highest of each type, so evaluation picks it.
  // For SND-001 that means 1,400 Metal where the full catalogue gives 28,000 from the same budget.
  std::erase_if(state.Definitions, [](const CrateDefinition179& d) { return d.Version > 1; });
  return state;
}

// Returns a pointer into the catalogue's own list, so edits through it change the catalogue. It
// stops being valid once definitions are added or removed, and it is null when no definition has
// both the type and the version.
CrateDefinition179* Find(CrateCatalogState179& state, const std::string& type, int32_t version) {
  for (CrateDefinition179& definition : state.Definitions) {
    if (definition.TypeId == type && definition.Version == version) return &definition;
  }
  return nullptr;
}

TEST(CrateCatalog179Test, BuiltInCatalogueValidatesAndKeepsItsOrder) {
  const CrateCatalogState179 state = CrateCatalog179::CreateDefault();
  EXPECT_NO_THROW(CrateCatalog179::Validate(&state));
  EXPECT_EQ(state.Revision, 2);
  std::vector<std::string> order;
  for (const CrateDefinition179& d : state.Definitions) order.push_back(d.TypeId + ":" + std::to_string(d.Version));
  // Rows further down address definitions by position: 0 is SND-001:1, 6 is SND-007:1, 7 is
  // SND-008:1 and 9 is SND-001:2. A new order here silently changes which definition those rows
  // edit.
  const std::vector<std::string> expected = {"SND-001:1", "SND-002:1", "SND-003:1", "SND-004:1", "SND-005:1",
                                             "SND-006:1", "SND-007:1", "SND-008:1", "SND-009:1", "SND-001:2",
                                             "SND-002:2", "SND-003:2", "SND-004:2", "SND-005:2", "SND-006:2"};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(state.Definitions[4].NameTr, "Günlük kaynak sandığı · 100");
  EXPECT_EQ(state.Definitions[4].NameEn, "Daily resource crate · 100");
}

TEST(CrateCatalog179Test, CurrentIsTheHighestVersionAsACopy) {
  const CrateCatalogState179 state = CrateCatalog179::CreateDefault();
  CrateDefinition179 current = CrateCatalog179::Current(&state, "SND-003");
  EXPECT_EQ(current.Version, 2);
  EXPECT_EQ(current.QuestMaterialMultiplier207, 20);
  EXPECT_DOUBLE_EQ(current.BudgetShare, 0.04);
  (*current.Resources)["Metal"] = 5;
  // Asks the catalogue again after the first answer was given 5 Metal. If both shared one map of
  // resources, the 5 would show up here.
  EXPECT_TRUE(CrateCatalog179::Current(&state, "SND-003").Resources->empty());
  // Without a state, the built-in catalogue.
  EXPECT_EQ(CrateCatalog179::Current(nullptr, "SND-003"), CrateCatalog179::Current(&state, "SND-003"));
  // SND-010 has the shape of a type id, but the catalogue has no definition for it, so the lookup
  // itself must refuse.
  EXPECT_EQ(RefusalOf([&] { CrateCatalog179::Current(&state, "SND-010"); }), CrateCatalog179::TypeNotFoundText);
  // The cast chooses one of the three pointer overloads of Copy; a bare nullptr would be ambiguous
  // and not compile.
  EXPECT_FALSE(CrateCatalog179::Copy(static_cast<const CrateCatalogState179*>(nullptr)).has_value());
  EXPECT_EQ(CrateCatalog179::Copy(&state), state);
}

struct EvaluateCase {
  const char* name;
  // True evaluates with multiplier 1, which keeps the expected amounts small enough to work out by
  // hand; false uses the whole built-in catalogue.
  bool firstVersions;
  const char* type;
  // The level as the caller passes it, which may lie outside 1..30. The last field holds the level
  // expected after it is brought into range: 45 becomes 30 and 0 becomes 1.
  int32_t level;
  std::optional<int64_t> budget;  // the quest budget function's answer; none: no function
  // FrozenBudgetWins sets this to 100,000 while the function answers 1. The expected 1,400 and 600
  // prove which was used, since a budget of 1 would end at the minimum of 200 each.
  std::optional<int64_t> frozen;
  // At 120 per hour SND-008 gives 60 of each resource, half an hour of production. At 0.5 per hour
  // the same half hour is 0.25, which is raised to 1.
  std::optional<double> reference;  // every resource's production per hour; none: no function
  Contents contents;
  int32_t commandLevel;
};

// GoogleTest finds this overload through the row's namespace and prints the row's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const EvaluateCase& row, std::ostream* out) { *out << row.name; }

class CrateCatalog179EvaluateTest : public ::testing::TestWithParam<EvaluateCase> {};

TEST_P(CrateCatalog179EvaluateTest, EvaluatesTheCurrentDefinition) {
  const EvaluateCase& row = GetParam();
  const CrateCatalogState179 state = row.firstVersions ? FirstVersions() : CrateCatalog179::CreateDefault();
  // Both callbacks note the level they are asked for. They capture this list and the row by
  // reference, which is sound because they are used only within this test body.
  std::vector<int32_t> askedLevels;
  CrateCatalog179::QuestBudget budget;
  // Without a value the function stays empty and is passed on like that. Such a row also shows
  // that the crate can be evaluated without the function.
  if (row.budget)
    budget = [&](int32_t level) {
      askedLevels.push_back(level);
      return *row.budget;
    };
  CrateCatalog179::ProductionReference reference;
  if (row.reference)
    reference = [&](int32_t level, const std::string&) {
      askedLevels.push_back(level);
      return *row.reference;
    };
  const Core::CrateSnapshot179 snapshot =
      CrateCatalog179::Evaluate(&state, row.type, row.level, budget, reference, row.frozen);
  // Compares the whole map, so a resource with amount 0 must be present, like Ionex in
  // GrowthAtLevelOne, and an extra resource fails the row.
  EXPECT_EQ(snapshot.Resources, row.contents);
  EXPECT_EQ(snapshot.CommandLevel, row.commandLevel);
  EXPECT_EQ(snapshot.TypeId, row.type);
  EXPECT_EQ(snapshot.IconKey, "ResourceCrate");
  // The callbacks must see the level already held to the range: in LevelHeldToThirty the caller
  // passes 45 and the budget must be asked for at 30. A row without callbacks leaves the list
  // empty and checks nothing here.
  for (const int32_t asked : askedLevels) EXPECT_EQ(asked, row.commandLevel);
}

INSTANTIATE_TEST_SUITE_P(
    Crates, CrateCatalog179EvaluateTest,
    ::testing::Values(
        // Budget 1,000: total 50, Metal max(500, 50), Ionex 0, times 20.
        EvaluateCase{"GrowthAtLevelOne",
                     false,
                     "SND-006",
                     1,
                     std::nullopt,
                     std::nullopt,
                     std::nullopt,
                     {{"Metal", 10'000}, {"Ionex", 0}},
                     1},
        EvaluateCase{"GrowthLaterUsesTheBudget",
                     false,
                     "SND-006",
                     2,
                     100'000,
                     std::nullopt,
                     std::nullopt,
                     {{"Metal", 70'000}, {"Ionex", 30'000}},
                     2},
        EvaluateCase{"DailyAtVersionOne",
                     true,
                     "SND-001",
                     5,
                     100'000,
                     std::nullopt,
                     std::nullopt,
                     {{"Metal", 1'400}, {"Ionex", 600}},
                     5},
        EvaluateCase{"DailyCurrentTimesTwenty",
                     false,
                     "SND-001",
                     5,
                     100'000,
                     std::nullopt,
                     std::nullopt,
                     {{"Metal", 28'000}, {"Ionex", 12'000}},
                     5},
        // Total 20: 14 and 6, both below the minimum of 200.
        EvaluateCase{"SmallBudgetGivesTheMinimum",
                     true,
                     "SND-001",
                     5,
                     1'000,
                     std::nullopt,
                     std::nullopt,
                     {{"Metal", 200}, {"Ionex", 200}},
                     5},
        // 0.03 x 16,650 = 499.5, rounded away from zero to 500.
        EvaluateCase{"HalfRoundsAwayFromZero",
                     true,
                     "SND-002",
                     5,
                     16'650,
                     std::nullopt,
                     std::nullopt,
                     {{"Metal", 350}, {"Ionex", 200}},
                     5},
        EvaluateCase{
            "FrozenBudgetWins", true, "SND-001", 5, 1, 100'000, std::nullopt, {{"Metal", 1'400}, {"Ionex", 600}}, 5},
        EvaluateCase{"LevelHeldToThirty",
                     true,
                     "SND-001",
                     45,
                     100'000,
                     std::nullopt,
                     std::nullopt,
                     {{"Metal", 1'400}, {"Ionex", 600}},
                     30},
        EvaluateCase{"ProductionMinutes",
                     false,
                     "SND-008",
                     0,
                     std::nullopt,
                     std::nullopt,
                     120.0,
                     {{"Metal", 60}, {"Ionex", 60}, {"Water", 60}, {"EnergyCrystal", 60}},
                     1},
        EvaluateCase{"BasketBelowOneGivesTheMinimum",
                     false,
                     "SND-008",
                     3,
                     std::nullopt,
                     std::nullopt,
                     0.5,
                     {{"Metal", 1}, {"Ionex", 1}, {"Water", 1}, {"EnergyCrystal", 1}},
                     3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CrateCatalog179Test, EvaluationRefusals) {
  const CrateCatalogState179 state = CrateCatalog179::CreateDefault();
  const auto budget = [](int64_t value) { return CrateCatalog179::QuestBudget([value](int32_t) { return value; }); };
  // Only Ionex gets the tested value and the other resources get 100, so one bad resource must be
  // enough to refuse the whole crate.
  const auto reference = [](double value) {
    return CrateCatalog179::ProductionReference(
        [value](int32_t, const std::string& id) { return id == "Ionex" ? value : 100.0; });
  };
  CrateCatalogState179 fixed = CrateCatalog179::CreateDefault();
  // The result of Find is used without a null check, so the type and version named here must exist
  // in the built-in catalogue.
  Find(fixed, "SND-007", 1)->Mode = "Fixed";
  Find(fixed, "SND-007", 1)->Resources = Contents{{"Metal", 7}, {"Water", 3}};
  CrateCatalogState179 odd = CrateCatalog179::CreateDefault();
  Find(odd, "SND-007", 1)->Mode = "Random";
  CrateCatalogState179 huge = CrateCatalog179::CreateDefault();
  // Version 2 is edited because evaluation takes the highest version; the same change to version 1
  // would have no effect on the result.
  Find(huge, "SND-001", 2)->BudgetShare = 1;

  // A Fixed crate returns its stored amounts unchanged and needs neither function, so both are
  // left empty.
  EXPECT_EQ(CrateCatalog179::Evaluate(&fixed, "SND-007", 4, {}, {}).Resources, (Contents{{"Metal", 7}, {"Water", 3}}));
  // SND-009 refuses a reference of 0.99, whereas SND-008 accepts 0.5 in the table above and falls
  // back to its minimum. The two types treat low production differently.
  EXPECT_EQ(RefusalOf([&] { CrateCatalog179::Evaluate(&state, "SND-009", 4, {}, reference(0.99)); }),
            CrateCatalog179::ReferenceInvalidText);
  EXPECT_EQ(RefusalOf([&] { CrateCatalog179::Evaluate(&state, "SND-009", 4, {}, reference(1)); }), "");
  EXPECT_EQ(RefusalOf([&] { CrateCatalog179::Evaluate(&state, "SND-001", 4, {}, {}); }),
            CrateCatalog179::BudgetRequiredText);
  EXPECT_EQ(RefusalOf([&] { CrateCatalog179::Evaluate(&state, "SND-008", 4, {}, {}); }),
            CrateCatalog179::ReferenceRequiredText);
  // The unknown mode was set without calling Validate, so this shows that evaluation checks the
  // mode for itself.
  EXPECT_EQ(RefusalOf([&] { CrateCatalog179::Evaluate(&odd, "SND-007", 4, {}, {}); }),
            CrateCatalog179::ModeInvalidText);
  // A share of a negative budget must be refused and not lifted to the minimum of 200, which would
  // hide the bad budget.
  EXPECT_EQ(RefusalOf([&] { CrateCatalog179::Evaluate(&state, "SND-001", 4, budget(-100), {}); }),
            CrateCatalog179::AmountInvalidText);
  // A reference that is not a number is refused with the text for amounts, not with the one that
  // 0.99 gets for SND-009.
  EXPECT_EQ(RefusalOf([&] { CrateCatalog179::Evaluate(&state, "SND-008", 4, {}, reference(std::nan(""))); }),
            CrateCatalog179::AmountInvalidText);
  // 70 % of the largest budget, times 20, is past 64 bits.
  EXPECT_EQ(RefusalOf([&] {
              CrateCatalog179::Evaluate(&huge, "SND-001", 4, budget(std::numeric_limits<int64_t>::max() / 4), {});
            }),
            CrateCatalog179::AmountInvalidText);
  EXPECT_EQ(RefusalOf([&] { CrateCatalog179::Evaluate(&state, "SND-042", 4, budget(1), {}); }),
            CrateCatalog179::TypeNotFoundText);
}

TEST(CrateCatalog179Test, DailyTypeOfAThreshold) {
  // A threshold must match exactly: 50 is not rounded down to 40, and 120 is not held to 100.
  const std::vector<std::pair<int32_t, std::optional<std::string>>> rows = {
      {20, "SND-001"},     {60, "SND-003"},   {100, "SND-005"},   {50, std::nullopt},
      {120, std::nullopt}, {0, std::nullopt}, {-20, std::nullopt}};
  for (const auto& [threshold, type] : rows) EXPECT_EQ(CrateCatalog179::DailyType(threshold), type) << threshold;
}

struct ValidateCase {
  const char* name;
  // Edits a fresh built-in catalogue in place. The rows pass generic lambdas, whose parameter
  // becomes the catalogue type through this signature.
  std::function<void(CrateCatalogState179&)> change;
  const char* text;
};

void PrintTo(const ValidateCase& row, std::ostream* out) { *out << row.name; }

class CrateCatalog179ValidateTest : public ::testing::TestWithParam<ValidateCase> {};

TEST_P(CrateCatalog179ValidateTest, RefusesWithTheFirstBrokenRule) {
  // Built anew for each row, so the change made by one row cannot reach another.
  CrateCatalogState179 state = CrateCatalog179::CreateDefault();
  GetParam().change(state);
  // A change may break several rules, and the expected text is that of the earliest. TypeTen also
  // takes version 1 away from SND-001, yet the identity text is expected and not the one for
  // missing history.
  EXPECT_EQ(RefusalOf([&] { CrateCatalog179::Validate(&state); }), GetParam().text);
}

// This is version 1 of SND-001, although version 2 is the current one. The rows that edit it
// therefore also show that superseded versions are validated.
CrateDefinition179& Daily(CrateCatalogState179& s) { return s.Definitions[0]; }
// Version 1 of SND-008, the type's only version. It stands for the crates computed from production
// minutes, which have other allowed modes and resources than the daily ones.
CrateDefinition179& Basket(CrateCatalogState179& s) { return s.Definitions[7]; }

// The history rows depend on positions. VersionGap turns SND-001:2 into version 3, leaving 1 and 3
// without a 2; VersionRepeated turns it into a second version 1, which is an identity error
// instead. TypeMissing removes SND-007, which has one version, so the whole type disappears while
// 14 definitions remain, well above the 8 that are too few.
INSTANTIATE_TEST_SUITE_P(
    Rules, CrateCatalog179ValidateTest,
    ::testing::Values(
        ValidateCase{"Valid", [](auto&) {}, ""},
        ValidateCase{"RevisionZero", [](auto& s) { s.Revision = 0; }, CrateCatalog179::CatalogInvalidText},
        ValidateCase{"TooFew", [](auto& s) { s.Definitions.resize(8); }, CrateCatalog179::CatalogInvalidText},
        ValidateCase{"TooMany", [](auto& s) { s.Definitions.resize(9'001, s.Definitions[0]); }, CrateCatalog179::CatalogInvalidText},
        ValidateCase{"TypeTen", [](auto& s) { Daily(s).TypeId = "SND-010"; }, CrateCatalog179::IdentityInvalidText},
        ValidateCase{"TypeZero", [](auto& s) { Daily(s).TypeId = "SND-000"; }, CrateCatalog179::IdentityInvalidText},
        ValidateCase{"TypeShort", [](auto& s) { Daily(s).TypeId = "SND-01"; }, CrateCatalog179::IdentityInvalidText},
        ValidateCase{"TypeLowerCase", [](auto& s) { Daily(s).TypeId = "snd-001"; }, CrateCatalog179::IdentityInvalidText},
        ValidateCase{"TypeSigned", [](auto& s) { Daily(s).TypeId = "SND-+01"; }, CrateCatalog179::IdentityInvalidText},
        ValidateCase{"VersionZero", [](auto& s) { Daily(s).Version = 0; }, CrateCatalog179::IdentityInvalidText},
        ValidateCase{"VersionRepeated", [](auto& s) { s.Definitions[9].Version = 1; }, CrateCatalog179::IdentityInvalidText},
        ValidateCase{"NameLeadingSpace", [](auto& s) { Daily(s).NameTr = " Sandık"; }, CrateCatalog179::NameInvalidText},
        ValidateCase{"NameTrailingSpace", [](auto& s) { Daily(s).NameEn = "Crate\u00a0"; }, CrateCatalog179::NameInvalidText},
        ValidateCase{"NameMarkup", [](auto& s) { Daily(s).NameEn = "Crate <b>"; }, CrateCatalog179::NameInvalidText},
        ValidateCase{"NameControl", [](auto& s) { Daily(s).NameTr = "Kasa\tbir"; }, CrateCatalog179::NameInvalidText},
        ValidateCase{"NameBlank", [](auto& s) { Daily(s).NameTr = "   "; }, CrateCatalog179::NameInvalidText},
        ValidateCase{"NameEmpty", [](auto& s) { Daily(s).NameEn = ""; }, CrateCatalog179::NameInvalidText},
        ValidateCase{"NameEightyOne", [](auto& s) { Daily(s).NameEn = std::string(81, 'a'); }, CrateCatalog179::NameInvalidText},
        ValidateCase{"NameEightyLettersOfTwoBytes",
                     [](auto& s) {
                       Daily(s).NameTr.clear();
                       // Eighty letters take 160 bytes in UTF-8, so the row separates a limit
                       // counted in characters from one counted in bytes.
                       for (int i = 0; i < 80; ++i) Daily(s).NameTr += "ü";
                     },
                     ""},
        ValidateCase{"NameNotUtf8", [](auto& s) { Daily(s).NameTr = "Kasa\xff"; }, CrateCatalog179::NameInvalidText},
        ValidateCase{"IconUnknown", [](auto& s) { Daily(s).IconKey = "Gem"; }, CrateCatalog179::NameInvalidText},
        ValidateCase{"IconChest", [](auto& s) { Daily(s).IconKey = "Chest"; }, ""},
        ValidateCase{"MultiplierTwentyOutsideQuests", [](auto& s) { Basket(s).QuestMaterialMultiplier207 = 20; },
                     CrateCatalog179::MultiplierInvalidText},
        ValidateCase{"MultiplierFive", [](auto& s) { Daily(s).QuestMaterialMultiplier207 = 5; }, CrateCatalog179::MultiplierInvalidText},
        ValidateCase{"QuestModeOnBasket", [](auto& s) { Basket(s).Mode = "QuestBudget"; }, CrateCatalog179::ModeNotAllowedText},
        ValidateCase{"MinutesModeOnDaily", [](auto& s) { Daily(s).Mode = "ProductionMinutes"; }, CrateCatalog179::ModeNotAllowedText},
        ValidateCase{"ModeCase", [](auto& s) { Daily(s).Mode = "questbudget"; }, CrateCatalog179::ModeNotAllowedText},
        ValidateCase{"ShareAboveOne", [](auto& s) { Daily(s).BudgetShare = 1.5; }, CrateCatalog179::ScaleInvalidText},
        ValidateCase{"ShareNotANumber", [](auto& s) { Daily(s).BudgetShare = std::nan(""); }, CrateCatalog179::ScaleInvalidText},
        ValidateCase{"MinimumNegative", [](auto& s) { Daily(s).MinimumPerResource = -1; }, CrateCatalog179::ScaleInvalidText},
        ValidateCase{"MinimumTooLarge", [](auto& s) { Daily(s).MinimumPerResource = 1'000'000'001; }, CrateCatalog179::ScaleInvalidText},
        ValidateCase{"MinutesPastADay", [](auto& s) { Basket(s).ProductionMinutes = 1'441; }, CrateCatalog179::ScaleInvalidText},
        ValidateCase{"ShareZero", [](auto& s) { Daily(s).BudgetShare = 0; }, CrateCatalog179::ScaleZeroText},
        ValidateCase{"QuestMinimumZero", [](auto& s) { Daily(s).MinimumPerResource = 0; }, CrateCatalog179::ScaleZeroText},
        ValidateCase{"MinutesZero", [](auto& s) { Basket(s).ProductionMinutes = 0; }, CrateCatalog179::ScaleZeroText},
        ValidateCase{"WaterInQuestCrate", [](auto& s) { Daily(s).Resources = Contents{{"Water", 1}}; }, CrateCatalog179::ResourcesInvalidText},
        ValidateCase{"UnknownResource", [](auto& s) { Basket(s).Resources = Contents{{"Gold", 1}}; }, CrateCatalog179::ResourcesInvalidText},
        ValidateCase{"NegativeResource", [](auto& s) { Basket(s).Resources = Contents{{"Metal", -1}}; }, CrateCatalog179::ResourcesInvalidText},
        ValidateCase{"FixedQuestEmpty",
                     [](auto& s) {
                       Daily(s).Mode = "Fixed";
                       // An entry with amount 0 does not count as content, so a map that is not
                       // empty can still be refused as an empty fixed crate.
                       Daily(s).Resources = Contents{{"Metal", 0}};
                     },
                     CrateCatalog179::FixedEmptyText},
        ValidateCase{"FixedQuestWithMetal",
                     [](auto& s) {
                       Daily(s).Mode = "Fixed";
                       Daily(s).Resources = Contents{{"Metal", 5}};
                     },
                     ""},
        ValidateCase{"FixedBasketMissingAResource",
                     [](auto& s) {
                       Basket(s).Mode = "Fixed";
                       // Only EnergyCrystal is left out. A fixed crate of this type is refused for
                       // one missing resource, even though the other three have amounts.
                       Basket(s).Resources = Contents{{"Metal", 5}, {"Ionex", 5}, {"Water", 5}};
                     },
                     CrateCatalog179::FixedEmptyText},
        ValidateCase{"VersionGap", [](auto& s) { s.Definitions[9].Version = 3; }, CrateCatalog179::HistoryMissingText},
        ValidateCase{"TypeMissing", [](auto& s) { s.Definitions.erase(s.Definitions.begin() + 6); },
                     CrateCatalog179::HistoryMissingText},
        // The rules run in their order: a bad name is reported before a bad mode.
        ValidateCase{"FirstRuleWins",
                     [](auto& s) {
                       // Both the mode and the name are broken. The order of these two assignments
                       // does not matter; the order of the checks inside Validate decides which
                       // text is given.
                       Daily(s).Mode = "Other";
                       Daily(s).NameTr = "<x>";
                     },
                     CrateCatalog179::NameInvalidText}),
    [](const auto& info) { return std::string(info.param.name); });

// A server's definition must carry its resources: null is refused, a missing member keeps the
// empty contents of a new definition.
TEST(CrateCatalog179Test, ResourcesOfNullAreRefusedAndMissingOnesAreEmpty) {
  const std::string text = Engine::Json::ToJsonText(CrateCatalog179::CreateDefault(), Engine::Json::Profile::Server);
  // Has to match the writer's output character for character, with no spaces, because it is
  // searched for as plain text.
  const std::string empty = R"("Resources":{})";
  const size_t first = text.find(empty);
  // Stops the test here if the text is not found, because replace would throw with a position past
  // the end.
  ASSERT_NE(first, std::string::npos);
  struct Case {
    const char* name;
    std::string replacement;
    std::string refusal;
  };
  // The last case renames the member instead of cutting it out, which keeps the JSON well formed
  // while the definition has no Resources of its own.
  const Case cases[] = {{"null", R"("Resources":null)", CrateCatalog179::ResourcesInvalidText},
                        {"empty", empty, ""},
                        {"missing", R"("ResourcesElsewhere":1)", ""}};
  for (const Case& c : cases) {
    // The cases share one test body, so this adds the name of the current case to any failure
    // message.
    SCOPED_TRACE(c.name);
    // Each case starts from the unchanged text, so the position found above stays right. Only the
    // first definition is altered.
    std::string changed = text;
    changed.replace(first, empty.size(), c.replacement);
    CrateCatalogState179 state;
    // Reading must succeed for null as well; the refusal has to come from Validate and not from
    // the JSON reader.
    ASSERT_TRUE(Engine::Json::FromJsonText(changed, state).ok);
    EXPECT_EQ(RefusalOf([&] { CrateCatalog179::Validate(&state); }), c.refusal);
  }
}

TEST(CrateCatalog179Test, CatalogueFromJsonReplacesTheListAndIsValidatedWhole) {
  // Starts from a full catalogue on purpose: if reading merged into the existing list, more than
  // one definition would be left afterwards.
  CrateCatalogState179 state = CrateCatalog179::CreateDefault();
  const auto read =
      Engine::Json::FromJsonText(R"({"Revision":7,"Definitions":[{"TypeId":"SND-001","Version":1}]})", state);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(state.Revision, 7);
  ASSERT_EQ(state.Definitions.size(), 1u);
  // The JSON gives no multiplier, so this is the value a new definition starts with.
  EXPECT_EQ(state.Definitions[0].QuestMaterialMultiplier207, 1);
  EXPECT_EQ(RefusalOf([&] { CrateCatalog179::Validate(&state); }), CrateCatalog179::CatalogInvalidText);
  // A null catalogue is refused here, while Install below accepts null as a request for the
  // built-in one.
  EXPECT_EQ(RefusalOf([] { CrateCatalog179::Validate(nullptr); }), CrateCatalog179::CatalogInvalidText);

  // The holder keeps its catalogue when a new one is refused.
  CrateCatalogState179 held = CrateCatalog179::CreateDefault();
  // Revision 5 sets the held catalogue apart from the built-in one, which has 2, so a fallback to
  // the default after a refusal would be noticed.
  held.Revision = 5;
  const CrateCatalogState179 kept = held;
  EXPECT_EQ(RefusalOf([&] { CrateCatalog179::Install(held, &state); }), CrateCatalog179::CatalogInvalidText);
  EXPECT_EQ(held, kept);
  CrateCatalogState179 next = CrateCatalog179::CreateDefault();
  next.Revision = 9;
  CrateCatalog179::Install(held, &next);
  EXPECT_EQ(held.Revision, 9);
  // Null replaces even a catalogue of higher revision: the held one goes from revision 9 back to
  // 2.
  CrateCatalog179::Install(held, nullptr);
  EXPECT_EQ(held, CrateCatalog179::CreateDefault());

  const CrateCatalogState179 builtIn = CrateCatalog179::CreateDefault();
  CrateCatalogState179 back;
  // Reads into an empty catalogue, so each value that matches afterwards came from the text or
  // from the defaults of a new definition.
  ASSERT_TRUE(Engine::Json::FromJsonText(Engine::Json::ToJsonText(builtIn, Engine::Json::Profile::Server), back).ok);
  EXPECT_EQ(back, builtIn);
}

}  // namespace
}  // namespace QuarnHalvane::Economy
