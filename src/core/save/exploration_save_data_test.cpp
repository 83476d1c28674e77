/*
 * Pins how exploration progress is stored and restored: the exact JSON text of a record, the
 * defaults that fill a gap, and what is repaired or dropped. Text is read into ExplorationSaveData
 * and written back through the save or the server profile, so a renamed or reordered member fails
 * a comparison. The later tests build damaged data in memory or as raw JSON, run ApplyLoadRules,
 * Repair or TakeMissions on it, and check both the surviving data and the number of warnings
 * logged.
 */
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

// The head stops inside the open Missions array and the tail starts by closing it, so head,
// mission and tail joined make one whole record. Coupons is 9000000000, beyond 32 bits, so a
// narrower member would fail the round trip.
constexpr const char* NetworkHead =
    R"({"Network":{"OpenedDay":20450,"LastGeneratedDay":20451,"SettledAt":1767000000,"Sequence":12,"Seed":77,)"
    R"("Coupons":9000000000,"Seals":3,"TotalSuccess":4,"LegacyMigrated":true,"LegacyFinished":true,)"
    R"("LegacyReward":12.5,"Missions":[)";
// Archive [4,2] and Receipts r-2, r-1 are not in ascending order, so the round trip also shows
// that their order is kept.
constexpr const char* NetworkTail =
    R"(],"Archive":[4,2],"Receipts":["r-2","r-1"],"Commands":{"c-1":"local:signal:12:3:Balanced"},)"
    R"("EventSuccess":{"event-1":2},"RescannedDays":[20449]},"HighestUnlockedStage":4,"Active":{"CaptainId":)"
    R"("CAP_B01","UnitId":"Scout","Tier":3,"Stage":2,"StartedTimestamp":1766990000,"Efficiency":1.75},)"
    R"("CompletedUncollected":2})";
// Enumerations by name, nulls left out.
constexpr const char* SavedMission =
    R"({"Id":"local:signal:12","Owner":"local","Day":20451,"EventId":"event-1","Kind":"Deep","Phase":"Returning",)"
    R"("Guided":false,"Success":true,"Reserved":false,"Read":true,"Compensated":false,"Attempts":2,"Slot":3,)"
    R"("TargetPacked":40123,"CommandCentre":16,"Region":2,"Route":"Dangerous","AcceptedAt":1766999000,)"
    R"("CompletedAt":1766999600,"NextAt":1767000200,"ReturnedAt":0,"InteractionSeconds":0.0,"Resource":"Metal",)"
    R"("NodeAmount":0,"RescuePopulation":0,"PopulationDelivered":false,"Seals":2,"RewardMinutes":8.1,)"
    R"("Package":{"Metal":1620},"ReferenceHourly":{"Metal":12000.0},"PackagePending":true,"Failure":"Abandoned",)"
    R"("EnemyLevel":12,"EnemyBudget":1.225,"BattleSeconds":42.5,"PermanentLosses":3})";
// Enumerations as numbers, nulls written.
constexpr const char* ServerMission =
    R"({"Id":"local:signal:12","Owner":"local","Day":20451,"EventId":"event-1","Kind":5,"Phase":3,)"
    R"("Guided":false,"Success":true,"Reserved":false,"Read":true,"Compensated":false,"Attempts":2,"Slot":3,)"
    R"("TargetPacked":40123,"CommandCentre":16,"Region":2,"CatalogVersion":null,"Route":2,"AcceptedAt":1766999000,)"
    R"("CompletedAt":1766999600,"NextAt":1767000200,"ReturnedAt":0,"InteractionSeconds":0.0,"Resource":"Metal",)"
    R"("NodeAmount":0,"RescuePopulation":0,"PopulationDelivered":false,"Seals":2,"RewardMinutes":8.1,)"
    R"("Package":{"Metal":1620},"ReferenceHourly":{"Metal":12000.0},"PackagePending":true,"Failure":"Abandoned",)"
    R"("RallyId":null,"EnemyLevel":12,"EnemyBudget":1.225,"BattleSeconds":42.5,"PermanentLosses":3})";

// Both texts describe the same record. Each is read once and written in both profiles, which gives
// four conversions; Kind 5 and Kind "Deep", for example, both read as SignalKind::Deep.
TEST(ExplorationSaveDataTest, AFullRecordIsWrittenInBothProfilesAndReadBack) {
  const std::string saved = std::string(NetworkHead) + SavedMission + NetworkTail;
  const std::string server = std::string(NetworkHead) + ServerMission + NetworkTail;
  for (const std::string& text : {saved, server}) {
    SCOPED_TRACE(text);
    ExplorationSaveData read;
    const auto result = Engine::Json::FromJsonText(text, read);
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.Issues.empty());
    ASSERT_EQ(read.Network.Missions.size(), 1u);
    EXPECT_EQ(read.Network.Missions[0].Kind, SignalKind::Deep);
    EXPECT_EQ(read.Network.Missions[0].Route, SignalRoute::Dangerous);
    // The comparison is by text, so member order, left-out nulls and number forms such as 0.0 are
    // part of the format.
    EXPECT_EQ(Testing::SaveText(read), saved);
    EXPECT_EQ(Engine::Json::WriteCompact(Engine::Json::ToJson(read, Profile::Server)), server);
  }
}

// The idle run is an empty Active: the save text has no such member, while the server text carries
// it as null.
TEST(ExplorationSaveDataTest, ANewRecordWritesItsDefaultsAndLeavesOutTheIdleRun) {
  EXPECT_EQ(Testing::SaveText(ExplorationSaveData{}),
            R"({"Network":{"OpenedDay":-1,"LastGeneratedDay":-1,"SettledAt":0,"Sequence":0,"Seed":0,"Coupons":0,)"
            R"("Seals":0,"TotalSuccess":0,"LegacyMigrated":false,"LegacyFinished":false,"LegacyReward":0.0,)"
            R"("Missions":[],"Archive":[],"Receipts":[],"Commands":{},"EventSuccess":{},"RescannedDays":[]},)"
            R"("HighestUnlockedStage":1,"CompletedUncollected":0})");
  const std::string server = Engine::Json::WriteCompact(Engine::Json::ToJson(ExplorationSaveData{}, Profile::Server));
  EXPECT_NE(server.find(R"("Active":null)"), std::string::npos);

  // A null or missing network reads as a new one; a mission's missing members keep the
  // defaults of a new signal.
  for (const char* text : {R"({"Network":null})", "{}"}) {
    // Declared inside the loop, so the second text cannot pass on what the first one left behind.
    ExplorationSaveData read;
    ASSERT_TRUE(Engine::Json::FromJsonText(text, read).ok);
    EXPECT_EQ(read, ExplorationSaveData{});
  }
  ExplorationSaveData read;
  ASSERT_TRUE(Engine::Json::FromJsonText(R"({"Network":{"Missions":[{"Id":"local:signal:1"}]}})", read).ok);
  ASSERT_EQ(read.Network.Missions.size(), 1u);
  SignalMission fresh;
  fresh.Id = "local:signal:1";
  EXPECT_EQ(read.Network.Missions[0], fresh);
  // The comparison above takes its expected values from SignalMission itself and would not notice
  // a changed default; these lines pin the values.
  EXPECT_EQ(fresh.Slot, -1);
  EXPECT_EQ(fresh.TargetPacked, -1);
  EXPECT_EQ(fresh.Region, 1);
  EXPECT_EQ(fresh.EnemyBudget, 1.0);
}

// A run that no stage or efficiency could have launched is dropped on restore, with one
// warning; a sound run stays as it was.
TEST(ExplorationSaveDataTest, LoadRulesDropARunOutsideTheStagesOrWithoutAPositiveEfficiency) {
  struct Case {
    int32_t stage;
    double efficiency;
    bool kept;
  };
  // The rows sit on both edges: stages 1 and 10 are kept, 0 and 11 dropped; efficiency 0.01 is
  // kept, 0 dropped. Stage 10 survives although HighestUnlockedStage is 4, so the rule does not
  // tie a run to the unlocked stage. Infinity needs its own row because it passes a plain "above
  // 0" check, and NaN because it slips through a "0 or less" rejection.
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
    // Copied before the rules run, since they may empty Active and leave nothing to compare.
    const ExplorationMissionSaveData before = *data.Active;
    data.ApplyLoadRules();
    EXPECT_EQ(data.Active.has_value(), c.kept);
    if (c.kept) {
      EXPECT_EQ(*data.Active, before);
    }
    // The text stops just before the stage number, so one prefix fits every row.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[ExplorationManager] Saved run has no payable shape (stage"),
              c.kept ? 0 : 1);
    EXPECT_EQ(data.HighestUnlockedStage, 4);
  }
  // Here the whole message is matched, which also fixes the spelling of a NaN efficiency as "NaN".
  Engine::LogCapture log;
  ExplorationSaveData nan;
  nan.Active = ExplorationMissionSaveData{};
  nan.Active->Stage = 2;
  nan.Active->Efficiency = std::numeric_limits<double>::quiet_NaN();
  nan.ApplyLoadRules();
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning,
                      "[ExplorationManager] Saved run has no payable shape (stage 2, efficiency NaN). Dropping it."),
            1);
}

// Sets only id, owner and kind and leaves the rest at the defaults, so that a test's own change is
// what the repair reacts to.
SignalMission MissionOf(const std::string& id, SignalKind kind = SignalKind::Solar) {
  SignalMission mission;
  mission.Id = id;
  mission.Owner = "local";
  mission.Kind = kind;
  return mission;
}

// What a restore repairs in the network, each with a warning, and what it keeps as it was.
TEST(ExplorationSaveDataTest, TheNetworksRepairDropsWhatNoRuleCanReadAndRaisesTheSequence) {
  Engine::LogCapture log;
  SignalNetworkSave network;
  // Lower than the 9 that ends the last mission's id, so the repair has to raise it.
  network.Sequence = 3;
  network.Missions.push_back(MissionOf("local:signal:2"));
  network.Missions.push_back(MissionOf(""));
  SignalMission unknownKind = MissionOf("local:signal:4");
  // The cast stores a number without a known name. The phase of -1 and the route of 3 below do the
  // same; Dangerous is 2, so route 3 lies just past it.
  unknownKind.Kind = static_cast<SignalKind>(9);
  network.Missions.push_back(unknownKind);
  SignalMission unknownPhase = MissionOf("local:signal:5");
  unknownPhase.Phase = static_cast<SignalPhase>(-1);
  network.Missions.push_back(unknownPhase);
  SignalMission unknownRoute = MissionOf("local:signal:6");
  unknownRoute.Route = static_cast<SignalRoute>(3);
  network.Missions.push_back(unknownRoute);
  // Same id as the first mission but another kind, so the result shows which of the two was kept.
  SignalMission repeated = MissionOf("local:signal:2", SignalKind::Deep);
  network.Missions.push_back(repeated);
  SignalMission hourly = MissionOf("local:signal:9", SignalKind::Mine);
  hourly.ReferenceHourly = {{"Ionex", -4.0},
                            {"Metal", 1200.0},
                            {"Water", std::numeric_limits<double>::quiet_NaN()},
                            {"Zinc", std::numeric_limits<double>::infinity()}};
  network.Missions.push_back(hourly);
  // The highest index kept is 23; 24 and -1 are out of range and the second 3 is a repeat. The
  // list therefore shrinks to {3, 23} with two range warnings and one for the repeat.
  network.Archive = {3, 24, -1, 3, 23};
  network.Receipts = {"success:local:signal:2", "archive-page:0", "success:local:signal:2"};
  network.RescannedDays = {20450, 20450};

  network.Repair();

  ASSERT_EQ(network.Missions.size(), 2u);
  EXPECT_EQ(network.Missions[0].Id, "local:signal:2");
  // Solar is the kind of the earlier mission, so the first of two equal ids wins.
  EXPECT_EQ(network.Missions[0].Kind, SignalKind::Solar);
  EXPECT_EQ(network.Missions[1].Id, "local:signal:9");
  // An unusable amount becomes 0 and keeps its key; it does not cost the mission.
  EXPECT_EQ(network.Missions[1].ReferenceHourly,
            (std::map<std::string, double>{{"Ionex", 0.0}, {"Metal", 1200.0}, {"Water", 0.0}, {"Zinc", 0.0}}));
  // Raised from 3 to 9, the number that ends the highest kept id, local:signal:9.
  EXPECT_EQ(network.Sequence, 9);
  EXPECT_EQ(network.Archive, (std::vector<int32_t>{3, 23}));
  EXPECT_EQ(network.Receipts, (std::vector<std::string>{"success:local:signal:2", "archive-page:0"}));
  EXPECT_EQ(network.RescannedDays, (std::vector<int64_t>{20450}));
  // Two missions, three outside the known names, a repeated id, three hourly amounts, the
  // sequence, two archive entries out of range and three repeated set members.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[SaveService] Exploration.Network."), 1 + 3 + 1 + 3 + 1 + 2 + 3);

  // A sound network is left as it is, without a word.
  Engine::LogCapture quiet;
  // A second repair must change nothing. The two can compare equal only because the NaN amount is
  // now 0, as NaN never equals itself.
  const SignalNetworkSave repaired = network;
  network.Repair();
  EXPECT_EQ(network, repaired);
  EXPECT_EQ(quiet.Count(Engine::LogLevel::Warning, ""), 0);
}

// A raw section's missions are read one by one: a damaged one costs only itself.
TEST(ExplorationSaveDataTest, TakingTheMissionsOfARawSectionDropsOnlyTheDamagedOnes) {
  Engine::LogCapture log;
  // Five entries, three of them damaged: an unknown phase name at index 1, a null at 2 and text in
  // place of a number at 3.
  Engine::Json::Value section =
      Engine::Json::Parse(R"({"Network":{"Missions":[{"Id":"a","Kind":"Deep"},{"Id":"b","Phase":"Lost"},null,)"
                          R"({"Id":"c","Attempts":"three"},{"Id":"d","Route":"Balanced"}]}})")
          .Value;
  const auto taken = ExplorationSaveData::TakeMissions(section);
  ASSERT_TRUE(taken.has_value());
  ASSERT_EQ(taken->size(), 2u);
  EXPECT_EQ((*taken)[0].Id, "a");
  EXPECT_EQ((*taken)[1].Route, SignalRoute::Balanced);
  // The warnings give the position in the source array, not in the result: entry d, at index 4
  // there, has moved up to index 1 in the list taken.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[SaveService] Exploration.Network.Missions[1].Phase"), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[SaveService] Exploration.Network.Missions[2] is null"), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[SaveService] Exploration.Network.Missions[3].Attempts"), 1);
  // Taken out, so that the section's own read finds none.
  EXPECT_EQ(Engine::Json::WriteCompact(section), R"({"Network":{"Missions":[]}})");

  // Without a missions array the result is nullopt, not an empty list. The four texts break at
  // different depths: Missions is an object, Network is null, Network is absent, and the root is
  // an array.
  for (const char* text : {R"({"Network":{"Missions":{}}})", R"({"Network":null})", "{}", "[]"}) {
    Engine::Json::Value other = Engine::Json::Parse(text).Value;
    EXPECT_FALSE(ExplorationSaveData::TakeMissions(other).has_value()) << text;
  }
}

}  // namespace
}  // namespace QuarnHalvane::Core
