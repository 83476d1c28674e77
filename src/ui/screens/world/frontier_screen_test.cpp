#include "ui/screens/world/frontier_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "server/arena_credential_store.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/scripted_web_transport.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/frontier_hooks.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/hud/shared_world/shared_world_test_support.h"
#include "ui/screens/world/legacy_world_map.h"
#include "ui/screens/world/world_mini_map.h"
#include "ui/screens/world/world_screens.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;
using SharedWorldTest::Echoed;
using SharedWorldTest::FakeAccounts;

// The player's answer: a document with the player's colony at (120, 340) and a bot.
std::string Reply(bool withPlayer = true) {
  std::string colonies = R"([{"Id":"bot-1","Name":"Drone","X":700,"Y":700,"IsBot":true})";
  if (withPlayer) colonies += R"(,{"Id":"c-7","Name":"Ayla","X":120,"Y":340,"Resources":{"Metal":12345,"Water":40}})";
  colonies += "]";
  const std::string spawns =
      R"("Frontier":{"Spawns":[{"Id":"frontier-resource-1","Kind":"resource","Resource":"Water","Level":1,)"
      R"("X":130,"Y":350,"ExpiresAt":99999999999}]})";
  return R"({"State":{"SettledAt":5000,"WarEnabled":true,)" + spawns + R"(,"Colonies":)" + colonies +
         R"(},"ColonyId":"c-7"})";
}

// The HUD with the world family over a new colony, its shared-world client on a scripted
// transport; signed in or not.
class FrontierScreenTest : public ::testing::Test {
 public:
  FrontierScreenTest() : hud(WorldScreens::Rows()) {
    Server::ArenaCredentialStore::Install();
    Engine::Log::SetEchoToStderr(false);
  }
  ~FrontierScreenTest() override {
    if (!hud.hud) return;
    hud.End(frames);
    if (hud.session) Engine::Object::Destroy(&hud.session->GetGameObject());
    frames.Step(0.02);
  }

  void Start(bool english, bool signedIn) {
    ASSERT_TRUE(hud.StartHud(frames, english));
    Client().SetTransport(&transport);
    Client().SetAccounts(&accounts);
    if (signedIn) {
      hud.client.connection.Url = std::string(SharedWorldTest::PlayerBase);
      hud.client.connection.PlayerId = "p-1";
      hud.client.connection.SetBearer(SharedWorldTest::PlayerToken);
      hud.client.configured = true;
      ++hud.client.credentialGeneration;
    }
  }
  void OpenWorld() {
    Context().HooksOf<ReopenHooks>().ShowWorldMap();
    frames.Step(0.05);
  }
  SharedWorldClient& Client() { return hud.hud->SharedWorld(); }
  HudContext& Context() { return hud.hud->Context(); }
  FrontierScreen& Screen() { return hud.hud->Feature<FrontierScreen>(); }
  std::string TextOf(const char* path) {
    GameObject* modal = hud.hud->Sheets().Modal();
    GameObject* found = modal ? modal->Find(path) : nullptr;
    auto* text = found ? found->GetComponent<Engine::UI::Text>() : nullptr;
    return text ? text->GetText() : "<none>";
  }
  std::string Operation(size_t i) const {
    const std::string& url = transport.Requests().at(i).Url;
    return url.substr(url.rfind('/') + 1);
  }

  Testing::OfflineHud hud;
  Testing::FrameDriver frames;
  Testing::UiDriver ui{frames};
  Testing::ScriptedWebTransport transport;
  FakeAccounts accounts{hud.client};
};

TEST_F(FrontierScreenTest, WithoutAServerSessionTheWorldButtonOpensTheLocalMap) {
  Start(true, false);
  OpenWorld();
  ASSERT_NE(hud.hud->Sheets().Modal(), nullptr);
  EXPECT_EQ(hud.hud->Sheets().Modal()->Name(), "ColonySheet");
  EXPECT_NE(hud.hud->Feature<LegacyWorldMap>().AtlasView(), nullptr);
  EXPECT_FALSE(Screen().FrontierFullscreen());
  EXPECT_EQ(Screen().AtlasView(), nullptr);
  // The map hooks answer for the local map that is open.
  const std::optional<WorldMapFocus> focus = Context().Call("AtlasView", Context().HooksOf<SheetHostHooks>().AtlasView);
  ASSERT_TRUE(focus);
  EXPECT_FLOAT_EQ(focus->zoom, LegacyWorldMap::HomeZoom);
  EXPECT_TRUE(transport.Requests().empty());
}

TEST_F(FrontierScreenTest, SignedInBeforeAnyDocumentTheChromeIsNeutralAndTheFirstPollJoins) {
  struct Case {
    bool english;
    const char* owner;
    const char* fleet;
    const char* map;
  };
  for (const Case& c :
       {Case{true, "Commander", "Fleet · Ready", "MAP"}, Case{false, "Komutan", "Filo · Hazır", "HARİTA"}}) {
    SCOPED_TRACE(c.owner);
    Start(c.english, true);
    OpenWorld();
    ASSERT_TRUE(Screen().FrontierFullscreen());
    GameObject* modal = hud.hud->Sheets().Modal();
    EXPECT_EQ(modal->Name(), "FrontierScreen");
    WorldAtlasGraphic* view = Screen().AtlasView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->FrontierPresentation());
    EXPECT_FLOAT_EQ(view->Centre().x, 500);
    EXPECT_FLOAT_EQ(view->Centre().y, 500);
    EXPECT_FLOAT_EQ(view->Zoom(), 22);
    EXPECT_EQ(TextOf("FrontierChrome/WorldResources/WorldCommander/Commander"), c.owner);
    for (const char* resource : {"Metal", "Ionex", "Water", "EnergyCrystal"})
      EXPECT_EQ(TextOf((std::string("FrontierChrome/WorldResources/WorldBalance_") + resource + "/Caption").c_str()),
                "—")
          << resource;
    EXPECT_EQ(TextOf("FrontierChrome/WorldConnection/Status"), "");
    EXPECT_EQ(TextOf("FrontierChrome/FrontierFleet/Caption"), c.fleet);
    EXPECT_EQ(TextOf("FrontierChrome/FrontierOverview/Caption"), c.map);
    EXPECT_FALSE(modal->Find("FrontierChrome/FrontierTargetCard")->ActiveSelf()) << "no card open";
    ASSERT_EQ(transport.Requests().size(), 1u);
    EXPECT_EQ(Operation(0), "join");
    EXPECT_FALSE(view->Markers.empty()) << "the layout's sites";
    hud.End(frames);
    if (hud.session) Engine::Object::Destroy(&hud.session->GetGameObject());
    frames.Step(0.02);
    hud.hud = nullptr;
    hud.session = nullptr;
    transport = Testing::ScriptedWebTransport();
  }
}

TEST_F(FrontierScreenTest, TheFirstReplyMovesTheMapToThePlayerOnceAndFillsTheChrome) {
  Start(true, true);
  transport.Script(Echoed(200, Reply()));
  OpenWorld();
  frames.StepFrames(3, 0.02);
  WorldAtlasGraphic* view = Screen().AtlasView();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(Client().HomeState());
  EXPECT_FLOAT_EQ(view->Centre().x, 120);
  EXPECT_FLOAT_EQ(view->Centre().y, 340);
  EXPECT_FLOAT_EQ(view->Zoom(), 22);
  EXPECT_EQ(TextOf("FrontierChrome/WorldResources/WorldCommander/Commander"), "Ayla");
  EXPECT_EQ(TextOf("FrontierChrome/WorldResources/WorldBalance_Metal/Caption"), "12.3K");
  EXPECT_EQ(TextOf("FrontierChrome/WorldResources/WorldBalance_Ionex/Caption"), "—");
  EXPECT_NE(TextOf("FrontierChrome/WorldConnection/Status").find(" · War enabled"), std::string::npos);
  bool colony = false;
  for (const auto& marker : view->Markers) colony = colony || (marker && marker->Tag == "colony:c-7");
  EXPECT_TRUE(colony) << "the reply's colonies are on the map";
  bool spawn = false;
  for (const auto& marker : view->Markers) spawn = spawn || (marker && marker->Tag == "frontier-resource-1");
  EXPECT_TRUE(spawn) << "and its spawns";

  // Later refreshes leave the map where the player moved it.
  view->Focus(300, 300, 10);
  Screen().RefreshFrontierLiveMarkers();
  Screen().RefreshFrontierChrome();
  EXPECT_FLOAT_EQ(view->Centre().x, 300);
  EXPECT_FLOAT_EQ(view->Zoom(), 10);
}

TEST_F(FrontierScreenTest, TheMapButtonShowsOnlyBelowZoomFourteen) {
  Start(true, true);
  OpenWorld();
  WorldAtlasGraphic* view = Screen().AtlasView();
  ASSERT_NE(view, nullptr);
  GameObject* button = hud.hud->Sheets().Modal()->Find("FrontierChrome/FrontierOverview");
  ASSERT_NE(button, nullptr);
  for (const auto& [zoom, shown] :
       {std::pair{13.9f, true}, std::pair{14.0f, false}, std::pair{22.0f, false}, std::pair{8.0f, true}}) {
    view->Focus(500, 500, zoom);
    Screen().RefreshFrontierCoordinates();
    EXPECT_EQ(button->ActiveSelf(), shown) << zoom;
  }
}

TEST_F(FrontierScreenTest, AColonySiteOpensItsCardAndBackReturnsToTheMap) {
  Start(true, true);
  OpenWorld();
  WorldAtlasGraphic* view = Screen().AtlasView();
  ASSERT_NE(view, nullptr);
  WorldAtlasGraphic::MarkerRef site;
  for (const auto& marker : view->Markers)
    if (marker && marker->Kind == "site") site = marker;
  ASSERT_NE(site, nullptr);
  Screen().SelectFrontierTarget(site);
  frames.Step(0.05);
  GameObject* card = Screen().FrontierCard();
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->ActiveSelf());
  EXPECT_EQ(TextOf("FrontierChrome/FrontierTargetCard/CardHeader/CardTitle"), site->Name);
  EXPECT_NE(ui.FindByText("VIEW CLOSE UP"), nullptr);
  auto* ark = card->Find("Viewport/Content/Ark207Prepare")->GetComponent<Engine::UI::Button>();
  EXPECT_FALSE(ark->IsInteractable()) << "the ark card is not there yet";
  EXPECT_EQ(Screen().MapSelection(), site);

  const int32_t revision = Screen().DetailsRevision();
  card->Find("CardHeader/FrontierBack")->GetComponent<Engine::UI::Button>()->OnClick().Raise();
  frames.Step(0.05);
  EXPECT_FALSE(card->ActiveSelf());
  EXPECT_EQ(Screen().MapSelection(), nullptr);
  EXPECT_GT(Screen().DetailsRevision(), revision);

  WorldAtlasGraphic::Marker unknown;
  unknown.Kind = "site";
  unknown.Tag = "nowhere";
  Screen().SelectFrontierTarget(std::make_shared<WorldAtlasGraphic::Marker>(unknown));
  EXPECT_FALSE(card->ActiveSelf()) << "an unknown site does nothing";
}

TEST_F(FrontierScreenTest, AColonyMarkerOpensTheWorldTargetCardInTheFrontiersCard) {
  Start(true, true);
  OpenWorld();
  WorldAtlasGraphic* view = Screen().AtlasView();
  ASSERT_NE(view, nullptr);
  std::vector<int32_t> colonies;
  Context().HooksOf<FrontierHooks>().DrawHomeColony = [&](int32_t index) { colonies.push_back(index); };
  auto colony = std::make_shared<WorldAtlasGraphic::Marker>();
  colony->Kind = "bot";
  colony->Tag = "colony:bot-3";
  colony->Id = 3;
  colony->Name = "Orion";
  colony->Level = 4;
  colony->Position = {120.7f, 88.2f};
  view->Markers.push_back(colony);

  Context().HooksOf<FrontierHooks>().SelectWorldTarget("colony:elsewhere");
  EXPECT_TRUE(colonies.empty()) << "an unknown tag opens nothing";
  Context().HooksOf<FrontierHooks>().SelectWorldTarget("colony:bot-3");
  frames.Step(0.05);
  GameObject* card = Screen().FrontierCard();
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->ActiveSelf());
  EXPECT_EQ(TextOf("FrontierChrome/FrontierTargetCard/CardHeader/CardTitle"), "TARGET");
  EXPECT_NE(ui.FindByText("Orion · Lv4    X:120 Y:88"), nullptr);
  EXPECT_EQ(colonies, (std::vector<int32_t>{3}));
  EXPECT_EQ(hud.hud->Feature<LegacyWorldMap>().MapSelection(), colony);

  GameObject* back = card->Find("Viewport/Content/WorldBackTargets");
  ASSERT_NE(back, nullptr);
  back->GetComponent<Engine::UI::Button>()->OnClick().Raise();
  frames.Step(0.05);
  EXPECT_FALSE(card->ActiveSelf()) << "back on the frontier's plain map";
  EXPECT_TRUE(Screen().FrontierFullscreen());
}

TEST_F(FrontierScreenTest, OpeningASheetEndsTheScreenAndItsRefreshesDrawNothing) {
  Start(true, true);
  OpenWorld();
  ASSERT_TRUE(Screen().FrontierFullscreen());
  hud.hud->Sheets().OpenSheet("Captains");
  frames.Step(0.05);
  EXPECT_FALSE(Screen().FrontierFullscreen());
  EXPECT_EQ(Screen().AtlasView(), nullptr);
  EXPECT_NO_THROW(Screen().RefreshFrontierChrome());
  EXPECT_NO_THROW(Screen().RefreshFrontierLiveMarkers());
  EXPECT_NO_THROW(Screen().BeginFrontierCard(std::string("X"), 300));
}

TEST_F(FrontierScreenTest, AFailureIsBadgedOnlyToTheSignInThatSawIt) {
  Start(true, true);
  OpenWorld();
  const std::string message = Screen().RecordFrontierFailure208("boom", FrontierFailure208::Connection);
  Client().SetHomeError(message);
  EXPECT_EQ(Screen().FrontierFailureBadge208(), "Connection lost");
  Screen().RefreshFrontierChrome();
  EXPECT_EQ(TextOf("FrontierChrome/WorldConnection/Status"), "Connection lost");
  ++hud.client.credentialGeneration;  // signed in again
  EXPECT_EQ(Screen().FrontierFailureBadge208(), "Action notice");
}

TEST_F(FrontierScreenTest, TheMapButtonOpensTheMiniMapCardWhoseTapGoesThere) {
  Start(true, true);
  OpenWorld();
  GameObject* button = hud.hud->Sheets().Modal()->Find("FrontierChrome/FrontierOverview");
  ASSERT_NE(button, nullptr);
  button->GetComponent<Engine::UI::Button>()->OnClick().Raise();
  frames.Step(0.05);
  GameObject* card = Screen().FrontierCard();
  ASSERT_TRUE(card && card->ActiveSelf());
  EXPECT_EQ(TextOf("FrontierChrome/FrontierTargetCard/CardHeader/CardTitle"), "MINIMAP");
  GameObject* map = card->Find("Viewport/Content/AtlasSquare/StrategicMap");
  ASSERT_NE(map, nullptr);
  auto* mini = map->GetComponent<WorldMiniMap>();
  ASSERT_TRUE(mini && mini->Selected);
  mini->Selected({250, 750});
  EXPECT_FALSE(card->ActiveSelf());
  EXPECT_FLOAT_EQ(Screen().AtlasView()->Centre().x, 250);
  EXPECT_FLOAT_EQ(Screen().AtlasView()->Centre().y, 750);
  EXPECT_FLOAT_EQ(Screen().AtlasView()->Zoom(), 22);
}

TEST_F(FrontierScreenTest, MapTapsAreBlockedUnderTheChatTheDrawerOrAMiniGame) {
  Start(true, true);
  OpenWorld();
  WorldAtlasGraphic* view = Screen().AtlasView();
  ASSERT_TRUE(view && view->InputBlocked);
  struct Case {
    bool chat;
    bool drawer;
    bool game;
    bool blocked;
  };
  for (const Case& c : {Case{false, false, false, false}, Case{true, false, false, true},
                        Case{false, true, false, true}, Case{false, false, true, true}}) {
    Context().HooksOf<SheetHostHooks>().ChatOverlayOpen = [c] { return c.chat; };
    Context().HooksOf<DrawerHooks>().DrawerShowing = [c] { return c.drawer; };
    Context().HooksOf<PollHooks>().MiniGameActive = [c] { return c.game; };
    EXPECT_EQ(view->InputBlocked(), c.blocked) << c.chat << c.drawer << c.game;
  }
}

TEST_F(FrontierScreenTest, TheHudsRefreshPollsAgainAMinuteAfterTheReply) {
  Start(true, true);
  transport.Script(Echoed(200, Reply()));
  OpenWorld();
  frames.StepFrames(3, 0.02);
  ASSERT_EQ(transport.Requests().size(), 1u);
  EXPECT_EQ(Operation(0), "join");
  transport.Script(Echoed(200, Reply()));
  frames.StepFrames(200, 0.25);  // 50 s: not yet
  EXPECT_EQ(transport.Requests().size(), 1u);
  frames.StepFrames(48, 0.25);  // past 60 s
  ASSERT_EQ(transport.Requests().size(), 2u);
  EXPECT_EQ(Operation(1), "state") << "with a document the poll asks for the state";
}

TEST_F(FrontierScreenTest, ASheetOpenedFromTheMapGoesBackToTheSameViewAndColonyCloses) {
  Start(true, true);
  // The HUD's world button, as the menu family fills it.
  Context().HooksOf<SheetHostHooks>().OpenWorld = [this] { Context().HooksOf<ReopenHooks>().ShowWorldMap(); };
  OpenWorld();
  Screen().AtlasView()->Focus(321, 654, 12);
  hud.hud->Sheets().FromWorld([this] { hud.hud->Sheets().OpenSheet("Captains"); });
  frames.Step(0.05);
  ASSERT_FALSE(Screen().FrontierFullscreen());
  hud.hud->Sheets().BackSheet();
  frames.Step(0.05);
  ASSERT_TRUE(Screen().FrontierFullscreen()) << "back on the frontier";
  WorldAtlasGraphic* view = Screen().AtlasView();
  EXPECT_FLOAT_EQ(view->Centre().x, 321);
  EXPECT_FLOAT_EQ(view->Centre().y, 654);
  EXPECT_FLOAT_EQ(view->Zoom(), 12);

  GameObject* colony = hud.hud->Sheets().Modal()->Find("FrontierChrome/WorldBottom/FrontierNav_3");
  ASSERT_NE(colony, nullptr);
  colony->GetComponent<Engine::UI::Button>()->OnClick().Raise();
  frames.Step(0.05);
  EXPECT_FALSE(Screen().FrontierFullscreen());
  EXPECT_EQ(hud.hud->Sheets().Modal(), nullptr);
}

TEST_F(FrontierScreenTest, TheScreenDrawsInBothLanguagesBeforeAndAfterTheFirstDocumentAndWithACard) {
  for (bool english : {false, true}) {
    const std::string language = english ? "en" : "tr";
    SCOPED_TRACE(language);
    Start(english, true);
    OpenWorld();
    frames.StepFrames(2, 0.3);
    ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath("world_frontier_" + language + ".png").string()).ok);

    // The first poll's answer brings the document.
    ASSERT_TRUE(transport.AnswerNext(Echoed(200, Reply())));
    frames.StepFrames(2, 0.3);
    ASSERT_TRUE(Client().HomeState());
    ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath("world_frontier_online_" + language + ".png").string()).ok);

    WorldAtlasGraphic::MarkerRef site;
    for (const auto& marker : Screen().AtlasView()->Markers)
      if (marker && marker->Kind == "site") site = marker;
    ASSERT_NE(site, nullptr);
    Screen().SelectFrontierTarget(site);
    frames.StepFrames(2, 0.3);
    ASSERT_TRUE(Screen().FrontierCard()->ActiveSelf());
    ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath("world_frontier_card_" + language + ".png").string()).ok);

    hud.End(frames);
    if (hud.session) Engine::Object::Destroy(&hud.session->GetGameObject());
    frames.Step(0.02);
    hud.hud = nullptr;
    hud.session = nullptr;
    transport = Testing::ScriptedWebTransport();
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
