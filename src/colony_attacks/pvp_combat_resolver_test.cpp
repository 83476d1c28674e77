/*
 * Runs the resolver against a field holding an attacker, a defender, fleets, travel, mail and a
 * plunder ledger, and checks what each battle leaves in them. A test first arranges the colony,
 * then brings a fleet to its target, then settles or resolves. The outcome is read from Last, from
 * results gathered through the Resolved event, and from the slot, garrison, mail and ledger, so
 * that result and world are held to the same numbers. The last group of tests calls the static
 * recovery rules and the constructor checks directly, with no battle.
 */
#include "colony_attacks/pvp_combat_resolver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "colony_attacks/pvp_test_support.h"
#include "core/save/mailbox_save_data.h"
#include "core/save/recovery_protection_save_data.h"
#include "defence/colony_defense_service.h"
#include "defence/garrison_service.h"
#include "defence/recovery_protection_service.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"

namespace QuarnHalvane::ColonyAttacks {
namespace {

using Combat::CombatOutcome;

// Damaged hulls are left out, so a fleet whose ships are all damaged counts as 0.
int64_t Healthy(const Core::FleetSlotSaveData& slot) {
  int64_t total = 0;
  for (const Core::FleetUnitEntry& entry : slot.Entries) total += entry.HealthyCount;
  return total;
}

// Healthy and damaged are kept as a pair for each entry, in entry order, so comparing two lists
// also catches hulls that moved from healthy to damaged while the total stayed the same.
std::vector<std::pair<int32_t, int32_t>> Counts(const Core::FleetSlotSaveData& slot) {
  std::vector<std::pair<int32_t, int32_t>> counts;
  for (const Core::FleetUnitEntry& entry : slot.Entries) counts.emplace_back(entry.HealthyCount, entry.DamagedCount);
  return counts;
}

// GoogleTest builds a new fixture for each test, so slots, stock and mail never carry over from
// one test to the next.
class PvpCombatResolverTest : public ::testing::Test {
 protected:
  PvpCombatResolverTest() {
    // Gives plunder something to take; the check for loot above 0 would have nothing to rest on
    // with an empty store.
    for (const char* resource : {"Metal", "Ionex"}) field.defender.Stock(resource, 5'000);
  }

  // Call it before settling, since the event reports resolutions as they happen. Results are
  // copied because Last is replaced by the next resolution, and one settle can produce several.
  void Collect() {
    field.resolver.Resolved().Subscribe([this](const PvpResolutionResult& r) { results.push_back(r); });
  }

  PvpField field;
  std::vector<PvpResolutionResult> results;
};

// With no active defenders the outcome is settled without a battle report, yet plunder, recovery,
// the trip home and the mail must all still follow.
TEST_F(PvpCombatResolverTest, AnUndefendedColonyFallsWithoutABattleAndIsPlundered) {
  // The command centre is down and nobody is posted.
  field.defender.Colony().Defense()->SetCommandCentreHealth(0);
  // The two counts put 24 hulls in the fleet, all of which must come through intact.
  field.Arrive(0, 4, 20);
  // Read before the settle, because sending the fleet home may change the slot's leg.
  const int64_t arrival = field.Slot(0).Travel->ArrivesAt;
  // Moves the clock on so that the settle is late; without the gap, a battle dated by the clock
  // could pass the arrival checks below.
  field.clock.Advance(30);
  field.resolver.Settle();

  ASSERT_TRUE(field.resolver.Last().has_value());
  const PvpResolutionResult& result = *field.resolver.Last();
  ASSERT_TRUE(result.IsResolved()) << *result.Error;
  EXPECT_TRUE(result.NoActiveDefenders);
  EXPECT_FALSE(result.Report.has_value());
  EXPECT_EQ(result.AttackerOutcome, CombatOutcome::Victory);
  EXPECT_EQ(result.DefenderOutcome, CombatOutcome::Defeat);
  EXPECT_EQ(result.RulesetName, "Pvp");
  EXPECT_EQ(result.AttackerIntact, 24);
  EXPECT_TRUE(result.Breached);
  // Dated at the arrival, not at the late settle.
  EXPECT_EQ(result.RecoveryProtectionUntil, arrival + 1'800);
  EXPECT_EQ(field.defender.Colony().Recovery()->ProtectedUntil(), arrival + 1'800);
  ASSERT_TRUE(result.Plunder.has_value());
  EXPECT_TRUE(result.Plunder->EligibleOutcome);
  EXPECT_GT(result.Plunder->TotalActualLoot(), 0);
  ASSERT_TRUE(field.Slot(0).Cargo.has_value());
  // What the plunder result claims must be what the fleet really carries.
  EXPECT_EQ(field.Slot(0).Cargo->Metal, result.Plunder->ActualLoot.at("Metal"));
  EXPECT_TRUE(result.FleetReturning);
  EXPECT_EQ(field.Slot(0).State, Core::FleetSlotState::Returning);
  EXPECT_EQ(Healthy(field.Slot(0)), 24);
  // The tower list is filled even though no battle ran.
  EXPECT_EQ(result.TowerHealth.size(), 4u);

  // The attacker's report mailed; the defender's has nowhere to go.
  ASSERT_EQ(field.mail.Count(), 1);
  const Core::MailMessageSaveData& message = field.mail.Messages()[0];
  ASSERT_TRUE(message.Pvp.has_value());
  EXPECT_EQ(message.Pvp->Perspective, Core::PvpReportPerspective::Attacker);
  // No battle report exists to supply an id, so it is built from the attacker's owner, the
  // defender's owner and the arrival time.
  EXPECT_EQ(message.Pvp->ReportId, "player:local:player:b:" + std::to_string(arrival));
  EXPECT_EQ(message.Pvp->FluxSpent, 10);
  EXPECT_EQ(field.router.Undelivered(), 1);

  // Fought once: the fleet is on its way home.
  field.resolver.Settle();
  EXPECT_EQ(field.mail.Count(), 1);
}

// Follows one real battle into every place its losses are written: slot, garrison, damaged stock
// and towers.
TEST_F(PvpCombatResolverTest, ABattleAppliesItsLossesToBothSidesAndFilesOneReportEach) {
  field.defender.Build("SentinelTower", 1);
  field.defender.Station({{"Unit_Warship", 1, 6}, {"Unit_Robot", 1, 4}});
  Collect();
  field.Arrive(1, 12);
  field.resolver.Settle();
  ASSERT_EQ(results.size(), 1u);
  const PvpResolutionResult& result = results[0];
  ASSERT_TRUE(result.IsResolved()) << *result.Error;
  ASSERT_TRUE(result.Report.has_value());
  EXPECT_EQ(result.Report->RulesetName, "Pvp");
  EXPECT_EQ(result.Report->Mode, Combat::CombatMode::Pvp);
  EXPECT_FALSE(result.NoActiveDefenders);
  // Reclassifying moves hulls between the three classes but may not create or drop any, so they
  // add up to the 12 sent.
  EXPECT_EQ(result.AttackerIntact + result.AttackerDamaged + result.AttackerPermanent, 12);
  // The slot holds what the reclassified side kept.
  int64_t damagedAboard = 0;
  for (const Core::FleetUnitEntry& entry : field.Slot(1).Entries) damagedAboard += entry.DamagedCount;
  EXPECT_EQ(Healthy(field.Slot(1)), result.AttackerIntact);
  EXPECT_EQ(damagedAboard, result.AttackerDamaged);
  // The garrison keeps its intact hulls; the damaged wait in the colony's stock.
  const GarrisonLosses& losses = result.DefenderLosses;
  // The sum is 6, not 10: the 4 robots are counted apart from the hulls, through RobotsLost.
  EXPECT_EQ(losses.Intact + losses.Damaged + losses.Permanent, 6);
  EXPECT_EQ(field.defender.Colony().Garrison()->CountOf("Unit_Warship", 1), losses.Intact);
  EXPECT_EQ(field.defender.Colony().Units()->DamagedOf("Unit_Warship", 1), losses.Damaged);
  EXPECT_EQ(field.defender.Colony().Garrison()->CountOf("Unit_Robot", 1), 4 - losses.RobotsLost);
  EXPECT_DOUBLE_EQ(field.defender.Colony().Defense()->TowerCurrentHealth(0), result.TowerHealth[0]);
  // A defender's retreat counts as a breach just like a plain defeat.
  EXPECT_EQ(result.Breached, result.DefenderOutcome == CombatOutcome::Defeat ||
                                 result.DefenderOutcome == CombatOutcome::DefeatByRetreat);
  EXPECT_EQ(field.Slot(1).State, Core::FleetSlotState::Returning);
  ASSERT_EQ(field.mail.Count(), 1);
  // Here a battle report exists, so the mailed message carries its id instead of a composed one.
  EXPECT_EQ(field.mail.Messages()[0].Pvp->ReportId, result.Report->ReportId);
  EXPECT_EQ(field.mail.Messages()[0].Pvp->TurnCount, result.Report->TurnCount);
  EXPECT_EQ(field.router.Undelivered(), 1);
}

// The attack from slot 3 is launched before slot 1 is brought in, so the expected order 1, 3 comes
// from the slot index and not from the order of launching.
TEST_F(PvpCombatResolverTest, TwoArrivalsAreFoughtInSlotOrderWithinOneSettle) {
  Testing::DefendingColony stranger{"player:stranger", PvpField::StrangerObject, field.database, &field.clock.Clock()};
  stranger.Build("CommandCenter", 10);
  // Without this registration the attack from slot 3 would end as an error and the last checks
  // would fail.
  field.registry.Register(&stranger.Colony());
  field.Compose(3, {{"Unit_Warship", 1, 2}});
  ASSERT_EQ(field.attacks.TryAttack(3, PvpField::StrangerObject), PvpAttackResult::Success);
  field.Arrive(1, 2);
  field.clock.Advance(600);
  // Travel has to settle first: it puts the fleet from slot 3 at its target, and the resolver
  // takes up attacks that have arrived.
  field.travel.Settle();
  Collect();
  field.resolver.Settle();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].SlotIndex, 1);
  EXPECT_EQ(results[0].DefenderOwnerId, "player:b");
  EXPECT_EQ(results[1].SlotIndex, 3);
  EXPECT_EQ(results[1].DefenderOwnerId, "player:stranger");
  EXPECT_TRUE(results[0].IsResolved() && results[1].IsResolved());
  EXPECT_EQ(field.mail.Count(), 2);
}

TEST_F(PvpCombatResolverTest, AnAttackThatCannotBeFoughtWaitsUnchangedAndIsLoggedOncePerLeg) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas capture nothing and get all they need as arguments.
    // A colony made by a case is handed back through the second parameter, which keeps it alive
    // during the settles.
    void (*arrange)(PvpField&, std::unique_ptr<Testing::DefendingColony>& other);
    const char* error;
  };
  const Case cases[] = {
      {"an unregistered defender", [](PvpField& f, auto&) { f.registry.Unregister("player:b"); },
       PvpCombatResolver::NobodyDefends},
      {"a registered colony that is not the object attacked",
       [](PvpField& f, std::unique_ptr<Testing::DefendingColony>& other) {
         // The owner id matches the attacked defender but object 77 does not, so a lookup by owner
         // succeeds and the comparison of objects has to reject it.
         other = std::make_unique<Testing::DefendingColony>("player:b", 77, f.database, &f.clock.Clock());
         f.registry.Register(&other->Colony());
       },
       PvpCombatResolver::NotTheTarget},
      {"a fleet with nothing healthy aboard",
       [](PvpField& f, auto&) {
         for (Core::FleetUnitEntry& entry : f.Slot(0).Entries) {
           // The hulls stay aboard as damaged ones: the fleet is not empty by total, yet it has
           // nothing that can fight.
           entry.DamagedCount = entry.HealthyCount;
           entry.HealthyCount = 0;
         }
       },
       PvpCombatResolver::EmptyAttacker},
      // The library refuses an attack interval of 0; it must not escape a settle.
      {"a unit the battle library refuses", [](PvpField& f, auto&) { f.data.warship->attackIntervalSeconds = 0; },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PvpField f;
    std::unique_ptr<Testing::DefendingColony> other;
    f.defender.Station({{"Unit_Warship", 1, 3}});
    f.Arrive(0, 5);
    c.arrange(f, other);
    // Copied after the case was arranged, so the comparison shows what settling changed and not
    // what the arrangement did.
    const Core::FleetSlotSaveData before = f.Slot(0);
    const int32_t fluxBefore = f.flux.Balance();
    Engine::LogCapture log;
    int resolved = 0, errors = 0;
    f.resolver.Resolved().Subscribe([&](const PvpResolutionResult& r) { r.IsResolved() ? ++resolved : ++errors; });
    // Three settles on the same leg must raise three error events but log one warning, because the
    // retry runs on each settle while the warning is kept per leg.
    for (int second = 0; second < 3; ++second) {
      f.clock.Advance(1);
      EXPECT_NO_THROW(f.resolver.Settle());
    }
    EXPECT_EQ(errors, 3);
    EXPECT_EQ(resolved, 0);
    ASSERT_TRUE(f.resolver.Last() && f.resolver.Last()->Error);
    // A null expected error means the text comes from the battle library; then it just has to be
    // non-empty.
    if (c.error != nullptr) {
      EXPECT_EQ(*f.resolver.Last()->Error, c.error);
    }
    EXPECT_FALSE(f.resolver.Last()->Error->empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[PvpCombatResolver]"), 1);
    EXPECT_EQ(f.Slot(0).State, Core::FleetSlotState::AtTarget);
    EXPECT_EQ(Counts(f.Slot(0)), Counts(before));
    EXPECT_EQ(f.flux.Balance(), fluxBefore);
    EXPECT_EQ(f.defender.Colony().Garrison()->CountOf("Unit_Warship", 1), 3);
    EXPECT_EQ(f.mail.Count(), 0);
    // An attack that was not fought may not count as a plunder in the ledger.
    EXPECT_EQ(f.ledger.Entries.size(), 0u);
  }
}

TEST_F(PvpCombatResolverTest, OnlyAWaitingAttackOnAnotherColonyIsResolved) {
  // No fleet was sent from slot 2 or slot 9; both indices get the ordinary error result instead of
  // an exception.
  EXPECT_EQ(*field.resolver.Resolve(2, PvpNoon).Error, PvpCombatResolver::NothingWaiting);
  EXPECT_EQ(*field.resolver.Resolve(9, PvpNoon).Error, PvpCombatResolver::NothingWaiting);
  // A leg aimed at the attacker's own colony, as a damaged save could hold it.
  field.Arrive(0, 2);
  // Object and owner are changed together, so that the leg consistently names the attacker's own
  // colony.
  field.Slot(0).Travel->TargetObjectId = PvpField::AttackerObject;
  field.Slot(0).Travel->TargetOwnerId = "player:local";
  EXPECT_EQ(*field.resolver.Resolve(0, PvpNoon).Error, PvpCombatResolver::AttackOnItself);
}

// A fleet that stays at its target after the battle must not be taken for an attack still waiting,
// or each settle would fight, plunder and report again.
TEST_F(PvpCombatResolverTest, AFleetThatCannotTurnHomeIsFoughtAndReportedOnce) {
  field.defender.Colony().Defense()->SetCommandCentreHealth(0);
  field.Arrive(0, 3);
  // Set after the fleet has arrived, so the way out is untouched and just the return has no valid
  // destination.
  field.home = Core::WorldCoordinate::Invalid();
  Engine::LogCapture log;
  field.resolver.Settle();
  ASSERT_TRUE(field.resolver.Last() && field.resolver.Last()->IsResolved());
  EXPECT_FALSE(field.resolver.Last()->FleetReturning);
  field.clock.Advance(1);
  field.resolver.Settle();
  field.attacks.Settle();
  EXPECT_EQ(field.mail.Count(), 1);
  EXPECT_EQ(field.ledger.CountFor("player:local", "player:b", Core::PlunderLedgerSaveData::DayKeyOf(PvpNoon)), 1);
  // With the state back at None the attack is finished, although the fleet did not leave.
  EXPECT_EQ(field.attacks.StateOf(0), PvpArrivalState::None);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "cannot turn home"), 1);
}

// The null modifiers and the empty roster are the two arguments the constructor accepts as
// missing; the resolution must still succeed.
TEST_F(PvpCombatResolverTest, WithoutTheSessionsModifiersTheAttackingColonysOwnServe) {
  field.defender.Colony().Defense()->SetCommandCentreHealth(0);
  field.Arrive(0, 3);
  PvpCombatResolver bare(&field.clock.Clock(), field.database, field.fleets.get(), &field.travel, &field.attacks,
                         &field.registry, &field.attacker.Colony(), nullptr, {}, &field.plunder, &field.router);
  const PvpResolutionResult result = bare.Resolve(0, PvpNoon);
  EXPECT_TRUE(result.IsResolved()) << result.Error.value_or("");
}

TEST_F(PvpCombatResolverTest, WhileTheServerDecidesNothingIsFought) {
  bool server = true;
  // The flag is captured by reference and the hook is asked again on each settle, so changing the
  // flag later is enough to hand the decision back.
  field.resolver.SetRemoteAuthority([&server] { return server; });
  field.Arrive(0, 3);
  field.resolver.Settle();
  // Not even an error result is left, which sets this apart from an attack that was tried and
  // could not be fought.
  EXPECT_FALSE(field.resolver.Last().has_value());
  EXPECT_EQ(field.Slot(0).State, Core::FleetSlotState::AtTarget);
  server = false;
  field.resolver.Settle();
  EXPECT_TRUE(field.resolver.Last().has_value());
}

// Pins the edge of a costly defence: 1 of 10 hulls is a share of 0.1 and earns 9,000 s, while 1 of
// 11 is about 0.09 and earns nothing. A draw earns nothing even with all 10 hulls damaged.
TEST(PvpCombatResolverRulesTest, RecoveryFollowsABreachOrACostlyHeldDefence) {
  constexpr int64_t At = 10'000;
  struct Case {
    const char* name;
    CombatOutcome defender;
    // The braces hold intact, damaged, permanent and robots lost, in that order. Robots stay out
    // of the share, so {10, 0, 0, 7} counts as no casualties.
    GarrisonLosses losses;
    int64_t runningUntil;
    // 0 means no protection. For a breach at 10,000 with protection running until 10,100, the end
    // stays at 10,100 and is not moved to 11,800.
    int64_t expected;
  };
  const Case cases[] = {
      {"a breach", CombatOutcome::Defeat, {}, 0, At + 1'800},
      {"a breach by retreat", CombatOutcome::DefeatByRetreat, {0, 5, 5, 0}, 0, At + 1'800},
      {"a breach while recovering keeps the running end", CombatOutcome::Defeat, {}, At + 100, At + 100},
      {"held, 1 of 10 damaged", CombatOutcome::Victory, {9, 1, 0, 0}, 0, At + 9'000},
      {"held by retreat, 1 lost of 10", CombatOutcome::VictoryByRetreat, {9, 0, 1, 0}, 0, At + 9'000},
      {"held, nothing damaged", CombatOutcome::Victory, {10, 0, 0, 7}, 0, 0},
      {"held, 1 of 11 damaged", CombatOutcome::Victory, {10, 1, 0, 0}, 0, 0},
      {"a draw", CombatOutcome::Draw, {0, 10, 0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Defence::RecoveryProtectionService recovery;
    const Core::RecoveryProtectionSaveData running{c.runningUntil};
    recovery.LoadFrom(&running);
    PvpResolutionResult result;
    result.DefenderOutcome = c.defender;
    result.DefenderLosses = c.losses;
    PvpCombatResolver::GrantRecovery(&recovery, result, At);
    EXPECT_EQ(result.RecoveryProtectionUntil, c.expected);
    // Breached is set by GrantRecovery itself from the defender's outcome, whether or not new
    // protection was granted.
    EXPECT_EQ(result.Breached, c.defender == CombatOutcome::Defeat || c.defender == CombatOutcome::DefeatByRetreat);
  }
  PvpResolutionResult none;
  // A garrison that fielded no hulls gives 0 rather than a division by zero.
  EXPECT_EQ(PvpCombatResolver::DefenderCasualtyShare(none), 0);
  none.DefenderLosses = {9, 1, 0, 0};
  EXPECT_DOUBLE_EQ(PvpCombatResolver::DefenderCasualtyShare(none), 0.1);
}

TEST_F(PvpCombatResolverTest, EveryRequiredCollaboratorIsCheckedInOrder) {
  PvpField& f = field;
  // Indexed by the number of the missing argument. This order differs from the parameter order:
  // plunder is number 0 here but the tenth parameter.
  const char* names[] = {"plunder", "reports", "clock",    "database", "fleets",
                         "travel",  "attacks", "registry", "attacker"};
  for (int missing = 0; missing < 9; ++missing) {
    try {
      // One argument is null in each pass, so the name in the exception can be matched to exactly
      // that one.
      PvpCombatResolver resolver(missing == 2 ? nullptr : &f.clock.Clock(), missing == 3 ? nullptr : f.database,
                                 missing == 4 ? nullptr : f.fleets.get(), missing == 5 ? nullptr : &f.travel,
                                 missing == 6 ? nullptr : &f.attacks, missing == 7 ? nullptr : &f.registry,
                                 missing == 8 ? nullptr : &f.attacker.Colony(), nullptr, {},
                                 missing == 0 ? nullptr : &f.plunder, missing == 1 ? nullptr : &f.router);
      // Reached when the constructor did not throw, which is a failure for a required argument.
      ADD_FAILURE() << names[missing];
    } catch (const Engine::ArgumentNullError& error) {
      EXPECT_EQ(error.ParamName(), names[missing]);
    }
  }
  // Modifiers and roster may be missing.
  EXPECT_NO_THROW(PvpCombatResolver(&f.clock.Clock(), f.database, f.fleets.get(), &f.travel, &f.attacks, &f.registry,
                                    &f.attacker.Colony(), nullptr, {}, &f.plunder, &f.router));
}

}  // namespace
}  // namespace QuarnHalvane::ColonyAttacks
