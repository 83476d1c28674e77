#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/hooks/hud_hooks.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "testing/frame_driver.h"
#include "testing/ui_driver.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_process_state.h"

namespace QuarnHalvane::UI {
namespace {

// A sheet host over a bare safe-area root, recording which screen each back button opens.
class HudSheetHostTest : public ::testing::Test {
 protected:
  HudSheetHostTest() {
    Engine::Log::SetEchoToStderr(false);
    auto* root = Engine::GameObject::Create("Hud");
    root->AddComponent<Engine::UI::Canvas>();
    Engine::UI::RectTransform& safe = Engine::UI::RectTransform::Require(*root);
    context.SetSafe(&safe);
  }

  HudSheetHost& Sheets() { return context.Sheets(); }
  // A screen: opens its sheet with its title and the given back action.
  std::function<void()> Screen(const std::string& title, std::function<void()> back = {}) {
    return [this, title, back] {
      opened.push_back(title);
      Sheets().OpenSheet(title, back);
    };
  }
  std::string Title() const { return opened.empty() ? "" : opened.back(); }
  void Back() { Sheets().BackSheet(); }

  Testing::FrameDriver frames;
  HudProcessState state;
  HudContext context{state};
  std::vector<std::string> opened;
};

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
  EXPECT_EQ(rect->OffsetMin(), Engine::Vector2(4, 4));
  EXPECT_EQ(rect->OffsetMax(), Engine::Vector2(-4, -4));
  auto* rows = Sheets().Content()->GetGameObject().GetComponent<Engine::UI::VerticalLayoutGroup>();
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->Spacing(), 12);
  EXPECT_EQ(rows->Padding(), (Engine::UI::RectOffset{2, 2, 0, 16}));
  Testing::UiDriver ui{frames};
  EXPECT_NE(ui.FindByText("A"), nullptr);
  Engine::Handle<Engine::GameObject> old(first);
  Screen("B")();
  frames.Step(0.05);
  EXPECT_EQ(old.Get(), nullptr);
  EXPECT_NE(Sheets().Modal(), nullptr);
}

TEST_F(HudSheetHostTest, BackActionsAreRememberedByTitle) {
  // A with no back; B goes back to A; A's back then closes.
  Screen("A")();
  Screen("B", Screen("A"))();
  Back();
  EXPECT_EQ(Title(), "A");
  EXPECT_NE(Sheets().Modal(), nullptr);
  Back();
  EXPECT_EQ(Sheets().Modal(), nullptr);

  // A screen that redraws itself with no back action keeps the one it had.
  Screen("B", Screen("A"))();
  Screen("B")();
  Back();
  EXPECT_EQ(Title(), "A");

  // After closing nothing is remembered: the back button closes.
  Sheets().CloseSheet();
  Screen("B")();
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
  Sheets().FromMenu(Screen("S"));
  // S redraws itself after a command, naming a back action of its own.
  Screen("S", Screen("X"))();
  Back();
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(Title(), "Menu");
}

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
    try {
      Sheets().Navigate(c.open, Screen("Caller"));
    } catch (const std::runtime_error&) {
    }
    Screen("Other")();
    EXPECT_FALSE(Sheets().SheetBack());
    EXPECT_FALSE(Sheets().HasCallerReturn("Other"));
  }
  EXPECT_THROW(Sheets().Navigate([] { throw std::runtime_error("again"); }, Screen("Caller")), std::runtime_error);
}

TEST_F(HudSheetHostTest, FromWorldGoesBackToTheMapWhereItWas) {
  std::vector<std::string> calls;
  context.Hooks().AtlasView = [] { return std::optional<WorldMapFocus>(WorldMapFocus{{3, 4}, 9}); };
  context.Hooks().OpenWorld = [&] { calls.push_back("OpenWorld"); };
  context.Hooks().FocusWorldMap = [&](WorldMapFocus focus) {
    calls.push_back("Focus " + std::to_string(static_cast<int>(focus.centre.x)) + "," +
                    std::to_string(static_cast<int>(focus.centre.y)) + " x" +
                    std::to_string(static_cast<int>(focus.zoom)));
  };
  Sheets().FromWorld(Screen("Target"));
  // The map moves on meanwhile; the captured place is the one the player left.
  context.Hooks().AtlasView = [] { return std::optional<WorldMapFocus>(WorldMapFocus{{0, 0}, 1}); };
  Back();
  EXPECT_EQ(calls, (std::vector<std::string>{"OpenWorld", "Focus 3,4 x9"}));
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
  const int before = cleared;
  Sheets().DestroySheet();
  EXPECT_EQ(cleared, before + 1);
  EXPECT_FALSE(Sheets().RefreshDetails());
  EXPECT_EQ(Sheets().Modal(), nullptr);
}

TEST_F(HudSheetHostTest, OpeningASheetHidesTheDrawerAndKeepsIt) {
  auto* drawer = Engine::GameObject::Create("Drawer", &context.Safe()->GetGameObject());
  context.SetDrawer(drawer);
  Screen("A")();
  frames.Step(0.05);
  EXPECT_FALSE(drawer->ActiveSelf());
  EXPECT_EQ(context.Drawer(), drawer);
}

}  // namespace
}  // namespace QuarnHalvane::UI
