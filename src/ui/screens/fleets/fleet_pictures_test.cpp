// The fleet editor, the garrison and the duty roster through the UI driver on the phone's
// 390 × 844 screen, in both languages, for the eye: build/<profile>/artifacts/fleet_editor_*.png,
// fleet_editor_garrison_*.png and duty_roster_*.png. Also where the editor's scroll stands after
// a change made far down the sheet.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_unit_request.h"
#include "session/game_session.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/hub_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/screens/fleets/fleet_screens.h"

namespace QuarnHalvane::UI {
namespace {

// Serves both the picture tests and the scroll test, which all start from the colony built by
// Colony.
class FleetPicturesTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  FleetPicturesTest() : OfflineHud(FleetScreens::Rows()) {}
  void TearDown() override {
    if (hud != nullptr) End(runtime);
  }

  // Raiders, guardians and haulers in reserve, four captains, two on the active roster; the
  // first fleet holds six raiders under the first captain.
  void Colony(bool english) {
    // A failed ASSERT here returns from Colony alone; Pictures asks HasFatalFailure before it goes
    // on.
    ASSERT_TRUE(StartHud(runtime, english));
    Core::FleetSaveData& fleet = *session->Fleet();
    fleet.Inventory.clear();
    fleet.Inventory.push_back({"Unit_Raider", 1, 13, 0, std::nullopt});
    fleet.Inventory.push_back({"Unit_Guardian", 1, 4, 0, std::nullopt});
    fleet.Inventory.push_back({"Unit_Hauler", 1, 3, 0, std::nullopt});
    Core::CaptainRosterSaveData& roster = *session->Captains();
    roster.Owned.clear();
    for (const char* id : {"CAP_B01", "CAP_B02", "CAP_B03", "CAP_B04"}) {
      Core::CaptainSaveData captain;
      captain.CaptainId = id;
      captain.Level = 1;
      roster.Owned.push_back(captain);
    }
    roster.ActiveRoster = {"CAP_B01", "CAP_B02"};
    // The units go in before the captain, and both results are checked, as a refused call would
    // leave an empty fleet in the pictures. Six of the 13 raiders leave seven in reserve.
    ASSERT_EQ(session->Fleets()->TrySetComposition(0, std::vector<Fleets::FleetUnitRequest>{{"Unit_Raider", 1, 6}}),
              Fleets::FleetAllocationResult::Success);
    ASSERT_EQ(session->Fleets()->TryAssignCaptain(0, "CAP_B01"), Fleets::FleetAllocationResult::Success);
  }
  // Frames run first so that the picture shows the sheet after it was opened and laid out. Only
  // the rendering itself is checked: nothing compares the image, so a changed look does not fail
  // the test. "fleet_editor" in English becomes fleet_editor_en.png.
  void Picture(const std::string& name, bool english) {
    driver.Frame();
    driver.Frame();
    ASSERT_TRUE(driver.RenderPng(Testing::ArtifactPath(name + (english ? "_en" : "_tr") + ".png").string()).ok);
  }
  void Pictures(bool english) {
    Colony(english);
    // Without this stop a failed start would go on to use a HUD that may not exist.
    if (HasFatalFailure()) return;
    HubHooks& hooks = hud->Context().HooksOf<HubHooks>();
    hooks.OpenFleetEditor(0, false, std::string(), {});
    // The title proves that the right sheet is open in the right language before its picture is
    // taken.
    EXPECT_EQ(Title(), english ? "Fleet 1" : "Filo 1");
    Picture("fleet_editor", english);
    hooks.OpenFleetEditor(0, true, std::string(), {});
    EXPECT_EQ(Title(), english ? "Garrison" : "Garnizon");
    Picture("fleet_editor_garrison", english);
    hooks.OpenDutyRoster({}, std::string());
    EXPECT_EQ(Title(), english ? "Active captain roster" : "Aktif kaptan kadrosu");
    Picture("duty_roster", english);
  }
  // The vertical place of the sheet's content, which grows as the player scrolls down.
  float Offset() { return hud->Sheets().Content()->AnchoredPosition().y; }

  Testing::FrameDriver runtime;
  // Built from `runtime`, so it must stay declared after it: members are built in the order of
  // their declaration and destroyed in reverse.
  Testing::UiDriver driver{runtime};
};

TEST_F(FleetPicturesTest, TheFleetSheetsInTurkish) { Pictures(false); }
TEST_F(FleetPicturesTest, TheFleetSheetsInEnglish) { Pictures(true); }

TEST_F(FleetPicturesTest, AChangeFarDownTheSheetKeepsItsScroll) {
  Colony(true);
  HubHooks& hooks = hud->Context().HooksOf<HubHooks>();
  hooks.OpenFleetEditor(0, false, std::string(), {});
  driver.Frame();
  Engine::GameObject* viewport = Page().Find("Viewport");
  ASSERT_NE(viewport, nullptr);
  // The wheel turns at a point inside the viewport, 100 right and 300 down from its corner; the
  // negative step scrolls towards the end of the sheet.
  driver.Wheel({driver.ScreenRect(*viewport).x + 100, driver.ScreenRect(*viewport).y + 300}, -3);
  driver.Frame();
  const float scrolled = Offset();
  // A sheet still at its top would pass the later checks without proving that the scroll was kept.
  ASSERT_GT(scrolled, 50) << "the sheet scrolled";
  Engine::GameObject* hauler = driver.FindByName("FleetUnit:Unit_Hauler:T1");
  ASSERT_NE(hauler, nullptr);
  Engine::GameObject* plus = hauler->FindChild("Change")->FindChild("Plus");
  // The button's place on the screen is remembered instead of the offset, because the notice row
  // added above changes the offset needed to keep the row still.
  const float before = driver.ScreenRect(*plus).y;
  ASSERT_TRUE(driver.Click(*plus));
  driver.Frame();
  // The raiders' line and the new haulers' line: the click did change the fleet, so the sheet was
  // drawn again.
  ASSERT_EQ(session->Fleets()->Slot(0)->Entries.size(), 2u);
  // The redraw may have replaced the row, so the earlier pointers are not used again.
  hauler = driver.FindByName("FleetUnit:Unit_Hauler:T1");
  ASSERT_NE(hauler, nullptr);
  // The redrawn sheet holds one more notice row above; the row the player pressed stays put.
  EXPECT_NEAR(driver.ScreenRect(*hauler->FindChild("Change")->FindChild("Plus")).y, before, 2);
  EXPECT_GT(Offset(), 0);
  Engine::GameObject* selected = Engine::UI::EventSystem::Current()->CurrentSelected();
  ASSERT_NE(selected, nullptr) << "the pressed control stays selected across the redraw";
  EXPECT_EQ(selected->Name(), "Plus");
  // Each unit row has its own "Plus", so the name alone is not enough; the button's grandparent,
  // above "Change", tells which row it belongs to.
  EXPECT_EQ(selected->Parent()->Parent()->Name(), "FleetUnit:Unit_Hauler:T1");

  // The duty roster and back return to the same rows, though the notice above them is gone.
  const float here = driver.ScreenRect(*hauler).y;
  Engine::GameObject* roster = driver.FindByName("DutyRoster");
  ASSERT_NE(roster, nullptr);
  // Raised directly instead of clicked, so the button need not be in view and the scroll stays
  // where it was.
  roster->GetComponent<Engine::UI::Button>()->OnClick().Raise();
  driver.Frame();
  ASSERT_EQ(Title(), "Active captain roster");
  // Going back has to restore the editor itself, with its place, and not open it anew at the top.
  hud->Sheets().BackSheet();
  driver.Frame();
  ASSERT_EQ(Title(), "Fleet 1");
  hauler = driver.FindByName("FleetUnit:Unit_Hauler:T1");
  ASSERT_NE(hauler, nullptr);
  // Again the row's place is compared, within two units, and not the offset: with the notice gone
  // the same place needs a different offset.
  EXPECT_NEAR(driver.ScreenRect(*hauler).y, here, 2);
  EXPECT_GT(Offset(), 0);
}

}  // namespace
}  // namespace QuarnHalvane::UI
