// The exploration panel beside the HUD on a real colony: built and bound by its feature row,
// opened through the buildings' route, the Command Centre gate, today's board from the
// exploration manager, a read result saved, back and close, and every server reply applied.
#include "ui/screens/exploration/exploration_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arena/arena_session.h"
#include "core/game_clock.h"
#include "core/save/arena_cosmetics.h"
#include "core/save/building_save_data.h"
#include "core/save/game_save_data.h"
#include "core/save/signal_rally.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/json/json_write.h"
#include "exploration/exploration_manager.h"
#include "exploration/signal_archive.h"
#include "exploration/signal_network.h"
#include "server/colony_economy_snapshot.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/screens/exploration/exploration_board.h"

namespace QuarnHalvane::UI {
namespace {

class ExplorationPanelTest : public ::testing::Test, public Testing::OfflineHud {
 protected:
  ExplorationPanelTest() : OfflineHud(ExplorationScreens::Rows()) {}
  void TearDown() override {
    if (hud != nullptr) End(frames);
  }

  void Start(bool english = false, int32_t centre = 4) {
    ASSERT_TRUE(StartHud(frames, english));
    SetCentre(centre);
  }
  void SetCentre(int32_t level) {
    Economy::BuildingManager& buildings = *session->Buildings();
    Economy::BuildingInstance& centre = *buildings.CommandCenterInstance();
    for (Core::BuildingSaveData row : buildings.ToSnapshot())
      if (row.UniqueId == centre.UniqueId()) {
        row.Level = level;
        centre.ApplyServerState(row);
      }
  }
  ExplorationPanel& Panel() {
    ExplorationPanel* panel = Engine::FindFirstObjectByType<ExplorationPanel>(true);
    EXPECT_NE(panel, nullptr);
    return *panel;
  }
  void OpenFromBuilding(std::function<void()> back) {
    hud->Context().Call("OpenExploration", hud->Context().HooksOf<BuildingRouteHooks>().OpenExploration,
                        std::move(back));
    frames.Step(0.05);
  }
  std::vector<std::string> Content(Testing::UiDriver& ui) {
    Engine::GameObject* content = ui.FindByPath("ExplorationCanvas/SignalSheet/Viewport/Content");
    return content != nullptr ? ui.TextsOf(*content) : std::vector<std::string>{"<no content>"};
  }
  bool Click(Testing::UiDriver& ui, std::string_view name) {
    Engine::GameObject* object = ui.FindByName(name);
    if (object == nullptr) return false;
    const bool clicked = ui.Click(*object);
    frames.Step(0.05);
    return clicked;
  }
  Core::SignalNetworkSave& Local() { return session->Exploration()->Signals().State(); }
  int64_t Today() { return Exploration::SignalNetwork::Day(session->Clock()->Now()); }

  Testing::FrameDriver frames;
};

TEST_F(ExplorationPanelTest, TheRowBuildsOneClosedPanelWhoseLauncherTheHudHides) {
  Start();
  const auto panels = Engine::Runtime::Current().Scenes().FindObjectsByType<ExplorationPanel>(true);
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_FALSE(panels[0]->Shown());
  Testing::UiDriver ui{frames};
  EXPECT_EQ(ui.FindByName("exploration_open"), nullptr);
  // Bound to the HUD's ready session: no idle warning.
  for (const Engine::LogEntry& line : log.Entries())
    EXPECT_EQ(line.message.find(ExplorationPanel::IdleWarning), std::string::npos) << line.message;
}

TEST_F(ExplorationPanelTest, BelowCommandCentreFourOnlyTheUnlockLineShows) {
  Start(true, 3);
  Testing::UiDriver ui{frames};
  OpenFromBuilding(nullptr);
  ASSERT_TRUE(Panel().Shown());
  EXPECT_EQ(Content(ui), std::vector<std::string>{"Exploration Network unlocks at CC4."});
}

TEST_F(ExplorationPanelTest, OfflineTodaysBoardIsTheManagersAndAReadResultIsSaved) {
  Start();
  Testing::UiDriver ui{frames};
  OpenFromBuilding(nullptr);
  ASSERT_TRUE(Panel().Shown());
  const auto today = ExplorationBoard::BoardMissions208(Local(), session->Clock()->Now(), "Sinyaller");
  ASSERT_FALSE(today.empty()) << "the manager generated no signals";
  for (const Core::SignalMission* mission : today)
    EXPECT_NE(ui.FindByName("exploration_signal_" + mission->Id), nullptr) << mission->Id;
  const std::vector<std::string> shown = Content(ui);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "HAZIR SİNYALLER · " + std::to_string(today.size())), shown.end());

  // A success of today, unread: its banner shows, and reading it from the results saves.
  Core::SignalMission& won = Local().Missions.front();
  won.Phase = Core::SignalPhase::Resolved;
  won.Success = true;
  won.CompletedAt = session->Clock()->Now();
  const std::string id = won.Id;
  ASSERT_TRUE(Click(ui, "exploration_tab_Sonuçlar"));
  EXPECT_NE(ui.FindByName("ExplorationBanner"), nullptr);
  ASSERT_TRUE(Click(ui, "exploration_result_" + id));
  EXPECT_EQ(Panel().Selected(), id);
  EXPECT_TRUE(Panel().Message().empty()) << Panel().Message();

  End(frames);
  hud = nullptr;
  Engine::Object::Destroy(&session->GetGameObject());
  frames.Step(0.05);
  session = Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
  frames.Step(0.05);
  const Core::SignalMission* reloaded = session->Exploration()->Signals().Find(id);
  ASSERT_NE(reloaded, nullptr);
  EXPECT_TRUE(reloaded->Read);
}

TEST_F(ExplorationPanelTest, MarkAllAsReadOfflineReadsEveryMissionAndABlockedSaveSaysWhy) {
  Start();
  Testing::UiDriver ui{frames};
  OpenFromBuilding(nullptr);
  Core::SignalMission old;
  old.Id = "old-unlisted";
  old.Day = Today() - 5;
  old.Phase = Core::SignalPhase::Expired;
  Local().Missions.push_back(old);
  session->SetSaveBlockedReason(std::string("Kayıt kilitli."));
  ASSERT_TRUE(Click(ui, "exploration_tab_Sonuçlar"));
  ASSERT_TRUE(Click(ui, "exploration_read_all"));
  for (const Core::SignalMission& mission : Local().Missions) EXPECT_TRUE(mission.Read) << mission.Id;
  EXPECT_EQ(Panel().Message(), "Kayıt kilitli.");
  session->SetSaveBlockedReason(std::nullopt);
}

TEST_F(ExplorationPanelTest, BackReturnsToTheBuildingsSheetButCloseDoesNot) {
  Start();
  Testing::UiDriver ui{frames};
  int returned = 0;
  struct Case {
    const char* control;
    int returns;
  };
  for (const Case c : {Case{"ExplorationCanvas/SignalSheet/Header/Back", 1},
                       Case{"ExplorationCanvas/SignalSheet/Header/exploration_close", 0}}) {
    SCOPED_TRACE(c.control);
    returned = 0;
    OpenFromBuilding([&returned] { ++returned; });
    ASSERT_TRUE(Panel().Shown());
    Engine::GameObject* control = ui.FindByPath(c.control);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(ui.Click(*control));
    frames.Step(0.05);
    EXPECT_FALSE(Panel().Shown());
    EXPECT_EQ(returned, c.returns);
  }
}

TEST_F(ExplorationPanelTest, EveryServerReplyIsShownAndTheWorldErrorsFetchTheWorld) {
  Start(true);
  client.configured = true;
  client.EditView().ServerTime = session->Clock()->Now();
  Testing::UiDriver ui{frames};
  OpenFromBuilding(nullptr);
  struct Case {
    const char* name;
    std::optional<std::string> error;
    bool fetchesWorld;
    std::string message;
  };
  const Case cases[] = {
      {"no error", std::nullopt, false, "Server record updated."},
      {"another error", std::string("<b>Sinyal uygun değil.</b>"), false, "<b>Sinyal uygun değil.</b>"},
      {"world changed", std::string("Dünya kaydı değişti."), true, "Dünya kaydı değişti."},
      {"new world", std::string("Yeni dünya kaydını bekle."), true, "Yeni dünya kaydını bekle."},
      {"fleet on server", std::string("Keşif filosu sunucuda çalışıyor."), true, "Keşif filosu sunucuda çalışıyor."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    client.posted.clear();
    client.error = c.error;
    const int before = Panel().RenderVersion();
    Panel().ApplyRemote();
    frames.Step(0.05);
    EXPECT_EQ(Panel().Message(), c.message);
    EXPECT_EQ(std::count(client.posted.begin(), client.posted.end(), "world"), c.fetchesWorld ? 1 : 0);
    EXPECT_EQ(Panel().RenderVersion() > before, !c.fetchesWorld);
    if (!c.fetchesWorld) {
      // The server's text is shown as it came, never as markup.
      Engine::GameObject* line = ui.FindByPath("ExplorationCanvas/SignalSheet/Status");
      ASSERT_NE(line, nullptr);
      const std::vector<std::string> texts = ui.TextsOf(*line);
      ASSERT_FALSE(texts.empty());
      EXPECT_TRUE(texts.front().ends_with("\n" + c.message)) << texts.front();
    }
  }
  client.configured = false;
}

TEST_F(ExplorationPanelTest, AStagedServerWorldReloadsTheSceneAndThePanelReopensOnItsSignal) {
  Engine::SceneManager& scenes = frames.GetRuntime().Scenes();
  scenes.RegisterScene("Colony", [this](Engine::Scene&) {
    session = Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    hud = ColonyHud::Create(state, rows);
    hud->SetRemote(&client);
  });
  Engine::Settings::Shared().SetInt(ColonyHud::EnglishSetting, 0);
  client.configured = false;
  scenes.LoadSceneAsync("Colony");
  frames.Step(0.05);
  frames.Step(0.05);
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(hud->Built());
  SetCentre(4);
  Testing::UiDriver ui{frames};
  OpenFromBuilding(nullptr);
  const auto board = ExplorationBoard::BoardMissions208(Local(), session->Clock()->Now(), "Sinyaller");
  ASSERT_FALSE(board.empty());
  const std::string id = board.front()->Id;
  ASSERT_TRUE(Click(ui, "exploration_signal_" + id));
  ASSERT_EQ(Panel().Selected(), id);

  const Session::GameSession* before = session;
  client.configured = true;
  client.error.reset();
  client.EditView().WorldRevision = 5;
  client.EditView().WorldJson =
      Engine::Json::WriteCompact(Server::ColonyEconomySnapshot::ServerDocument(session->CaptureForAccountMigration()));
  Panel().ApplyRemote();
  EXPECT_TRUE(state.exploration.reopen);
  EXPECT_EQ(state.exploration.reopenSelection, id);
  client.configured = false;
  frames.Step(0.05);
  frames.Step(0.05);
  frames.Step(0.05);
  ASSERT_NE(session, before);
  ASSERT_TRUE(session->IsReady());
  EXPECT_FALSE(state.exploration.reopen);
  EXPECT_TRUE(Panel().Shown());
  EXPECT_EQ(Panel().Selected(), id);
}

TEST_F(ExplorationPanelTest, AReopenWhoseSessionIsNotReadyStaysClosedAndWarnsThreeTimesAtMost) {
  HudProcessState fresh;
  HudContext context(fresh);
  auto* object = Engine::GameObject::Create(Session::GameSession::ObjectName);
  object->SetActive(false);
  context.SetSession(object->AddComponent<Session::GameSession>());
  ExplorationPanel& panel = ExplorationPanel::Create(context);
  for (int i = 0; i < 5; ++i) panel.Reopen("player:local:signal:1");
  EXPECT_FALSE(panel.Shown());
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, ExplorationPanel::IdleWarning), ExplorationPanel::MaxIdleWarnings);
  Engine::Object::Destroy(&panel.GetGameObject());
  Engine::Object::Destroy(object);
  frames.Step(0.05);
}

TEST_F(ExplorationPanelTest, TheReopenFlagOpensTheNewHudsPanelOnceOnItsSignal) {
  state.exploration = {true, "player:local:signal:gone"};
  Start();
  EXPECT_FALSE(state.exploration.reopen);
  ASSERT_TRUE(Panel().Shown());
  EXPECT_EQ(Panel().Selected(), "player:local:signal:gone");
  Testing::UiDriver ui{frames};
  // Reopened before the Command Centre reached 4 in this test; drawn again past the gate.
  Panel().Render();
  frames.Step(0.05);
  // A signal no longer found shows only its back button.
  EXPECT_EQ(ui.FindByName("SignalDetail"), nullptr);
  EXPECT_NE(ui.FindByName("exploration_detail_back"), nullptr);
}

TEST_F(ExplorationPanelTest, OnlineTheSignalsTabListsJoinableRalliesAndResultsTheOpenRewardsAsPlainText) {
  Start(true);
  client.configured = true;
  client.connection.PlayerId = "me";
  const int64_t now = session->Clock()->Now();
  client.EditView().ServerTime = now;
  auto rally = [](std::string id) {
    Core::SignalRally r;
    r.Id = std::move(id);
    r.Mission = "colossal";
    return r;
  };
  std::vector<Core::SignalRally> rallies = {rally("open"), rally("joined"), rally("launched")};
  rallies[1].Members.push_back(Core::SignalRallyMember{"me"});
  rallies[2].LaunchedAt = now;
  client.EditView().Rallies = rallies;
  Core::SignalRallyReward reward;
  reward.Id = "reward-1";
  reward.Item = "<b>Metal</b>";
  reward.Count = 5;
  reward.ExpiresAt = now + 600;
  Core::SignalRallyReward past = reward;
  past.Id = "reward-past";
  past.ExpiresAt = now - 1;
  client.EditView().RallyRewards = std::vector<Core::SignalRallyReward>{reward, past};
  Testing::UiDriver ui{frames};
  OpenFromBuilding(nullptr);

  EXPECT_NE(ui.FindByName("exploration_sync"), nullptr);
  EXPECT_NE(ui.FindByName("exploration_rally_join_open"), nullptr);
  EXPECT_EQ(ui.FindByName("exploration_rally_join_joined"), nullptr);
  EXPECT_EQ(ui.FindByName("exploration_rally_join_launched"), nullptr);

  ASSERT_TRUE(Click(ui, "exploration_tab_Sonuçlar"));
  EXPECT_EQ(ui.FindByName("exploration_rally_reward_reward-past"), nullptr);
  Engine::GameObject* open = ui.FindByName("exploration_rally_reward_reward-1");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(ui.TextsOf(*open), std::vector<std::string>{"Rally: 5 <b>Metal</b> · 10 min left"});
  ASSERT_TRUE(Click(ui, "exploration_rally_reward_reward-1"));
  // The HUD's own refresh may be posted beside it.
  EXPECT_EQ(std::count(client.posted.begin(), client.posted.end(), "signal-rally-claim"), 1);
  client.configured = false;
}

TEST_F(ExplorationPanelTest, OnlineTheServersNetworkIsShownWithoutTheMissionsItsLoadRepairsDrop) {
  Start(true);
  client.configured = true;
  const int64_t now = session->Clock()->Now();
  client.EditView().ServerTime = now;
  Core::SignalNetworkSave served;
  for (const char* id : {"", "server:signal:1", "server:signal:1", "server:signal:2"}) {
    Core::SignalMission mission;
    mission.Id = id;
    mission.Day = Exploration::SignalNetwork::Day(now);
    served.Missions.push_back(mission);
  }
  client.EditView().Signals = served;
  Testing::UiDriver ui{frames};
  OpenFromBuilding(nullptr);
  ASSERT_TRUE(Panel().Shown());
  ASSERT_NE(Panel().Network(), nullptr);
  std::vector<std::string> ids;
  for (const Core::SignalMission& mission : Panel().Network()->Missions) ids.push_back(mission.Id);
  EXPECT_EQ(ids, (std::vector<std::string>{"server:signal:1", "server:signal:2"}));
  EXPECT_EQ(ui.FindByName("exploration_signal_"), nullptr);
  EXPECT_NE(ui.FindByName("exploration_signal_server:signal:2"), nullptr);
  // The colony's own signals are not the server's.
  for (const Core::SignalMission& mission : Local().Missions)
    EXPECT_EQ(ui.FindByName("exploration_signal_" + mission.Id), nullptr) << mission.Id;
  client.configured = false;
}

TEST_F(ExplorationPanelTest, ARequestStartedByAnEarlierDrawStillCompletesAndRedraws) {
  Start(true);
  client.configured = true;
  client.EditView().ServerTime = session->Clock()->Now();
  Testing::UiDriver ui{frames};
  OpenFromBuilding(nullptr);
  ASSERT_TRUE(Click(ui, "exploration_sync"));
  ASSERT_EQ(std::count(client.posted.begin(), client.posted.end(), "signal-state"), 1);
  ASSERT_TRUE(Click(ui, "exploration_tab_Yedek"));
  const int drawn = Panel().RenderVersion();
  client.error = "Sunucu meşgul.";
  while (client.InFlight() > 0) client.AnswerNext();
  frames.Step(0.05);
  EXPECT_EQ(Panel().Message(), "Sunucu meşgul.");
  EXPECT_GT(Panel().RenderVersion(), drawn);
  client.configured = false;
}

TEST_F(ExplorationPanelTest, TheRefreshRedrawsOnceASecondOnlyWhenAPhaseChanged) {
  Start();
  OpenFromBuilding(nullptr);
  ASSERT_TRUE(Panel().Shown());
  frames.Step(1.1);
  const int drawn = Panel().RenderVersion();
  frames.Step(1.1);
  EXPECT_EQ(Panel().RenderVersion(), drawn);
  ASSERT_FALSE(Local().Missions.empty());
  Local().Missions.front().Phase = Core::SignalPhase::Outbound;
  Local().Missions.front().Reserved = true;
  frames.Step(0.5);
  frames.Step(0.6);
  EXPECT_EQ(Panel().RenderVersion(), drawn + 1);
}

TEST_F(ExplorationPanelTest, TheBannerOfANewSuccessShowsForThreeSecondsOfRealTimeOnce) {
  Start();
  Testing::UiDriver ui{frames};
  OpenFromBuilding(nullptr);
  ASSERT_FALSE(Local().Missions.empty());
  Core::SignalMission& won = Local().Missions.front();
  won.Success = true;
  won.Phase = Core::SignalPhase::Resolved;
  won.CompletedAt = session->Clock()->Now();
  Panel().Render();
  frames.Step(0.05);
  EXPECT_NE(ui.FindByName("ExplorationBanner"), nullptr);
  frames.Step(2.0);
  EXPECT_NE(ui.FindByName("ExplorationBanner"), nullptr);
  frames.Step(1.0);
  frames.Step(0.05);
  EXPECT_EQ(ui.FindByName("ExplorationBanner"), nullptr);
  Panel().Render();
  frames.Step(0.05);
  EXPECT_EQ(ui.FindByName("ExplorationBanner"), nullptr);
}

TEST_F(ExplorationPanelTest, TheTitleIsEquippedAndRemovedOfflineAndSaved) {
  Start(true);
  Local().Archive.clear();
  for (int32_t j = 0; j < 24; ++j) Local().Archive.push_back(j);
  Core::ArenaCosmetics& cosmetics = session->Arena()->Rewards().Capture().Cosmetics;
  cosmetics.AddTitle(Exploration::SignalArchive::TitleId);
  Testing::UiDriver ui{frames};
  OpenFromBuilding(nullptr);
  ASSERT_TRUE(Click(ui, "exploration_tab_Arşiv"));
  ASSERT_TRUE(Click(ui, "exploration_title"));
  EXPECT_EQ(cosmetics.EquippedTitle, std::string(Exploration::SignalArchive::TitleId));
  Engine::GameObject* button = ui.FindByName("exploration_title");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(ui.TextsOf(*button), std::vector<std::string>{"✓ Title equipped · Remove"});
  ASSERT_TRUE(Click(ui, "exploration_title"));
  EXPECT_FALSE(cosmetics.EquippedTitle.has_value());
}

}  // namespace
}  // namespace QuarnHalvane::UI
