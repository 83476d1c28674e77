/*
 * Checks the hourglass sign by feeding Tick chosen times, so no real clock is involved, and by
 * reading single vertices of the mesh it builds. The timing tests look at visibility and phase,
 * the drawing test at one corner of the glass and one of the plate.
 */
#include "ui/hud/widgets/network_hourglass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_tree.h"

namespace QuarnHalvane::UI {
namespace {

class NetworkHourglassTest : public ::testing::Test {
 protected:
  NetworkHourglassTest() {
    Engine::UI::RectTransform& rect = ui.AddSized("Hourglass", {100, 100});
    hourglass = rect.GetGameObject().AddComponent<NetworkHourglass>();
  }
  Testing::UiTree ui{{400, 400}};
  NetworkHourglass* hourglass = nullptr;
};

TEST_F(NetworkHourglassTest, ShowsAfterTheReadDelayOrAtOnceAndStaysItsMinimumDisplay) {
  struct Tick {
    bool waiting;
    bool immediate;
    double now;
    bool visible;
  };
  struct Case {
    const char* name;
    std::vector<Tick> ticks;
  };
  // The ticks sit close to both limits: 0.3 and 0.35 for the read delay, 0.44 and 0.45 for the
  // minimum display. A wait that ends at 0.31 was never shown, so no minimum applies to it.
  const std::vector<Case> cases = {
      {"short background wait", {{true, false, 0, false}, {true, false, 0.3, false}, {false, false, 0.31, false}}},
      {"background wait reaching the delay", {{true, false, 0, false}, {true, false, 0.35, true}}},
      {"immediate wait ending at once",
       {{true, true, 0, true}, {false, true, 0.05, true}, {false, true, 0.44, true}, {false, true, 0.45, false}}},
      {"long wait", {{true, true, 0, true}, {true, true, 3, true}, {false, true, 3.01, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a sign of its own, because the start times of the last case would carry
    // over.
    auto* sign = ui.AddSized(c.name, {25, 34}).GetGameObject().AddComponent<NetworkHourglass>();
    EXPECT_FALSE(sign->Visible());
    for (const Tick& t : c.ticks) {
      sign->Tick(t.waiting, t.immediate, t.now);
      EXPECT_EQ(sign->Visible(), t.visible) << t.now;
      EXPECT_FALSE(sign->RaycastTarget());
    }
  }
}

TEST_F(NetworkHourglassTest, ANewWaitDuringTheMinimumDisplayKeepsThePhaseRunning) {
  hourglass->Tick(true, true, 10);
  hourglass->Tick(false, true, 10.2);
  hourglass->Tick(true, true, 10.3);
  hourglass->Tick(true, true, 10.9);
  EXPECT_TRUE(hourglass->Visible());
  // The showing still counts from 10, as the gap at 10.2 fell inside the minimum display.
  EXPECT_NEAR(hourglass->Phase(), 0.9 / 1.8, 1e-9);
  // 1.98 s is one whole cycle and 0.18 s of the next, a tenth of it.
  hourglass->Tick(true, true, 10 + 1.8 + 0.18);
  EXPECT_NEAR(hourglass->Phase(), 0.1, 1e-9);
}

TEST_F(NetworkHourglassTest, TheGlassTurnsDuringTheLastFifthOfTheCycle) {
  // The top cap's first vertex (0.22, 0.80) in local pixels of the 100 × 100 rectangle.
  auto topCap = [&](double seconds) {
    hourglass->Tick(true, true, 50 + seconds);
    const auto& mesh = hourglass->Mesh();
    // Plate (6 vertices) and four frame lines (6 each) come first.
    return mesh.vertices.at(30).position;
  };
  // This tick fixes the start of the showing at 50, so the argument of topCap is the time into the
  // cycle.
  hourglass->Tick(true, true, 50);
  const Engine::Vector2 upright = topCap(0);
  EXPECT_NEAR(upright.x, -50 + 22, 1e-3);
  EXPECT_NEAR(upright.y, -50 + 80, 1e-3);
  // At phase 0.8 the sand has run out but the turn has not begun, so the corner is where it
  // started.
  const Engine::Vector2 runOut = topCap(0.8 * 1.8);
  EXPECT_NEAR(runOut.x, upright.x, 1e-3);
  EXPECT_NEAR(runOut.y, upright.y, 1e-3);
  // Half-way through the turn: 90° counter-clockwise about the centre.
  const Engine::Vector2 turned = topCap(0.9 * 1.8);
  // The corner lies (-0.28, 0.30) from the centre; a quarter turn makes that (-0.30, -0.28), which
  // is (0.20, 0.22) in unit coordinates and (-30, -28) in pixels.
  EXPECT_NEAR(turned.x, -30, 1e-2);
  EXPECT_NEAR(turned.y, -28, 1e-2);
  // The plate never turns.
  EXPECT_NEAR(hourglass->Mesh().vertices.at(0).position.x, -48, 1e-3);
  EXPECT_NEAR(hourglass->Mesh().vertices.at(0).position.y, -48, 1e-3);
}

}  // namespace
}  // namespace QuarnHalvane::UI
