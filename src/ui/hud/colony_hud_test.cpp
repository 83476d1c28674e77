/*
 * Runs the colony HUD headless over game sessions and checks what it shows, sends, logs and
 * stores. Most tests follow one path: create a session, create the HUD over it, set its client or
 * hooks, step a frame so that the start sequence runs, then read the widgets back. Time moves only
 * through the frame driver's steps, so the redraw, poll and sign delays are checked by adding up
 * step lengths. A fake client records the requests the HUD posts and answers them on demand. Table
 * tests give each case its own frame driver and session, while the last test reads the keyboard
 * height without building a HUD.
 */
#include "ui/hud/colony_hud.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "account/account_entry_gate.h"
#include "account/chat/chat_native_149.h"
#include "core/colony_hud_theme.h"
#include "core/game_database.h"
#include "economy/energy/energy_grid.h"
#include "economy/population/population_service.h"
#include "economy/production/resource_inventory.h"
#include "economy/wallet/diamond_wallet.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "engine/render/font.h"
#include "engine/settings/settings.h"
#include "engine/text/culture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "testing/artifacts.h"
#include "testing/fake_arena_remote_client.h"
#include "testing/fake_chat_bridge.h"
#include "testing/frame_driver.h"
#include "testing/phone_screen.h"
#include "testing/scoped_data_folder.h"
#include "testing/server_colony_economy_seam.h"
#include "testing/shipped_game_data.h"
#include "testing/ui_driver.h"
#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_feature.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/network_hourglass.h"
#include "ui/kit/asset_pictures.h"

namespace QuarnHalvane::UI {
namespace {

// The shared setup. The helpers store the session and the HUD in the fixture, whereas table tests
// keep a local HUD and leave these pointers null. A new test should use one of the two ways, since
// the fixture's frame driver steps the fixture's HUD.
class ColonyHudTest : public ::testing::Test {
 protected:
  ColonyHudTest() { Testing::UsePhoneScreen(); }

  // A ready session of the shipped game data and, a frame later, the HUD's first run over it.
  ColonyHud& StartHud(bool withClient = true) {
    // Kept in the fixture so that tests can change the stock, the wallet or the save state behind
    // the HUD and then check the redraw.
    session = QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    return StartHudOver(withClient);
  }
  // For tests that make their own session first, such as the one with a custom theme; StartHud
  // comes through here as well.
  ColonyHud& StartHudOver(bool withClient) {
    // The empty row list gives a HUD without features, so a hook does something only when a test
    // fills it.
    hud = ColonyHud::Create(state, {});
    // Set before the first step, so the very first background refresh already has a client to post
    // to.
    if (withClient) hud->SetRemote(&client);
    // This one short frame runs the start sequence and the first update. It is well under the 0.25
    // s redraw interval, so a test can still tell later redraws apart.
    frames.Step(0.05);
    return *hud;
  }
  // Reads a text by its object's name. A missing object or a missing Text component gives a marker
  // such as "<missing PlayerName>", so the comparison fails with a readable message instead of
  // reading through null.
  std::string TextOf(std::string_view name) {
    Testing::UiDriver ui{frames};
    Engine::GameObject* object = ui.FindByName(name);
    auto* text = object ? object->GetComponent<Engine::UI::Text>() : nullptr;
    return text ? text->GetText() : "<missing " + std::string(name) + ">";
  }

  // Declared first, so that it outlives the routines that wait on it.
  Testing::FakeArenaRemoteClient client;
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  HudProcessState state;
  // Collects log output during the test, so that caught exceptions can be counted by level and
  // message.
  Engine::LogCapture log;
  // Both pointers are borrowed: the fixture does not delete them, and they are null until a test
  // sets them.
  QuarnHalvane::Session::GameSession* session = nullptr;
  ColonyHud* hud = nullptr;
};

TEST_F(ColonyHudTest, TheStartSequenceBuildsOverAReadySessionAndStaysOffWithoutOne) {
  struct Case {
    const char* what;
    bool session;
    bool ready;
    bool built;
  };
  const std::vector<Case> cases = {
      {"no session", false, false, false},
      {"a session that is not ready", true, false, false},
      {"a ready session", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a runtime of its own. The first case ends by creating a ready session, which
    // would otherwise be there when the second case checks that the HUD stays off.
    Testing::FrameDriver runtime;
    if (c.session)
      QuarnHalvane::Session::GameSession::Create(c.ready ? Testing::ShippedDatabase() : nullptr, true, "debug");
    ColonyHud* built = ColonyHud::Create(state, {});
    // Three frames rather than one, so a HUD that only started late would be caught too.
    runtime.StepFrames(3, 0.3);
    EXPECT_EQ(built->Built(), c.built);
    EXPECT_EQ(built->Enabled(), c.built);
    EXPECT_EQ(built->Safe() != nullptr, c.built);
    EXPECT_EQ(built->GetGameObject().FindChild("SafeArea") != nullptr, c.built);
    // Off for good: a session that turns up later does not wake it.
    if (!c.built) {
      // This session is ready, so the only reason for the HUD to stay unbuilt is that its first
      // run already switched it off.
      QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
      runtime.StepFrames(3, 0.3);
      EXPECT_FALSE(built->Built());
      EXPECT_EQ(built->GetGameObject().FindChild("SafeArea"), nullptr);
    }
  }
}

// What the features of FeatureRows did, in order; the rows' makers cannot capture.
std::vector<std::string> featureCalls;

// Writes each call into the shared list under its own name, so that one comparison checks both
// which calls came and in what order.
class RecordingFeature : public HudFeature {
 public:
  // The parameter hides the member of the same name and has been moved from by the time the body
  // runs, so the body must read this->name.
  explicit RecordingFeature(std::string name) : name(std::move(name)) { featureCalls.push_back("make " + this->name); }
  void Build() override { featureCalls.push_back("build " + name); }
  void Refresh() override {
    // Recorded before the throw, so a failing refresh still appears in the list and the test can
    // see that the next feature was called after it.
    featureCalls.push_back("refresh " + name);
    if (throws) throw std::runtime_error("refresh failed");
  }
  std::string name;
  bool throws = false;
};
// A type of its own, because the HUD finds features by dynamic type and not by name.
class FirstFeature final : public RecordingFeature {
 public:
  FirstFeature() : RecordingFeature("first") {}
};
// Takes the first feature by reference and puts its name into its own: "second after first" in the
// list proves that the first one existed when this was made.
class SecondFeature final : public RecordingFeature {
 public:
  explicit SecondFeature(FirstFeature& first) : RecordingFeature("second after " + first.name) {}
};
// Stands in no row, so asking the HUD for it must throw.
class AbsentFeature final : public HudFeature {};

// The middle row has a name but no maker. The expected lists hold no entry for it, so the host has
// to skip such a row and carry on with the next one.
constexpr HudFeatureRow FeatureRows[] = {
    {"FirstFeature", [](ColonyHud&) -> std::unique_ptr<HudFeature> { return std::make_unique<FirstFeature>(); }},
    {"NotBuiltYet"},
    {"SecondFeature",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       // Depends on the row order: with the rows swapped, this lookup would throw std::logic_error
       // while the HUD is being made.
       return std::make_unique<SecondFeature>(hud.Feature<FirstFeature>());
     }},
};

// The host makes its rows in table order, each seeing the features before it, and calls them
// at its build (again after a language rebuild) and at every redraw; one that throws is logged.
TEST_F(ColonyHudTest, TheHostMakesTheFeaturesOfItsTableInOrderAndCallsThemAtItsMoments) {
  // The list is a global and keeps its entries between tests, so it is emptied before the HUD is
  // created.
  featureCalls.clear();
  session = QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
  hud = ColonyHud::Create(state, FeatureRows);
  // Checked before any frame has run: features are made inside Create, while their Build waits for
  // the start sequence.
  EXPECT_EQ(featureCalls, (std::vector<std::string>{"make first", "make second after first"}));
  frames.Step(0.05);
  ASSERT_TRUE(hud->Built());
  // The start's redraw, then the first frame's.
  EXPECT_EQ(featureCalls,
            (std::vector<std::string>{"make first", "make second after first", "build first",
                                      "build second after first", "refresh first", "refresh second after first",
                                      "refresh first", "refresh second after first"}));

  featureCalls.clear();
  // The list after this holds builds and refreshes but no "make": a language change keeps the
  // feature objects and only has them build again, all within the call. A feature's Build must
  // therefore cope with running more than once.
  hud->SetEnglish(!hud->IsEnglish());
  EXPECT_EQ(featureCalls, (std::vector<std::string>{"build first", "build second after first", "refresh first",
                                                    "refresh second after first"}));

  featureCalls.clear();
  hud->Feature<FirstFeature>().throws = true;
  hud->RefreshNow();
  EXPECT_EQ(featureCalls, (std::vector<std::string>{"refresh first", "refresh second after first"}));
  // The log names the row, "FirstFeature", and not the "first" that the feature calls itself, so
  // row names matter when reading logs.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "[ColonyHud] FirstFeature threw: refresh failed"), 1);
  EXPECT_THROW(hud->Feature<AbsentFeature>(), std::logic_error);
}

TEST_F(ColonyHudTest, TheSessionSendsThroughTheHudsClientWhetherItCameBeforeOrAfterTheStart) {
  StartHud(true);
  EXPECT_EQ(session->Remote(), &client);
  Testing::FakeArenaRemoteClient other;
  // Replaces the client after the start, which must reach the session at once, without a frame in
  // between.
  hud->SetRemote(&other);
  EXPECT_EQ(session->Remote(), &other);
  hud->SetRemote(nullptr);
  // Without the HUD's, the arena session's own client serves: with no address it sends nothing.
  ASSERT_NE(session->Remote(), nullptr);
  EXPECT_NE(session->Remote(), &other);
  EXPECT_FALSE(session->Remote()->Configured());
}

TEST_F(ColonyHudTest, TheFirstRunDrawsTheTopBarFromTheSession) {
  StartHud();
  ASSERT_TRUE(hud->Built());
  // Its own canvas under the sheets and overlays, laid out at the phone's width.
  auto* canvas = hud->GetComponent<Engine::UI::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->SortingOrder(), ColonyHud::SortingOrder);
  auto* scaler = hud->GetComponent<Engine::UI::CanvasScaler>();
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->ReferenceResolution(), Engine::Vector2(390, 844));
  EXPECT_EQ(scaler->MatchWidthOrHeight(), 0);
  EXPECT_NE(Engine::UI::EventSystem::Current(), nullptr);
  Testing::UiDriver ui{frames};
  for (const char* name : {"ColonyTop", "ProfileVip", "ColonyBottom", "ChatChannel", "NetworkActivity", "Connection"})
    EXPECT_NE(ui.FindByName(name), nullptr) << name;
  EXPECT_EQ(TextOf("PlayerName"), "Komutan");
  EXPECT_EQ(hud->Chrome().VipBadge()->GetText(), "[VIP 0]");
  // The order is fixed: the first four amounts are inventory resources in the order of
  // ResourceIds, and the fifth is the wallet, which the loop below therefore leaves out.
  const std::vector<Engine::UI::Text*> amounts = hud->Chrome().Amounts();
  ASSERT_EQ(amounts.size(), 5u);
  const Core::GameDatabase& database = *session->Database();
  for (size_t i = 0; i < 4; ++i) {
    const double stock = session->Inventory()->Get(database.GetResource(ColonyHudTables::ResourceIds[i]));
    EXPECT_EQ(amounts[i]->GetText(), HudContext::Compact(stock)) << ColonyHudTables::ResourceIds[i];
  }
  // "diamond" is the wallet's Velix balance; a new colony starts with 100.
  EXPECT_EQ(amounts[4]->GetText(), "100");
  // The energy caption is the grid's demand against its supply; the population caption reads
  // the service.
  const Economy::EnergyCaption power = session->EnergyGrid()->Caption();
  // A precondition for the ink colour checked below, since a deficit would draw the caption in
  // another colour.
  ASSERT_FALSE(power.HasDeficit);
  EXPECT_EQ(hud->Chrome().Energy()->GetText(),
            HudContext::Compact(power.Requested) + " / " + HudContext::Compact(power.Supply));
  EXPECT_EQ(hud->Chrome().Energy()->GetColor(), ColonyHudTables::Ink);
  const Economy::PopulationService& population = *session->PopulationService();
  EXPECT_EQ(hud->Chrome().Population()->GetText(),
            HudContext::Compact(population.CurrentPopulation()) + "/" + HudContext::Compact(population.Capacity()));
  EXPECT_EQ(hud->ConnectionStatus(), "");

  // Live values follow the colony within a quarter of a second.
  const Core::ResourceDefinition* metal = database.GetResource("Metal");
  session->Inventory()->ForceAdd(metal, 20'000);
  // Copied as a string before the step, because the Text object is updated in place and would
  // otherwise be compared with itself.
  const std::string before = amounts[0]->GetText();
  // 0.3 s is just over the 0.25 s redraw interval, so one step is enough for the new stock to
  // appear.
  frames.Step(0.3);
  EXPECT_NE(amounts[0]->GetText(), before);
  EXPECT_EQ(amounts[0]->GetText(), HudContext::Compact(session->Inventory()->Get(metal)));
  // The starting 100 plus 12,400 makes the 12,500 expected below.
  session->Diamond()->Grant(12'400);
  frames.Step(0.3);
  EXPECT_EQ(amounts[4]->GetText(), HudContext::Compact(12'500));

  // A job committing more than the supply puts the grid in deficit: the caption turns red.
  session->EnergyGrid()->RegisterCommitmentSource("test-job", [] { return 1'000'000.0; });
  frames.Step(0.3);
  const Economy::EnergyCaption shortPower = session->EnergyGrid()->Caption();
  ASSERT_TRUE(shortPower.HasDeficit);
  EXPECT_EQ(hud->Chrome().Energy()->GetText(),
            HudContext::Compact(shortPower.Requested) + " / " + HudContext::Compact(shortPower.Supply));
  EXPECT_EQ(hud->Chrome().Energy()->GetColor(), (Engine::Color{1, 0.48f, 0.35f, 1}));
}

TEST_F(ColonyHudTest, OnlyAStoredOneMeansEnglishOrTheAllianceChannel) {
  struct Case {
    // One number is written to both settings, so the english flag below also tells whether the
    // alliance channel is expected. The values 2 and -1 show that the settings are not read as
    // "anything but zero".
    int stored;
    bool english;
    std::string name, channel;
    Engine::Culture culture;
  };
  const std::vector<Case> cases = {
      {0, false, "Komutan", "Dünya", Engine::Culture::TrTR},
      {1, true, "Commander", "Alliance", Engine::Culture::EnUS},
      {2, false, "Komutan", "Dünya", Engine::Culture::TrTR},
      {-1, false, "Komutan", "Dünya", Engine::Culture::TrTR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Both settings are written before the HUD's first run, which is when they have to be in place
    // for the name, the channel and the culture to follow them.
    Engine::Settings::Shared().SetInt(ColonyHud::EnglishSetting, c.stored);
    Engine::Settings::Shared().SetInt(ColonyHud::AllianceChatSetting, c.stored);
    Testing::FrameDriver runtime;
    QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    ColonyHud* built = ColonyHud::Create(state, {});
    runtime.Step(0.05);
    EXPECT_EQ(built->IsEnglish(), c.english);
    EXPECT_EQ(built->Context().AllianceChat(), c.english);
    EXPECT_EQ(Engine::CurrentCulture(), c.culture);
    EXPECT_EQ(built->Chrome().Identity()->GetText(), c.name);
    // The channel caption names the channel in the HUD's language.
    const std::string channel = c.english ? "Alliance" : "Dünya";
    EXPECT_EQ(built->Chrome().ChatChannel()->GetText(), channel);
  }
}

TEST_F(ColonyHudTest, SetEnglishRebuildsOnlyForTheOtherLanguage) {
  StartHud();
  HudSheetHost& sheets = hud->Sheets();
  // The second argument is the sheet's return action; the test later checks whether the HUD still
  // remembers it under this title.
  sheets.OpenSheet("Menü", [] {});
  Engine::UI::RectTransform* safe = hud->Safe();
  ASSERT_NE(sheets.Modal(), nullptr);

  // The same language: stored, nothing else changes.
  Engine::Settings::Shared().SetInt(ColonyHud::EnglishSetting, 7);
  hud->SetEnglish(false);
  EXPECT_EQ(Engine::Settings::Shared().GetInt(ColonyHud::EnglishSetting, -1), 0);
  // An unchanged root pointer is the proof that nothing was rebuilt.
  EXPECT_EQ(hud->Safe(), safe);
  EXPECT_NE(sheets.Modal(), nullptr);
  EXPECT_TRUE(sheets.HasSheetReturn("Menü"));

  // The other one: no sheet, back actions forgotten, everything built anew in English.
  int closedChat = 0;
  // Set only now, so the count covers the rebuild alone: changing the language has to close the
  // chat once.
  hud->Context().Hooks().CloseChat = [&] { ++closedChat; };
  hud->SetEnglish(true);
  EXPECT_EQ(Engine::Settings::Shared().GetInt(ColonyHud::EnglishSetting, -1), 1);
  EXPECT_EQ(closedChat, 1);
  EXPECT_EQ(sheets.Modal(), nullptr);
  EXPECT_FALSE(sheets.HasSheetReturn("Menü"));
  EXPECT_NE(hud->Safe(), nullptr);
  // The old pointer is only compared here; after the rebuild it must not be followed.
  EXPECT_NE(hud->Safe(), safe);
  EXPECT_EQ(Engine::CurrentCulture(), Engine::Culture::EnUS);
  EXPECT_EQ(hud->Chrome().Identity()->GetText(), "Commander");
  EXPECT_EQ(hud->Chrome().Amounts().size(), 5u);
  // The replaced root leaves with this frame, so counting the roots before the step could find
  // two.
  frames.Step(0.05);
  // One chrome: the old root is gone with the frame.
  int roots = 0;
  for (size_t i = 0; i < hud->GetGameObject().ChildCount(); ++i)
    if (hud->GetGameObject().Child(i)->Name() == "SafeArea") ++roots;
  EXPECT_EQ(roots, 1);
  EXPECT_EQ(hud->Chrome().ChatChannel()->GetText(), "World");
}

TEST_F(ColonyHudTest, ToggleChatStoresTheChannelAndRenamesIt) {
  StartHud();
  Testing::UiDriver ui{frames};
  // The click finds the caption by the text it shows, so the second click below has to look for
  // the new name.
  ASSERT_TRUE(ui.ClickText("Dünya"));
  EXPECT_TRUE(hud->Context().AllianceChat());
  EXPECT_EQ(Engine::Settings::Shared().GetInt(ColonyHud::AllianceChatSetting, -1), 1);
  EXPECT_EQ(hud->Chrome().ChatChannel()->GetText(), "Birlik");
  ASSERT_TRUE(ui.ClickText("Birlik"));
  EXPECT_FALSE(hud->Context().AllianceChat());
  EXPECT_EQ(Engine::Settings::Shared().GetInt(ColonyHud::AllianceChatSetting, -1), 0);
}

TEST_F(ColonyHudTest, WhileTheEntryGateBlocksOnlyTheSignTicksAndItHides) {
  StartHud();
  int referral = 0, redraws = 0;
  hud->Context().Hooks().TickReferral171 = [&] { ++referral; };
  hud->Sheets().OpenSheet("Test");
  hud->Sheets().SetRefreshDetails([&] { ++redraws; });
  client.busy = true;  // a wait the sign would show
  // The HUD already posted its first refresh during the start, so the record is emptied to leave
  // only what is sent behind the gate.
  client.posted.clear();
  {
    // The gate blocks for as long as this object lives, and the end of the inner block lifts it.
    Account::AccountEntryGate gate;
    // 8 steps of 0.3 s make 2.4 s, several redraw intervals long, so an ungated redraw or tick
    // would be counted.
    frames.StepFrames(8, 0.3);
    EXPECT_EQ(referral, 0);
    EXPECT_EQ(redraws, 0);
    EXPECT_TRUE(client.posted.empty());
    EXPECT_FALSE(hud->Hourglass()->Visible());
  }
  // With the gate gone, the same busy client and the same hooks take effect: 1.2 s covers both the
  // redraws and the sign's delay.
  frames.StepFrames(4, 0.3);
  EXPECT_GT(referral, 0);
  EXPECT_GT(redraws, 0);
  EXPECT_TRUE(hud->Hourglass()->Visible());
}

TEST_F(ColonyHudTest, TheBackgroundRefreshAsksForTheStateOnlyWhenNothingElseKeepsTheColonyCurrent) {
  // The first row is the one where a request is expected. The next five each change one condition
  // that stops it, and the protocol rows show when the attack sync runs instead of the state
  // request.
  struct Case {
    const char* what;
    bool client, configured, serverEconomy, canStart, miniGame;
    int protocol;
    bool progress;
    std::vector<std::string> posted;
    int syncs;
  };
  // Hides the fixture's member of the same name, which is why the HUD below is created with
  // this->state.
  const std::vector<std::string> state{"state"};
  const std::vector<Case> cases = {
      {"a configured client", true, true, false, true, false, 0, false, state, 0},
      {"no client", false, true, false, true, false, 0, false, {}, 0},
      {"an unconfigured client", true, false, false, true, false, 0, false, {}, 0},
      {"a server-owned colony economy", true, true, true, true, false, 0, false, {}, 0},
      {"the client may not start background work", true, true, false, false, false, 0, false, {}, 0},
      {"a mini-game runs", true, true, false, true, true, 0, false, {}, 0},
      {"attack protocol 1 with progress", true, true, false, true, false, 1, true, {}, 1},
      {"attack protocol 1 without progress", true, true, false, true, false, 1, false, state, 0},
      {"attack protocol 2", true, true, false, true, false, 2, true, state, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared before the runtime so that it is destroyed after it, as routines may still be
    // waiting on the client.
    Testing::FakeArenaRemoteClient remote;
    remote.configured = c.configured;
    remote.canStartBackground = c.canStart;
    // The client has a view only when a case needs one. "Attack protocol 1 without progress"
    // therefore has a view whose progress is empty, and it falls back to the state request.
    if (c.protocol || c.progress) {
      remote.view.emplace();
      remote.view->ColonyPvpProtocol = c.protocol;
      if (c.progress) remote.view->Progress.emplace();
    }
    Testing::FrameDriver runtime;
    auto* ready = QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    Testing::ServerColonyEconomySeam::Set(*ready, c.serverEconomy);
    ColonyHud* built = ColonyHud::Create(this->state, {});
    if (c.client) built->SetRemote(&remote);
    int syncs = 0;
    built->Context().Hooks().MiniGameRunning = [&] { return c.miniGame; };
    // Calls done at once and ends, so that whoever waits for the sync is not left waiting. The
    // counter shows that it ran in place of a posted request.
    built->Context().Hooks().SyncPvp = [&](std::function<void()> done) -> Engine::Routine {
      ++syncs;
      done();
      co_return;
    };
    // One second in all, far less than the 30 s interval, so the lists compared below can hold
    // only the first refresh.
    runtime.StepFrames(4, 0.25);
    EXPECT_EQ(remote.posted, c.posted);
    EXPECT_EQ(syncs, c.syncs);
  }
}

TEST_F(ColonyHudTest, TheBackgroundRefreshRunsEveryThirtySecondsAndItsReplyRedraws) {
  StartHud();
  // The first refresh comes with the first frame and not after 30 s; the timing below counts from
  // it.
  ASSERT_EQ(client.posted.size(), 1u);
  int redraws = 0;
  hud->Sheets().OpenSheet("Test");
  hud->Sheets().SetRefreshDetails([&] { ++redraws; });
  frames.Step(0.05);  // not due yet: no redraw from the frame either
  // Any redraw from the frame above is dropped, so the count starts fresh for the reply.
  redraws = 0;
  client.AnswerNext();
  // Only 0.06 s have passed since the first frame, too little for the 0.25 s redraw, so a count of
  // one must come from the reply.
  frames.Step(0.01);
  EXPECT_EQ(redraws, 1);         // the reply's redraw
  frames.StepFrames(115, 0.25);  // 28.8 s after the first request
  EXPECT_EQ(client.posted.size(), 1u);
  // Another 2.5 s brings the total to about 31.3 s, past the 30 s mark, and one more request has
  // gone out.
  frames.StepFrames(10, 0.25);
  EXPECT_EQ(client.posted.size(), 2u);
}

TEST_F(ColonyHudTest, AReplyForAHiddenOrDestroyedHudDoesNotRedrawIt) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "hidden");
    Testing::FakeArenaRemoteClient remote;
    Testing::FrameDriver runtime;
    QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    ColonyHud* built = ColonyHud::Create(state, {});
    built->SetRemote(&remote);
    runtime.Step(0.05);
    // The request has to be in flight already: the test is about an answer that arrives after the
    // HUD is hidden or gone.
    ASSERT_EQ(remote.InFlight(), 1);
    int redraws = 0;
    built->Sheets().OpenSheet("Test");
    built->Sheets().SetRefreshDetails([&] { ++redraws; });
    // The raw pointer must not be used once the HUD is destroyed; the handle reads null then and
    // can still be asked.
    Engine::Handle<ColonyHud> handle(built);
    if (destroy) {
      Engine::Object::Destroy(&built->GetGameObject());
    } else {
      built->GetGameObject().SetActive(false);
    }
    // The answer comes after the HUD was hidden or destroyed, so whatever handles it has to check
    // that the HUD is still there and active before redrawing.
    remote.AnswerNext();
    runtime.StepFrames(3, 0.05);
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(handle.Get() == nullptr, destroy);
  }
}

TEST_F(ColonyHudTest, TheNewHudReopensTheScreenTheFlagsNameAndClearsThem) {
  struct Case {
    const char* what;
    // The world map is independent of the other three flags, while those exclude each other in the
    // order chest, result, claim. With the map and the chest both set, the map opens and is
    // focused first, then the chest.
    bool pvpWorld, chest, dssaResult, dssaClaim;
    std::vector<std::string> opened;
  };
  const std::vector<Case> cases = {
      {"nothing", false, false, false, false, {}},
      {"the world map", true, false, false, false, {"ShowWorldMap", "Focus 12,34 x5"}},
      {"the world map and the chest", true, true, false, false, {"ShowWorldMap", "Focus 12,34 x5", "Chest 2"}},
      {"the chest before the DSSA result", false, true, true, false, {"Chest 2"}},
      {"the DSSA result before the claim", false, false, true, true, {"DssaResult"}},
      {"the DSSA claim", false, false, false, true, {"Dssa"}},
  };
  client.view.emplace();
  Core::CommitteeRemoteView committee;
  // Two rewards, so the chest hook below records "Chest 2" when the whole list reaches it.
  committee.LastChest = {Core::ChestReward{"CAP_B01", true, 0, 0}, Core::ChestReward{"CAP_B02", false, 30, 0}};
  client.view->Committee = std::move(committee);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HudProcessState flags;
    flags.reopenPvpWorld = c.pvpWorld;
    flags.pvpWorldCentre = {12, 34};
    flags.pvpWorldZoom = 5;
    flags.reopenCommitteeChest = c.chest;
    flags.reopenDssaResult = c.dssaResult;
    flags.reopenDssaClaim = c.dssaClaim;
    Testing::FrameDriver runtime;
    QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    auto* object = Engine::GameObject::Create("ColonyHud");
    // The component is added to an inactive object, so the flags, the client and the hooks are all
    // in place before activation lets it run. The reopening happens in the first run, and a hook
    // set later would miss it.
    object->SetActive(false);
    auto* built = object->AddComponent<ColonyHud>();
    built->SetProcessState(flags);
    built->SetRemote(&client);
    std::vector<std::string> opened;
    HudHooks& hooks = built->Context().Hooks();
    hooks.ShowWorldMap = [&] { opened.push_back("ShowWorldMap"); };
    hooks.FocusWorldMap = [&](WorldMapFocus focus) {
      opened.push_back("Focus " + std::to_string(static_cast<int>(focus.centre.x)) + "," +
                       std::to_string(static_cast<int>(focus.centre.y)) + " x" +
                       std::to_string(static_cast<int>(focus.zoom)));
    };
    hooks.OpenChestResults = [&](const Engine::Json::Value& rewards) {
      // Only the number of rewards is recorded, which is enough to tell that the list arrived as a
      // JSON array.
      opened.push_back("Chest " + std::to_string(rewards.AsArray().size()));
    };
    hooks.OpenSharedDssaResult = [&] { opened.push_back("DssaResult"); };
    hooks.OpenDssa = [&] { opened.push_back("Dssa"); };
    object->SetActive(true);
    runtime.Step(0.05);
    EXPECT_EQ(opened, c.opened);
    EXPECT_FALSE(flags.reopenPvpWorld);
    EXPECT_FALSE(flags.reopenCommitteeChest);
    // Only the one acted on is consumed.
    EXPECT_EQ(flags.reopenDssaResult, c.dssaResult && c.chest);
    // A flag that had to wait stays set for a later HUD. With result and claim both set, only the
    // result opens, so its flag clears and the claim's stays: true && (false || true) is true.
    EXPECT_EQ(flags.reopenDssaClaim, c.dssaClaim && (c.chest || c.dssaResult));
  }
}

TEST_F(ColonyHudTest, ChestResultsOpenWithNoRewardsWhenTheViewHasNone) {
  state.reopenCommitteeChest = true;
  // A count the hook cannot report here, so that a final 0 proves it was called with an empty list
  // and not skipped.
  size_t rewards = 99;
  session = QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
  auto* object = Engine::GameObject::Create("ColonyHud");
  object->SetActive(false);
  auto* built = object->AddComponent<ColonyHud>();
  built->SetProcessState(state);
  built->Context().Hooks().OpenChestResults = [&](const Engine::Json::Value& list) { rewards = list.AsArray().size(); };
  object->SetActive(true);
  frames.Step(0.05);
  EXPECT_EQ(rewards, 0u);
}

TEST_F(ColonyHudTest, SetCommitteeReturnWritesAllThreeFlags) {
  struct Case {
    const char* action;
    bool chest, result, claim;
  };
  for (const Case& c : {Case{"chest", true, false, false}, Case{"dssa-fight", false, true, false},
                        Case{"dssa-claim", false, false, true}, Case{"other", false, false, false}}) {
    HudProcessState flags;
    // All three start out true, so each false expected below must have been written by the call.
    // An unknown action such as "other" clears them all.
    flags.reopenCommitteeChest = flags.reopenDssaResult = flags.reopenDssaClaim = true;
    flags.SetCommitteeReturn(c.action);
    EXPECT_EQ(flags.reopenCommitteeChest, c.chest) << c.action;
    EXPECT_EQ(flags.reopenDssaResult, c.result) << c.action;
    EXPECT_EQ(flags.reopenDssaClaim, c.claim) << c.action;
  }
}

TEST_F(ColonyHudTest, TheConnectionLineNamesABlockedSaveFirstThenAFailedRequest) {
  // The rows fix the priorities: a blocked save wins even while a request runs, a failure shows
  // only when neither the client nor the alliance economy is busy, and an empty failure text
  // counts as no failure.
  struct Case {
    const char* what;
    bool blocked, busy, allianceBusy;
    std::optional<std::string> error;
    std::string tr, en;
  };
  const std::string saveTr = "İşlem kaydedilemedi. Oyunu yeniden aç.";
  const std::string saveEn = "Could not save. Please reopen the game.";
  const std::string failTr = "İşlem tamamlanamadı. Tekrar dene.";
  const std::string failEn = "Could not complete the action. Try again.";
  const std::vector<Case> cases = {
      {"all well", false, false, false, std::nullopt, "", ""},
      {"a failure", false, false, false, "boom", failTr, failEn},
      {"an empty failure text", false, false, false, "", "", ""},
      {"a failure while a request runs", false, true, false, "boom", "", ""},
      {"a failure while the alliance economy works", false, false, true, "boom", "", ""},
      {"a blocked save", true, true, false, "boom", saveTr, saveEn},
  };
  StartHud();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The test does not lift the block again, so the blocked row has to stay last in the table.
    if (c.blocked) session->SetSaveBlockedReason("conflict");
    client.busy = c.busy;
    client.error = c.error;
    hud->Context().Busy().allianceEconomyBusy = c.allianceBusy;
    for (bool english : {false, true}) {
      hud->Context().SetEnglishFlag(english);
      EXPECT_EQ(hud->ConnectionProblem(), english ? c.en : c.tr);
    }
    hud->Context().SetEnglishFlag(false);
    // ConnectionProblem works out its text when asked, but ConnectionStatus returns what the line
    // shows, so a redraw is needed in between. The language is back to Turkish by then, hence the
    // Turkish text below.
    hud->RefreshNow();
    EXPECT_EQ(hud->ConnectionStatus(), c.tr);
  }
}

TEST_F(ColonyHudTest, TheNetworkSignSitsBelowTheChromeOrHigherOverASheetOrTheFrontier) {
  StartHud();
  bool frontier = false;
  hud->Context().Hooks().FrontierFullscreen = [&] { return frontier; };
  auto top = [&] {
    // Called directly, so the sign's new place can be read without stepping a frame.
    hud->TickNetworkActivity();
    Engine::UI::RectTransform* rect = hud->Hourglass()->GetRectTransform();
    EXPECT_FLOAT_EQ(rect->OffsetMax().y - rect->OffsetMin().y, 28);
    EXPECT_FLOAT_EQ(rect->OffsetMin().x, 10);
    // Offsets are negative going down from the top edge, so the sign is flipped: an upper offset
    // of -130 reads as 130, and with the height of 28 the lower one is -158.
    return -rect->OffsetMax().y;
  };
  EXPECT_FLOAT_EQ(top(), 130);
  hud->Sheets().OpenSheet("Test");
  EXPECT_TRUE(hud->HasOverlay());
  EXPECT_FLOAT_EQ(top(), 72);
  // The sheet is still open here, so 86 instead of 72 shows that the full-screen frontier takes
  // precedence over it.
  frontier = true;
  EXPECT_FLOAT_EQ(top(), 86);
  frontier = false;
  hud->Sheets().CloseSheet();
  frames.Step(0.05);
  EXPECT_FALSE(hud->HasOverlay());
  EXPECT_FLOAT_EQ(top(), 130);
}

TEST_F(ColonyHudTest, TheSignShowsAtOnceForAWaitThePlayerStartedAndLaterForABackgroundOne) {
  StartHud();
  // The refresh sent at the start would itself count as a wait, so it is answered first.
  client.AnswerNext();
  frames.Step(0.05);
  ASSERT_FALSE(hud->Hourglass()->Visible());
  // Stands for something the player did, for which one frame must be enough to show the sign.
  hud->Context().Busy().allianceActionQueued = true;
  frames.Step(0.05);
  EXPECT_TRUE(hud->Hourglass()->Visible());
  hud->Context().Busy().allianceActionQueued = false;
  // Gives the sign 0.6 s to disappear, so that the background wait below starts from a hidden
  // sign.
  frames.StepFrames(12, 0.05);
  ASSERT_FALSE(hud->Hourglass()->Visible());
  client.busy = true;
  frames.Step(0.05);
  EXPECT_FALSE(hud->Hourglass()->Visible());  // not before the read delay
  // Together with the frame above this makes 0.55 s: the delay for a background wait must be
  // longer than 0.05 s and over by then.
  frames.StepFrames(10, 0.05);
  EXPECT_TRUE(hud->Hourglass()->Visible());
}

TEST_F(ColonyHudTest, AHookOrRefreshThatThrowsIsLoggedAndTheFrameGoesOn) {
  StartHud();
  int after = 0;
  hud->Context().Hooks().TickChat = [] { throw std::runtime_error("chat broke"); };
  // Does not throw, so its count shows that the frame goes on to the remaining work in spite of
  // the failing hooks.
  hud->Context().Hooks().RefreshDrawer = [&] { ++after; };
  hud->Context().Hooks().TickTutorialTarget = [] { throw std::runtime_error("target broke"); };
  hud->Sheets().OpenSheet("Test");
  hud->Sheets().SetRefreshDetails([] { throw std::runtime_error("sheet broke"); });
  // Each step is longer than the 0.25 s redraw interval, so the redraw work runs in all three
  // frames as well as the per-frame hooks. That is where the counts of at least three come from.
  frames.StepFrames(3, 0.3);
  EXPECT_GE(after, 3);
  EXPECT_GE(log.Count(Engine::LogLevel::Error, "[ColonyHud] TickChat"), 3);
  EXPECT_GE(log.Count(Engine::LogLevel::Error, "[ColonyHud] refreshDetails"), 3);
  EXPECT_GE(log.Count(Engine::LogLevel::Error, "[ColonyHud] TickTutorialTarget"), 3);
  EXPECT_GE(log.Count(Engine::LogLevel::Error, "chat broke"), 3);
}

// A routine of a HUD feature that keeps a busy flag while it waits.
Engine::Routine HoldBusy(bool& flag, bool& release) {
  // The scope object lives in the coroutine's frame, so the flag clears when that frame is
  // destroyed, even if the routine never resumes after its wait.
  HudBusyScope busy(flag);
  // Both references outlive the call itself: the caller's variables must exist until the routine
  // has ended or been stopped.
  co_await Engine::WaitUntil([&release] { return release; });
}

TEST_F(ColonyHudTest, ABusyFlagClearsOnEveryWayOutOfItsRoutine) {
  StartHud();
  // Refers into the HUD's own context, so it may be read only while the HUD exists.
  bool& flag = hud->Context().Busy().pvpSyncBusy;
  for (const char* way : {"ends", "is stopped", "goes with the HUD"}) {
    SCOPED_TRACE(way);
    bool release = false;
    // Features start their routines through the context; the HUD owns them.
    Engine::RoutineHandle routine = hud->Context().StartRoutine(HoldBusy(flag, release));
    ASSERT_TRUE(routine.IsRunning());
    frames.Step(0.05);
    EXPECT_TRUE(flag);
    // Compared as a std::string, because comparing two const char* would compare addresses.
    if (way == std::string("ends")) {
      release = true;
      frames.Step(0.05);
    } else if (way == std::string("is stopped")) {
      hud->StopRoutine(routine);
    } else {
      // The HUD takes its context and the flag with it, so this case watches a local flag that can
      // still be read afterwards.
      bool orphan = true;
      bool* watched = &orphan;
      hud->Context().StartRoutine(HoldBusy(*watched, release));
      EXPECT_TRUE(orphan);
      Engine::Object::Destroy(&hud->GetGameObject());
      frames.Step(0.05);
      EXPECT_FALSE(orphan);
      // Leaves before the check below, which would read the flag of a destroyed HUD. This way
      // therefore has to stay last in the list.
      return;
    }
    EXPECT_FALSE(flag);
  }
}

TEST_F(ColonyHudTest, LegacyLaunchersAreHidden) {
  session = QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
  std::vector<Engine::GameObject*> launchers;
  // The first four are launchers the HUD replaces; "keep_open" is the control that shows other
  // buttons are left alone.
  for (const char* name : {"arena_open", "exploration_open", "account_settings_open", "OpenSettlements", "keep_open"}) {
    auto* object = Engine::GameObject::Create(name);
    object->AddComponent<Engine::UI::Button>();
    launchers.push_back(object);
  }
  launchers[1]->SetActive(false);  // inactive ones count too
  bool mail = true;
  hud = ColonyHud::Create(state, {});
  // Set between Create and the first frame, because the launchers are hidden during the start
  // sequence. The mail launcher is hidden through this hook and not by object name.
  hud->Context().Hooks().SetMailLauncherVisible = [&](bool visible) { mail = visible; };
  frames.Step(0.05);
  for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(launchers[i]->ActiveSelf()) << launchers[i]->Name();
  EXPECT_TRUE(launchers[4]->ActiveSelf());
  EXPECT_FALSE(mail);
}

TEST_F(ColonyHudTest, TheFontSwapGivesThemeFontsOnlyWhenTheThemeHasThem) {
  // The shipped theme has no fonts: texts keep the built-in font and their bold style.
  StartHud();
  Engine::UI::Text* caption = hud->Chrome().ChatChannel();
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->GetFontStyle(), Engine::FontStyle::Bold);
  // A text without a font of its own also counts as being on the built-in one, so either answer is
  // right.
  EXPECT_TRUE(caption->GetFont() == nullptr || caption->GetFont() == Engine::UI::Text::DefaultFont());
}

TEST_F(ColonyHudTest, TheFontSwapGivesTextsOnTheBuiltInFontTheThemesRegularFont) {
  auto loaded = Engine::Font::Load(Engine::FontFaces::DejaVuSans());
  ASSERT_TRUE(loaded.ok) << loaded.error;
  // Holds nothing but the theme, which is enough for a ready session; the HUD must build without
  // the shipped data.
  auto database = std::make_shared<Core::GameDatabase>();
  auto theme = std::make_unique<Core::ColonyHudTheme>();
  theme->regular = std::shared_ptr<Engine::Font>(std::move(loaded.font));
  // Copied before the theme is moved into the database, so the test can compare fonts by pointer
  // later.
  const std::shared_ptr<Engine::Font> regular = theme->regular;
  database->SetColonyHudTheme(std::move(theme));
  // A text of another panel, made before the HUD, on the built-in font.
  auto* other = Engine::GameObject::Create("OtherPanel");
  auto* text = other->AddComponent<Engine::UI::Text>();
  text->SetFontStyle(Engine::FontStyle::Bold);
  // Inactive when the HUD starts, so the checks below show that the swap reaches hidden panels and
  // not only visible ones.
  other->SetActive(false);
  session = QuarnHalvane::Session::GameSession::Create(database, true, "debug");
  StartHudOver(true);
  EXPECT_EQ(text->GetFont(), regular);
  EXPECT_EQ(text->GetFontStyle(), Engine::FontStyle::Normal);  // no semibold: the style goes
  EXPECT_EQ(hud->Chrome().Identity()->GetFont(), regular);
}

// The pictures people review: the top bar over the colony, and an open sheet, in both languages.
TEST_F(ColonyHudTest, TheShellDrawsLegiblyInBothLanguages) {
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "en" : "tr");
    Engine::Settings::Shared().SetInt(ColonyHud::EnglishSetting, english ? 1 : 0);
    Testing::FrameDriver runtime;
    QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    ColonyHud* built = ColonyHud::Create(state, {});
    built->SetRemote(&client);
    // Filled before the first frame, so the name and the VIP level come from the server view
    // instead of the defaults.
    client.view.emplace();
    client.view->Profile.emplace();
    client.view->Profile->DisplayName = "Ayşe Yıldız";
    client.view->Progress.emplace();
    client.view->Progress->Vip = 3;
    runtime.StepFrames(2, 0.3);
    Testing::UiDriver ui{runtime};
    const std::string suffix = english ? "en" : "tr";
    ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath("hud_shell_" + suffix + ".png").string()).ok);
    const Engine::Image bar = ui.RenderPixels();
    // The pixel areas below are fixed coordinates and mean something only at this exact size, so a
    // wrong size stops the test here.
    ASSERT_EQ(bar.width, 390);
    ASSERT_EQ(bar.height, 844);
    EXPECT_EQ(built->Chrome().Identity()->GetText(), "Ayşe Yıldız");
    EXPECT_EQ(built->Chrome().VipBadge()->GetText(), "[VIP 3]");
    // The bar's ink on its panel; the middle of the screen, between the shortcut columns, is left
    // to the colony.
    auto count = [](const Engine::Image& image, int left, int top, int right, int bottom, int above = 170) {
      // Counts the pixels whose red, green and blue are all above the limit; right and bottom are
      // not included. The balances' area, 150 to 390 by 0 to 50, is 12,000 pixels, of which more
      // than 40 must be bright.
      int bright = 0;
      for (int row = top; row < bottom; ++row)
        for (int x = left; x < right; ++x) {
          const Engine::Color32 p = image.At(x, row);
          bright += p.r > above && p.g > above && p.b > above ? 1 : 0;
        }
      return bright;
    };
    // The balances and the commander block open screens nothing has filled yet: they are faded,
    // and still read.
    EXPECT_GT(count(bar, 150, 0, 390, 50, 70), 40);  // the balances
    EXPECT_GT(count(bar, 50, 0, 150, 30, 70), 20);   // the name
    // Not a single pixel may pass even the low limit of 70, so a widget that strays into the
    // middle of the screen fails the test.
    EXPECT_EQ(count(bar, 60, 300, 320, 600, 70), 0);

    HudSheetHost& sheets = built->Sheets();
    const std::string title = english ? "Colony status" : "Koloni durumu";
    sheets.OpenSheet(title, [] {});
    HudWidgets::Label(*sheets.Content(), "Paragraph",
                      english ? "Production runs in every facility. Storage fills in about two hours."
                              : "Üretim tüm tesislerde sürüyor. Depolar yaklaşık iki saatte doluyor.",
                      15);
    runtime.StepFrames(2, 0.3);
    ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath("hud_shell_sheet_" + suffix + ".png").string()).ok);
    EXPECT_NE(ui.FindByText(title), nullptr);
    const Engine::Image sheet = ui.RenderPixels();
    // Uses the default limit of 170, since the sheet's paragraph is not faded like the bar's
    // blocks.
    EXPECT_GT(count(sheet, 0, 100, 390, 200), 100);  // the paragraph's lines under the header
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI

namespace QuarnHalvane::UI {
namespace {

// The chat panel rides above the phone's keyboard: the HUD measures it through the chat bridge
// against the screen's height; the desktop has no keyboard to measure.
TEST(ColonyHudChatKeyboardTest, TheKeyboardHeightComesFromTheChatBridgeAndTheScreen) {
  // This test has no fixture to set the phone's screen, and the height of 844 is part of the sum
  // below.
  Engine::UI::Canvas::SetScreenSize({390, 844});
  // Has to come before the bridge is installed, as it checks the answer when there is no keyboard
  // to measure.
  EXPECT_EQ(ColonyHud::ChatKeyboardHeight(), 0);
  auto bridge = std::make_shared<Testing::FakeChatBridge>();
  Account::ChatNative149::SetBridge(bridge);
  // Here the bridge reports a keyboard height of its own, and 612 is passed on as it is.
  bridge->keyboard = {30, true, true, 612, 0};
  EXPECT_EQ(ColonyHud::ChatKeyboardHeight(), 612);
  bridge->keyboard = {29, false, false, 0, 500};  // an older phone: the gap under the visible frame
  // No height is reported this time, so it is derived from the screen: 844 minus the visible
  // frame's bottom at 500 gives 344.
  EXPECT_EQ(ColonyHud::ChatKeyboardHeight(), 344);
}

}  // namespace
}  // namespace QuarnHalvane::UI
