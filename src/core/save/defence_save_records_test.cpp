/*
 * Tests the save records around defence and plunder in two stages: their JSON form, and the
 * clean-up that follows loading. The first tests reread sample texts in the save and server
 * profiles and count the issues raised by damaged ones. The others build records in memory and
 * check how the economy is captured, how the plunder ledger counts and prunes, and how each
 * restore function repairs bad values. Expected texts are compared in full, so member order,
 * number format and enum form are all part of what is checked.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/modifiers/production_modifier.h"
#include "core/save/colony_defense_save_data.h"
#include "core/save/colony_pvp_economy.h"
#include "core/save/debris_save_data.h"
#include "core/save/defense_repair_save_data.h"
#include "core/save/garrison_save_data.h"
#include "core/save/plunder_ledger_save_data.h"
#include "core/save/recovery_protection_save_data.h"
#include "core/save/save_record_test_support.h"
#include "core/save/shield_save_data.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::Json::Profile;
using Testing::LowerCaseNames;
using Testing::RereadAs;

// Save and Server are two spellings of one record, and Default is what an empty object turns into
// when it is read and written in the save profile. Reread hides the record's type, so different
// records can share one list.
struct ProfileCase {
  const char* Name;
  std::string Save;    // the save profile's text
  std::string Server;  // the same record in the server profile
  std::string Default;
  std::function<std::string(std::string_view, Profile)> Reread;
  bool CaseBlind = true;  // false where member names are data (map keys)
};

// T cannot be deduced from the arguments, so each call names it. It picks the RereadAs instance
// whose address is stored in the case.
template <typename T>
ProfileCase CaseOf(const char* name, std::string save, std::string server, std::string defaults,
                   bool caseBlind = true) {
  return ProfileCase{name, std::move(save), std::move(server), std::move(defaults), &RereadAs<T>, caseBlind};
}

// The samples show where the profiles differ. The save profile omits null members and writes enums
// by name; the server profile writes the nulls and uses numbers, so "Barrier" becomes 2. Null list
// elements stay in both, since dropping them is left to the restore step. The largest int64
// appears as an end time to show that it survives without rounding.
std::vector<ProfileCase> DefenceCases() {
  return {
      CaseOf<ShieldSaveData>(
          "Shield",
          R"({"ExpiresAt":9223372036854775807,"CooldownUntil":1700086400,"NewPlayerProtectionUntil":1700172800})",
          R"({"ExpiresAt":9223372036854775807,"CooldownUntil":1700086400,"NewPlayerProtectionUntil":1700172800})",
          R"({"ExpiresAt":0,"CooldownUntil":0,"NewPlayerProtectionUntil":0})"),
      CaseOf<RecoveryProtectionSaveData>("Recovery", R"({"ProtectedUntil":1767003600})",
                                         R"({"ProtectedUntil":1767003600})", R"({"ProtectedUntil":0})"),
      CaseOf<PlunderLedgerSaveData>(
          "PlunderLedger",
          R"({"Entries":[{"AttackerOwnerId":"player:local","DefenderOwnerId":"npc:7","DayKey":20450,)"
          R"("SuccessfulPlunders":2},{"DayKey":20450,"SuccessfulPlunders":1},null]})",
          R"({"Entries":[{"AttackerOwnerId":"player:local","DefenderOwnerId":"npc:7","DayKey":20450,)"
          R"("SuccessfulPlunders":2},{"AttackerOwnerId":null,"DefenderOwnerId":null,"DayKey":20450,)"
          R"("SuccessfulPlunders":1},null]})",
          R"({"Entries":[]})"),
      CaseOf<ColonyDefenseSaveData>(
          "Defense",
          R"({"CommandCentreCurrentHealth":1200.5,"BarrierCurrentHealth":-1.0,"TowerCurrentHealth":[0.0,-1.0,3.25,-1.0]})",
          R"({"CommandCentreCurrentHealth":1200.5,"BarrierCurrentHealth":-1.0,"TowerCurrentHealth":[0.0,-1.0,3.25,-1.0]})",
          R"({"CommandCentreCurrentHealth":-1.0,"BarrierCurrentHealth":-1.0,"TowerCurrentHealth":[]})"),
      CaseOf<DefenseRepairSaveData>(
          "DefenseRepair",
          R"({"Target":"Barrier","TowerIndex":0,"RepairAmountHealth":420.5,"StartedAt":1766999000,)"
          R"("CompletesAt":1767002600,"Cost":[{"ResourceId":"Metal","Amount":150.0},{"Amount":2.5}],)"
          R"("EnergyCommitment":0.0,"EnergyStalled":true,"IsActive":true})",
          R"({"Target":2,"TowerIndex":0,"RepairAmountHealth":420.5,"StartedAt":1766999000,)"
          R"("CompletesAt":1767002600,"Cost":[{"ResourceId":"Metal","Amount":150.0},{"ResourceId":null,"Amount":2.5}],)"
          R"("EnergyCommitment":0.0,"EnergyStalled":true,"IsActive":true})",
          R"({"Target":"None","TowerIndex":0,"RepairAmountHealth":0.0,"StartedAt":0,"CompletesAt":0,"Cost":[],)"
          R"("EnergyCommitment":-1.0,"EnergyStalled":false,"IsActive":false})"),
      CaseOf<GarrisonSaveData>(
          "Garrison",
          R"({"Entries":[{"UnitId":"Corvette","Tier":2,"Count":8},null],"AssignedCaptainIds":["CAP_A01",null,""]})",
          R"({"Entries":[{"UnitId":"Corvette","Tier":2,"Count":8},null],"AssignedCaptainIds":["CAP_A01",null,""]})",
          R"({"Entries":[],"AssignedCaptainIds":[]})"),
      CaseOf<DebrisSaveData>(
          "Debris",
          R"({"Fields":[{"Id":2147483647,"Packed":999999,"SpawnedAt":1766990000,"ExpiresAt":1767090000,)"
          R"("RemainingMetal":500,"RemainingIonex":3,"RemainingCrystal":12},null],"NextId":4})",
          R"({"Fields":[{"Id":2147483647,"Packed":999999,"SpawnedAt":1766990000,"ExpiresAt":1767090000,)"
          R"("RemainingMetal":500,"RemainingIonex":3,"RemainingCrystal":12},null],"NextId":4})",
          R"({"Fields":[],"NextId":1})"),
      CaseOf<ColonyPvpEconomy>(
          "ColonyPvpEconomy",
          R"({"CapturedAt":1767000000,"StableEnergy":true,"NetPerHour":{"Metal":120.5,"Ionex":0.0,"Water":-3.0,)"
          R"("EnergyCrystal":7.0},"Capacity":{"Metal":50000.0,"Ionex":1.0,"Water":2.0,"EnergyCrystal":3.0},)"
          R"("Modifiers":[{"SourceId":"research:armour","Multiplier":1.25,"EndTimestamp":9223372036854775807,)"
          R"("StartTimestamp":0,"Target":"UnitDefense","Operation":"Multiplicative","Scope":{"unitFamily":"Ship",)"
          R"("shipClass":"Guardian","minTier":2,"maxTier":0,"excludeShipClasses":["Civilian"]}}]})",
          R"({"CapturedAt":1767000000,"StableEnergy":true,"NetPerHour":{"Metal":120.5,"Ionex":0.0,"Water":-3.0,)"
          R"("EnergyCrystal":7.0},"Capacity":{"Metal":50000.0,"Ionex":1.0,"Water":2.0,"EnergyCrystal":3.0},)"
          R"("Modifiers":[{"SourceId":"research:armour","Multiplier":1.25,"EndTimestamp":9223372036854775807,)"
          R"("StartTimestamp":0,"Target":8,"ResourceId":null,"Operation":1,"Scope":{"unitFamily":1,)"
          R"("shipClass":2,"minTier":2,"maxTier":0,"excludeShipClasses":[4]}}]})",
          R"({"CapturedAt":0,"StableEnergy":false,"NetPerHour":{},"Capacity":{},"Modifiers":[]})",
          Testing::KeysAreData),
  };
}

TEST(DefenceSaveRecordsTest, EveryRecordRoundTripsInBothProfiles) {
  for (const ProfileCase& c : DefenceCases()) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Reread(c.Save, Profile::Save), c.Save);
    EXPECT_EQ(c.Reread(c.Save, Profile::Server), c.Server);
    // Reading the server text back needs enum numbers to be accepted as well as names, and its
    // explicit nulls must disappear again from the save text.
    EXPECT_EQ(c.Reread(c.Server, Profile::Save), c.Save);
    if (c.CaseBlind) {
      // Lower-casing would also change map keys, which are data and match exactly, so cases with
      // such keys skip this check.
      EXPECT_EQ(c.Reread(LowerCaseNames(c.Save), Profile::Save), c.Save);
    }
    EXPECT_EQ(c.Reread("{}", Profile::Save), c.Default);
  }
}

// Whatever the file says, the job's target decides whether it runs.
TEST(DefenceSaveRecordsTest, RepairActivityIsWrittenButNeverRead) {
  // The text says false, yet true is written because the target is a tower. The default case of
  // the same record shows the reverse: target "None" gives false.
  EXPECT_EQ(RereadAs<DefenseRepairSaveData>(R"({"Target":"Tower","TowerIndex":3,"IsActive":false})", Profile::Save),
            R"({"Target":"Tower","TowerIndex":3,"RepairAmountHealth":0.0,"StartedAt":0,"CompletesAt":0,"Cost":[],)"
            R"("EnergyCommitment":-1.0,"EnergyStalled":false,"IsActive":true})");
}

// A damaged section must not pass as a good one: the save service turns these issues into an
// unusable save.
TEST(DefenceSaveRecordsTest, WrongTypesAndUnknownTargetsAreReported) {
  // Each lambda reads the text into its own record type and returns only the number of issues,
  // which gives the six cases a common signature.
  const struct {
    const char* name;
    std::function<std::size_t(std::string_view)> issues;
    const char* text;
  } cases[] = {
      {"unknown target",
       [](std::string_view t) {
         DefenseRepairSaveData r;
         return Engine::Json::FromJsonText(t, r).Issues.size();
       },
       R"({"Target":"Gate"})"},
      {"target of another case",
       [](std::string_view t) {
         DefenseRepairSaveData r;
         return Engine::Json::FromJsonText(t, r).Issues.size();
       },
       R"({"Target":"tower"})"},
      {"shield end as text",
       [](std::string_view t) {
         ShieldSaveData r;
         return Engine::Json::FromJsonText(t, r).Issues.size();
       },
       R"({"ExpiresAt":"soon"})"},
      {"ledger entries as an object",
       [](std::string_view t) {
         PlunderLedgerSaveData r;
         return Engine::Json::FromJsonText(t, r).Issues.size();
       },
       R"({"Entries":{}})"},
      {"count beyond int32",
       [](std::string_view t) {
         GarrisonSaveData r;
         return Engine::Json::FromJsonText(t, r).Issues.size();
       },
       R"({"Entries":[{"UnitId":"a","Count":3000000000}]})"},
      {"tower health as text",
       [](std::string_view t) {
         ColonyDefenseSaveData r;
         return Engine::Json::FromJsonText(t, r).Issues.size();
       },
       R"({"TowerCurrentHealth":["full"]})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The name is wrapped in a string_view to compare characters; comparing the two const char
    // pointers would compare addresses.
    const bool caseBlindName = std::string_view(c.name) == "target of another case";
    // Enum names match ignoring case like member names; every other case is an issue.
    EXPECT_EQ(c.issues(c.text), caseBlindName ? 0u : 1u);
  }
}

// The server reads the four resources in their fixed order, and scoped bonuses (research's
// unit bonuses) must reach it with their scope.
TEST(ColonyPvpEconomyTest, CaptureFillsTheFourResourcesInOrderWithEveryModifier) {
  ModifierScope ships;
  ships.unitFamily = UnitFamily::Ship;
  const std::vector<ProductionModifier> modifiers{
      ProductionModifier("research:hull", 1.1f, 5000, ModifierTarget::UnitHealth, "", ModifierOperation::Additive,
                         ships),
      ProductionModifier("boost:metal", -2.0f, 5000, ModifierTarget::ResourceProduction, "Metal",
                         ModifierOperation::Additive)};
  // Water has no known rate here. The expected text shows it as 0.0, so a missing rate still
  // leaves an entry and all four resources are present.
  const auto net = [](std::string_view id) -> std::optional<double> {
    if (id == "Water") return std::nullopt;
    return id == "Metal" ? 12.5 : 1.0;
  };
  const auto capacity = [](std::string_view id) { return id == "EnergyCrystal" ? 400.0 : 100.0; };
  // The boost's multiplier of -2 comes out as 0.0 in the expected text, and both modifiers keep
  // their order. The request of 100 with a shortfall of 10 is still a stable grid.
  const ColonyPvpEconomy economy = ColonyPvpEconomy::Capture(1767000000, 100, 10, modifiers, net, capacity);
  EXPECT_EQ(Testing::SaveText(economy),
            R"({"CapturedAt":1767000000,"StableEnergy":true,)"
            R"("NetPerHour":{"Metal":12.5,"Ionex":1.0,"Water":0.0,"EnergyCrystal":1.0},)"
            R"("Capacity":{"Metal":100.0,"Ionex":100.0,"Water":100.0,"EnergyCrystal":400.0},)"
            R"("Modifiers":[{"SourceId":"research:hull","Multiplier":1.1,"EndTimestamp":5000,"StartTimestamp":0,)"
            R"("Target":"UnitHealth","Operation":"Additive","Scope":{"unitFamily":"Ship","shipClass":"Any",)"
            R"("minTier":0,"maxTier":0,"excludeShipClasses":[]}},{"SourceId":"boost:metal","Multiplier":0.0,)"
            R"("EndTimestamp":5000,"StartTimestamp":0,"Target":"ResourceProduction","ResourceId":"Metal",)"
            R"("Operation":"Additive","Scope":{"unitFamily":"Any","shipClass":"Any","minTier":0,"maxTier":0,)"
            R"("excludeShipClasses":[]}}]})");

  // For a request of 100, a shortfall of exactly 10 is stable and 10.000001 is not, so the limit
  // itself is included. A request of zero or less counts as stable, even beside a shortfall of 5.
  const struct {
    double requested;
    double shortfall;
    bool stable;
  } grids[] = {{0, 5, true}, {-1, 0, true}, {100, 10, true}, {100, 10.000001, false}, {100, 0, true}};
  for (const auto& grid : grids) {
    SCOPED_TRACE(grid.shortfall);
    EXPECT_EQ(ColonyPvpEconomy::Capture(0, grid.requested, grid.shortfall, {}, net, capacity).StableEnergy,
              grid.stable);
  }
}

TEST(PlunderLedgerTest, DayKeysFollowTheUtcDayAndNeverForTimesBeforeOne) {
  // A day has 86,400 seconds, so 86,399 is the last second of day 0. The time 1,767,000,000 is
  // 20,451 full days and 33,600 seconds. Plain division would give -1 for -86,401, but times
  // before the epoch all belong to day 0.
  const std::array<std::pair<int64_t, int64_t>, 6> cases{
      {{0, 0}, {1, 0}, {86'399, 0}, {86'400, 1}, {-86'401, 0}, {1'767'000'000, 20'451}}};
  for (const auto& [time, day] : cases) {
    SCOPED_TRACE(time);
    EXPECT_EQ(PlunderLedgerSaveData::DayKeyOf(time), day);
  }
}

// The ids are optional so that a test can build an entry with one missing, as a damaged save might
// hold it.
PlunderLedgerEntry Entry(std::optional<std::string> attacker, std::optional<std::string> defender, int64_t day,
                         int32_t count) {
  return PlunderLedgerEntry{std::move(attacker), std::move(defender), day, count};
}

TEST(PlunderLedgerTest, PruneKeepsTodaysCompleteEntriesInTheirOrder) {
  PlunderLedgerSaveData ledger;
  ledger.Entries = {Entry("a", "d", 9, 1), Entry("b", "d", 10, 2),          std::nullopt,
                    Entry("a", "", 10, 3), Entry(std::nullopt, "d", 10, 4), Entry("c", "d", 10, 5),
                    Entry("a", "d", 11, 6)};
  // Only day 10 survives: the entries of day 9 and of the later day 11 both go. The null row and
  // the two entries lacking an attacker or defender go as well, which leaves "b" before "c" as
  // they were saved.
  ledger.Prune(10);
  EXPECT_EQ(ledger.Entries,
            (std::vector<std::optional<PlunderLedgerEntry>>{Entry("b", "d", 10, 2), Entry("c", "d", 10, 5)}));
}

TEST(PlunderLedgerTest, CountForMatchesTheFirstEntryOfTheDayExactly) {
  PlunderLedgerSaveData ledger;
  // Two entries share the pair and day 10. The first one's 2 is expected, neither the later 5 nor
  // the sum of 7. The last entry has empty ids, and a query with empty ids must still give 0.
  ledger.Entries = {std::nullopt, Entry("a", "d", 9, 7), Entry("a", "d", 10, 2), Entry("a", "d", 10, 5),
                    Entry("", "", 10, 9)};
  const struct {
    const char* attacker;
    const char* defender;
    int64_t day;
    int32_t count;
  } cases[] = {
      {"a", "d", 10, 2}, {"a", "d", 9, 7}, {"A", "d", 10, 0}, {"a", "D", 10, 0},
      {"a", "d", 11, 0}, {"", "", 10, 0},  {"a", "", 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.attacker) + "/" + c.defender);
    EXPECT_EQ(ledger.CountFor(c.attacker, c.defender, c.day), c.count);
  }
  EXPECT_EQ(PlunderLedgerSaveData{}.CountFor("a", "d", 10), 0);
}

TEST(DefenceRestoreTest, ProtectionBeforeTheEpochEnds) {
  // The smallest int64 is included because later arithmetic on it could overflow; like -5 it
  // becomes 0, while the positive 1700 is left alone.
  const ShieldSaveData shield = RestoredShield(ShieldSaveData{-5, std::numeric_limits<int64_t>::min(), 1700});
  EXPECT_EQ(shield, (ShieldSaveData{0, 0, 1700}));
  EXPECT_EQ(RestoredProtectedUntil(RecoveryProtectionSaveData{-1}), 0);
  EXPECT_EQ(RestoredProtectedUntil(RecoveryProtectionSaveData{1767003600}), 1767003600);
}

TEST(DefenceRestoreTest, TowersTheSaveDoesNotListAreAtFullHealth) {
  ColonyDefenseSaveData defense;
  defense.TowerCurrentHealth = {40.5, 0};
  // The value -1 marks full health, as in the record's defaults, so it fills the two missing
  // places. The saved 0 is a real reading and must not be turned into -1.
  EXPECT_EQ(RestoredTowerHealth(defense), (std::array<double, 4>{40.5, 0, -1, -1}));
  defense.TowerCurrentHealth = {1, 2, 3, 4, 5};
  // There are four tower places, so the fifth saved value is ignored.
  EXPECT_EQ(RestoredTowerHealth(defense), (std::array<double, 4>{1, 2, 3, 4}));
}

TEST(DefenceRestoreTest, RepairWithoutATargetIsNoRepairAndAnUnknownCommitmentComesFromTheTable) {
  EXPECT_FALSE(RestoredDefenseRepair(std::nullopt, 25).has_value());
  DefenseRepairSaveData job;
  // A commitment alone does not make a repair: the target still has its default, so the result is
  // empty.
  job.EnergyCommitment = 12;
  EXPECT_FALSE(RestoredDefenseRepair(job, 25).has_value());

  job.Target = DefenseRepairTarget::Tower;
  job.TowerIndex = 2;
  EXPECT_EQ(RestoredDefenseRepair(job, 25)->EnergyCommitment, 12);
  job.EnergyCommitment = 0;  // never stalls, and stays so
  EXPECT_EQ(RestoredDefenseRepair(job, 25)->EnergyCommitment, 0);
  // A negative commitment means unknown, and only then is the second argument, 25, used. The
  // earlier 12 and 0 were kept because both are known values.
  job.EnergyCommitment = -1;
  const std::optional<DefenseRepairSaveData> restored = RestoredDefenseRepair(job, 25);
  ASSERT_TRUE(restored.has_value());
  EXPECT_EQ(restored->EnergyCommitment, 25);
  EXPECT_EQ(restored->TowerIndex, 2);
  EXPECT_TRUE(restored->Cost.empty());
}

TEST(DefenceRestoreTest, GarrisonKeepsRealUnitsAndThreeDistinctCaptains) {
  GarrisonSaveData saved;
  // Rows without a unit id or with a count below 1 disappear, which leaves two of the seven. The
  // first Corvette's tier rises from 0 to 1, the lowest tier, while tier 5 is kept.
  saved.Entries = {GarrisonUnitEntry{"Corvette", 0, 4}, std::nullopt,
                   GarrisonUnitEntry{"", 2, 3},         GarrisonUnitEntry{std::nullopt, 2, 3},
                   GarrisonUnitEntry{"Frigate", 3, 0},  GarrisonUnitEntry{"Frigate", -7, -1},
                   GarrisonUnitEntry{"Frigate", 5, 2}};
  // The null, the empty id and the second "c1" do not use up places, so "c2" and "c3" still fit.
  // "c4" would be the fourth and is left out.
  saved.AssignedCaptainIds = {"c1", std::nullopt, "", "c1", "c2", "c3", "c4"};
  const GarrisonSaveData garrison = RestoredGarrison(saved);
  EXPECT_EQ(garrison.Entries, (std::vector<std::optional<GarrisonUnitEntry>>{GarrisonUnitEntry{"Corvette", 1, 4},
                                                                             GarrisonUnitEntry{"Frigate", 5, 2}}));
  EXPECT_EQ(garrison.AssignedCaptainIds, (std::vector<std::optional<std::string>>{"c1", "c2", "c3"}));

  // Captains do not stay behind without units to lead.
  saved.Entries = {GarrisonUnitEntry{"Corvette", 1, 0}};
  EXPECT_TRUE(RestoredGarrison(saved).AssignedCaptainIds.empty());
}

// Ionex and crystal stay at 0, so the metal amount alone decides whether anything is left to
// salvage.
DebrisFieldSaveData Field(int32_t id, int32_t packed, int64_t expiresAt, int32_t metal) {
  return DebrisFieldSaveData{
      .Id = id, .Packed = packed, .SpawnedAt = 100, .ExpiresAt = expiresAt, .RemainingMetal = metal};
}

TEST(DefenceRestoreTest, DebrisKeepsOneLiveFieldPerSquareAndIdsNeverComeBack) {
  constexpr int64_t Now = 1000;
  // The capture must exist before the restore runs, or the warning would be logged unseen.
  Engine::LogCapture log;
  DebrisSaveData saved;
  saved.Fields = {
      Field(4, 1005, 2000, 50),  // live
      Field(5, 1005, 2000, 70),  // live on the same square: dropped
      Field(6, 1005, 900, 70),   // expired: kept as it is
      Field(7, 1005, 2000, 0),   // empty: kept as it is
      std::nullopt,
      Field(0, 10, 2000, 5),  // no id
      Field(8, -1, 2000, 5),  // no square
      Field(9, 1'000'000, 2000, 5),
      Field(4, 20, 2000, 5),    // id seen before
      Field(12, 30, 2000, -9),  // a negative remainder is none, so not live
      Field(13, 30, 2000, 1),
      Field(5, 40, 2000, 5),  // the id of the dropped row: the first row of an id wins
  };
  saved.NextId = 3;
  const DebrisSaveData debris = RestoredDebris(saved, Now);
  std::vector<int32_t> ids;
  // Every element is dereferenced without a check, which relies on the restore never putting a
  // null row in its result.
  for (const auto& field : debris.Fields) ids.push_back(field->Id);
  EXPECT_EQ(ids, (std::vector<int32_t>{4, 6, 7, 12, 13}));
  // Index 3 is id 12, whose remainder of -9 was raised to 0.
  EXPECT_EQ(debris.Fields[3]->RemainingMetal, 0);
  // The highest kept id is 13, and 13 + 1 is above the saved 3.
  EXPECT_EQ(debris.NextId, 14);
  EXPECT_EQ(
      log.Count(Engine::LogLevel::Warning, "[DebrisFieldStore] Dropping debris 5: (5, 1) already has a live field."),
      1);
  // The only warning is the one for the occupied square. Null rows, bad ids, invalid squares and
  // repeated ids are dropped silently.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[DebrisFieldStore]"), 1);

  // A saved next id ahead of every field stands.
  saved.NextId = 40;
  EXPECT_EQ(RestoredDebris(saved, Now).NextId, 40);
  // The last id there is leaves no room past it; the store opens no more fields rather than wrap.
  saved.Fields = {Field(std::numeric_limits<int32_t>::max(), 1, 2000, 1)};
  // Adding 1 to the largest int32 would overflow, so the restore returns that id itself as the
  // next one.
  EXPECT_EQ(RestoredDebris(saved, Now).NextId, std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace QuarnHalvane::Core
