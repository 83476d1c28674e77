/*
 * Checks the basic HUD widgets on a real canvas, with a host callback that counts network ticks in
 * place of a running game. The fixture wires state, context and widgets together, and each test
 * builds its widgets under the shared root and reads the resulting components back. Between them
 * the tests cover the tick after a tap, the caption sizes, and the geometry of a progress fill
 * before and after it is sized.
 */
#include "ui/hud/widgets/hud_widgets.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/frame_driver.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_process_state.h"

namespace QuarnHalvane::UI {
namespace {

class HudWidgetsTest : public ::testing::Test {
 protected:
  HudWidgetsTest() {
    Engine::Log::SetEchoToStderr(false);
    auto* object = Engine::GameObject::Create("Hud");
    object->AddComponent<Engine::UI::Canvas>();
    root = &Engine::UI::RectTransform::Require(*object);
    // The second host call is the one TickNetworkActivity reaches, so `ticks` counts the taps that
    // finished, whether by returning or by throwing.
    context.SetHostCalls([] {}, [this] { ++ticks; });
  }

  // Declaration order matters: the context is built from the state and the widgets from the
  // context, and destruction runs the other way round.
  Testing::FrameDriver frames;
  HudProcessState state;
  HudContext context{state};
  HudWidgets widgets{context};
  Engine::UI::RectTransform* root = nullptr;
  int ticks = 0;
};

TEST_F(HudWidgetsTest, AButtonTicksTheNetworkSignAfterItsActionEvenWhenTheActionThrows) {
  std::vector<std::string> calls;
  Engine::UI::Button& plain = widgets.MakeButton(*root, "Plain", "Yenile", [&] { calls.push_back("action"); });
  plain.OnClick().Raise();
  EXPECT_EQ(calls, std::vector<std::string>{"action"});
  EXPECT_EQ(ticks, 1);
  Engine::UI::Button& failing = widgets.MakeButton(*root, "Failing", "Sil", [] { throw std::runtime_error("no"); });
  // The exception has to come out of Raise itself, which shows that the tick does not swallow it;
  // the count then goes from 1 to 2.
  EXPECT_THROW(failing.OnClick().Raise(), std::runtime_error);
  EXPECT_EQ(ticks, 2);
}

TEST_F(HudWidgetsTest, OnlyTheFourGlyphCaptionsAreDrawnLarge) {
  struct Case {
    const char* caption;
    int size;
  };
  // "++" shows that the whole caption is compared, and the ASCII "-" that it is not taken for the
  // minus sign U+2212.
  for (const Case& c : {Case{"+", 24}, Case{"\u2212", 24}, Case{"\u2039", 24}, Case{"\u203a", 24}, Case{"++", 13},
                        Case{"-", 13}, Case{"Azami", 13}}) {
    // Each pass adds another "Step" under the same root, so the caption is looked up from the
    // button just returned and not by name from the root.
    Engine::UI::Button& button = widgets.MakeButton(*root, "Step", c.caption, {});
    auto* caption = button.GetGameObject().FindChild("Caption")->GetComponent<Engine::UI::Text>();
    EXPECT_EQ(caption->FontSize(), c.size) << c.caption;
    EXPECT_EQ(caption->GetText(), c.caption);
    EXPECT_FALSE(caption->SupportRichText());
  }
}

TEST_F(HudWidgetsTest, AProgressTrackHandsBackAnEmptyFillSizedByItsRightAnchor) {
  Engine::UI::Image& fill = HudWidgets::ProgressTrack(*root, "EnergyTrack", {0.25f, 0.87f, 0.55f, 1});
  Engine::GameObject* track = root->GetGameObject().FindChild("EnergyTrack");
  ASSERT_NE(track, nullptr);
  EXPECT_FALSE(track->GetComponent<Engine::UI::Image>()->RaycastTarget());
  EXPECT_EQ(fill.GetGameObject().Name(), "Fill");
  EXPECT_FALSE(fill.RaycastTarget());
  Engine::UI::RectTransform& rect = *fill.GetRectTransform();
  EXPECT_EQ(rect.AnchorMin(), Engine::Vector2(0, 0));
  EXPECT_EQ(rect.AnchorMax(), Engine::Vector2(0, 1));
  EXPECT_EQ(rect.OffsetMin(), Engine::Vector2(0, 0));
  EXPECT_EQ(rect.OffsetMax(), Engine::Vector2(0, 0));
}

TEST_F(HudWidgetsTest, AFillShowsItsFractionOfTheTrackHeldToWholeAndNothing) {
  Engine::UI::Image& fill = HudWidgets::ProgressTrack(*root, "Track", {1, 1, 1, 1});
  struct Case {
    double fraction;
    float shown;
  };
  // One fill is reused for all cases, so each call must replace the anchor left by the one before:
  // 0.25, then 1, then 1.7 held to 1.
  for (const Case& c : {Case{0.25, 0.25f}, Case{1.0, 1}, Case{1.7, 1}, Case{0, 0}, Case{-0.5, 0},
                        Case{std::numeric_limits<double>::quiet_NaN(), 0}}) {
    HudWidgets::SetProgress(fill, c.fraction);
    EXPECT_EQ(fill.GetRectTransform()->AnchorMax(), Engine::Vector2(c.shown, 1)) << c.fraction;
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
