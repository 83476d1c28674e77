/*
 * Tests the JSON text of the dssa progress record and battle receipt, the repairs made to damaged
 * input, and how a committee view holds a receipt. The text constants and the Squad and Receipt
 * helpers build JSON that the tests read into a record and write back, comparing the result
 * character by character, so member order and number formatting are part of what is checked.
 * Damaged progress sections yield a usable record with counted repairs, while a damaged receipt is
 * replaced as a whole by none. The log and repair captures are scoped objects, so they must exist
 * before the read they observe.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/committee_remote_view.h"
#include "core/save/dssa_battle_receipt.h"
#include "core/save/dssa_progress_state.h"
#include "core/save/save_record_test_support.h"
#include "engine/json/json_parse.h"
#include "engine/log/log.h"
#include "engine/log/repair_tally.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::Json::Profile;
using Testing::RereadAs;

// This is both what Fresh() writes and what an empty object reads as, so a changed default or a
// new member of the record must be changed here too.
const std::string FreshDssa =
    R"({"HighestClearedStage":0,"XpBottleVersion208":0,"XpBottleActivatedAt208":0,"LegacyXpDebt208":0,)"
    R"("XpBottleRemainder208":0,"MaterialRateVersion":0,"MaterialActivatedAt":0,"AccruedSeconds":0.0,)"
    R"("AccruedXpMaterial":0.0,"AccruedMetal":0.0,"AccruedCrystal":0.0,"LastSettlementUnixSeconds":0,)"
    R"("HasSettled":false,"LastSuccessfulClaimUnixSeconds":0,"HasClaimed":false})";

// Every member differs from its value in the fresh text, so a member that was skipped on reading
// or writing would show up as a mismatch.
const std::string PlayedDssa =
    R"({"HighestClearedStage":42,"XpBottleVersion208":1,"XpBottleActivatedAt208":1766000000,)"
    R"("LegacyXpDebt208":125.050,"XpBottleRemainder208":640,"MaterialRateVersion":1,)"
    R"("MaterialActivatedAt":1766500000,"AccruedSeconds":5400.5,"AccruedXpMaterial":12.75,"AccruedMetal":99.5,)"
    R"("AccruedCrystal":2.25,"LastSettlementUnixSeconds":1767000000,"HasSettled":true,)"
    R"("LastSuccessfulClaimUnixSeconds":1766990000,"HasClaimed":true})";

// The slot is pasted in raw, so the caller supplies either a bare number or a name with its
// quotes. Health loses any fraction in the cast and gets ".0" appended: 1308 becomes 1308.0.
std::string Squad(const char* captain, const char* slot, double health) {
  return std::string(R"({"CaptainId":")") + captain + R"(","Slot":)" + slot +
         R"(,"Attack":100.0,"Defense":100.0,"Health":)" + std::to_string(static_cast<int>(health)) +
         R"(.0,"SimulationUnits":0,"AttackIntervalSeconds":2.0,"DamageReduction":0.0,"SkillRank":1,)"
         R"("SkillsEnabled":true,"ArenaHealthWindows":[],"ArenaSalvoFactor":1.0,"CaptainLevel":0,"CaptainStars":0,)"
         R"("CaptainCategory":0,"CaptainGrowthVersion":0})";
}

// Two squads a side; `frame` is the one replay frame.
std::string Receipt(bool server, const std::string& frame) {
  // Only the slots differ between the two profiles: FrontLeft is 0, FrontRight is 1 and BackCenter
  // is 3. CAP_B01 stands in slot 1 on both sides, so a captain or slot may recur across sides.
  return std::string(R"({"Request":"r-9","Stage":10,"Players":[)") +
         Squad("CAP_B01", server ? "1" : R"("FrontRight")", 1200) + "," +
         Squad("CAP_P02", server ? "3" : R"("BackCenter")", 1200) + R"(],"Enemies":[)" +
         Squad("CAP_B02", server ? "0" : R"("FrontLeft")", 1308) + "," +
         Squad("CAP_B01", server ? "1" : R"("FrontRight")", 1308) + R"(],"Frames":[)" + frame +
         R"(],"Victory":true,"Reward":{"TacticalReports":15,"XpBottles208":1,"XpRemainder208":40,"Metal":750,)"
         R"("Crystal":22,"DirectExperience":2,"LevelledUp":["CAP_B01"]}})";
}

// Squad indexes run through the players and then the enemies, here 0 and 1, then 2 and 3. The
// health list agrees with the attacks: squad 2 falls from 1308 by 12.5 to 1295.5, and squad 1 from
// 1200 by 7.25 to 1192.75.
const std::string GoodFrame =
    R"({"Time":2.0,"Attacks":[{"Source":0,"Target":2,"Damage":12.5,"Shield":false},)"
    R"({"Source":3,"Target":1,"Damage":7.25,"Shield":true}],"Health":[1200.0,1192.75,1295.5,1308.0],)"
    R"("Robots":[0,0,0,0],"Shields":[false,true,false,false]})";

TEST(DssaRecordsTest, TheProgressRecordWritesItsGoldenTextInBothProfilesAndReadsItBack) {
  for (const std::string& text : {FreshDssa, PlayedDssa}) {
    // The progress text is the same in both profiles, unlike a receipt, whose slots change between
    // names and numbers.
    EXPECT_EQ(RereadAs<DssaProgressState>(text, Profile::Save), text);
    EXPECT_EQ(RereadAs<DssaProgressState>(text, Profile::Server), text);
  }
  EXPECT_EQ(Testing::SaveText(DssaProgressState::Fresh()), FreshDssa);
  EXPECT_EQ(RereadAs<DssaProgressState>("{}", Profile::Save), FreshDssa);
  DssaProgressState read;
  ASSERT_TRUE(Engine::Json::FromJsonText(PlayedDssa, read).ok);
  // The debt keeps its trailing zero, which a double could not carry, so it must be read and
  // written as decimal text.
  EXPECT_EQ(read.LegacyXpDebt208.ToString(), "125.050");
  EXPECT_EQ(read.AccruedSeconds, 5400.5);
}

TEST(DssaRecordsTest, ASavedSectionKeepsTheDefaultsOfWhatDoesNotFitWithOneRepairEach) {
  const struct {
    const char* name;
    const char* json;
    int repairs;
    int32_t stage;
    double seconds;
    // Values of the wrong type fall back to the default, while numbers out of range move to the
    // nearest bound: stage 900 becomes 750, 99999 seconds become 28800 and metal -4 becomes 0,
    // which makes three repairs. The whole number 60 fits a double and costs none, and neither
    // does a null section.
    double metal;
  } cases[] = {
      {"not an object", R"([1,2])", 1, 0, 0, 0},
      {"a string", R"("Dssa")", 1, 0, 0, 0},
      {"null", "null", 0, 0, 0, 0},
      {"wrong types", R"({"HighestClearedStage":"12","AccruedMetal":true,"AccruedSeconds":60})", 2, 0, 60, 0},
      {"out of range", R"({"HighestClearedStage":900,"AccruedSeconds":99999,"AccruedMetal":-4})", 3, 750, 28800, 0},
      {"below range", R"({"HighestClearedStage":-2,"AccruedSeconds":-1,"AccruedMetal":3.5})", 2, 0, 0, 3.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parsed = Engine::Json::Parse(c.json);
    ASSERT_TRUE(parsed.ok);
    // Both captures are made anew for each case and before the read, so the count belongs to this
    // case alone.
    Engine::LogCapture log;
    Engine::RepairTally tally;
    const DssaProgressState state = DssaProgressState::ReadSection(parsed.Value);
    EXPECT_EQ(tally.Count(), c.repairs);
    EXPECT_EQ(state.HighestClearedStage, c.stage);
    EXPECT_EQ(state.AccruedSeconds, c.seconds);
    EXPECT_EQ(state.AccruedMetal, c.metal);
  }
}

TEST(DssaRecordsTest, AReceiptWritesItsGoldenTextInBothProfilesAndReadsBack) {
  const std::string save = Receipt(false, GoodFrame);
  const std::string server = Receipt(true, GoodFrame);
  // Each text is read under both profiles, so the reader must take slot names and slot numbers
  // alike; the profile decides only which form is written.
  for (const std::string& text : {save, server}) {
    EXPECT_EQ(RereadAs<DssaBattleReceipt>(text, Profile::Save), save);
    EXPECT_EQ(RereadAs<DssaBattleReceipt>(text, Profile::Server), server);
  }
  CheckedDssaReceipt checked;
  Engine::Json::ReadContext context;
  ASSERT_TRUE(checked.ReadJson(Engine::Json::Parse(server).Value, context));
  ASSERT_TRUE(checked);
  EXPECT_EQ(checked->Frames.List.size(), 1u);
  // The 17 equals the 15 tactical reports plus the 2 of direct experience in the reward.
  EXPECT_EQ(checked->Reward.ExperienceGained(), 17);
  EXPECT_EQ(Engine::Json::WriteCompact(checked.WriteJson(Profile::Server)), server);
}

TEST(DssaRecordsTest, AReceiptThatCannotReplayIsKeptAsNoneWithOneLogLine) {
  // Four entries match the two squads a side in Receipt. Cases that damage only the attacks reuse
  // these lists, and cases that damage only the lists reuse the valid attack below.
  const std::string health = R"("Health":[1.0,1.0,1.0,1.0])";
  const std::string lists = R"("Robots":[0,0,0,0],"Shields":[false,false,false,false])";
  const auto frame = [&](const std::string& attacks, const std::string& rest) {
    return R"({"Time":1.0,"Attacks":[)" + attacks + "]," + rest + "}";
  };
  const std::string attack = R"({"Source":0,"Target":2,"Damage":1.0,"Shield":false})";
  // With four squads the valid indexes are 0 to 3, so source 4 is the first one past the end. The
  // later cases write a receipt without frames, so that the fault lies in the squads themselves.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"source past the squads",
       Receipt(true, frame(R"({"Source":4,"Target":2,"Damage":1.0,"Shield":false})", health + "," + lists))},
      {"negative source",
       Receipt(true, frame(R"({"Source":-1,"Target":2,"Damage":1.0,"Shield":false})", health + "," + lists))},
      {"target past the squads",
       Receipt(true, frame(R"({"Source":0,"Target":9,"Damage":1.0,"Shield":false})", health + "," + lists))},
      {"negative target",
       Receipt(true, frame(R"({"Source":0,"Target":-7,"Damage":1.0,"Shield":false})", health + "," + lists))},
      {"health short", Receipt(true, frame(attack, R"("Health":[1.0,1.0,1.0],)" + lists))},
      {"health long", Receipt(true, frame(attack, R"("Health":[1.0,1.0,1.0,1.0,1.0],)" + lists))},
      {"robots short", Receipt(true, frame(attack, health + R"(,"Robots":[0],"Shields":[false,false,false,false])"))},
      {"shields long",
       Receipt(true, frame(attack, health + R"(,"Robots":[0,0,0,0],"Shields":[false,false,false,false,true])"))},
      {"lists missing", Receipt(true, frame(attack, R"("Health":[])"))},
      {"a member of the wrong type", Receipt(true, frame(R"({"Source":"0","Target":2})", health + "," + lists))},
      {"no players", R"({"Stage":1,"Players":[],"Enemies":[)" + Squad("CAP_B02", "0", 1200) + "]}"},
      {"two squads in one slot", R"({"Stage":1,"Players":[)" + Squad("CAP_B02", "0", 1200) + "," +
                                     Squad("CAP_B01", "0", 1200) + R"(],"Enemies":[)" + Squad("CAP_B02", "0", 1200) +
                                     "]}"},
      {"a squad without health", R"({"Stage":1,"Players":[)" + Squad("CAP_B02", "0", 0) + R"(],"Enemies":[)" +
                                     Squad("CAP_B02", "0", 1200) + "]}"},
      {"a slot outside the five", R"({"Stage":1,"Players":[)" + Squad("CAP_B02", "7", 1200) + R"(],"Enemies":[)" +
                                      Squad("CAP_B02", "0", 1200) + "]}"},
      {"not an object", R"([1])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parsed = Engine::Json::Parse(c.text);
    // The text must be well formed JSON, so that the refusal comes from the receipt's own rules
    // and not from the parser.
    ASSERT_TRUE(parsed.ok);
    Engine::LogCapture log;
    CheckedDssaReceipt checked;
    Engine::Json::ReadContext context;
    // The read succeeds although the receipt is refused, and it leaves no issue in the context. A
    // record that contains a bad receipt can therefore still be read; the single warning is the
    // trace that remains.
    EXPECT_TRUE(checked.ReadJson(parsed.Value, context));
    EXPECT_FALSE(checked);
    EXPECT_FALSE(context.HasIssues());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
  }
}

TEST(DssaRecordsTest, TheCommitteeViewKeepsAGoodReceiptAndDropsABadOne) {
  const std::string good = R"({"Protocol":1,"Now":5,"LastDssa":)" + Receipt(true, GoodFrame) + "}";
  CommitteeRemoteView view;
  ASSERT_TRUE(Engine::Json::FromJsonText(good, view).ok);
  ASSERT_TRUE(view.LastDssa);
  EXPECT_EQ(view.LastDssa->Stage, 10);
  EXPECT_TRUE(view.LastDssa->Victory);

  Engine::LogCapture log;
  const std::string bad = R"({"Protocol":1,"Now":5,"LastDssa":{"stage":4,"won":true}})";
  // The bad text is read into the view that still holds the good receipt, so the old receipt has
  // to be cleared and not merely left unset.
  const auto result = Engine::Json::FromJsonText(bad, view);
  EXPECT_TRUE(result.ok);
  EXPECT_TRUE(result.Issues.empty());
  EXPECT_FALSE(view.LastDssa);
  EXPECT_EQ(view.Now, 5);
}

}  // namespace
}  // namespace QuarnHalvane::Core
