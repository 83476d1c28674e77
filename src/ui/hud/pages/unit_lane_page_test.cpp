/*
 * Checks the page of one idle unit lane against a running offline HUD and a real building. The
 * fixture places a foundry, and `Draw` opens a sheet, keeps the page in its scope, adds the parts
 * and calls `Begin` last, since the first drawing needs them all. The tests then press buttons or
 * run the sheet's refresh and read the results from three places: the stored choice, the widgets
 * and the count of `reopen` calls.
 */
#include "ui/hud/pages/unit_lane_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/construction_state.h"
#include "core/game_database.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/texts/unit_texts.h"

namespace QuarnHalvane::UI {
namespace {

constexpr const char* Robot = "Unit_Robot";
constexpr const char* RobotLane = "RobotFoundry:Robot:Production";
constexpr UnitLanePage::SliderLook Look{
    10, {20, 30}, ColonyHudTables::Raised, ColonyHudTables::Cyan, ColonyHudTables::Gold};

// The HUD comes from the `OfflineHud` base, while the frame driver is a member here, so the
// fixture itself has to start and end the HUD with it.
class UnitLanePageTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  // The foundry is placed before any test draws, because `Draw` reads its id.
  UnitLanePageTest() {
    EXPECT_TRUE(StartHud(frames, false));
    Economy::BuildingManager& buildings = *session->Buildings();
    const Core::BuildingDefinition* kind = session->Database()->GetBuilding("RobotFoundry");
    foundry = &buildings.Create(kind, *buildings.NextFixedSlot(kind), 3, Core::ConstructionState::Idle);
  }
  // The HUD ends in the destructor's body because `frames` is destroyed right after it, before the
  // `OfflineHud` base.
  ~UnitLanePageTest() override { End(frames); }

  // The robot lane's page on a sheet of its own, its parts laid out bare.
  std::shared_ptr<UnitLanePage> Draw() {
    SheetScope* scope = hud->Sheets().OpenSheet("Lane");
    UnitLanePage::Spec spec;
    spec.uniqueId = foundry->UniqueId();
    spec.unitId = Robot;
    spec.laneId = RobotLane;
    spec.tierCount = 10;
    spec.costStep = "LaneCost";
    // Counting instead of drawing lets a test see that the page asked for its building again
    // without a second page getting in the way.
    spec.reopen = [this] { ++reopened; };
    const std::shared_ptr<UnitLanePage> page = scope->Keep<UnitLanePage>(*hud, *scope, spec);
    Engine::UI::RectTransform& rows = *scope->Rows();
    page->Stepper(rows, "Minus", "-", -1);
    page->AmountSlider(rows, "Amount", Look);
    page->Stepper(rows, "Plus", "+", 1);
    Engine::UI::RectTransform* dock = page->Dock(*scope, "Dock", ColonyHudTables::Raised, 100, 4, {});
    page->CostHost(*dock, "Costs");
    page->Reason(*dock, "Reason");
    page->StartButton(*dock, "Start", [] {});
    page->Duration(*dock, "Duration");
    page->Begin(*scope);
    frames.Step(0.02);
    return page;
  }
  // Null when the page has no object of that name or the object is no button, so the tests assert
  // the result before pressing.
  Engine::UI::Button* Button(const std::string& name) const {
    Engine::GameObject* object = Page().Find(name);
    return object ? object->GetComponent<Engine::UI::Button>() : nullptr;
  }
  // The choice is stored in the HUD under the lane's id, not in the page, so a test can set it
  // before drawing and read it after the page is gone.
  UnitWorkChoice& Choice() { return hud->Units().unitWorkChoices()[RobotLane]; }
  int32_t Capacity() const { return session->UnitProduction()->ProductionCapacity(Robot); }

  Testing::FrameDriver frames;
  Economy::BuildingInstance* foundry = nullptr;
  int reopened = 0;
};

TEST_F(UnitLanePageTest, TheAmountStaysFromOneToTheCapacity) {
  const int32_t capacity = Capacity();
  // With at least 3, "plus from one" ends at 2, strictly between the limits, where both buttons
  // have to be on.
  ASSERT_GT(capacity, 2);
  struct Case {
    const char* name;
    int32_t count;
    const char* press;
    int32_t after;
  };
  const std::vector<Case> cases = {
      {"plus from one", 1, "Plus", 2},
      {"minus at one is off", 1, "Minus", 1},
      {"plus at the capacity is off", capacity, "Plus", capacity},
      {"minus from the capacity", capacity, "Minus", capacity - 1},
      // A count remembered above what the lane holds now is clamped as the page is drawn.
      {"a remembered count over the capacity", capacity + 7, "Minus", capacity - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The choice is written before the page is drawn, because the clamp under test happens during
    // the drawing: capacity + 7 becomes the capacity, and one Minus then leaves capacity - 1.
    Choice() = {0, 1, c.count};
    const std::shared_ptr<UnitLanePage> page = Draw();
    ASSERT_NE(Button(c.press), nullptr);
    Button(c.press)->Press();
    EXPECT_EQ(Choice().Count, c.after);
    // A button is on only while its step stays in range: at 1 Minus is off, at the capacity Plus
    // is off.
    EXPECT_EQ(Button("Minus")->IsInteractable(), c.after > 1);
    EXPECT_EQ(Button("Plus")->IsInteractable(), c.after < capacity);
    EXPECT_EQ(Page().Find("Amount")->GetComponent<Engine::UI::Slider>()->Value(), static_cast<float>(c.after));
  }
}

TEST_F(UnitLanePageTest, AReplacedSheetLetsThePageGoAndItsControlsDoNothing) {
  Choice() = {0, 1, 2};
  // Only a weak pointer is held, as a shared one would keep the page alive and hide whether the
  // sheet's scope let it go.
  std::weak_ptr<UnitLanePage> weak = Draw();
  Engine::UI::Button* plus = Button("Plus");
  ASSERT_NE(plus, nullptr);
  ASSERT_FALSE(weak.expired()) << "the sheet's scope keeps the page";
  hud->Sheets().OpenSheet("Other");
  EXPECT_TRUE(weak.expired());
  // The old sheet's widgets are freed at the end of the frame; until then a tap reaches nothing.
  plus->OnClick().Raise();
  EXPECT_EQ(Choice().Count, 2);
  EXPECT_EQ(reopened, 0);
}

TEST_F(UnitLanePageTest, TheRefreshDrawsTheBuildingAgainOnceItIsGone) {
  const std::shared_ptr<UnitLanePage> page = Draw();
  // The first pair of parentheses fetches the sheet's refresh, which `Begin` made the page's own,
  // and the second runs it.
  hud->Sheets().RefreshDetails()();
  EXPECT_EQ(reopened, 0) << "the idle lane stays on its page";
  // From here on `foundry` must not be used; the page finds out by itself that its building is
  // gone.
  session->Buildings()->Remove(foundry);
  hud->Sheets().RefreshDetails()();
  EXPECT_EQ(reopened, 1);
}

}  // namespace
}  // namespace QuarnHalvane::UI
