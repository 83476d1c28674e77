/*
 * Drives a real sheet host through small recorded screens and checks what it shows and where its
 * back button leads. Each screen notes its title and then opens its sheet, so the last noted title
 * tells which screen a back action reached. Some screens also tell the host how to draw them
 * again, which gives the sheets opened from them a way back. The later tests cover the sheet's
 * scope: its live updates, guarded callbacks and bound values must end with the sheet. Widgets are
 * freed at the end of a frame, so tests that check for freed ones step a frame first.
 */
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/hooks/hud_hooks.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/frame_driver.h"
#include "testing/ui_driver.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/kit/quarn_window_navigation.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {
namespace {

// A sheet host over a bare safe-area root on the phone's screen, recording which screen each back
// button opens.
class HudSheetHostTest : public ::testing::Test {
 protected:
  // The root serves as the safe area itself. The test of named modals builds a root with a
  // separate inset area instead.
  HudSheetHostTest() {
    Engine::Log::SetEchoToStderr(false);
    Engine::UI::Canvas::SetScreenSize({390, 844});
    auto* root = Engine::GameObject::Create("Hud");
    root->AddComponent<Engine::UI::Canvas>();
    Engine::UI::RectTransform& safe = Engine::UI::RectTransform::Require(*root);
    context.SetSafe(&safe);
  }

  HudSheetHost& Sheets() { return context.Sheets(); }
  // A screen: opens its sheet with its title and the given back action.
  std::function<void()> Screen(const std::string& title, std::function<void()> back = {}) {
    // The title is noted when the screen runs, not when it is made, so a back action that never
    // runs leaves no trace.
    return [this, title, back] {
      opened.push_back(title);
      Sheets().OpenSheet(title, back);
    };
  }
  // Names the last screen opened and does not change when a sheet closes, so callers check Modal
  // as well.
  std::string Title() const { return opened.empty() ? "" : opened.back(); }
  void Back() { Sheets().BackSheet(); }
  // A screen that can be drawn again: it names itself as the way back to it.
  std::function<void()> Returnable(const std::string& title, std::function<void()> back = {}) {
    // The next drawing is made inside the lambda, when the screen runs; made outside, the function
    // would call itself without end. SetReopen follows the opening because it writes to the step
    // of the open sheet.
    return [this, title, back] {
      Screen(title, back)();
      Sheets().SetReopen(Returnable(title, back));
    };
  }
  // A screen of a place whose title counts its drawings, as a building's names its level.
  std::function<void()> Place(const std::string& place) {
    return [this, place] {
      // The count rises with each drawing while the place stays "Mine ", so the titles run "Mine
      // 1", "Mine 2" and so on for one step of the way.
      Sheets().Reopening(place, Place(place), [this, place] { Screen(place + std::to_string(++drawings[place]))(); });
    };
  }
  // The titles the back button shows, press after press, until it closes (at most eight).
  std::vector<std::string> Backs() {
    std::vector<std::string> shown;
    // The limit makes two sheets that lead back to each other fail the comparison instead of
    // looping for ever.
    for (int press = 0; press < 8 && Sheets().Modal(); ++press) {
      Back();
      shown.push_back(Sheets().Modal() ? Title() : "closed");
    }
    return shown;
  }

  Testing::FrameDriver frames;
  HudProcessState state;
  // Built on the state, so it has to be declared after it.
  HudContext context{state};
  std::vector<std::string> opened;
  std::map<std::string, int> drawings;
};

// Checks the built sheet's parts, layer, inset and column, then that a second sheet frees the
// first.
TEST_F(HudSheetHostTest, ASheetIsBuiltUnderTheSafeAreaAndReplacesTheOneBefore) {
  Screen("A")();
  Engine::GameObject* first = Sheets().Modal();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Name(), "ColonySheet");
  ASSERT_NE(Sheets().Content(), nullptr);
  EXPECT_EQ(Sheets().Content()->GetGameObject().Name(), "Content");
  for (const char* child : {"Header", "HeaderRule", "Viewport"}) EXPECT_NE(first->FindChild(child), nullptr) << child;
  // Over everything of the HUD but its overlays, 4 in from the safe area's edges.
  auto* canvas = first->GetComponent<Engine::UI::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->OverrideSorting());
  EXPECT_EQ(canvas->SortingOrder(), 135);
  Engine::UI::RectTransform* rect = first->GetComponent<Engine::UI::RectTransform>();
  // A sheet stretched with an inset of 4 has offsets of +4 at its lower left corner and -4 at its
  // upper right.
  EXPECT_EQ(rect->OffsetMin(), Engine::Vector2(4, 4));
  EXPECT_EQ(rect->OffsetMax(), Engine::Vector2(-4, -4));
  auto* rows = Sheets().Content()->GetGameObject().GetComponent<Engine::UI::VerticalLayoutGroup>();
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->Spacing(), 12);
  EXPECT_EQ(rows->Padding(), (Engine::UI::RectOffset{2, 2, 0, 16}));
  Testing::UiDriver ui{frames};
  EXPECT_NE(ui.FindByText("A"), nullptr);
  // The handle turns null once the object is freed, where the raw pointer would dangle. The step
  // below lets the frame end first.
  Engine::Handle<Engine::GameObject> old(first);
  Screen("B")();
  frames.Step(0.05);
  EXPECT_EQ(old.Get(), nullptr);
  EXPECT_NE(Sheets().Modal(), nullptr);
}

TEST_F(HudSheetHostTest, BackActionsAreRememberedByTitle) {
  // A with no back; B goes back to A; A's back then closes.
  Screen("A")();
  // Going back finds A already on the way and drops B. A had no back of its own, so the second
  // press closes.
  Screen("B", Screen("A"))();
  Back();
  EXPECT_EQ(Title(), "A");
  EXPECT_NE(Sheets().Modal(), nullptr);
  Back();
  EXPECT_EQ(Sheets().Modal(), nullptr);

  // A screen that redraws itself with no back action keeps the one it had.
  Screen("B", Screen("A"))();
  // This redraw passes no back; the step for B still holds the one to A and hands it on.
  Screen("B")();
  Back();
  EXPECT_EQ(Title(), "A");

  // After closing nothing is remembered: the back button closes.
  Sheets().CloseSheet();
  Screen("B")();
  // B had a back to A before the closing, so an empty one here shows that the memory by title was
  // cleared too.
  EXPECT_FALSE(Sheets().SheetBack());
  Back();
  EXPECT_EQ(Sheets().Modal(), nullptr);
}

TEST_F(HudSheetHostTest, TheCallerOfANavigationWinsOverTheScreensOwnBackAction) {
  int menus = 0;
  context.Hooks().OpenMenu = [&] {
    ++menus;
    Screen("Menu")();
  };
  // FromMenu stores its back under the title S, and that entry is looked at before the back a
  // screen passes in.
  Sheets().FromMenu(Screen("S"));
  // S redraws itself after a command, naming a back action of its own.
  Screen("S", Screen("X"))();
  Back();
  // The count shows that the hook ran once and that X, named by the redraw, was not used.
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(Title(), "Menu");
}

// Each case walks through some screens and then presses back until the sheet closes, comparing the
// screens shown on the way.
TEST_F(HudSheetHostTest, BackReturnsAlongTheWayThePlayerCame) {
  struct Case {
    const char* name;
    std::function<void()> walk;
    std::vector<std::string> backs;
  };
  const std::vector<Case> cases = {
      {"opened from a sheet that can be drawn again",
       [this] {
         // A says how it is drawn again, so B, opened without a back, gets A's redraw as its own.
         Returnable("A")();
         Screen("B")();
       },
       {"A", "closed"}},
      {"two steps on, one step back at a time",
       [this] {
         Returnable("A")();
         Returnable("B")();
         // The way is A, B, C. C goes back to B, which keeps the back to A it was given when first
         // opened.
         Screen("C")();
       },
       {"B", "A", "closed"}},
      {"a sheet that redraws itself keeps the way back",
       [this] {
         Returnable("A")();
         Screen("B")();
         // The second B is found on the way and keeps its back. Taken as a new step, it would lead
         // to the B before it.
         Screen("B")();
       },
       {"A", "closed"}},
      {"opened from a sheet that cannot be drawn again",
       [this] {
         // A never called SetReopen, so B finds nothing to go back to and its first press closes.
         Screen("A")();
         Screen("B")();
       },
       {"closed"}},
      {"the opener's own back wins over the way",
       [this] {
         Returnable("A")();
         // X replaces B on the way and gets no back from it, so the press after X closes and A is
         // not shown.
         Screen("B", Screen("X"))();
       },
       {"X", "closed"}},
      {"going on to a sheet already on the way returns to it",
       [this] {
         Returnable("A")();
         Returnable("B")();
         // Opening A again cuts the way down to A alone. A was first and has no back, so B does
         // not show up.
         Returnable("A")();
       },
       {"closed"}},
      {"a place retitled as it redraws is still the same sheet",
       [this] {
         Returnable("A")();
         Place("Mine ")();
         Place("Mine ")();
         // Two drawings came before B, so going back draws the third, "Mine 3". It is matched by
         // place and still leads to A.
         Screen("B")();
       },
       {"Mine 3", "A", "closed"}},
      {"a back that leads off the way takes the place of the sheet it left",
       [this] { Sheets().Navigate(Returnable("S"), Screen("Menu")); },
       {"Menu", "closed"}},
      {"closing forgets the way",
       [this] {
         Returnable("A")();
         Screen("B")();
         // Without the closing C would go back through B's step; afterwards it starts a way of its
         // own.
         Sheets().CloseSheet();
         Screen("C")();
       },
       {"closed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one host, so what one leaves behind must be forgotten before the next, as
    // must the counts in the titles.
    Sheets().CloseSheet();
    drawings.clear();
    c.walk();
    EXPECT_EQ(Backs(), c.backs);
  }
}

TEST_F(HudSheetHostTest, TheWayNamesEachSheetOnceFromTheFirstToTheOpenOne) {
  Returnable("A")();
  Returnable("B")();
  Place("Yard ")();
  EXPECT_EQ(Sheets().Way(), (std::vector<std::string>{"A", "B", "Yard 1"}));
  // The redraw renames the last step instead of adding one, so the way still has three entries.
  Place("Yard ")();
  EXPECT_EQ(Sheets().Way(), (std::vector<std::string>{"A", "B", "Yard 2"}));
  Returnable("B")();
  EXPECT_EQ(Sheets().Way(), (std::vector<std::string>{"A", "B"}));
  // DestroySheet leaves the steps in place; it is the next opening that finds no modal and starts
  // afresh.
  Sheets().DestroySheet();
  Screen("C")();
  EXPECT_EQ(Sheets().Way(), std::vector<std::string>{"C"}) << "no sheet showed: a new way";
}

// The caller's back must be dropped even when the callback opens nothing or fails, or the next
// sheet would go to "Caller".
TEST_F(HudSheetHostTest, ANavigationLeavesNoPendingBackActionBehind) {
  struct Case {
    const char* what;
    std::function<void()> open;
  };
  const std::vector<Case> cases = {
      {"opens no sheet", [] {}},
      {"throws", [] { throw std::runtime_error("no screen"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sheets().CloseSheet();
    // The exception is swallowed so that the checks after it run for both cases.
    try {
      Sheets().Navigate(c.open, Screen("Caller"));
    } catch (const std::runtime_error&) {
    }
    Screen("Other")();
    EXPECT_FALSE(Sheets().SheetBack());
    EXPECT_FALSE(Sheets().HasCallerReturn("Other"));
  }
  // The loop would also pass if Navigate hid the exception, so this asks that it reaches the
  // caller.
  EXPECT_THROW(Sheets().Navigate([] { throw std::runtime_error("again"); }, Screen("Caller")), std::runtime_error);
}

TEST_F(HudSheetHostTest, FromWorldGoesBackToTheMapWhereItWas) {
  std::vector<std::string> calls;
  context.Hooks().AtlasView = [] { return std::optional<WorldMapFocus>(WorldMapFocus{{3, 4}, 9}); };
  context.Hooks().OpenWorld = [&] { calls.push_back("OpenWorld"); };
  // Notes whole numbers only, which is enough for the centre (3, 4) and the zoom 9 used here.
  context.Hooks().FocusWorldMap = [&](WorldMapFocus focus) {
    calls.push_back("Focus " + std::to_string(static_cast<int>(focus.centre.x)) + "," +
                    std::to_string(static_cast<int>(focus.centre.y)) + " x" +
                    std::to_string(static_cast<int>(focus.zoom)));
  };
  Sheets().FromWorld(Screen("Target"));
  // The map moves on meanwhile; the captured place is the one the player left.
  context.Hooks().AtlasView = [] { return std::optional<WorldMapFocus>(WorldMapFocus{{0, 0}, 1}); };
  Back();
  // The order counts as well: the map is opened first and moved to its former place afterwards.
  // The view of zoom 1 set later must not appear.
  EXPECT_EQ(calls, (std::vector<std::string>{"OpenWorld", "Focus 3,4 x9"}));
}

TEST_F(HudSheetHostTest, EscapeDoesWhatTheSheetsBackControlDoes) {
  Testing::UiDriver ui{frames};
  const auto escape = [&] { ui.Key(Engine::UI::KeyCode::Escape); };
  // Looks the control up on the sheet open at that moment, since each opening builds new buttons.
  const auto control = [&](const char* path) {
    Engine::GameObject* found = Sheets().Modal() ? Sheets().Modal()->Find(path) : nullptr;
    return found ? found->GetComponent<Engine::UI::Button>() : nullptr;
  };
  Screen("A")();
  Screen("B", Screen("A"))();
  escape();
  EXPECT_EQ(Title(), "A");
  ASSERT_NE(Sheets().Modal(), nullptr);

  // A back the screen wired itself is the one that runs.
  control("Header/Back")->RemoveAllListeners();
  control("Header/Back")->AddListener(Screen("C"));
  escape();
  EXPECT_EQ(Title(), "C");

  // A disabled back does nothing, and neither does its key.
  control("Header/Back")->SetInteractable(false);
  escape();
  EXPECT_EQ(Title(), "C");
  ASSERT_NE(Sheets().Modal(), nullptr);

  // An open help overlay goes first, as its own back would do.
  Screen("D")();
  // Every sheet already carries this component, though OpenSheet adds none directly; the test only
  // fills it with a note and shows it.
  auto* help = Sheets().Modal()->GetComponent<QuarnWindowHelp>();
  ASSERT_NE(help, nullptr);
  help->Add("A note.");
  help->Show();
  ASSERT_TRUE(help->IsOpen());
  // One press closes just the help. D must stay open for the steps that follow.
  escape();
  EXPECT_FALSE(help->IsOpen());
  EXPECT_EQ(Title(), "D");
  ASSERT_NE(Sheets().Modal(), nullptr);

  // The key a focused field takes ends its edit and leaves the sheet open.
  Engine::UI::Image& face = UiBuilder::Panel("Field", *Sheets().Content(), {0, 0, 0, 1});
  UiBuilder::FixedHeight(face.GetGameObject(), 44);
  auto* field = face.GetGameObject().AddComponent<Engine::UI::InputField>();
  frames.Step(0.05);
  ASSERT_TRUE(ui.Click(face.GetGameObject()));
  ASSERT_TRUE(field->IsFocused());
  escape();
  EXPECT_FALSE(field->IsFocused());
  ASSERT_NE(Sheets().Modal(), nullptr);

  // Without a back action the back closes.
  escape();
  EXPECT_EQ(Sheets().Modal(), nullptr);
  // A press with no sheet open must do nothing.
  escape();
  EXPECT_EQ(Sheets().Modal(), nullptr);
}

TEST_F(HudSheetHostTest, AWheelNotchScrollsTheColumnByThreeOfItsRows) {
  struct Case {
    const char* name;
    float head;
    float row;
  };
  // The tall head in the last case shows that the step follows the repeated rows and not the first
  // child of the column.
  const Case cases[] = {
      {"cards", 46, 46},
      {"lines of text", 20, 20},
      {"cards under a tall hero", 170, 46},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen("Long list")();
    Engine::UI::RectTransform& rows = *Sheets().Content();
    UiBuilder::FixedHeight(UiBuilder::Panel("Head", rows, {0, 0, 0, 1}).GetGameObject(), c.head);
    // Sixty rows make the column far taller than the screen of 844: even the lines of 20 with
    // their gaps of 12 come to about 1900.
    for (int i = 0; i < 60; ++i)
      UiBuilder::FixedHeight(UiBuilder::Panel("Row" + std::to_string(i), rows, {0, 0, 0, 1}).GetGameObject(), c.row);
    Testing::UiDriver ui{frames};
    frames.Step(0.05);
    const auto top = [&](const char* name) { return ui.ScreenRect(*rows.GetGameObject().FindChild(name)).YMax(); };
    // The pitch is a row and its gap, so 46 + 12 = 58 for cards and 32 for lines. One notch should
    // move them by 174 and 96.
    const float pitch = top("Row0") - top("Row1");
    ASSERT_GT(pitch, c.row);
    const float before = top("Row0");

    // Towards the player: further down the list, so the rows move up.
    const Engine::Vector2 middle = ui.ScreenRect(*Sheets().Modal()->FindChild("Viewport")).Center();
    ui.Wheel(middle, -1);
    EXPECT_NEAR(top("Row0") - before, 3 * pitch, 0.5f);
    // The notch the other way has to bring the list back to where it began.
    ui.Wheel(middle, 1);
    EXPECT_NEAR(top("Row0"), before, 0.5f);
  }
}

TEST_F(HudSheetHostTest, LiveUpdatesRunInTheOrderAddedAndNeverAfterTheSheetIsGone) {
  std::vector<int> runs;
  int cleared = 0;
  context.Hooks().ClearTutorialAction = [&] { ++cleared; };
  Screen("A")();
  Sheets().SetRefreshDetails([&] { runs.push_back(1); });
  Sheets().AddRefreshDetails([&] { runs.push_back(2); });
  Sheets().RefreshDetails()();
  EXPECT_EQ(runs, (std::vector<int>{1, 2}));
  // Opening A already ran the hook once, so only the rise after this point belongs to
  // DestroySheet.
  const int before = cleared;
  Sheets().DestroySheet();
  EXPECT_EQ(cleared, before + 1);
  // With the scope gone the host answers with its own fallback, which DestroySheet has emptied as
  // well.
  EXPECT_FALSE(Sheets().RefreshDetails());
  EXPECT_EQ(Sheets().Modal(), nullptr);
}

// What a sheet's callbacks hold is let go the moment the sheet is replaced or closed, whichever
// way it goes, while the engine frees the widgets only at the end of the frame.
TEST_F(HudSheetHostTest, AScopesGuardsTicketsAndKeptStateGoDarkWithItsSheet) {
  // Three ways for a sheet to end; each runs on a freshly opened A and must have the same effect
  // on what its scope gave out.
  const std::vector<std::pair<const char*, std::function<void()>>> endings = {
      {"replaced", [this] { Screen("B")(); }},
      {"closed", [this] { Sheets().CloseSheet(); }},
      {"destroyed", [this] { Sheets().DestroySheet(); }},
  };
  for (const auto& [ending, end] : endings) {
    // This pointer dangles once the sheet has ended, so nothing below `end()` reads through it.
    SheetScope* scope = Sheets().OpenSheet("A");
    ASSERT_NE(scope, nullptr);
    ASSERT_EQ(Sheets().Scope(), scope);
    EXPECT_EQ(scope->Sheet(), Sheets().Modal());
    EXPECT_EQ(scope->Rows(), Sheets().Content());
    EXPECT_EQ(scope->Panel(), Sheets().Modal()->GetComponent<Engine::UI::RectTransform>());
    int taps = 0;
    float last = 0;
    const std::function<void()> tap = scope->Guard([&] { ++taps; });
    const std::function<void(float)> slide = scope->Guard<float>([&](float value) { last = value; });
    const SheetTicket ticket = scope->Ticket();
    // A weak pointer watches the kept value without prolonging its life, so it expires when the
    // scope lets go.
    const std::weak_ptr<std::string> kept = scope->Keep<std::string>("drawing");
    // The callbacks have to work while the sheet is open, or their silence afterwards would prove
    // nothing.
    tap();
    slide(2.5f);
    EXPECT_EQ(taps, 1) << ending;
    EXPECT_EQ(last, 2.5f) << ending;
    EXPECT_TRUE(ticket.Open()) << ending;
    ASSERT_FALSE(kept.expired()) << ending;
    EXPECT_EQ(*kept.lock(), "drawing");

    end();
    // The copies held here outlive the scope and can still be called; the call just does nothing,
    // so 7 never reaches `last`.
    tap();
    slide(7);
    EXPECT_EQ(taps, 1) << ending;
    EXPECT_EQ(last, 2.5f) << ending;
    EXPECT_FALSE(ticket.Open()) << ending;
    EXPECT_TRUE(kept.expired()) << ending;
    // A replacement has a scope of its own; the allocator may give it the old one's address.
    EXPECT_EQ(Sheets().Scope() != nullptr, std::string(ending) == "replaced") << ending;
  }
  // A ticket that no scope issued counts as closed.
  EXPECT_FALSE(SheetTicket().Open());
}

TEST_F(HudSheetHostTest, APartsBoundValueIsSetAtOnceAndAtEveryRefreshUntilItsWidgetIsGone) {
  SheetScope* scope = Sheets().OpenSheet("A");
  ASSERT_NE(scope, nullptr);
  Engine::UI::RectTransform& rows = *scope->Rows();
  const auto text = [&rows](const char* name) -> Engine::UI::Text& {
    return UiBuilder::Label(name, rows, 12, {1, 1, 1, 1}, Engine::FontStyle::Normal,
                            Engine::UI::TextAnchor::MiddleLeft);
  };
  Engine::UI::Text& count = text("Count");
  Engine::UI::Text& gone = text("Gone");
  Engine::UI::Button& start = UiBuilder::TextButton("Start", rows, {0, 0, 0, 1}, {1, 1, 1, 1}, 12);
  int stock = 3;
  std::vector<std::string> order;
  // The getters note their names, which shows whether a refresh asked them and not only what the
  // labels read.
  scope->BindText(count, [&] {
    order.push_back("count");
    return std::to_string(stock);
  });
  scope->BindText(gone, [&] {
    order.push_back("gone");
    return std::string("x");
  });
  scope->BindInteractable(start, [&] { return stock > 0; });
  // No refresh has run yet, so these values were set by the binding itself.
  EXPECT_EQ(count.GetText(), "3");
  EXPECT_TRUE(start.Interactable());

  stock = 0;
  Engine::Object::Destroy(&gone.GetGameObject());
  // The label is freed at the end of this frame. Clearing the notes next removes those the
  // bindings made at the start.
  frames.Step(0.05);
  order.clear();
  Sheets().RefreshDetails()();
  EXPECT_EQ(count.GetText(), "0");
  EXPECT_FALSE(start.Interactable());
  // A freed widget's getter is not asked.
  EXPECT_EQ(order, (std::vector<std::string>{"count"}));
}

TEST_F(HudSheetHostTest, ABoundFillFollowsItsFractionWithinTheBar) {
  SheetScope* scope = Sheets().OpenSheet("A");
  ASSERT_NE(scope, nullptr);
  Engine::UI::Image& fill = UiBuilder::Panel("Fill", *scope->Rows(), {1, 1, 1, 1});
  double fraction = 0.25;
  // The getter reads `fraction` by reference, so the loop below changes what the next refresh
  // sees.
  scope->BindFill(fill, [&] { return fraction; });
  EXPECT_FLOAT_EQ(fill.GetRectTransform()->AnchorMax().x, 0.25f);
  EXPECT_FLOAT_EQ(fill.GetRectTransform()->AnchorMax().y, 1);
  // Values outside 0 to 1 are held at the nearer end, so -0.5 shows 0 and 2.0 shows 1; a value
  // that is not a number shows an empty bar.
  const std::pair<double, float> cases[] = {
      {-0.5, 0.0f}, {0.6, 0.6f}, {2.0, 1.0f}, {std::numeric_limits<double>::quiet_NaN(), 0.0f}};
  for (const auto& [given, shown] : cases) {
    fraction = given;
    Sheets().RefreshDetails()();
    EXPECT_FLOAT_EQ(fill.GetRectTransform()->AnchorMax().x, shown) << given;
  }
}

TEST_F(HudSheetHostTest, OpeningASheetHidesTheDrawerAndKeepsIt) {
  auto* drawer = Engine::GameObject::Create("Drawer", &context.Safe()->GetGameObject());
  context.SetDrawer(drawer);
  Screen("A")();
  frames.Step(0.05);
  // The drawer is switched off, not destroyed, so the context's pointer still leads to it.
  EXPECT_FALSE(drawer->ActiveSelf());
  EXPECT_EQ(context.Drawer(), drawer);
}

TEST_F(HudSheetHostTest, ANamedModalCoversTheWholeHudAndIsOneModalLikeAnySheet) {
  // A HUD whose safe area sits inside its root, as on a phone with a notch.
  auto* hud = Engine::GameObject::Create("NotchedHud");
  hud->AddComponent<Engine::UI::Canvas>();
  Engine::UI::RectTransform::Require(*hud);
  Engine::UI::RectTransform& safe = UiBuilder::Create("Safe", *hud->GetComponent<Engine::UI::RectTransform>());
  // Inset by 20, so a modal drawn in the safe area would differ in its parent from one drawn in
  // the root.
  UiBuilder::Stretch(safe, 20);
  context.SetSafe(&safe);
  auto* drawer = Engine::GameObject::Create("Drawer", &safe.GetGameObject());
  context.SetDrawer(drawer);

  Screen("A")();
  Engine::Handle<Engine::GameObject> sheet(Sheets().Modal());
  SheetScope* scope = Sheets().OpenModal("FrontierScreen");
  frames.Step(0.05);
  ASSERT_NE(scope, nullptr);
  EXPECT_EQ(sheet.Get(), nullptr) << "the sheet before is gone";
  EXPECT_FALSE(drawer->ActiveSelf());
  Engine::GameObject* modal = Sheets().Modal();
  ASSERT_NE(modal, nullptr);
  EXPECT_EQ(modal->Name(), "FrontierScreen");
  // Zero offsets alone would also hold inside the safe area, so the parent is what tells the two
  // apart.
  EXPECT_EQ(modal->Parent(), hud) << "over the whole screen, not only the safe area";
  EXPECT_EQ(scope->Sheet(), modal);
  ASSERT_NE(Sheets().Content(), nullptr);
  EXPECT_EQ(&Sheets().Content()->GetGameObject(), modal);
  auto* rect = modal->GetComponent<Engine::UI::RectTransform>();
  EXPECT_EQ(rect->AnchorMin(), Engine::Vector2(0, 0));
  EXPECT_EQ(rect->AnchorMax(), Engine::Vector2(1, 1));
  EXPECT_EQ(rect->OffsetMin(), Engine::Vector2(0, 0));
  EXPECT_EQ(rect->OffsetMax(), Engine::Vector2(0, 0));
  auto* canvas = modal->GetComponent<Engine::UI::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->OverrideSorting());
  EXPECT_EQ(canvas->SortingOrder(), 135);

  bool refreshed = false;
  // Called only after B has replaced the modal, so the flag must stay false.
  const std::function<void()> guarded = scope->Guard([&] { refreshed = true; });
  Engine::Handle<Engine::GameObject> shown(modal);
  Screen("B")();
  frames.Step(0.05);
  EXPECT_EQ(shown.Get(), nullptr) << "a sheet replaces the modal";
  guarded();
  EXPECT_FALSE(refreshed) << "the modal's callbacks end with it";
  EXPECT_EQ(Sheets().Modal()->Name(), "ColonySheet");
}

TEST_F(HudSheetHostTest, ANamedModalWithoutAHudToDrawInIsRefused) {
  // Without a safe area there is no way to the root either, so no modal is made.
  context.SetSafe(nullptr);
  EXPECT_EQ(Sheets().OpenModal("FrontierScreen"), nullptr);
  EXPECT_EQ(Sheets().Modal(), nullptr);
}

}  // namespace
}  // namespace QuarnHalvane::UI
