/*
 * Checks BuildingManager with fake production, clock and route around a real inventory and grid.
 * The fixture authors a set of kinds, many of them shaped to fail one particular check, and its
 * helpers put buildings in place without cost or a job. The tests ask the Can questions, start
 * work with the Try methods and read back stock, countdowns, events and the list of production
 * sources. Some reach into the production tick to change the colony between check and payment. The
 * last test loads the shipped data set instead and builds a first mine from the starting stock.
 */
#include "economy/buildings/building_manager.h"
#include "engine/io/assets.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "core/colony_cell_map.h"
#include "core/colony_grid.h"
#include "core/game_database_loader.h"
#include "core/modifiers/production_modifier.h"
#include "economy/buildings/building_instance.h"
#include "economy/production/production_source.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"
#include "testing/building_test_data.h"
#include "testing/fake_building_production.h"
#include "testing/fake_clock.h"
#include "testing/fake_construction_prologue.h"
#include "testing/recording_settle_participant.h"

namespace QuarnHalvane::Economy {
namespace {

using Core::BuildingDefinition;
using Core::ConstructionState;
using Core::Countdown;
using Core::GridCell;
using Core::ModifierOperation;
using Core::ModifierTarget;
using Core::ProductionModifier;
using Engine::LogLevel;
using R = BuildingActionResult;

// The clock stands here until a test moves it, so expected countdowns are written as offsets from
// it.
constexpr int64_t Now = 1'700'000'000;

class BuildingManagerTest : public ::testing::Test {
 protected:
  BuildingManagerTest() {
    Engine::Log::SetEchoToStderr(false);
    commandCenter = &data.AddCommandCenter(12, {11, 11});
    // A capacity bonus at level 1, so that placing the centre can be seen in the inventory's Metal
    // capacity.
    commandCenter->levels[0].storageBonus = {{data.Metal(), 5000.0}};
    // Ten levels and one slot at (2, 2). The price rises by 50 Metal a level: 50 for level 1, 200
    // for level 4, 400 for level 8. The time rises by 60 s a level.
    mine = &data.AddKind("MetalMine", 10, 50.0, {{2, 2}});
    data.AddSubUnitLevels(*mine, 3, data.Metal(), 10.0, 3);
    hangar = &data.AddKind("Hangar", 5, 10.0, {{2, 6}, {2, 9}, {2, 14}});
    // Five are unlocked from level 1 but only three slots are authored, so the slots are the
    // tighter limit.
    hangar->instanceUnlocks = {{1, 5}};
    depot = &data.AddKind("Depot", 3, 10.0);
    // Without slots a depot is not drawn on the map, so this number alone limits how many may
    // stand.
    depot->baseMaxInstances = 2;
    depot->levels[0].storageBonus = {{data.Water(), 700.0}};
    retired = &data.AddKind("Retired", 3, 10.0, {{14, 2}});
    retired->enabledInCurrentPhase = false;
    // No levels at all, which CanBuild reports as an unknown definition and logs.
    blank = &data.AddKind("Blank", 0, 10.0, {{14, 5}});
    lost = &data.AddKind("Lost", 3, 10.0);
    // Drawn on the map although it has no slot: an authoring error that CanBuild logs.
    lost->showOnMap = true;
    // The grid refuses the ground at (9, 13), so this kind fails with a grid and passes without
    // one.
    riftHut = &data.AddKind("RiftHut", 3, 10.0, {{9, 13}});
    lab = &data.AddKind("Lab", 3, 10.0, {{14, 8}});
    // The entry without a kind is there to be skipped; if it counted, its level 9 could not be
    // met.
    lab->prerequisites = {{hangar, 2}, {nullptr, 9}};
    locked = &data.AddKind("Locked", 3, 10.0, {{14, 11}});
    locked->unlockCommandCenterLevel = 3;
    // Centre upgrades ask for a barrier: level 4 for the step to 5, level 7 for the step to 8.
    barrier = &data.AddKind("VoidBarrier", 12, 10.0, {{17, 2}});
    shipyard = &data.AddKind("SpaceShipyard", 12, 10.0, {{17, 5}});
    inventory.ForceAdd(data.Metal(), 50'000.0);
    inventory.ForceAdd(data.Water(), 50'000.0);
  }

  // A colony with its Command Centre at a level and nothing running.
  BuildingInstance& Seed(int32_t commandCenterLevel) {
    // Create charges nothing and takes no builder, so the colony is ready for the check under
    // test.
    return manager.Create(commandCenter, {11, 11}, commandCenterLevel, ConstructionState::Idle);
  }
  // The default cell suits kinds that are not drawn on the map. A kind with slots covers its
  // footprint from the cell it is given.
  BuildingInstance& Place(const BuildingDefinition* kind, int32_t level, GridCell cell = {0, 0}) {
    return manager.Create(kind, cell, level, ConstructionState::Idle);
  }
  // Additive entries are passed as 1 + share, multiplicative ones as the factor itself. All carry
  // the source "test", by which a test can take them away again.
  void AddModifier(ModifierTarget target, float multiplier, ModifierOperation operation) {
    production.modifiers.Add(ProductionModifier::Permanent("test", multiplier, target, "", operation));
  }

  // Order matters here. The manager points to what is declared above it and is destroyed before
  // it, so it can still unregister its buildings from production.
  Testing::BuildingTestData data;
  Testing::FakeClock clock{Now};
  Testing::FakeBuildingProduction production{&clock.Clock()};
  ResourceInventory inventory{&data.Database(), &clock.Clock()};
  Core::ColonyGrid grid{Core::ColonyGrid::DefaultSize, Core::ColonyGrid::DefaultCellSize};
  BuildingManager manager{&data.Database(), &clock.Clock(), &inventory, &production, &grid};
  // Collects log lines during the whole test, so counts add up over repeated checks.
  Engine::LogCapture log;
  BuildingDefinition* commandCenter = nullptr;
  BuildingDefinition* mine = nullptr;
  BuildingDefinition* hangar = nullptr;
  BuildingDefinition* depot = nullptr;
  BuildingDefinition* retired = nullptr;
  BuildingDefinition* blank = nullptr;
  BuildingDefinition* lost = nullptr;
  BuildingDefinition* riftHut = nullptr;
  BuildingDefinition* lab = nullptr;
  BuildingDefinition* locked = nullptr;
  BuildingDefinition* barrier = nullptr;
  BuildingDefinition* shipyard = nullptr;
};

// Each case supplies one more valid pointer, so the parameter named is the first null in the order
// database, clock, inventory, productionSystem.
TEST_F(BuildingManagerTest, ConstructorNamesTheFirstMissingCollaborator) {
  struct Case {
    bool database, clock, inventory, production;
    const char* named;
  };
  for (const Case& c :
       {Case{false, false, false, false, "database"}, Case{true, false, false, false, "clock"},
        Case{true, true, false, false, "inventory"}, Case{true, true, true, false, "productionSystem"}}) {
    try {
      BuildingManager(c.database ? &data.Database() : nullptr, c.clock ? &clock.Clock() : nullptr,
                      c.inventory ? &inventory : nullptr, c.production ? &production : nullptr, nullptr);
      // Reached only if the constructor accepts a null, which must fail the test instead of
      // passing unnoticed.
      ADD_FAILURE() << "expected invalid_argument for " << c.named;
    } catch (const Engine::ArgumentNullError& error) {
      EXPECT_EQ(error.ParamName(), c.named);
      EXPECT_EQ(std::string(error.what()), std::string(c.named) + " must not be null");
    }
  }
  // The grid may be absent.
  BuildingManager withoutGrid(&data.Database(), &clock.Clock(), &inventory, &production, nullptr);
  EXPECT_EQ(withoutGrid.Count(), 0);
}

// The cases run from the earliest check to full success, so a check moved out of its place shows
// up as a different answer.
TEST_F(BuildingManagerTest, CanBuildAnswersTheFirstFailingCheck) {
  // Level 2 opens every kind used here except the locked one, which asks for 3.
  Seed(2);
  // Three hangars fill all the slots and two depots use up their limit, so both kinds fail on the
  // instance count.
  Place(hangar, 1, {2, 6});
  Place(hangar, 1, {2, 9});
  Place(hangar, 1, {2, 14});
  Place(depot, 1, Core::ColonyGrid::OffMap);
  Place(depot, 1, Core::ColonyGrid::OffMap);
  BuildingDefinition stranger;  // a kind the database does not know
  stranger.id = "Ghost";
  struct Case {
    const BuildingDefinition* kind;
    R expected;
  };
  // The retired kind fails on its phase, the blank one on its missing levels, and the lost one,
  // which has levels, on its missing slot.
  const std::vector<Case> cases = {
      {nullptr, R::UnknownDefinition},
      {&stranger, R::UnknownDefinition},
      {retired, R::DisabledInCurrentPhase},
      {blank, R::UnknownDefinition},
      {lost, R::InvalidSlot},
      {hangar, R::InstanceLimitReached},  // three slots cap the unlock of five
      {depot, R::InstanceLimitReached},
      {riftHut, R::InvalidSlot},
      {locked, R::CommandCenterLevelTooLow},
      {lab, R::PrerequisiteNotMet},  // hangars stand at level 1: the prerequisite wants 2
      {mine, R::Success},
  };
  for (const Case& c : cases) EXPECT_EQ(manager.CanBuild(c.kind), c.expected) << (c.kind ? c.kind->id : "null");
  // The loop asked about each kind once, so one line each is expected.
  EXPECT_EQ(log.Count(LogLevel::Error, "[BuildingManager] 'Blank' has no authored levels and cannot be built."), 1);
  EXPECT_EQ(log.Count(LogLevel::Error,
                      "[BuildingManager] 'Lost' is drawn on the map but has no authored slot, so it has nowhere to "
                      "stand. Run Tools > Quarn Halvane > Validate Layout."),
            1);
  // Every check that reaches an authoring error logs it again.
  manager.CanBuild(blank);
  EXPECT_EQ(log.Count(LogLevel::Error, "'Blank' has no authored levels"), 2);

  // Any hangar at level 2 meets it; prerequisites without a kind are ignored.
  Place(hangar, 2, Core::ColonyGrid::OffMap);
  EXPECT_EQ(manager.CanBuild(lab), R::Success);
}

TEST_F(BuildingManagerTest, SlotChecksAndTheirOrder) {
  Seed(5);
  // Another building covering the mine's slot takes it.
  Place(depot, 1, {1, 1});
  EXPECT_EQ(manager.CanBuild(mine), R::Success);  // off-map kinds never occupy cells
  // A second kind with its slot at (1, 1), so that one hangar can block two kinds at once.
  BuildingDefinition& shed = data.AddKind("Shed", 2, 10.0, {{1, 1}});
  shed.baseMaxInstances = 3;
  Place(hangar, 1, {1, 1});  // a hangar's 2 x 2 footprint covers (2, 2)
  EXPECT_EQ(manager.CanBuild(mine), R::SlotOccupied);
  // The shed's slot is the hangar's own corner cell, the mine's is the opposite corner.
  EXPECT_EQ(manager.CanBuild(&shed), R::SlotOccupied);

  // Without a grid the ground is not checked.
  BuildingManager gridless(&data.Database(), &clock.Clock(), &inventory, &production, nullptr);
  // This manager has a building list of its own, so it needs its own Command Centre to pass the
  // level gate, though it shares stock and production with the other.
  gridless.Create(commandCenter, {11, 11}, 5, ConstructionState::Idle);
  EXPECT_EQ(manager.CanBuild(riftHut), R::InvalidSlot);
  EXPECT_EQ(gridless.CanBuild(riftHut), R::Success);
}

// A missing centre counts as level 0, which is too low for the mine. The centre itself is exempt
// from the gate, or a new colony could not begin.
TEST_F(BuildingManagerTest, WithoutACommandCentreNothingElsePassesTheGate) {
  EXPECT_EQ(manager.CommandCenterLevel(), 0);
  EXPECT_EQ(manager.CanBuild(mine), R::CommandCenterLevelTooLow);
  EXPECT_EQ(manager.CanBuild(commandCenter), R::Success);
}

TEST_F(BuildingManagerTest, CostIsCheckedBeforeBuilders) {
  Seed(3);
  BuildingInstance& busy = Place(hangar, 1, {2, 6});
  // This upgrade takes the only builder, so the builder check fails from here on.
  busy.StartUpgrade(Countdown(Now, Now + 100));
  EXPECT_EQ(manager.CanBuild(mine), R::NoFreeBuilder);
  // Leaves 49 Metal, one short of the mine's 50. Builder and price would both fail now, and the
  // price is what gets reported. Adding a sub-unit works the other way round and asks for the
  // builder first.
  ASSERT_TRUE(inventory.TrySpend(std::vector<Core::ResourceAmount>{{data.Metal(), 50'000.0 - 49.0}}));
  EXPECT_EQ(manager.CanBuild(mine), R::CannotAfford);
}

TEST_F(BuildingManagerTest, EveryRunningJobTakesABuilder) {
  Seed(3);
  BuildingInstance& placedMine = Place(mine, 1, {2, 2});
  // Started on the instance itself, past the manager's checks, and it still counts, because the
  // manager reads the jobs from its buildings.
  placedMine.AddSubUnit().StartConstruction(Countdown(Now, Now + 30));
  EXPECT_EQ(manager.BuildersInUse(), 1);
  EXPECT_EQ(manager.CanBuild(hangar), R::NoFreeBuilder);
  // A sub-unit job does not block the building's own upgrade, only the builder count.
  EXPECT_EQ(manager.CanUpgrade(&placedMine), R::NoFreeBuilder);

  manager.SetSecondBuilderOwned(true);
  EXPECT_EQ(manager.BuilderCapacity(), 2);
  EXPECT_EQ(manager.CanBuild(hangar), R::Success);
  EXPECT_EQ(manager.CanUpgrade(&placedMine), R::Success);
  // A second sub-unit in the same building takes the second builder: jobs are counted, not
  // buildings.
  placedMine.AddSubUnit().StartConstruction(Countdown(Now, Now + 30));
  EXPECT_EQ(manager.BuildersInUse(), 2);
  EXPECT_FALSE(manager.HasFreeBuilder());
}

TEST_F(BuildingManagerTest, AKindWithThreeSlotsAndAnUnlockOfFiveAllowsThree) {
  Seed(3);
  manager.SetSecondBuilderOwned(true);
  std::vector<GridCell> cells;
  for (int i = 0; i < 3; ++i) {
    BuildingInstance* built = manager.TryStartConstruction(hangar);
    ASSERT_NE(built, nullptr) << i;
    cells.push_back(built->SlotPosition());
    // Set back to idle by hand so that its builder is free for the next round. The hangar keeps
    // its slot and still counts towards the limit.
    built->RestoreState(ConstructionState::Idle, Countdown());
  }
  // Slots are handed out in the order they were authored.
  EXPECT_EQ(cells, (std::vector<GridCell>{{2, 6}, {2, 9}, {2, 14}}));
  EXPECT_EQ(manager.CanBuild(hangar), R::InstanceLimitReached);
  EXPECT_EQ(manager.TryStartConstruction(hangar), nullptr);
}

TEST_F(BuildingManagerTest, StartingAConstructionPaysAndPlacesALevelZeroBuilding) {
  Seed(3);
  // Doubles the speed, so that the 60 s authored for level 1 must come out as 30.
  AddModifier(ModifierTarget::ConstructionSpeed, 2.0f, ModifierOperation::Multiplicative);
  std::vector<std::string> changed;
  manager.BuildingChanged().Subscribe([&](BuildingInstance& b) { changed.push_back(b.Definition().id); });
  // Taken after the centre was placed, so that its own bonus is already included.
  const double capacityBefore = inventory.GetCapacity(data.Metal());

  BuildingInstance* built = manager.TryStartConstruction(mine);
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->Level(), 0);
  EXPECT_EQ(built->State(), ConstructionState::UnderConstruction);
  EXPECT_EQ(built->SlotPosition(), (GridCell{2, 2}));
  EXPECT_EQ(built->ConstructionCountdown(), Countdown(Now, Now + 30));  // 60 s at double speed
  EXPECT_EQ(inventory.Get(data.Metal()), 50'000.0 - 50.0);              // no discount on a first construction
  // The attempt settles production exactly once, and that happens before it pays.
  EXPECT_EQ(production.ticks, 1);
  EXPECT_EQ(production.sources.back(), built);
  EXPECT_EQ(changed, std::vector<std::string>{"MetalMine"});
  EXPECT_EQ(manager.Find(built->UniqueId()), built);
  // The id is 32 lower-case hex digits, with no dashes or other marks.
  EXPECT_EQ(built->UniqueId().size(), 32u);
  EXPECT_EQ(built->UniqueId().find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(inventory.GetCapacity(data.Metal()), capacityBefore);

  // Kinds not drawn on the map stand off it.
  AddModifier(ModifierTarget::BuildingCostSaving, 1.1f, ModifierOperation::Additive);
  // The mine still holds the first builder.
  manager.SetSecondBuilderOwned(true);
  BuildingInstance* stored = manager.TryStartConstruction(depot);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->SlotPosition(), Core::ColonyGrid::OffMap);
  // 50 for the mine and 10 for the depot. The 10 % saving now in force takes nothing off a first
  // construction.
  EXPECT_EQ(inventory.Get(data.Metal()), 50'000.0 - 60.0);
  EXPECT_NE(stored->UniqueId(), built->UniqueId());
}

// Goes through refusals at three points: in the first check, at the second look at the builder
// after the tick, and in the payment.
TEST_F(BuildingManagerTest, ARefusedActionChangesNothing) {
  Seed(2);
  EXPECT_EQ(manager.TryStartConstruction(locked), nullptr);
  // Refused by the first check, so production was not even settled.
  EXPECT_EQ(production.ticks, 0);
  EXPECT_EQ(manager.Count(), 1);

  // The builder is taken while production settles: nothing is paid or placed.
  BuildingInstance& placedHangar = Place(hangar, 1, {2, 6});
  // The hook runs inside the manager's tick, after CanBuild has said yes and before the builder is
  // looked at again.
  production.onTick = [&] { placedHangar.StartUpgrade(Countdown(Now, Now + 10)); };
  EXPECT_EQ(manager.TryStartConstruction(mine), nullptr);
  // The one tick shows that the refusal came after settling, not from the first check.
  EXPECT_EQ(production.ticks, 1);
  EXPECT_EQ(manager.Count(), 2);
  EXPECT_EQ(inventory.Get(data.Metal()), 50'000.0);

  // Frees the builder again, so that the upgrade below also gets past its first check.
  placedHangar.RestoreState(ConstructionState::Idle, Countdown());
  production.onTick = [&] { placedHangar.StartUpgrade(Countdown(Now, Now + 10)); };
  BuildingInstance& otherHangar = Place(hangar, 1, {2, 9});
  EXPECT_FALSE(manager.TryStartUpgrade(&otherHangar));
  EXPECT_EQ(otherHangar.State(), ConstructionState::Idle);
  EXPECT_EQ(inventory.Get(data.Metal()), 50'000.0);

  // The stock is spent elsewhere while production settles: the payment fails as a whole.
  placedHangar.RestoreState(ConstructionState::Idle, Countdown());
  // Leaves 10 Metal after the check has seen 50,000, less than the 50 the mine costs.
  production.onTick = [&] {
    ASSERT_TRUE(inventory.TrySpend(std::vector<Core::ResourceAmount>{{data.Metal(), 49'990.0}}));
  };
  EXPECT_EQ(manager.TryStartConstruction(mine), nullptr);
  // The centre and the two hangars; no unpaid mine was left standing.
  EXPECT_EQ(manager.Count(), 3);
  EXPECT_EQ(manager.BuildersInUse(), 0);
  // Just what the hook left over: a payment that falls short takes no part of the price.
  EXPECT_EQ(inventory.Get(data.Metal()), 10.0);
}

TEST_F(BuildingManagerTest, CanUpgradeAnswersTheFirstFailingCheck) {
  BuildingInstance& center = Seed(7);
  BuildingInstance& mine7 = Place(mine, 7, {2, 2});
  BuildingInstance& busy = Place(hangar, 2, {2, 6});
  // Also takes the only builder, so the answers below show that state, last level and centre level
  // are all checked before the builders.
  busy.StartUpgrade(Countdown(Now, Now + 10));
  // Level 5 of 5, so there is no next level.
  BuildingInstance& top = Place(hangar, 5, {2, 9});
  const BuildingInstance outsider("not-managed", mine, {0, 0}, 1, ConstructionState::Idle);

  EXPECT_EQ(manager.CanUpgrade(nullptr), R::UnknownDefinition);
  EXPECT_EQ(manager.CanUpgrade(&outsider), R::UnknownDefinition);
  EXPECT_EQ(manager.CanUpgrade(&busy), R::AlreadyBusy);
  EXPECT_EQ(manager.CanUpgrade(&top), R::MaxLevelReached);
  // No building rises above the Command Centre.
  EXPECT_EQ(manager.CanUpgrade(&mine7), R::CommandCenterLevelTooLow);
  center.RestoreState(ConstructionState::Idle, Countdown());
  // Gives the builder back for the upgrades that follow.
  busy.RestoreState(ConstructionState::Idle, Countdown());
  ASSERT_EQ(manager.Find(center.UniqueId()), &center);
  // A record's own Command Centre level counts as well.
  mine->levels[7].requiredCommandCenterLevel = 9;
  manager.Remove(&top);
  // A barrier at 7 together with the mine at 7 meets what the centre needs for level 8.
  Place(barrier, 7, {17, 2});
  ASSERT_EQ(manager.CanUpgrade(&center), R::Success);
  ASSERT_TRUE(manager.TryStartUpgrade(&center));
  // 840 s, enough to reach the end of the centre's upgrade.
  clock.Advance(7 * 60 * 2);
  // Completed on the instance directly. The manager reads the centre's level from it, so it
  // reports 8 at once.
  ASSERT_TRUE(center.TryCompleteConstruction(clock.Clock()));
  EXPECT_EQ(manager.CommandCenterLevel(), 8);
  // The centre at 8 would do for a level 8 mine, but the record still asks for 9.
  EXPECT_EQ(manager.CanUpgrade(&mine7), R::CommandCenterLevelTooLow);
  mine->levels[7].requiredCommandCenterLevel = 0;
  EXPECT_EQ(manager.CanUpgrade(&mine7), R::Success);

  // Leaves 399 Metal, one short of the price.
  ASSERT_TRUE(
      inventory.TrySpend(std::vector<Core::ResourceAmount>{{data.Metal(), inventory.Get(data.Metal()) - 399.0}}));
  EXPECT_EQ(manager.CanUpgrade(&mine7), R::CannotAfford);  // level 8 costs 400
}

// The lab in the centre's prerequisites is not built at any point, yet the last check succeeds, so
// that list does not count for the centre's upgrade.
TEST_F(BuildingManagerTest, TheCommandCentreNeedsItsRequirementsButNotItsOwnPrerequisites) {
  BuildingInstance& center = Seed(4);
  commandCenter->prerequisites = {{lab, 1}};
  EXPECT_EQ(manager.CanUpgrade(&center), R::PrerequisiteNotMet);  // level 5: barrier 4, mine 4
  Place(barrier, 4, {17, 2});
  EXPECT_EQ(manager.CanUpgrade(&center), R::PrerequisiteNotMet);
  // Level 3 is one short of the mine the step asks for, so the barrier alone does not help.
  BuildingInstance& placedMine = Place(mine, 3, {2, 2});
  EXPECT_EQ(manager.CanUpgrade(&center), R::PrerequisiteNotMet);
  // Finishes as an upgrade rather than being placed anew, so the same mine goes from 3 to 4 and
  // the requirement follows its live level.
  placedMine.RestoreState(ConstructionState::Upgrading, Countdown(Now, Now + 60));
  clock.Advance(60);
  ASSERT_TRUE(placedMine.TryCompleteConstruction(clock.Clock()));
  EXPECT_EQ(manager.CanUpgrade(&center), R::Success);
}

TEST_F(BuildingManagerTest, StartingAnUpgradePaysTheDiscountedCostAndKeepsTheLevel) {
  Seed(5);
  BuildingInstance& placedMine = Place(mine, 3, {2, 2});
  AddModifier(ModifierTarget::BuildingCostSaving, 1.05f, ModifierOperation::Additive);
  int changed = 0;
  manager.BuildingChanged().Subscribe([&](BuildingInstance&) { ++changed; });

  ASSERT_TRUE(manager.TryStartUpgrade(&placedMine));
  // The level changes on completion, not at the start; until then the mine counts as level 3.
  EXPECT_EQ(placedMine.Level(), 3);
  EXPECT_EQ(placedMine.State(), ConstructionState::Upgrading);
  // Level 4 takes 4 x 60 s.
  EXPECT_EQ(placedMine.ConstructionCountdown(), Countdown(Now, Now + 240));
  EXPECT_EQ(inventory.Get(data.Metal()), 50'000.0 - 190.0);  // ceil(0.95 x 200)
  EXPECT_EQ(production.ticks, 1);
  EXPECT_EQ(changed, 1);
  // The only builder is taken as well, but the building's own state is reported first.
  EXPECT_EQ(manager.CanUpgrade(&placedMine), R::AlreadyBusy);
}

// The saving stops at a tenth, so 0.15 gives the same prices as 0.10.
TEST_F(BuildingManagerTest, UpgradeDiscountIsCappedAndRoundsEachEntryUp) {
  struct Case {
    float bonus;  // additive share of the BuildingCostSaving entry
    double metal;
    double water;
  };
  const std::vector<Core::ResourceAmount> cost = {{data.Metal(), 1001.0}, {data.Water(), 10.0}};
  // At 5 % the 1001 Metal come to 950.95 and are charged as 951, and 10 Water come to 9.5 and stay
  // at 10. At 10 % it is 900.9, so 901, and exactly 9.
  for (const Case c :
       {Case{0.0f, 1001.0, 10.0}, Case{0.05f, 951.0, 10.0}, Case{0.10f, 901.0, 9.0}, Case{0.15f, 901.0, 9.0}}) {
    SCOPED_TRACE(c.bonus);
    // Clears the entry of the case before, so that savings do not mix.
    production.modifiers.RemoveBySource("test");
    if (c.bonus > 0.0f) AddModifier(ModifierTarget::BuildingCostSaving, 1.0f + c.bonus, ModifierOperation::Additive);
    const std::vector<Core::ResourceAmount> discounted = manager.UpgradeCost(cost);
    ASSERT_EQ(discounted.size(), 2u);
    EXPECT_EQ(discounted[0].resource, data.Metal());
    EXPECT_EQ(discounted[0].amount, c.metal);
    EXPECT_EQ(discounted[1].resource, data.Water());
    EXPECT_EQ(discounted[1].amount, c.water);
  }
}

// A route allowance makes a job free and gives it a fixed time, for a set number of uses.
TEST_F(BuildingManagerTest, ARouteJobUsesItsFixedTimeOnceAndIsFree) {
  Seed(3);
  Testing::FakeConstructionPrologue prologue;
  // Good for one use with a fixed time of 20 s, and only for this kind, this work and this level.
  prologue.allowances[{"Hangar", PrologueWork::Building, 1}] = {1, 20};
  manager.SetPrologue(&prologue);
  manager.SetSecondBuilderOwned(true);
  AddModifier(ModifierTarget::ConstructionSpeed, 2.0f, ModifierOperation::Multiplicative);
  // Empties the stock, so that a start can succeed only if the route pays.
  ASSERT_TRUE(inventory.TrySpend(std::vector<Core::ResourceAmount>{{data.Metal(), 50'000.0}}));

  EXPECT_TRUE(manager.Funded("Hangar", PrologueWork::Building, 1));
  EXPECT_FALSE(manager.Funded("Hangar", PrologueWork::Building, 2));
  // The fixed 20 s take the place of the 60 s passed in, and the double speed still applies: 20 /
  // 2 = 10.
  EXPECT_EQ(manager.JobDuration("Hangar", PrologueWork::Building, 1, 60), 10);
  EXPECT_EQ(manager.CanBuild(hangar), R::Success);  // covered: the empty stock does not matter
  BuildingInstance* first = manager.TryStartConstruction(hangar);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ConstructionCountdown(), Countdown(Now, Now + 10));
  // Starting the job used up the single allowance.
  EXPECT_FALSE(manager.Funded("Hangar", PrologueWork::Building, 1));

  // The next identical job pays and takes the authored time.
  EXPECT_EQ(manager.CanBuild(hangar), R::CannotAfford);
  // Exactly the price of a level 1 hangar, all of which the second job spends.
  inventory.ForceAdd(data.Metal(), 10.0);
  BuildingInstance* second = manager.TryStartConstruction(hangar);
  ASSERT_NE(second, nullptr);
  // The authored 60 s at double speed, with no route time left to apply.
  EXPECT_EQ(second->ConstructionCountdown(), Countdown(Now, Now + 30));
  EXPECT_EQ(inventory.Get(data.Metal()), 0.0);

  // A route with a fixed time of 0 finishes at once; an inactive route covers nothing.
  prologue.allowances[{"Hangar", PrologueWork::Building, 2}] = {1, 0};
  // A fixed time of 0 is a real value; it does not fall back to the 120 s passed in.
  EXPECT_EQ(manager.JobDuration("Hangar", PrologueWork::Building, 2, 120), 0);
  prologue.active = false;
  // With the route inactive the authored time counts again: 120 / 2 = 60.
  EXPECT_EQ(manager.JobDuration("Hangar", PrologueWork::Building, 2, 120), 60);
  // Nothing covers the job and the stock is empty, so even a price of 1 cannot be paid.
  EXPECT_FALSE(
      manager.Pay("Hangar", PrologueWork::Building, 2, std::vector<Core::ResourceAmount>{{data.Metal(), 1.0}}));
}

TEST_F(BuildingManagerTest, RegistryQueries) {
  BuildingInstance& center = Seed(4);
  // Hangars cover 2 x 2 cells: this one takes (4, 4) to (5, 5), the next (5, 5) to (6, 6).
  BuildingInstance& firstHangar = Place(hangar, 2, {4, 4});
  BuildingInstance& secondHangar = Place(hangar, 1, {5, 5});  // overlaps the first at (5, 5)
  Place(depot, 3, {5, 5});                                    // off the map: occupies nothing

  EXPECT_EQ(manager.Count(), 4);
  EXPECT_EQ(manager.CommandCenterInstance(), &center);
  EXPECT_EQ(manager.CommandCenterLevel(), 4);
  // The result follows the order of creation, on which several answers below depend.
  EXPECT_EQ(manager.FindAll(hangar), (std::vector<BuildingInstance*>{&firstHangar, &secondHangar}));
  EXPECT_TRUE(manager.FindAll(nullptr).empty());
  EXPECT_EQ(manager.CountOf(hangar), 2);
  EXPECT_EQ(manager.Find(""), nullptr);
  EXPECT_EQ(manager.Find("nope"), nullptr);
  // Both hangars cover this cell; the one created first is returned.
  EXPECT_EQ(manager.Occupant({5, 5}), &firstHangar);
  EXPECT_EQ(manager.Occupant({6, 6}), &secondHangar);
  EXPECT_EQ(manager.Occupant({7, 7}), nullptr);
  EXPECT_TRUE(manager.IsSlotOccupied({4, 5}));
  EXPECT_TRUE(manager.HasBuildingAtLevel(hangar, 2));
  EXPECT_FALSE(manager.HasBuildingAtLevel(hangar, 3));
  // A missing kind answers no, even for level 0, which any building would reach.
  EXPECT_FALSE(manager.HasBuildingAtLevel(nullptr, 0));

  // NextFixedSlot tests only the slot's own cell.
  Place(depot, 1);
  EXPECT_EQ(manager.NextFixedSlot(hangar), (GridCell{2, 6}));
  Place(mine, 1, {1, 5});  // covers (2, 6)
  EXPECT_EQ(manager.NextFixedSlot(hangar), (GridCell{2, 9}));
  // A missing kind and a kind without slots both give an empty optional.
  EXPECT_EQ(manager.NextFixedSlot(nullptr), std::nullopt);
  EXPECT_EQ(manager.NextFixedSlot(depot), std::nullopt);

  // The cell map reads the same list.
  EXPECT_EQ(manager.PlacedBuildingCount(), manager.Count());
  // Index 0 is the Command Centre, so index 1 is the first hangar.
  EXPECT_EQ(manager.PlacedBuildingAt(1).origin, (GridCell{4, 4}));
  EXPECT_EQ(manager.PlacedBuildingAt(1).footprint, (GridCell{2, 2}));
  // The map is given pointers and reads the manager live, so the removal below shows without
  // building it again.
  const Core::ColonyCellMap cells(&grid, &manager);
  EXPECT_EQ(cells.KindAt({5, 6}), Core::ColonyCellKind::Building);  // the second hangar only
  EXPECT_EQ(cells.KindAt({3, 3}), Core::ColonyCellKind::Empty);
  manager.Remove(&secondHangar);
  EXPECT_EQ(cells.KindAt({5, 6}), Core::ColonyCellKind::Empty);

  // A flexible consumer is named by the first building of its kind, else by the kind.
  Place(hangar, 1, {5, 5});
  EXPECT_EQ(manager.FlexibleConsumerId("Hangar"), firstHangar.UniqueId());
  // No lab stands here, so the kind's own id is the answer.
  EXPECT_EQ(manager.FlexibleConsumerId("Lab"), "Lab");
  EXPECT_EQ(manager.FlexibleConsumerId(""), "");
  // The name passes to the hangar that is now first in the list.
  manager.Remove(&firstHangar);
  EXPECT_EQ(manager.FlexibleConsumerId("Hangar"), manager.FindAll(hangar).front()->UniqueId());
}

// Creating and removing must each update capacity, the list of sources and the event, without any
// further call by the user.
TEST_F(BuildingManagerTest, CreateAndRemoveKeepStorageAndProductionInStep) {
  const double baseMetal = inventory.GetCapacity(data.Metal());
  const double baseWater = inventory.GetCapacity(data.Water());
  std::vector<std::string> changed;
  manager.BuildingChanged().Subscribe([&](BuildingInstance& b) { changed.push_back(b.Definition().id); });
  EXPECT_THROW(manager.Create(nullptr, {0, 0}, 1, ConstructionState::Idle), std::invalid_argument);

  BuildingInstance& center = Seed(1);
  BuildingInstance& store = Place(depot, 1);
  EXPECT_EQ(inventory.GetCapacity(data.Metal()), baseMetal + 5000.0);
  EXPECT_EQ(inventory.GetCapacity(data.Water()), baseWater + 700.0);
  // Sources are registered as buildings are created, in that order.
  EXPECT_EQ(production.sources, (std::vector<IProductionSource*>{&center, &store}));

  // The storage modifier's changes are followed at once.
  AddModifier(ModifierTarget::StorageCapacity, 2.0f, ModifierOperation::Multiplicative);
  // The factor applies to base and bonus together, not just to what the depot adds.
  EXPECT_EQ(inventory.GetCapacity(data.Water()), 2.0 * (baseWater + 700.0));
  // Taken away again, so that the capacity after the removal can be compared with the plain base.
  production.modifiers.RemoveBySource("test");

  // Copied out first, because the reference to the depot must not be used once it is removed.
  const std::string storeId = store.UniqueId();
  EXPECT_FALSE(manager.Remove(static_cast<const BuildingInstance*>(nullptr)));
  EXPECT_FALSE(manager.Remove("unknown"));
  EXPECT_TRUE(manager.Remove(storeId));
  // One tick for the one removal that worked; neither creating nor the two refused removals
  // settled production.
  EXPECT_EQ(production.ticks, 1);
  EXPECT_EQ(production.sources, (std::vector<IProductionSource*>{&center}));
  EXPECT_EQ(manager.Find(storeId), nullptr);
  EXPECT_EQ(manager.Count(), 1);
  EXPECT_EQ(inventory.GetCapacity(data.Water()), baseWater);
  // One event per creation and one for the removal, hence the depot twice.
  EXPECT_EQ(changed, (std::vector<std::string>{"CommandCenter", "Depot", "Depot"}));
  EXPECT_FALSE(manager.Remove(storeId));
}

// Subscribers of BeforeSettlement run first in a settlement, then the participants in the order
// they were added.
TEST_F(BuildingManagerTest, ParticipantsSettleInOrderAfterBeforeSettlement) {
  std::vector<std::string> settled;
  Testing::RecordingSettleParticipant population("population", &settled);
  Testing::RecordingSettleParticipant research("research", &settled);
  manager.BeforeSettlement().Subscribe([&](int64_t t) { settled.push_back("before@" + std::to_string(t)); });
  manager.AddSettleParticipant(&population);
  manager.AddSettleParticipant(&research);
  // Adding the same participant again changes nothing, so population settles once a pass; a null
  // is ignored as well.
  manager.AddSettleParticipant(&population);
  manager.AddSettleParticipant(nullptr);

  manager.SettleParticipants(5);
  // Production's own window boundaries settle them too.
  production.boundary.Raise(9);
  EXPECT_EQ(settled, (std::vector<std::string>{"before@5", "population@5", "research@5", "before@9", "population@9",
                                               "research@9"}));
}

// Setting the rule marks the buildings that already stand, and those created later are marked on
// creation.
TEST_F(BuildingManagerTest, FlexibleKindsAreMarkedOnEveryBuilding) {
  BuildingInstance& placedMine = Place(mine, 1, {2, 2});
  // The order a mine has before any rule is set.
  EXPECT_EQ(placedMine.EnergyCut(), EnergyCutOrder::CriticalPassive);
  manager.SetFlexibleResourceKind([](const std::string& id) { return id == "MetalMine"; });
  EXPECT_EQ(placedMine.EnergyCut(), EnergyCutOrder::FlexibleResource);
  EXPECT_EQ(Place(mine, 1, {6, 2}).EnergyAllocationId(), "MetalMine");
  EXPECT_EQ(Place(depot, 1).EnergyAllocationId(), "");
}

TEST_F(BuildingManagerTest, DestroyingTheManagerUnregistersItsBuildings) {
  {
    // Shares its production with the fixture's manager, which has no buildings in this test, so
    // the one source must be the local depot.
    BuildingManager local(&data.Database(), &clock.Clock(), &inventory, &production, &grid);
    local.Create(depot, Core::ColonyGrid::OffMap, 1, ConstructionState::Idle);
    EXPECT_EQ(production.sources.size(), 1u);
  }
  EXPECT_TRUE(production.sources.empty());
  // Its subscriptions went with it.
  AddModifier(ModifierTarget::StorageCapacity, 2.0f, ModifierOperation::Multiplicative);
  // There is nothing to compare here: a subscription left behind would call into a destroyed
  // object.
  production.boundary.Raise(Now);
}

// The data set the game ships: a new colony's Command Centre lets it build its first mine.
TEST(BuildingManagerShippedDataTest, ANewColonyCanBuildItsFirstMine) {
  Engine::Log::SetEchoToStderr(false);
  const Core::GameDatabaseLoadResult loaded = Core::GameDatabaseLoader::Load(Engine::Assets::BuildRoot());
  ASSERT_TRUE(loaded.ok) << loaded.File << ": " << loaded.error;
  const Core::GameDatabase& database = *loaded.Database;
  Testing::FakeClock clock{Now};
  Testing::FakeBuildingProduction production{&clock.Clock()};
  ResourceInventory inventory(&database, &clock.Clock());
  // The shipped starting stock is all this colony has, so the test also shows that it covers the
  // first mine.
  for (const Core::ResourceAmount& start : database.StartingResources()) inventory.Add(start.resource, start.amount);
  const Core::ColonyGrid grid(Core::ColonyGrid::DefaultSize, Core::ColonyGrid::DefaultCellSize);
  BuildingManager manager(&database, &clock.Clock(), &inventory, &production, &grid);

  // The slot comes from the shipped layout, not from a cell written down here.
  const std::optional<GridCell> centreSlot = manager.NextFixedSlot(database.CommandCenter());
  ASSERT_TRUE(centreSlot.has_value());
  manager.Create(database.CommandCenter(), *centreSlot, 1, ConstructionState::Idle);
  const BuildingDefinition* metalMine = database.GetBuilding("MetalMine");
  ASSERT_NE(metalMine, nullptr);
  const double metalBefore = inventory.Get(database.GetResource("Metal"));

  EXPECT_EQ(manager.CanBuild(metalMine), R::Success);
  BuildingInstance* built = manager.TryStartConstruction(metalMine);
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->SlotPosition(), metalMine->GetFixedSlot(0));
  // No speed modifier is in force, so the authored time is used as it is.
  EXPECT_EQ(built->ConstructionCountdown().DurationSeconds(), metalMine->GetLevel(1)->constructionTimeSeconds);
  EXPECT_LT(inventory.Get(database.GetResource("Metal")), metalBefore);
  // The mine under construction already counts towards the limit, which is reported although the
  // builder is busy too.
  EXPECT_EQ(manager.CanBuild(metalMine), R::InstanceLimitReached);
}

}  // namespace
}  // namespace QuarnHalvane::Economy
