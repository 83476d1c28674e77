/*
 * Pins the roster's JSON text in both profiles, the counting and spending of hall keys, and the
 * load rules. FullRoster and the two expected texts describe the same roster and must change
 * together. The load tests read small documents through a fixture that applies ApplyLoadRules and
 * captures the log, so they check both the repaired values and the number of warnings.
 */
#include "core/save/captain_roster_save_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/save/save_record_test_support.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::LogLevel;
using Engine::Json::Profile;

// The counterpart of Testing::SaveText for the server profile.
std::string ServerText(const CaptainRosterSaveData& roster) {
  return Engine::Json::WriteCompact(Engine::Json::ToJson(roster, Profile::Server));
}

// Apart from FocusCaptainId and the second shard's id, the members hold values other than their
// defaults, so a field missing from a table shows up in the compared text.
CaptainRosterSaveData FullRoster() {
  CaptainRosterSaveData roster;
  roster.GrowthVersion = 1;
  // Positional, in the order the members are declared: Keys 3, PlatinumKeys 1, DiamondKeys 2,
  // Draws 40, DiamondDraws 9, DiamondPity 88, then the two ids and the rest. A member inserted
  // into the struct shifts these values.
  roster.Hall = CaptainHallSaveData{3, 1, 2, 40, 9, 88, std::nullopt, "CAP_P01", true, 10, {"beta-1"}};
  roster.GrowthRevision = 7;
  roster.SkillBooks = {{"book-raider", 4}};
  roster.GrowthReceipts = {{"r-1", "level|CAP_B01|1|False"}};
  roster.Weapons.Owned["w-1"] = Combat::ExclusiveWeapon{"CAP_B01", 12, 2};
  roster.Weapons.Seals = {{"universal", 5}};
  roster.Weapons.Receipts = {{"q-1", "raise"}};
  roster.DemirCommandCentreGranted = true;
  roster.AcquisitionReceipts = {{"command-centre-10:CAP_B01", "captain:CAP_B01"}};
  CaptainSaveData captain;
  captain.CaptainId = "CAP_B01";
  captain.Level = 30;
  // Past 4294967295, so a 32-bit member could not hold it.
  captain.Experience = 9000000000;
  captain.BottleExperience208 = -2;
  captain.Rank = 3;
  captain.RankSteps = 4;
  captain.Enlightened = true;
  captain.ActiveAbilityLevels = {3, 2, 0};
  captain.PassiveAbilityLevels = {1, 0, 0};
  roster.Owned = {captain};
  roster.ActiveRoster = {"CAP_B01"};
  // The largest int32_t count, and a shard without an id, whose CaptainId is left out of the save
  // text and written as null in the server text.
  roster.Shards = {{"CAP_B01", 2147483647}, {std::nullopt, 1}};
  roster.ExplorationRecords = 1;
  roster.ExpeditionOrders = 2;
  roster.TacticalReports = 50000;
  return roster;
}

// Must match the compact writer's output byte for byte, key order included.
constexpr const char* FullSaveText =
    R"({"GrowthVersion":1,"Hall":{"Keys":3,"PlatinumKeys":1,"DiamondKeys":2,"Draws":40,"DiamondDraws":9,)"
    R"("DiamondPity":88,"LastCaptainId":"CAP_P01","LastWasRecruit":true,"LastSeals":10,"BetaPurchases":["beta-1"]},)"
    R"("GrowthRevision":7,"SkillBooks":{"book-raider":4},"GrowthReceipts":{"r-1":"level|CAP_B01|1|False"},)"
    R"("Weapons":{"Owned":{"w-1":{"CaptainId":"CAP_B01","Level":12,"Stars":2}},"Seals":{"universal":5},)"
    R"("Receipts":{"q-1":"raise"}},"DemirCommandCentreGranted":true,)"
    R"("AcquisitionReceipts":{"command-centre-10:CAP_B01":"captain:CAP_B01"},)"
    R"("Owned":[{"CaptainId":"CAP_B01","Level":30,"Experience":9000000000,"BottleExperience208":-2,"Rank":3,)"
    R"("RankSteps":4,"Enlightened":true,"ActiveAbilityLevels":[3,2,0],"PassiveAbilityLevels":[1,0,0]}],)"
    R"("ActiveRoster":["CAP_B01"],"Shards":[{"CaptainId":"CAP_B01","Count":2147483647},{"Count":1}],)"
    R"("ExplorationRecords":1,"ExpeditionOrders":2,"TacticalReports":50000})";

// The server profile writes the nulls the save profile leaves out.
constexpr const char* FullServerText =
    R"({"GrowthVersion":1,"Hall":{"Keys":3,"PlatinumKeys":1,"DiamondKeys":2,"Draws":40,"DiamondDraws":9,)"
    R"("DiamondPity":88,"FocusCaptainId":null,"LastCaptainId":"CAP_P01","LastWasRecruit":true,"LastSeals":10,)"
    R"("BetaPurchases":["beta-1"]},)"
    R"("GrowthRevision":7,"SkillBooks":{"book-raider":4},"GrowthReceipts":{"r-1":"level|CAP_B01|1|False"},)"
    R"("Weapons":{"Owned":{"w-1":{"CaptainId":"CAP_B01","Level":12,"Stars":2}},"Seals":{"universal":5},)"
    R"("Receipts":{"q-1":"raise"}},"DemirCommandCentreGranted":true,)"
    R"("AcquisitionReceipts":{"command-centre-10:CAP_B01":"captain:CAP_B01"},)"
    R"("Owned":[{"CaptainId":"CAP_B01","Level":30,"Experience":9000000000,"BottleExperience208":-2,"Rank":3,)"
    R"("RankSteps":4,"Enlightened":true,"ActiveAbilityLevels":[3,2,0],"PassiveAbilityLevels":[1,0,0]}],)"
    R"("ActiveRoster":["CAP_B01"],"Shards":[{"CaptainId":"CAP_B01","Count":2147483647},{"CaptainId":null,"Count":1}],)"
    R"("ExplorationRecords":1,"ExpeditionOrders":2,"TacticalReports":50000})";

TEST(CaptainRosterSaveDataTest, AFullRosterIsWrittenInBothProfilesAndReadBack) {
  const CaptainRosterSaveData roster = FullRoster();
  EXPECT_EQ(Testing::SaveText(roster), FullSaveText);
  EXPECT_EQ(ServerText(roster), FullServerText);
  // Both texts are read and then written in the save profile, so a null and a missing key must
  // read the same.
  for (const char* text : {FullSaveText, FullServerText}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Testing::Reread<CaptainRosterSaveData>(text), FullSaveText);
  }
}

TEST(CaptainRosterSaveDataTest, ReadArraysReplaceTheirDefaults) {
  CaptainSaveData captain;
  // The array read takes the place of the three default zeros; appending would give six entries.
  // Members the document doesn't name keep their defaults.
  ASSERT_TRUE(Engine::Json::FromJsonText(R"({"ActiveAbilityLevels":[4,0,2]})", captain).ok);
  EXPECT_EQ(captain.ActiveAbilityLevels, (std::vector<int32_t>{4, 0, 2}));
  EXPECT_EQ(captain.PassiveAbilityLevels, (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(captain.Rank, CaptainSaveData::FirstRank);
}

TEST(CaptainRosterSaveDataTest, AvailableKeysCountsGenericAndChestKeysWithoutOverflow) {
  CaptainHallSaveData hall;
  hall.Keys = std::numeric_limits<int32_t>::max();
  hall.PlatinumKeys = 1;
  hall.DiamondKeys = 0;
  // One platinum key takes the sum just past the int32_t range; with no diamond keys the second
  // call gives the generic keys alone.
  EXPECT_EQ(hall.AvailableKeys(false), int64_t{2147483648});
  EXPECT_EQ(hall.AvailableKeys(true), int64_t{2147483647});
}

// Each row gives the chest, the counts before the call, the expected result and the counts after
// it. All three counts are checked, so a key taken from the wrong place fails even when the result
// is right.
TEST(CaptainRosterSaveDataTest, SpendKeyTakesTheChestKeyFirstThenAGenericOne) {
  struct Case {
    const char* name;
    bool diamond;
    int32_t keys, platinum, diamondKeys;
    bool spent;
    int32_t keysAfter, platinumAfter, diamondAfter;
  };
  // In the second row the 5 platinum keys can't open the diamond chest, so the call fails and they
  // remain. In the last row -1 is below 1, so it is not spent and does not sink to -2.
  const Case cases[] = {
      {"diamond from a generic key", true, 2, 0, 0, true, 1, 0, 0},
      {"diamond with nothing", true, 0, 5, 0, false, 0, 5, 0},
      {"diamond from its own key", true, 2, 0, 1, true, 2, 0, 0},
      {"platinum from its own key", false, 2, 3, 1, true, 2, 2, 1},
      {"platinum from a generic key", false, 1, 0, 4, true, 0, 0, 4},
      {"platinum with nothing", false, 0, 0, 4, false, 0, 0, 4},
      {"negative counts spend nothing", false, -1, -1, 0, false, -1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CaptainHallSaveData hall;
    hall.Keys = c.keys;
    hall.PlatinumKeys = c.platinum;
    hall.DiamondKeys = c.diamondKeys;
    EXPECT_EQ(hall.SpendKey(c.diamond), c.spent);
    EXPECT_EQ(hall.Keys, c.keysAfter);
    EXPECT_EQ(hall.PlatinumKeys, c.platinumAfter);
    EXPECT_EQ(hall.DiamondKeys, c.diamondAfter);
  }
}

TEST(CaptainRosterSaveDataTest, ANewRosterIsAtTheCurrentGrowthModel) {
  const CaptainRosterSaveData roster = CaptainRosterSaveData::New();
  EXPECT_EQ(roster.GrowthVersion, 1);
  EXPECT_TRUE(roster.Owned.empty());
  // The hall is compared by its written text, which must equal that of a default hall.
  EXPECT_EQ(Testing::SaveText(roster.Hall), Testing::SaveText(CaptainHallSaveData{}));
}

// Holds the log capture for the length of a test, so a count covers the warnings of the Loaded
// calls made since the test began or since the last log.Clear.
class CaptainLoadRulesTest : public ::testing::Test {
 protected:
  CaptainLoadRulesTest() { Engine::Log::SetEchoToStderr(false); }

  // The roster read from `text` with the load rules applied.
  CaptainRosterSaveData Loaded(const std::string& text) {
    CaptainRosterSaveData roster;
    const auto result = Engine::Json::FromJsonText(text, roster);
    // Reading must raise no issue of its own, so the repairs seen come from ApplyLoadRules. EXPECT
    // is needed here because gtest's ASSERT macros return without a value, which doesn't compile
    // in a function that has a result.
    EXPECT_TRUE(result.ok && result.Issues.empty()) << text;
    roster.ApplyLoadRules();
    return roster;
  }

  Engine::LogCapture log;
};

// Ranks 0 and -4 both become 1 and rank 3 stays, with no warning counted. The text has no
// GrowthVersion, so it starts at the default 0 and is raised to 1.
TEST_F(CaptainLoadRulesTest, TheNormalRulesRaiseRanksAndTheGrowthModelQuietly) {
  const CaptainRosterSaveData roster =
      Loaded(R"({"Owned":[{"CaptainId":"a","Rank":0},{"CaptainId":"b","Rank":-4},{"CaptainId":"c","Rank":3}]})");
  ASSERT_EQ(roster.Owned.size(), 3u);
  EXPECT_EQ(roster.Owned[0].Rank, 1);
  EXPECT_EQ(roster.Owned[1].Rank, 1);
  EXPECT_EQ(roster.Owned[2].Rank, 3);
  EXPECT_EQ(roster.GrowthVersion, 1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);

  // Only versions below 1 are changed; a higher one is not pulled down.
  EXPECT_EQ(Loaded(R"({"GrowthVersion":4})").GrowthVersion, 4);
}

TEST_F(CaptainLoadRulesTest, WhatNoRosterCanHoldIsRepairedWithOneWarningEach) {
  struct Case {
    const char* name;
    std::string text;
    std::string expectedOwned;  // the written Owned array, or empty to skip
    const char* warning;
  };
  // The part of a written captain between Level and Rank, the same in the three expected arrays.
  const std::string tail = R"(,"Experience":0,"BottleExperience208":0)";
  // The repeated captain keeps Level 2 from the first row, not 9 from the second. Several values
  // sit just one past their limit, such as RankSteps 5 against 4 and DiamondPity 90 against 89, so
  // a limit moved up by one fails here.
  const Case cases[] = {
      {"repeated captain", R"({"Owned":[{"CaptainId":"a","Level":2},{"CaptainId":"a","Level":9}]})",
       R"([{"CaptainId":"a","Level":2)" + tail +
           R"(,"Rank":1,"RankSteps":0,"Enlightened":false,"ActiveAbilityLevels":[0,0,0],"PassiveAbilityLevels":[0,0,0]}])",
       "Captains.Owned[1].CaptainId repeats 'a'"},
      {"short abilities", R"({"Owned":[{"CaptainId":"a","ActiveAbilityLevels":[2]}]})",
       R"([{"CaptainId":"a","Level":0)" + tail +
           R"(,"Rank":1,"RankSteps":0,"Enlightened":false,"ActiveAbilityLevels":[2,0,0],"PassiveAbilityLevels":[0,0,0]}])",
       "Captains.Owned[0].ActiveAbilityLevels held 1 entries"},
      {"long abilities", R"({"Owned":[{"CaptainId":"a","PassiveAbilityLevels":[1,2,3,4]}]})",
       R"([{"CaptainId":"a","Level":0)" + tail +
           R"(,"Rank":1,"RankSteps":0,"Enlightened":false,"ActiveAbilityLevels":[0,0,0],"PassiveAbilityLevels":[1,2,3]}])",
       "Captains.Owned[0].PassiveAbilityLevels held 4 entries"},
      {"ability level", R"({"Owned":[{"CaptainId":"a","ActiveAbilityLevels":[9,0,-1]}]})", "",
       "Captains.Owned[0].ActiveAbilityLevels[0] was 9"},
      {"rank above the last", R"({"Owned":[{"CaptainId":"a","Rank":6}]})", "", "Captains.Owned[0].Rank was 6"},
      {"rank steps", R"({"Owned":[{"CaptainId":"a","RankSteps":5}]})", "", "Captains.Owned[0].RankSteps was 5"},
      {"diamond pity", R"({"Hall":{"DiamondPity":90}})", "", "Captains.Hall.DiamondPity was 90; it reads 89"},
      {"negative keys", R"({"Hall":{"Keys":-3}})", "", "Captains.Hall.Keys was -3; it reads 0"},
      {"negative diamond keys", R"({"Hall":{"DiamondKeys":-1}})", "", "Captains.Hall.DiamondKeys was -1"},
      {"negative shards", R"({"Shards":[{"CaptainId":"a","Count":-5}]})", "", "Captains.Shards[0].Count was -5"},
      {"long active roster",
       R"({"Owned":[{"CaptainId":"a"},{"CaptainId":"b"},{"CaptainId":"c"},{"CaptainId":"d"},{"CaptainId":"e"},)"
       R"({"CaptainId":"f"},{"CaptainId":"g"}],"ActiveRoster":["a","b","c","d","e","f","g"]})",
       "", "Captains.ActiveRoster held 7 captains"},
      {"active captain not owned", R"({"Owned":[{"CaptainId":"a"}],"ActiveRoster":["x","a"]})", "",
       "Captains.ActiveRoster[0] names 'x', which is not owned"},
      {"active captain repeated", R"({"Owned":[{"CaptainId":"a"}],"ActiveRoster":["a","a"]})", "",
       "Captains.ActiveRoster[1] repeats 'a'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the counts would include the warnings of earlier cases.
    log.Clear();
    const CaptainRosterSaveData roster = Loaded(c.text);
    if (!c.expectedOwned.empty()) {
      EXPECT_EQ(Testing::SaveText(roster.Owned), c.expectedOwned);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1) << c.warning;
    // Counts by the shared prefix, so an extra warning fails the case too. The levels [9,0,-1]
    // give two, one for 9 to 5 and one for -1 to 0. The std::string makes this a comparison of
    // text and not of pointers.
    EXPECT_EQ(log.Count(LogLevel::Warning, "[SaveService] "), c.name == std::string("ability level") ? 2 : 1);
  }
  // Several repairs in one document, including two on the same captain's ranks: Rank 6 comes down
  // to 5 while RankSteps -1 goes up to 0.
  const CaptainRosterSaveData roster = Loaded(
      R"({"Owned":[{"CaptainId":"a","Rank":6,"RankSteps":-1,"ActiveAbilityLevels":[9,0,-1]},{"CaptainId":"b"},)"
      R"({"CaptainId":"c"},{"CaptainId":"d"},{"CaptainId":"e"},{"CaptainId":"f"}],"Hall":{"DiamondPity":-2,)"
      R"("Keys":-3,"PlatinumKeys":-4},"Shards":[{"Count":-5}],"ActiveRoster":["a","b","a","x","c","d","e","f"]})");
  EXPECT_EQ(roster.Owned[0].Rank, 5);
  EXPECT_EQ(roster.Owned[0].RankSteps, 0);
  EXPECT_EQ(roster.Owned[0].ActiveAbilityLevels, (std::vector<int32_t>{5, 0, 0}));
  EXPECT_EQ(roster.Hall.DiamondPity, 0);
  EXPECT_EQ(roster.Hall.Keys, 0);
  EXPECT_EQ(roster.Hall.PlatinumKeys, 0);
  EXPECT_EQ(roster.Shards[0].Count, 0);
  // Dropping the second a and the unowned x leaves the six ids a to f, and the cut to 5 then
  // removes f. With the cut made first, only a, b and c would remain.
  EXPECT_EQ(roster.ActiveRoster, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

}  // namespace
}  // namespace QuarnHalvane::Core
