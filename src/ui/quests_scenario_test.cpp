#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_clock.h"
#include "core/game_reset_calendar.h"
#include "core/save/quest_progress_save.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "quests/quest_runtime.h"
#include "quests/quest_service.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/ui_driver.h"
#include "ui/colony_hud_composition.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/screens/quests/quest_panel.h"

namespace QuarnHalvane::UI {
namespace {

// The whole HUD over a new colony of the shipped data, driven as the player taps.
class QuestsScenarioTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  QuestsScenarioTest() : OfflineHud(ColonyHudComposition::Rows()) {}
  void TearDown() override {
    if (hud != nullptr) End(runtime);
  }

  bool Click(const std::string& name) {
    Engine::GameObject* object = ui.FindByName(name);
    if (!object || !ui.IsInteractable(*object) || !ui.Click(*object)) return false;
    runtime.Step(0.05);
    return true;
  }
  // Scrolls the open sheet's rows to their end.
  void ScrollToEnd() {
    Engine::GameObject* sheet = hud->Sheets().Modal();
    Engine::GameObject* viewport = sheet ? sheet->FindChild("Viewport") : nullptr;
    auto* scroll = viewport ? viewport->GetComponent<Engine::UI::ScrollRect>() : nullptr;
    ASSERT_NE(scroll, nullptr);
    runtime.Step(0.05);
    scroll->SetVerticalNormalizedPosition(0);
    runtime.Step(0.05);
  }
  int64_t Today() { return Core::GameResetCalendar::Day(session->Clock()->Now()); }

  Testing::FrameDriver runtime;
  Testing::UiDriver ui{runtime};
};

// The drawer's Tasks tab leads to the growth missions and the day's chests; a ready chest is
// collected from its sheet, and the daily tab's last button opens the arena task panel.
TEST_F(QuestsScenarioTest, FromTheDrawerTheMissionsAChestClaimedAndTheArenaTasks) {
  ASSERT_TRUE(StartHud(runtime, true));
  runtime.Step(0.05);

  ASSERT_TRUE(Click("DrawerTasks"));
  ASSERT_TRUE(Click("DrawerGrowth"));
  ASSERT_EQ(Title(), "Growth Missions");
  ASSERT_NE(ui.FindByName("GrowthSummary"), nullptr);
  std::string card;
  for (const Quests::QuestRow& row : session->QuestRuntime()->GrowthRows())
    if (!row.Claimed && !row.Locked && card.empty()) card = "QuestCard:" + row.Id;
  ASSERT_FALSE(card.empty());
  EXPECT_NE(ui.FindByName(card), nullptr) << card;

  // Today's first chest earned: a login and a hunt.
  Core::QuestDay& day = session->Quests()->Journal().Days[Today()];
  day.Day = Today();
  day.Unlocked = true;
  day.Counters["login"] = 1;
  day.Counters["hunt"] = 1;
  ASSERT_EQ(session->Quests()->DailyPoints(Today()), 20);

  hud->Sheets().CloseSheet();
  runtime.Step(0.05);
  ASSERT_TRUE(Click("DrawerTasks"));
  ASSERT_TRUE(Click("Quests"));
  ASSERT_EQ(Title(), "Daily Missions");
  ASSERT_TRUE(Click("DailyChest:20"));
  ASSERT_EQ(Title(), "20 point chest");
  ASSERT_TRUE(Click("ClaimChest"));
  EXPECT_TRUE(session->Quests()->Journal().Days[Today()].Claimed.Contains(20));
  ASSERT_EQ(Title(), "Daily Missions");
  EXPECT_NE(ui.FindByText("Chest added to Items."), nullptr);

  ScrollToEnd();
  ASSERT_TRUE(Click("ArenaQuests"));
  EXPECT_EQ(hud->Sheets().Modal(), nullptr);
  EXPECT_NE(ui.FindByName(QuestPanel::RootName), nullptr);
  if (QuestPanel* panel = Engine::FindFirstObjectByType<QuestPanel>()) panel->Close();
}

}  // namespace
}  // namespace QuarnHalvane::UI
