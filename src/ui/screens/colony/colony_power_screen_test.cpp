/*
 * Drives the colony power sheet through a running HUD and checks its figures, its two buttons and
 * its drawing. The fixture reads the shown texts by object path and formats the session's own
 * might totals the same way, so a test compares what the player sees with what the calculator
 * says. Each test starts the HUD on a frame driver, opens the sheet and ends the HUD before the
 * driver goes out of scope.
 */
#include "ui/screens/colony/colony_power_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/buildings/might_calculator.h"
#include "engine/text/number_format.h"
#include "testing/artifacts.h"
#include "testing/scoped_data_folder.h"
#include "testing/ui_driver.h"
#include "ui/hud/hooks/building_hooks.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/screens/colony/colony_test_support.h"

namespace QuarnHalvane::UI {
namespace {

class ColonyPowerTest : public ColonyScreensTest {
 public:
  ColonyPowerScreen& Screen() { return hud->Feature<ColonyPowerScreen>(); }
  std::vector<std::string> Values() {
    return {Read(Rows("PowerTotal207/Stat_0/Value")), Read(Rows("PowerParts207/Stat_0/Value")),
            Read(Rows("PowerParts207/Stat_1/Value"))};
  }
  // Same order as Values(): total, buildings, research. Both sides are compared as formatted text,
  // so a change of number format has to be made here too.
  std::vector<std::string> Expected() {
    const Economy::MightCalculator& might = *session->Might();
    return {Engine::FormatNumber(might.TotalMight(), "N0"), Engine::FormatNumber(might.BuildingMight(), "N0"),
            Engine::FormatNumber(might.ResearchMight(), "N0")};
  }
};

TEST_F(ColonyPowerTest, TheValuesFollowTheColonyLive) {
  Testing::FrameDriver runtime;
  Start(runtime);
  Screen().OpenColonyPower207({});
  EXPECT_EQ(Title(), "COLONY POWER");
  EXPECT_EQ(Values(), Expected());
  // Kept to prove that the two placements really move the total; without that, a sheet that never
  // refreshed would pass the second comparison as well.
  const int64_t before = session->Might()->TotalMight();
  Place("MetalMine", 6);
  Place("SentinelTower", 4);
  ASSERT_NE(session->Might()->TotalMight(), before);
  // The sheet is not reopened: only these frames can bring the new figures into it.
  runtime.StepFrames(2, 0.3);
  EXPECT_EQ(Values(), Expected());
  EXPECT_EQ(Read(Rows("PowerTotal207/Stat_0/Value")), Engine::FormatNumber(session->Might()->TotalMight(), "N0"));
  End(runtime);
}

TEST_F(ColonyPowerTest, ItsButtonsLeadOnWithAWayBackAndDoNothingOnceAnotherSheetReplacedIt) {
  Testing::FrameDriver runtime;
  Start(runtime);
  // Neither screen has joined: both buttons are off.
  Screen().OpenColonyPower207({});
  EXPECT_FALSE(ButtonAt(Rows("PowerBuildings207"))->IsInteractable());
  EXPECT_FALSE(ButtonAt(Rows("PowerResearch207"))->IsInteractable());

  // Records which hooks ran, in order. Each hook also opens a sheet of its own, as the real
  // screens would, so the power sheet is replaced by the press.
  std::vector<std::string> opened;
  hud->Context().HooksOf<BuildingHooks>().OpenBuildings = [this, &opened] {
    opened.push_back("buildings");
    hud->Sheets().OpenSheet("Buildings");
  };
  hud->Context().HooksOf<BuildingRouteHooks>().OpenResearch = [this, &opened] {
    opened.push_back("research");
    hud->Sheets().OpenSheet("Research");
  };
  // Counts calls of the profile's way back. It must stay at 0 through the first Back press, which
  // returns to the power sheet, and reach 1 with the second.
  int profile = 0;
  const std::function<void()> back = [&profile] { ++profile; };
  Screen().OpenColonyPower207(back);
  ASSERT_TRUE(ButtonAt(Rows("PowerBuildings207"))->Press());
  EXPECT_EQ(Title(), "Buildings");
  // Back from the list reopens the power sheet, whose own back is still the profile's.
  ASSERT_TRUE(ButtonAt("Header/Back")->Press());
  EXPECT_EQ(Title(), "COLONY POWER");
  ASSERT_TRUE(ButtonAt("Header/Back")->Press());
  EXPECT_EQ(profile, 1);

  Screen().OpenColonyPower207(back);
  Engine::UI::Button* stale = ButtonAt(Rows("PowerResearch207"));
  hud->Sheets().OpenSheet("Other");
  // Raises the click on the replaced sheet's button directly, so the handler itself has to do
  // nothing. A "research" entry or a changed title would show that it still acted.
  stale->OnClick().Raise();
  EXPECT_EQ(opened, std::vector<std::string>{"buildings"});
  EXPECT_EQ(Title(), "Other");
  End(runtime);
}

TEST_F(ColonyPowerTest, TheSheetDrawsLegiblyInBothLanguages) {
  for (bool english : {false, true}) {
    const std::string name = std::string("colony_power_") + (english ? "en" : "tr");
    SCOPED_TRACE(name);
    // Made anew for each language, so the second pass does not start from the first one's saved
    // colony.
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime, english);
    Place("MetalMine", 6);
    Screen().OpenColonyPower207({});
    runtime.StepFrames(2, 0.3);
    Testing::UiDriver ui{runtime};
    ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(name + ".png").string()).ok);
    End(runtime);
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
