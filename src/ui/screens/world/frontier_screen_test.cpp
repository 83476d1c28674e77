/*
 * Drives the frontier map screen through a complete HUD with no server behind it: the fixture
 * starts the HUD, points its shared-world client at a scripted transport and steps frames by hand.
 * Tests open the map through the same hook the world button uses, feed it documents either as
 * scripted replies or directly through SetHomeState, and read the outcome back from named objects
 * under the open modal. Time moves only when frames are stepped, so poll times can be checked to
 * fractions of a second. Start has to run before the accessors, because they go through the HUD it
 * creates. Tests that start several HUDs in a loop tear each one down themselves and clear the
 * pointers the fixture's destructor looks at.
 */
#include "ui/screens/world/frontier_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "account/account_entry_gate.h"
#include "colony_link/colony_world_link.h"
#include "core/captain_presentation_catalog.h"
#include "core/colony_hud_theme.h"
#include "core/game_database.h"
#include "core/save/fleet_save_data.h"
#include "core/save/test_world_state.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/render/sprite_mesh.h"
#include "engine/text/culture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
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
#include "ui/kit/hud_symbol.h"
#include "ui/kit/lumora_skin.h"
#include "ui/kit/quarn_window_navigation.h"
#include "ui/screens/world/legacy_world_map.h"
#include "ui/screens/world/world_mini_map.h"
#include "ui/screens/world/world_screens.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;
using SharedWorldTest::Echoed;
using SharedWorldTest::FakeAccounts;
using SharedWorldTest::NoAnswer;

// The player's answer: a document with the player's colony at (120, 340) and a bot.
std::string Reply(bool withPlayer = true) {
  // The closing bracket is added last so the player's entry can follow the bot's with a leading
  // comma. ColonyId stays "c-7" either way, so without the player the document names a colony that
  // its list lacks.
  std::string colonies = R"([{"Id":"bot-1","Name":"Drone","X":700,"Y":700,"IsBot":true})";
  if (withPlayer) colonies += R"(,{"Id":"c-7","Name":"Ayla","X":120,"Y":340,"Resources":{"Metal":12345,"Water":40}})";
  colonies += "]";
  // One Water spawn close to the player's colony, with an expiry far beyond the settled time of
  // 5000, so it does not lapse during a test.
  const std::string spawns =
      R"("Frontier":{"Spawns":[{"Id":"frontier-resource-1","Kind":"resource","Resource":"Water","Level":1,)"
      R"("X":130,"Y":350,"ExpiresAt":99999999999}]})";
  return R"({"State":{"SettledAt":5000,"WarEnabled":true,)" + spawns + R"(,"Colonies":)" + colonies +
         R"(},"ColonyId":"c-7"})";
}

// A document of the player's colony settled at `settledAt`, with one frontier spawn.
std::string SettledReply(int64_t settledAt, const std::string& spawn) {
  // The spawn is pasted in as raw JSON, so it has to be one complete object, as EmptiedField and
  // SearchedCreature return.
  return R"({"State":{"SettledAt":)" + std::to_string(settledAt) + R"(,"Frontier":{"Spawns":[)" + spawn +
         R"(]},"Colonies":[{"Id":"c-7","Name":"Ayla","X":120,"Y":340}]},"ColonyId":"c-7"})";
}

// A Water field part gathered and emptied at `emptySince`.
std::string EmptiedField(int64_t emptySince) {
  // ExpiresAt is far in the future, which leaves EmptySince as the only near time in the spawn, so
  // any early poll must come from it.
  return R"({"Id":"frontier-resource-1","Kind":"resource","Resource":"Water","Level":1,"X":130,"Y":350,)"
         R"("ExpiresAt":99999999999,"Remaining":40,"Capacity":100,"EmptySince":)" +
         std::to_string(emptySince) + "}";
}

// A creature another player searched, protected for them until `idleAt`.
std::string SearchedCreature(int64_t idleAt) {
  // The owner "p-9" is not the "p-1" that Start signs in, so the protection belongs to someone
  // else. As with the emptied field, the distant ExpiresAt leaves the idle time as the only near
  // one.
  return R"({"Id":"frontier-creature-2","Kind":"creature","Level":1,"X":140,"Y":350,"ExpiresAt":99999999999,)"
         R"("SearchOwner208":"p-9","SearchIdleAt208":)" +
         std::to_string(idleAt) + "}";
}

// The HUD with the world family over a new colony, its shared-world client on a scripted
// transport; signed in or not.
class FrontierScreenTest : public ::testing::Test {
 public:
  // Only the world family's rows are registered, so features of other families are absent, and
  // tests that need one of their hooks fill it in themselves.
  FrontierScreenTest() : hud(WorldScreens::Rows()) {
    Server::ArenaCredentialStore::Install();
    Engine::Log::SetEchoToStderr(false);
  }
  ~FrontierScreenTest() override {
    // A test that already tore its HUD down sets this pointer to null, and then nothing is left to
    // end here.
    if (!hud.hud) return;
    // The HUD is ended in the destructor's body, while the transport and accounts it was given by
    // address still exist. They are declared after it, so member destruction alone would remove
    // them first.
    hud.End(frames);
    if (hud.session) Engine::Object::Destroy(&hud.session->GetGameObject());
    frames.Step(0.02);
  }

  void Start(bool english, bool signedIn, std::shared_ptr<const Core::GameDatabase> database = nullptr) {
    // A failed assertion here returns from Start only, and the calling test carries on, so the
    // first failure reported is the one to read.
    ASSERT_TRUE(hud.StartHud(frames, english, false, std::move(database)));
    // The client keeps these addresses across requests. Tests that need a fresh transport
    // therefore assign a new value to the same member instead of replacing the object.
    Client().SetTransport(&transport);
    Client().SetAccounts(&accounts);
    // Signing in fills the address, player and bearer, marks the client configured and moves the
    // credential generation on. Without this block the client stays unconfigured and the world
    // button falls back to the local map.
    if (signedIn) {
      hud.client.connection.Url = std::string(SharedWorldTest::PlayerBase);
      hud.client.connection.PlayerId = "p-1";
      hud.client.connection.SetBearer(SharedWorldTest::PlayerToken);
      hud.client.configured = true;
      ++hud.client.credentialGeneration;
    }
  }
  void OpenWorld() {
    // Goes through the reopen hook instead of calling the screen, so the choice between frontier
    // and local map is exercised too. The short step afterwards lets the opening settle before a
    // test looks at it.
    Context().HooksOf<ReopenHooks>().ShowWorldMap();
    frames.Step(0.05);
  }
  SharedWorldClient& Client() { return hud.hud->SharedWorld(); }
  HudContext& Context() { return hud.hud->Context(); }
  FrontierScreen& Screen() { return hud.hud->Feature<FrontierScreen>(); }
  std::string TextOf(const char* path) {
    // The modal is looked up on every call, so the path is resolved against whatever is open now,
    // and not against a screen that has since closed.
    GameObject* modal = hud.hud->Sheets().Modal();
    GameObject* found = modal ? modal->Find(path) : nullptr;
    auto* text = found ? found->GetComponent<Engine::UI::Text>() : nullptr;
    return text ? text->GetText() : "<none>";
  }
  std::string Operation(size_t i) const {
    // Takes what follows the last slash of the address, so one ending in "/join" gives "join". An
    // index past the recorded requests throws instead of reading out of range.
    const std::string& url = transport.Requests().at(i).Url;
    return url.substr(url.rfind('/') + 1);
  }

  // One request the screen sent: when (unscaled seconds, to the quarter second of the HUD's
  // refresh) and what it asked.
  struct Sent {
    double at;
    std::string operation;
    bool operator==(const Sent&) const = default;
  };
  // Runs the HUD in quarter seconds up to unscaled time `until`, answering each request as soon
  // as it goes out with the next of `answers` (a dropped connection once they run out).
  std::vector<Sent> Drive(double until, std::vector<Server::WebResponse> answers) {
    std::vector<Sent> sent;
    size_t next = 0;
    const auto answer = [&] {
      // The size is read again on every pass, so a request sent while an earlier one is being
      // answered is handled in the same call. Each request is recorded with the current time
      // before its answer goes in.
      for (; handled < transport.Requests().size(); ++handled) {
        sent.push_back({Now(), Operation(handled)});
        transport.AnswerNext(next < answers.size() ? answers[next++] : NoAnswer(Server::WebOutcome::ConnectionFailed));
      }
    };
    // Answers what was already waiting, such as the join sent when the map opened, before any time
    // passes.
    answer();
    // The check comes before the step, so the run can end up to a quarter second after `until`.
    while (Now() < until) {
      frames.Step(0.25);
      answer();
    }
    return sent;
  }
  // Index of the first request Drive has not answered yet. It outlives one call so that a second
  // Drive goes on where the first stopped, and it must return to 0 whenever the transport is
  // replaced, or the new requests would be skipped.
  size_t handled = 0;
  static double Now() { return Engine::Runtime::Current().Time().UnscaledTime(); }

  // The order of these members matters: the driver below is built from the frames, and the
  // accounts from this HUD's client, so both sources have to be declared first.
  Testing::OfflineHud hud;
  Testing::FrameDriver frames;
  Testing::UiDriver ui{frames};
  Testing::ScriptedWebTransport transport;
  FakeAccounts accounts{hud.client};
};

// The local map is an ordinary sheet, so the modal carries the sheet's name and the frontier has
// neither a modal nor a view of its own.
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
  // Opening the local map must not reach for the server, since there is no session to ask with.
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
    // With no document there is no colony to look at, so the map starts at the middle of the
    // world, already at the close zoom of 22.
    EXPECT_FLOAT_EQ(view->Centre().x, 500);
    EXPECT_FLOAT_EQ(view->Centre().y, 500);
    EXPECT_FLOAT_EQ(view->Zoom(), 22);
    EXPECT_EQ(TextOf("FrontierChrome/WorldResources/WorldCommander/Commander"), c.owner);
    // An unknown balance shows a dash and not 0, so a player is not told that the stock is empty
    // before the server has answered.
    for (const char* resource : {"Metal", "Ionex", "Water", "EnergyCrystal"})
      EXPECT_EQ(TextOf((std::string("FrontierChrome/WorldResources/WorldBalance_") + resource + "/Caption").c_str()),
                "—")
          << resource;
    EXPECT_EQ(TextOf("FrontierChrome/WorldConnection/Status"), "");
    EXPECT_EQ(TextOf("FrontierChrome/FrontierFleet/Caption"), c.fleet);
    EXPECT_EQ(TextOf("FrontierChrome/FrontierOverview/Caption"), c.map);
    EXPECT_FALSE(modal->Find("FrontierChrome/FrontierTargetCard")->ActiveSelf()) << "no card open";
    // Opening sends exactly one request at once. It is "join" because the client holds no document
    // yet; once it has one, polls ask for "state".
    ASSERT_EQ(transport.Requests().size(), 1u);
    EXPECT_EQ(Operation(0), "join");
    EXPECT_FALSE(view->Markers.empty()) << "the layout's sites";
    // Full teardown before the next language. Clearing both pointers makes the fixture's
    // destructor skip a HUD that is already gone, and the new transport makes the request count
    // start at 0 again, which the check for a single request depends on.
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
  // The answer is queued before the map opens, so the join that goes out on opening finds it
  // waiting and the few frames after that are enough for the document to arrive.
  transport.Script(Echoed(200, Reply()));
  OpenWorld();
  frames.StepFrames(3, 0.02);
  WorldAtlasGraphic* view = Screen().AtlasView();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(Client().HomeState());
  // The view has moved from the neutral (500, 500) to the colony's position in the reply, at the
  // same zoom.
  EXPECT_FLOAT_EQ(view->Centre().x, 120);
  EXPECT_FLOAT_EQ(view->Centre().y, 340);
  EXPECT_FLOAT_EQ(view->Zoom(), 22);
  EXPECT_EQ(TextOf("FrontierChrome/WorldResources/WorldCommander/Commander"), "Ayla");
  // 12345 is shortened to one decimal, "12.3K". Ionex is not listed in the reply's resources, so
  // it keeps the dash instead of turning into 0.
  EXPECT_EQ(TextOf("FrontierChrome/WorldResources/WorldBalance_Metal/Caption"), "12.3K");
  EXPECT_EQ(TextOf("FrontierChrome/WorldResources/WorldBalance_Ionex/Caption"), "—");
  EXPECT_NE(TextOf("FrontierChrome/WorldConnection/Status").find(" · War enabled"), std::string::npos);
  bool colony = false;
  // Entries of the marker list can be null, so each is tested before its tag is read.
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

// Linked, the chrome shows the colony's own stock and busy slots; otherwise the document's.
TEST_F(FrontierScreenTest, ALinkedColonyShowsItsOwnStockAndBusySlots) {
  Start(true, true);
  // Pins the number format while the captions are compared, because the decimal point in "12.3K"
  // depends on the culture.
  const Engine::ScopedCulture culture(Engine::Culture::EnUS);
  Session::GameSession& session = *hud.session;
  ASSERT_NE(session.ColonyLink(), nullptr);
  // The link's own profile name is what the document must carry for the colony to count as linked
  // to this save. An empty name would make the first case below meaningless.
  const std::string profile = session.ColonyLink()->State().Profile;
  ASSERT_FALSE(profile.empty());
  const Core::GameDatabase& data = *session.Database();
  Economy::ResourceInventory& stock = *session.Inventory();
  const Core::ResourceDefinition* metal = data.GetResource("Metal");
  // The stock is raised by the difference to 45'000, so it has to start below that for the amount
  // added to be positive.
  ASSERT_LT(stock.Get(metal), 45'000);
  stock.ForceAdd(metal, 45'000 - stock.Get(metal));
  std::vector<Core::FleetSlotSaveData>& slots = session.Fleet()->Slots;
  ASSERT_EQ(slots.size(), 5u);
  // Four of the five slots are given a state by hand, yet the linked caption expects "3 / 5":
  // having been given a state is not by itself enough to be counted as busy.
  slots[0].State = Core::FleetSlotState::Outbound;
  slots[1].State = Core::FleetSlotState::SharedWorld;
  slots[2].State = Core::FleetSlotState::Unloading;
  slots[3].State = Core::FleetSlotState::Allocated;
  OpenWorld();

  struct Case {
    const char* what;
    std::optional<std::string> linkedProfile;
    const char* metal;
    const char* fleet;
  };
  // The two sources hold different amounts, 45'000 in the session and 12'345 in the document, so
  // each caption shows which one was read. A link to some other save counts the same as no link,
  // and the fleet line then describes the document's march.
  const Case cases[] = {
      {"linked to this save", profile, "45K", "Fleet · 3 / 5"},
      {"linked to another save", std::string("another-profile"), "12.3K", "Gathering resources"},
      {"not linked", std::nullopt, "12.3K", "Gathering resources"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Core::TestWorldState state;
    Core::TestColony& player = state.Colonies.emplace_back();
    player.Id = "c-7";
    player.Name = "Ayla";
    player.Resources.insert_or_assign("Metal", 12345);
    player.LinkedProfile = c.linkedProfile;
    player.March.emplace();
    player.March->Kind = "gather";
    player.March->Phase = "gathering";
    // Puts the document in place without a request. No frame is stepped afterwards, so the chrome
    // is refreshed by hand before its texts are read.
    Client().SetHomeState(state, "c-7");
    Screen().RefreshFrontierChrome();
    EXPECT_EQ(TextOf("FrontierChrome/WorldResources/WorldBalance_Metal/Caption"), c.metal);
    EXPECT_EQ(TextOf("FrontierChrome/FrontierFleet/Caption"), c.fleet);
  }
}

// The commander's portrait is a cut of the captain's picture, and the resource icons are the
// theme's, when the data has them; the shipped data's pictures load only with a renderer.
TEST_F(FrontierScreenTest, ThePortraitAndResourceIconsComeFromTheDataWhenItHasThem) {
  Start(true, true);
  OpenWorld();
  GameObject* commander = hud.hud->Sheets().Modal()->Find("FrontierChrome/WorldResources/WorldCommander");
  ASSERT_NE(commander, nullptr);
  // The database Start uses by default yields no portrait in this run, and the screen then leaves
  // the object out instead of adding an empty picture.
  EXPECT_EQ(commander->FindChild("CommanderPortrait"), nullptr);
  // The first HUD has to be gone before Start runs again on the same fixture. The pointers are not
  // cleared here because the second Start fills them anew.
  hud.End(frames);
  Engine::Object::Destroy(&hud.session->GetGameObject());
  frames.Step(0.02);

  auto database = std::make_shared<Core::GameDatabase>();
  auto catalogue = std::make_unique<Core::CaptainPresentationCatalog>();
  Core::CaptainPresentationCatalog::Entry face;
  face.id = "CAP_B01";
  auto sprite = std::make_shared<Engine::Sprite>();
  sprite->textureSize = {200, 400};
  face.portrait = sprite;
  catalogue->entries.push_back(face);
  database->SetCaptainPresentation(std::move(catalogue));
  // The theme gets an icon for Metal only, so a single strip shows both the sprite and the
  // fallback glyph.
  auto theme = std::make_unique<Core::ColonyHudTheme>();
  theme->icons.push_back({"Metal", sprite});
  database->SetColonyHudTheme(std::move(theme));
  Start(true, true, database);
  OpenWorld();
  ASSERT_TRUE(Screen().FrontierFullscreen());
  GameObject* portrait =
      hud.hud->Sheets().Modal()->Find("FrontierChrome/WorldResources/WorldCommander/CommanderPortrait");
  ASSERT_NE(portrait, nullptr);
  auto* image = portrait->GetComponent<Engine::UI::RawImage>();
  ASSERT_NE(image, nullptr);
  // The cut is given in fractions of the texture. On this picture of 200 by 400 it spans 0.66 ×
  // 200 = 132 pixels across and 0.44 × 400 = 176 pixels down, so it holds for any picture size.
  EXPECT_FLOAT_EQ(image->UvRect().x, 0.16f);
  EXPECT_FLOAT_EQ(image->UvRect().y, 0.46f);
  EXPECT_FLOAT_EQ(image->UvRect().width, 0.66f);
  EXPECT_FLOAT_EQ(image->UvRect().height, 0.44f);
  EXPECT_FALSE(image->RaycastTarget()) << "a tap reaches the commander button";
  GameObject* strip = hud.hud->Sheets().Modal()->Find("FrontierChrome/WorldResources");
  ASSERT_NE(strip, nullptr);
  GameObject* metal = strip->Find("WorldBalance_Metal/ResourceIcon");
  GameObject* ionex = strip->Find("WorldBalance_Ionex/ResourceIcon");
  ASSERT_TRUE(metal && ionex);
  ASSERT_NE(metal->GetComponent<Engine::UI::Image>(), nullptr) << "the theme's sprite";
  EXPECT_TRUE(metal->GetComponent<Engine::UI::Image>()->PreserveAspect());
  EXPECT_NE(ionex->GetComponent<ResourceSymbol>(), nullptr) << "else the drawn glyph";
}

// The card's frame: the back and close icons, and an Info control shown only while the open
// card has help notes, which the next card clears.
TEST_F(FrontierScreenTest, TheCardFrameCarriesNavigationIconsAndTheCardsHelp) {
  Start(true, true);
  OpenWorld();
  GameObject* card = Screen().FrontierCard();
  ASSERT_NE(card, nullptr);
  // FrontierBack, FrontierCardClose and Info are all built with the card, even while Info is
  // hidden, so they can be found before any card has been opened.
  for (const char* control : {"CardHeader/FrontierBack", "CardHeader/FrontierCardClose", "CardHeader/Info"}) {
    GameObject* found = card->Find(control);
    ASSERT_NE(found, nullptr) << control;
    EXPECT_NE(found->Find("NavigationArt"), nullptr) << control << " is drawn as an icon";
  }
  auto* help = card->GetComponent<QuarnWindowHelp>();
  ASSERT_NE(help, nullptr);
  GameObject* info = card->Find("CardHeader/Info");
  Screen().BeginFrontierCard(std::string("CARD"), 300);
  EXPECT_FALSE(info->ActiveSelf()) << "no notes, no Info";
  // Adding a note reveals Info at once; no frame is stepped between the call and the check.
  help->Add("How this card works.");
  EXPECT_TRUE(info->ActiveSelf());
  ASSERT_TRUE(ui.Click(*info));
  EXPECT_TRUE(help->IsOpen());
  // The next card starts while the help of the last one is still open. It has to drop the notes
  // and close the help, or the new card would explain the old one.
  Screen().BeginFrontierCard(std::string("NEXT"), 300);
  EXPECT_EQ(help->NoteCount(), 0u);
  EXPECT_FALSE(help->IsOpen());
  EXPECT_FALSE(info->ActiveSelf());

  // The MAP button keeps its own night gradient.
  GameObject* map = hud.hud->Sheets().Modal()->Find("FrontierChrome/FrontierOverview");
  ASSERT_NE(map, nullptr);
  auto* surface = map->GetComponent<LumoraSurface>();
  ASSERT_NE(surface, nullptr);
  // Without a custom palette the gradient would not be the button's own, so this is settled before
  // single colour channels are compared.
  ASSERT_TRUE(surface->CustomPalette());
  const std::array<Engine::Color, 2> gradient = surface->Gradient();
  EXPECT_FLOAT_EQ(gradient[0].g, 0.07f);
  EXPECT_FLOAT_EQ(gradient[1].g, 0.17f);
  EXPECT_FLOAT_EQ(gradient[1].b, 0.23f);
}

// A card is as high as it asks, but never so high that it covers the top chrome: at most the
// chrome's height less 220, and that limit never below 240.
TEST_F(FrontierScreenTest, ACardsHeightIsClampedToTheChrome) {
  Start(true, true);
  OpenWorld();
  GameObject* card = Screen().FrontierCard();
  GameObject* chrome = hud.hud->Sheets().Modal()->Find("FrontierChrome");
  ASSERT_TRUE(card && chrome);
  const float chromeHeight = chrome->GetComponent<Engine::UI::RectTransform>()->Rect().height;
  // Below this height the floor of 240 would set the limit, and the value computed on the next
  // line would be the wrong expectation.
  ASSERT_GT(chromeHeight - 220, 240) << "the phone's screen leaves room above the floor";
  const float limit = chromeHeight - 220;
  // With a chrome 800 high the limit would be 580, so a card asking for 2000 shows 580. The
  // request for 100 stays 100: the floor of 240 belongs to the limit and does not stretch a small
  // card.
  for (const auto& [asked, shown] : {std::pair{300.0f, 300.0f}, std::pair{100.0f, 100.0f}, std::pair{2000.0f, limit}}) {
    Screen().BeginFrontierCard(std::string("CARD"), asked);
    const auto* rect = card->GetComponent<Engine::UI::RectTransform>();
    // The foot stays at 119 whatever height is asked, so a card grows upwards only. The side
    // offsets of 8 and -8 keep an equal margin left and right.
    EXPECT_FLOAT_EQ(rect->OffsetMin().y, 119) << asked;
    EXPECT_FLOAT_EQ(rect->OffsetMax().y - rect->OffsetMin().y, shown) << asked;
    EXPECT_FLOAT_EQ(rect->OffsetMin().x, 8) << asked;
    EXPECT_FLOAT_EQ(rect->OffsetMax().x, -8) << asked;
  }
}

// Names and errors come from the server and other players: shown as they are, never as markup.
TEST_F(FrontierScreenTest, ServerAndPlayerTextsAreShownWithoutMarkup) {
  Start(true, true);
  OpenWorld();
  Core::TestWorldState state;
  Core::TestColony& player = state.Colonies.emplace_back();
  player.Id = "c-7";
  player.Name = "<color=red>Ayla</color>";
  Client().SetHomeState(state, "c-7");
  Client().SetHomeError("<b>boom</b>");
  Screen().RefreshFrontierChrome();
  EXPECT_EQ(TextOf("FrontierChrome/WorldResources/WorldCommander/Commander"), "<color=red>Ayla</color>");
  // An unchanged string does not show how it will be drawn, so the rich text flag is checked on
  // each text as well. The card's title is covered because it can carry a marker's name.
  for (const char* path :
       {"FrontierChrome/WorldResources/WorldCommander/Commander", "FrontierChrome/WorldConnection/Status",
        "FrontierChrome/FrontierFleet/Caption", "FrontierChrome/FrontierTargetCard/CardHeader/CardTitle"}) {
    GameObject* found = hud.hud->Sheets().Modal()->Find(path);
    ASSERT_NE(found, nullptr) << path;
    EXPECT_FALSE(found->GetComponent<Engine::UI::Text>()->SupportRichText()) << path;
  }
}

TEST_F(FrontierScreenTest, TheMapButtonShowsOnlyBelowZoomFourteen) {
  Start(true, true);
  OpenWorld();
  WorldAtlasGraphic* view = Screen().AtlasView();
  ASSERT_NE(view, nullptr);
  GameObject* button = hud.hud->Sheets().Modal()->Find("FrontierChrome/FrontierOverview");
  ASSERT_NE(button, nullptr);
  // 14 itself already hides the button. The last pair goes back down to 8 to show that it returns
  // after having been hidden.
  for (const auto& [zoom, shown] :
       {std::pair{13.9f, true}, std::pair{14.0f, false}, std::pair{22.0f, false}, std::pair{8.0f, true}}) {
    view->Focus(500, 500, zoom);
    // This refresh alone has to update the button, since no frame runs between moving the view and
    // checking.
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
  // The loop does not stop at the first hit, so the last site in the list is used; any site would
  // do.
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
  EXPECT_TRUE(ark->IsInteractable()) << "the ark card opens from it";
  EXPECT_EQ(Screen().MapSelection(), site);
  EXPECT_NE(card->Find("Viewport/Content/StrategicTarget"), nullptr);
  EXPECT_NE(card->Find("Viewport/Content/StrategicLocation"), nullptr);
  EXPECT_NE(card->Find("PinnedActions/FrontierFocus"), nullptr) << "the close-up view is pinned below the rows";

  // Kept from before the card closes. Closing has to move the revision on, so that work begun for
  // this card can tell that the card is no longer the one shown.
  const int32_t revision = Screen().DetailsRevision();
  card->Find("CardHeader/FrontierBack")->GetComponent<Engine::UI::Button>()->OnClick().Raise();
  frames.Step(0.05);
  EXPECT_FALSE(card->ActiveSelf());
  EXPECT_EQ(card->FindChild("PinnedActions"), nullptr) << "clearing the card takes its pinned action";

  EXPECT_EQ(Screen().MapSelection(), nullptr);
  EXPECT_GT(Screen().DetailsRevision(), revision);

  // The kind is valid but no site carries this tag, so the lookup by tag fails and the card must
  // stay closed.
  WorldAtlasGraphic::Marker unknown;
  unknown.Kind = "site";
  unknown.Tag = "nowhere";
  Screen().SelectFrontierTarget(std::make_shared<WorldAtlasGraphic::Marker>(unknown));
  EXPECT_FALSE(card->ActiveSelf()) << "an unknown site does nothing";

  // While an action was pinned, the rows had to end above it. A card that pins nothing must get
  // the viewport's lower edge back at 10, or it would keep an empty band at its foot.
  Screen().BeginFrontierCard(std::string("NEXT"), 300);
  EXPECT_FLOAT_EQ(card->Find("Viewport")->GetComponent<Engine::UI::RectTransform>()->OffsetMin().y, 10)
      << "the rows reach down to the card's foot again";
}

TEST_F(FrontierScreenTest, TheLayersCardFiltersTheMapAndMovesTheView) {
  Start(false, true);
  OpenWorld();
  WorldAtlasGraphic* view = Screen().AtlasView();
  ASSERT_NE(view, nullptr);
  WorldAtlasGraphic::MarkerRef site;
  for (const auto& marker : view->Markers)
    if (marker && marker->Kind == "site") site = marker;
  ASSERT_NE(site, nullptr);
  struct Case {
    const char* control;
    float zoom;
    const char* filter;
    float zoomAfter;
  };
  // Sites are drawn from zoom 7, so choosing their layer at 5 moves in to 12, while 9 is already
  // close enough and stays. The other layers leave the zoom alone. FrontierSector and
  // FrontierLocal go to fixed zooms, 6 and 17, and leave the filter as it is.
  const Case cases[] = {
      {"FrontierFilter_site", 5, "site", 12},
      {"FrontierFilter_site", 9, "site", 9},
      {"FrontierFilter_fortress", 6, "fortress", 6},
      {"FrontierFilter_facility", 20, "facility", 20},
      {"FrontierFilter_all", 6, "all", 6},
      {"FrontierSector", 20, "all", 6},
      {"FrontierLocal", 8, "all", 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control) + " at " + std::to_string(c.zoom));
    // Each case starts from the same filter and centre, because the case before it may have
    // changed the filter.
    view->Filter = "all";
    view->Focus(400, 600, c.zoom);
    Screen().ShowFrontierLayers();
    GameObject* card = Screen().FrontierCard();
    ASSERT_TRUE(card && card->ActiveSelf());
    EXPECT_EQ(TextOf("FrontierChrome/FrontierTargetCard/CardHeader/CardTitle"), "HARİTA KATMANLARI");
    GameObject* control = ui.FindByName(c.control);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(ui.Click(*control));
    EXPECT_EQ(view->Filter, c.filter);
    EXPECT_FLOAT_EQ(view->Zoom(), c.zoomAfter);
    // A filter or view button changes what is shown and how near, never where the map looks.
    EXPECT_FLOAT_EQ(view->Centre().x, 400);
    EXPECT_FLOAT_EQ(view->Centre().y, 600);
    EXPECT_FALSE(card->ActiveSelf()) << "back to the plain map";
  }
  // Sites show only under their layer, from zoom 7.
  view->Filter = "site";
  view->Focus(400, 600, 12);
  EXPECT_TRUE(view->Visible(*site));
  view->Filter = "all";
  EXPECT_FALSE(view->Visible(*site));
}

TEST_F(FrontierScreenTest, FocusWorldLooksAtAMarkerWithEveryLayerAndOpensWhatATapOpens) {
  Start(true, true);
  std::vector<std::string> targets;
  int homePanels = 0;
  // Both hooks are replaced with recorders, so this test sees what would be opened without opening
  // a card or panel.
  Context().HooksOf<FrontierHooks>().SelectWorldTarget = [&targets](const std::string& tag) { targets.push_back(tag); };
  Context().HooksOf<FrontierHooks>().ShowHomePanel = [&homePanels] { ++homePanels; };
  OpenWorld();
  WorldAtlasGraphic* view = Screen().AtlasView();
  ASSERT_NE(view, nullptr);
  // The join sent on opening is still unanswered, so there is no colony to look for.
  Screen().FocusFrontierPlayer();
  EXPECT_EQ(homePanels, 1) << "no document yet: the home panel";
  EXPECT_TRUE(targets.empty());

  Core::TestWorldState state;
  Core::TestColony& bot = state.Colonies.emplace_back();
  bot.Id = "bot-1";
  bot.IsBot = true;
  bot.X = 700;
  bot.Y = 710;
  Core::TestColony& player = state.Colonies.emplace_back();
  player.Id = "c-7";
  player.X = 120;
  player.Y = 340;
  Client().SetHomeState(state, "c-7");
  // The filter and view are set away from the expected result, so that each of them has to be
  // changed by the focus itself.
  view->Filter = "site";
  view->Focus(300, 300, 20);
  // Nothing refreshed the markers after the document was set. The colony can be found only because
  // this call rebuilds them before it searches.
  Screen().FocusFrontierPlayer();
  EXPECT_EQ(targets, (std::vector<std::string>{"colony:c-7"})) << "its markers are made first";
  EXPECT_EQ(view->Filter, "all");
  EXPECT_FLOAT_EQ(view->Centre().x, 120);
  EXPECT_FLOAT_EQ(view->Centre().y, 340);
  EXPECT_FLOAT_EQ(view->Zoom(), 6);

  // The bot stands first in the document's colony list and is found under id 0.
  Screen().FocusWorld("bot", 0);
  EXPECT_EQ(targets.back(), "colony:bot-1");
  EXPECT_FLOAT_EQ(view->Centre().x, 700);
  EXPECT_FLOAT_EQ(view->Centre().y, 710);
  // Neither call matches: id 1 belongs to no bot marker, and no marker has the kind "test-player".
  // The view and the recorded targets must stay exactly as the last hit left them.
  Screen().FocusWorld("bot", 1);
  Screen().FocusWorld("test-player", 0);
  EXPECT_EQ(targets.size(), 2u) << "no marker of that kind and id: nothing";
  EXPECT_FLOAT_EQ(view->Centre().x, 700);
  EXPECT_EQ(homePanels, 1);
}

TEST_F(FrontierScreenTest, AColonyMarkerOpensTheWorldTargetCardInTheFrontiersCard) {
  Start(true, true);
  OpenWorld();
  WorldAtlasGraphic* view = Screen().AtlasView();
  ASSERT_NE(view, nullptr);
  std::vector<int32_t> colonies;
  // Takes the place of the home colony's drawing and records the index it is given, so the
  // hand-off can be checked without that panel.
  Context().HooksOf<FrontierHooks>().DrawHomeColony = [&](int32_t index) { colonies.push_back(index); };
  auto colony = std::make_shared<WorldAtlasGraphic::Marker>();
  colony->Kind = "bot";
  colony->Tag = "colony:bot-3";
  colony->Id = 3;
  colony->Name = "Orion";
  colony->Level = 4;
  // The fractions show how the card writes a position: 120.7 becomes "X:120", cut off and not
  // rounded up to 121.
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
  // The marker's id, 3, is what is handed on as the colony's index.
  EXPECT_EQ(colonies, (std::vector<int32_t>{3}));
  // The selection is kept by the local map's feature although the card is drawn on the frontier,
  // because both maps share this target card.
  EXPECT_EQ(hud.hud->Feature<LegacyWorldMap>().MapSelection(), colony);

  // This back button is one of the card's own rows, apart from the one in the header. Opened over
  // the frontier, it must return to the frontier and not open the local map.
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
  // The sheet takes the modal's place, which leaves the screen's handles to its view, chrome and
  // card without live objects.
  hud.hud->Sheets().OpenSheet("Captains");
  frames.Step(0.05);
  EXPECT_FALSE(Screen().FrontierFullscreen());
  EXPECT_EQ(Screen().AtlasView(), nullptr);
  // A refresh can still be called after the screen has closed, so each of these has to notice the
  // missing objects and return quietly.
  EXPECT_NO_THROW(Screen().RefreshFrontierChrome());
  EXPECT_NO_THROW(Screen().RefreshFrontierLiveMarkers());
  EXPECT_NO_THROW(Screen().BeginFrontierCard(std::string("X"), 300));
}

TEST_F(FrontierScreenTest, AFailureIsBadgedOnlyToTheSignInThatSawIt) {
  Start(true, true);
  OpenWorld();
  // Recording returns the text to store as the error. The badge depends on that stored error and
  // on the identity noted at this moment.
  const std::string message = Screen().RecordFrontierFailure208("boom", FrontierFailure208::Connection);
  Client().SetHomeError(message);
  EXPECT_EQ(Screen().FrontierFailureBadge208(), "Connection lost");
  Screen().RefreshFrontierChrome();
  EXPECT_EQ(TextOf("FrontierChrome/WorldConnection/Status"), "Connection lost");
  ++hud.client.credentialGeneration;  // signed in again
  // The error itself is still set, so a badge remains; it only falls back to the neutral wording
  // that says nothing about the kind.
  EXPECT_EQ(Screen().FrontierFailureBadge208(), "Action notice");
}

// A poll that fails through the shared-world road badges its kind in the connection line, but
// only while the identity that saw it is current.
TEST_F(FrontierScreenTest, APollFailureIsBadgedByKindToTheIdentityThatSawIt) {
  struct Failure {
    Server::WebResponse response;
    const char* badge;
  };
  // The kind follows from the answer: 400 is a refusal, no answer at all is a lost connection, and
  // 503 leaves open whether the request took effect. 404 gets the neutral badge from the start, so
  // for that row a change of identity makes no visible difference.
  const Failure failures[] = {
      {Echoed(400, "Geçersiz istek."), "Action rejected"},
      {NoAnswer(Server::WebOutcome::ConnectionFailed), "Connection lost"},
      {Echoed(503, "{}"), "Result unconfirmed"},
      {Echoed(404, "{}"), "Action notice"},
  };
  struct Change {
    const char* what;
    std::function<void(Testing::FakeArenaRemoteClient&)> apply;
    bool keepsBadge;
  };
  // Generation, player and server address each change alone, since any one of them is enough to
  // make it a different identity. The first row changes nothing and shows that a refresh by itself
  // keeps the badge.
  const Change changes[] = {
      {"nothing changed", [](Testing::FakeArenaRemoteClient&) {}, true},
      {"signed in again", [](Testing::FakeArenaRemoteClient& c) { ++c.credentialGeneration; }, false},
      {"another player", [](Testing::FakeArenaRemoteClient& c) { c.connection.PlayerId = "p-2"; }, false},
      {"another server",
       [](Testing::FakeArenaRemoteClient& c) { c.connection.Url = "https://world-other.quarn.invalid"; }, false},
  };
  for (const Failure& failure : failures) {
    for (const Change& change : changes) {
      SCOPED_TRACE(std::string(failure.badge) + ", " + change.what);
      Start(true, true);
      OpenWorld();
      ASSERT_EQ(transport.Requests().size(), 1u);
      ASSERT_TRUE(transport.AnswerNext(failure.response));
      frames.StepFrames(2, 0.02);
      ASSERT_TRUE(Client().HomeError());
      EXPECT_EQ(TextOf("FrontierChrome/WorldConnection/Status"), failure.badge);
      change.apply(hud.client);
      // The identity changed without any event to the screen, so the line keeps its old text until
      // the chrome is redrawn.
      Screen().RefreshFrontierChrome();
      EXPECT_EQ(TextOf("FrontierChrome/WorldConnection/Status"), change.keepsBadge ? failure.badge : "Action notice");

      hud.End(frames);
      if (hud.session) Engine::Object::Destroy(&hud.session->GetGameObject());
      frames.Step(0.02);
      hud.hud = nullptr;
      hud.session = nullptr;
      // The changes above altered the client itself, so it is replaced too; otherwise the next
      // combination would begin with an altered identity or a moved generation.
      hud.client = Testing::FakeArenaRemoteClient();
      transport = Testing::ScriptedWebTransport();
    }
  }
}

TEST_F(FrontierScreenTest, TheMapButtonOpensTheMiniMapCardWhoseTapGoesThere) {
  Start(true, true);
  OpenWorld();
  GameObject* button = hud.hud->Sheets().Modal()->Find("FrontierChrome/FrontierOverview");
  ASSERT_NE(button, nullptr);
  // The event is raised directly, which does not depend on the button being visible; at the
  // opening zoom of 22 it is meant to be hidden.
  button->GetComponent<Engine::UI::Button>()->OnClick().Raise();
  frames.Step(0.05);
  GameObject* card = Screen().FrontierCard();
  ASSERT_TRUE(card && card->ActiveSelf());
  EXPECT_EQ(TextOf("FrontierChrome/FrontierTargetCard/CardHeader/CardTitle"), "MINIMAP");
  GameObject* map = card->Find("Viewport/Content/AtlasSquare/StrategicMap");
  ASSERT_NE(map, nullptr);
  auto* mini = map->GetComponent<WorldMiniMap>();
  ASSERT_TRUE(mini && mini->Selected);
  // Stands in for a tap on the mini-map and passes world coordinates. The card closes and the view
  // moves within the call, so no frame is needed before the checks.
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
  // The view holds the block check as a callback. It is tested for being set before it is called
  // below.
  ASSERT_TRUE(view && view->InputBlocked);
  struct Case {
    bool chat;
    bool drawer;
    bool game;
    bool blocked;
  };
  // Each condition is switched on alone, which proves that any one of them blocks taps, and the
  // first row that none does when all are off.
  for (const Case& c : {Case{false, false, false, false}, Case{true, false, false, true},
                        Case{false, true, false, true}, Case{false, false, true, true}}) {
    // The case is captured by value because the hook stays installed after this pass of the loop,
    // when a reference to `c` would dangle.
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
  // 200 steps of 0.25 s make 50 s. The 48 steps after that add 12 s, which brings the total to 62
  // s and just past the minute.
  frames.StepFrames(200, 0.25);  // 50 s: not yet
  EXPECT_EQ(transport.Requests().size(), 1u);
  frames.StepFrames(48, 0.25);  // past 60 s
  ASSERT_EQ(transport.Requests().size(), 2u);
  EXPECT_EQ(Operation(1), "state") << "with a document the poll asks for the state";
}

TEST_F(FrontierScreenTest, NothingPollsWhileTheEntryGateHoldsPlay) {
  Start(true, true);
  // The gate is not handed to the HUD anywhere: that it exists is enough to hold play until Admit
  // is called. It is created before the map opens so that the opening poll is held as well.
  auto gate = std::make_unique<Account::AccountEntryGate>();
  OpenWorld();
  frames.StepFrames(8, 0.25);
  EXPECT_TRUE(transport.Requests().empty()) << "neither the opening nor the refresh polls";
  gate->Admit();
  frames.StepFrames(2, 0.25);
  // One request and not several: the polls skipped while waiting are not made up for. It is still
  // a join, because no document came in meanwhile.
  ASSERT_EQ(transport.Requests().size(), 1u);
  EXPECT_EQ(Operation(0), "join");
}

// The regular poll comes a minute after the last request ended; a lapse brings one forward,
// spaced 5 s apart, 30 s while an error shows, until the world has settled past it.
TEST_F(FrontierScreenTest, ALapsedSpawnBringsAPollForwardUntilTheWorldSettlesPastIt) {
  constexpr int64_t S = 10'000;
  // Lapses 20 s into the first document: T + 120 for the field, the idle time for the creature.
  const std::pair<const char*, std::string> lapses[] = {
      {"an emptied field", EmptiedField(S - 100)},
      {"a searched creature", SearchedCreature(S + 20)},
  };
  for (const auto& [what, spawn] : lapses) {
    SCOPED_TRACE(what);
    Start(true, true);
    OpenWorld();
    const std::vector<Sent> first = Drive(Now() + 0.5, {Echoed(200, SettledReply(S, spawn))});
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].operation, "join");
    ASSERT_TRUE(Client().HomeState());
    // The document's settled time S corresponds to this moment on the local clock, so the lapse at
    // S + 20 is due 20 s after it. All later times are measured from here.
    const double observed = Client().HomeStateObservedAt();

    // Two failures, a world settled at S + 24 (still short of the lapse's 5 s grace), then one
    // settled past it.
    const std::vector<Sent> sent =
        Drive(observed + 150, {Echoed(500, "{}"), Echoed(500, "{}"), Echoed(200, SettledReply(S + 24, spawn)),
                               Echoed(200, SettledReply(S + 40, spawn)), Echoed(200, SettledReply(S + 100, spawn))});
    std::vector<double> after;
    for (const Sent& each : sent) after.push_back(each.at - observed);
    // Exactly five in 150 s also rules out extra polls between the ones whose times are checked
    // below.
    ASSERT_EQ(after.size(), 5u) << ::testing::PrintToString(after);
    // The tolerance covers the quarter-second steps and the refresh that notices the poll is due;
    // a poll can be late by them.
    EXPECT_NEAR(after[0], 20, 0.55) << "the lapse";
    EXPECT_NEAR(after[1], 25, 0.55) << "5 s on: the poll before it saw no error";
    EXPECT_NEAR(after[2], 55, 0.55) << "30 s on: an error showed";
    // The spacing depends on whether an error showed when the last poll went out. The one at 55 s
    // was sent with an error showing, so the next waits 30 s even though its own answer succeeded.
    EXPECT_NEAR(after[3], 85, 0.55) << "30 s on again; this one succeeds";
    EXPECT_NEAR(after[4], 145.5, 0.8) << "settled past the lapse: only the regular poll, a minute on";
    for (const Sent& each : sent) EXPECT_EQ(each.operation, "state");
    EXPECT_FALSE(Client().HomeError());

    hud.End(frames);
    if (hud.session) Engine::Object::Destroy(&hud.session->GetGameObject());
    frames.Step(0.02);
    hud.hud = nullptr;
    hud.session = nullptr;
    transport = Testing::ScriptedWebTransport();
    // The new transport counts its requests from 0, so Drive has to start from 0 again as well.
    handled = 0;
  }
}

TEST_F(FrontierScreenTest, ASheetOpenedFromTheMapGoesBackToTheSameViewAndColonyCloses) {
  Start(true, true);
  // The HUD's world button, as the menu family fills it.
  Context().HooksOf<SheetHostHooks>().OpenWorld = [this] { Context().HooksOf<ReopenHooks>().ShowWorldMap(); };
  OpenWorld();
  // Differs from the opening view in both place and zoom, so a plain reopening could not pass for
  // a return to the same view.
  Screen().AtlasView()->Focus(321, 654, 12);
  // FromWorld wraps the opening, so that stepping back leads to the map the sheet was opened from.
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
  // Unlike BackSheet, this navigation entry leaves no modal behind: the player is back in the
  // colony itself.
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
    // No answer has been queued, so the join is still waiting and this picture shows the neutral
    // chrome. The language is part of the name, so the second pass does not overwrite the first.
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
    // Lets the card lay itself out before the picture is taken. The 0.3 s steps are long enough
    // for the HUD's quarter-second refresh to run as well.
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
