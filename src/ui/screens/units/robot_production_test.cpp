/*
 * Plays the robot page through a HUD on a fake clock. The tests build a foundry, in several cases
 * write the lane's remembered choice before opening the page, then tap controls by name and
 * compare the stored choice with what the widgets show. The cases run from the limits of tier and
 * amount, through a refused start, to a full order that survives a reload. Building, tapping and
 * frame stepping come from the shared fixture.
 */
#include "ui/screens/units/robot_production.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/time_provider.h"
#include "engine/text/number_format.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "testing/artifacts.h"
#include "testing/ui_driver.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/kit/robot_production_art.h"
#include "ui/screens/units/units_test_support.h"

namespace QuarnHalvane::UI {
namespace {

using Testing::RobotLane;

class RobotProductionTest : public Testing::UnitsHud {
 public:
  // Each call stocks the colony again, so a test that calls Start once per case must also call
  // this once per case.
  Economy::BuildingInstance& Foundry(int32_t level = 1) {
    Economy::BuildingInstance& building = Build("RobotFoundry", level);
    Give("Metal", 1'000'000);
    Give("Ionex", 1'000'000);
    return building;
  }
  // Indexing creates the lane's entry when there is none. A choice assigned here before Open is
  // therefore the one the page finds, in the order unit index, tier, count.
  UnitWorkChoice& Choice() { return Units().unitWorkChoices()[RobotLane]; }
  // Null when either the object or its slider component is absent.
  Engine::UI::Slider* Slider(const std::string& name) {
    Engine::GameObject* object = Find(name);
    return object ? object->GetComponent<Engine::UI::Slider>() : nullptr;
  }
  // The cast to a reference throws std::bad_cast if the session runs on another kind of time
  // provider.
  void Advance(int64_t seconds) { dynamic_cast<Core::FakeTimeProvider&>(*session->TimeProvider()).Advance(seconds); }
  // Asked for the unit and not for one building, so a second foundry or its removal changes the
  // answer.
  int32_t Capacity() { return session->UnitProduction()->ProductionCapacity("Unit_Robot"); }
};

TEST_F(RobotProductionTest, AnIdleRobotLaneOpensThePageAndCapacityOneLocksTheAmount) {
  Start();
  // A foundry still being raised has no batch: the page keeps one robot.
  Economy::BuildingInstance& foundry = Foundry(0);
  Open(foundry);
  ASSERT_NE(Find("RobotActionDock"), nullptr);
  EXPECT_EQ(TextOf("RobotQuantity"), "1");
  // With a capacity of one there is nothing to slide, step or jump to, so all four amount controls
  // must be off.
  for (const char* control : {"RobotQuantitySlider", "RobotMinus", "RobotPlus", "RobotMax"})
    EXPECT_FALSE(On(control)) << control;
  EXPECT_FALSE(On(std::string("Start:") + RobotLane));
  EXPECT_NE(TextOf("RobotReason"), "");
}

TEST_F(RobotProductionTest, TheTierControlsStopAtTheirBounds) {
  // `tier` is stored before the page opens; `after` is the tier expected once `press` has been
  // tapped.
  struct Case {
    const char* name;
    int32_t tier;
    const char* press;
    int32_t after;
  };
  const std::vector<Case> cases = {
      {"next from 1", 1, "RobotNext", 2},
      {"previous at 1 is off", 1, "RobotPrevious", 1},
      {"next at the top is off", 10, "RobotNext", 10},
      {"previous from the top", 10, "RobotPrevious", 9},
      {"a mark sets its tier", 1, "RobotTier:3", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    Economy::BuildingInstance& foundry = Foundry();
    Choice() = {0, c.tier, 1};
    Open(foundry);
    EXPECT_EQ(On("RobotPrevious"), c.tier > 1);
    EXPECT_EQ(On("RobotNext"), c.tier < 10);
    // The tap's result is not asserted, because two rows press a control that is off and expect
    // the tier to stay.
    Tap(c.press);
    EXPECT_EQ(Choice().Tier, c.after);
    EXPECT_EQ(Slider("RobotTierSlider")->Value(), static_cast<float>(c.after));
    EXPECT_EQ(TextOf("RobotTierTitle"), Units().UnitLabel("Unit_Robot", c.after));
    EXPECT_EQ(Find("RobotArt")->GetComponent<RobotProductionArt>()->Tier(), c.after);
    const std::string mark = "RobotTier:" + std::to_string(c.after);
    EXPECT_EQ(CaptionOf(Find(mark)->GetComponent<Engine::UI::Button>())->GetColor(), ColonyHudTables::Gold);
    // Compares with a mark that must not be lit: tier 2 when tier 1 is chosen, otherwise tier 1.
    // After "RobotTier:3", mark 3 is gold and mark 1 is muted.
    EXPECT_EQ(
        CaptionOf(Find(c.after == 1 ? "RobotTier:2" : "RobotTier:1")->GetComponent<Engine::UI::Button>())->GetColor(),
        ColonyHudTables::Muted);
  }
}

TEST_F(RobotProductionTest, TheAmountStepsAndACapacityDropClampsAtTheNextRefresh) {
  Start();
  Economy::BuildingInstance& small = Foundry(1);
  Economy::BuildingInstance& big = Build("RobotFoundry", 3);
  // Measured while both foundries stand; the page opens on the small one, which stays when the big
  // one goes.
  const int32_t high = Capacity();
  Open(small);
  ASSERT_TRUE(Tap("RobotMax"));
  EXPECT_EQ(Choice().Count, high);
  EXPECT_FALSE(On("RobotPlus"));
  EXPECT_FALSE(On("RobotMax"));
  ASSERT_TRUE(Tap("RobotMinus"));
  EXPECT_EQ(Choice().Count, high - 1);
  EXPECT_EQ(TextOf("RobotQuantity"), Engine::FormatNumber(high - 1, "N0"));

  session->Buildings()->Remove(&big);
  const int32_t low = Capacity();
  // The stored count is high - 1 here. Only a capacity below that forces the refresh to lower it,
  // so without this gap the clamp would not be exercised.
  ASSERT_LT(low, high - 1);
  Refresh();
  EXPECT_EQ(Choice().Count, low);
  EXPECT_EQ(Slider("RobotQuantitySlider")->MaxValue(), static_cast<float>(low));
  EXPECT_EQ(TextOf("RobotQuantity"), Engine::FormatNumber(low, "N0"));
}

TEST_F(RobotProductionTest, ALockedTierStopsTheStartWithItsReason) {
  Start();
  Economy::BuildingInstance& foundry = Foundry();
  // Tier 2 lies within the page's range but is still locked, so the page keeps it selected and
  // refuses only the start.
  Choice() = {0, 2, 1};
  Open(foundry);
  EXPECT_EQ(TextOf("RobotReason"), "Gerekli Komuta Merkezi: 5");
  EXPECT_FALSE(On(std::string("Start:") + RobotLane));
  EXPECT_EQ(Find(std::string("Start:") + RobotLane)->GetComponent<Engine::UI::Image>()->GetColor(),
            RobotProduction::StartOff);
}

// The player orders robots on the page, watches them on the lanes sheet, and collects them into
// the stock, with the game saved and loaded on the way.
TEST_F(RobotProductionTest, OrderedRobotsRunCompleteAndAreCollectedAcrossAReload) {
  Start();
  Economy::BuildingInstance& foundry = Foundry();
  // The foundry draws power while it works.
  Build("FusionReactor", 3);
  Choice() = {0, 1, 3};
  Open(foundry);
  ASSERT_TRUE(On(std::string("Start:") + RobotLane)) << TextOf("RobotReason");
  EXPECT_EQ(TextOf(std::string("Start:") + RobotLane), "Standart Robot\nÜRET");
  ASSERT_TRUE(Tap(std::string("Start:") + RobotLane));
  ASSERT_TRUE(Lane(RobotLane).IsActive());
  EXPECT_EQ(Find("RobotActionDock"), nullptr) << "handed over to the lanes";
  EXPECT_NE(Find(std::string("Pause:") + RobotLane), nullptr);
  EXPECT_EQ(Lane(RobotLane).Quantity(), 3);
  const std::string job = Lane(RobotLane).JobId();

  // Saved and loaded: the job is still there.
  session->SaveNow();
  Stop();
  Engine::Object::Destroy(&session->GetGameObject());
  Step();
  ASSERT_TRUE(StartHud(*frames, false));
  Step();
  ASSERT_EQ(Lane(RobotLane).JobId(), job);
  // The earlier foundry reference belonged to the destroyed session, so the loaded building is
  // looked up again by its definition.
  Economy::BuildingInstance* loaded = nullptr;
  for (Economy::BuildingInstance* building : session->Buildings()->GetAll())
    if (building->Definition().id == "RobotFoundry") loaded = building;
  ASSERT_NE(loaded, nullptr);
  Open(*loaded);
  EXPECT_NE(Find(std::string("Pause:") + RobotLane), nullptr);

  const int32_t before = session->UnitProduction()->ReadyOf("Unit_Robot", 1);
  // Five seconds past the remaining time puts the clock beyond completion; Settle then moves the
  // lane on, and Refresh lets the sheet redraw it with a collect button.
  Advance(Lane(RobotLane).RemainingSeconds(Now()) + 5);
  session->UnitProduction()->Settle();
  Refresh();
  ASSERT_TRUE(Lane(RobotLane).AwaitsCollection()) << "energy stalled: " << Lane(RobotLane).EnergyStalled();
  ASSERT_TRUE(Tap(std::string("Collect:") + RobotLane));
  EXPECT_EQ(session->UnitProduction()->ReadyOf("Unit_Robot", 1), before + 3);
  EXPECT_NE(Find("RobotActionDock"), nullptr) << "the idle lane is the page again";
}

TEST_F(RobotProductionTest, ThePageDrawsLegiblyInBothLanguages) {
  // Writes one picture per language, robot_production_tr and robot_production_en, with an order of
  // twelve; the assertion covers the rendering itself.
  for (bool english : {false, true}) {
    const std::string name = std::string("robot_production") + (english ? "_en" : "_tr");
    SCOPED_TRACE(name);
    Start(english);
    Economy::BuildingInstance& foundry = Foundry(2);
    Choice() = {0, 1, 12};
    Open(foundry);
    frames->StepFrames(3, 0.3);
    Testing::UiDriver ui{*frames};
    ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(name + ".png").string()).ok);
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
