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
#include "core/save/arena_secrets_port.h"
#include "core/save/building_save_data.h"
#include "core/save/game_save_data.h"
#include "core/save/signal_rally.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "exploration/exploration_manager.h"
#include "exploration/signal_archive.h"
#include "exploration/signal_network.h"
#include "server/arena_server_client.h"
#include "server/arena_server_client_test_support.h"
#include "server/colony_economy_snapshot.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/scripted_web_transport.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/screens/exploration/exploration_board.h"

namespace QuarnHalvane::UI {
namespace {

// The real server client in place of the HUD's fake, over a transport in memory, signed in as
// "p1": what the panel sends is what goes out, and each reply is decoded as the game decodes it.
// Its world upload is counted, not made: another part of the game does that.
struct ScriptedServer {
  using Fixture = Testing::ClientFixture;

  // Registered by address as the process-wide secrets port, so it has to stay alive until the
  // destructor has cleared that registration.
  Testing::MarkedSecrets secrets;
  Testing::ScriptedWebTransport transport;
  Testing::FakeRemoteSession port;
  std::unique_ptr<Server::ArenaServerClient> client;
  // Counts the runs of the upload hook; the world itself goes nowhere, so no upload request shows
  // up in the transport's list.
  int uploads = 0;

  // The record is moved into the client, so `port.connection` is taken from the client afterwards:
  // a pointer to the local record would dangle as soon as the constructor returned.
  ScriptedServer() {
    Core::ArenaSecretsPort::Install(&secrets);
    Server::ArenaConnection record;
    record.Url = "https://game.example/";
    record.PlayerId = Fixture::Player;
    record.SetBearer("tok");
    client = std::make_unique<Server::ArenaServerClient>(port, std::move(record), transport);
    port.connection = &client->Connection();
    // The `co_return` is what makes the lambda a coroutine. It reaches the counter through the
    // captured `this`, so the server object must stay at one address for as long as the client can
    // upload.
    client->Hooks().UploadWorld = [this]() -> Engine::Routine {
      ++uploads;
      co_return;
    };
  }
  // The client goes first, while the secrets port is still installed and the transport and session
  // port it was built on still exist. Only then is the port cleared, before `secrets` itself is
  // destroyed.
  ~ScriptedServer() {
    client.reset();
    Core::ArenaSecretsPort::Install(nullptr);
  }
  // The operations sent, from the `from`th request on.
  std::vector<std::string> Operations(size_t from = 0) const {
    // A test notes `transport.Requests().size()` before an action and passes it here, which leaves
    // out the earlier traffic: with 4 requests noted and 6 now sent, the names of the fifth and
    // sixth come back. A `from` at or past the end gives an empty list.
    std::vector<std::string> names;
    for (size_t i = from; i < transport.Requests().size(); ++i)
      names.push_back(Fixture::Operation(transport.Requests()[i]));
    return names;
  }
  // A refusal whose error text is `text`.
  static Server::WebResponse Refusal(const std::string& text) {
    // The body is written by the JSON writer and not pasted together, so a text with quotes or
    // markup reaches the client's decoder as valid JSON.
    Engine::Json::Object body;
    body.Set("error", text);
    return Fixture::Status(400, Engine::Json::WriteCompact(Engine::Json::Value(std::move(body))));
  }
};

// The fixture of all the tests below. `OfflineHud` brings the HUD, the session, the fake client
// and the HUD's process state; this class adds the frames, the ways to open and read the panel
// and, on request, the scripted server. A test starts offline on the colony's own network and goes
// online by setting `client.configured` or by calling `Serve`.
class ExplorationPanelTest : public ::testing::Test, public Testing::OfflineHud {
 protected:
  ExplorationPanelTest() : OfflineHud(ExplorationScreens::Rows()) {}
  void TearDown() override {
    // The HUD is null when a test never started one or has already ended it itself, and in both
    // cases there is nothing left to end.
    if (hud != nullptr) End(frames);
  }

  // The level is set after the HUD is up, because it is changed on the session's own building.
  // Whatever the HUD opens while starting is therefore drawn at the colony's original level. The
  // default of 4 is the lowest level that passes the panel's gate.
  void Start(bool english = false, int32_t centre = 4) {
    ASSERT_TRUE(StartHud(frames, english));
    SetCentre(centre);
  }
  void SetCentre(int32_t level) {
    // Both the building manager and the Command Centre are dereferenced unchecked, so the session
    // must already be up with its colony built.
    Economy::BuildingManager& buildings = *session->Buildings();
    Economy::BuildingInstance& centre = *buildings.CommandCenterInstance();
    for (Core::BuildingSaveData row : buildings.ToSnapshot())
      if (row.UniqueId == centre.UniqueId()) {
        // `row` is a copy, so the new level counts only once `ApplyServerState` hands it to the
        // instance; the row's other values go back as they were captured. Should no row carry the
        // centre's id, the level silently stays as it was.
        row.Level = level;
        centre.ApplyServerState(row);
      }
  }
  ExplorationPanel& Panel() {
    // Looked up on each call, since a scene reload replaces the panel; a reference must not be
    // kept across one. The search also has to find a closed panel, because tests ask `Shown()`
    // after closing. The panel is built at its first opening, so a test opens it before calling
    // this.
    ExplorationPanel* panel = Engine::FindFirstObjectByType<ExplorationPanel>(true);
    EXPECT_NE(panel, nullptr);
    return *panel;
  }
  void OpenFromBuilding(std::function<void()> back) {
    // Goes through the same hook the buildings use, so the feature row's wiring is tested along
    // with the panel. `back` may be empty, which leaves the panel no sheet to return to.
    hud->Context().Call("OpenExploration", hud->Context().HooksOf<BuildingRouteHooks>().OpenExploration,
                        std::move(back));
    frames.Step(0.05);
  }
  std::vector<std::string> Content(Testing::UiDriver& ui) {
    Engine::GameObject* content = ui.FindByPath("ExplorationCanvas/SignalSheet/Viewport/Content");
    // The marker text makes a missing content object differ from an empty one when a test compares
    // the whole list. The path covers only the scrolled content; the header and the status line
    // sit beside the viewport and are not included.
    return content != nullptr ? ui.TextsOf(*content) : std::vector<std::string>{"<no content>"};
  }
  bool Click(Testing::UiDriver& ui, std::string_view name) {
    Engine::GameObject* object = ui.FindByName(name);
    // A missing control and a refused click both give false, so one `ASSERT_TRUE` at the caller
    // covers both.
    if (object == nullptr) return false;
    const bool clicked = ui.Click(*object);
    // The click may redraw the panel, and the frame lets that take effect before the test looks
    // again. Objects found before a click should be looked up anew after it.
    frames.Step(0.05);
    return clicked;
  }
  // The manager's live state, not a copy: what a test changes here is what the panel reads at its
  // next offline draw. The reference ends with the session, and adding to `Missions` can
  // invalidate references to its elements.
  Core::SignalNetworkSave& Local() { return session->Exploration()->Signals().State(); }
  // Uses the session's clock, so the day matches the one the panel works with.
  int64_t Today() { return Exploration::SignalNetwork::Day(session->Clock()->Now()); }

  // The HUD talks to the real client from here on; a poll of its own is answered, so that
  // what a test scripts answers the panel.
  ScriptedServer& Serve() {
    // To be called once in a test. On a second call the new server would install its secrets
    // before the assignment destroyed the old one, whose destructor would then clear the port
    // under the new client.
    scripted = std::make_unique<ScriptedServer>();
    hud->SetRemote(scripted->client.get());
    Settle();
    while (scripted->transport.AnswerNext(Testing::ClientFixture::Ok())) Settle();
    return *scripted;
  }
  // Frames until the client's decodes on the workers are seen.
  void Settle() {
    // One wait is not enough: a decoded reply is picked up in a frame, and that frame may start
    // another request or decode, as a refusal that fetches the world does. The six rounds also
    // advance the game by 6 × 0.05 = 0.3 s, which counts toward the panel's once-a-second refresh.
    for (int i = 0; i < 6; ++i) {
      frames.GetRuntime().Tasks().WaitIdle();
      frames.Step(0.05);
    }
  }

  // Members are destroyed in reverse order, so the frame driver goes after `scripted` and before
  // the `OfflineHud` base.
  Testing::FrameDriver frames;
  // Declared last: it outlives the HUD, which the tear-down ends.
  std::unique_ptr<ScriptedServer> scripted;
};

TEST_F(ExplorationPanelTest, TheRowBuildsOnePanelAtItsFirstOpeningWhoseLauncherStaysHidden) {
  Start();
  // Queries the scene anew at each call and includes hidden panels, so a second panel left closed
  // would still be counted.
  const auto panels = [] { return Engine::Runtime::Current().Scenes().FindObjectsByType<ExplorationPanel>(true); };
  EXPECT_TRUE(panels().empty());
  Testing::UiDriver ui{frames};
  OpenFromBuilding(nullptr);
  ASSERT_EQ(panels().size(), 1u);
  // The pointer stays good across `Close`, which hides the panel and keeps its object; finding the
  // same address after the second opening shows that the panel was reused.
  ExplorationPanel* first = panels()[0];
  EXPECT_TRUE(first->Shown());
  EXPECT_EQ(ui.FindByName("exploration_open"), nullptr);
  first->Close();
  OpenFromBuilding(nullptr);
  ASSERT_EQ(panels().size(), 1u);
  EXPECT_EQ(panels()[0], first);
  EXPECT_TRUE(first->Shown());
  // Bound to the HUD's ready session: no idle warning.
  for (const Engine::LogEntry& line : log.Entries())
    EXPECT_EQ(line.message.find(ExplorationPanel::IdleWarning), std::string::npos) << line.message;
}

TEST_F(ExplorationPanelTest, BelowCommandCentreFourOnlyTheUnlockLineShows) {
  // Level 3 is the last one below the gate. The comparison is with the entire content, so a board
  // or tab row drawn beside the unlock line would fail it.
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
  // Asks the board for the same network, time and tab the panel draws from, so the expected list
  // follows the manager's signals and needs no fixed ids.
  const auto today = ExplorationBoard::BoardMissions208(Local(), session->Clock()->Now(), "Sinyaller");
  ASSERT_FALSE(today.empty()) << "the manager generated no signals";
  for (const Core::SignalMission* mission : today)
    EXPECT_NE(ui.FindByName("exploration_signal_" + mission->Id), nullptr) << mission->Id;
  const std::vector<std::string> shown = Content(ui);
  // The heading carries the number of listed missions: with five on the board it has to end in "·
  // 5".
  EXPECT_NE(std::find(shown.begin(), shown.end(), "HAZIR SİNYALLER · " + std::to_string(today.size())), shown.end());

  // A success of today, unread: its banner shows, and reading it from the results saves.
  Core::SignalMission& won = Local().Missions.front();
  // `Read` is left alone, so the mission counts as an unread success, and a completion time of now
  // makes it one of today's.
  won.Phase = Core::SignalPhase::Resolved;
  won.Success = true;
  won.CompletedAt = session->Clock()->Now();
  // Copied because `won` refers into the session destroyed below, while the id is still needed to
  // find the mission in the new one.
  const std::string id = won.Id;
  ASSERT_TRUE(Click(ui, "exploration_tab_Sonuçlar"));
  EXPECT_NE(ui.FindByName("ExplorationBanner"), nullptr);
  ASSERT_TRUE(Click(ui, "exploration_result_" + id));
  EXPECT_EQ(Panel().Selected(), id);
  // An empty message means the save went through; a blocked save would leave its reason here.
  EXPECT_TRUE(Panel().Message().empty()) << Panel().Message();

  // Ending the HUD and clearing the pointer keeps the tear-down from ending it twice. The old
  // session must be gone, with a frame to finish its destruction, before a new one is created from
  // the save.
  End(frames);
  hud = nullptr;
  Engine::Object::Destroy(&session->GetGameObject());
  frames.Step(0.05);
  session = Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
  frames.Step(0.05);
  const Core::SignalMission* reloaded = session->Exploration()->Signals().Find(id);
  ASSERT_NE(reloaded, nullptr);
  // The flag was set only in the destroyed session's memory, so it can be true here only if
  // reading the result wrote the save.
  EXPECT_TRUE(reloaded->Read);
}

TEST_F(ExplorationPanelTest, MarkAllAsReadOfflineReadsEveryMissionAndABlockedSaveSaysWhy) {
  Start();
  Testing::UiDriver ui{frames};
  OpenFromBuilding(nullptr);
  // Five days old and expired, so it stands on no list the player sees. It shows that the button
  // reads the whole network and not just the missions on display.
  Core::SignalMission old;
  old.Id = "old-unlisted";
  old.Day = Today() - 5;
  old.Phase = Core::SignalPhase::Expired;
  Local().Missions.push_back(old);
  // Set after the panel is open, so that the save made by the button is the one that is refused.
  session->SetSaveBlockedReason(std::string("Kayıt kilitli."));
  ASSERT_TRUE(Click(ui, "exploration_tab_Sonuçlar"));
  ASSERT_TRUE(Click(ui, "exploration_read_all"));
  // The missions are marked in memory even though the save is refused; the reason in the message
  // is the only sign that nothing was written.
  for (const Core::SignalMission& mission : Local().Missions) EXPECT_TRUE(mission.Read) << mission.Id;
  EXPECT_EQ(Panel().Message(), "Kayıt kilitli.");
  session->SetSaveBlockedReason(std::nullopt);
}

TEST_F(ExplorationPanelTest, BackReturnsToTheBuildingsSheetButCloseDoesNot) {
  Start();
  Testing::UiDriver ui{frames};
  // Declared outside the loop because the callback handed to the panel holds a reference to it and
  // may outlive a single pass.
  int returned = 0;
  struct Case {
    const char* control;
    int returns;
  };
  for (const Case c : {Case{"ExplorationCanvas/SignalSheet/Header/Back", 1},
                       Case{"ExplorationCanvas/SignalSheet/Header/exploration_close", 0}}) {
    SCOPED_TRACE(c.control);
    // The Back case leaves the count at 1, which would make the close case fail its expected 0.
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

// Over the real client: "Mark all as read" goes out, and what the server answers decides what
// follows. The three world texts are the server's contract for "fetch the world again".
TEST_F(ExplorationPanelTest, EveryServerReplyIsShownAndTheWorldErrorsFetchTheWorld) {
  Start(true);
  ScriptedServer& server = Serve();
  Testing::UiDriver ui{frames};
  OpenFromBuilding(nullptr);
  ASSERT_TRUE(Click(ui, "exploration_tab_Sonuçlar"));
  struct Case {
    const char* name;
    Server::WebResponse reply;
    // True for the texts that make the panel ask for the world again: a second request, "world",
    // then follows the refused one.
    bool fetchesWorld;
    std::string message;
  };
  // The cases run in turn on one panel and one client, so each must leave no request open for the
  // next. The second carries markup in a text that is not one of the world errors, to show that it
  // reaches the status line unparsed.
  const Case cases[] = {
      {"no error", Testing::ClientFixture::Ok(), false, "Server record updated."},
      {"another error", ScriptedServer::Refusal("<b>Sinyal uygun değil.</b>"), false, "<b>Sinyal uygun değil.</b>"},
      {"world changed", ScriptedServer::Refusal("Dünya kaydı değişti."), true, "Dünya kaydı değişti."},
      {"new world", ScriptedServer::Refusal("Yeni dünya kaydını bekle."), true, "Yeni dünya kaydını bekle."},
      {"fleet on server", ScriptedServer::Refusal("Keşif filosu sunucuda çalışıyor."), true,
       "Keşif filosu sunucuda çalışıyor."},
  };
  // The status line may hold other lines above the message, so only its end is compared, line
  // break included. The assertions return from the lambda alone, not from the test.
  const auto statusEndsWith = [&](const std::string& message) {
    Engine::GameObject* line = ui.FindByPath("ExplorationCanvas/SignalSheet/Status");
    ASSERT_NE(line, nullptr);
    const std::vector<std::string> texts = ui.TextsOf(*line);
    ASSERT_FALSE(texts.empty());
    EXPECT_TRUE(texts.front().ends_with("\n" + message)) << texts.front();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken before the click, so that `Operations(sent)` lists only what this case caused.
    const size_t sent = server.transport.Requests().size();
    server.transport.Script(c.reply);
    const int before = Panel().RenderVersion();
    ASSERT_TRUE(Click(ui, "exploration_read_all"));
    Settle();
    EXPECT_EQ(Panel().Message(), c.message);
    const std::vector<std::string> expected =
        c.fetchesWorld ? std::vector<std::string>{"signal-read", "world"} : std::vector<std::string>{"signal-read"};
    EXPECT_EQ(server.Operations(sent), expected);
    // A world error sets the message at once but leaves the drawing to the world's reply, so the
    // version must not move yet; the other replies are drawn straight away.
    EXPECT_EQ(Panel().RenderVersion() > before, !c.fetchesWorld);
    if (!c.fetchesWorld) {
      // The server's text is shown as it came, never as markup.
      statusEndsWith(c.message);
      continue;
    }
    // The world's reply, once it comes, is applied and drawn in its turn.
    ASSERT_TRUE(server.transport.AnswerNext(Testing::ClientFixture::Ok()));
    Settle();
    // The successful world reply replaces the refusal text, which is why the message is checked
    // both before and after it.
    EXPECT_EQ(Panel().Message(), "Server record updated.");
    EXPECT_GT(Panel().RenderVersion(), before);
  }
}

TEST_F(ExplorationPanelTest, AStagedServerWorldReloadsTheSceneAndThePanelReopensOnItsSignal) {
  Engine::SceneManager& scenes = frames.GetRuntime().Scenes();
  // The scene builds the session and the HUD itself, so every load overwrites both members.
  // `state` belongs to the fixture and survives the reload, which lets it carry the reopen request
  // from the old HUD to the new one.
  scenes.RegisterScene("Colony", [this](Engine::Scene&) {
    session = Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    hud = ColonyHud::Create(state, rows);
    hud->SetRemote(&client);
  });
  Engine::Settings::Shared().SetInt(ColonyHud::EnglishSetting, 0);
  // Offline for now, so the board and the selection come from the colony's own network.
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
  // A copy, because the board's entries point into the session that the reload replaces.
  const std::string id = board.front()->Id;
  ASSERT_TRUE(Click(ui, "exploration_signal_" + id));
  ASSERT_EQ(Panel().Selected(), id);

  // Kept only to compare addresses after the reload; it must not be dereferenced then.
  const Session::GameSession* before = session;
  client.configured = true;
  client.error.reset();
  client.EditView().WorldRevision = 5;
  // The world offered is a capture of the running session itself, so the reloaded colony still
  // holds the selected signal.
  client.EditView().WorldJson =
      Engine::Json::WriteCompact(Server::ColonyEconomySnapshot::ServerDocument(session->CaptureForAccountMigration()));
  // Called directly, as the completion of a request would be. It records the selection in `state`
  // before the scene goes, and the new HUD reads it from there.
  Panel().ApplyRemote();
  EXPECT_TRUE(state.exploration.reopen);
  EXPECT_EQ(state.exploration.reopenSelection, id);
  // Set back before the reload runs, so the new HUD starts offline. The frames that follow carry
  // out the load and the reopening.
  client.configured = false;
  frames.Step(0.05);
  frames.Step(0.05);
  frames.Step(0.05);
  ASSERT_NE(session, before);
  ASSERT_TRUE(session->IsReady());
  // The request is used up by the reopening; left set, it would open the panel again at the next
  // start of a HUD.
  EXPECT_FALSE(state.exploration.reopen);
  EXPECT_TRUE(Panel().Shown());
  EXPECT_EQ(Panel().Selected(), id);
}

TEST_F(ExplorationPanelTest, AReopenWhoseSessionIsNotReadyStaysClosedAndWarnsThreeTimesAtMost) {
  // A context of its own instead of the fixture's HUD, so that a session which is not ready can be
  // put in it; the fixture's `hud` stays null.
  HudProcessState fresh;
  HudContext context(fresh);
  auto* object = Engine::GameObject::Create(Session::GameSession::ObjectName);
  // Deactivated before the component is added, so the session exists but does not become ready.
  object->SetActive(false);
  context.SetSession(object->AddComponent<Session::GameSession>());
  ExplorationPanel& panel = ExplorationPanel::Create(context);
  // Five attempts against a limit of three: the log must hold exactly 3 warnings, which proves
  // both that the panel warns and that it stops.
  for (int i = 0; i < 5; ++i) panel.Reopen("player:local:signal:1");
  EXPECT_FALSE(panel.Shown());
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, ExplorationPanel::IdleWarning), ExplorationPanel::MaxIdleWarnings);
  Engine::Object::Destroy(&panel.GetGameObject());
  Engine::Object::Destroy(object);
  // Lets the destruction finish while `fresh` and `context`, which the panel points to, are still
  // in scope.
  frames.Step(0.05);
}

TEST_F(ExplorationPanelTest, TheReopenFlagOpensTheNewHudsPanelOnceOnItsSignal) {
  // Must be set before `Start`, since the HUD takes the request while it is starting. The id
  // belongs to no mission, so the selection is kept although nothing can be found for it.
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
  // The server's time is set to the clock's, so the expiry times below are measured from a known
  // moment.
  client.EditView().ServerTime = now;
  auto rally = [](std::string id) {
    Core::SignalRally r;
    r.Id = std::move(id);
    r.Mission = "colossal";
    return r;
  };
  // One rally for each case: "open" has no members and is not launched, "joined" already holds
  // this player, and "launched" has a launch time. Only the first may offer a join button.
  std::vector<Core::SignalRally> rallies = {rally("open"), rally("joined"), rally("launched")};
  rallies[1].Members.push_back(Core::SignalRallyMember{"me"});
  rallies[2].LaunchedAt = now;
  client.EditView().Rallies = rallies;
  Core::SignalRallyReward reward;
  reward.Id = "reward-1";
  reward.Item = "<b>Metal</b>";
  reward.Count = 5;
  // 600 seconds ahead gives the "10 min left" expected below (600 / 60); the second reward ended
  // one second ago and must not be listed.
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

// Over the real client: a rally join goes out as the server's signal command naming the rally
// and the panel's fleet slot; a refusal is shown and the command kept, to go again as it was;
// an accepted join is applied, and the rally, now holding the player, is no longer offered.
TEST_F(ExplorationPanelTest, ARallyJoinGoesToTheServerAsASignalCommandAndItsReplyIsApplied) {
  Start(true);
  ScriptedServer& server = Serve();
  // The view before or after the join. "rally-mine" is copied from `open` but gets its own member
  // list, so it holds the player in both views and must never be offered; "rally-7" holds the
  // player only when `joined` is true.
  const auto viewWith = [&](bool joined) {
    Core::SignalRally open;
    open.Id = "rally-7";
    open.Mission = "colossal-1";
    if (joined) open.Members.push_back(Core::SignalRallyMember{Testing::ClientFixture::Player});
    Core::SignalRally mine = open;
    mine.Id = "rally-mine";
    mine.Members = {Core::SignalRallyMember{Testing::ClientFixture::Player}};
    Engine::Json::Object view = Testing::ClientFixture::ViewObject();
    view.Set("ServerTime", session->Clock()->Now());
    view.Set("Rallies",
             Engine::Json::ToJson(std::vector<Core::SignalRally>{open, mine}, Engine::Json::Profile::Server));
    return view;
  };
  Testing::UiDriver ui{frames};
  OpenFromBuilding(nullptr);
  server.transport.Script(Testing::ClientFixture::Ok(viewWith(false)));
  ASSERT_TRUE(Click(ui, "exploration_sync"));
  Settle();
  ASSERT_NE(ui.FindByName("exploration_rally_join_rally-7"), nullptr) << Panel().Message();
  EXPECT_EQ(ui.FindByName("exploration_rally_join_rally-mine"), nullptr) << "already a member";

  struct Case {
    const char* name;
    Server::WebResponse reply;
    std::string message;
    // Whether the command stays pending after the reply. The rally's join button is expected to
    // remain in exactly the same cases.
    bool kept;
  };
  // The order matters: the refusal leaves the command pending, and the second click must send that
  // same command before it is accepted.
  const Case cases[] = {
      {"refused", ScriptedServer::Refusal("<i>Rally dolu.</i>"), "<i>Rally dolu.</i>", true},
      {"accepted", Testing::ClientFixture::Ok(viewWith(true)), "Server record updated.", false},
  };
  std::string firstBody;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t sent = server.transport.Requests().size();
    server.transport.Script(c.reply);
    ASSERT_TRUE(Click(ui, "exploration_rally_join_rally-7"));
    Settle();
    ASSERT_EQ(server.Operations(sent), std::vector<std::string>{"signal-rally-join"});
    const Engine::Json::Value body = Testing::ClientFixture::Body(server.transport.Requests()[sent]);
    ASSERT_TRUE(body.IsObject());
    EXPECT_EQ(body.Find("operation")->AsString(), "signal-rally-join");
    EXPECT_EQ(body.Find("rally")->AsString(), "rally-7");
    // A join names its rally and no mission, so the field goes out as null. Slot and route are the
    // values the panel starts with, both 0.
    EXPECT_TRUE(body.Find("mission")->IsNull());
    EXPECT_EQ(body.Find("slot")->AsInt64(), 0);
    EXPECT_EQ(body.Find("route")->AsInt64(), 0);
    ASSERT_NE(body.Find("requestId"), nullptr);
    // A kept command goes again with the same identity, so the server counts it once.
    if (firstBody.empty())
      firstBody = server.transport.Requests()[sent].Body;
    else
      EXPECT_EQ(server.transport.Requests()[sent].Body, firstBody);
    EXPECT_EQ(Panel().Message(), c.message);
    EXPECT_EQ(server.client->Connection().PendingSignal.has_value(), c.kept);
    EXPECT_EQ(ui.FindByName("exploration_rally_join_rally-7") != nullptr, c.kept);
  }
  EXPECT_EQ(server.uploads, 1) << "the world goes up once, before the command is first stored";
}

TEST_F(ExplorationPanelTest, OnlineTheServersNetworkIsShownWithoutTheMissionsItsLoadRepairsDrop) {
  Start(true);
  client.configured = true;
  const int64_t now = session->Clock()->Now();
  client.EditView().ServerTime = now;
  Core::SignalNetworkSave served;
  // Four entries, two of which the repair drops: the one without an id and the second
  // "server:signal:1". Two remain, in their original order.
  for (const char* id : {"", "server:signal:1", "server:signal:1", "server:signal:2"}) {
    Core::SignalMission mission;
    mission.Id = id;
    // Dated today so that the surviving missions belong on the board and get their buttons.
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
  // Changing the tab redraws the panel while the request is still open, so the reply arrives after
  // the controls that started it were drawn over.
  ASSERT_TRUE(Click(ui, "exploration_tab_Yedek"));
  // Read after the tab change, so that only the draw caused by the reply can raise the version
  // further.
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
  // Lets the first refresh pass, so that the version read next is a settled one.
  frames.Step(1.1);
  const int drawn = Panel().RenderVersion();
  frames.Step(1.1);
  EXPECT_EQ(Panel().RenderVersion(), drawn);
  ASSERT_FALSE(Local().Missions.empty());
  // Changed in the live state without telling the panel: only its own refresh can notice that the
  // phases differ from those last drawn.
  Local().Missions.front().Phase = Core::SignalPhase::Outbound;
  Local().Missions.front().Reserved = true;
  // Two frames adding up to 1.1 s, in which one refresh falls due. A panel that redrew in each
  // frame would end at `drawn + 2`.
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
  // Drawn by hand, because the banner is made by a draw and the test should not depend on when the
  // next refresh comes.
  Panel().Render();
  frames.Step(0.05);
  EXPECT_NE(ui.FindByName("ExplorationBanner"), nullptr);
  // 0.05 + 2.0 = 2.05 s after the draw, still within the three seconds; the next two steps bring
  // it to 3.10 s, past the end.
  frames.Step(2.0);
  EXPECT_NE(ui.FindByName("ExplorationBanner"), nullptr);
  frames.Step(1.0);
  frames.Step(0.05);
  EXPECT_EQ(ui.FindByName("ExplorationBanner"), nullptr);
  // The mission is still an unread success, so only the panel's memory of having presented it
  // keeps the banner away.
  Panel().Render();
  frames.Step(0.05);
  EXPECT_EQ(ui.FindByName("ExplorationBanner"), nullptr);
}

TEST_F(ExplorationPanelTest, TheTitleIsEquippedAndRemovedOfflineAndSaved) {
  Start(true);
  Local().Archive.clear();
  // Fills the archive with records 0 to 23 and, below, grants the title, so that the archive tab
  // offers its button.
  for (int32_t j = 0; j < 24; ++j) Local().Archive.push_back(j);
  // A reference to the live cosmetics, so the changes made by the clicks can be read from it
  // directly.
  Core::ArenaCosmetics& cosmetics = session->Arena()->Rewards().Capture().Cosmetics;
  cosmetics.AddTitle(Exploration::SignalArchive::TitleId);
  Testing::UiDriver ui{frames};
  OpenFromBuilding(nullptr);
  ASSERT_TRUE(Click(ui, "exploration_tab_Arşiv"));
  ASSERT_TRUE(Click(ui, "exploration_title"));
  EXPECT_EQ(cosmetics.EquippedTitle, std::string(Exploration::SignalArchive::TitleId));
  // Found again after the click, since the equipped state is shown by a new draw with a new
  // caption.
  Engine::GameObject* button = ui.FindByName("exploration_title");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(ui.TextsOf(*button), std::vector<std::string>{"✓ Title equipped · Remove"});
  ASSERT_TRUE(Click(ui, "exploration_title"));
  // Removing the title leaves no value at all, which is different from an empty title.
  EXPECT_FALSE(cosmetics.EquippedTitle.has_value());
}

}  // namespace
}  // namespace QuarnHalvane::UI
