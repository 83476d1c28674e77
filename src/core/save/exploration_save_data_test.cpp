#include "core/save/exploration_save_data.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/save/save_record_test_support.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::Json::Profile;

// Missions are kept verbatim, digits and unknown members included.
constexpr const char* FullSaveText =
    R"({"Network":{"OpenedDay":20450,"LastGeneratedDay":20451,"SettledAt":1767000000,"Sequence":12,"Seed":77,)"
    R"("Coupons":9000000000,"Seals":3,"TotalSuccess":4,"LegacyMigrated":true,"LegacyFinished":true,)"
    R"("LegacyReward":12.5,"Missions":[{"Id":"s-1","Kind":"Deep","RewardMinutes":2.50,"Later":[1,null]},null],)"
    R"("Archive":[4,2,4],"Receipts":["r-2","r-1"],"Commands":{"c-1":"accept"},"EventSuccess":{"event-1":2},)"
    R"("RescannedDays":[20449]},"HighestUnlockedStage":4,"Active":{"CaptainId":"CAP_B01","UnitId":"Scout",)"
    R"("Tier":3,"Stage":2,"StartedTimestamp":1766990000,"Efficiency":1.75},"CompletedUncollected":2})";

// Nothing in a full record is an enumeration or null, so both profiles write the same text.
constexpr const char* FullServerText = FullSaveText;

TEST(ExplorationSaveDataTest, AFullRecordIsWrittenInBothProfilesAndReadBack) {
  for (const char* text : {FullSaveText, FullServerText}) {
    SCOPED_TRACE(text);
    ExplorationSaveData read;
    const auto result = Engine::Json::FromJsonText(text, read);
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.Issues.empty());
    EXPECT_EQ(Testing::SaveText(read), FullSaveText);
    EXPECT_EQ(Engine::Json::WriteCompact(Engine::Json::ToJson(read, Profile::Server)), FullServerText);
  }
}

TEST(ExplorationSaveDataTest, ANewRecordWritesItsDefaultsAndLeavesOutTheIdleRun) {
  EXPECT_EQ(Testing::SaveText(ExplorationSaveData{}),
            R"({"Network":{"OpenedDay":-1,"LastGeneratedDay":-1,"SettledAt":0,"Sequence":0,"Seed":0,"Coupons":0,)"
            R"("Seals":0,"TotalSuccess":0,"LegacyMigrated":false,"LegacyFinished":false,"LegacyReward":0.0,)"
            R"("Missions":[],"Archive":[],"Receipts":[],"Commands":{},"EventSuccess":{},"RescannedDays":[]},)"
            R"("HighestUnlockedStage":1,"CompletedUncollected":0})");
  const std::string server = Engine::Json::WriteCompact(Engine::Json::ToJson(ExplorationSaveData{}, Profile::Server));
  EXPECT_NE(server.find(R"("Active":null)"), std::string::npos);

  // A null or missing network reads as a new one.
  for (const char* text : {R"({"Network":null})", "{}"}) {
    ExplorationSaveData read;
    ASSERT_TRUE(Engine::Json::FromJsonText(text, read).ok);
    EXPECT_EQ(Testing::SaveText(read), Testing::SaveText(ExplorationSaveData{}));
  }
}

// A run that no stage or efficiency could have launched is dropped on restore, with one
// warning; a sound run stays as it was.
TEST(ExplorationSaveDataTest, LoadRulesDropARunOutsideTheStagesOrWithoutAPositiveEfficiency) {
  struct Case {
    int32_t stage;
    double efficiency;
    bool kept;
  };
  const Case cases[] = {{1, 1.75, true},
                        {10, 0.01, true},
                        {0, 1.75, false},
                        {11, 1.75, false},
                        {-3, 1.75, false},
                        {4, 0, false},
                        {4, -2, false},
                        {4, std::numeric_limits<double>::quiet_NaN(), false},
                        {4, std::numeric_limits<double>::infinity(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.stage << " " << c.efficiency);
    Engine::LogCapture log;
    ExplorationSaveData data;
    data.HighestUnlockedStage = 4;
    data.Active = ExplorationMissionSaveData{};
    data.Active->Stage = c.stage;
    data.Active->Efficiency = c.efficiency;
    const ExplorationMissionSaveData before = *data.Active;
    data.ApplyLoadRules();
    EXPECT_EQ(data.Active.has_value(), c.kept);
    if (c.kept) {
      EXPECT_EQ(*data.Active, before);
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[SaveService] Exploration.Active"), c.kept ? 0 : 1);
    EXPECT_EQ(data.HighestUnlockedStage, 4);
  }
  ExplorationSaveData idle;
  idle.ApplyLoadRules();
  EXPECT_FALSE(idle.Active.has_value());
}

}  // namespace
}  // namespace QuarnHalvane::Core
