// The arena window in the whole HUD: the main menu's Arena opens it on a new colony's lock card
// and back returns to the menu, its Settings / Account opens account mode; pictures of the lock
// card and of the frame at Command Centre 8 (summary and tabs) in both languages.
#include <gtest/gtest.h>

#include <string>

#include "core/save/arena_account.h"
#include "core/save/arena_profile.h"
#include "engine/core/game_object.h"
#include "session/game_session.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/ui_driver.h"
#include "ui/colony_hud_composition.h"
#include "ui/hud/colony_hud.h"
#include "ui/screens/arena/arena_panel.h"

namespace QuarnHalvane::UI {
namespace {

class ArenaScenarioTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  ArenaScenarioTest() : OfflineHud(ColonyHudComposition::Rows()) {}
  void TearDown() override {
    if (hud != nullptr) End(runtime);
  }

  void Begin(bool english) {
    ASSERT_TRUE(StartHud(runtime, english));
    runtime.Step(0.02);
  }
  ArenaPanel& Panel() { return *Engine::FindFirstObjectByType<ArenaPanel>(true); }
  bool Click(std::string_view name) {
    Engine::GameObject* object = ui.FindByName(name);
    const bool clicked = object != nullptr && ui.Click(*object);
    runtime.Step(0.02);
    return clicked;
  }
  void Save(const std::string& name, bool english) {
    ui.Frame();
    ui.Frame();
    ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(name + (english ? "_en" : "_tr") + ".png").string()).ok);
  }
  void MenuToArenaAndBack(bool english);
  void Frame(bool english);

  Testing::FrameDriver runtime;
  Testing::UiDriver ui{runtime};
};

void ArenaScenarioTest::MenuToArenaAndBack(bool english) {
  Begin(english);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Click("HudMenu"));
  ASSERT_TRUE(Click("Arena"));
  EXPECT_EQ(Title(), "<no sheet>") << "the menu closes under the window";
  ASSERT_TRUE(Panel().Shown());
  EXPECT_TRUE(Panel().Locked());
  EXPECT_NE(ui.FindByText(english ? "Arena locked" : "Arena kilitli"), nullptr);
  EXPECT_NE(ui.FindByText(english ? "Unlocks at Command Centre level 8." : "Komuta Merkezi 8. seviyede açılır."),
            nullptr);
  Save("arena_locked", english);
  ASSERT_TRUE(Click("Back"));
  EXPECT_FALSE(Panel().Shown());
  EXPECT_EQ(Title(), english ? "Menu" : "Menü");
}

TEST_F(ArenaScenarioTest, TheMenusArenaOpensTheLockCardInTurkishAndBackReturnsToTheMenu) { MenuToArenaAndBack(false); }
TEST_F(ArenaScenarioTest, TheMenusArenaOpensTheLockCardInEnglishAndBackReturnsToTheMenu) { MenuToArenaAndBack(true); }

void ArenaScenarioTest::Frame(bool english) {
  Begin(english);
  if (HasFatalFailure()) return;
  Core::ArenaProfile profile;
  profile.CommandCentre = 8;
  client.EditView().Profile = profile;
  client.EditView().Progress.emplace();
  Core::ArenaAccount account;
  account.Points = 1480;
  account.Tokens = 320;
  account.Used = 2;
  client.EditView().Account = account;
  ASSERT_TRUE(Click("HudMenu"));
  ASSERT_TRUE(Click("Arena"));
  ASSERT_TRUE(Panel().Shown());
  EXPECT_FALSE(Panel().Locked());
  EXPECT_NE(ui.FindByText("3 / 5"), nullptr);
  EXPECT_NE(ui.FindByText(english ? "Opponents" : "Rakipler"), nullptr);
  Save("arena_frame", english);
}

TEST_F(ArenaScenarioTest, TheFrameAtCommandCentreEightInTurkish) { Frame(false); }
TEST_F(ArenaScenarioTest, TheFrameAtCommandCentreEightInEnglish) { Frame(true); }

TEST_F(ArenaScenarioTest, TheMenusSettingsOpenAccountModeAndBackOnItsHomeReturnsToTheMenu) {
  Begin(true);
  ASSERT_TRUE(Click("HudMenu"));
  ASSERT_TRUE(Click("Settings"));
  ASSERT_TRUE(Panel().Shown());
  EXPECT_TRUE(Panel().State().accountForm);
  EXPECT_NE(ui.FindByText("ACCOUNT"), nullptr);
  EXPECT_EQ(ui.FindByName("arena_tab_Mücadele"), nullptr) << "no arena tabs in account mode";
  ASSERT_TRUE(Click("Back"));
  EXPECT_FALSE(Panel().Shown());
  EXPECT_EQ(Title(), "Menu");
}

}  // namespace
}  // namespace QuarnHalvane::UI
