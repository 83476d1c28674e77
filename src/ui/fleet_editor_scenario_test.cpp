/*
 * Plays two journeys through the fleet sheets and checks the session's data along with the texts
 * on screen. One fills a fleet with warships and a captain and reads the totals back on the Fleets
 * sheet; the other edits the garrison and the duty roster, restarts the HUD and expects both to be
 * kept. Each test writes its inventory and roster into the live session after StartHud and runs a
 * frame before the first click, so that the sheets show that data. The clicks are asserted because
 * each step needs the sheet that the one before it opened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "defence/garrison_service.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "fleets/fleet_allocation_service.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/sheet_page.h"
#include "testing/ui_driver.h"
#include "ui/colony_hud_composition.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"

namespace QuarnHalvane::UI {
namespace {

// The whole HUD over a new colony of the shipped data with thirteen warships ready and one
// captain on the active roster: the way from the bottom bar to a fleet and back.
class FleetEditorScenarioTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  FleetEditorScenarioTest() : OfflineHud(ColonyHudComposition::Rows()) {}
  void TearDown() override {
    if (hud) End(runtime);
  }
  std::string TextUnder(const std::string& parent, const std::string& child) {
    Engine::GameObject* row = ui.FindByName(parent);
    Engine::GameObject* found = row ? Testing::SheetPage::FindUnder(*row, child) : nullptr;
    const Engine::UI::Text* text = found ? found->GetComponent<Engine::UI::Text>() : nullptr;
    return text ? text->GetText() : "<none>";
  }
  // Runs a frame after a click that landed, so the sheet it opens can be searched at once. A miss
  // returns false without a frame.
  bool Click(const std::string& name) {
    Engine::GameObject* found = ui.FindByName(name);
    if (!found || !ui.Click(*found)) return false;
    ui.Frame();
    return true;
  }
  bool ClickUnder(const std::string& parent, const std::string& child) {
    Engine::GameObject* row = ui.FindByName(parent);
    Engine::GameObject* found = row ? Testing::SheetPage::FindUnder(*row, child) : nullptr;
    if (!found || !ui.Click(*found)) return false;
    ui.Frame();
    return true;
  }

  Testing::FrameDriver runtime;
  Testing::UiDriver ui{runtime};
};

TEST_F(FleetEditorScenarioTest, AFleetFilledInTheEditorShowsOnTheFleetsSheet) {
  ASSERT_TRUE(StartHud(runtime, true));
  session->Fleet()->Inventory.clear();
  // Tier 1 and 13 ready: the two numbers come back below as T1 in the row's name and as "Ready
  // reserve: 13".
  session->Fleet()->Inventory.push_back({"Unit_Warship", 1, 13, 0, std::nullopt});
  Core::CaptainRosterSaveData& roster = *session->Captains();
  roster.Owned.clear();
  Core::CaptainSaveData captain;
  captain.CaptainId = "CAP_B01";
  captain.Level = 1;
  roster.Owned.push_back(captain);
  roster.ActiveRoster = {"CAP_B01"};
  ui.Frame();

  ASSERT_TRUE(Click("Nav_1"));
  ASSERT_TRUE(Click("Fleets"));
  ASSERT_EQ(Title(), "Fleets");
  ASSERT_TRUE(Click("ManageFleet:0"));
  ASSERT_EQ(Title(), "Fleet 1");
  const std::string row = "FleetUnit:Unit_Warship:T1";
  EXPECT_EQ(TextUnder(row, "Ready"), "Ready reserve: 13");
  ASSERT_TRUE(ClickUnder(row, "Plus"));
  ASSERT_TRUE(ClickUnder(row, "Fill"));
  // A reference to the live slot, so the captain check further down sees the later clicks without
  // fetching the slot again.
  const Core::FleetSlotSaveData& slot = *session->Fleets()->Slot(0);
  ASSERT_EQ(slot.Entries.size(), 1u);
  // How many ships Fill takes depends on the fleet's limit, so the test notes the result and
  // compares the sheets with that instead of a fixed 13.
  const int64_t aboard = slot.Entries[0].TotalCount();
  EXPECT_GT(aboard, 1) << "Fill added to the one of +1";
  EXPECT_EQ(TextUnder(row, "Count"), std::to_string(aboard));
  // The captains are further down the sheet.
  Engine::GameObject* viewport = Page().Find("Viewport");
  ASSERT_NE(viewport, nullptr);
  const Engine::Rect area = ui.ScreenRect(*viewport);
  // The wheel is turned over the middle of the viewport so that the scroll lands on the sheet and
  // not on something beside it.
  ui.Wheel({area.x + area.width / 2, area.y + area.height / 2}, -10);
  ui.Frame();
  ASSERT_TRUE(ClickUnder("FleetCaptainChoice207", "FleetCaptainChoice207Roster:CAP_B01"));
  ASSERT_TRUE(ClickUnder("FleetCaptainChoice207", "Confirm"));
  EXPECT_EQ(slot.AssignedCaptainId, "CAP_B01");

  hud->Sheets().BackSheet();
  ui.Frame();
  ASSERT_EQ(Title(), "Fleets");
  Engine::GameObject* overview = ui.FindByName("FleetOverview");
  ASSERT_NE(overview, nullptr);
  Engine::GameObject* total = overview->Find("Stat_2/Value");
  ASSERT_NE(total, nullptr);
  // The value is found by its place, Stat_2. Checking the label first makes sure that this place
  // still holds the total.
  EXPECT_EQ(overview->Find("Stat_2/Label")->GetComponent<Engine::UI::Text>()->GetText(), "Total units");
  EXPECT_EQ(total->GetComponent<Engine::UI::Text>()->GetText(), std::to_string(aboard));
  const std::string detail = TextUnder("ManageFleet:0", "Detail");
  EXPECT_NE(detail.find(std::to_string(aboard) + " units"), std::string::npos) << detail;
}

TEST_F(FleetEditorScenarioTest, TheGarrisonAndTheRosterChangedOnTheirSheetsAreKeptAcrossARestart) {
  ASSERT_TRUE(StartHud(runtime, true));
  session->Fleet()->Inventory.clear();
  session->Fleet()->Inventory.push_back({"Unit_Guardian", 1, 4, 0, std::nullopt});
  Core::CaptainRosterSaveData& roster = *session->Captains();
  roster.Owned.clear();
  // Both captains are owned but just the first is on duty, which gives the test one to add and one
  // to take off.
  for (const char* id : {"CAP_B01", "CAP_B02"}) {
    Core::CaptainSaveData captain;
    captain.CaptainId = id;
    captain.Level = 1;
    roster.Owned.push_back(captain);
  }
  roster.ActiveRoster = {"CAP_B01"};
  ui.Frame();

  hud->Context().HooksOf<BuildingRouteHooks>().OpenDefense();
  ui.Frame();
  Engine::GameObject* manage = ui.FindByName("Garrison");
  ASSERT_NE(manage, nullptr);
  // Presses the button component directly, so this step does not depend on where the button stands
  // on the sheet.
  ASSERT_TRUE(manage->GetComponent<Engine::UI::Button>()->Press());
  ui.Frame();
  ASSERT_EQ(Title(), "Garrison");
  ASSERT_TRUE(ClickUnder("FleetUnit:Unit_Guardian:T1", "Plus"));
  ASSERT_EQ(session->Garrison()->CountOf("Unit_Guardian", 1), 1);

  ASSERT_TRUE(Click("DutyRoster"));
  ASSERT_EQ(Title(), "Active captain roster");
  ASSERT_TRUE(ClickUnder("DutyCaptainChoice207", "DutyCaptainChoice207Roster:CAP_B02"));
  ASSERT_TRUE(ClickUnder("DutyCaptainChoice207", "Confirm"));
  // Confirm works as a switch: CAP_B02 was off duty and is appended, then CAP_B01, already on
  // duty, is taken off. The comparison covers the order too.
  EXPECT_EQ(session->Captains()->ActiveRoster, (std::vector<std::string>{"CAP_B01", "CAP_B02"}));
  ASSERT_TRUE(ClickUnder("DutyCaptainChoice207", "DutyCaptainChoice207Roster:CAP_B01"));
  ASSERT_TRUE(ClickUnder("DutyCaptainChoice207", "Confirm"));
  EXPECT_EQ(session->Captains()->ActiveRoster, std::vector<std::string>{"CAP_B02"});
  hud->Sheets().BackSheet();
  ui.Frame();
  EXPECT_EQ(Title(), "Garrison") << "the roster goes back to the editor";

  // With the HUD ended and the session's object destroyed, the values checked after the second
  // start must come from what was saved. The roster reference taken above belongs to the old
  // session, so the roster is asked for anew.
  End(runtime);
  Engine::Object::Destroy(&session->GetGameObject());
  runtime.Step(0.05);
  ASSERT_TRUE(StartHud(runtime, true));
  EXPECT_EQ(session->Garrison()->CountOf("Unit_Guardian", 1), 1);
  EXPECT_EQ(session->Captains()->ActiveRoster, std::vector<std::string>{"CAP_B02"});
}

}  // namespace
}  // namespace QuarnHalvane::UI
