/*
 * Checks the reserve at three levels: the bonus formula on bare numbers, the full computation on
 * real inventory, buffer, modifier and defence services, and the form on plain maps. The fixture
 * owns the services, and its Compute helper passes them all at Command Centre level 1, so each
 * test only changes the production, stock, modifiers or barrier it is about. Expected amounts
 * follow from six hours of production or from the price of the quarter march.
 */
#include "colony_attacks/protected_reserve_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

#include "core/modifiers/production_modifier.h"
#include "defence/colony_defense_service.h"
#include "defence/defense_repair_rules.h"
#include "economy/production/modifier_service.h"
#include "economy/production/production_buffer.h"
#include "economy/production/resource_inventory.h"
#include "economy/production/resource_totals.h"
#include "testing/colony_attack_game_data.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::ColonyAttacks {
namespace {

// A quarter march at Command Centre 1 is 250 t, so 25/3 reference warships of tier 1: 50 Metal
// and 16.67 Ionex to rebuild.
constexpr double QuarterMarchMetal = 50;

TEST(ProtectedReserveRulesTest, TheProtectionBonusRaisesTheReserveByAtMostAFifthAndNeverLowersIt) {
  struct Case {
    const char* name;
    double baseline;
    double recovery;
    double bonus;
    double configured;
  };
  // The expected value is the larger part times one plus the clamped bonus: for the small bonus,
  // 50 beats 10 and 50 × 1.1 is 55.
  const Case cases[] = {
      {"the larger part counts", 600, 50, 0, 600},
      {"a multiplier of 1.35 counts as 1.2", 600, 50, 0.35, 720},
      {"a multiplier below 1 counts as 1", 600, 50, -0.3, 600},
      {"a small bonus counts whole", 10, 50, 0.1, 55},
      {"a bonus rounded to six decimals", 100, 0, 0.0999999996, 110},
      {"a bonus that is no number", 100, 0, std::numeric_limits<double>::quiet_NaN(), 100},
      {"a baseline that is no number", std::numeric_limits<double>::infinity(), 50, 0, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(ProtectedReserveRules::Configured(c.baseline, c.recovery, c.bonus), c.configured, 1e-9);
  }
  EXPECT_DOUBLE_EQ(ProtectedReserveRules::Baseline(100), 600);
  EXPECT_DOUBLE_EQ(ProtectedReserveRules::Baseline(-100), 0);
  EXPECT_DOUBLE_EQ(ProtectedReserveRules::Baseline(std::numeric_limits<double>::quiet_NaN()), 0);
}

// Member order matters: the inventory needs the data and clock, the buffer needs the inventory,
// and barrierLevel has to exist before the defence service whose callback reads it.
class ProtectedReserveColonyTest : public ::testing::Test {
 protected:
  ProtectedReserveColonyTest() { defence.StartNew(); }

  ProtectedReserve Compute() {
    return ProtectedReserveRules::Compute(&data.Database(), net, &inventory, &defence, 1, &modifiers, &buffer);
  }

  Testing::ColonyAttackGameData data;
  Testing::FakeClock clock{1'800'000'000};
  Economy::ResourceInventory inventory{&data.Database(), &clock.Clock()};
  // The callback answers 1e9 for every resource, far above the amounts these tests store.
  Economy::ProductionBuffer buffer{inventory, [](const Core::ResourceDefinition*) { return 1e9; }};
  Economy::ModifierService modifiers;
  int32_t barrierLevel = 0;
  // The callback reads barrierLevel through this at each call, so a test can raise the barrier by
  // assigning the member; every other structure reports level 0.
  Defence::ColonyDefenseService defence{
      &data.Database(), [] { return 1; },
      [this](std::string_view id, int32_t ordinal) { return id == "VoidBarrier" && ordinal == 0 ? barrierLevel : 0; }};
  Economy::ResourceTotals net;
};

TEST_F(ProtectedReserveColonyTest, TheReserveNeverExceedsWhatTheColonyHoldsInStockAndBuffer) {
  net.Add(data.Metal(), 10'000);
  net.Add(data.Water(), 50);
  // A full stock of 10,000 leaves the next 100 in the buffer.
  inventory.ForceAdd(data.Metal(), 10'000);
  // Stops the test here if anything is left over, since the 10,100 expected below relies on all
  // 100 being in the buffer.
  ASSERT_EQ(buffer.StoreOverflow(data.Metal(), 100), 0);
  ASSERT_DOUBLE_EQ(buffer.Get(data.Metal()), 100);
  inventory.ForceAdd(data.Water(), 5000);
  const ProtectedReserve reserve = Compute();

  const ProtectedReserveLine metal = reserve.Line("Metal");
  // Six hours at 10,000 per hour; the 50 Metal of the quarter march is smaller and doesn't count
  // towards Configured.
  EXPECT_DOUBLE_EQ(metal.BaselineComponent, 60'000);
  EXPECT_NEAR(metal.PlayableRecoveryComponent, QuarterMarchMetal, 1e-9);
  EXPECT_DOUBLE_EQ(metal.Configured, 60'000);
  // The 10,000 in stock and the 100 in the buffer, well below the 60,000 configured.
  EXPECT_DOUBLE_EQ(metal.FinalProtectedAmount, 10'100);
  // Plenty of Water: the reserve is six hours of it.
  EXPECT_DOUBLE_EQ(reserve.ProtectedAmount("Water"), 300);
  EXPECT_DOUBLE_EQ(reserve.ProtectedAmount(data.Water()), 300);
  // A resource nothing protects, one the colony lacks, and none.
  EXPECT_DOUBLE_EQ(reserve.ProtectedAmount("EnergyCrystal"), 0);
  EXPECT_EQ(reserve.Line("Unobtainium"), ProtectedReserveLine{});
  // The cast picks the pointer overload; a bare nullptr could also convert to a string_view.
  EXPECT_DOUBLE_EQ(reserve.ProtectedAmount(static_cast<const Core::ResourceDefinition*>(nullptr)), 0);

  // Without an inventory nothing caps it.
  const ProtectedReserve uncapped =
      ProtectedReserveRules::Compute(&data.Database(), net, nullptr, &defence, 1, &modifiers, &buffer);
  EXPECT_DOUBLE_EQ(uncapped.ProtectedAmount("Metal"), 60'000);
  EXPECT_TRUE(
      ProtectedReserveRules::Compute(nullptr, net, &inventory, &defence, 1, &modifiers, &buffer).Lines().empty());
}

TEST_F(ProtectedReserveColonyTest, TheColonysProtectionModifierAndBarrierRaiseTheReserve) {
  net.Add(data.Metal(), 100);
  // A stock far above the reserve keeps the cap out of the result, so only the bonus shows.
  inventory.ForceAdd(data.Metal(), 1e6);
  modifiers.Add(Core::ProductionModifier::Permanent("research:vault", 1.35f, Core::ModifierTarget::ResourceProtection,
                                                    "", Core::ModifierOperation::Multiplicative));
  // The baseline of 600 is raised by the capped 20 %, not by the modifier's 35 %.
  EXPECT_NEAR(Compute().ProtectedAmount("Metal"), 720, 1e-6);
  modifiers.Add(Core::ProductionModifier::Permanent("research:vault", 0.5f, Core::ModifierTarget::ResourceProtection,
                                                    "", Core::ModifierOperation::Multiplicative));
  // The result is 600 whether the second modifier replaces the first or multiplies with it to
  // 0.675: both are below 1 and count as no bonus.
  EXPECT_NEAR(Compute().ProtectedAmount("Metal"), 600, 1e-6);
  modifiers.RemoveBySource("research:vault");

  // A built barrier adds its rebuilding price to the quarter march.
  barrierLevel = 3;
  const double hulls = Defence::DefenseRepairRules::EquivalentHulls(defence.BarrierMaxHealth(), 400);
  // With 0 hulls the expectation below would hold without any barrier price, so the test stops
  // here.
  ASSERT_GT(hulls, 0);
  const ProtectedReserveLine line = Compute().Line("Metal");
  // The 6 is the tier's Metal cost per hull, and the repair rules price the barrier just as the
  // code under test does.
  EXPECT_NEAR(line.PlayableRecoveryComponent, QuarterMarchMetal + Defence::DefenseRepairRules::ResourceCost(hulls, 6),
              1e-6);
}

TEST(ProtectedReserveRulesPlainTest, ThePlainFormCoversThePlunderedResourcesAndCapsByTheStock) {
  Testing::ColonyAttackGameData data;
  const ResourceAmounts rates{{"Metal", 100}, {"Water", std::numeric_limits<double>::quiet_NaN()}, {"Ionex", 1}};
  const ResourceAmounts stored{{"Metal", 5000}, {"Water", 5000}, {"Ionex", 10}};
  // No defence service is passed, so the recovery is the quarter march alone.
  const ResourceAmounts reserve = ProtectedReserveRules::Compute(&data.Database(), rates, stored, nullptr, 1, 0.35);
  ASSERT_EQ(reserve.size(), 4u);
  // 100 per hour for six hours is 600, and the bonus of 0.35 counts as 0.2.
  EXPECT_NEAR(reserve.at("Metal"), 720, 1e-9);
  // The NaN rate gives no baseline and the warship costs no Water, so nothing is protected
  // although 5000 are held.
  EXPECT_DOUBLE_EQ(reserve.at("Water"), 0);
  // The quarter march's 16.67 Ionex, raised a fifth, is more than the 10 held.
  EXPECT_DOUBLE_EQ(reserve.at("Ionex"), 10);
  // Absent from both input maps, yet present in the result with 0.
  EXPECT_DOUBLE_EQ(reserve.at("EnergyCrystal"), 0);
}

}  // namespace
}  // namespace QuarnHalvane::ColonyAttacks
