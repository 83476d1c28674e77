/*
 * Checks, once per language, which map the world button opens: the local one offline, the shared
 * frontier when signed in. The HUD's shared-world requests land in a scripted transport, and Serve
 * hands them to a fake world server and returns its replies, so the test decides when an answer
 * arrives. The signed-in test must start the HUD before SignIn, which writes into the HUD's own
 * client, and must call Serve after the click, since nothing else answers the join. Taps and drags
 * go through the UI driver; the results are read from the atlas view and its markers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "core/save/colony_dispatch.h"
#include "core/save/colony_link_request.h"
#include "core/save/frontier_ecology_state.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "server/arena_credential_store.h"
#include "testing/fake_world_server.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/scripted_web_transport.h"
#include "testing/ui_driver.h"
#include "ui/colony_hud_composition.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/hud/shared_world/shared_world_test_support.h"
#include "ui/screens/world/frontier_screen.h"
#include "ui/screens/world/legacy_world_map.h"
#include "ui/screens/world/world_atlas_graphic.h"
#include "ui/screens/world/world_march_presentation.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;
using Engine::Vector2;
using MarkerRef = WorldAtlasGraphic::MarkerRef;
using Testing::FakeWorldServer;

constexpr std::string_view RivalToken = "rival-token-77c1e0";
// Serves as the spawn's id, the hunt's target and the tag by which the creature's marker is found,
// so the three must stay the same.
constexpr const char* Prey = "frontier-creature-4";

// The whole HUD over a new colony of the shipped data, tapped through the UI driver. Signed in,
// its shared-world requests go to the in-process world server, where a rival colony is already
// hunting a creature 60 cells east of it.
class FrontierScenarioTest : public ::testing::TestWithParam<bool>, public Testing::OfflineHud {
 public:
  // The credential store is installed here, ahead of any StartHud.
  FrontierScenarioTest() : OfflineHud(ColonyHudComposition::Rows()) { Server::ArenaCredentialStore::Install(); }

  bool English() const { return GetParam(); }
  // Picks the wording expected on screen for the language this run of the test uses.
  std::string L(const char* turkish, const char* english) const { return English() ? english : turkish; }

  void SignIn() {
    hud->SharedWorld().SetTransport(&transport);
    hud->SharedWorld().SetAccounts(&accounts);
    world.AddAccount(std::string(UI::SharedWorldTest::PlayerToken), "p-1");
    world.AddAccount(std::string(RivalToken), "p-2");
    // The rival joins first, so its colony stands at (100, 100) and the player's at (110, 100).
    ASSERT_TRUE(world.State(RivalToken, true));
    Core::FrontierSpawn creature;
    creature.Id = Prey;
    creature.Kind = "creature";
    creature.Level = 1;
    creature.X = 160;
    creature.Y = 100;
    // Far beyond the few seconds the test plays, so the prey cannot expire while the march is
    // measured.
    creature.ExpiresAt = FakeWorldServer::Start + 21'600;
    world.AddSpawn(creature);
    Core::ColonyDispatch hunt;
    hunt.Id = "hunt-9";
    hunt.Operation = "hunt";
    hunt.Slot = 1;
    hunt.Target = Prey;
    hunt.Speed = 1;
    hunt.HuntProtocol207 = 1;
    hunt.Fleet.Entries.push_back({std::string("Unit_Raider"), 1, 10});
    Core::ColonyLinkRequest request;
    request.Profile = "0123456789abcdef0123456789abcdef";
    request.Dispatch = hunt;
    // The hunt is sent straight to the server in the rival's name, not through the HUD. The next
    // line makes sure that the server took it, since the march on the map depends on it.
    ASSERT_TRUE(world.ColonyLink(RivalToken, request));
    ASSERT_NE(world.ExpeditionOf("hunt-9"), nullptr);

    // Token and id must match the account added for p-1 above, or the server could not tie the
    // HUD's requests to the player's colony.
    client.connection.Url = std::string(UI::SharedWorldTest::PlayerBase);
    client.connection.PlayerId = "p-1";
    client.connection.SetBearer(UI::SharedWorldTest::PlayerToken);
    client.configured = true;
    // The generation is raised along with the credentials, which marks them as new.
    ++client.credentialGeneration;
  }

  // Runs frames, answering every shared-world request as the world server does and the server
  // client's own reads, until nothing has been in flight for two frames.
  void Serve(int frameLimit = 40) {
    int quiet = 0;
    // An answered frame sets quiet back to 0, so two idle frames in a row are needed to stop. The
    // default limit ends the loop after 40 frames, 0.8 seconds, even if requests keep coming.
    for (int frame = 0; frame < frameLimit && quiet < 2; ++frame) {
      runtime.Step(0.02);
      bool answered = false;
      // The index lives in the fixture, so a later Serve goes on where the last one stopped. The
      // size is read again on each turn, which lets a request sent in reaction to an answer be
      // served in the same frame.
      for (; served < transport.Requests().size(); ++served) {
        const Testing::ScriptedWebTransport::Sent& sent = transport.Requests()[served];
        const size_t at = sent.Url.rfind("/shared-world/");
        // 14 is the length of "/shared-world/": a URL ending in "/shared-world/join" gives the
        // operation "join". A URL without that part gives an empty operation.
        const std::string operation = at == std::string::npos ? std::string() : sent.Url.substr(at + 14);
        std::string bearer = UI::SharedWorldTest::Header(sent, "Authorization");
        // Cuts the 7 characters of "Bearer ", because the server knows the accounts by the bare
        // token.
        if (bearer.starts_with("Bearer ")) bearer.erase(0, 7);
        const FakeWorldServer::Response response = world.Handle(operation, bearer, sent.Body);
        // One answer for one request, in the order they were sent; an extra or a skipped one would
        // pair later replies with the wrong requests.
        transport.AnswerNext(UI::SharedWorldTest::Echoed(response.Status, response.Body));
        answered = true;
      }
      while (client.InFlight() > 0) {
        client.AnswerNext();
        answered = true;
      }
      quiet = answered ? 0 : quiet + 1;
    }
  }

  FrontierScreen& Screen() { return hud->Feature<FrontierScreen>(); }
  WorldAtlasGraphic* View() { return Screen().AtlasView(); }
  GameObject* Modal() { return hud->Sheets().Modal(); }
  // Looks inside the open modal, so the result is null when no screen is open.
  GameObject* Chrome(const char* path) {
    GameObject* modal = Modal();
    return modal ? modal->Find(std::string("FrontierChrome/") + path) : nullptr;
  }
  std::string TextOf(const char* path) {
    GameObject* found = Chrome(path);
    auto* text = found ? found->GetComponent<Engine::UI::Text>() : nullptr;
    return text ? text->GetText() : "<none>";
  }
  // The marker list may hold empty entries, hence the check before the tag is read.
  MarkerRef Find(std::string_view tag) {
    for (const MarkerRef& marker : View()->Markers)
      if (marker && marker->Tag == tag) return marker;
    return nullptr;
  }
  Vector2 OnScreen(Vector2 local) { return View()->GetRectTransform()->LocalToScreenPoint(local); }
  // Down and up at the same point, with no move between them, so that it counts as a tap and not
  // as a drag.
  void Tap(Vector2 at) {
    ui.FingerDown(0, at);
    ui.FingerUp(0, at);
    runtime.Step(0.05);
  }

  Testing::FrameDriver runtime;
  Testing::UiDriver ui{runtime};
  Testing::ScriptedWebTransport transport;
  // client comes from the OfflineHud base, which is built before this member.
  UI::SharedWorldTest::FakeAccounts accounts{client};
  FakeWorldServer world;
  size_t served = 0;
};

TEST_P(FrontierScenarioTest, OfflineTheWorldButtonOpensTheLocalMap) {
  ASSERT_TRUE(StartHud(runtime, English()));
  GameObject* button = ui.FindByName("Nav_3");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(ui.Click(*button));
  runtime.Step(0.05);
  ASSERT_NE(Modal(), nullptr);
  EXPECT_EQ(Modal()->Name(), "ColonySheet");
  EXPECT_NE(hud->Feature<LegacyWorldMap>().AtlasView(), nullptr);
  EXPECT_FALSE(Screen().FrontierFullscreen());
  // Offline, opening the map must not send a single shared-world request.
  EXPECT_TRUE(transport.Requests().empty());
}

TEST_P(FrontierScenarioTest, SignedInTheWorldButtonOpensTheFrontierWhereThePlayerDragsTapsAndComesBack) {
  ASSERT_TRUE(StartHud(runtime, English()));
  SignIn();
  GameObject* button = ui.FindByName("Nav_3");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(ui.Click(*button));
  Serve();
  ASSERT_TRUE(Screen().FrontierFullscreen());
  WorldAtlasGraphic* view = View();
  ASSERT_NE(view, nullptr);
  ASSERT_GE(transport.Requests().size(), 1u);
  // The join has to come first: its reply brings the colonies checked below.
  EXPECT_NE(transport.Requests()[0].Url.find("/shared-world/join"), std::string::npos);

  // The reply's colonies, the rival's hunt and its prey are on the map, which opened on the
  // player's colony.
  EXPECT_FLOAT_EQ(view->Centre().x, 110);
  EXPECT_FLOAT_EQ(view->Centre().y, 100);
  EXPECT_FLOAT_EQ(view->Zoom(), 22);
  EXPECT_EQ(TextOf("WorldResources/WorldCommander/Commander"), "p-1");
  ASSERT_NE(Find("colony:p-1"), nullptr);
  ASSERT_NE(Find("colony:p-2"), nullptr);
  ASSERT_NE(Find(Prey), nullptr);
  const MarkerRef hunt = Find("linked:hunt-9");
  ASSERT_NE(hunt, nullptr);
  ASSERT_NE(hunt->March, nullptr);

  // The march moves on the shared world's clock, towards its prey.
  const Vector2 prey = Find(Prey)->Position;
  // Distance to the prey. The march is judged by how much it shrinks, so the test need not know
  // the route.
  const auto away = [&prey](Vector2 at) { return std::hypot(at.x - prey.x, at.y - prey.y); };
  const Vector2 before = hunt->March->Position();
  // 20 frames of 0.25 seconds make five seconds. In that time the march must gain more than 3
  // cells, yet not arrive.
  runtime.StepFrames(20, 0.25);
  const Vector2 after = hunt->March->Position();
  EXPECT_LT(away(after), away(before) - 3) << "five seconds nearer";
  EXPECT_GT(away(after), 0.5f) << "not there yet";

  // A drag carries the map with the finger.
  const Engine::Rect shown = ui.ScreenRect(view->GetGameObject());
  const Vector2 middle{shown.x + shown.width * 0.5f, shown.y + shown.height * 0.5f};
  const Vector2 centre = view->Centre();
  // The finger goes 80 to the left, so the centre must move east, to a larger x, while y stays
  // within half a cell.
  ui.FingerDrag(0, middle, middle + Vector2{-80, 0}, 6);
  EXPECT_GT(view->Centre().x, centre.x + 1) << "dragged left, the map shows what lies east";
  EXPECT_NEAR(view->Centre().y, centre.y, 0.5f);

  // Colony sites show under their layer; a tap on one opens its card, Back the plain map.
  MarkerRef site;
  // Keeps the last site found; the checks below take name and position from the marker, so it does
  // not matter which one it is.
  for (const MarkerRef& marker : view->Markers)
    if (marker && marker->Kind == "site") site = marker;
  ASSERT_NE(site, nullptr);
  // Zoom 6 is set first so that the 12 asserted after the click can be put down to the layer
  // button.
  view->Focus(site->Position.x, site->Position.y, 6);
  Screen().ShowFrontierLayers();
  runtime.Step(0.05);
  GameObject* sites = Chrome("FrontierTargetCard/Viewport/Content/Layers/FrontierFilter_site");
  ASSERT_NE(sites, nullptr);
  ASSERT_TRUE(ui.Click(*sites));
  runtime.Step(0.05);
  ASSERT_FLOAT_EQ(view->Zoom(), 12);
  Tap(OnScreen(view->MarkerPoint(*site)));
  GameObject* card = Screen().FrontierCard();
  ASSERT_TRUE(card && card->ActiveSelf());
  EXPECT_EQ(TextOf("FrontierTargetCard/CardHeader/CardTitle"), site->Name);
  EXPECT_NE(ui.FindByText(L("YAKINDAN GÖR", "VIEW CLOSE UP")), nullptr);
  GameObject* back = card->Find("CardHeader/FrontierBack");
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(ui.Click(*back));
  runtime.Step(0.05);
  EXPECT_FALSE(card->ActiveSelf());

  // Captains through the map's navigation, then the sheet's Back: the same view again.
  view->Focus(321, 654, 12);
  runtime.Step(0.05);
  GameObject* captains = Chrome("WorldBottom/FrontierNav_0");
  ASSERT_NE(captains, nullptr);
  ASSERT_TRUE(ui.Click(*captains));
  runtime.Step(0.05);
  ASSERT_FALSE(Screen().FrontierFullscreen());
  ASSERT_NE(Modal(), nullptr);
  GameObject* sheetBack = Modal()->Find("Header/Back");
  ASSERT_NE(sheetBack, nullptr);
  ASSERT_TRUE(ui.Click(*sheetBack));
  // Serve rather than a plain step: whatever the returning screen asks the server for has to be
  // answered before its markers are checked.
  Serve();
  ASSERT_TRUE(Screen().FrontierFullscreen()) << "back on the frontier";
  // The view is fetched anew, since the frontier was left in between and the old pointer may no
  // longer be the one shown.
  EXPECT_FLOAT_EQ(View()->Centre().x, 321);
  EXPECT_FLOAT_EQ(View()->Centre().y, 654);
  EXPECT_FLOAT_EQ(View()->Zoom(), 12);
  EXPECT_NE(Find("linked:hunt-9"), nullptr) << "the markers are back with it";

  // Colony closes the screen.
  GameObject* colony = Chrome("WorldBottom/FrontierNav_3");
  ASSERT_NE(colony, nullptr);
  ASSERT_TRUE(ui.Click(*colony));
  runtime.Step(0.05);
  EXPECT_FALSE(Screen().FrontierFullscreen());
  EXPECT_EQ(Modal(), nullptr);
}

// Runs both tests with false for Turkish and true for English.
INSTANTIATE_TEST_SUITE_P(BothLanguages, FrontierScenarioTest, ::testing::Bool());

}  // namespace
}  // namespace QuarnHalvane::UI
