/*
 * Checks the save records of settlements, logistics, colonisation, assaults, alliances and the
 * world map from two sides. The first tests push fixed texts through reading and writing in both
 * profiles and expect odd numbers to survive untouched. The restore tests then build records in
 * memory, pass them to the Restored functions and expect those same kinds of oddities to be
 * repaired, with warnings counted through a log capture. Reading and repairing are thus tested as
 * separate stages, and a rule moved from one to the other would fail here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/save/alliance_save_data.h"
#include "core/save/colonisation_save_data.h"
#include "core/save/colony_logistics_save_data.h"
#include "core/save/save_record_test_support.h"
#include "core/save/settlement_save_data.h"
#include "core/save/territory_assaults_save_data.h"
#include "core/save/world_map_save_data.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::Json::Profile;
using Testing::LowerCaseNames;
using Testing::RereadAs;

// One record type with its text in each profile. "Default" is what an empty object turns into when
// read and saved again. The function member hides the record type, so that rows for different
// types fit into one vector.
struct ProfileCase {
  const char* Name;
  std::string Save;
  std::string Server;
  std::string Default;
  std::function<std::string(std::string_view, Profile)> Reread;
};

// T appears only in the address of RereadAs<T>, so it cannot be deduced and must be named at the
// call.
template <typename T>
ProfileCase CaseOf(const char* name, std::string save, std::string server, std::string defaults) {
  return ProfileCase{name, std::move(save), std::move(server), std::move(defaults), &RereadAs<T>};
}

// The texts are chosen to show where the profiles part. The save text leaves absent members out
// and writes outcomes by name; the server text writes null and the numbers 1 and 4 for "Founded"
// and "NoSite". Building kind 42 and shipment leg 7 are undefined and must come through as they
// are. 9223372036854775807 is the largest int64_t, which a detour through double would not
// preserve.
std::vector<ProfileCase> WorldPresenceCases() {
  return {
      CaseOf<SettlementSaveData>(
          "Settlement",
          R"({"SettlementId":"col_0123456789ab","SiteObjectId":-1,"Coordinate":-1,"State":1,)"
          R"("Levels":[{"Kind":0,"Level":3},{"Kind":42,"Level":1}],"QueuedKind":5,"QueueCompletesAt":1767003600,)"
          R"("PausedQueueSeconds":5,"AutoUpgradeEnabled":true,"QueueJobId":"0123456789abcdef0123456789abcdef",)"
          R"("ProducedUpTo":9223372036854775807,"Stored":[{"ResourceId":"Metal","Amount":12.5}]})",
          R"({"SettlementId":"col_0123456789ab","SiteObjectId":-1,"Coordinate":-1,"State":1,)"
          R"("Levels":[{"Kind":0,"Level":3},{"Kind":42,"Level":1}],"QueuedKind":5,"QueueCompletesAt":1767003600,)"
          R"("PausedQueueSeconds":5,"AutoUpgradeEnabled":true,"QueueJobId":"0123456789abcdef0123456789abcdef",)"
          R"("PendingHelpJobId":null,"ProducedUpTo":9223372036854775807,"Stored":[{"ResourceId":"Metal","Amount":12.5}]})",
          R"({"SiteObjectId":-1,"Coordinate":-1,"State":0,"Levels":[],"QueuedKind":-1,"QueueCompletesAt":0,)"
          R"("AutoUpgradeEnabled":false,"ProducedUpTo":0,"Stored":[]})"),
      CaseOf<ColonyLogisticsSaveData>(
          "Logistics",
          R"({"SettledTo":1767000000,"Shipments":[{"Id":"s-1","SourceSite":"site:77","SourceCoordinate":77431,)"
          R"("SettlementId":"col_1","Haulers":3,"HaulersByTier":[1,2,0,0,0,0,0,0,0,0],"Tier":2,"DepartedAt":1766999000,)"
          R"("ArrivesAt":1767001000,"Leg":2,"Cargo":[{"ResourceId":"Water","Amount":40.0}]},)"
          R"({"Id":"s-2","Haulers":0,"Tier":0,"DepartedAt":0,"ArrivesAt":0,"Leg":7,"Cargo":[]}],)"
          R"("OverCapacity":["Metal"]})",
          R"({"SettledTo":1767000000,"Shipments":[{"Id":"s-1","SourceSite":"site:77","SourceCoordinate":77431,)"
          R"("SettlementId":"col_1","Haulers":3,"HaulersByTier":[1,2,0,0,0,0,0,0,0,0],"Tier":2,"DepartedAt":1766999000,)"
          R"("ArrivesAt":1767001000,"Leg":2,"Cargo":[{"ResourceId":"Water","Amount":40.0}]},)"
          R"({"Id":"s-2","SourceSite":null,"SettlementId":null,"Haulers":0,"HaulersByTier":null,"Tier":0,)"
          R"("DepartedAt":0,"ArrivesAt":0,"Leg":7,"Cargo":[]}],"OverCapacity":["Metal"]})",
          R"({"SettledTo":0,"Shipments":[],"OverCapacity":[]})"),
      CaseOf<ColonisationSaveData>(
          "Colonisation",
          R"({"SettledTo":1767000000,"Pending":[{"PackedSettlementId":"col_2","SlotIndex":3,"TargetObjectId":1502,)"
          R"("TargetCoordinate":77431,"ArrivesAt":1767001000}],"Reports":[{"SlotIndex":1,"TargetObjectId":9,)"
          R"("TargetCoordinate":1005,"ArrivedAt":1766990000,"Outcome":"Founded","SettlementId":"col_3",)"
          R"("Coordinate":{"X":5,"Y":1}},{"SlotIndex":2,"TargetObjectId":9,"TargetCoordinate":-1,)"
          R"("ArrivedAt":1766990001,"Outcome":"NoSite"}]})",
          R"({"SettledTo":1767000000,"Pending":[{"PackedSettlementId":"col_2","SlotIndex":3,"TargetObjectId":1502,)"
          R"("TargetCoordinate":77431,"ArrivesAt":1767001000}],"Reports":[{"SlotIndex":1,"TargetObjectId":9,)"
          R"("TargetCoordinate":1005,"ArrivedAt":1766990000,"Outcome":1,"SettlementId":"col_3",)"
          R"("Coordinate":{"X":5,"Y":1}},{"SlotIndex":2,"TargetObjectId":9,"TargetCoordinate":-1,)"
          R"("ArrivedAt":1766990001,"Outcome":4,"SettlementId":null,"Coordinate":null}]})",
          R"({"SettledTo":0,"Pending":[],"Reports":[]})"),
      CaseOf<TerritoryAssaultsSaveData>(
          "Assaults",
          R"({"SettledTo":12,"Pending":[{"SlotIndex":4,"SectorColumn":7,"SectorRow":0,"TargetAllianceId":"a-9",)"
          R"("ArrivesAt":1767001000}]})",
          R"({"SettledTo":12,"Pending":[{"SlotIndex":4,"SectorColumn":7,"SectorRow":0,"TargetAllianceId":"a-9",)"
          R"("ArrivesAt":1767001000}]})",
          R"({"SettledTo":0,"Pending":[]})"),
      CaseOf<AllianceSaveData>(
          "Alliance",
          R"({"LocalDisplayName":"Halvane","AllianceId":"a-7","Rank":5,"SettledTo":1767000000,)"
          R"("Territories":[{"AllianceId":"a-7","TowerLimit":3,"Structures":[{"SectorColumn":3,"SectorRow":4,)"
          R"("IsHeadquarters":true,"PointsAccrued":10.5,"SupportTonnage":6.0,"PlacedAt":1766000000,)"
          R"("LastWorkedAt":1766999000,"State":1,"SupportUnits":[{"UnitId":"Corvette","Tier":2,"HealthyCount":2,)"
          R"("DamagedCount":1}]}]}],"Research":{"Level":2,"ActiveLevel":3,"CompletesAt":1767003600}})",
          R"({"LocalDisplayName":"Halvane","AllianceId":"a-7","Rank":5,"SettledTo":1767000000,)"
          R"("Territories":[{"AllianceId":"a-7","TowerLimit":3,"Structures":[{"SectorColumn":3,"SectorRow":4,)"
          R"("IsHeadquarters":true,"PointsAccrued":10.5,"SupportTonnage":6.0,"PlacedAt":1766000000,)"
          R"("LastWorkedAt":1766999000,"State":1,"SupportUnits":[{"UnitId":"Corvette","Tier":2,"HealthyCount":2,)"
          R"("DamagedCount":1,"Count":null}]}]}],"Research":{"Level":2,"ActiveLevel":3,"CompletesAt":1767003600}})",
          R"({"Rank":0,"SettledTo":0,"Territories":[]})"),
      CaseOf<WorldMapSaveData>(
          "WorldMap",
          R"({"Seed":41,"AlgorithmVersion":3,"PlayerColonyPacked":77431,)"
          R"("CreatureSlots":[{"ObjectId":3600,"ReadyAtTimestamp":99},null],)"
          R"("Ownership":[{"ObjectId":12,"OwnerId":"player:local","Coordinate":77431,"Kind":1}]})",
          R"({"Seed":41,"AlgorithmVersion":3,"PlayerColonyPacked":77431,)"
          R"("CreatureSlots":[{"ObjectId":3600,"ReadyAtTimestamp":99},null],)"
          R"("Ownership":[{"ObjectId":12,"OwnerId":"player:local","Coordinate":77431,"Kind":1}]})",
          R"({"Seed":0,"AlgorithmVersion":0,"PlayerColonyPacked":-1,"CreatureSlots":[],"Ownership":[]})"),
  };
}

TEST(SettlementSaveRecordsTest, EveryRecordRoundTripsInBothProfilesKeepingUndefinedNumbers) {
  for (const ProfileCase& c : WorldPresenceCases()) {
    SCOPED_TRACE(c.Name);
    // RereadAs gives "<unread>" when a member did not fit, so these comparisons also prove that
    // reading raised no issue. Going from server text back to save text shows that nulls read as
    // absent and numbered enums as their names. The lower-case pass changes member names only, not
    // values.
    EXPECT_EQ(c.Reread(c.Save, Profile::Save), c.Save);
    EXPECT_EQ(c.Reread(c.Save, Profile::Server), c.Server);
    EXPECT_EQ(c.Reread(c.Server, Profile::Save), c.Save);
    EXPECT_EQ(c.Reread(LowerCaseNames(c.Save), Profile::Save), c.Save);
    EXPECT_EQ(c.Reread("{}", Profile::Save), c.Default);
  }
}

// The computed square of a report is the target's; what the file says there is ignored.
TEST(SettlementSaveRecordsTest, AReportsCoordinateIsNeverRead) {
  // The square is worked out from the target coordinate: 2003 splits into 2003 / 1000 = 2 for Y
  // and the remainder 3 for X. The 900s in the text have no effect.
  EXPECT_EQ(
      RereadAs<ColonyExpeditionReport>(R"({"TargetCoordinate":2003,"Coordinate":{"X":900,"Y":900}})", Profile::Save),
      R"({"SlotIndex":0,"TargetObjectId":0,"TargetCoordinate":2003,"ArrivedAt":0,"Outcome":"Pending",)"
      R"("Coordinate":{"X":3,"Y":2}})");
}

TEST(SettlementRestoreTest, QueueAndPausedSecondsFollowTheQueuedKindAndState) {
  Engine::LogCapture log;
  SettlementSaveData saved;
  saved.SettlementId = "col_1";
  // State 1 is packed, the one state that may keep paused seconds. They still go in this first
  // restore, because nothing is queued.
  saved.State = 1;
  saved.QueuedKind = -1;
  saved.QueueCompletesAt = 500;
  saved.QueueJobId = "job";
  saved.PendingHelpJobId = "help";
  saved.PausedQueueSeconds = 30;
  std::optional<SettlementSaveData> restored = RestoredSettlement(saved);
  ASSERT_TRUE(restored.has_value());
  EXPECT_EQ(restored->QueuedKind, -1);
  EXPECT_EQ(restored->QueueJobId, std::nullopt);
  EXPECT_EQ(restored->PendingHelpJobId, std::nullopt);
  EXPECT_EQ(restored->PausedQueueSeconds, std::nullopt);

  // Kind 5 is defined and the settlement is packed, so the queue and its job ids stay. The
  // negative rest is raised to 0 and not removed: the raise is still pending, with no time left.
  saved.QueuedKind = 5;
  saved.PausedQueueSeconds = -5;
  restored = RestoredSettlement(saved);
  EXPECT_EQ(restored->PausedQueueSeconds, 0);
  EXPECT_EQ(restored->QueueJobId, "job");
  EXPECT_EQ(restored->PendingHelpJobId, "help");
  EXPECT_EQ(restored->QueueCompletesAt, 500);

  // Established settlements never carry paused seconds; an empty job id leaves the fresh one.
  saved.State = 0;
  saved.QueueJobId = "";
  restored = RestoredSettlement(saved);
  EXPECT_EQ(restored->PausedQueueSeconds, std::nullopt);
  EXPECT_EQ(restored->QueueJobId, std::nullopt);

  // An undefined queued kind is no queue, with its job.
  saved.QueuedKind = 11;
  saved.QueueJobId = "job";
  restored = RestoredSettlement(saved);
  EXPECT_EQ(restored->QueuedKind, -1);
  EXPECT_EQ(restored->QueueJobId, std::nullopt);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "undefined building kind 11"), 1);
  // The total over all four restores is one, so the clean-ups before this one, such as clearing a
  // job without a queue, were silent.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
}

TEST(SettlementRestoreTest, RowsOfUndefinedKindsLowLevelsAndEmptyStoresGo) {
  Engine::LogCapture log;
  SettlementSaveData saved;
  saved.SettlementId = "col_1";
  saved.State = 9;
  // Kinds 11 and -1 lie just outside the defined range, 0 and 10 on its edges. {4, 0} has a valid
  // kind but a level below 1.
  saved.Levels = {{0, 3}, {11, 2}, {-1, 2}, {4, 0}, {10, 1}};
  // Both "Metal" entries come back, in order and unmerged. Shipment cargo behaves differently, as
  // the test after this one shows.
  saved.Stored = {{"Metal", 5}, {"Water", 0}, {"", 3}, {std::nullopt, 3}, {"Ionex", -1}, {"Metal", 2}};
  const std::optional<SettlementSaveData> restored = RestoredSettlement(saved);
  ASSERT_TRUE(restored.has_value());
  EXPECT_EQ(restored->State, 0);
  EXPECT_EQ(restored->Levels, (std::vector<SettlementBuildingSaveData>{{0, 3}, {10, 1}}));
  EXPECT_EQ(restored->Stored, (std::vector<SettlementStoreSaveData>{{"Metal", 5}, {"Metal", 2}}));
  // One warning for state 9 and one each for kinds 11 and -1. The row with level 0 and the four
  // dropped store entries add none.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 3);

  // An absent id and an empty one are equally useless for finding the settlement again, so neither
  // gives a record.
  for (const std::optional<std::string>& id : {std::optional<std::string>(), std::optional<std::string>("")}) {
    saved.SettlementId = id;
    EXPECT_FALSE(RestoredSettlement(saved).has_value());
  }
}

TEST(ShipmentRestoreTest, TiersOnlyWhenAllTenAndCargoMergedByResource) {
  Engine::LogCapture log;
  ShipmentSaveData saved;
  saved.Id = "s-1";
  // Nine entries are one short of the ten tiers. The list is then dropped whole, not padded with a
  // zero.
  saved.HaulersByTier = std::vector<int32_t>(9, 1);
  saved.Leg = 3;
  // Amounts that are not above 0 are left out before merging. Metal adds up to 5 + 2.5 = 7.5,
  // while Ionex stays at 1, since the -3 is skipped and not subtracted.
  saved.Cargo = {{"Metal", 5}, {"Water", 0}, {"", 4}, {"Metal", 2.5}, {"Ionex", 1}, {"Ionex", -3}};
  ShipmentSaveData restored = RestoredShipment(saved);
  EXPECT_EQ(restored.HaulersByTier, std::nullopt);
  EXPECT_EQ(restored.Leg, 0);
  EXPECT_EQ(restored.Cargo, (std::vector<SettlementStoreSaveData>{{"Metal", 7.5}, {"Ionex", 1}}));
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "undefined leg 3"), 1);

  // Ten entries, so the list is kept as it is, zeros included. Leg 2 is defined and stays, where 3
  // became 0 above.
  saved.HaulersByTier = std::vector<int32_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 4};
  saved.Leg = 2;
  restored = RestoredShipment(saved);
  EXPECT_EQ(restored.HaulersByTier, saved.HaulersByTier);
  EXPECT_EQ(restored.Leg, 2);
}

TEST(AllianceRestoreTest, MembershipResearchAndSupportTonnage) {
  Engine::LogCapture log;
  // The transparent comparator std::less<> lets find() take the string_view directly, without
  // building a std::string for it.
  const std::map<std::string, double, std::less<>> tonnage{{"Corvette", 2}, {"Frigate", 5}};
  // Holds the map by reference, so the map must outlive it. An unknown unit gives nullopt, which
  // is not the same answer as a tonnage of 0.
  const UnitTonnageLookup lookup = [&tonnage](std::string_view id) -> std::optional<double> {
    const auto found = tonnage.find(id);
    return found == tonnage.end() ? std::nullopt : std::optional<double>(found->second);
  };
  AllianceSaveData saved;
  // An empty id means no membership, so the rank 3 set next must not survive the restore.
  saved.AllianceId = "";
  saved.Rank = 3;
  // Level 2 with level 4 in progress skips a step. The reached level is kept, but the active level
  // and its completion time are reset to 0.
  saved.Research = AllianceResearchSaveData{2, 4, 1767003600};
  TerritoryStructureSaveData tower;
  tower.State = 6;
  // A value that cannot come from the units below, so the test notices if the saved number is kept
  // instead of being worked out again.
  tower.SupportTonnage = 999;
  auto unit = [](const char* id, int32_t healthy, int32_t damaged) {
    FleetUnitEntry entry;
    entry.UnitId = id;
    entry.HealthyCount = healthy;
    entry.DamagedCount = damaged;
    return entry;
  };
  tower.SupportUnits = {unit("Corvette", 3, 1), unit("Ghost", 10, 0), unit("Frigate", 0, 2)};
  // Only the first territory names an alliance. The other two, with an empty and an absent id, are
  // dropped.
  saved.Territories = {AllianceTerritorySaveData{"a-9", 2, {tower}}, AllianceTerritorySaveData{"", 2, {}},
                       AllianceTerritorySaveData{std::nullopt, 2, {}}};

  AllianceSaveData restored = RestoredAlliance(saved, lookup);
  EXPECT_EQ(restored.Rank, 0);
  EXPECT_EQ(restored.Research, (AllianceResearchSaveData{2, 0, 0}));
  ASSERT_EQ(restored.Territories.size(), 1u);
  // Healthy and damaged units both count: (3 + 1) corvettes at 2 make 8 and (0 + 2) frigates at 5
  // make 10, together 18. The ten "Ghost" units have no known tonnage and add nothing.
  EXPECT_EQ(restored.Territories[0].Structures[0].SupportTonnage, 2 * 4 + 5 * 2);
  EXPECT_EQ(restored.Territories[0].Structures[0].State, 0);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "undefined state 6"), 1);

  saved.AllianceId = "a-7";
  // Level 7 is brought down to 4, and the research of level 8 is cancelled with it. The next case,
  // level 3 with 4 in progress, is a proper next step and passes unchanged, completion time
  // included.
  saved.Research = AllianceResearchSaveData{7, 8, 5};
  restored = RestoredAlliance(saved, lookup);
  EXPECT_EQ(restored.Rank, 3);
  EXPECT_EQ(restored.Research, (AllianceResearchSaveData{4, 0, 0}));
  saved.Research = AllianceResearchSaveData{3, 4, 5};
  EXPECT_EQ(RestoredAlliance(saved, lookup).Research, (AllianceResearchSaveData{3, 4, 5}));

  // The alliance id is valid by now, so the 0 comes from the undefined rank itself and not from
  // missing membership, as it did in the first restore.
  saved.Rank = 6;
  EXPECT_EQ(RestoredAlliance(saved, lookup).Rank, 0);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "Undefined alliance rank 6"), 1);
}

}  // namespace
}  // namespace QuarnHalvane::Core
