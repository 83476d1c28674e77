// The opening route played on a new colony from the shipped data, step by step through the
// guide, with the real building rules paying through the route's support.
#include "economy/buildings/prologue_guide.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/building_definition.h"
#include "core/countdown.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "core/save/prologue_support_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/prologue_support.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"
#include "session/session_test_support.h"
#include "testing/fake_clock.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

using namespace QuarnHalvane::Core;
using namespace QuarnHalvane::Economy;

using R = BuildingActionResult;
using Step = PrologueGuide::Step;

// The length of the whole route is measured from this instant.
constexpr int64_t Start = 1'800'000'000;

// A new colony as the session starts one (the prologue started among it), ticked by the
// session's own tick; the guide's tick is that tick.
struct Colony {
  explicit Colony(const Core::GameDatabase& database) : database(database), game(database, Start) {}

  void Tick() { game.Tick(); }
  // The hooks capture this, so a Colony must stay where it was built: a copy's or moved object's
  // guide would still act on the first one. Save only counts, and nothing is written.
  PrologueGuide::SessionHooks Hooks() {
    PrologueGuide::SessionHooks hooks;
    hooks.SavingBlocked = [this] { return savingBlocked; };
    hooks.RunTick = [this] {
      // Counts the ticks the guide asks for, not those a test runs through Tick, so a test can
      // tell whether TryStart got as far as ticking.
      ++ticks;
      Tick();
    };
    hooks.Save = [this] { ++saves; };
    return hooks;
  }
  // Covers every resource of the database by id, so comparing two of these maps catches a change
  // in any stock, not just in those a step is priced in.
  std::map<std::string, double> Stocks() const {
    std::map<std::string, double> stocks;
    for (const Core::ResourceDefinition* resource : database.Resources())
      stocks[resource->id] = inventory.Get(resource);
    return stocks;
  }
  // Puts a building straight in at the given level, idle, without going through a construction
  // start. It goes in the kind's first fixed slot, so the kind must have one.
  BuildingInstance& Place(const char* id, int32_t level) {
    const Core::BuildingDefinition* kind = database.GetBuilding(id);
    return manager.Create(kind, kind->FixedSlots().front(), level, Core::ConstructionState::Idle);
  }

  // Declaration order matters from here down: the references are taken from game, and the guide,
  // last of all, takes the addresses of what they refer to.
  const Core::GameDatabase& database;
  Testing::SessionColony game;
  Testing::FakeClock& clock = game.clock;
  ResourceInventory& inventory = game.Inventory();
  BuildingManager& manager = game.Buildings();
  PrologueSupport& support = game.Prologue();
  bool savingBlocked = false;
  int ticks = 0;
  int saves = 0;
  // Built after the flag and the counters its hooks use, so none of them is reset once the guide
  // exists.
  PrologueGuide guide{&database, &manager, &support, &clock.Clock(), Hooks()};
};

// Shares the shipped data between the tests' colonies; when it is missing, SetUp fails fatally and
// the body does not run.
class PrologueGuideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Log::SetEchoToStderr(false);
    ASSERT_NE(database, nullptr);
  }

  const Core::GameDatabase& Database() const { return *database; }

  std::shared_ptr<const Core::GameDatabase> database = Testing::ShippedDatabase();
};

TEST_F(PrologueGuideTest, TheRouteAndItsKeys) {
  const char* expected[] = {
      "VoidReactor:level:1", "MetalMine:level:1",      "WaterFacility:level:1", "CommandCenter:level:2",
      "VoidReactor:level:2", "IonexExtractor:level:1", "MetalMine:level:2",     "CommandCenter:level:3",
      "MetalMine:level:3",   "CommandCenter:level:4",  "MetalMine:level:4",     "VoidBarrier:level:1",
      "VoidBarrier:level:2", "VoidBarrier:level:3",    "VoidBarrier:level:4",   "CommandCenter:level:5",
  };
  const auto steps = PrologueGuide::Steps();
  // Fatal, because the loop indexes the expected keys by the guide's own step count.
  ASSERT_EQ(steps.size(), std::size(expected));
  // A multiset keeps duplicates, so a count of 1 proves both that the operation is funded and that
  // it is not funded twice. A set would hide the second case.
  std::multiset<std::string> funded;
  for (const PrologueSupport::Entry& entry : PrologueSupport::FundedOperations()) funded.insert(entry.Key());
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].Key(), expected[i]);
    EXPECT_FALSE(steps[i].SubUnits);
    // Every step has exactly one funded operation.
    EXPECT_EQ(funded.count(PrologueSupport::KeyFor(steps[i].BuildingId, PrologueWork::Building, steps[i].Target)), 1u)
        << expected[i];
  }
  // A step on sub-units writes areas in its key where a building step writes level, so the two
  // cannot be confused for the same building and target.
  EXPECT_EQ((Step{"MetalMine", 2, true}).Key(), "MetalMine:areas:2");
}

TEST_F(PrologueGuideTest, ConstructorNamesTheMissingCollaborator) {
  Colony colony(Database());
  // Runs one construction and returns the parameter the error names. When nothing is thrown it
  // returns a text that matches no parameter, so a missing check shows as a plain mismatch.
  auto paramOf = [](auto make) -> std::string {
    try {
      make();
    } catch (const Engine::ArgumentError& error) {
      return error.ParamName();
    }
    return "<nothing thrown>";
  };
  const Core::GameClock* clock = &colony.clock.Clock();
  EXPECT_EQ(paramOf([&] { PrologueGuide(nullptr, &colony.manager, &colony.support, clock); }), "database");
  EXPECT_EQ(paramOf([&] { PrologueGuide(&Database(), nullptr, &colony.support, clock); }), "buildings");
  EXPECT_EQ(paramOf([&] { PrologueGuide(&Database(), &colony.manager, nullptr, clock); }), "prologue");
  EXPECT_EQ(paramOf([&] { PrologueGuide(&Database(), &colony.manager, &colony.support, nullptr); }), "clock");
}

// Each step is funded, starts for free with its fixed time, and completes when the fake clock
// reaches its end; the Command Centre's fifth level ends the prologue at that moment.
TEST_F(PrologueGuideTest, ANewColonyFollowsTheWholeRouteToTheEndOfThePrologue) {
  Colony colony(Database());
  const auto steps = PrologueGuide::Steps();
  // The funded times by the support's own key, which KeyFor builds and which is not the step's
  // key; both are needed in the loop.
  std::map<std::string, int64_t> fixedSeconds;
  for (const PrologueSupport::Entry& entry : PrologueSupport::FundedOperations())
    fixedSeconds[entry.Key()] = entry.Seconds;

  int64_t lastCompletion = 0;
  for (size_t index = 0; index < steps.size(); ++index) {
    const Step& step = steps[index];
    SCOPED_TRACE(step.Key());
    const std::string fundedKey = PrologueSupport::KeyFor(step.BuildingId, PrologueWork::Building, step.Target);
    // Fatal, since every later step builds on this one: once the guide is out of place, the rest
    // of the loop would only repeat the same failure.
    ASSERT_EQ(colony.guide.CurrentIndex(), static_cast<int32_t>(index));
    ASSERT_EQ(colony.guide.CompletedCount(), static_cast<int32_t>(index));
    EXPECT_FALSE(colony.guide.Complete(step));
    EXPECT_TRUE(colony.guide.Funded(step));
    EXPECT_EQ(colony.guide.Remaining(step), 0);
    ASSERT_EQ(colony.guide.Verdict(step), R::Success);
    const int64_t duration = colony.guide.Duration(step);
    EXPECT_EQ(duration, fixedSeconds.at(fundedKey));

    // Brings production up to now before the stocks are noted. TryStart runs a tick of its own at
    // the same instant, which then has nothing to add, so equal stocks mean the step cost nothing.
    colony.Tick();
    const auto before = colony.Stocks();
    const int savesBefore = colony.saves;
    ASSERT_TRUE(colony.guide.TryStart(step.Key()));
    EXPECT_EQ(colony.saves, savesBefore + 1);
    EXPECT_EQ(colony.Stocks(), before);  // the game paid
    EXPECT_EQ(colony.support.UsedCount(fundedKey), 1);
    EXPECT_FALSE(colony.guide.Funded(step));

    // Looked up only after the start, because a step to level 1 creates its building.
    BuildingInstance* building = colony.guide.Building(step);
    ASSERT_NE(building, nullptr);
    const int64_t now = colony.clock.Clock().Now();
    EXPECT_EQ(building->ConstructionCountdown(), Core::Countdown(now, now + duration));
    EXPECT_EQ(colony.guide.Remaining(step), duration);
    // A second press while the step runs starts nothing.
    EXPECT_FALSE(colony.guide.TryStart(step.Key()));
    EXPECT_EQ(colony.guide.CurrentIndex(), static_cast<int32_t>(index));

    // Stops one second short to pin the end exactly: a step of 180 s is still running at 179 with
    // 1 left, and complete at 180.
    colony.clock.Advance(duration - 1);
    colony.Tick();
    EXPECT_FALSE(colony.guide.Complete(step));
    EXPECT_EQ(colony.guide.Remaining(step), 1);
    colony.clock.Advance(1);
    colony.Tick();
    ASSERT_TRUE(colony.guide.Complete(step));
    EXPECT_EQ(building->Level(), step.Target);
    // Overwritten by each step, so after the loop it holds the end of the last one, which must
    // also be the moment the prologue closed.
    lastCompletion = colony.clock.Clock().Now();
  }

  EXPECT_EQ(colony.manager.CommandCenterLevel(), PrologueSupport::EndsAtCommandCenterLevel);
  EXPECT_FALSE(colony.support.IsActive());
  EXPECT_EQ(colony.support.CompletedAt(), lastCompletion);
  EXPECT_FALSE(colony.support.CompletionAcknowledged());
  // With the prologue over there is no current step, and so even the last step's own key is
  // refused below.
  EXPECT_EQ(colony.guide.CurrentIndex(), -1);
  EXPECT_EQ(colony.guide.CompletedCount(), static_cast<int32_t>(steps.size()));
  EXPECT_FALSE(colony.guide.TryStart("CommandCenter:level:5"));
  // The route took its fixed times only: 700 s in all.
  EXPECT_EQ(lastCompletion - Start, 700);
}

TEST_F(PrologueGuideTest, TheCurrentStepIsTheFirstUndoneOneAndNothingIsSkipped) {
  Colony colony(Database());
  // Level 2 satisfies both reactor steps, at indexes 0 and 4. Two steps therefore count as
  // completed while the current one is index 1, the first gap.
  colony.Place("VoidReactor", 2);  // step 5 done ahead of steps 2 to 4
  EXPECT_EQ(colony.guide.CurrentIndex(), 1);
  EXPECT_EQ(colony.guide.CompletedCount(), 2);
  colony.Place("MetalMine", 1);
  colony.Place("WaterFacility", 1);
  // Indexes 0, 1, 2 and 4 are now done, which makes four completed, and index 3 is the first gap.
  EXPECT_EQ(colony.guide.CurrentIndex(), 3);  // the Command Centre's second level, not the reactor's
  EXPECT_EQ(PrologueGuide::Steps()[3].Key(), "CommandCenter:level:2");
  EXPECT_EQ(colony.guide.CompletedCount(), 4);

  // Ending the prologue removes the current step but not the count, which still follows the
  // buildings that stand.
  colony.support.Finish(colony.clock.Clock().Now());
  EXPECT_EQ(colony.guide.CurrentIndex(), -1);
  EXPECT_EQ(colony.guide.CompletedCount(), 4);
}

TEST_F(PrologueGuideTest, TryStartRefusesAStaleKeyOrABlockedSaveAndChangesNothing) {
  Colony colony(Database());
  const std::string current = PrologueGuide::Steps()[0].Key();
  const auto before = colony.Stocks();

  // The key of the second step while the first is current. This call does run its tick before
  // refusing, and that is the one tick counted below.
  EXPECT_FALSE(colony.guide.TryStart("MetalMine:level:1"));
  colony.savingBlocked = true;
  EXPECT_FALSE(colony.guide.TryStart(current));
  EXPECT_EQ(colony.ticks, 1);  // a blocked save stops before the tick
  // Still just the building a new colony starts with: neither refusal placed a reactor.
  EXPECT_EQ(colony.manager.Count(), 1);
  EXPECT_EQ(colony.saves, 0);
  EXPECT_EQ(colony.Stocks(), before);
  EXPECT_EQ(colony.support.UsedCount("VoidReactor:0:1"), 0);

  colony.savingBlocked = false;
  EXPECT_TRUE(colony.guide.TryStart(current));
  EXPECT_EQ(colony.saves, 1);
}

TEST_F(PrologueGuideTest, TryStartLandsDueCompletionsBeforeJudgingTheStep) {
  Colony colony(Database());
  ASSERT_TRUE(colony.guide.TryStart("VoidReactor:level:1"));
  // Enough for the reactor's fixed time to run out while its completion still waits for a tick. If
  // TryStart judged the key before ticking, the reactor would still be current and the mine's key
  // refused.
  colony.clock.Advance(20);
  // No tick in between: the guide's own tick completes the reactor, so the mine is current.
  EXPECT_TRUE(colony.guide.TryStart("MetalMine:level:1"));
  EXPECT_EQ(colony.guide.Building(PrologueGuide::Steps()[0])->Level(), 1);
}

TEST_F(PrologueGuideTest, OnceUsedOrOutsideThePrologueAStepCostsItsAuthoredPriceAndTime) {
  Colony colony(Database());
  // Loading from null leaves the support without an active prologue, so nothing is funded and the
  // guide has no current step.
  colony.support.LoadFrom(nullptr);  // a colony restored without a prologue
  const Step& reactorStep = PrologueGuide::Steps()[0];
  const Core::BuildingDefinition* reactor = Database().GetBuilding("VoidReactor");
  const Core::BuildingLevelData& first = *reactor->GetLevel(1);
  EXPECT_FALSE(colony.guide.Funded(reactorStep));
  EXPECT_EQ(colony.guide.Duration(reactorStep), first.constructionTimeSeconds);
  EXPECT_FALSE(colony.guide.TryStart(reactorStep.Key()));  // no current step without a prologue

  // Settles production first, so that the difference measured below is the price alone.
  colony.Tick();
  auto expected = colony.Stocks();
  for (const Core::ResourceAmount& cost : first.upgradeCost) expected[cost.resource->id] -= cost.amount;
  // Started through the manager, since the guide refuses to start anything outside the prologue.
  // The price must leave the stocks and the countdown must last the authored time.
  BuildingInstance* built = colony.manager.TryStartConstruction(reactor);
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(colony.Stocks(), expected);
  EXPECT_EQ(built->ConstructionCountdown().DurationSeconds(), first.constructionTimeSeconds);
}

TEST_F(PrologueGuideTest, TheCommandCentresFifthLevelTakesItsFixedTimeWhileFunded) {
  Colony colony(Database());
  // Index 15 is the route's last step, the Command Centre to level 5.
  const Step& last = PrologueGuide::Steps()[15];
  EXPECT_EQ(colony.guide.Duration(last), 180);
  // Uses up the funding by hand without building anything, which shows that the duration depends
  // on whether funding is left and not on the building's state.
  ASSERT_TRUE(colony.support.TryConsume("CommandCenter", PrologueWork::Building, 5));
  EXPECT_EQ(colony.guide.Duration(last), Database().CommandCenter()->GetLevel(5)->constructionTimeSeconds);
}

// A colony saved part way along the route and restored goes on where it stopped, and the
// steps it already took are not paid for again.
TEST_F(PrologueGuideTest, ARestoredPrologueContinuesTheRoute) {
  Colony colony(Database());
  // Takes the reactor, the mine and the water facility to level 1. Each step is advanced by
  // exactly what remains of it, and the tick then lands it so that the next becomes current.
  for (size_t index = 0; index < 3; ++index) {
    ASSERT_TRUE(colony.guide.TryStart(PrologueGuide::Steps()[index].Key()));
    colony.clock.Advance(colony.guide.Remaining(PrologueGuide::Steps()[index]));
    colony.Tick();
  }
  const Core::PrologueSupportSaveData saved = colony.support.Capture();

  PrologueSupport restored;
  restored.LoadFrom(&saved);
  // The manager has to be given the restored support as well as the guide, because it works out
  // job durations from the support it holds.
  colony.manager.SetPrologue(&restored);
  const PrologueGuide guide(&Database(), &colony.manager, &restored, &colony.clock.Clock());
  EXPECT_EQ(guide.CurrentIndex(), 3);
  EXPECT_TRUE(guide.Funded(PrologueGuide::Steps()[3]));
  // The mine's first level was used before the save and stays used, while its second level is
  // still to come and still covered.
  EXPECT_FALSE(restored.Covers("MetalMine", PrologueWork::Building, 1));
  EXPECT_TRUE(restored.Covers("MetalMine", PrologueWork::Building, 2));
  // The funded operation's fixed 60 s replaces the 45 s passed in.
  EXPECT_EQ(colony.manager.JobDuration("CommandCenter", PrologueWork::Building, 2, 45), 60);
}

// The route has no sub-unit steps, but the guide reads one as the session's hooks allow.
TEST_F(PrologueGuideTest, ASubUnitStepCountsBuiltSubUnitsAndAsksTheSessionsRules) {
  Colony colony(Database());
  // Asks for one built sub-unit on the mine, not for a building level.
  const Step areas{"MetalMine", 1, true};
  BuildingInstance& mine = colony.Place("MetalMine", 1);
  EXPECT_FALSE(colony.guide.Complete(areas));
  // The colony's hooks leave CanAddSubUnit unset, and without it the guide cannot judge such a
  // step.
  EXPECT_EQ(colony.guide.Verdict(areas), R::UnknownDefinition);  // no sub-unit rules given
  EXPECT_FALSE(colony.guide.Funded(areas));
  // The shipped mine produces on its levels and authors no sub-unit levels to take a time from.
  ASSERT_TRUE(Database().GetBuilding("MetalMine")->subUnitLevels.empty());
  EXPECT_EQ(colony.guide.Duration(areas), 0);

  const int64_t now = colony.clock.Clock().Now();
  // Two sub-units run side by side, for 40 and 70 seconds. After 40 the first is built, which
  // meets the target of 1, while the second still has 30 to go: a step can be complete and have
  // time remaining.
  mine.AddSubUnit().StartConstruction(Core::Countdown(now, now + 40));
  mine.AddSubUnit().StartConstruction(Core::Countdown(now, now + 70));
  EXPECT_EQ(colony.guide.Remaining(areas), 70);  // the longest running sub-unit
  EXPECT_FALSE(colony.guide.Complete(areas));    // a sub-unit under construction is not built yet
  colony.clock.Advance(40);
  colony.Tick();
  EXPECT_TRUE(colony.guide.Complete(areas));
  EXPECT_EQ(colony.guide.Remaining(areas), 30);

  PrologueGuide::SessionHooks hooks;
  // Records which building the rule was asked about, so the test can tell that it was the mine
  // itself and not merely one of its kind.
  const BuildingInstance* asked = nullptr;
  hooks.CanAddSubUnit = [&](const BuildingInstance& building) {
    asked = &building;
    return R::NoFreeBuilder;
  };
  const PrologueGuide withRules(&Database(), &colony.manager, &colony.support, &colony.clock.Clock(), hooks);
  // The hook's answer comes back unchanged as the verdict.
  EXPECT_EQ(withRules.Verdict(areas), R::NoFreeBuilder);
  EXPECT_EQ(asked, &mine);
}

}  // namespace
}  // namespace QuarnHalvane::Session
