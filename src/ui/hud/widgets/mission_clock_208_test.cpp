/*
 * Drives a MissionClock208 through simulated 0.1 s frames and checks when it paints, when it
 * switches itself off and what wakes it. The bound test reads the fixture's `current` flag and the
 * bound repaint notes the time, so a test acts by changing the flag, the binding or the enabled
 * state and then stepping frames.
 */
#include "ui/hud/widgets/mission_clock_208.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "testing/frame_driver.h"

namespace QuarnHalvane::UI {
namespace {

// A clock on a row of its own, driven by 0.1 s frames; it notes the unscaled time of each paint.
class MissionClockTest : public ::testing::Test {
 protected:
  MissionClockTest() {
    row = Engine::GameObject::Create("Row");
    clock = row->AddComponent<MissionClock208>();
  }
  ~MissionClockTest() override {
    Engine::Object::Destroy(row);
    // A frame still runs after the Destroy call while `current` and `painted`, which the bound
    // lambdas reach through `this`, are alive.
    frames.Step(0.1);
  }
  void BindCurrent() {
    clock->Bind([this] { return current; }, [this] { painted.push_back(Now()); });
  }
  double Now() { return frames.GetRuntime().Time().UnscaledTime(); }
  // The paints from `from`, as offsets from it.
  std::vector<int> PaintsInTenths(double from) const {
    std::vector<int> tenths;
    // Adding 0.5 before the cast rounds to the nearest tenth: an offset that sums up to 0.3999
    // counts as 4, not 3.
    for (const double at : painted)
      if (at >= from) tenths.push_back(static_cast<int>((at - from) * 10 + 0.5));
    return tenths;
  }

  Testing::FrameDriver frames;
  Engine::GameObject* row = nullptr;
  MissionClock208* clock = nullptr;
  bool current = true;
  std::vector<double> painted;
};

TEST_F(MissionClockTest, ItPaintsOnTheFirstFrameThenAtMostFourTimesASecond) {
  frames.Step(0.1);
  BindCurrent();
  const double bound = Now();
  // The paint at 0.1 makes the next one due at 0.35, first reached by the frame at 0.4; then 0.65
  // gives 0.7 and 0.95 gives 1.0. The one due at 1.25 lies past the twelfth frame.
  frames.StepFrames(12, 0.1);
  // The first frame, then the first frame at or after 0.25 s from the last paint.
  EXPECT_EQ(PaintsInTenths(bound), (std::vector<int>{1, 4, 7, 10}));
}

TEST_F(MissionClockTest, AStoppedTimeScaleDoesNotSlowIt) {
  ASSERT_TRUE(frames.GetRuntime().Time().SetTimeScale(0));
  BindCurrent();
  const double bound = Now();
  frames.StepFrames(12, 0.1);
  EXPECT_EQ(PaintsInTenths(bound), (std::vector<int>{1, 4, 7, 10}));
  EXPECT_EQ(frames.GetRuntime().Time().Time(), 0) << "the game's own time stood still";
}

TEST_F(MissionClockTest, WithoutATestItStopsOnItsFirstFrameWithoutPainting) {
  clock->Bind(nullptr, [this] { painted.push_back(Now()); });
  // Bound looks at the repaint alone, so a missing test shows only once Update has run.
  EXPECT_TRUE(clock->Bound());
  frames.StepFrames(5, 0.1);
  EXPECT_TRUE(painted.empty());
  EXPECT_FALSE(clock->Bound());
  EXPECT_FALSE(clock->Enabled());
}

TEST_F(MissionClockTest, AFailedTestStopsItForGoodUntilItIsBoundAgain) {
  BindCurrent();
  frames.StepFrames(3, 0.1);
  ASSERT_EQ(painted.size(), 1u);
  current = false;
  frames.Step(0.1);
  EXPECT_FALSE(clock->Enabled());
  current = true;
  frames.StepFrames(10, 0.1);
  EXPECT_EQ(painted.size(), 1u) << "a test that holds again does not wake it";
  clock->SetEnabled(true);
  frames.StepFrames(3, 0.1);
  EXPECT_EQ(painted.size(), 1u) << "enabled without a binding it has nothing to paint";
  BindCurrent();
  const double bound = Now();
  frames.Step(0.1);
  EXPECT_EQ(PaintsInTenths(bound), (std::vector<int>{1}));
}

TEST_F(MissionClockTest, AClockEnabledAgainPaintsAtOnce) {
  BindCurrent();
  frames.Step(0.1);
  ASSERT_EQ(painted.size(), 1u);
  // Switching off sets the next paint time back to 0. Otherwise the paint would be due at 0.35 and
  // the frame at 0.2 would pass without one.
  clock->SetEnabled(false);
  clock->SetEnabled(true);
  frames.Step(0.1);
  EXPECT_EQ(painted.size(), 2u) << "0.1 s after the last paint, yet at once since it was off";
}

TEST_F(MissionClockTest, ARepaintMayBindTheClockAnew) {
  int rebinds = 0;
  // The first frame runs this repaint, which replaces itself and resets the due time, so the
  // second frame already paints through the new binding.
  clock->Bind([] { return true; },
              [this, &rebinds] {
                ++rebinds;
                clock->Bind([this] { return current; }, [this] { painted.push_back(Now()); });
              });
  frames.StepFrames(2, 0.1);
  EXPECT_EQ(rebinds, 1);
  EXPECT_EQ(painted.size(), 1u) << "the new binding paints on the next frame";
}

}  // namespace
}  // namespace QuarnHalvane::UI
