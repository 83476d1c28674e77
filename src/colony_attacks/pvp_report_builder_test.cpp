// The two reports of a colony battle and their delivery.
#include "colony_attacks/pvp_report_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colony_attacks/local_pvp_report_router.h"
#include "colony_attacks/plunder_result.h"
#include "colony_attacks/pvp_resolution_result.h"
#include "core/save/mailbox_save_data.h"
#include "defence/colony_defense_service.h"
#include "engine/core/argument_error.h"
#include "mail/mailbox_service.h"
#include "testing/colony_attack_game_data.h"
#include "testing/defending_colony.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::ColonyAttacks {
namespace {

using Core::PvpLootLimit;
using Core::PvpReportPerspective;

// In seconds. The fallback report id ends in this number, so the id written out in the first test
// has to change with it.
constexpr int64_t At = 1'800'000'000;

// Report and Plunder are left unset on purpose: that is what sends Build down its fallback paths
// for the id, the turn count, the reasons and the plunder record.
PvpResolutionResult Undefended() {
  PvpResolutionResult result;
  result.AttackerOwnerId = "player:local";
  result.DefenderOwnerId = "player:b";
  result.ColonyObjectId = 42;
  result.NoActiveDefenders = true;
  result.AttackerOutcome = Combat::CombatOutcome::Victory;
  result.DefenderOutcome = Combat::CombatOutcome::Defeat;
  result.Breached = true;
  result.RecoveryProtectionUntil = At + 1'800;
  result.FleetReturning = true;
  result.AttackerIntact = 5;
  return result;
}

// Metal 1,000 stored (800 exposed), Ionex 100 protected of 100.
PlunderResult Quote() {
  // None of the worked-out limits applies here: 800 candidates fit a hold of 5,000, stay below an
  // entitlement of 2,000 and have a full share. A test can therefore change one field and know
  // which limit it caused.
  PlunderResult plunder;
  plunder.EligibleOutcome = true;
  plunder.RepeatShare = 1;
  plunder.LedgerCountAfter = 1;
  plunder.SurvivingCargoCapacity = 5'000;
  plunder.Protected["Metal"] = 200;
  plunder.Exposed["Metal"] = 800;
  plunder.Entitlement["Metal"] = 2'000;
  plunder.Candidate["Metal"] = 800;
  plunder.ActualLoot["Metal"] = 800;
  // Ionex is given only a protected amount, which checks that a resource with nothing exposed
  // still shows its stock to the defender.
  plunder.Protected["Ionex"] = 100;
  return plunder;
}

class PvpReportBuilderTest : public ::testing::Test {
 protected:
  Testing::ColonyAttackGameData data;
  Testing::FakeClock clock{At};
  // Declared after the database and the clock because it is built from their addresses; members
  // are constructed in this order and destroyed in reverse.
  Testing::DefendingColony defender{"player:b", 42, &data.Database(), &clock.Clock()};
};

TEST_F(PvpReportBuilderTest, AnUndefendedColonysReportHasNoBattleInIt) {
  // Only the command centre is built, so the capture holds one entry and neither barrier nor
  // towers.
  defender.Build("CommandCenter", 3);
  Defence::ColonyDefenseService& defense = *defender.Colony().Defense();
  const std::vector<PvpStructureBefore> before = PvpReportBuilder::CaptureStructures(&defense);
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before[0].StructureId, "Structure_CommandCentre");

  const PvpResolutionResult result = Undefended();
  // Both sides and the captains are null, while the defence is real: Build has to cope with the
  // missing ones and still compare the structures.
  const Core::PvpReportSaveData report = PvpReportBuilder::Build(PvpReportPerspective::Attacker, result, nullptr,
                                                                 nullptr, before, &defense, nullptr, 10, At);
  // The owner ids contain colons themselves, so the id cannot be split back into its parts at the
  // colons.
  EXPECT_EQ(report.ReportId, "player:local:player:b:1800000000");
  EXPECT_EQ(report.ReportId, PvpReportBuilder::IdOf(result, At));
  EXPECT_EQ(report.Timestamp, At);
  EXPECT_TRUE(report.NoActiveDefenders);
  EXPECT_EQ(report.TurnCount, 0);
  EXPECT_TRUE(report.Reasons.empty());
  EXPECT_TRUE(report.AttackerGroups.empty());
  EXPECT_TRUE(report.DefenderGroups.empty());
  EXPECT_EQ(report.DefenderColonyObjectId, 42);
  // Build does not set Packed, so this is the field's default.
  EXPECT_EQ(report.Packed, -1);
  EXPECT_TRUE(report.FleetReturning);
  EXPECT_TRUE(report.RecoveryGranted);
  EXPECT_EQ(report.RecoveryContext, Core::PvpRecoveryContext::Breach);
  EXPECT_EQ(report.RecoveryProtectedUntil, At + 1'800);
  EXPECT_EQ(report.FluxSpent, 10);
  EXPECT_TRUE(report.DefenderCaptainIds.empty());
  // The resolution had no plunder, yet the record is present, because Build assigns the default
  // one that PlunderOf returns.
  ASSERT_TRUE(report.Plunder.has_value());
  EXPECT_EQ(*report.Plunder, Core::PvpPlunderSaveData{});

  // A battle's own id wins; a held defence is an exhausted one.
  PvpResolutionResult fought = result;
  // The copy keeps the protection time of the first result, so the recovery fields are filled
  // again and only the change to Breached alters their context.
  fought.Report.emplace();
  fought.Report->ReportId = "battle:7";
  fought.Report->TurnCount = 12;
  Combat::CombatReason tempo;
  tempo.Type = Combat::ReasonType::Tempo;
  tempo.Favorable = true;
  tempo.Ratio = 1.5;
  fought.Report->Reasons = {tempo};
  fought.Breached = false;
  const std::vector<std::string> captains{"CAP_A"};
  const Core::PvpReportSaveData home = PvpReportBuilder::Build(PvpReportPerspective::Defender, fought, nullptr, nullptr,
                                                               before, &defense, &captains, 10, At);
  EXPECT_EQ(home.ReportId, "battle:7");
  EXPECT_EQ(home.TurnCount, 12);
  EXPECT_EQ(home.Reasons, (std::vector<Core::BattleReasonSaveData>{{Combat::ReasonType::Tempo, true, 1.5}}));
  EXPECT_EQ(home.RecoveryContext, Core::PvpRecoveryContext::ExhaustedDefence);
  EXPECT_EQ(home.DefenderCaptainIds, captains);
  // 10 was passed in, but the flux spent is the attacker's detail and the defender's copy keeps 0.
  EXPECT_EQ(home.FluxSpent, 0);
}

TEST_F(PvpReportBuilderTest, StructuresAreReportedAsTheyStoodBeforeAndAfter) {
  defender.Build("CommandCenter", 3);
  defender.Build("SentinelTower", 1);
  defender.Build("SentinelTower", 1);
  Defence::ColonyDefenseService& defense = *defender.Colony().Defense();
  // The first tower falls before the capture, so it enters the comparison already at 0.
  defense.SetTowerHealth(0, 0);
  // Taken before the barrier exists, to show later that the capture alone decides which structures
  // are reported.
  const std::vector<PvpStructureBefore> withoutBarrier = PvpReportBuilder::CaptureStructures(&defense);
  defender.Build("VoidBarrier", 1);
  defense.SetBarrierHealth(50);
  const std::vector<PvpStructureBefore> before = PvpReportBuilder::CaptureStructures(&defense);
  // The order is fixed: command centre, barrier, then towers by index. The checks below rely on
  // it, with the barrier at 1 and the towers at 2 and 3.
  ASSERT_EQ(before.size(), 4u);
  EXPECT_EQ(before[1].StructureId, "Structure_Barrier");
  EXPECT_EQ(before[1].Health, 50);
  EXPECT_EQ(before[2].StructureId, "Structure_Tower1");
  EXPECT_EQ(before[3].StructureId, "Structure_Tower2");

  // These two changes play the part of the battle: the barrier goes from 50 to 0 and the second
  // tower is left with 10.
  defense.SetBarrierHealth(0);
  defense.SetTowerHealth(1, 10);
  const std::vector<Core::PvpStructureSaveData> after = PvpReportBuilder::StructuresOf(before, &defense);
  ASSERT_EQ(after.size(), 4u);
  EXPECT_TRUE(after[1].DestroyedThisBattle);
  EXPECT_EQ(after[1].BeforeHealth, 50);
  EXPECT_EQ(after[1].AfterHealth, 0);
  EXPECT_EQ(after[1].MaxHealth, defense.BarrierMaxHealth());
  // Down before, down after: not this battle's.
  EXPECT_FALSE(after[2].DestroyedThisBattle);
  // Damaged but still standing, so its health is reported without its being counted as destroyed.
  EXPECT_EQ(after[3].AfterHealth, 10);
  EXPECT_FALSE(after[3].DestroyedThisBattle);
  // Built after the capture: absent.
  for (const Core::PvpStructureSaveData& structure : PvpReportBuilder::StructuresOf(withoutBarrier, &defense))
    EXPECT_NE(structure.StructureId, "Structure_Barrier");
  // A null defence empties the list although the capture holds four structures.
  EXPECT_TRUE(PvpReportBuilder::StructuresOf(before, nullptr).empty());
  EXPECT_TRUE(PvpReportBuilder::CaptureStructures(nullptr).empty());
  // Only two towers were built, so this id reads as 0 rather than failing. "Structure_Tower2" is
  // index 1, which was set to 10 above.
  EXPECT_EQ(PvpReportBuilder::HealthOf(&defense, "Structure_Tower5"), 0);
  EXPECT_EQ(PvpReportBuilder::HealthOf(&defense, "Structure_Tower2"), 10);
}

TEST_F(PvpReportBuilderTest, GroupsLeaveTheStructuresOut) {
  Combat::CombatReportSide side;
  side.RobotPool.Permanent = 3;
  // The second group differs by its ship class, which is what HullsOf filters on; its id plays no
  // part.
  side.Groups = {{.UnitId = "Unit_Warship",
                  .ShipClass = Combat::ShipClass::Warship,
                  .Tier = 2,
                  .StartCount = 9,
                  .Intact = 5,
                  .Damaged = 3,
                  .Permanent = 1},
                 {.UnitId = "Structure_Tower1", .ShipClass = Combat::ShipClass::Structure, .StartCount = 1}};
  EXPECT_EQ(PvpReportBuilder::HullsOf(&side),
            (std::vector<Core::BattleGroupSaveData>{{"Unit_Warship", 2, 9, 5, 3, 1}}));
  // The same side serves as attacker and defender, which is enough to show that both group lists
  // are filtered. The empty capture and null defence keep structures out of the picture.
  const Core::PvpReportSaveData report =
      PvpReportBuilder::Build(PvpReportPerspective::Attacker, Undefended(), &side, &side, {}, nullptr, nullptr, 10, At);
  // The 3 comes from the side's robot pool, not from the permanent losses of its groups, which
  // would give 1.
  EXPECT_EQ(report.DefenderRobotsLost, 3);
  EXPECT_EQ(report.DefenderGroups.size(), 1u);
}

TEST(PvpReportPlunderTest, TheAttackerSeesItsLootAndNothingOfTheDefendersStock) {
  const PlunderResult plunder = Quote();
  const Core::PvpPlunderSaveData attacker = PvpReportBuilder::PlunderOf(&plunder, PvpReportPerspective::Attacker);
  const Core::PvpPlunderSaveData defender = PvpReportBuilder::PlunderOf(&plunder, PvpReportPerspective::Defender);
  ASSERT_EQ(attacker.Lines.size(), 4u);
  ASSERT_EQ(defender.Lines.size(), 4u);
  // This is the order of PlunderRules::Resources, which the lines must follow because they are
  // read by index here.
  const char* order[] = {"Metal", "Ionex", "Water", "EnergyCrystal"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(attacker.Lines[i].ResourceId, order[i]);
    // ForAttacker gives the line as the attacker may see it, so equality shows that PlunderOf had
    // already left the defender's figures out.
    EXPECT_EQ(attacker.Lines[i], attacker.Lines[i].ForAttacker());
  }
  EXPECT_EQ(attacker.Lines[0].ActualLoot, 800);
  // The stored 1,000 appears nowhere in the quote; it is 800 exposed plus 200 protected.
  EXPECT_EQ(defender.Lines[0], (Core::PvpPlunderLineSaveData{"Metal", 1'000, 200, 800, 2'000, 800, 800}));
  // 0 exposed plus 100 protected.
  EXPECT_EQ(defender.Lines[1].StoredBeforePlunder, 100);
  EXPECT_EQ(attacker.TotalActualLoot, 800);
  EXPECT_EQ(attacker.LedgerCountAfter, 1);
  // Limited only by the 80 % exposure.
  EXPECT_EQ(attacker.Limit, PvpLootLimit::None);
}

TEST(PvpReportPlunderTest, TheFirstMatchingLimitIsReported) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*edit)(PlunderResult&);
    PvpLootLimit expected;
  };
  // Each case changes at most one field of the unlimited quote. The pair around the hold marks the
  // edge: 799 is too small for 800 candidates, while 800 less 1e-10 falls within the margin. The
  // last case brings the entitlement down to the candidate, since reaching it is already enough.
  const Case cases[] = {
      {"the exposure alone", [](PlunderResult&) {}, PvpLootLimit::None},
      {"a defeat", [](PlunderResult& p) { p.EligibleOutcome = false; }, PvpLootLimit::NotEligible},
      {"the third plunder", [](PlunderResult& p) { p.ZeroReason = PlunderZeroReason::RepeatExhausted; },
       PvpLootLimit::RepeatExhausted},
      {"no cargo", [](PlunderResult& p) { p.ZeroReason = PlunderZeroReason::NoSurvivingCargo; },
       PvpLootLimit::CargoCapacity},
      {"nothing exposed", [](PlunderResult& p) { p.ZeroReason = PlunderZeroReason::NothingExposed; },
       PvpLootLimit::ProtectedReserve},
      {"no entitlement", [](PlunderResult& p) { p.ZeroReason = PlunderZeroReason::NoEntitlement; },
       PvpLootLimit::EntitlementCap},
      {"a refused commit", [](PlunderResult& p) { p.ZeroReason = PlunderZeroReason::CommitRefused; },
       PvpLootLimit::None},
      {"more candidates than hold", [](PlunderResult& p) { p.SurvivingCargoCapacity = 799; },
       PvpLootLimit::CargoCapacity},
      {"within the margin of the hold", [](PlunderResult& p) { p.SurvivingCargoCapacity = 800 - 1e-10; },
       PvpLootLimit::None},
      {"the second plunder", [](PlunderResult& p) { p.RepeatShare = 0.5; }, PvpLootLimit::RepeatReduction},
      {"the entitlement reached", [](PlunderResult& p) { p.Entitlement["Metal"] = 800; }, PvpLootLimit::EntitlementCap},
  };
  for (const Case& c : cases) {
    // A fresh quote for each case, so that no edit carries over into the next.
    PlunderResult plunder = Quote();
    c.edit(plunder);
    EXPECT_EQ(PvpReportBuilder::LimitOf(plunder), c.expected) << c.name;
  }
}

TEST(LocalPvpReportRouterTest, OnlyTheLocalOwnersReportIsMailed) {
  Mail::MailboxService mail;
  LocalPvpReportRouter router(&mail, "player:local");
  Core::PvpReportSaveData attacker;
  attacker.ReportId = "r";
  attacker.Timestamp = At;
  // Copied before the perspective is changed, so the two reports differ in that field alone and
  // the checks below can tell which one was mailed.
  Core::PvpReportSaveData defender = attacker;
  defender.Perspective = PvpReportPerspective::Defender;

  EXPECT_TRUE(router.Deliver("player:local", &attacker));
  EXPECT_FALSE(router.Deliver("player:b", &defender));
  // Owner ids are compared with regard to case, so this spelling counts as somebody else.
  EXPECT_FALSE(router.Deliver("Player:Local", &defender));
  EXPECT_FALSE(router.Deliver("player:local", nullptr));
  // The two reports for other owners are counted; the null report is refused without being
  // counted.
  EXPECT_EQ(router.Undelivered(), 2);
  ASSERT_EQ(mail.Count(), 1);
  EXPECT_EQ(mail.Messages()[0].Kind, Core::MailKind::BattleReport);
  EXPECT_EQ(mail.Messages()[0].Timestamp, At);
  EXPECT_EQ(mail.Messages()[0].Pvp, attacker);
  // The refused deliveries in between did not replace the last report.
  EXPECT_EQ(router.Last(), attacker);

  EXPECT_THROW(LocalPvpReportRouter(nullptr, "player:local"), Engine::ArgumentNullError);
  try {
    // Caught by hand because the parameter name and message are checked too, which EXPECT_THROW
    // does not allow. The failure line is reached only if the constructor accepts the empty id.
    LocalPvpReportRouter(&mail, "");
    ADD_FAILURE();
  } catch (const Engine::ArgumentError& error) {
    EXPECT_EQ(error.ParamName(), "localOwnerId");
    EXPECT_EQ(error.Message(), "A router needs to know who is local.");
  }
}

}  // namespace
}  // namespace QuarnHalvane::ColonyAttacks
