/*
 * Checks the two sources of protection against attack, the raised shield with its new-player time
 * and the recovery time after a battle, and then ColonyProtection, which combines them. The calls
 * take the current time as an argument, so each case picks its own moment and may even step
 * backwards. Protections are stored as end times in seconds, with 0 for none, and a protection has
 * already ended at its end time. Much of the checking therefore sits one second either side of a
 * boundary.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "defence/colony_protection.h"
#include "defence/defence_test_support.h"
#include "defence/recovery_protection_service.h"
#include "defence/shield_service.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Defence {
namespace {

using Combat::CombatOutcome;

class ShieldTest : public ::testing::Test {
 protected:
  // Counts change events, so that tests can show a refused call raises none.
  ShieldTest() {
    shield.Changed().Subscribe([this] { ++changes; });
  }
  void GiveCrystal(double amount) { colony.inventory.ForceAdd(colony.crystal, amount); }

  DefenceColony colony;
  ShieldService shield{&colony.data.Database(), &colony.inventory};
  int changes = 0;
};

TEST_F(ShieldTest, ConstructionNamesTheMissingCollaborator) {
  try {
    ShieldService(nullptr, &colony.inventory);
    // Reached only if the constructor accepts the null. FAIL also returns from the test, so the
    // second half would not run.
    FAIL();
  } catch (const Engine::ArgumentNullError& e) {
    EXPECT_EQ(e.ParamName(), "database");
  }
  try {
    ShieldService(&colony.data.Database(), nullptr);
    FAIL();
  } catch (const Engine::ArgumentNullError& e) {
    EXPECT_EQ(e.ParamName(), "inventory");
  }
}

// One raise at 1,000 costs 20 crystals, holds for 28,800 seconds to 29,800, and cools down for as
// long again, to 58,600.
TEST_F(ShieldTest, RaisedShieldHoldsThenCoolsDownAndPaysOnce) {
  GiveCrystal(30);
  EXPECT_EQ(shield.TryRaise(1'000), ShieldResult::Success);
  EXPECT_EQ(colony.inventory.Get(colony.crystal), 10);
  EXPECT_EQ(shield.ExpiresAt(), 29'800);
  EXPECT_EQ(shield.CooldownUntil(), 58'600);
  EXPECT_TRUE(shield.IsProtectedFromAttack(29'799));
  // The stored cooldown end is already set, but the cooldown counts as running only once the
  // shield is down, so the two states do not overlap.
  EXPECT_FALSE(shield.IsOnCooldown(29'799));
  EXPECT_TRUE(shield.IsOnCooldown(29'800));
  EXPECT_EQ(shield.RemainingSeconds(29'000), 800);
  EXPECT_EQ(shield.TryRaise(2'000), ShieldResult::AlreadyShielded);
  EXPECT_EQ(shield.CanRaise(58'599), ShieldResult::OnCooldown);
  // Only 10 crystals are left.
  EXPECT_EQ(shield.TryRaise(58'600), ShieldResult::NotEnoughResources);
  EXPECT_EQ(colony.inventory.Get(colony.crystal), 10);
  EXPECT_EQ(changes, 1);
}

TEST_F(ShieldTest, NewPlayerProtectionIsCheckedFirst) {
  GiveCrystal(100);
  ASSERT_EQ(shield.TryRaise(1'000), ShieldResult::Success);
  // Starting a colony adds 604,800 seconds, seven days, to the start time and clears the shield
  // raised above.
  shield.StartNewColony(500);
  EXPECT_EQ(shield.NewPlayerProtectionUntil(), 605'300);
  EXPECT_EQ(shield.ExpiresAt(), 0);
  shield.LoadFrom(nullptr);
  shield.StartNewColony(-50);
  // A negative start time counts as 0. Added as it stands, -50 would give 604,750.
  EXPECT_EQ(shield.NewPlayerProtectionUntil(), 604'800);
  Core::ShieldSaveData upAndCooling{.ExpiresAt = 2'000, .CooldownUntil = 5'000, .NewPlayerProtectionUntil = 9'000};
  shield.LoadFrom(&upAndCooling);
  // The shield is up at 1,000 and cooling down at 3,000, but the new-player time hides both. At
  // 9,000 all three have run out, and the 80 crystals left cover the price.
  EXPECT_EQ(shield.CanRaise(1'000), ShieldResult::AlreadyProtected);
  EXPECT_EQ(shield.CanRaise(3'000), ShieldResult::AlreadyProtected);
  EXPECT_EQ(shield.CanRaise(9'000), ShieldResult::Success);
}

TEST_F(ShieldTest, BreakAndForfeitChangeOnlyWhatStillRuns) {
  const Core::ShieldSaveData saved{.ExpiresAt = 1'000, .CooldownUntil = 2'000, .NewPlayerProtectionUntil = 700};
  shield.LoadFrom(&saved);
  // Discards events raised by loading, so that only the calls below are counted.
  changes = 0;
  // The shield ends at 1,000, so there is nothing to break at that moment and the saved cooldown
  // stays.
  EXPECT_FALSE(shield.Break(1'000));
  EXPECT_EQ(shield.CooldownUntil(), 2'000);
  EXPECT_FALSE(shield.ForfeitNewPlayerProtection(800));
  // The new-player time ran out at 700 and reads 0 by now, with no event counted for it.
  EXPECT_EQ(shield.NewPlayerProtectionUntil(), 0);
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(shield.Break(600));
  EXPECT_EQ(shield.ExpiresAt(), 600);
  // The cooldown starts afresh from the break, 600 + 28,800, and replaces the saved 2,000.
  EXPECT_EQ(shield.CooldownUntil(), 29'400);
  EXPECT_EQ(changes, 1);
}

// This test data defines no crystal and the inventory is empty, so the raise succeeds only because
// the cost list is empty too.
TEST_F(ShieldTest, WithoutTheCrystalResourceTheShieldHasNoPriceAndCostsNothing) {
  Testing::BuildingTestData bare;
  Testing::FakeClock clock{0};
  Economy::ResourceInventory inventory{&bare.Database(), &clock.Clock()};
  ShieldService free{&bare.Database(), &inventory};
  EXPECT_TRUE(free.Cost().empty());
  EXPECT_EQ(free.TryRaise(10), ShieldResult::Success);
}

TEST_F(ShieldTest, SavedTimesRoundTripAndNegativesLoadAsZero) {
  const Core::ShieldSaveData saved{.ExpiresAt = -5, .CooldownUntil = 40, .NewPlayerProtectionUntil = -1};
  Engine::LogCapture log;
  shield.LoadFrom(&saved);
  EXPECT_EQ(shield.Capture(), (Core::ShieldSaveData{0, 40, 0}));
  // One warning for each time repaired, none for the sound one.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "ExpiresAt -5"), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "NewPlayerProtectionUntil -1"), 1);
  log.Clear();
  shield.LoadFrom(nullptr);
  const Core::ShieldSaveData sound{.ExpiresAt = 5, .CooldownUntil = 40, .NewPlayerProtectionUntil = 0};
  shield.LoadFrom(&sound);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
  // An established colony starts with all three times at 0, the 5 and the 40 loaded above
  // included.
  shield.StartEstablished();
  EXPECT_EQ(shield.Capture(), Core::ShieldSaveData{});
}

TEST(RecoveryProtectionTest, GrantsFollowTheDefendersOutcome) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    CombatOutcome outcome;
    double casualtyShare;
    int64_t breachUntil;
    int64_t heldUntil;
  };
  // With the battle at 100, a breach protects until 1,900 and a held defence until 9,100. The held
  // grant needs a casualty share of at least 0.1, so 0.0999 gets nothing. NaN gets nothing either:
  // every ordered comparison with it is false, so a rule that only refused shares below 0.1 would
  // let it through.
  const Case cases[] = {
      {CombatOutcome::Defeat, 0.5, 1'800 + 100, 0},
      {CombatOutcome::DefeatByRetreat, 0.0, 1'800 + 100, 0},
      {CombatOutcome::Victory, 0.1, 0, 9'000 + 100},
      {CombatOutcome::VictoryByRetreat, 0.5, 0, 9'000 + 100},
      {CombatOutcome::Victory, 0.0999, 0, 0},
      {CombatOutcome::Victory, nan, 0, 0},
      {CombatOutcome::Draw, 0.9, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    // Each grant gets a fresh service, because a protection still running would refuse the second
    // one.
    RecoveryProtectionService breach;
    EXPECT_EQ(breach.TryGrantOnBreach(c.outcome, 100), c.breachUntil != 0);
    EXPECT_EQ(breach.ProtectedUntil(), c.breachUntil);
    RecoveryProtectionService held;
    EXPECT_EQ(held.TryGrantOnHeldDefence(c.outcome, c.casualtyShare, 100), c.heldUntil != 0);
    EXPECT_EQ(held.ProtectedUntil(), c.heldUntil);
  }
}

TEST(RecoveryProtectionTest, RunningProtectionIsNeitherExtendedNorForfeitedTwice) {
  RecoveryProtectionService recovery;
  int changes = 0;
  recovery.Changed().Subscribe([&] { ++changes; });
  ASSERT_TRUE(recovery.TryGrantOnBreach(CombatOutcome::Defeat, 100));
  EXPECT_FALSE(recovery.TryGrantOnBreach(CombatOutcome::Defeat, 1'000));
  // The first grant runs to 1,900, so 1,899 is one second too early and 1,900 is accepted. A
  // refused grant does not move the end time.
  EXPECT_FALSE(recovery.TryGrantOnHeldDefence(CombatOutcome::Victory, 0.5, 1'899));
  EXPECT_EQ(recovery.ProtectedUntil(), 1'900);
  EXPECT_TRUE(recovery.TryGrantOnHeldDefence(CombatOutcome::Victory, 0.5, 1'900));
  EXPECT_EQ(recovery.ProtectedUntil(), 10'900);
  EXPECT_TRUE(recovery.Forfeit(2'000));
  EXPECT_FALSE(recovery.Forfeit(2'000));
  // Two grants and one forfeit; the refused calls raise no event.
  EXPECT_EQ(changes, 3);
  const Core::RecoveryProtectionSaveData saved{-20};
  Engine::LogCapture log;
  recovery.LoadFrom(&saved);
  EXPECT_EQ(recovery.Capture().ProtectedUntil, 0);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "ProtectedUntil -20"), 1);
}

// A saved time or a clock near the end of the 64-bit range: the sums stop there, so that the
// protection does not wrap into the past and leave the colony open.
TEST_F(ShieldTest, TimesNearTheEndOfTheRangeStopThere) {
  constexpr int64_t Max = std::numeric_limits<int64_t>::max();
  GiveCrystal(20);
  ASSERT_EQ(shield.TryRaise(Max - 1'000), ShieldResult::Success);
  // The sum would pass the range by 27,800 seconds, so it stops at Max.
  EXPECT_EQ(shield.ExpiresAt(), Max);
  EXPECT_EQ(shield.CooldownUntil(), Max);
  EXPECT_TRUE(shield.IsProtectedFromAttack(Max - 1));
  EXPECT_EQ(shield.RemainingSeconds(Max - 1'000), 1'000);
  // The true distance from the lowest time to Max does not fit in 64 signed bits, so the
  // subtraction has to be capped as well.
  EXPECT_EQ(shield.RemainingSeconds(std::numeric_limits<int64_t>::min()), Max);
  EXPECT_TRUE(shield.Break(Max - 10));
  EXPECT_EQ(shield.CooldownUntil(), Max);

  shield.StartNewColony(Max - 10);
  EXPECT_EQ(shield.NewPlayerProtectionUntil(), Max);
  EXPECT_EQ(ColonyProtection::ReasonFor({&shield, nullptr}, Max - 10), ProtectionReason::NewPlayer);

  RecoveryProtectionService recovery;
  ASSERT_TRUE(recovery.TryGrantOnBreach(CombatOutcome::Defeat, Max - 5));
  EXPECT_EQ(recovery.ProtectedUntil(), Max);
  // Clears the protection that runs to Max. Without this the next grant would be refused as
  // already protected.
  recovery.StartNew();
  ASSERT_TRUE(recovery.TryGrantOnHeldDefence(CombatOutcome::Victory, 0.5, Max - 5));
  EXPECT_EQ(recovery.ProtectedUntil(), Max);
  EXPECT_TRUE(ColonyProtection::IsProtectedFromAttack({nullptr, &recovery}, Max - 1));
}

TEST_F(ShieldTest, ColonyProtectionTakesTheLongestRunningProtection) {
  struct Case {
    const char* name;
    Core::ShieldSaveData shieldTimes;
    int64_t recoveryUntil;
    int64_t now;
    int64_t blockedUntil;
    ProtectionReason reason;
  };
  // Shield times read as shield end, cooldown end and new-player end. The latest end still running
  // wins; on a tie new player comes before shield, and shield before recovery. In the row at 990
  // the recovery ends at that very second, so nothing blocks and the result is 0, not 990.
  const Case cases[] = {
      {"nothing", {}, 0, 100, 0, ProtectionReason::None},
      {"new player and shield end together", {500, 0, 500}, 0, 100, 500, ProtectionReason::NewPlayer},
      {"shield and recovery end together", {900, 0, 0}, 900, 100, 900, ProtectionReason::Shield},
      {"recovery outlasts the shield", {700, 0, 0}, 900, 100, 900, ProtectionReason::Recovery},
      {"shield outlasts new player", {800, 0, 300}, 0, 100, 800, ProtectionReason::Shield},
      {"expired times never extend the block", {900, 0, 950}, 990, 990, 0, ProtectionReason::None},
      {"a cooldown does not protect", {50, 900, 0}, 0, 100, 0, ProtectionReason::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The shield is shared by all rows, and loading replaces its three times, so nothing carries
    // over from the row before.
    shield.LoadFrom(&c.shieldTimes);
    RecoveryProtectionService recovery;
    const Core::RecoveryProtectionSaveData saved{c.recoveryUntil};
    recovery.LoadFrom(&saved);
    const ProtectedColony protectedColony{&shield, &recovery};
    EXPECT_EQ(ColonyProtection::BlockedUntil(protectedColony, c.now), c.blockedUntil);
    EXPECT_EQ(ColonyProtection::ReasonFor(protectedColony, c.now), c.reason);
    EXPECT_EQ(ColonyProtection::IsProtectedFromAttack(protectedColony, c.now), c.reason != ProtectionReason::None);
  }
  // Either service may be null and then counts as giving no protection; with both null there is no
  // reason at all.
  EXPECT_EQ(ColonyProtection::ReasonFor({}, 100), ProtectionReason::None);
  RecoveryProtectionService alone;
  alone.TryGrantOnBreach(CombatOutcome::Defeat, 100);
  EXPECT_EQ(ColonyProtection::ReasonFor({nullptr, &alone}, 100), ProtectionReason::Recovery);
}

}  // namespace
}  // namespace QuarnHalvane::Defence
