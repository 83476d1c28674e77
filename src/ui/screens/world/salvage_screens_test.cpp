/*
 * Runs the salvage cards inside a whole offline HUD and checks what the player would read and what
 * would be sent. Start brings the HUD up, joins the frontier and publishes a small shared world; a
 * test then opens a card through the hooks, taps buttons by name and reads the rows back as text.
 * Salvage commands wait in the fake server client until AnswerCommand ends them, and shared-world
 * requests wait in the scripted transport, so a test can change the world, the account or the card
 * while an answer is still due. A change made to the document is followed by Publish.
 */
#include "ui/screens/world/salvage_screens.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "colony_link/colony_world_link.h"
#include "core/save/fleet_save_data.h"
#include "core/save/test_world_state.h"
#include "economy/wallet/flux_service.h"
#include "engine/core/game_object.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "engine/text/culture.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "fleets/salvage_service.h"
#include "server/arena_credential_store.h"
#include "server/salvage_client_207.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/scripted_web_transport.h"
#include "testing/server_colony_economy_seam.h"
#include "testing/ui_driver.h"
#include "ui/hud/hooks/frontier_hooks.h"
#include "ui/hud/hooks/hub_hooks.h"
#include "ui/hud/hooks/reopen_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/hud/shared_world/shared_world_test_support.h"
#include "ui/kit/ui_format.h"
#include "ui/screens/world/frontier_screen.h"
#include "ui/screens/world/world_atlas_graphic.h"
#include "ui/screens/world/world_screens.h"

namespace QuarnHalvane::UI {
namespace {

namespace Json = Engine::Json;
using Engine::GameObject;
using SharedWorldTest::Echoed;
using SharedWorldTest::FakeAccounts;

// The shared world's own time. Debris times are set relative to it, so a field that expires at
// Settled + 3600 shows 3600 seconds remaining whatever the real clock says.
constexpr int64_t Settled = 1'800'000'000;
constexpr const char* DiscardId = "0123456789abcdef0123456789abcdef";

// Makes a field that is live at Settled: spawned 100 seconds before it, expiring an hour after.
// The position is packed as x + y * 1000, so (110, 100) becomes 100110 and the card reads back
// X:110 Y:100; x has to stay within 0 to 999 or it would spill into y.
Core::DebrisFieldSaveData Field(int32_t id, int32_t x, int32_t y) {
  Core::DebrisFieldSaveData field;
  field.Id = id;
  field.Packed = x + y * 1000;
  field.SpawnedAt = Settled - 100;
  field.ExpiresAt = Settled + 3600;
  field.RemainingMetal = 1200;
  field.RemainingIonex = 40;
  field.RemainingCrystal = 5;
  return field;
}

// The HUD's world family signed in as "p-1" to a server that speaks salvage, its colony at
// (100, 100) in the shared world with two debris fields and a far one listed first; march slot 1
// carries Salvagers, slot 2 raiders.
class SalvageScreensTest : public ::testing::Test {
 public:
  // The HUD is not started here but in Start, so that one test can go through several Start and
  // Stop rounds, one for each case of its table.
  SalvageScreensTest() : hud(WorldScreens::Rows()) {
    Server::ArenaCredentialStore::Install();
    Engine::Log::SetEchoToStderr(false);
  }
  // Closes the HUD also when a failed ASSERT has left the test body early. Tests that end with
  // their own Stop reach it a second time here, so closing has to bear being repeated.
  ~SalvageScreensTest() override { Stop(); }

  void Stop() { hud.Close(frames); }

  // Brings everything to the same starting point, as the cases of one table spoil the world, the
  // connection and the fleets in turn. A failed ASSERT in here returns from Start alone; the test
  // body carries on after it.
  void Start(bool english = true) {
    ASSERT_TRUE(hud.StartHud(frames, english));
    Client().SetTransport(&transport);
    Client().SetAccounts(&accounts);
    // The fake client outlives one start: it begins each one as new.
    hud.client.connection = Server::ArenaConnection();
    // A refusal left over from the case before would otherwise show as the feedback line of the
    // next card.
    hud.client.error.reset();
    // Tests count the commands from zero and look at index 0, also after a second Start.
    hud.client.colonyCommands.clear();
    // Taken by reference after the connection was replaced above, so the values below go into the
    // new one.
    Server::ArenaConnection& connection = hud.client.connection;
    connection.Url = std::string(SharedWorldTest::PlayerBase);
    connection.PlayerId = "p-1";
    connection.SetBearer(SharedWorldTest::PlayerToken);
    // Protocol 1 is what the cards accept as a server that speaks salvage; the access test puts 2
    // here and gets the compatibility notice.
    connection.WorldCheckpoint = Json::Parse(R"({"Salvage207":{"Protocol":1}})").Value;
    hud.client.configured = true;
    // A new generation stands for new credentials: a guard taken before this point no longer
    // holds.
    ++hud.client.credentialGeneration;
    // With a request id present, a command that ends without an error counts as confirmed. The
    // sending test clears it to reach the "not confirmed yet" text.
    hud.client.lastColonyRequestId = "done";

    Core::FleetSaveData& fleet = *hud.session->Fleet();
    // Slots count from 0 here and from 1 on the cards, so Slots.at(0) is shown as "Fleet 1". The
    // slots beyond these two are not set up here, and the third one reads as not ready at the
    // colony.
    fleet.Slots.at(0).State = Core::FleetSlotState::Allocated;
    fleet.Slots.at(0).Entries = {{"Unit_Salvager", 1, 6, 2, std::nullopt}};
    fleet.Slots.at(1).State = Core::FleetSlotState::Allocated;
    fleet.Slots.at(1).Entries = {{"Unit_Raider", 1, 6, 0, std::nullopt}};
    Economy::FluxService& flux = *hud.session->Flux();
    // A dispatch costs FluxCost, 10, so 20 more keeps flux from being what blocks a card unless a
    // case spends it.
    flux.Refund(20);

    // The frontier opens and joins; its answer is replaced by the document of the test.
    transport.Script(Echoed(200, R"({"State":{"SettledAt":1},"ColonyId":"p-1"})"));
    // Opening the map sends the join request, so its answer has to be scripted before this line.
    // The frames after it let that answer land first; coming later, it would replace the document
    // published at the end of Start.
    Context().HooksOf<ReopenHooks>().ShowWorldMap();
    frames.StepFrames(3, 0.02);
    ASSERT_TRUE(Frontier().FrontierFullscreen());
    // The parts of the document that cases change are filled anew on each start, since the fixture
    // keeps one document for the whole test.
    document.LayoutVersion = 4;
    document.SettledAt = Settled;
    Core::TestColony player;
    player.Id = "p-1";
    player.Name = "<b>Ayla</b>";
    player.X = 100;
    player.Y = 100;
    // The colony has to carry the same link profile as the session, or the cards refuse access and
    // ask the player to connect.
    player.LinkedProfile = hud.session->ColonyLink()->State().Profile;
    document.Colonies = {player};
    // The order is deliberate. From the colony at (100, 100) field 1 is 10 away, field 2 is 30
    // away and field 3 is 800 off on both axes, so the nearest-first list differs from the stored
    // one. Cases that erase or change index 1 mean the field with Id 1.
    document.Debris.Fields = {Field(3, 900, 900), Field(1, 110, 100), Field(2, 100, 130)};
    Publish();
  }
  // Gives the client the document as the home state of colony "p-1". Calling it also makes "p-1"
  // the home colony again, which matters to a case that has signed in another one.
  void Publish() { Client().SetHomeState(document, "p-1"); }

  SharedWorldClient& Client() { return hud.hud->SharedWorld(); }
  HudContext& Context() { return hud.hud->Context(); }
  FrontierScreen& Frontier() { return hud.hud->Feature<FrontierScreen>(); }
  SalvageScreens& Salvage() { return hud.hud->Feature<SalvageScreens>(); }
  FrontierHooks& Hooks() { return Context().HooksOf<FrontierHooks>(); }
  // Builds the target from the document as it is at the call, so a target for a field that a case
  // is about to erase must be taken first; afterwards this throws and the test fails. Empty
  // entries in the field list are passed over.
  Server::SalvageTarget207 Target(int32_t id) const {
    for (const auto& field : document.Debris.Fields)
      if (field && field->Id == id) return Server::SalvageTarget207(document.LayoutVersion, *field);
    throw std::logic_error("no such field");
  }

  // Ends the salvage command in flight with the answer given; the HUD's own requests posted
  // before it end first, as a server answers in order.
  void AnswerCommand(std::optional<std::string> failure = std::nullopt) {
    while (hud.client.InFlight() > 0) {
      // The requests in flight are the last ones posted, so the oldest unanswered one sits at
      // posted size minus in-flight count: with 5 posted and 2 in flight that is index 3. Requests
      // other than salvage end without an error, and the given failure goes to the first salvage
      // command reached.
      const size_t next = hud.client.posted.size() - static_cast<size_t>(hud.client.InFlight());
      const bool salvage = hud.client.posted[next] == "salvage";
      hud.client.AnswerNext(salvage ? failure : std::nullopt);
      if (salvage) break;
    }
    // The answer is taken up by a routine, which needs frames to run on and redraw the card.
    frames.StepFrames(2, 0.02);
  }

  // Searches the scrolled rows first and the pinned footer second, so callers need not know where
  // a button sits. Where several rows share a name, as the notices do, it gives the first one
  // found. Header buttons are in neither place and are reached by their path.
  GameObject* Find(const std::string& name) {
    GameObject* card = Frontier().FrontierCard();
    if (!card) return nullptr;
    if (GameObject* found = card->Find("Viewport/Content/" + name)) return found;
    return card->Find("PinnedActions/" + name);
  }
  // Null means that the card does not offer the button at all, which tests tell apart from a
  // button that is there but disabled.
  Engine::UI::Button* ButtonOf(const std::string& name) {
    GameObject* found = Find(name);
    return found ? found->GetComponent<Engine::UI::Button>() : nullptr;
  }
  // Acts as a player could: a button that is absent or disabled is not clicked and gives false.
  // The click itself may redraw the card, so a button pointer fetched before a tap should be
  // looked up again afterwards.
  bool Tap(const std::string& name) {
    Engine::UI::Button* button = ButtonOf(name);
    if (!button || !button->IsInteractable()) return false;
    button->OnClick().Raise();
    frames.Step(0.02);
    return true;
  }
  std::string Caption(const std::string& name) {
    Engine::UI::Button* button = ButtonOf(name);
    Engine::UI::Text* caption = nullptr;
    if (button)
      if (GameObject* child = button->GetGameObject().FindChild("Caption"))
        caption = child->GetComponent<Engine::UI::Text>();
    return caption ? caption->GetText() : "<none>";
  }
  std::string Title() {
    GameObject* card = Frontier().FrontierCard();
    GameObject* title = card ? card->Find("CardHeader/CardTitle") : nullptr;
    return title ? title->GetComponent<Engine::UI::Text>()->GetText() : "<none>";
  }
  // The card's rows, in order: a notice's message, a button's caption, the header's texts.
  std::vector<std::string> Rows() {
    std::vector<std::string> texts;
    GameObject* card = Frontier().FrontierCard();
    GameObject* content = card ? card->Find("Viewport/Content") : nullptr;
    if (!content) return texts;
    for (size_t i = 0; i < content->ChildCount(); ++i) {
      GameObject* row = content->Child(i);
      // Hidden rows are left out, as the player does not see them. A row with several texts adds
      // one entry for each.
      if (!row || !row->ActiveSelf()) continue;
      for (const std::string& text : ui.TextsOf(*row)) texts.push_back(text);
    }
    return texts;
  }
  // Compares whole texts, so a notice of two lines has to be given with its line break.
  bool Shows(const std::string& text) {
    for (const std::string& row : Rows())
      if (row == text) return true;
    return false;
  }
  // The debris line and the feedback line of the salvage fleet card.
  std::string Line(size_t index) {
    GameObject* content = Frontier().FrontierCard()->Find("Viewport/Content");
    std::vector<GameObject*> notices;
    for (size_t i = 0; i < content->ChildCount(); ++i)
      if (GameObject* row = content->Child(i); row && row->ActiveSelf() && row->Name() == "Notice")
        notices.push_back(row);
    if (notices.size() <= index + 1) return "<none>";
    return notices[index + 1]->FindChild("Message")->GetComponent<Engine::UI::Text>()->GetText();
  }

  // Declared first, so it is built before the members that use it (accounts takes its client) and
  // destroyed after them. The HUD holds pointers to the transport and the accounts, which is why
  // the fixture's destructor closes it while they still exist.
  Testing::OfflineHud hud;
  Testing::FrameDriver frames;
  Testing::UiDriver ui{frames};
  Testing::ScriptedWebTransport transport;
  FakeAccounts accounts{hud.client};
  Core::TestWorldState document;
};

TEST_F(SalvageScreensTest, TheDebrisListShowsLiveFieldsNearestFirstAndATapAimsTheMapAndOpensTheFleetCard) {
  Start();
  Hooks().ShowSalvageTargets207();
  EXPECT_EQ(Title(), "DEBRIS RECOVERY");
  const std::vector<std::string> rows = Rows();
  const std::vector<std::string> expected = {
      "Debris is public. The first fleet to arrive collects from the live remainder.",
      "Debris · X:110 Y:100",
      "Debris · X:100 Y:130",
      "Debris · X:900 Y:900",
      "Refresh state",
      "My salvage missions"};
  EXPECT_EQ(rows, expected);

  WorldAtlasGraphic* view = Frontier().AtlasView();
  ASSERT_NE(view, nullptr);
  // Set to something other than "all", so that the tap's reset of the filter can be seen.
  view->Filter = "resource";
  ASSERT_TRUE(Tap("SalvageTarget2"));
  EXPECT_EQ(view->Filter, "all");
  // The map is aimed at the middle of the field's cell: (100, 130) plus half a cell each way.
  EXPECT_FLOAT_EQ(view->Centre().x, 100.5f);
  EXPECT_FLOAT_EQ(view->Centre().y, 130.5f);
  EXPECT_FLOAT_EQ(view->Zoom(), 22);
  EXPECT_EQ(Title(), "SALVAGE FLEET");
  GameObject* header = Find("DispatchTarget184");
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(ui.TextsOf(*header), (std::vector<std::string>{"Debris", "X: 100   Y: 130"}));

  // Without a search card the list's back leads to the map.
  Hooks().ShowSalvageTargets207();
  // The back button sits in the card's header, where Tap does not look, so its click is raised
  // directly.
  Frontier().FrontierCard()->Find("CardHeader/FrontierBack")->GetComponent<Engine::UI::Button>()->OnClick().Raise();
  frames.Step(0.02);
  EXPECT_FALSE(Frontier().FrontierCard()->ActiveSelf());
  // Once a search hook is set, the same back button calls it instead of closing the card; the
  // count shows that it runs exactly once.
  int searches = 0;
  Hooks().ShowFrontierSearch = [&searches] { ++searches; };
  Hooks().ShowSalvageTargets207();
  Frontier().FrontierCard()->Find("CardHeader/FrontierBack")->GetComponent<Engine::UI::Button>()->OnClick().Raise();
  EXPECT_EQ(searches, 1);
}

TEST_F(SalvageScreensTest, TheListSaysWhyAccessIsRefusedAndWhenNoDebrisIsLive) {
  struct Case {
    const char* what;
    std::function<void(SalvageScreensTest&)> change;
    const char* notice;
  };
  const char* connect = "Connect the current shared world for this account and server.";
  const Case cases[] = {
      {"another colony link", [](SalvageScreensTest& t) { t.document.Colonies[0].LinkedProfile = "other"; }, connect},
      {"another account's colony",
       [](SalvageScreensTest& t) {
         // The colony is renamed and published under its new id, so the home colony is no longer
         // the "p-1" that is signed in.
         t.document.Colonies[0].Id = "p-2";
         t.Client().SetHomeState(t.document, "p-2");
       },
       connect},
      {"a server without salvage",
       [](SalvageScreensTest& t) {
         t.hud.client.connection.WorldCheckpoint = Json::Parse(R"({"Salvage207":{"Protocol":2}})").Value;
       },
       Server::SalvageClient207::Compatibility},
      {"an unconfigured client", [](SalvageScreensTest& t) { t.hud.client.configured = false; }, connect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    c.change(*this);
    // Puts the case's change before the client. The case that published "p-2" itself is skipped,
    // because Publish would make "p-1" the home colony again and undo it.
    if (Client().HomeColonyId() == "p-1") Publish();
    Hooks().ShowSalvageTargets207();
    EXPECT_TRUE(Shows(c.notice));
    Stop();
  }
  Start();
  // One second before the world's own time, so all three fields have run out although they are
  // still in the document.
  for (auto& field : document.Debris.Fields) field->ExpiresAt = Settled - 1;
  Publish();
  Hooks().ShowSalvageTargets207();
  EXPECT_TRUE(Shows("No live debris in the current world snapshot."));
  EXPECT_EQ(ButtonOf("SalvageTarget1"), nullptr);
}

TEST_F(SalvageScreensTest, TheFleetCardPicksTheFirstFitFleetAndShowsTheFieldTheSlotsAndWhetherItCanSend) {
  Start();
  // The expected amounts are written with a comma for thousands, as in 1,200, so the number format
  // is fixed to US English here.
  Engine::ScopedCulture culture(Engine::Culture::EnUS);
  Hooks().ShowSalvageDispatch207(Target(1).Key());
  EXPECT_EQ(Title(), "SALVAGE FLEET");
  EXPECT_EQ(Line(0), "Metal 1,200 · Ionex 40 · Crystal 5\nTime remaining: " + UiFormat::Duration(3600));
  EXPECT_EQ(Line(1), "Fleet ready. Debris may change before arrival.");
  // Asked of the salvage service, so the caption below is checked against the same figure and not
  // against a number written into the test.
  const int32_t capacity = hud.session->Salvage()->CapacityOf(0);
  ASSERT_GE(capacity, 1) << "six healthy and two damaged Salvagers carry something";
  EXPECT_EQ(Caption("SalvageFleet0"), "✓ Fleet 1 · Capacity " + Engine::FormatNumber(capacity, "N0"));
  EXPECT_EQ(Caption("SalvageFleet1"), "Fleet 2 · A fleet with at least one Salvager is required.");
  EXPECT_EQ(Caption("SalvageFleet2"), "Fleet 3 · Select a fleet that is ready at the colony.");
  EXPECT_TRUE(ButtonOf("SalvageSend207")->IsInteractable());
  EXPECT_TRUE(ButtonOf("SalvageEdit207")->IsInteractable());
  // Nothing is pending on the fresh connection, so the card has no result to verify.
  EXPECT_EQ(ButtonOf("SalvagePending207"), nullptr);

  // The player picks the raiders: the card says why they cannot go.
  ASSERT_TRUE(Tap("SalvageFleet1"));
  EXPECT_EQ(Caption("SalvageFleet1"), "✓ Fleet 2 · A fleet with at least one Salvager is required.");
  EXPECT_EQ(Line(1), "A fleet with at least one Salvager is required.");
  EXPECT_FALSE(ButtonOf("SalvageSend207")->IsInteractable());

  // An unknown key opens the card without a target.
  Hooks().ShowSalvageDispatch207("salvage:4:99:1:2:3");
  // The card opens all the same, with its header saying that the target is gone and the send
  // button disabled.
  EXPECT_EQ(ui.TextsOf(*Find("DispatchTarget184")), (std::vector<std::string>{"Debris", "Target no longer exists"}));
  EXPECT_EQ(Line(0), "Debris target is no longer available.");
  EXPECT_FALSE(ButtonOf("SalvageSend207")->IsInteractable());
}

TEST_F(SalvageScreensTest, EachBlockKeepsTheFooterDisabledAndSaysWhatToDo) {
  // feedback is what Line(1) must read after the change and debris what Line(0) must read: the
  // field's amounts while it is live, or the notice that it is gone.
  struct Case {
    const char* what;
    std::function<void(SalvageScreensTest&)> change;
    std::string feedback;
    std::string debris;
  };
  const std::string live = "Metal 1,200 · Ionex 40 · Crystal 5\nTime remaining: " + UiFormat::Duration(3600);
  const std::vector<Case> cases = {
      {"9 Flux",
       [](SalvageScreensTest& t) {
         // Spends whatever is above 9, which leaves the balance one short of the cost of 10.
         Economy::FluxService& flux = *t.hud.session->Flux();
         flux.TrySpend(flux.Balance() - 9);
       },
       "10 Flux required.", live},
      {"the field vanished",
       [](SalvageScreensTest& t) {
         t.document.Debris.Fields.erase(t.document.Debris.Fields.begin() + 1);
         t.Publish();
       },
       "The debris target changed, ran out or expired. Select it again.", "Debris target is no longer available."},
      {"the field respawned in its place",
       [](SalvageScreensTest& t) {
         // The id and place stay the same, yet a field that expires 60 seconds later counts as
         // another field, so the card lets its old target go.
         t.document.Debris.Fields[1]->ExpiresAt += 60;
         t.Publish();
       },
       "The debris target changed, ran out or expired. Select it again.", "Debris target is no longer available."},
      {"a colony command waits",
       [](SalvageScreensTest& t) {
         // An upgrade waits here, not a salvage: a pending colony command of any kind holds the
         // dispatch back.
         t.hud.client.connection.PendingColony = Json::Parse(R"({"action":"upgrade"})").Value;
       },
       "Verify the pending colony operation.", live},
      {"the Salvagers came home with cargo",
       [](SalvageScreensTest& t) {
         t.hud.session->Fleet()->Slots.at(0).Cargo = Core::FleetCargo{5, 0, 0, 0};
       },
       "The fleet is still carrying cargo.", live},
      {"a server refusal", [](SalvageScreensTest& t) { t.hud.client.error = "Sunucu: hayır"; }, "Sunucu: hayır", live},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    Engine::ScopedCulture culture(Engine::Culture::EnUS);
    Hooks().ShowSalvageDispatch207(Target(1).Key());
    ASSERT_TRUE(ButtonOf("SalvageSend207")->IsInteractable());
    c.change(*this);
    // The first call gives the open card's refresh function and the second pair of brackets runs
    // it. The card is brought up to date in place, keeping the target it was opened with, which
    // opening it again would look up afresh.
    Context().Sheets().RefreshDetails()();
    EXPECT_EQ(Line(1), c.feedback);
    EXPECT_EQ(Line(0), c.debris);
    // The server's refusal is a text to show, not a block of its own, so nothing is claimed about
    // the button in that case.
    if (c.feedback != "Sunucu: hayır") EXPECT_FALSE(ButtonOf("SalvageSend207")->IsInteractable());
    Stop();
  }

  // With no fleet fit for salvage no slot is chosen; the Turkish card words it as the rules do.
  Start(false);
  // Both allocated fleets now hold raiders alone, so the card finds no slot to choose by itself.
  hud.session->Fleet()->Slots.at(0).Entries = {{"Unit_Raider", 1, 6, 0, std::nullopt}};
  Hooks().ShowSalvageDispatch207(Target(1).Key());
  EXPECT_EQ(Line(1), Server::SalvageClient207::FleetNotReady);
  // rfind from position 0 matches at the very start, so this says that the caption does not begin
  // with the tick of a chosen fleet.
  EXPECT_EQ(Caption("SalvageFleet0").rfind("✓", 0), std::string::npos);
  EXPECT_FALSE(ButtonOf("SalvageEdit207")->IsInteractable());
}

TEST_F(SalvageScreensTest, SendingStoresTheDispatchForTheFieldAndSlotThenOpensTheMissions) {
  Start();
  Hooks().ShowSalvageDispatch207(Target(1).Key());
  ASSERT_TRUE(Tap("SalvageSend207"));
  ASSERT_EQ(hud.client.colonyCommands.size(), 1u);
  const auto& sent = hud.client.colonyCommands[0];
  EXPECT_EQ(sent.action, "dispatch");
  EXPECT_EQ(sent.operation, "salvage");
  // The command carries a check to be asked again just before it leaves; what that check refuses
  // has its own test below.
  EXPECT_TRUE(sent.intentCheck);
  EXPECT_EQ(Json::WriteCompact(sent.values), Json::WriteCompact(Target(1).Values(0)));
  // The fake client keeps the command unanswered until AnswerCommand, so the card stays busy for
  // the checks that follow.
  EXPECT_TRUE(Salvage().SalvageUiBusy207());
  Context().Sheets().RefreshDetails()();
  EXPECT_FALSE(ButtonOf("SalvageSend207")->IsInteractable()) << "one salvage action at a time";
  EXPECT_FALSE(ButtonOf("SalvageFleet0")->IsInteractable());
  // A second tap while the first runs sends nothing.
  ButtonOf("SalvageSend207")->OnClick().Raise();
  // The click was raised without Tap and its test for a disabled button, so the unchanged count
  // does not rest on Tap having refused.
  EXPECT_EQ(hud.client.colonyCommands.size(), 1u);

  AnswerCommand();
  EXPECT_FALSE(Salvage().SalvageUiBusy207());
  EXPECT_EQ(Title(), "SALVAGE MISSIONS");
  EXPECT_EQ(ButtonOf("SalvageSend207"), nullptr) << "the fleet card's footer went with it";

  // A refused dispatch comes back to the fleet card with the server's text.
  Hooks().ShowSalvageDispatch207(Target(1).Key());
  ASSERT_TRUE(Tap("SalvageSend207"));
  // The refusal carries markup on purpose: the card has to show the tags as plain characters.
  AnswerCommand("<color=red>Yetersiz</color>");
  EXPECT_EQ(Title(), "SALVAGE FLEET");
  EXPECT_EQ(Line(1), "<color=red>Yetersiz</color>");
  GameObject* notice = Find("Notice");
  EXPECT_FALSE(notice->FindChild("Message")->GetComponent<Engine::UI::Text>()->SupportRichText());
  // An answer that confirms nothing says so.
  hud.client.error.reset();
  // With neither an error nor a request id, the command ends without a refusal but also without
  // proof that the server took it. The card then stays open and asks for a refresh instead of
  // moving on to the missions.
  hud.client.lastColonyRequestId.reset();
  Context().Sheets().RefreshDetails()();
  ASSERT_TRUE(Tap("SalvageSend207"));
  AnswerCommand();
  EXPECT_EQ(Line(1), "Result is not confirmed yet. Refresh the state.");
}

TEST_F(SalvageScreensTest, TheDispatchLeavesOnlyForTheSameFieldAndTheSameSlotRecord) {
  struct Case {
    const char* what;
    std::function<void(SalvageScreensTest&)> change;
    bool sent;
  };
  const Case cases[] = {
      {"nothing changed", [](SalvageScreensTest&) {}, true},
      {"a ship joined the slot",
       [](SalvageScreensTest& t) { t.hud.session->Fleet()->Slots.at(0).Entries[0].HealthyCount += 1; }, false},
      {"the captain changed",
       [](SalvageScreensTest& t) { t.hud.session->Fleet()->Slots.at(0).AssignedCaptainId = "cap"; }, false},
      {"the field is gone",
       [](SalvageScreensTest& t) {
         t.document.Debris.Fields.erase(t.document.Debris.Fields.begin() + 1);
         t.Publish();
       },
       false},
      {"the card was left", [](SalvageScreensTest& t) { t.Hooks().ShowSalvageTargets207(); }, false},
      {"another account signed in", [](SalvageScreensTest& t) { ++t.hud.client.credentialGeneration; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    Hooks().ShowSalvageDispatch207(Target(1).Key());
    GameObject* anchor = Find("Notice");
    ASSERT_NE(anchor, nullptr);
    // The slot's record and the guard are taken at this moment, before the change; calling intent
    // later compares them with what is there then. Adding one ship, from 6 healthy to 7, is enough
    // to make it false.
    const std::function<bool()> intent =
        Salvage().DispatchStillCurrent(Salvage().SalvageCardGuard207(*anchor), Target(1), 0);
    c.change(*this);
    // The check is asked directly and no command is sent, so each case tests the comparison alone.
    EXPECT_EQ(intent(), c.sent);
    Stop();
  }
}

TEST_F(SalvageScreensTest, TheBusyFlagClearsWhenTheCardIsLeftOrTheRoutineIsStopped) {
  Start();
  Hooks().ShowSalvageDispatch207(Target(1).Key());
  ASSERT_TRUE(Tap("SalvageSend207"));
  Hooks().ShowSalvageTargets207();
  // The answer is a refusal, so if it still reached the player it would show as an error; neither
  // the title nor the client's error may change.
  AnswerCommand("late");
  EXPECT_FALSE(Salvage().SalvageUiBusy207());
  EXPECT_EQ(Title(), "DEBRIS RECOVERY") << "a late answer draws nothing";
  EXPECT_EQ(Client().HomeError(), std::nullopt);

  Hooks().ShowSalvageDispatch207(Target(1).Key());
  ASSERT_TRUE(Tap("SalvageSend207"));
  ASSERT_TRUE(Salvage().SalvageUiBusy207());
  // The HUD's routines stop with its object.
  hud.hud->GetGameObject().SetActive(false);
  // One frame with the HUD switched off. The command is never answered in this half, so the flag
  // can clear only because the routine was stopped, not because it reached its end.
  frames.Step(0.02);
  hud.hud->GetGameObject().SetActive(true);
  EXPECT_FALSE(Salvage().SalvageUiBusy207());
}

TEST_F(SalvageScreensTest, APendingSalvageCommandIsOfferedOnEveryCardAndResentAsStored) {
  Start();
  hud.client.connection.PendingColony =
      Json::Parse(std::string(R"({"action":"discard","requestId":")") + DiscardId + R"(","mission":"m-1"})").Value;
  // The operation name is what marks the waiting command as a salvage; the second half leaves it
  // unset and gets no verify button.
  hud.client.connection.PendingColonyOperation = "salvage";
  // The missions card comes last, so it is the one on screen when the button is tapped after the
  // loop.
  for (const std::function<void()>& open : std::vector<std::function<void()>>{
           [this] { Hooks().ShowSalvageTargets207(); }, [this] { Hooks().ShowSalvageDispatch207(Target(1).Key()); },
           [this] { Hooks().ShowSalvageMissions207(); }}) {
    open();
    SCOPED_TRACE(Title());
    Engine::UI::Button* retry = ButtonOf("SalvagePending207");
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(Caption("SalvagePending207"), "Verify pending salvage result");
  }
  ASSERT_TRUE(Tap("SalvagePending207"));
  ASSERT_EQ(hud.client.colonyCommands.size(), 1u);
  EXPECT_EQ(hud.client.colonyCommands[0].action, "") << "the stored command goes as it is";
  EXPECT_EQ(hud.client.colonyCommands[0].operation, "salvage");

  // A pending command of another kind is no salvage result to verify, and blocks every action.
  Stop();
  Start();
  hud.client.connection.PendingColony = Json::Parse(R"({"action":"upgrade","requestId":"x"})").Value;
  Hooks().ShowSalvageMissions207();
  EXPECT_EQ(ButtonOf("SalvagePending207"), nullptr);
  // The refresh button can still be tapped while another command waits; the tap ends in the notice
  // that the waiting one must be verified first.
  ASSERT_TRUE(Tap("SalvageRefresh207"));
  EXPECT_EQ(Client().HomeError(), std::optional<std::string>("Verify the pending operation first."));
  EXPECT_TRUE(Shows("Verify the pending operation first."));
}

TEST_F(SalvageScreensTest, TheMissionsListOffersARecallForAnOutboundMissionOnly) {
  Start(false);
  const std::string profile = hud.session->ColonyLink()->State().Profile;
  // Puts the missions into the session as if the server had reported them. Both name this player
  // and this colony link, and they differ in phase: m-1 is on its way out, m-2 has ended.
  Testing::ServerColonyEconomySeam::SetSections207(
      *hud.session,
      Json::Parse(std::string(R"({"Protocol":1,"Missions":[)") + R"({"Id":"m-1","Owner":"p-1","Profile":")" + profile +
                  R"(","Slot":0,"Phase":"outbound","StartedAt":20,"Remaining":{"Metal":3}},)" +
                  R"({"Id":"m-2","Owner":"p-1","Profile":")" + profile +
                  R"(","Slot":1,"Phase":"complete","Outcome":"Recalled","StartedAt":10}]})")
          .Value,
      Json::Value());
  Hooks().ShowSalvageMissions207();
  EXPECT_EQ(Title(), "KURTARMA SEFERLERİ");
  // m-1 has no Delivered part, which shows as a dash, while its Remaining of 3 Metal gives the 3
  // aboard. m-2 has neither, so it shows two dashes and then its outcome.
  EXPECT_TRUE(Shows("Filo 1 · Hedefe gidiyor\nTeslim: — · Gemide: 3"));
  EXPECT_TRUE(Shows("Filo 2 · Sefer tamamlandı\nTeslim: — · Gemide: —\nGeri çağrıldı."));
  // The mission's id ends the button's name, so each recall button can be found for its own
  // mission.
  EXPECT_EQ(ButtonOf("SalvageRecallm-2"), nullptr);
  ASSERT_TRUE(Tap("SalvageRecallm-1"));
  ASSERT_EQ(hud.client.colonyCommands.size(), 1u);
  EXPECT_EQ(hud.client.colonyCommands[0].action, "recall");
  EXPECT_EQ(Json::WriteCompact(hud.client.colonyCommands[0].values), R"({"mission":"m-1"})");
  AnswerCommand();
  EXPECT_EQ(Title(), "KURTARMA SEFERLERİ");
  EXPECT_FALSE(Salvage().SalvageUiBusy207());
}

TEST_F(SalvageScreensTest, EditingTheSelectedFleetComesBackToTheSameCard) {
  Start();
  std::optional<int32_t> edited;
  std::function<void()> back;
  // Takes the fleet editor's place: it notes the slot, keeps the way back and opens another sheet,
  // so that the frontier has to be opened again when the way back is called.
  Context().HooksOf<HubHooks>().OpenFleetEditor = [&](int32_t slot, bool garrison, const std::string& message,
                                                      std::function<void()> returnTo) {
    EXPECT_FALSE(garrison);
    EXPECT_EQ(message, "");
    edited = slot;
    back = std::move(returnTo);
    Context().Sheets().OpenSheet("Fleet");
  };
  Hooks().ShowSalvageDispatch207(Target(2).Key());
  ASSERT_TRUE(Tap("SalvageEdit207"));
  EXPECT_EQ(edited, std::optional<int32_t>(0));
  ASSERT_TRUE(back);
  back();
  frames.Step(0.02);
  ASSERT_TRUE(Frontier().FrontierFullscreen());
  EXPECT_EQ(Title(), "SALVAGE FLEET");
  // The card returns with field 2, the one it was left with, not with the nearest field.
  EXPECT_EQ(ui.TextsOf(*Find("DispatchTarget184")), (std::vector<std::string>{"Debris", "X: 100   Y: 130"}));
}

TEST_F(SalvageScreensTest, RefreshFetchesTheSharedWorldAndRedrawsOnlyForTheSameAccount) {
  Start();
  Hooks().ShowSalvageTargets207();
  // Start has already sent requests of its own, so the refresh is counted from here.
  const size_t before = transport.Requests().size();
  ASSERT_TRUE(Tap("SalvageRefresh207"));
  ASSERT_EQ(transport.Requests().size(), before + 1);
  const std::string& url = transport.Requests().back().Url;
  EXPECT_EQ(url.substr(url.rfind('/') + 1), "state");
  EXPECT_TRUE(Salvage().SalvageUiBusy207());
  // The player signs in elsewhere before the answer: the card is not drawn again for them.
  ++hud.client.credentialGeneration;
  // The answer arrives after the credentials have changed, so the card's guard no longer holds;
  // the busy flag has to clear all the same, or later salvage actions would stay blocked.
  transport.AnswerNext(Echoed(200, R"({"State":{"SettledAt":1},"ColonyId":"p-1"})"));
  frames.StepFrames(3, 0.02);
  EXPECT_FALSE(Salvage().SalvageUiBusy207());
}

TEST_F(SalvageScreensTest, PicturesOfTheFleetCardAndTheMissions) {
  // The pictures are written for a person to look at, one of each card in each language, such as
  // salvage_fleet_tr.png. The test itself checks only that they could be rendered.
  for (const bool english : {false, true}) {
    SCOPED_TRACE(english);
    Start(english);
    const std::string profile = hud.session->ColonyLink()->State().Profile;
    // One mission on its way with cargo aboard and one that ended without its target and with 10
    // Flux refunded, so the picture shows both kinds of row.
    Testing::ServerColonyEconomySeam::SetSections207(
        *hud.session,
        Json::Parse(
            std::string(R"({"Protocol":1,"Missions":[{"Id":"m-1","Owner":"p-1","Profile":")") + profile +
            R"(","Slot":0,"Phase":"outbound","StartedAt":20,"Delivered":{},"Remaining":{"Metal":1250,"Ionex":40}},)" +
            R"({"Id":"m-2","Owner":"p-1","Profile":")" + profile +
            R"(","Slot":1,"Phase":"complete","Outcome":"TargetMissing","FluxRefund":10,"StartedAt":5,"Delivered":{},"Remaining":{}}]})")
            .Value,
        Json::Value());
    const std::string language = english ? "en" : "tr";
    Hooks().ShowSalvageDispatch207(Target(1).Key());
    frames.Step(0.05);
    ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath("salvage_fleet_" + language + ".png").string()).ok);
    Hooks().ShowSalvageMissions207();
    frames.Step(0.05);
    ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath("salvage_missions_" + language + ".png").string()).ok);
    Stop();
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
