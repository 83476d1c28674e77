// The exploration panel in the whole HUD: reached from the fleets sheet's "Explore" and from a
// building's "Exploration network", its tabs, a card, back to where it came from; pictures of the board, the archive
// and the results in both languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_clock.h"
#include "core/save/building_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "exploration/exploration_manager.h"
#include "exploration/signal_network.h"
#include "session/game_session.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/ui_driver.h"
#include "ui/colony_hud_composition.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/screens/exploration/exploration_panel.h"

namespace QuarnHalvane::UI {
namespace {

class ExplorationScenarioTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  ExplorationScenarioTest() : OfflineHud(ColonyHudComposition::Rows()) {}
  void TearDown() override {
    // The third test ends its HUD itself and sets hud to null. Without this check End would run a
    // second time for it.
    if (hud != nullptr) End(runtime);
  }

  // Starts the HUD and lifts the command centre to level 4 before a test goes on. A failed ASSERT
  // in here returns from this helper alone; the calling test keeps running.
  void Begin(bool english) {
    ASSERT_TRUE(StartHud(runtime, english));
    Economy::BuildingManager& buildings = *session->Buildings();
    Economy::BuildingInstance& centre = *buildings.CommandCenterInstance();
    // The row is a copy taken from the snapshot, so the centre gets its own values back with
    // nothing but the level changed.
    for (Core::BuildingSaveData row : buildings.ToSnapshot())
      if (row.UniqueId == centre.UniqueId()) {
        row.Level = 4;
        centre.ApplyServerState(row);
      }
    runtime.Step(0.02);
  }
  ExplorationPanel& Panel() { return *Engine::FindFirstObjectByType<ExplorationPanel>(true); }
  // False means that no object has this name or that the driver could not click it. The frame runs
  // in both cases, so whatever the click started is in place before the next check.
  bool Click(const std::string& name) {
    Engine::GameObject* object = ui.FindByName(name);
    const bool clicked = object != nullptr && ui.Click(*object);
    runtime.Step(0.02);
    return clicked;
  }
  // Same as Click, but by path, for controls whose bare name, such as Back, does not say which
  // sheet they stand on.
  bool ClickPath(const std::string& path) {
    Engine::GameObject* object = ui.FindByPath(path);
    const bool clicked = object != nullptr && ui.Click(*object);
    runtime.Step(0.02);
    return clicked;
  }
  void OpenFleets() {
    hud->Context().Call("OpenFleets", hud->Context().HooksOf<BuildingRouteHooks>().OpenFleets);
    runtime.Step(0.02);
  }
  // A reference to the session's live state: what History writes here is what the panel reads
  // afterwards.
  Core::SignalNetworkSave& Local() { return session->Exploration()->Signals().State(); }
  // Results and archive records for the pictures.
  void History() {
    const int64_t now = session->Clock()->Now();
    Core::SignalNetworkSave& network = Local();
    network.Archive = {0, 1, 2, 3, 4, 5, 6};
    // Four finished missions of the day before, 10 to 40 minutes old if the clock counts seconds:
    // i = 0 is the newest at now - 600, i = 3 the oldest at now - 2400. Number 2 is the one
    // failure and carries the failure text; 0 and 2 are read, 1 and 3 are unread successes.
    for (int i = 0; i < 4; ++i) {
      Core::SignalMission mission;
      mission.Id = "player:local:signal:history-" + std::to_string(i);
      mission.Day = Exploration::SignalNetwork::Day(now) - 1;
      mission.Kind = static_cast<Core::SignalKind>(i);
      mission.Phase = i == 2 ? Core::SignalPhase::Failed : Core::SignalPhase::Resolved;
      mission.Success = i != 2;
      if (i == 2) mission.Failure = "Savaş kaybedildi.";
      mission.Read = i % 2 == 0;
      mission.CompletedAt = now - 600 * (i + 1);
      network.Missions.push_back(mission);
    }
  }
  // Lets 0.9 seconds pass in three frames before the picture is written, so the panel is drawn
  // after the last click has had time to show.
  void Picture(const std::string& name) {
    runtime.StepFrames(3, 0.3);
    ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(name + ".png").string()).ok) << name;
  }

  // Must stay above ui, which is built from it: members are initialised in the order they are
  // declared.
  Testing::FrameDriver runtime;
  Testing::UiDriver ui{runtime};
};

TEST_F(ExplorationScenarioTest, TheFleetsSheetsExploreOpensThePanelWhoseTabsCardAndBackWork) {
  Begin(true);
  OpenFleets();
  ASSERT_EQ(Title(), "Fleets");
  ASSERT_TRUE(Click("Exploration"));
  EXPECT_EQ(Title(), "<no sheet>");
  ASSERT_TRUE(Panel().Shown());

  // The tab ids stay Turkish even though this HUD is English. Sinyaller comes last so that the
  // loop ends on the board, where the card below is clicked.
  for (const char* tab : {"Yedek", "Arşiv", "Sonuçlar", "Sinyaller"}) {
    ASSERT_TRUE(Click(std::string("exploration_tab_") + tab)) << tab;
    EXPECT_EQ(Panel().Tab(), tab);
  }
  // A copy, not a reference, so the id compared below stays valid whatever the panel does to the
  // live list.
  const auto board = Local().Missions;
  ASSERT_FALSE(board.empty());
  const std::string card = "exploration_signal_" + board.front().Id;
  ASSERT_TRUE(Click(card));
  EXPECT_EQ(Panel().Selected(), board.front().Id);
  EXPECT_NE(ui.FindByName("SignalDetail"), nullptr);
  // Back from the signal returns to the board, then to the fleets sheet the panel came from.
  ASSERT_TRUE(ClickPath("ExplorationCanvas/SignalSheet/Header/Back"));
  // The first Back clears the selection and leaves the panel up; the second one leaves the panel
  // itself.
  EXPECT_TRUE(Panel().Selected().empty());
  EXPECT_TRUE(Panel().Shown());
  ASSERT_TRUE(ClickPath("ExplorationCanvas/SignalSheet/Header/Back"));
  EXPECT_FALSE(Panel().Shown());
  EXPECT_EQ(Title(), "Fleets");

  // Closed instead, the panel leaves the player on the colony.
  ASSERT_TRUE(Click("Exploration"));
  ASSERT_TRUE(Panel().Shown());
  ASSERT_TRUE(ClickPath("ExplorationCanvas/SignalSheet/Header/exploration_close"));
  EXPECT_FALSE(Panel().Shown());
  EXPECT_EQ(Title(), "<no sheet>");
}

TEST_F(ExplorationScenarioTest, ABuildingsExplorationNetworkEntryComesBackToItsSheet) {
  Begin(false);
  bool reopened = false;
  // The argument is what the panel calls on Back. The flag stands in for reopening the building's
  // sheet, so the test needs no building selected.
  hud->Context().HooksOf<BuildingRouteHooks>().OpenExploration([&reopened] { reopened = true; });
  runtime.Step(0.02);
  ASSERT_TRUE(Panel().Shown());
  ASSERT_TRUE(ClickPath("ExplorationCanvas/SignalSheet/Header/Back"));
  EXPECT_TRUE(reopened);
  EXPECT_FALSE(Panel().Shown());
}

TEST_F(ExplorationScenarioTest, TheBoardArchiveAndResultsDrawLegiblyInBothLanguages) {
  for (const bool english : {false, true}) {
    const std::string language = english ? "_en" : "_tr";
    SCOPED_TRACE(language);
    Begin(english);
    History();
    // Whatever is not a success counts as read here, so an unread mission is a success. Of the
    // history rows, 1 and 3 stay unread.
    for (Core::SignalMission& mission : Local().Missions) mission.Read = mission.Read || !mission.Success;
    OpenFleets();
    ASSERT_TRUE(Click("Exploration"));
    ASSERT_TRUE(Panel().Shown());
    // The banner of the newest unread success is skipped, so the board shows whole.
    Click("exploration_skip");
    Picture("exploration_board" + language);
    for (const char* part : {"Status", "Tabs"}) {
      Engine::GameObject* object = ui.FindByPath(std::string("ExplorationCanvas/SignalSheet/") + part);
      ASSERT_NE(object, nullptr) << part;
      const Engine::Rect rect = ui.ScreenRect(*object);
      // The bounds are those of the 390-wide canvas: longer words in one language must not push a
      // row past either edge.
      EXPECT_GE(rect.x, 0) << part;
      EXPECT_LE(rect.x + rect.width, 390) << part;
    }
    ASSERT_TRUE(Click("exploration_tab_Arşiv"));
    // Record 3 can be opened because History put 0 to 6 into the archive.
    ASSERT_TRUE(Click("exploration_archive_3"));
    EXPECT_NE(ui.FindByName("ArchiveRecord"), nullptr);
    Picture("exploration_archive" + language);
    ASSERT_TRUE(ClickPath("ExplorationCanvas/SignalSheet/Header/Back"));
    ASSERT_TRUE(Click("exploration_tab_Sonuçlar"));
    Picture("exploration_results" + language);
    // The second language needs a fresh HUD and session, so everything is taken down in order:
    // panel, HUD, then the session's object. Clearing hud keeps TearDown from ending it again
    // should the next start fail, and the last step gives the engine a frame to finish the
    // destruction.
    Panel().Close();
    End(runtime);
    hud = nullptr;
    Engine::Object::Destroy(&session->GetGameObject());
    runtime.Step(0.05);
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
