/*
 * Pins the exact JSON text of a colony battle report and the order in which the loot limit is
 * decided. The report tests read a text into the record, write it back under a profile and compare
 * strings, so names, field order, number format and the handling of empty optionals are checked at
 * once. The limit test runs a table of small plunders, built by a local helper, through LimitOf.
 * Changing a field name, an enumerator or the order of the checks shows up here first.
 */
#include "core/save/pvp_report_save_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/save_record_test_support.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {
namespace {

using Combat::CombatOutcome;
using Engine::Json::Profile;
using Testing::LowerCaseNames;
using Testing::RereadAs;

// The save form: enumerations by name, empty optionals left out. The defender group has no UnitId
// to cover that omission. TotalActualLoot is the largest int64_t, which a double cannot hold
// exactly, so a detour through floating point would change the text. It also differs from the
// single line's 15000, which shows that reading does not compare the total with the lines.
const std::string DefenderCopy =
    R"({"ReportId":"player:rival:player:local:1767000000","Timestamp":1767000000,"Perspective":"Defender",)"
    R"("AttackerOwnerId":"player:rival","DefenderOwnerId":"player:local","DefenderColonyObjectId":77,"Packed":-1,)"
    R"("AttackerOutcome":"VictoryByRetreat","NoActiveDefenders":false,"TurnCount":6,)"
    R"("AttackerGroups":[{"UnitId":"Unit_Raider","Tier":3,"StartCount":40,"Intact":31,"Damaged":6,"Permanent":3}],)"
    R"("DefenderGroups":[{"Tier":1,"StartCount":0,"Intact":0,"Damaged":0,"Permanent":0}],)"
    R"("AttackerRobotsLost":0,"DefenderRobotsLost":4,"DefenderCaptainIds":["CAP_A01"],)"
    R"("Structures":[{"StructureId":"Structure_Tower4","MaxHealth":5000.0,"BeforeHealth":5000.0,"AfterHealth":0.0,)"
    R"("DestroyedThisBattle":true}],"Plunder":{"RepeatShare":0.5,"LedgerCountBefore":1,"LedgerCountAfter":2,)"
    R"("SurvivingCargoCapacity":90000.0,"TotalActualLoot":9223372036854775807,"ZeroReason":"None","Limit":"RepeatReduction",)"
    R"("Lines":[{"ResourceId":"Metal","StoredBeforePlunder":120000.0,"Protected":20000.0,"Exposed":100000.0,)"
    R"("Entitlement":15000.0,"Candidate":15000.0,"ActualLoot":15000}]},"RecoveryGranted":true,)"
    R"("RecoveryContext":"ExhaustedDefence","RecoveryProtectedUntil":1767028800,"FluxSpent":0,"FleetReturning":true,)"
    R"("Reasons":[{"Type":"Captain","Favorable":true,"Ratio":1.35}]})";

// The server's mail wire form of the same copy: numbers for enumerations, nulls written.
const std::string DefenderCopyForServer =
    R"({"ReportId":"player:rival:player:local:1767000000","Timestamp":1767000000,"Perspective":1,)"
    R"("AttackerOwnerId":"player:rival","DefenderOwnerId":"player:local","DefenderColonyObjectId":77,"Packed":-1,)"
    R"("AttackerOutcome":1,"NoActiveDefenders":false,"TurnCount":6,)"
    R"("AttackerGroups":[{"UnitId":"Unit_Raider","Tier":3,"StartCount":40,"Intact":31,"Damaged":6,"Permanent":3}],)"
    R"("DefenderGroups":[{"UnitId":null,"Tier":1,"StartCount":0,"Intact":0,"Damaged":0,"Permanent":0}],)"
    R"("AttackerRobotsLost":0,"DefenderRobotsLost":4,"DefenderCaptainIds":["CAP_A01"],)"
    R"("Structures":[{"StructureId":"Structure_Tower4","MaxHealth":5000.0,"BeforeHealth":5000.0,"AfterHealth":0.0,)"
    R"("DestroyedThisBattle":true}],"Plunder":{"RepeatShare":0.5,"LedgerCountBefore":1,"LedgerCountAfter":2,)"
    R"("SurvivingCargoCapacity":90000.0,"TotalActualLoot":9223372036854775807,"ZeroReason":0,"Limit":4,)"
    R"("Lines":[{"ResourceId":"Metal","StoredBeforePlunder":120000.0,"Protected":20000.0,"Exposed":100000.0,)"
    R"("Entitlement":15000.0,"Candidate":15000.0,"ActualLoot":15000}]},"RecoveryGranted":true,)"
    R"("RecoveryContext":2,"RecoveryProtectedUntil":1767028800,"FluxSpent":0,"FleetReturning":true,)"
    R"("Reasons":[{"Type":3,"Favorable":true,"Ratio":1.35}]})";

// The helper reads the text into the record and writes it again under the given profile, so one
// call covers both directions.
TEST(PvpReportSaveDataTest, AReportRoundTripsInTheSaveAndTheServersMailForm) {
  // The save text has to come back character for character, which fixes the field order as well as
  // the values.
  EXPECT_EQ(RereadAs<PvpReportSaveData>(DefenderCopy, Profile::Save), DefenderCopy);
  // The same input written for the server: Defender becomes 1, RepeatReduction becomes 4, and the
  // missing UnitId appears as null.
  EXPECT_EQ(RereadAs<PvpReportSaveData>(DefenderCopy, Profile::Server), DefenderCopyForServer);
  // A reader of the save form accepts numbers for enumerations and takes a null UnitId as empty,
  // so the server's copy turns back into the save text.
  EXPECT_EQ(RereadAs<PvpReportSaveData>(DefenderCopyForServer, Profile::Save), DefenderCopy);
  // Names match in any letter case on reading, while writing restores the spelling of the tables.
  EXPECT_EQ(RereadAs<PvpReportSaveData>(LowerCaseNames(DefenderCopy), Profile::Save), DefenderCopy);
  // An empty object is a valid report made of defaults. ReportId, both owner ids and Plunder are
  // missing from the result because they are empty optionals; empty lists are still written.
  EXPECT_EQ(RereadAs<PvpReportSaveData>("{}", Profile::Save),
            R"({"Timestamp":0,"Perspective":"Attacker","DefenderColonyObjectId":0,"Packed":-1,)"
            R"("AttackerOutcome":"Victory","NoActiveDefenders":false,"TurnCount":0,"AttackerGroups":[],)"
            R"("DefenderGroups":[],"AttackerRobotsLost":0,"DefenderRobotsLost":0,"DefenderCaptainIds":[],)"
            R"("Structures":[],"RecoveryGranted":false,"RecoveryContext":"None","RecoveryProtectedUntil":0,)"
            R"("FluxSpent":0,"FleetReturning":false,"Reasons":[]})");
  // An unknown name is an issue, which the mail record turns into dropping this message.
  for (const char* text : {R"({"Perspective":"Observer"})", R"({"Plunder":{"Limit":"Greed"}})",
                           R"({"Reasons":[{"Type":"Luck"}]})", R"({"TurnCount":"six"})"}) {
    // Adds the text to a failure message, since the loop would otherwise not tell which input
    // failed.
    SCOPED_TRACE(text);
    // The helper's answer when the read fails. The inputs cover a bad name at the top, inside the
    // plunder and inside a list, and a text where a number belongs.
    EXPECT_EQ(RereadAs<PvpReportSaveData>(text, Profile::Save), "<unread>");
  }
}

TEST(PvpReportSaveDataTest, TheAttackersCopyShowsOnlyWhatWasTaken) {
  // The initializer is positional and follows the member order of the struct: stored, protected,
  // exposed, entitlement, candidate, actual loot. Every amount is nonzero so that a leaked one
  // would show in the text.
  const PvpPlunderLineSaveData line{"Ionex", 80000, 20000, 60000, 30000, 30000, 21250};
  EXPECT_EQ(Testing::SaveText(line.ForAttacker()),
            R"({"ResourceId":"Ionex","StoredBeforePlunder":0.0,"Protected":0.0,"Exposed":0.0,"Entitlement":0.0,)"
            R"("Candidate":0.0,"ActualLoot":21250})");
}

// Sets only what LimitOf reads. Each pair is entitlement first, then candidate, and swapping them
// would still compile.
PvpPlunderSaveData Plunder(double share, double cargo, std::vector<std::pair<double, double>> entitlementAndCandidate,
                           PlunderZeroReason zero = PlunderZeroReason::None) {
  PvpPlunderSaveData plunder;
  plunder.RepeatShare = share;
  plunder.SurvivingCargoCapacity = cargo;
  plunder.ZeroReason = zero;
  for (const auto& [entitlement, candidate] : entitlementAndCandidate) {
    PvpPlunderLineSaveData line;
    line.Entitlement = entitlement;
    line.Candidate = candidate;
    plunder.Lines.push_back(line);
  }
  return plunder;
}

// Some cases satisfy several rules to prove which comes first. The refused commit has 5 against a
// cargo of 0 and a share of 0.5, yet expects None. The candidates past the cargo also have a share
// of 0.5, yet expect CargoCapacity.
TEST(PvpReportSaveDataTest, TheLimitFollowsItsOrderAndMargins) {
  // With a margin of 1e-9 on a cargo of 10, 6 + 4.000000002 is past the limit and 6 + 4.0000000005
  // is not. For an entitlement of 10 the threshold is 9.999999999: 9.9999999995 reaches it and
  // 9.999999998 does not.
  const struct {
    const char* name;
    CombatOutcome outcome;
    PvpPlunderSaveData plunder;
    PvpLootLimit limit;
  } cases[] = {
      {"draw", CombatOutcome::Draw, Plunder(1, 0, {{10, 10}}, PlunderZeroReason::OutcomeNotEligible),
       PvpLootLimit::NotEligible},
      {"defeat before any reason", CombatOutcome::Defeat, Plunder(1, 100, {}), PvpLootLimit::NotEligible},
      {"repeat exhausted", CombatOutcome::Victory, Plunder(0, 100, {}, PlunderZeroReason::RepeatExhausted),
       PvpLootLimit::RepeatExhausted},
      {"no cargo", CombatOutcome::Victory, Plunder(1, 0, {}, PlunderZeroReason::NoSurvivingCargo),
       PvpLootLimit::CargoCapacity},
      {"nothing exposed", CombatOutcome::Victory, Plunder(1, 9, {}, PlunderZeroReason::NothingExposed),
       PvpLootLimit::ProtectedReserve},
      {"no entitlement", CombatOutcome::Victory, Plunder(1, 9, {}, PlunderZeroReason::NoEntitlement),
       PvpLootLimit::EntitlementCap},
      {"commit refused", CombatOutcome::VictoryByRetreat, Plunder(0.5, 0, {{5, 5}}, PlunderZeroReason::CommitRefused),
       PvpLootLimit::None},
      {"candidates past the cargo", CombatOutcome::Victory, Plunder(0.5, 10, {{100, 6}, {100, 4.000000002}}),
       PvpLootLimit::CargoCapacity},
      {"candidates within the margin", CombatOutcome::Victory, Plunder(1, 10, {{100, 6}, {100, 4.0000000005}}),
       PvpLootLimit::None},
      {"a repeat share", CombatOutcome::Victory, Plunder(0.5, 100, {{10, 10}}), PvpLootLimit::RepeatReduction},
      {"candidate at the entitlement", CombatOutcome::Victory, Plunder(1, 100, {{0, 0}, {10, 10}}),
       PvpLootLimit::EntitlementCap},
      {"candidate within the margin of it", CombatOutcome::Victory, Plunder(1, 100, {{10, 9.9999999995}}),
       PvpLootLimit::EntitlementCap},
      {"candidate below it", CombatOutcome::Victory, Plunder(1, 100, {{10, 9.999999998}}), PvpLootLimit::None},
      {"no entitlement line", CombatOutcome::Victory, Plunder(1, 100, {{0, 0}}), PvpLootLimit::None},
  };
  for (const auto& c : cases) {
    // Names the failing case in the output; EXPECT_EQ lets the remaining cases run on.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PvpPlunderSaveData::LimitOf(c.outcome, c.plunder), c.limit);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Core
