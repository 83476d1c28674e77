/*
 * Checks the rules reader from three sides: a minimal text held in the code, copies of it with one
 * member broken, and the rules file found under the build root. The edited documents go straight
 * to Read, while raw strings go through ReadText. LoadFile is run against a temporary folder with
 * the log captured, since its reason for a failure appears in the warning and not in its return
 * value. The last test also checks content that the reader itself doesn't enforce.
 */
#include "committee/committee_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/assets.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"
#include "testing/temp_dir.h"

namespace QuarnHalvane::Committee {
namespace {

namespace Json = Engine::Json;

// The smallest text the reader takes: one rule, the nine and five chests, no shop item.
constexpr std::string_view ValidText = R"({
  "rules": {
    "pointRules": [{"event": "Production", "day": "Monday", "unitCap": 24, "pointsPerUnit": 2.5}],
    "daily": {"thresholds": [1,2,3,4,5,6,7,8,9], "eventTokens": [1,1,1,1,1,1,1,1,1],
              "medals": [0,0,0,0,0,0,0,0,0], "bags": [1,1,1,1,1,1,1,1,1]},
    "weekly": {"thresholds": [1,2,3,4,5], "eventTokens": [1,1,1,1,1], "medals": [1,1,1,1,1],
               "bags": [1,1,1,1,1], "velix": [0,0,0,0,0], "diamondKeys": [0,0,0,0,1]},
    "shop": []
  },
  "pricing": {"base": [100, 50, 80, 30], "growth": 1.2, "roofStep": 0.1}
})";

// Parses afresh on each call, so a test can edit its copy without affecting the next case.
Json::Value Document() { return Json::Parse(ValidText).Value; }

// Walks down by member name and returns a reference into root, so edits through it change the
// document. Each name on the path must exist, because the result of Find is dereferenced
// unchecked.
Json::Object& At(Json::Value& root, std::initializer_list<std::string_view> path) {
  Json::Value* value = &root;
  for (std::string_view name : path) value = value->Find(name);
  return value->AsObject();
}

TEST(CommitteeRulesTest, ReadsTheSmallestValidText) {
  const auto read = CommitteeRules::ReadText(ValidText);
  ASSERT_TRUE(read.Rules) << read.Refusal;
  ASSERT_EQ(read.Rules->PointRules.size(), 1u);
  EXPECT_EQ(read.Rules->PointRules[0].CapCounter, "cap:Production");
  EXPECT_EQ(read.Rules->PointRules[0].PointsPerUnit.ToString(), "2.5");
  // The last chest of each set is checked, which shows that the columns are filled to their end
  // and in order.
  EXPECT_EQ(read.Rules->Daily[8].Threshold, 9);
  EXPECT_EQ(read.Rules->Weekly[4].DiamondKeys, 1);
  EXPECT_DOUBLE_EQ(read.Rules->Pricing.RoofStep, 0.1);
}

// Names are case-sensitive and a digit must stand alone, hence no weekday for "monday" and "01".
// "0" and "Sunday" both give 6.
TEST(CommitteeRulesTest, WeekdaysAreNamesOrDigitsCountedFromSunday) {
  const struct {
    std::string_view text;
    std::optional<int32_t> weekday;
  } cases[] = {{"Monday", 0}, {"Saturday", 5},          {"Sunday", 6},       {"0", 6},           {"1", 0},
               {"6", 5},      {"monday", std::nullopt}, {"7", std::nullopt}, {"", std::nullopt}, {"01", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(CommitteeRules::ParseWeekday(c.text), c.weekday) << c.text;
}

// Each case breaks one member of the valid text; the refusal names that member.
TEST(CommitteeRulesTest, RefusesEachBrokenMemberByName) {
  using Edit = void (*)(Json::Value&);
  // The full refusal is compared, so these strings fix the path format as well as the wording; a
  // change to a message in the reader has to be made here too.
  const struct {
    Edit edit;
    std::string refusal;
  } cases[] = {
      {[](Json::Value& d) { d.AsObject().Remove("rules"); }, "[CommitteeRules] (text).rules: required"},
      {[](Json::Value& d) { At(d, {"rules"}).Set("pointRules", Json::Value(3)); },
       "[CommitteeRules] rules.pointRules: an array needed"},
      {[](Json::Value& d) {
         At(d, {"rules", "daily"}).Set("bags", Json::Array{1, 1, 1, 1, 1, 1});
       },
       "[CommitteeRules] rules.daily.bags: 9 entries needed, 6 found"},
      {[](Json::Value& d) {
         // Nine entries would be right for a daily column, so this case shows that the weekly
         // chests are held to their own count of five.
         At(d, {"rules", "weekly"}).Set("velix", Json::Array{1, 1, 1, 1, 1, 1, 1, 1, 1});
       },
       "[CommitteeRules] rules.weekly.velix: 5 entries needed, 9 found"},
      {[](Json::Value& d) {
         // Only the weekly set requires this column; the daily set in the valid text has none and
         // is accepted.
         At(d, {"rules", "weekly"}).Remove("diamondKeys");
       },
       "[CommitteeRules] rules.weekly.diamondKeys: required"},
      {[](Json::Value& d) { d.Find("rules")->Find("pointRules")->AsArray()[0].AsObject().Set("day", "Funday"); },
       "[CommitteeRules] rules.pointRules[0].day: \"Funday\" names no weekday"},
      {[](Json::Value& d) { d.Find("rules")->Find("pointRules")->AsArray()[0].AsObject().Set("day", Json::Value(1)); },
       "[CommitteeRules] rules.pointRules[0].day: a string needed"},
      {[](Json::Value& d) { d.Find("rules")->Find("pointRules")->AsArray()[0].AsObject().Remove("unitCap"); },
       "[CommitteeRules] rules.pointRules[0].unitCap: required"},
      {[](Json::Value& d) {
         // One above MaxAmount, in the last entry, so the refusal must carry index 8.
         At(d, {"rules", "daily"}).Set("medals", Json::Array{0, 0, 0, 0, 0, 0, 0, 0, 1000001});
       },
       "[CommitteeRules] rules.daily.medals[8]: a whole number from 0 to 1000000 needed"},
      {[](Json::Value& d) {
         // A negative number is still whole, so it passes the integer check and is refused by the
         // range check, with the range message.
         At(d, {"rules", "daily"}).Set("medals", Json::Array{0, 0, 0, 0, -1, 0, 0, 0, 0});
       },
       "[CommitteeRules] rules.daily.medals[4]: a whole number from 0 to 1000000 needed"},
      {[](Json::Value& d) {
         // A fraction fails the integer check first and so gets the shorter message without the
         // range.
         At(d, {"rules", "weekly"}).Set("bags", Json::Array{1, 1, 1.5, 1, 1});
       },
       "[CommitteeRules] rules.weekly.bags[2]: a whole number needed"},
      {[](Json::Value& d) { At(d, {"rules"}).Set("shop", Json::Array{Json::Value(Json::Object())}); },
       "[CommitteeRules] rules.shop[0].id: required"},
      {[](Json::Value& d) {
         At(d, {"pricing"}).Set("base", Json::Array{1, 2, 3});
       },
       "[CommitteeRules] pricing.base: 4 entries needed, 3 found"},
      {[](Json::Value& d) {
         Json::Object anchors;
         // The key "5" is a valid level, so the refusal has to come from the five values where
         // four are needed.
         anchors.Set("5", Json::Array{1, 2, 3, 4, 5});
         At(d, {"pricing"}).Set("anchors", std::move(anchors));
       },
       "[CommitteeRules] pricing.anchors.5: 4 entries needed, 5 found"},
      {[](Json::Value& d) {
         Json::Object anchors;
         // Here the four values are right and the key is one past the highest level, so the name
         // check alone refuses it.
         anchors.Set("31", Json::Array{1, 2, 3, 4});
         At(d, {"pricing"}).Set("anchors", std::move(anchors));
       },
       "[CommitteeRules] pricing.anchors.31: a level from 1 to 30 needed"},
      {[](Json::Value& d) { At(d, {"pricing"}).Set("growth", "1.2"); },
       "[CommitteeRules] pricing.growth: a finite number needed"},
  };
  // Each case starts from a fresh document, so exactly one member is broken and the first refusal
  // is the expected one.
  for (const auto& c : cases) {
    Json::Value document = Document();
    c.edit(document);
    const auto read = CommitteeRules::Read(document);
    EXPECT_FALSE(read.Rules) << c.refusal;
    EXPECT_EQ(read.Refusal, c.refusal);
  }
  // The two texts fail at different stages: "{" doesn't parse, while "[]" is valid JSON that
  // ReadRules refuses because its root is no object.
  EXPECT_EQ(CommitteeRules::ReadText("{").Refusal, "[CommitteeRules] (text): not a JSON text");
  EXPECT_EQ(CommitteeRules::ReadText("[]").Refusal, "[CommitteeRules] (text): an object needed");
}

TEST(CommitteeRulesTest, ASharedCapNamesTheCounterOfEveryRuleSharingIt) {
  Json::Value document = Document();
  Json::Object rule;
  rule.Set("event", "CreatureWin");
  // A digit counts from Sunday, so "2" is Tuesday: (2 + 6) % 7 = 1, the weekday expected below.
  rule.Set("day", "2");
  rule.Set("unitCap", 10);
  rule.Set("pointsPerUnit", 5);
  rule.Set("sharedCap", "Combat");
  // Appended after the rule already in the valid text, so it is read back at index 1.
  document.Find("rules")->Find("pointRules")->AsArray().push_back(Json::Value(std::move(rule)));
  const auto read = CommitteeRules::Read(document);
  ASSERT_TRUE(read.Rules) << read.Refusal;
  EXPECT_EQ(read.Rules->PointRules[1].CapCounter, "cap:Combat");
  EXPECT_EQ(read.Rules->PointRules[1].Weekday, 1);
}

// A rules file that cannot be used is skipped with a warning naming the file and why, as the
// game data's loader skips a file; a good one loads without a word.
TEST(CommitteeRulesTest, AFileThatCannotBeUsedIsSkippedWithTheFileAndTheReason) {
  std::ifstream shipped(Engine::Assets::BuildRoot() / CommitteeRules::ResourcePath, std::ios::binary);
  const std::string good{std::istreambuf_iterator<char>(shipped), {}};
  // Stops the test when the file couldn't be read; otherwise the first case would write an empty
  // text and fail for a misleading reason.
  ASSERT_FALSE(good.empty());
  struct Case {
    const char* name;
    std::optional<std::string> text;  // none: no file
    const char* warning;              // nullptr: loads
  };
  // The "not JSON" warning is given only up to where the parser's own message begins, so the test
  // doesn't depend on that wording. The "refused" text also lacks pricing, but pointRules is read
  // first and is the member named.
  const Case cases[] = {
      {"the shipped text", good, nullptr},
      {"no file", std::nullopt, "LumoraUI/CommitteeRules.json: the file is missing; it is skipped."},
      {"not JSON", std::string("{\"rules\": "), "LumoraUI/CommitteeRules.json: not valid JSON: "},
      {"refused", std::string("{\"rules\": {}}"),
       "LumoraUI/CommitteeRules.json: rules.pointRules: required; it is "
       "skipped."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::TempDir folder;
    if (c.text) {
      std::filesystem::create_directories(folder.Path() / "LumoraUI");
      // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
      // and the file closed before LoadFile opens it.
      std::ofstream(folder.Path() / CommitteeRules::ResourcePath, std::ios::binary) << *c.text;
    }
    // A new folder and a new capture for each case keep files and warnings of one case out of the
    // next.
    Engine::LogCapture log;
    const std::optional<CommitteeRules> rules = CommitteeRules::LoadFile(folder.Path());
    EXPECT_EQ(rules.has_value(), c.warning == nullptr);
    if (c.warning) {
      EXPECT_EQ(log.Count(Engine::LogLevel::Warning, std::string("[CommitteeRules] ") + c.warning), 1)
          << (log.Entries(Engine::LogLevel::Warning).empty() ? "" : log.Entries(Engine::LogLevel::Warning)[0].message);
    } else {
      EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
    }
  }
}

TEST(CommitteeRulesTest, TheShippedTextIsValid) {
  std::ifstream file(Engine::Assets::BuildRoot() / CommitteeRules::ResourcePath, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  const auto read = CommitteeRules::ReadText(text.str());
  ASSERT_TRUE(read.Rules) << read.Refusal;
  // The reader checks each threshold's range but not their order. The loops start at 1 because
  // each chest is compared with the one before it, and equal thresholds fail as well.
  for (std::size_t i = 1; i < read.Rules->Daily.size(); ++i)
    EXPECT_GT(read.Rules->Daily[i].Threshold, read.Rules->Daily[i - 1].Threshold);
  for (std::size_t j = 1; j < read.Rules->Weekly.size(); ++j)
    EXPECT_GT(read.Rules->Weekly[j].Threshold, read.Rules->Weekly[j - 1].Threshold);
  std::vector<std::string> shop;
  for (const CommitteeShopItem& item : read.Rules->Shop) shop.push_back(item.Id);
  // The comparison covers order as well as content, so adding, removing or moving a shop item in
  // the file means changing this list.
  EXPECT_EQ(shop, (std::vector<std::string>{"TypedSpeedup60m", "Resources30m", "EpicShardChoice5", "CaptainXp5000",
                                            "PlatinumKeys3", "DiamondKey1"}));
  // Every kind a fact may be recorded as scores on some day of the week before results day.
  for (const char* kind :
       {"BuildComplete", "ResearchComplete", "UnitComplete", "EquipmentCraft", "Production", "StableProduction",
        "ExternalGather", "QualifiedCargoReturn", "CreatureWin", "ExplorationComplete", "SignalCombatWin",
        "ColossusContribution", "CaptainXp", "CaptainShard", "DssaWin", "ArenaWin", "ArenaLoss", "QualifiedPvpWin"})
    EXPECT_TRUE(std::ranges::any_of(read.Rules->PointRules, [kind](const CommitteePointRule& rule) {
      // Weekday 6 is Sunday, so a kind scored on that day alone fails. The cap and the points are
      // compared too, because the reader accepts 0 for both.
      return rule.Event == kind && rule.Weekday < 6 && rule.UnitCap > Engine::Decimal() &&
             rule.PointsPerUnit > Engine::Decimal();
    })) << kind;
}

}  // namespace
}  // namespace QuarnHalvane::Committee
