/*
 * Drives the arena window through a HUD built offline: a test writes the fixture's colony level,
 * the fake client's view or the panel's own state, then opens, clicks or renders, and reads the
 * resulting objects back by name. Start must come first, since it builds the HUD and looks up the
 * panel; TearDown ends that HUD again. Page slots are filled with small named cards, so the names
 * in the body tell which page a draw chose. Work that the panel does over time, such as the replay
 * clock, server answers or the keyboard lift, shows after the frame driver has stepped. A second
 * fixture adds the entry layer with edited fields and a reported keyboard area.
 */
#include "ui/screens/arena/arena_panel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "account/account_entry_gate.h"
#include "core/save/arena_account.h"
#include "core/save/arena_profile.h"
#include "core/save/building_save_data.h"
#include "core/save/game_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "engine/core/game_object.h"
#include "engine/input/clipboard.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_events.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "server/account_endpoint_policy.h"
#include "server/colony_economy_snapshot.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/hub_hooks.h"
#include "ui/hud/hooks/menu_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/kit/quarn_window_navigation.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {
namespace {

using State = ArenaPanelState;

// Depth-first search that gives the first match in child order, or null. A match that is waiting
// for destruction is passed over, so right after a redraw the new card is found and not the one it
// replaced.
Engine::GameObject* Find(Engine::GameObject& root, std::string_view name) {
  if (root.Name() == name && !root.IsDestroyPending()) return &root;
  for (size_t i = 0; i < root.ChildCount(); ++i)
    if (Engine::GameObject* found = Find(*root.Child(i), name)) return found;
  return nullptr;
}

// The two placeholder texts keep a missing object and a missing caption apart in a failed
// comparison. A Caption child is expected to carry a Text component.
std::string CaptionOf(Engine::GameObject* object) {
  if (object == nullptr) return "<none>";
  Engine::GameObject* caption = object->FindChild("Caption");
  return caption != nullptr ? caption->GetComponent<Engine::UI::Text>()->GetText() : "<no caption>";
}

// Builds a match whose frames carry a time and are otherwise default. That is enough for the
// replay clock, which the tests watch through the frame index.
Core::ArenaMatch Replay(std::vector<double> times) {
  Core::ArenaMatch match;
  for (double time : times) {
    Core::ArenaFrame frame;
    frame.Time = time;
    match.Frames.push_back(frame);
  }
  return match;
}

// The HUD with the arena family over a new colony (Command Centre 1); the panel is the HUD's.
class ArenaPanelTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  // The arena rows go to the HUD base, which builds the panel from them. That is why Start
  // searches for the panel instead of creating one.
  ArenaPanelTest() : OfflineHud(ArenaScreens::Rows()) {}

  // A failed ASSERT leaves this function but not its caller. Shared bodies that go on to use the
  // panel therefore check HasFatalFailure first, as Tabs, Summary and Present do.
  void Start(bool english = false) {
    ASSERT_TRUE(StartHud(runtime, english));
    panel = Engine::FindFirstObjectByType<ArenaPanel>(true);
    ASSERT_NE(panel, nullptr);
  }
  // Ending the HUD belongs here and not in a destructor: the derived members, runtime among them,
  // are destroyed before the OfflineHud base. The null test covers a start that never produced a
  // HUD.
  void TearDown() override {
    if (hud != nullptr) End(runtime);
  }

  // Sets the level of the local colony's centre by the same route as server state: take the
  // buildings' snapshot, find the centre's row by its unique id, change the level and apply the
  // row. The rest of the row goes back as it came.
  void CommandCentre(int32_t level) {
    Economy::BuildingManager& buildings = *session->Buildings();
    Economy::BuildingInstance& centre = *buildings.CommandCenterInstance();
    // The row is a copy, so changing its level touches the building only through ApplyServerState.
    for (Core::BuildingSaveData row : buildings.ToSnapshot())
      if (row.UniqueId == centre.UniqueId()) {
        row.Level = level;
        centre.ApplyServerState(row);
      }
  }
  // Sets the level in the server's profile, apart from the local colony's. The whole profile is
  // replaced, so its other fields fall back to their defaults.
  void ServerCommandCentre(int32_t level) {
    Core::ArenaProfile profile;
    profile.CommandCentre = level;
    client.EditView().Profile = profile;
    // The server holds the colony, so no new one is offered.
    client.EditView().Progress.emplace();
  }
  // Every page slot draws a card named for its page, so a test sees which page a draw chose.
  void FillPages() {
    // This is the panel's live set of slots. Filling it draws nothing by itself; the cards appear
    // with the next Open or Render, so call this before the draw under test.
    ArenaPanel::Pages& pages = panel->PageSlots();
    // The returned function keeps the bare pointer to the name. That holds because the names
    // passed below are string literals, which outlive the panel.
    const auto card = [](const char* name) {
      return [name](ArenaPanel& drawn, SheetScope&) { drawn.Info(name, "", name); };
    };
    pages.Home = card("HomePage");
    pages.Lineup = card("LineupPage");
    pages.Preparation = card("PreparationPage");
    pages.Records = card("RecordsPage");
    pages.Standings = card("StandingsPage");
    pages.Rewards = card("RewardsPage");
    pages.Info = card("InfoPage");
    pages.Inventory = card("InventoryPage");
    pages.Growth = card("GrowthPage");
    pages.Replay = card("ReplayPage");
  }

  // Searches the whole panel, header and footer included. Tests that must know a card is in the
  // page body search from Body() instead.
  Engine::GameObject* Part(std::string_view name) const { return Find(panel->GetGameObject(), name); }
  // False both for an object that does not exist and for one hidden by itself or by a parent, so a
  // false result alone does not prove that the object was removed.
  bool Active(std::string_view name) const {
    Engine::GameObject* object = Part(name);
    return object != nullptr && object->ActiveInHierarchy();
  }
  // The names of the body's cards, in order.
  std::vector<std::string> BodyParts() const {
    // Children waiting for destruction are left out. The list is therefore right immediately after
    // a redraw, without stepping a frame to clear the old cards.
    std::vector<std::string> names;
    Engine::GameObject& column = panel->Body()->GetGameObject();
    for (size_t i = 0; i < column.ChildCount(); ++i)
      if (!column.Child(i)->IsDestroyPending()) names.push_back(column.Child(i)->Name());
    return names;
  }
  // The hidden marker is distinct from an empty string, so a line that is shown but blank does not
  // pass for a hidden one.
  std::string StatusLine() const {
    Engine::GameObject* line = Part("Status");
    if (line == nullptr || !line->ActiveInHierarchy()) return "<hidden>";
    return line->GetComponent<Engine::UI::Text>()->GetText();
  }
  std::string TitleText() const { return panel->Heading()->GetText(); }
  bool OutlineOn() const { return panel->IdentityFrame()->Enabled(); }
  // Raises the click event directly, without a pointer or raycast. It says nothing about whether a
  // player could press the button, so tests that care check Interactable separately. The named
  // part must exist.
  void Click(std::string_view name) const { Part(name)->GetComponent<Engine::UI::Button>()->OnClick().Raise(); }
  // Bodies shared by a Turkish and an English test. As fixture members they reach the panel and
  // client directly.
  void Tabs(bool english);
  void Summary(bool english);

  Testing::FrameDriver runtime;
  // Not owned here: the HUD holds the panel, and the pointer is null until Start has found it.
  ArenaPanel* panel = nullptr;
};

TEST_F(ArenaPanelTest, TheWindowIsBuiltHiddenOnItsOwnCanvasesAndTheHudHidesBothLaunchersByTheirHandles) {
  Start();
  ASSERT_NE(panel->PanelCanvas(), nullptr);
  EXPECT_EQ(panel->PanelCanvas()->SortingOrder(), ArenaPanel::CanvasOrder);
  // The sheet has a canvas of its own inside the panel's, so it sorts by a separate order. The
  // entry layer later raises both orders and has to put both back.
  auto* nested = panel->Sheet()->GetComponent<Engine::UI::Canvas>();
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(nested->SortingOrder(), ArenaPanel::SheetOrder);
  EXPECT_FALSE(panel->Shown());
  ASSERT_NE(panel->OpenButton(), nullptr);
  ASSERT_NE(panel->SettingsButton(), nullptr);
  EXPECT_EQ(panel->OpenButton()->GetGameObject().Name(), "arena_open");
  EXPECT_EQ(panel->SettingsButton()->GetGameObject().Name(), "account_settings_open");
  // ActiveSelf is read instead of ActiveInHierarchy, so a hidden parent cannot make the launchers
  // look hidden when their own switch is still on.
  EXPECT_FALSE(panel->OpenButton()->GetGameObject().ActiveSelf());
  EXPECT_FALSE(panel->SettingsButton()->GetGameObject().ActiveSelf());
  // The tab row, in its order.
  std::vector<std::string> tabs;
  for (size_t i = 0; i < Part("Tabs")->ChildCount(); ++i) tabs.push_back(Part("Tabs")->Child(i)->Name());
  EXPECT_EQ(tabs, (std::vector<std::string>{"arena_tab_Mücadele", "arena_tab_Kadrom", "arena_tab_Ödüller",
                                            "arena_tab_Kayıtlar"}));
}

TEST_F(ArenaPanelTest, CopyAndActionKeepTheirSizesWhileLabelsAndButtonsFollowTheWideCanvasRules) {
  Start();
  panel->OpenArena(nullptr);
  Engine::UI::RectTransform& body = *panel->Body();
  struct Case {
    const char* block;
    int asked;
    int font;
  };
  // Copy draws 29, 43 and 36 exactly as asked. Label lifts 28 to 36 but leaves 36 and 40 alone, so
  // 36 acts as a floor for labels.
  const Case cases[] = {
      {"Copy", 29, 29}, {"Copy", 43, 43}, {"Copy", 36, 36}, {"Label", 28, 36}, {"Label", 36, 36}, {"Label", 40, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.block) + " " + std::to_string(c.asked));
    Engine::UI::Text& text =
        std::string_view(c.block) == "Copy" ? panel->Copy(body, "x", c.asked) : panel->Label(body, "x", 60, c.asked);
    EXPECT_EQ(text.FontSize(), c.font);
  }
  Engine::UI::Text& copy = panel->Copy(body, "x", 29);
  // The height follows the font size at 1.45 per unit: 29 gives 42.05.
  EXPECT_FLOAT_EQ(copy.GetGameObject().GetComponent<Engine::UI::LayoutElement>()->MinHeight(), 29 * 1.45f);

  // The last argument decides whether the action can be pressed; false must show up as a button
  // that is not interactable, still at its full height of 128.
  Engine::UI::Button& action = panel->Action(
      body, "Act", "Act", [] {}, false);
  EXPECT_EQ(CaptionOf(&action.GetGameObject()), "Act");
  EXPECT_EQ(action.GetGameObject().FindChild("Caption")->GetComponent<Engine::UI::Text>()->FontSize(), 38);
  EXPECT_FLOAT_EQ(action.GetGameObject().GetComponent<Engine::UI::LayoutElement>()->MinHeight(), 128);
  EXPECT_FALSE(action.Interactable());
  // A button asked for 76 stays touchable on the wide canvas.
  Engine::UI::Button& button = panel->Button(
      body, "Go", [] {}, "Go");
  EXPECT_FLOAT_EQ(button.GetGameObject().GetComponent<Engine::UI::LayoutElement>()->MinHeight(), 122);
}

TEST_F(ArenaPanelTest, OpeningWithoutAReadySessionShowsNothingAndALaterOpenShowsTheLastPage) {
  Start();
  FillPages();
  CommandCentre(8);
  // The HUD context loses its session while the fixture's own pointer keeps it, so the same
  // session can be handed back further down.
  hud->Context().SetSession(nullptr);
  // A refused open draws nothing, yet it still records the page it was asked for. The plain Open
  // below names no page and lands on the inventory because of these calls.
  for (int i = 0; i < 5; ++i) panel->OpenItems(nullptr);
  EXPECT_FALSE(panel->Shown());
  EXPECT_EQ(panel->RenderCount(), 0);
  int idle = 0;
  // Counts the entries that carry the idle warning. Five refused opens leave exactly
  // MaxIdleWarnings of them, so repeated taps do not fill the log.
  for (const Engine::LogEntry& entry : log.Entries()) idle += entry.message == ArenaPanel::IdleWarning;
  EXPECT_EQ(idle, ArenaPanel::MaxIdleWarnings);

  hud->Context().SetSession(session);
  panel->Open();
  EXPECT_TRUE(panel->Shown());
  EXPECT_EQ(BodyParts(), std::vector<std::string>{"InventoryPage"});
}

TEST_F(ArenaPanelTest, TheLockCardStandsInForEveryArenaPageButGrowthAndTheInventory) {
  struct Case {
    int32_t colony;
    std::optional<int32_t> server;
    std::string_view tab;
    std::string page;
  };
  // The arena needs level 8. A colony at 7 is locked without a server profile but gets HomePage
  // once the server says 8; a colony at 1 with a server level of 7 stays locked. Growth and the
  // inventory open at 7 regardless.
  const Case cases[] = {
      {7, std::nullopt, State::ChallengeTab, "Info"},    {7, std::nullopt, State::LineupTab, "Info"},
      {7, std::nullopt, State::RecordsTab, "Info"},      {7, std::nullopt, State::StandingsTab, "Info"},
      {7, std::nullopt, State::GrowthTab, "GrowthPage"}, {7, std::nullopt, State::ItemsTab, "InventoryPage"},
      {7, 8, State::ChallengeTab, "HomePage"},           {7, 8, State::RewardsTab, "RewardsPage"},
      {8, std::nullopt, State::InfoTab, "InfoPage"},     {1, 7, State::ChallengeTab, "Info"},
  };
  Start(true);
  FillPages();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tab) + " at " + std::to_string(c.colony));
    CommandCentre(c.colony);
    // Drops the server view of the previous row. Otherwise its profile level would still count in
    // a row that has no server level.
    client.view.reset();
    if (c.server) ServerCommandCentre(*c.server);
    panel->State().tab = c.tab;
    panel->Open();
    EXPECT_EQ(BodyParts(), std::vector<std::string>{c.page});
    EXPECT_EQ(panel->Locked(), c.page == "Info");
  }
  // The last row of the table is not relied on: tab, server view and level are set again, so the
  // card read below is certain to be the lock card at level 7.
  panel->State().tab = State::ChallengeTab;
  client.view.reset();
  CommandCentre(7);
  panel->Render();
  Engine::GameObject* card = Find(panel->Body()->GetGameObject(), "Info");
  ASSERT_NE(card, nullptr);
  std::vector<std::string> texts;
  // Reading the texts in hierarchy order checks the title, the sentence and that the card holds no
  // further text.
  for (Engine::UI::Text* text : card->GetComponentsInChildren<Engine::UI::Text>()) texts.push_back(text->GetText());
  EXPECT_EQ(texts, (std::vector<std::string>{"Arena locked", "Unlocks at Command Centre level 8."}));
}

void ArenaPanelTest::Tabs(bool english) {
  Start(english);
  // Start's ASSERT returns from Start alone. Without this check a failed start would go on to use
  // a null panel.
  if (HasFatalFailure()) return;
  CommandCentre(8);
  // Just one slot is filled on purpose. The other three tabs have no page to show, which is what
  // must disable them.
  panel->PageSlots().Records = [](ArenaPanel& drawn, SheetScope&) { drawn.Info("RecordsPage", "", "RecordsPage"); };
  panel->OpenArena(nullptr);
  // The object names are fixed Turkish keys in both languages; the caption alone is translated.
  // Lookups by name therefore work unchanged in the English run.
  EXPECT_EQ(CaptionOf(Part("arena_tab_Mücadele")), english ? "Opponents" : "Rakipler");
  EXPECT_EQ(CaptionOf(Part("arena_tab_Kadrom")), english ? "Lineup" : "Kadrom");
  EXPECT_EQ(CaptionOf(Part("arena_tab_Ödüller")), english ? "Rewards" : "Ödüller");
  EXPECT_EQ(CaptionOf(Part("arena_tab_Kayıtlar")), english ? "Records" : "Kayıtlar");
  for (const char* name : {"arena_tab_Mücadele", "arena_tab_Kadrom", "arena_tab_Ödüller"})
    EXPECT_FALSE(Part(name)->GetComponent<Engine::UI::Button>()->Interactable()) << name;
  // Asserted before the click, because Click raises the event even on a disabled button and would
  // hide the difference.
  ASSERT_TRUE(Part("arena_tab_Kayıtlar")->GetComponent<Engine::UI::Button>()->Interactable());
  EXPECT_TRUE(BodyParts().empty()) << "an empty page slot leaves the body empty";

  Click("arena_tab_Kayıtlar");
  EXPECT_EQ(panel->State().tab, State::RecordsTab);
  EXPECT_EQ(BodyParts(), std::vector<std::string>{"RecordsPage"});
  // The background marks the current page. Two channels of each colour are enough to tell the
  // selected tab from an unselected one.
  const Engine::Color current = Part("arena_tab_Kayıtlar")->GetComponent<Engine::UI::Image>()->GetColor();
  const Engine::Color other = Part("arena_tab_Mücadele")->GetComponent<Engine::UI::Image>()->GetColor();
  EXPECT_FLOAT_EQ(current.r, 0.42f);
  EXPECT_FLOAT_EQ(current.g, 0.31f);
  EXPECT_FLOAT_EQ(other.r, 0.13f);
  EXPECT_FLOAT_EQ(other.b, 0.55f);
  // A tab without its page reads as unavailable: its caption grey.
  const auto caption = [this](const char* name) {
    return Part(name)->FindChild("Caption")->GetComponent<Engine::UI::Text>()->GetColor();
  };
  EXPECT_FLOAT_EQ(caption("arena_tab_Kayıtlar").a, 1);
  EXPECT_FLOAT_EQ(caption("arena_tab_Kayıtlar").r, ArenaPanel::Ink.r);
  // Greying shows twice: the caption is partly transparent, and its red channel differs from the
  // normal ink colour.
  EXPECT_LT(caption("arena_tab_Mücadele").a, 1);
  EXPECT_NE(caption("arena_tab_Mücadele").r, ArenaPanel::Ink.r);
}

TEST_F(ArenaPanelTest, TabsReadTurkishMarkTheCurrentPageAndStayDisabledWithoutAPage) { Tabs(false); }
TEST_F(ArenaPanelTest, TabsReadEnglishMarkTheCurrentPageAndStayDisabledWithoutAPage) { Tabs(true); }

TEST_F(ArenaPanelTest, AnUnsavedLineupRefusesTheTabBackAndCloseEachWithItsMessage) {
  Start(true);
  FillPages();
  CommandCentre(8);
  int backs = 0;
  panel->OpenArena([&backs] { ++backs; });
  panel->State().tab = State::LineupTab;
  // The flag is set by hand in place of a real edit. With it on, leaving the lineup must be
  // refused by whichever control is used.
  panel->State().dirty = true;
  panel->Render();
  struct Case {
    const char* control;
    std::string message;
  };
  // Three ways out, each with its own wording, so the message also shows which check refused. A
  // refusal changes neither page nor window, which lets the next row start from the same state.
  const Case cases[] = {
      {"arena_tab_Kayıtlar", "Save or discard your formation first."},
      {"Back", "Your formation is unsaved. Save or discard it."},
      {"arena_close", "Your lineup is unsaved. Use Save or Discard below."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    Click(c.control);
    EXPECT_TRUE(panel->Shown());
    EXPECT_EQ(panel->State().tab, State::LineupTab);
    EXPECT_EQ(BodyParts(), std::vector<std::string>{"LineupPage"});
    EXPECT_EQ(StatusLine(), c.message);
  }
  // The caller's function stands for leaving the window. Back was refused, so it must not have
  // run.
  EXPECT_EQ(backs, 0);
}

TEST_F(ArenaPanelTest, BackStepsThroughThePagesAndRunsTheCallerOnlyWhenItClosesTheWindow) {
  Start();
  FillPages();
  CommandCentre(8);
  int backs = 0;
  const auto caller = [&backs] { ++backs; };

  // The inventory's sub-page returns to its home; on its home back closes and runs the caller once.
  panel->OpenItems(caller);
  // No render is needed after this write: Back reads the state itself. It finds a sub-page,
  // returns to "home" and keeps the window open.
  panel->State().rewardPage = "frames";
  Click("Back");
  EXPECT_TRUE(panel->Shown());
  EXPECT_EQ(panel->State().rewardPage, "home");
  Click("Back");
  EXPECT_FALSE(panel->Shown());
  EXPECT_EQ(backs, 1);

  // From the preparation page back to the opponents, then back closes.
  panel->OpenArena(caller);
  // A default offer is enough. Its presence, not its content, makes the draw choose the
  // preparation page over the opponents.
  panel->State().selectedOffer.emplace();
  panel->Render();
  EXPECT_EQ(BodyParts(), std::vector<std::string>{"PreparationPage"});
  Click("Back");
  EXPECT_TRUE(panel->Shown());
  EXPECT_EQ(BodyParts(), std::vector<std::string>{"HomePage"});
  Click("Back");
  EXPECT_FALSE(panel->Shown());
  EXPECT_EQ(backs, 2);

  // The close button never runs the caller, and a later back does not either.
  panel->OpenArena(caller);
  Click("arena_close");
  EXPECT_FALSE(panel->Shown());
  // Open takes no caller, and closing has already dropped the earlier one. The count stays at 2:
  // one from the inventory, one from the opponents page, none from here.
  panel->Open();
  Click("Back");
  EXPECT_EQ(backs, 2);
}

TEST_F(ArenaPanelTest, TheStatusLinePutsTheServerFirstShowsItAsPlainTextAndHidesWhenEmpty) {
  Start(true);
  CommandCentre(8);
  panel->OpenArena(nullptr);
  EXPECT_EQ(StatusLine(), "<hidden>");
  panel->State().message = "own message";
  panel->Render();
  EXPECT_EQ(StatusLine(), "own message");
  // The panel's own message is still set at this point, so the new text proves that the client's
  // error takes precedence.
  client.error = "<b>Sunucu</b> hatası";
  panel->Render();
  EXPECT_EQ(StatusLine(), "<b>Sunucu</b> hatası");
  // With rich text off, the tags in a server message are drawn as characters and cannot restyle
  // the line.
  EXPECT_FALSE(Part("Status")->GetComponent<Engine::UI::Text>()->SupportRichText());
  EXPECT_EQ(Part("Status")->GetComponent<Engine::UI::Text>()->FontSize(), 32);
}

void ArenaPanelTest::Summary(bool english) {
  struct Case {
    int32_t used;
    std::string attempts;
  };
  // Attempts left are 5 minus those used, held at zero: 2 used leaves 3, 5 used leaves 0, and 9
  // used still reads 0 instead of -4.
  const Case cases[] = {{0, "5 / 5"}, {2, "3 / 5"}, {5, "0 / 5"}, {9, "0 / 5"}};
  Start(english);
  if (HasFatalFailure()) return;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.used);
    // A fresh account in each round, so nothing but the used count differs between rows.
    Core::ArenaAccount account;
    // Both amounts are large enough to need a thousands separator, which differs by language:
    // 12,345 in English and 12.345 in Turkish.
    account.Points = 12345;
    account.Tokens = 1250;
    account.Used = c.used;
    client.EditView().Account = account;
    panel->OpenArena(nullptr);
    Engine::GameObject* strip = Part("ArenaSummary");
    ASSERT_NE(strip, nullptr);
    // Just above the tab row.
    EXPECT_EQ(strip->SiblingIndex() + 1, Part("Tabs")->SiblingIndex());
    std::vector<std::string> texts;
    // Labels and values are collected in hierarchy order, so the comparison fixes the order of the
    // three pairs as well as their wording.
    for (Engine::UI::Text* text : strip->GetComponentsInChildren<Engine::UI::Text>()) texts.push_back(text->GetText());
    const std::vector<std::string> expected =
        english ? std::vector<std::string>{"POINTS", "12,345", "TOKENS", "1,250", "ATTEMPTS", c.attempts}
                : std::vector<std::string>{"PUAN", "12.345", "JETON", "1.250", "KALAN HAK", c.attempts};
    EXPECT_EQ(texts, expected);
  }
}

TEST_F(ArenaPanelTest, TheSummaryReadsTheServerAccountInTurkishAndNeverCountsBelowZeroAttempts) { Summary(false); }
TEST_F(ArenaPanelTest, TheSummaryReadsTheServerAccountInEnglishAndNeverCountsBelowZeroAttempts) { Summary(true); }

TEST_F(ArenaPanelTest, AWeeklyFrameThatExpiresWhileOpenSwitchesTheOutlineOffAndNamesThePage) {
  Start();
  CommandCentre(8);
  // Time comes from the server time written into the view, not from the machine's clock, so the
  // expiry falls at the same point on every run. The frame is received with an end 60 past this
  // value.
  const int64_t later = 4'000'000'000;
  Core::ArenaCosmetics cosmetics;
  ASSERT_TRUE(cosmetics.Receive("frame-1", later + 60));
  ASSERT_TRUE(cosmetics.Equip("frame-1", later));
  client.EditView().Cosmetics = cosmetics;
  client.EditView().ServerTime = later;
  panel->OpenArena(nullptr);
  EXPECT_TRUE(OutlineOn());
  EXPECT_EQ(TitleText(), "ARENA");
  // A step without any change must leave the title alone; otherwise the switch below could be the
  // result of the step itself.
  runtime.Step(0.05);
  EXPECT_EQ(TitleText(), "ARENA") << "nothing changes while the frame runs";

  // One past the end of the frame. No Render is called here: the panel has to notice the expiry
  // during its own frame update.
  client.EditView().ServerTime = later + 61;
  runtime.Step(0.05);
  EXPECT_FALSE(OutlineOn());
  // The title depends on the frame too: while it is worn the window reads ARENA, and without it
  // the title names the current page.
  EXPECT_EQ(TitleText(), "Arena · Mücadele");
}

TEST_F(ArenaPanelTest, TheReplayClockRunsAtItsSpeedThroughThePageSlotAndStandsWhilePaused) {
  Start();
  CommandCentre(8);
  int paints = 0;
  panel->PageSlots().Replay = [](ArenaPanel& drawn, SheetScope&) { drawn.Info("ReplayPage", "", "ReplayPage"); };
  // Counts how often the clock asks for the battle display to be repainted, which should follow
  // the clock and stop with it.
  panel->PageSlots().PaintBattleHud = [&paints](ArenaPanel&) { ++paints; };
  panel->OpenArena(nullptr);
  State& state = panel->State();
  // Four frames, 0.5 apart. At speed 2 a step of 0.25 moves the replay by 0.5, which is one frame.
  state.playback = Replay({0, 0.5, 1.0, 1.5});
  state.speed = 2;
  state.playing = true;
  panel->Render();
  EXPECT_EQ(BodyParts(), std::vector<std::string>{"ReplayPage"});

  runtime.Step(0.25);
  EXPECT_EQ(state.frame, 1);
  EXPECT_EQ(paints, 1);
  state.playing = false;
  // Three steps while paused would be worth 1.5 of replay time. Neither the frame nor the paint
  // count may move.
  runtime.StepFrames(3, 0.25);
  EXPECT_EQ(state.frame, 1);
  EXPECT_EQ(paints, 1);
  state.playing = true;
  // From 0.5, three more steps add 1.5 and reach 2.0, beyond the last frame at 1.5. The index
  // stays on frame 3 and playing is switched off.
  runtime.StepFrames(3, 0.25);
  EXPECT_EQ(state.frame, 3);
  EXPECT_FALSE(state.playing) << "the last frame stops the clock";
  // The count is stored and not assumed, because the point here is that a stopped clock paints
  // nothing more.
  const int painted = paints;
  runtime.StepFrames(2, 0.25);
  EXPECT_EQ(paints, painted);
}

TEST_F(ArenaPanelTest, WhileTheWindowShowsEveryTouchLandsOnThePanelsCanvas) {
  Start();
  panel->OpenArena(nullptr);
  runtime.Step(0.05);
  // True when the panel is anywhere among the hits at a point, found by walking up from the object
  // that was hit. It does not ask whether the panel is the topmost hit.
  const auto panelHit = [this](Engine::Vector2 point) {
    for (const Engine::UI::RaycastResult& hit : Engine::UI::EventSystem::RaycastAll(point))
      if (hit.gameObject != nullptr && hit.gameObject->GetComponentInParent<ArenaPanel>() == panel) return true;
    return false;
  };
  // A corner outside the window's inset, and the middle of the window.
  for (Engine::Vector2 point : {Engine::Vector2{2, 2}, Engine::Vector2{195, 422}}) EXPECT_TRUE(panelHit(point));
  Click("arena_close");
  runtime.Step(0.05);
  EXPECT_FALSE(panelHit({2, 2}));
}

TEST_F(ArenaPanelTest, TheMainMenusArenaOpensTheWindowAndBackReturnsToTheMenu) {
  Start();
  // The window is opened through the hook the main menu calls, so the wiring between HUD and panel
  // is tested as well as the panel.
  const MenuHooks& hooks = hud->Context().HooksOf<MenuHooks>();
  ASSERT_TRUE(hooks.OpenArena);
  int menus = 0;
  hooks.OpenArena([&menus] { ++menus; });
  EXPECT_TRUE(panel->Shown());
  // The new colony is at level 1. The window still opens from the menu and shows the lock card,
  // and Back must work from there.
  EXPECT_TRUE(panel->Locked());
  Click("Back");
  EXPECT_FALSE(panel->Shown());
  EXPECT_EQ(menus, 1);
}

TEST_F(ArenaPanelTest, ATypedPasswordNeverSurvivesADrawAndOtherFieldsAreLeftAlone) {
  Start();
  CommandCentre(8);
  Engine::UI::InputField* password = nullptr;
  Engine::UI::InputField* name = nullptr;
  // This slot builds both fields anew on each draw and overwrites the two pointers. After a render
  // they refer to the new fields, no longer to the ones typed into.
  panel->PageSlots().Home = [&](ArenaPanel& drawn, SheetScope&) {
    Engine::UI::RectTransform& card = drawn.StackCard("Fields");
    password = Engine::UI::RectTransform::Require(*Engine::GameObject::Create("Password", &card.GetGameObject()))
                   .GetGameObject()
                   .AddComponent<Engine::UI::InputField>();
    password->SetContentType(Engine::UI::InputField::ContentType::Password);
    name = Engine::UI::RectTransform::Require(*Engine::GameObject::Create("Name", &card.GetGameObject()))
               .GetGameObject()
               .AddComponent<Engine::UI::InputField>();
  };
  panel->OpenArena(nullptr);
  ASSERT_NE(password, nullptr);
  int changes = 0;
  // Wiping has to be silent. A change notice from the old field would reach whoever listens to it,
  // and would raise this count above zero.
  password->OnValueChanged().Subscribe([&changes](const std::string&) { ++changes; });
  password->SetTextWithoutNotify("gizli-parola");
  name->SetTextWithoutNotify("Komutan");
  password->GetGameObject().SetActive(false);  // hidden fields too
  // Keeps hold of the fields of the first draw. They are read straight after the render, with no
  // frame stepped in between.
  Engine::UI::InputField* typed = password;
  Engine::UI::InputField* other = name;

  panel->Render();
  EXPECT_EQ(typed->Text(), "");
  EXPECT_EQ(other->Text(), "Komutan");
  EXPECT_EQ(changes, 0);

  // Disabling the panel (as its going does) wipes the fields of the new draw as well.
  password->SetTextWithoutNotify("yine");
  panel->SetEnabled(false);
  EXPECT_EQ(password->Text(), "");
}

TEST_F(ArenaPanelTest, SettingsOpenAccountModeOnItsHomeAndBackOnHomeClosesForTheCaller) {
  Start(true);
  CommandCentre(8);
  int homes = 0;
  // The account slots are an array indexed by the page enum, so the enum value has to be cast to
  // reach its slot.
  panel->PageSlots().Account[static_cast<size_t>(ArenaPanel::AccountPage::Home)] = [&homes](ArenaPanel& drawn,
                                                                                            SheetScope&) {
    ++homes;
    drawn.Info("AccountHome", "", "AccountHome");
  };
  int menus = 0;
  const MenuHooks& hooks = hud->Context().HooksOf<MenuHooks>();
  ASSERT_TRUE(hooks.OpenAccount);
  hooks.OpenAccount([&menus] { ++menus; });
  ASSERT_TRUE(panel->Shown());
  EXPECT_EQ(TitleText(), "ACCOUNT");
  // Account mode shares the window with the arena, so the arena's tabs and summary strip must be
  // out of sight while it is up.
  EXPECT_FALSE(Active("Tabs"));
  EXPECT_FALSE(Active("ArenaSummary"));
  EXPECT_EQ(BodyParts(), std::vector<std::string>{"AccountHome"});
  const auto* help = panel->Sheet()->GetComponent<QuarnWindowHelp>();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->Notes(), std::vector<std::string>{"Back returns to the parent account page. Close dismisses the "
                                                    "window; entered passwords are not retained."});
  Click("Back");
  EXPECT_FALSE(panel->Shown());
  EXPECT_EQ(menus, 1);
  // One draw on opening and none on closing: Back on the home page leaves without drawing the page
  // again.
  EXPECT_EQ(homes, 1);
}

TEST_F(ArenaPanelTest, TheAccountRouterTitlesEachPageAndBackWalksItsHistory) {
  struct Case {
    const char* key;
    const char* title;
    ArenaPanel::AccountPage page;
  };
  // Each key has its title and page slot. The last two rows share the title HESAP but not the
  // page: "login" leads to the credentials, while an unknown key falls back to the home page.
  const Case cases[] = {
      {"access", "HESABA GİRİŞ", ArenaPanel::AccountPage::Access},
      {"security", "HESAP GÜVENLİĞİ", ArenaPanel::AccountPage::Security},
      {"devices", "GÜVENLİK VE CİHAZLAR", ArenaPanel::AccountPage::Devices},
      {"name", "KOMUTAN ADI", ArenaPanel::AccountPage::Name},
      {"settings", "HESAP AYARLARI", ArenaPanel::AccountPage::Settings},
      {"operator", "YÖNETİM PANELİ", ArenaPanel::AccountPage::Operator},
      {"sync", "KOLONİ KAYDI", ArenaPanel::AccountPage::Sync},
      {"connection", "BAĞLANTI AYARLARI", ArenaPanel::AccountPage::Connection},
      {"login", "HESAP", ArenaPanel::AccountPage::Credentials},
      {"no-such-page", "HESAP", ArenaPanel::AccountPage::Home},
  };
  Start();
  // Each slot writes its own index into the card's name, so the body shows which enum value the
  // key was turned into.
  for (size_t page = 0; page < ArenaPanel::AccountPageCount; ++page)
    panel->PageSlots().Account[page] = [page](ArenaPanel& drawn, SheetScope&) {
      const std::string name = "AccountPage" + std::to_string(page);
      drawn.Info(name, "", name);
    };
  panel->OpenAccount(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    panel->AccountDestination(c.key);
    EXPECT_EQ(TitleText(), c.title);
    EXPECT_EQ(BodyParts(), std::vector<std::string>{"AccountPage" + std::to_string(static_cast<size_t>(c.page))});
  }
  // The same key again pushes nothing; back walks the pages in reverse down to home.
  panel->AccountDestination("no-such-page");
  // Ten destinations left ten history entries, the first of them for home. Going to the page
  // already shown adds none, so Back does not need an extra press.
  EXPECT_EQ(panel->State().accountHistory.size(), std::size(cases));
  // The test runs before the decrement, so i goes from 9 down to 1 and the expected keys run from
  // cases[8], "login", to cases[0], "access". The press after the loop uses the last entry and
  // reaches home.
  for (size_t i = std::size(cases); i-- > 1;) {
    Click("Back");
    EXPECT_EQ(panel->State().accountPage, cases[i - 1].key);
  }
  Click("Back");
  EXPECT_EQ(panel->State().accountPage, "home");
  EXPECT_TRUE(panel->Shown());
  Click("Back");
  EXPECT_FALSE(panel->Shown()) << "back on home without a caller closes";
}

TEST_F(ArenaPanelTest, TheEntryGatesSignInOpensTheSignInChoicesWithoutACallerAndBackGoesHome) {
  Start(true);
  int backs = 0;
  panel->OpenAccount([&backs] { ++backs; });
  // Gives the account window a history and a caller, so the next call has something to discard.
  panel->AccountDestination("settings");
  panel->OpenEntryAccount();
  ASSERT_TRUE(panel->Shown());
  EXPECT_EQ(panel->State().accountPage, "access");
  // The sign-in page starts with no history. Back from it still goes to home first and does not
  // close the window at once.
  EXPECT_TRUE(panel->State().accountHistory.empty());
  EXPECT_EQ(TitleText(), "ACCOUNT SIGN-IN");
  Click("Back");
  EXPECT_EQ(panel->State().accountPage, "home");
  Click("Back");
  EXPECT_FALSE(panel->Shown());
  EXPECT_EQ(backs, 0) << "the earlier caller was dropped";

  hud->Context().SetSession(nullptr);
  panel->OpenEntryAccount();
  EXPECT_FALSE(panel->Shown()) << "no ready session: nothing shows";
  // The session is handed back so the rest of the run, teardown included, does not meet a context
  // without one.
  hud->Context().SetSession(session);
}

TEST_F(ArenaPanelTest, AccountModeFromTheArenaReturnsToTheArenaAndTheDeletionFormBacksToSecurity) {
  Start();
  CommandCentre(8);
  panel->OpenArena(nullptr);
  // Account mode entered this way remembers that the arena lies beneath it. Back on its home
  // returns to the arena instead of closing the window.
  panel->OpenAccountFromArena();
  EXPECT_EQ(TitleText(), "HESAP");
  EXPECT_FALSE(Active("Tabs"));
  Click("Back");
  EXPECT_TRUE(panel->Shown());
  EXPECT_FALSE(panel->State().accountForm);
  EXPECT_TRUE(Active("Tabs"));
  EXPECT_EQ(TitleText(), "ARENA");

  panel->OpenAccount(nullptr);
  panel->AccountDestination("settings");
  // The deletion form is a flag on top of the current page. Back clears it and goes to security,
  // even though the page underneath is settings.
  panel->State().deletionForm = true;
  Click("Back");
  EXPECT_FALSE(panel->State().deletionForm);
  EXPECT_EQ(panel->State().accountPage, "security");
  EXPECT_EQ(TitleText(), "HESAP GÜVENLİĞİ");
}

TEST_F(ArenaPanelTest, TheEntryLayerRaisesTheWindowAndRestoresTheLaunchersOnlyOnce) {
  Start();
  Engine::GameObject& arenaLauncher = panel->OpenButton()->GetGameObject();
  Engine::GameObject& settingsLauncher = panel->SettingsButton()->GetGameObject();
  auto* sheetCanvas = panel->Sheet()->GetComponent<Engine::UI::Canvas>();
  auto& window = *panel->Sheet()->GetComponent<Engine::UI::RectTransform>();
  arenaLauncher.SetActive(true);  // the settings launcher stays as the HUD left it, hidden

  panel->SetEntryLayer(true);
  EXPECT_TRUE(panel->EntryPresented());
  // Raised, the panel and sheet sort at 2001 and 2010; normally they are at 120 and 130. The sheet
  // stays above the panel in both states.
  EXPECT_EQ(panel->PanelCanvas()->SortingOrder(), 2001);
  EXPECT_EQ(sheetCanvas->SortingOrder(), 2010);
  EXPECT_FALSE(arenaLauncher.ActiveSelf());
  EXPECT_FALSE(settingsLauncher.ActiveSelf());
  EXPECT_FLOAT_EQ(window.AnchorMin().y, 0.035f);
  EXPECT_FLOAT_EQ(window.AnchorMax().y, 0.69f);
  EXPECT_FLOAT_EQ(window.OffsetMin().x, 28);

  panel->SetEntryLayer(false);
  EXPECT_FALSE(panel->EntryPresented());
  EXPECT_EQ(panel->PanelCanvas()->SortingOrder(), 120);
  EXPECT_EQ(sheetCanvas->SortingOrder(), 130);
  // The launchers get back the state they had when the layer went up: the arena one was on and
  // returns, the settings one was off and stays off.
  EXPECT_TRUE(arenaLauncher.ActiveSelf());
  EXPECT_FALSE(settingsLauncher.ActiveSelf());
  EXPECT_FLOAT_EQ(window.AnchorMin().y, 0);
  EXPECT_FLOAT_EQ(window.OffsetMin().x, 12);

  // Off again: nothing of the layout or the launchers moves.
  arenaLauncher.SetActive(false);
  // An offset the panel would not choose itself. If a second switch-off laid the window out again,
  // it would read 12 and not 5.
  window.SetOffsetMin({5, 5});
  panel->SetEntryLayer(false);
  EXPECT_FALSE(arenaLauncher.ActiveSelf());
  EXPECT_FLOAT_EQ(window.OffsetMin().x, 5);

  panel->OpenAccount(nullptr);
  ASSERT_TRUE(panel->Shown());
  panel->HideEntryAccount();
  EXPECT_FALSE(panel->Shown());
}

TEST_F(ArenaPanelTest, ANewServerWorldIsStagedOnANewSessionOnlyWithoutAnErrorElseThePanelRedraws) {
  Start();
  panel->OpenAccount(nullptr);
  // The world document is made from the running session's own capture, so it is a complete world
  // that a new session can load.
  const std::string world =
      Engine::Json::WriteCompact(Server::ColonyEconomySnapshot::ServerDocument(session->CaptureForAccountMigration()));
  struct Case {
    std::optional<std::string> error;
    bool carriesWorld;
  };
  // The first row has no error but no world either; the second brings a world together with an
  // error. Both must keep the session and cost exactly one redraw.
  const Case cases[] = {{std::nullopt, false}, {"Sunucu hatası", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.carriesWorld);
    client.error = c.error;
    client.EditView().WorldRevision = 5;
    client.EditView().WorldJson.reset();
    if (c.carriesWorld) client.EditView().WorldJson = world;
    const int renders = panel->RenderCount();
    panel->ReloadWorldOrRender(false);
    EXPECT_EQ(hud->Context().Session(), session);
    EXPECT_EQ(panel->RenderCount(), renders + 1);
  }

  client.error.reset();
  client.EditView().WorldJson = world;
  panel->ReloadWorldOrRender(false);
  Session::GameSession* fresh = hud->Context().Session();
  ASSERT_NE(fresh, session);
  ASSERT_NE(fresh, nullptr);
  // The staged world replaced the session in the context. The fixture's pointer follows it, so
  // nothing after this point reads the old session.
  session = fresh;
  EXPECT_TRUE(session->IsReady());
  EXPECT_TRUE(panel->Shown());
  EXPECT_FALSE(panel->State().accountForm) << "the new world opens on the arena";
}

TEST_F(ArenaPanelTest, AServerAccountWithoutAColonyCanStartOneAndTheAnswerRedraws) {
  Start();
  panel->OpenArena(nullptr);
  EXPECT_EQ(Find(panel->Body()->GetGameObject(), "arena_start_colony"), nullptr) << "no server view";
  // The offer needs an account that has neither progress nor a migration source on the server.
  client.EditView().Progress.reset();
  client.EditView().MigrationSource.reset();
  panel->Render();
  Engine::GameObject* start = Find(panel->Body()->GetGameObject(), "arena_start_colony");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(CaptionOf(start), "Sıfırdan koloni başlat · CC1");
  start->GetComponent<Engine::UI::Button>()->OnClick().Raise();
  // The click alone is not checked for a request; after a frame has run, the post must be there.
  runtime.Step(0.05);
  ASSERT_EQ(client.posted, std::vector<std::string>{"colony-start"});
  const int renders = panel->RenderCount();
  client.AnswerNext();
  runtime.Step(0.05);
  runtime.Step(0.05);
  // The answer is worth exactly one redraw, even though two frames were stepped. Without a world
  // in it, the session stays the same.
  EXPECT_EQ(panel->RenderCount(), renders + 1);
  EXPECT_EQ(hud->Context().Session(), session) << "no world came with the answer";

  // Progress is still absent here, so the migration source by itself is enough to withdraw the
  // offer.
  client.EditView().MigrationSource = "local";
  panel->Render();
  EXPECT_EQ(Find(panel->Body()->GetGameObject(), "arena_start_colony"), nullptr);
}

// Catches what a tap would put on the system clipboard, for one test.
struct ClipboardCatch {
  std::vector<std::string> copied;
  // The handler captures this object, so the object must stay where it is while installed.
  // Returning true reports each copy as successful.
  ClipboardCatch() {
    Engine::Clipboard::ReplaceForTests([this](std::string_view text) {
      copied.emplace_back(text);
      return true;
    });
  }
  // Removes the handler before the object it points to is gone; a later copy would otherwise write
  // into a destroyed vector.
  ~ClipboardCatch() { Engine::Clipboard::ReplaceForTests(nullptr); }
};

// Tests look for this exact text in the card's field, on the clipboard and in the log.
constexpr const char* Code = "QH7K-29XZ-M4PD-81VA";

// A held recovery code replaces every page with its card; the arena's own entry point too.
void RecoveryCard(ArenaPanelTest& t, bool english) {
  // A free function shared by both languages. It works on the fixture from outside, which needs
  // the fixture's members to be public.
  t.Start(english);
  t.CommandCentre(8);
  t.FillPages();
  ArenaPanel& panel = *t.panel;
  // The security slot is filled so that its absence further down means the card took its place,
  // not that there was no page to draw.
  panel.PageSlots().Account[static_cast<size_t>(ArenaPanel::AccountPage::Security)] =
      [](ArenaPanel& drawn, SheetScope&) { drawn.Info("SecurityPage", "", "SecurityPage"); };
  // The code is held by the client, not by the panel's state. The panel has to look for it at each
  // draw.
  t.client.recoveryCode = Code;
  panel.OpenArena(nullptr);
  EXPECT_FALSE(t.Active("Tabs"));
  EXPECT_EQ(t.BodyParts(),
            (std::vector<std::string>{"arena_recovery_info", "arena_recovery_result", "arena_recovery_copy"}));
  const auto texts = [](Engine::GameObject& card) {
    std::vector<std::string> found;
    for (Engine::UI::Text* text : card.GetComponentsInChildren<Engine::UI::Text>(true))
      found.push_back(text->GetText());
    return found;
  };
  EXPECT_EQ(texts(*t.Part("arena_recovery_info")),
            english ? (std::vector<std::string>{"Save your recovery code",
                                                "Keep this code somewhere safe outside the game. It restores access "
                                                "to your account; do not share it."})
                    : (std::vector<std::string>{"Kurtarma kodunu sakla",
                                                "Bu kod hesabına yeniden erişmeni sağlar. Oyun dışında güvenli bir "
                                                "yerde sakla; kimseyle paylaşma."}));
  auto* field = t.Part("arena_recovery_result")->GetComponent<Engine::UI::InputField>();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->Text(), Code);
  EXPECT_TRUE(field->ReadOnly());
  // A standard field, not a password one: the player has to be able to read the code. Being
  // read-only keeps it from being altered before it is copied.
  EXPECT_EQ(field->GetContentType(), Engine::UI::InputField::ContentType::Standard);
  // The code is the one text inside the field, so no placeholder is left behind it.
  EXPECT_EQ(texts(field->GetGameObject()), std::vector<std::string>{Code});
  EXPECT_EQ(CaptionOf(t.Part("arena_recovery_copy")), english ? "Copy code" : "Kodu kopyala");
  ASSERT_NE(t.Part("ArenaActions"), nullptr);
  EXPECT_NE(Find(*t.Part("ArenaActions"), "arena_recovery_hide"), nullptr) << "the hide action is the footer's";
  EXPECT_EQ(CaptionOf(t.Part("arena_recovery_hide")), english ? "Saved · hide" : "Sakladım · gizle");
  // Whatever page the key names.
  panel.AccountDestination("security");
  EXPECT_EQ(t.Part("SecurityPage"), nullptr);
  EXPECT_NE(t.Part("arena_recovery_result"), nullptr);
}

TEST_F(ArenaPanelTest, AHeldRecoveryCodeReplacesEveryPageWithItsTurkishCard) { RecoveryCard(*this, false); }
TEST_F(ArenaPanelTest, AHeldRecoveryCodeReplacesEveryPageWithItsEnglishCard) { RecoveryCard(*this, true); }

TEST_F(ArenaPanelTest, TheRecoveryCodeReachesTheClipboardOnlyOnATapAndHidingItGoesHome) {
  ClipboardCatch clipboard;
  Start();
  client.recoveryCode = Code;
  panel->OpenAccount(nullptr);
  panel->AccountDestination("security");
  // One more draw with the card up, so that copying as a side effect of drawing would show in the
  // next check.
  panel->Render();
  EXPECT_TRUE(clipboard.copied.empty()) << "drawing the card copies nothing";
  Click("arena_recovery_copy");
  EXPECT_EQ(clipboard.copied, std::vector<std::string>{Code});
  EXPECT_EQ(client.recoveryCode, Code) << "copying keeps the card";

  Click("arena_recovery_hide");
  // Hiding clears the code at the client. Without that the next draw would bring the card back.
  EXPECT_EQ(client.recoveryCode, std::nullopt);
  EXPECT_EQ(panel->State().accountPage, "home");
  EXPECT_TRUE(panel->State().accountHistory.empty());
  EXPECT_EQ(Part("arena_recovery_result"), nullptr);
  EXPECT_FALSE(Active("arena_recovery_hide")) << "the footer went with the card";
  EXPECT_TRUE(panel->Shown());
  // Checked at the end, after drawing, copying and hiding, so that none of these steps may have
  // written the code to the log.
  for (const Engine::LogEntry& entry : log.Entries()) EXPECT_EQ(entry.message.find(Code), std::string::npos);
}

TEST_F(ArenaPanelTest, BackForgetsTheRecoveryCodeButTheDeletionFormStandsAboveIt) {
  Start();
  int deletions = 0;
  panel->PageSlots().Account[static_cast<size_t>(ArenaPanel::AccountPage::Deletion)] = [&deletions](ArenaPanel& drawn,
                                                                                                    SheetScope&) {
    ++deletions;
    drawn.Info("DeletionForm", "", "DeletionForm");
  };
  client.recoveryCode = Code;
  panel->OpenAccount(nullptr);
  // The code and the open form compete for the same body. The form wins, and the code stays held
  // underneath it.
  panel->State().deletionForm = true;
  panel->Render();
  EXPECT_EQ(BodyParts(), std::vector<std::string>{"DeletionForm"});
  // The first Back closes the form and uncovers the card; the second dismisses the card, which
  // forgets the code and goes home.
  Click("Back");
  EXPECT_EQ(client.recoveryCode, Code) << "back first leaves the deletion form";
  EXPECT_NE(Part("arena_recovery_result"), nullptr);
  Click("Back");
  EXPECT_EQ(client.recoveryCode, std::nullopt);
  EXPECT_EQ(panel->State().accountPage, "home");
  EXPECT_TRUE(panel->Shown());
}

TEST_F(ArenaPanelTest, TheDeletionDraftSurvivesADrawOnlyWhileItsFormIsOpenForASignedInPlayer) {
  struct Case {
    const char* name;
    bool form;
    bool configured;
    bool kept;
  };
  // The draft is kept when the form is open and the client is signed in. Each of the other rows
  // takes away one of these two conditions.
  const Case cases[] = {
      {"form open, signed in", true, true, true},
      {"form open, not signed in", true, false, false},
      {"form closed", false, true, false},
  };
  Start();
  Engine::UI::InputField* typed = nullptr;
  panel->PageSlots().Account[static_cast<size_t>(ArenaPanel::AccountPage::Deletion)] = [&typed](ArenaPanel& drawn,
                                                                                                SheetScope&) {
    // The slot makes the password field and registers it with the panel, as the real form would
    // have to for its text to be handled apart from the stored draft.
    typed = &drawn.AccountInput("account_delete_password", "", true);
    drawn.RememberDeletionPasswordInput(*typed);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row first opens the form as a signed-in player, so a field exists to type into. The
    // conditions of the row are applied just before the second draw.
    client.configured = true;
    panel->OpenAccount(nullptr);
    panel->State().deletionForm = true;
    panel->Render();
    ASSERT_NE(typed, nullptr);
    // The next render points typed at a new field, so the old one is kept to see that it was
    // emptied.
    Engine::UI::InputField* previous = typed;
    int changes = 0;
    previous->OnValueChanged().Subscribe([&changes](const std::string&) { ++changes; });
    previous->SetTextWithoutNotify("sil-beni-lutfen");
    // The draft lives in the panel's state, apart from the field. A redraw can therefore empty the
    // field and still keep what was typed.
    panel->State().deletionPassword = "sil-beni-lutfen";
    panel->State().deleteConfirmed = true;
    client.configured = c.configured;
    panel->State().deletionForm = c.form;
    panel->Render();
    EXPECT_EQ(previous->Text(), "") << "the field itself is emptied by every draw";
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(panel->State().deletionPassword, c.kept ? "sil-beni-lutfen" : "");
    EXPECT_EQ(panel->State().deleteConfirmed, c.kept);
  }
  // Close and back forget it even while the form stays open.
  for (const char* leave : {"Close", "Back"}) {
    SCOPED_TRACE(leave);
    client.configured = true;
    panel->OpenAccount(nullptr);
    panel->State().deletionForm = true;
    panel->Render();
    panel->State().deletionPassword = "sil-beni-lutfen";
    panel->State().deleteConfirmed = true;
    // Both ways out are called directly on the panel. The form flag is still set when they run, so
    // the draft is dropped because the player leaves, not because the form was closed beforehand.
    if (std::string_view(leave) == "Close") {
      panel->CloseWindow();
    } else {
      panel->HeaderBack();
    }
    EXPECT_EQ(panel->State().deletionPassword, "");
    EXPECT_FALSE(panel->State().deleteConfirmed);
  }
}

TEST_F(ArenaPanelTest, SignInUsesTheConnectionPagesChoiceThenTheSavedAddressThenTheDefault) {
  struct Case {
    const char* name;
    std::optional<std::string> chosen;
    std::string saved;
    std::string expected;
  };
  const std::string fallback = Server::AccountEndpointPolicy::DefaultAddress();
  // The chosen address is used first, then the saved one, then the default. An empty choice counts
  // as none, so "" with a saved address gives the saved one.
  const Case cases[] = {
      {"chosen over saved", "https://secim.example", "https://kayitli.example", "https://secim.example"},
      {"saved", std::nullopt, "https://kayitli.example", "https://kayitli.example"},
      {"empty choice", "", "https://kayitli.example", "https://kayitli.example"},
      {"default", std::nullopt, "", fallback},
  };
  Start();
  for (const Case& c : cases) {
    panel->State().accountUrl = c.chosen;
    client.connection.Url = c.saved;
    EXPECT_EQ(panel->LoginAddress(), c.expected) << c.name;
  }
  // Without a client there is no saved address to read, and with the choice cleared too, the
  // default is what remains.
  hud->Context().SetRemote(nullptr);
  panel->State().accountUrl.reset();
  EXPECT_EQ(panel->LoginAddress(), fallback) << "without a server client";
}

TEST_F(ArenaPanelTest, AccountFieldsMaskSecretsKeepTheirLimitsAndDrawEveryChange) {
  Start();
  panel->OpenAccount(nullptr);
  Engine::UI::InputField& secret = panel->AccountInput("arena_account_password", "", true);
  Engine::UI::InputField& name = panel->AccountInput("arena_account_name", "Ada", false);
  // Reads what the field shows on screen. Text() gives the stored value, and for a secret field
  // the two differ.
  const auto drawn = [](Engine::UI::InputField& field) {
    return field.GetGameObject().FindChild("Text")->GetComponent<Engine::UI::Text>()->GetText();
  };
  EXPECT_EQ(secret.GetContentType(), Engine::UI::InputField::ContentType::Password);
  EXPECT_EQ(name.GetContentType(), Engine::UI::InputField::ContentType::Standard);
  EXPECT_FLOAT_EQ(name.GetGameObject().GetComponent<Engine::UI::LayoutElement>()->MinHeight(), 144);
  EXPECT_EQ(drawn(name), "Ada");
  secret.SetText("gizli");
  // One dot for each of the five typed characters; the drawn text has to follow a change straight
  // away, without a new draw of the page.
  EXPECT_EQ(drawn(secret), "•••••");
  name.SetText(std::string(250, 'a'));
  // 250 letters are cut to the account field's limit. Plain ASCII letters are used, so the byte
  // count from size() equals the number of characters.
  EXPECT_EQ(name.Text().size(), size_t{ArenaPanel::AccountFieldLimit});
  EXPECT_EQ(drawn(name), name.Text());
  secret.SetText(std::string(300, 'b'));
  // A secret field keeps the limit of password fields instead of the account field's own.
  EXPECT_EQ(secret.Text().size(), size_t{Engine::UI::InputField::PasswordLimit});
}

TEST_F(ArenaPanelTest, ACancelledEditKeepsTheTypedTextOfAnAccountFieldButNotOfASecretOrAReadOnlyOne) {
  struct Case {
    const char* name;
    bool secret;
    bool readOnly;
    std::string kept;
    std::vector<std::string> changes;
  };
  // For the name, typing gives "Ada Yıldız", Escape puts "Ada" back, and the panel then restores
  // the typed text, hence three changes. The password ends empty after two, and the read-only
  // field takes no input and reports none.
  const Case cases[] = {
      {"account name", false, false, "Ada Yıldız", {"Ada Yıldız", "Ada", "Ada Yıldız"}},
      {"password", true, false, "", {"•••••", ""}},
      {"recovery code", false, true, "QH7K", {}},
  };
  Start();
  panel->OpenAccount(nullptr);
  Engine::UI::EventSystem& events = *Engine::UI::EventSystem::Current();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::UI::InputField& field = panel->AccountInput(std::string("field_") + c.name,
                                                        c.readOnly ? "QH7K"
                                                        : c.secret ? ""
                                                                   : "Ada",
                                                        c.secret);
    field.SetReadOnly(c.readOnly);
    // What the field draws follows every change, so the page's stored copy would too.
    std::vector<std::string> changes;
    field.OnValueChanged().Subscribe(
        [&changes, &field](const std::string&) { changes.push_back(field.DisplayText()); });
    // Selecting the object is what focuses the field; typed text and the Escape key are then
    // passed to it directly.
    events.SetSelectedGameObject(&field.GetGameObject());
    ASSERT_TRUE(field.IsFocused());
    field.OnTextInput(c.secret ? "gizli" : " Yıldız");
    field.OnKey(Engine::UI::KeyCode::Escape);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(field.Text(), c.kept);
    EXPECT_EQ(changes, c.changes);
  }
}

TEST_F(ArenaPanelTest, HidingTheRecoveryCodeAsksAHoldingEntryGateToContinue) {
  struct Case {
    const char* name;
    bool admitted;
    int continues;
  };
  // Hiding the code makes a gate that is still holding the player go on once. After admission
  // there is nothing to continue, so the step must not run.
  const Case cases[] = {{"holding play", false, 1}, {"player admitted", true, 0}};
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Account::AccountEntryGate gate;
    if (c.admitted) gate.Admit();
    int continues = 0;
    // The step is replaced by a counter, so no connection is attempted.
    gate.SetConnectStep([&continues] { ++continues; });
    client.recoveryCode = Code;
    panel->OpenAccount(nullptr);
    EXPECT_EQ(continues, 0) << "showing the card is not dismissing it";
    Click("arena_recovery_hide");
    EXPECT_EQ(continues, c.continues);
    EXPECT_EQ(client.recoveryCode, std::nullopt);
  }
}

TEST_F(ArenaPanelTest, TheEntryLayersHeaderIsLowerWithoutItsBrandAndComesBackWholeWhenTheLayerGoes) {
  Start();
  Engine::GameObject& header = *panel->Heading()->GetGameObject().Parent();
  auto& element = *header.GetComponent<Engine::UI::LayoutElement>();
  Engine::GameObject& brand = *header.FindChild("Brand");
  Engine::UI::RectTransform& title = *panel->Heading()->GetRectTransform();
  // The normal measures are read before the layer goes up, because they are what has to return at
  // the end.
  const float height = element.PreferredHeight();
  const Engine::Vector2 titleMin = title.AnchorMin(), titleMax = title.AnchorMax();
  const Engine::Vector2 offsetMax = title.OffsetMax();
  ASSERT_TRUE(brand.ActiveSelf());
  // Makes sure the checks for 140 below can fail: if the normal header already had that height,
  // they would prove nothing.
  ASSERT_NE(height, 140);

  panel->OpenAccount(nullptr);
  EXPECT_FLOAT_EQ(element.PreferredHeight(), height) << "not presented: the header stays";
  panel->SetEntryLayer(true);
  panel->Render();
  panel->AccountDestination("access");  // a second draw remembers nothing new
  EXPECT_FLOAT_EQ(element.MinHeight(), 140);
  EXPECT_FLOAT_EQ(element.PreferredHeight(), 140);
  EXPECT_FALSE(brand.ActiveSelf());
  EXPECT_FLOAT_EQ(title.AnchorMin().x, 0.17f);
  EXPECT_FLOAT_EQ(title.AnchorMax().x, 0.69f);
  EXPECT_FLOAT_EQ(title.AnchorMax().y, 1);
  EXPECT_FLOAT_EQ(title.OffsetMax().y, 0);

  panel->SetEntryLayer(false);
  // After two draws in the layer the height is the original again. Had the second draw saved its
  // values anew, 140 would come back here.
  EXPECT_FLOAT_EQ(element.MinHeight(), height);
  EXPECT_FLOAT_EQ(element.PreferredHeight(), height);
  EXPECT_TRUE(brand.ActiveSelf());
  EXPECT_FLOAT_EQ(title.AnchorMin().x, titleMin.x);
  EXPECT_FLOAT_EQ(title.AnchorMax().y, titleMax.y);
  EXPECT_FLOAT_EQ(title.OffsetMax().y, offsetMax.y);
  panel->Render();
  EXPECT_FLOAT_EQ(element.PreferredHeight(), height);
}

// The entry layer over account fields, one of them edited, with the phone's keyboard up or down.
class EntryKeyboardTest : public ArenaPanelTest {
 public:
  // Opens the access page in the entry layer with the given number of fields, named field_0
  // onwards. The slot is filled before the page is opened, and the final step lets the layout
  // settle before a test measures it.
  void Present(int fields) {
    Start();
    if (HasFatalFailure()) return;
    panel->PageSlots().Account[static_cast<size_t>(ArenaPanel::AccountPage::Access)] = [fields](ArenaPanel& drawn,
                                                                                                SheetScope&) {
      for (int i = 0; i < fields; ++i) drawn.AccountInput("field_" + std::to_string(i), "", false);
    };
    panel->SetEntryLayer(true);
    panel->OpenAccount(nullptr);
    panel->AccountDestination("access");
    runtime.Step(0.05);
  }
  Engine::UI::RectTransform& Window() const { return *panel->Sheet()->GetComponent<Engine::UI::RectTransform>(); }
  // The page body, which scrolls inside the window. Lifting moves Window(), while bringing a field
  // into view moves this one.
  Engine::UI::RectTransform& Content() const { return *panel->Body(); }
  // Null ends the editing. The step lets the panel react to the focus, and the rebuild then
  // applies the waiting layout so that positions read afterwards are current.
  void Edit(Engine::GameObject* field) {
    Engine::UI::EventSystem::Current()->SetSelectedGameObject(field);
    runtime.Step(0.05);
    Engine::UI::LayoutRebuilder::RebuildPending();
  }
  // Reports a keyboard of this height across a screen 390 wide; zero reports none at all. It steps
  // no frame, so the panel reacts at the next step.
  void Keyboard(float height) {
    if (height > 0) {
      Engine::UI::Screen::SetKeyboardArea(Engine::Rect(0, 0, 390, height));
    } else {
      Engine::UI::Screen::SetKeyboardArea(std::nullopt);
    }
  }
  // Within the entry layer the top anchor rests at 0.69 and goes to 1 when lifted. This reading is
  // meant for the layer, so the test outside it compares offsets instead.
  bool Lifted() const { return Window().AnchorMax().y == 1; }
};

TEST_F(EntryKeyboardTest, TheWindowRisesAboveTheKeyboardWhileAFieldIsEditedAndGoesBackOnceItIsDown) {
  Present(1);
  Keyboard(300);
  runtime.Step(0.05);
  EXPECT_FALSE(Lifted()) << "no field is edited";

  Edit(Part("field_0"));
  ASSERT_TRUE(Lifted());
  // The keyboard's height is in screen units and the window's offsets are in canvas units. 390 /
  // 1080 is about 0.361, so 300 becomes about 830.8, and with a gap of 16 the bottom lies at about
  // 846.8.
  const float scale = 390.0f / 1080.0f;
  EXPECT_FLOAT_EQ(Window().AnchorMin().y, 0);
  EXPECT_NEAR(Window().OffsetMin().y, 300 / scale + 16, 0.01);
  EXPECT_FLOAT_EQ(Window().OffsetMax().y, -20);
  EXPECT_FLOAT_EQ(Window().OffsetMin().x, 28);
  EXPECT_FLOAT_EQ(Content().AnchoredPosition().y, 0) << "content shorter than the viewport stays at the top";

  // The keyboard goes down while the field keeps the focus: back to the lower part of the screen.
  Keyboard(0);
  runtime.Step(0.05);
  EXPECT_FALSE(Lifted());
  EXPECT_FLOAT_EQ(Window().AnchorMin().y, 0.035f);
  EXPECT_FLOAT_EQ(Window().AnchorMax().y, 0.69f);
  EXPECT_FLOAT_EQ(Window().OffsetMin().y, 0);

  // Editing ends after the window was laid out for no keyboard: measuring stops.
  Edit(nullptr);
  Keyboard(300);
  runtime.Step(0.05);
  EXPECT_FALSE(Lifted());

  // Up, then the edit ends with the keyboard still reported: one more layout, then it stands.
  Edit(Part("field_0"));
  ASSERT_TRUE(Lifted());
  // The focus goes while the window is lifted. It must still be laid out once more, or it would
  // stay up after the keyboard has gone.
  Edit(nullptr);
  Keyboard(0);
  runtime.Step(0.05);
  EXPECT_FALSE(Lifted());
}

TEST_F(EntryKeyboardTest, OutsideTheEntryLayerTheKeyboardMovesNothing) {
  Present(1);
  panel->SetEntryLayer(false);
  Keyboard(300);
  Edit(Part("field_0"));
  // The whole window as the layer left it, not lifted above the keys.
  EXPECT_FLOAT_EQ(Window().OffsetMin().y, ArenaPanel::WindowInset);
  EXPECT_FLOAT_EQ(Window().OffsetMax().y, -ArenaPanel::WindowInset);
}

TEST_F(EntryKeyboardTest, TheEditedFieldScrollsIntoViewOnlyWhenItIsInThePageBody) {
  // Fourteen fields, each at least 144 high, make a page of 2016 or more, so that the last one
  // lies below the lifted window's viewport.
  Present(14);
  Keyboard(300);
  Engine::GameObject* last = Part("field_13");
  ASSERT_NE(last, nullptr);

  // A field on the panel's canvas outside the body lifts the window but scrolls nothing.
  Engine::UI::RectTransform& outside = UiBuilder::Create(
      "outside_field", *panel->PanelCanvas()->GetGameObject().GetComponent<Engine::UI::RectTransform>());
  outside.GetGameObject().AddComponent<Engine::UI::InputField>();
  Edit(&outside.GetGameObject());
  // Lifting depends on some field being edited, scrolling on that field being inside the body.
  // This one meets just the first condition.
  EXPECT_TRUE(Lifted());
  EXPECT_FLOAT_EQ(Content().AnchoredPosition().y, 0);

  Edit(last);
  Engine::UI::LayoutRebuilder::RebuildPending();
  // Both rectangles are taken in world space after the rebuild, so they can be compared although
  // one is nested in the other.
  const Engine::Rect viewport = Content().ParentRect()->WorldRect();
  const Engine::Rect field = last->GetComponent<Engine::UI::RectTransform>()->WorldRect();
  EXPECT_GT(Content().AnchoredPosition().y, 0);
  EXPECT_NEAR(field.YMin(), viewport.YMin() + 16, 0.5) << "the field's bottom just clear of the viewport's";

  // Back to the first field, above the viewport now: the page scrolls back, no further than its top.
  Edit(Part("field_0"));
  EXPECT_FLOAT_EQ(Content().AnchoredPosition().y, 0);
}

TEST_F(ArenaPanelTest, APlayersProfileOpensInTheHudsSheetAndItsBackShowsTheWindowAgain) {
  Start();
  CommandCentre(8);
  panel->OpenArena(nullptr);
  // The HUD has no profile sheet hooked up yet, so hiding the window here would leave the player
  // with nothing on screen.
  panel->InspectPlayerProfile("p-7");
  EXPECT_TRUE(panel->Shown()) << "no profile sheet: nothing happens";

  std::vector<std::string> opened;
  std::function<void()> back;
  // The sheet's back action is kept and not run, so the test can check that the window is hidden
  // first and play the return later.
  hud->Context().HooksOf<HubHooks>().OpenPlayerProfile = [&](const std::string& id, std::function<void()> then) {
    opened.push_back(id);
    back = std::move(then);
  };
  panel->InspectPlayerProfile("p-7");
  EXPECT_EQ(opened, std::vector<std::string>{"p-7"});
  EXPECT_FALSE(panel->Shown());
  ASSERT_TRUE(back);
  const int renders = panel->RenderCount();
  back();
  EXPECT_TRUE(panel->Shown());
  EXPECT_EQ(panel->RenderCount(), renders + 1);
}

TEST_F(ArenaPanelTest, ANewerServerWorldOffersItsReadWhichTheWindowsHidingCallsOff) {
  struct Case {
    const char* name;
    bool configured;
    bool progress;
    int64_t applied;
    bool offered;
  };
  // The server's world is at revision 5. Applied revision 4 is older and gets the offer, 5 is
  // equal and does not; losing the sign-in or the server colony removes it as well.
  const Case cases[] = {
      {"newer world", true, true, 4, true},
      {"world already applied", true, true, 5, false},
      {"not signed in", false, true, 4, false},
      {"no colony on the server", true, false, 4, false},
  };
  Start();
  CommandCentre(8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    client.configured = c.configured;
    client.EditView().WorldRevision = 5;
    // With a migration source set, the row without progress does not bring up the offer to start a
    // colony.
    client.EditView().MigrationSource = "local";
    client.EditView().Progress.reset();
    if (c.progress) client.EditView().Progress.emplace();
    client.connection.AppliedWorldRevision = c.applied;
    panel->OpenArena(nullptr);
    Engine::GameObject* offer = Find(panel->Body()->GetGameObject(), "arena_cloud_changed");
    ASSERT_EQ(offer != nullptr, c.offered);
    if (offer != nullptr) {
      EXPECT_EQ(CaptionOf(offer), "Yeni sunucu kaydını aç · kaptanlar / dünya");
    }
  }

  // The last row left the view without progress, so the conditions for the offer are put back
  // before the answers are tried.
  client.configured = true;
  client.EditView().Progress.emplace();
  client.connection.AppliedWorldRevision = 4;
  struct Answer {
    const char* name;
    bool hideFirst;
    int redraws;
  };
  const Answer answers[] = {{"answered while shown", false, 1}, {"answered after the window was hidden", true, 0}};
  for (const Answer& a : answers) {
    SCOPED_TRACE(a.name);
    // What the HUD's own polls of a signed-in client left in flight is answered first.
    while (client.InFlight() > 0) {
      client.AnswerNext();
      runtime.Step(0.05);
    }
    panel->OpenArena(nullptr);
    // The HUD posts requests of its own, so the position is noted first. The request at that index
    // has to be the one from the click.
    const size_t sent = client.posted.size();
    Click("arena_cloud_changed");
    runtime.Step(0.05);
    // Guards the index used next: without a new post, reading at that position would run past the
    // end.
    ASSERT_GT(client.posted.size(), sent);
    ASSERT_EQ(client.posted[sent], "world");
    // Closing while the read is in flight calls it off. The answer still arrives, but it causes no
    // redraw, against one when the window stayed open.
    if (a.hideFirst) Click("arena_close");
    const int renders = panel->RenderCount();
    client.AnswerNext();
    runtime.Step(0.05);
    runtime.Step(0.05);
    EXPECT_EQ(panel->RenderCount(), renders + a.redraws);
    EXPECT_EQ(hud->Context().Session(), session) << "the answer carried no world";
  }
}

TEST_F(ArenaPanelTest, EveryDrawSwitchesTheLineupStagesLayoutOffBeforeEmptyingTheBody) {
  Start();
  CommandCentre(8);
  std::vector<std::string> calls;
  // Records how many cards the body holds at the moment of the call, which shows whether it came
  // before or after the emptying.
  panel->PageSlots().DeploymentLayout = [&calls, this](ArenaPanel&, bool active) {
    calls.push_back(std::string(active ? "on" : "off") + " with " + std::to_string(BodyParts().size()));
  };
  panel->PageSlots().Home = [&calls](ArenaPanel& drawn, SheetScope&) {
    calls.push_back("home");
    drawn.Info("HomePage", "", "HomePage");
  };
  panel->OpenArena(nullptr);
  panel->Render();
  // The first draw starts from an empty body, so it reads 0. The second still finds the card of
  // the first and reads 1; had the body been emptied beforehand, it would read 0 again.
  EXPECT_EQ(calls, (std::vector<std::string>{"off with 0", "home", "off with 1", "home"}));
}

}  // namespace
}  // namespace QuarnHalvane::UI
