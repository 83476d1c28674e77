/*
 * Opens the metal mine's sheet in each state the mine can be in and measures, in screen
 * rectangles, that its rows lie inside the viewport and that the dock lies below it. The cases run
 * in turn over one colony and one HUD, so each places its own mine and removes it at the end. The
 * whole run is repeated for both languages, since the length of the texts can change the height of
 * the rows.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/construction_state.h"
#include "core/countdown.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "engine/core/game_object.h"
#include "session/game_session.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/ui_driver.h"
#include "ui/colony_hud_composition.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;

// The whole HUD over a new colony of the shipped data, its opening route under way, so that the
// guide's card stands over the rows of the sheet a player opens.
class MineSheetScenarioTest : public ::testing::TestWithParam<bool>, public Testing::OfflineHud {
 public:
  MineSheetScenarioTest() : OfflineHud(ColonyHudComposition::Rows()) {}

  Economy::BuildingManager& Manager() { return *session->Buildings(); }
  const Core::BuildingDefinition* Mine() { return session->Database()->GetBuilding("MetalMine"); }
  Economy::BuildingInstance& Place(int32_t level, Core::ConstructionState state) {
    Economy::BuildingInstance& mine = Manager().Create(Mine(), *Manager().NextFixedSlot(Mine()), level, state);
    // A state other than Idle also needs a running countdown; this one reaches from 60 before now
    // to 600 after, so the work is under way and not yet due.
    if (state != Core::ConstructionState::Idle) {
      const int64_t now = session->Clock()->Now();
      mine.RestoreState(state, Core::Countdown(now - 60, now + 600));
    }
    return mine;
  }

  Testing::FrameDriver runtime;
  Testing::UiDriver ui{runtime};
};

TEST_P(MineSheetScenarioTest, TheMineSheetShowsEveryRowWholeBetweenTheGuidesCardAndTheDock) {
  const bool english = GetParam();
  ASSERT_TRUE(StartHud(runtime, english));
  struct Case {
    const char* name;
    int32_t level;
    Core::ConstructionState state;
  };
  // Level -1 stands for no building at all: nothing is placed, and the sheet opens for the type
  // alone.
  const Case cases[] = {
      {"unbuilt", -1, Core::ConstructionState::Idle},
      {"under construction", 0, Core::ConstructionState::UnderConstruction},
      {"built", 1, Core::ConstructionState::Idle},
      {"upgrading", 1, Core::ConstructionState::Upgrading},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Economy::BuildingInstance* mine = c.level >= 0 ? &Place(c.level, c.state) : nullptr;
    // Opened by type rather than by instance, so the same call serves the case without a mine.
    hud->Context().HooksOf<BuildingHooks>().OpenBuildingType("MetalMine");
    runtime.StepFrames(2, 0.3);
    GameObject* sheet = hud->Sheets().Modal();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->FindChild("TutorialInline"), nullptr) << "the guide's card is over the rows";
    const Engine::Rect view = ui.ScreenRect(*sheet->FindChild("Viewport"));
    const Engine::Rect dock = ui.ScreenRect(*sheet->FindChild("ResourceActionDock"));
    // Y grows upwards, so the dock's top edge must not pass the viewport's bottom edge; 0.01
    // allows for float rounding.
    EXPECT_LE(dock.YMax(), view.YMin() + 0.01f);
    GameObject& rows = *sheet->Find("Viewport/Content");
    // Without a least count, an empty sheet would pass the loop below without checking a row.
    ASSERT_GE(rows.ChildCount(), 4u);
    for (size_t i = 0; i < rows.ChildCount(); ++i) {
      const Engine::Rect row = ui.ScreenRect(*rows.Child(i));
      EXPECT_GE(row.YMin(), view.YMin() - 0.01f) << rows.Child(i)->Name() << " runs under the dock";
      EXPECT_LE(row.YMax(), view.YMax() + 0.01f) << rows.Child(i)->Name();
    }
    // One picture per language is enough, so only the unbuilt case renders it.
    if (c.level < 0)
      ASSERT_TRUE(
          ui.RenderPng(Testing::ArtifactPath(english ? "mine_guided_en.png" : "mine_guided_tr.png").string()).ok);
    // Leaves the colony without this mine, so the next case does not find it standing.
    if (mine) ASSERT_TRUE(Manager().Remove(mine));
  }
  End(runtime);
}

// Bool runs the test with false and true, which the name generator turns into "Turkish" and
// "English".
INSTANTIATE_TEST_SUITE_P(Languages, MineSheetScenarioTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "English" : "Turkish"; });

}  // namespace
}  // namespace QuarnHalvane::UI
