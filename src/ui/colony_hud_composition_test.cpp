#include "ui/colony_hud_composition.h"

#include <gtest/gtest.h>

#include <string>

#include "core/construction_state.h"
#include "core/countdown.h"
#include "core/game_clock.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/ui_driver.h"
#include "ui/hud/hud_context.h"
#include "ui/hud/hud_hooks.h"

namespace QuarnHalvane::UI {
namespace {

class ColonyHudCompositionTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  ColonyHudCompositionTest() : OfflineHud(ColonyHudComposition::Rows()) {}
};

// The families meet only through the hooks: the building screen's dock of a busy building gets the
// premium finish of the speed-up family beside its speed-up button, which opens that family's sheet.
TEST_F(ColonyHudCompositionTest, ABusyBuildingsDockSplitsIntoThePremiumFinishAndTheSpeedupSheet) {
  Testing::FrameDriver runtime;
  ASSERT_TRUE(StartHud(runtime, false, true));
  while (client.InFlight() > 0) client.AnswerNext();
  runtime.Step(0.02);
  Economy::BuildingInstance& centre = *session->Buildings()->CommandCenterInstance();
  const int64_t now = session->Clock()->Now();
  centre.RestoreState(Core::ConstructionState::Upgrading, Core::Countdown(now - 60, now + 600));
  hud->Context().HooksOf<BuildingHooks>().ShowBuilding(&centre);
  runtime.StepFrames(2, 0.3);
  Testing::UiDriver ui{runtime};
  Engine::GameObject* row = ui.FindByName("FinishActions");
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->ChildCount(), 2u);
  EXPECT_EQ(ui.TextsOf(*row->Child(0)).back(), "Velix ile bitir\n2 Velix");
  EXPECT_TRUE(ui.IsInteractable(*row->Child(0)));
  EXPECT_EQ(ui.TextsOf(*row->Child(1)).back(), "Hızlandırma");
  ASSERT_TRUE(ui.Click(*row->Child(1)));
  EXPECT_EQ(Title(), "Hızlandırma");
  ASSERT_NE(ui.FindByName("SpeedupSummary"), nullptr);
  End(runtime);
}

}  // namespace
}  // namespace QuarnHalvane::UI
