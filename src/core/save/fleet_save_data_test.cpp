/*
 * Checks the fleet records against exact JSON text and the lookup and progress methods against
 * small tables of cases. One table pairs each record with a fully filled text and the text of a
 * new record, and a single test runs them all through reading and writing. The other tests cover
 * what that table cannot show: nulls, computed members, arrays that replace older contents,
 * duplicate lines and extreme timestamps. Since texts are compared whole, a changed key, order or
 * default shows up as a failure here.
 */
#include "core/save/fleet_save_data.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/save/save_record_test_support.h"

namespace QuarnHalvane::Core {
namespace {

using Testing::LowerCaseNames;
using Testing::RoundTripOf;
using Testing::SaveText;

// Takes an optional id so that a test can also build a line with none. LegacyCount is left unset.
UnitInventoryEntry Line(std::optional<std::string> unit, int32_t tier, int32_t ready, int32_t damaged = 0) {
  UnitInventoryEntry line;
  line.UnitId = std::move(unit);
  line.Tier = tier;
  line.ReadyCount = ready;
  line.DamagedCount = damaged;
  return line;
}

// In each case the first text sets the record's members and the second is what an untouched record
// writes. Optional members such as UnitId or Travel are therefore missing from the second text. A
// new field has to be added to the first text, and to the second unless it is an optional left
// unset.
std::vector<Testing::RoundTripCase> FleetCases() {
  return {
      RoundTripOf<UnitInventoryEntry>("UnitInventoryEntry",
                                      R"({"UnitId":"Corvette","Tier":3,"ReadyCount":5,"DamagedCount":2,"Count":9})",
                                      R"({"Tier":1,"ReadyCount":0,"DamagedCount":0})"),
      RoundTripOf<FleetInventoryEntry>("FleetInventoryEntry", R"({"UnitId":"Scout","Tier":2,"Count":4})",
                                       R"({"Tier":1,"Count":0})"),
      RoundTripOf<FleetTemplateSaveData>("FleetTemplateSaveData",
                                         R"({"Name":"Raid","Entries":[{"UnitId":"Scout","Tier":1,"Count":3}]})",
                                         R"({"Entries":[]})"),
      RoundTripOf<ActiveFleetSaveData>(
          "ActiveFleetSaveData",
          R"({"Entries":[{"UnitId":"Scout","Tier":1,"Count":3}],"AssignedCaptainId":"CAP_A02","IsEmpty":false})",
          R"({"Entries":[],"IsEmpty":true})"),
      RoundTripOf<TierUnlockEntry>("TierUnlockEntry", R"({"UnitId":"Scout","HighestTier":7})", R"({"HighestTier":1})"),
      RoundTripOf<FleetUnitEntry>("FleetUnitEntry",
                                  R"({"UnitId":"Scout","Tier":4,"HealthyCount":6,"DamagedCount":1,"Count":2})",
                                  R"({"Tier":1,"HealthyCount":0,"DamagedCount":0})"),
      RoundTripOf<FleetCargo>("FleetCargo", R"({"Metal":1,"Ionex":2,"Crystal":3,"Water":4})",
                              R"({"Metal":0,"Ionex":0,"Crystal":0,"Water":0})"),
      RoundTripOf<FleetTravelSaveData>(
          "FleetTravelSaveData",
          R"({"OriginX":12.5,"OriginY":3.0,"DestinationX":400.25,"DestinationY":1.5,"TargetPacked":400400,)"
          R"("TargetKind":"ExplorationSignal","TargetObjectId":17,"TargetOwnerId":"p-9","StartedAt":1000,"ArrivesAt":1600,)"
          R"("ExplorationPreparationSeconds":20,"FluxSpent":30,"Disposition":"DepositMissionOutcome"})",
          R"({"OriginX":0.0,"OriginY":0.0,"DestinationX":0.0,"DestinationY":0.0,"TargetPacked":-1,"TargetObjectId":0,)"
          R"("StartedAt":0,"ArrivesAt":0,"ExplorationPreparationSeconds":-1,"FluxSpent":0,"Disposition":"PreserveAllocation"})"),
      RoundTripOf<FleetSlotSaveData>(
          "FleetSlotSaveData",
          R"({"SlotIndex":3,"State":"Returning","Entries":[{"UnitId":"Scout","Tier":1,"HealthyCount":2,"DamagedCount":0}],)"
          R"("AssignedCaptainId":"CAP_B01","Cargo":{"Metal":5,"Ionex":0,"Crystal":0,"Water":1},)"
          R"("SalvageCargo":{"Metal":9,"Ionex":0,"Crystal":0,"Water":0},)"
          R"("Travel":{"OriginX":1.0,"OriginY":2.0,"DestinationX":3.0,"DestinationY":4.0,"TargetPacked":5,"TargetObjectId":0,)"
          R"("StartedAt":10,"ArrivesAt":20,"ExplorationPreparationSeconds":-1,"FluxSpent":0,"Disposition":"PreserveAllocation"}})",
          R"({"SlotIndex":0,"State":"Empty","Entries":[]})"),
      RoundTripOf<FleetSaveData>(
          "FleetSaveData",
          R"({"Inventory":[{"UnitId":"Scout","Tier":1,"ReadyCount":4,"DamagedCount":1}],)"
          R"("Templates":[{"Name":"T","Entries":[]}],"Slots":[{"SlotIndex":0,"State":"Allocated","Entries":[]}],)"
          R"("ActiveFleet":{"Entries":[],"IsEmpty":true},"UnlockedTiers":[{"UnitId":"Scout","HighestTier":2}]})",
          R"({"Inventory":[],"Templates":[],"Slots":[],"ActiveFleet":{"Entries":[],"IsEmpty":true},"UnlockedTiers":[]})"),
  };
}

// Every member is written under its key in the listed order, read back (whatever the case of
// the names), and a new record writes its defaults.
TEST(FleetSaveDataTest, EveryRecordRoundTripsWithItsKeysAndDefaults) {
  for (const auto& c : FleetCases()) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Reread(c.Written), c.Written);
    // The lower-case pass changes the names in the input only; the output must still carry the
    // keys in their proper case.
    if (c.CaseBlind) {
      EXPECT_EQ(c.Reread(LowerCaseNames(c.Written)), c.Written);
    }
    // An empty object sets nothing, so what comes back is the defaults of the struct.
    EXPECT_EQ(c.Reread("{}"), c.Default);
  }
}

// Feeds in nulls and derived values, then checks both the members and the text written afterwards.
TEST(FleetSaveDataTest, NullsKeepDefaultsAndComputedMembersAreNotRead) {
  FleetUnitEntry unit;
  ASSERT_TRUE(Engine::Json::FromJsonText(
                  R"({"Tier":null,"HealthyCount":2,"DamagedCount":3,"TotalCount":99,"Count":null})", unit)
                  .ok);
  EXPECT_EQ(unit.Tier, 1);
  // 2 healthy and 3 damaged make 5; the 99 in the text has no field to land in and is dropped.
  EXPECT_EQ(unit.TotalCount(), 5);
  EXPECT_FALSE(unit.LegacyCount.has_value());
  EXPECT_EQ(SaveText(unit).find("TotalCount"), std::string::npos);

  // The two large loads alone make 4,000,000,000, beyond the int32 limit of 2,147,483,647, so a
  // sum in 32 bits would fail here.
  FleetCargo cargo{.Metal = 2'000'000'000, .Ionex = 2'000'000'000, .Crystal = 1, .Water = 1};
  EXPECT_EQ(cargo.Total(), 4'000'000'002);
  EXPECT_EQ(SaveText(cargo).find("Total"), std::string::npos);

  ActiveFleetSaveData active;
  ASSERT_TRUE(Engine::Json::FromJsonText(R"({"IsEmpty":false})", active).ok);
  // The text claimed the fleet was not empty, but Entries has no lines, so true is written.
  EXPECT_EQ(SaveText(active), R"({"Entries":[],"IsEmpty":true})");

  FleetTravelSaveData leg;
  // Enums are also read from their numbers, here 1 for the second disposition, while a null leaves
  // the optional kind unset.
  ASSERT_TRUE(Engine::Json::FromJsonText(R"({"TargetKind":null,"Disposition":1})", leg).ok);
  EXPECT_FALSE(leg.Kind.has_value());
  EXPECT_EQ(leg.Disposition, ReturnDisposition::DepositMissionOutcome);
  ASSERT_TRUE(Engine::Json::FromJsonText(R"({"TargetKind":4})", leg).ok);
  EXPECT_EQ(leg.Kind, TargetKind::Colony);
  // Read as the number 4, the kind is still written by name.
  EXPECT_NE(SaveText(leg).find(R"("TargetKind":"Colony")"), std::string::npos);
}

TEST(FleetSaveDataTest, APresentArrayReplacesTheOneHeld) {
  FleetSaveData fleet;
  fleet.Inventory.push_back(Line("Old", 1, 1));
  // The new line also leaves out its tier and counts, which a line may do, as they have defaults.
  ASSERT_TRUE(Engine::Json::FromJsonText(R"({"Inventory":[{"UnitId":"New"}]})", fleet).ok);
  // One line, not two: the array in the text takes the place of "Old" and is not appended to it.
  ASSERT_EQ(fleet.Inventory.size(), 1u);
  EXPECT_EQ(fleet.Inventory[0].UnitId, "New");
}

TEST(FleetSaveDataTest, LookupsTakeTheFirstMatchingLine) {
  FleetSaveData fleet;
  // The third line repeats Scout at tier 1 with 50 ready, so adding duplicates together would give
  // 54 ready where 4 is expected. The last line has no id and must stay out of reach.
  fleet.Inventory = {Line("Scout", 1, 4, 2), Line("Scout", 2, 1), Line("Scout", 1, 50), Line(std::nullopt, 1, 8)};
  fleet.UnlockedTiers = {{.UnitId = "Scout", .HighestTier = 3}, {.UnitId = "Scout", .HighestTier = 9}};
  struct Case {
    const char* unit;
    int32_t tier;
    int32_t ready;
    int32_t damaged;
  };
  // The last three cases are misses: a tier not held, an id in the wrong case, and an empty id,
  // which must not pick up the 8 units of the line without an id.
  for (const Case& c : std::vector<Case>{
           {"Scout", 1, 4, 2}, {"Scout", 2, 1, 0}, {"Scout", 3, 0, 0}, {"scout", 1, 0, 0}, {"", 1, 0, 0}}) {
    SCOPED_TRACE(std::string(c.unit) + " " + std::to_string(c.tier));
    EXPECT_EQ(fleet.ReadyOf(c.unit, c.tier), c.ready);
    EXPECT_EQ(fleet.DamagedOf(c.unit, c.tier), c.damaged);
    EXPECT_EQ(fleet.OwnedOf(c.unit, c.tier), c.ready + c.damaged);
  }
  // Comparing addresses shows that the first line itself is returned, neither a copy nor the later
  // duplicate.
  EXPECT_EQ(fleet.Find("Scout", 1), &fleet.Inventory[0]);
  // The first unlock line wins even though the second holds the higher tier, 9.
  EXPECT_EQ(fleet.UnlockedTierOf("Scout"), 3);
  EXPECT_EQ(fleet.UnlockedTierOf("Corvette"), 1);
}

TEST(FleetSaveDataTest, ProgressOfALegIsClampedAndShortLegsAreDone) {
  struct Case {
    int64_t started;
    int64_t arrives;
    int64_t now;
    double progress;
  };
  // A leg from 0 to 1 is just long enough to be measured, so at time 0 it is at 0.0 and not done.
  // The last case spans the whole int64 range: as doubles the span is 2^64 and the elapsed part
  // 2^63, which gives 0.5, where an integer subtraction would overflow.
  const std::vector<Case> cases{
      {100, 200, 150, 0.5}, {100, 200, 50, 0.0}, {100, 200, 250, 1.0},           {100, 100, 0, 1.0},
      {100, 50, 75, 1.0},   {0, 1, 0, 0.0},      {INT64_MIN, INT64_MAX, 0, 0.5},
  };
  for (const Case& c : cases) {
    FleetTravelSaveData leg;
    leg.StartedAt = c.started;
    leg.ArrivesAt = c.arrives;
    EXPECT_DOUBLE_EQ(leg.ProgressAt(c.now), c.progress) << c.started << ".." << c.arrives << " at " << c.now;
  }
}

}  // namespace
}  // namespace QuarnHalvane::Core
