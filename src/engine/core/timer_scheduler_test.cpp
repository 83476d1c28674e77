/*
 * Pins down when timers and next-frame actions fire, by recording frame numbers under a frame
 * driver whose plain step is 0.25 s. Most expectations follow from dividing a due time by that
 * step: a timer due at 1.0 fires in frame 4. Hosts own the timers, and a test changes their state
 * between steps to see what stops, pauses or carries on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "testing/frame_driver.h"

namespace Engine {
namespace {

class Host : public Behaviour {
 public:
  // Lets a test schedule timers from within Start, when the first frame is already under way.
  std::function<void(Host&)> onStart;

 protected:
  void Start() override {
    if (onStart) onStart(*this);
  }
};

class TimerTest : public ::testing::Test {
 protected:
  TimerTest() { Log::SetEchoToStderr(false); }

  Host* MakeHost(const char* name = "Host") { return GameObject::Create(name)->AddComponent<Host>(); }
  int64_t Frame() { return frames.GetRuntime().Time().FrameCount(); }
  // Frames (0.25 s each) in which the timer fired.
  std::function<void()> RecordFrame(std::vector<int64_t>& into) {
    // Holds a reference to the caller's vector, so the vector has to outlive the frames in which
    // the timer can fire.
    return [this, &into] { into.push_back(Frame()); };
  }

  QuarnHalvane::Testing::FrameDriver frames;
};

TEST_F(TimerTest, FirstAfterTheDelayThenEveryPeriod) {
  std::vector<int64_t> tick, save, poll;
  Host* host = MakeHost("GameSession");
  host->onStart = [&](Host& self) {
    self.InvokeRepeating("SimulationTick", 1.0, 1.0, RecordFrame(tick));
    self.InvokeRepeating("AutoSave", 2.0, 2.0, RecordFrame(save));
    self.InvokeRepeating("PollColonyEconomy", 0.75, 0.5, RecordFrame(poll));
  };
  frames.StepFrames(12);  // Start at frame 1 (time 0.25)
  // The delay counts from Start at 0.25, so the first tick is due at 1.25, which is frame 5, and
  // the next at 2.25, frame 9. The third would fall in frame 13, after the test ends.
  EXPECT_EQ(tick, (std::vector<int64_t>{5, 9}));
  EXPECT_EQ(save, (std::vector<int64_t>{9}));
  // Due at 0.25 + 0.75 = 1.0, frame 4, and then every 0.5 s, which is two frames.
  EXPECT_EQ(poll, (std::vector<int64_t>{4, 6, 8, 10, 12}));
  EXPECT_TRUE(host->IsInvoking("AutoSave"));
}

TEST_F(TimerTest, CancelOneOrAllOfABehaviour) {
  std::vector<int64_t> a, b, other;
  Host* host = MakeHost();
  Host* neighbour = MakeHost("Neighbour");
  // Scheduled at time 0, before any frame, so these are due at 0.25 and fire in frame 1.
  host->InvokeRepeating("A", 0.25, 0.25, RecordFrame(a));
  host->InvokeRepeating("B", 0.25, 0.25, RecordFrame(b));
  // Shares the name "A" with the first host's timer, to show that cancelling goes by owner and
  // name together.
  neighbour->InvokeRepeating("A", 0.25, 0.25, RecordFrame(other));
  frames.StepFrames(2);
  host->CancelInvoke("A");
  EXPECT_FALSE(host->IsInvoking("A"));
  EXPECT_TRUE(neighbour->IsInvoking("A"));
  frames.StepFrames(2);
  host->CancelInvoke();
  frames.StepFrames(2);
  EXPECT_EQ(a, (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(b, (std::vector<int64_t>{1, 2, 3, 4}));
  EXPECT_EQ(other.size(), 6u);
}

TEST_F(TimerTest, ATimerMayCancelItselfOrAllWhileFiring) {
  int fired = 0, second = 0;
  Host* host = MakeHost();
  host->InvokeRepeating("Once", 0.25, 0.25, [&] {
    ++fired;
    // Both timers were already collected as due in this frame. Run checks the cancelled mark again
    // before each call, and that is what stops the second.
    host->CancelInvoke();
  });
  host->InvokeRepeating("Second", 0.25, 0.25, [&] { ++second; });
  frames.StepFrames(3);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(second, 0) << "cancelled by the first before its turn in the same frame";
}

TEST_F(TimerTest, ALongFrameFiresOnceAndKeepsThePhase) {
  std::vector<int64_t> fired;
  Host* host = MakeHost();
  host->InvokeRepeating("Tick", 1.0, 1.0, RecordFrame(fired));
  frames.Step(3.5);   // time 3.5: fires once, next at 4
  frames.Step(0.25);  // 3.75
  frames.Step(0.25);  // 4.0
  // The calls due at 2 and 3 are dropped, and the next comes at 4.0 in frame 3, not one full
  // period after the late call at 3.5.
  EXPECT_EQ(fired, (std::vector<int64_t>{1, 3}));
}

TEST_F(TimerTest, TimersRunWhileDisabledPauseWhileInactiveAndEndWithTheBehaviour) {
  std::vector<int64_t> fired;
  Host* host = MakeHost();
  host->InvokeRepeating("Tick", 0.25, 0.25, RecordFrame(fired));
  // Disabling the behaviour does not stop its timers; what counts is whether the game object is
  // active.
  host->SetEnabled(false);
  frames.StepFrames(2);
  EXPECT_EQ(fired, (std::vector<int64_t>{1, 2}));

  host->GetGameObject().SetActive(false);
  frames.StepFrames(3);
  EXPECT_EQ(fired.size(), 2u);
  host->GetGameObject().SetActive(true);
  frames.Step();
  // The timer stayed due at 0.75 through the inactive frames 3 to 5. Frame 6, at 1.5, makes one
  // call and moves the due time on to 1.75.
  EXPECT_EQ(fired, (std::vector<int64_t>{1, 2, 6})) << "once on reactivation, not a burst";

  Object::Destroy(&host->GetGameObject());
  frames.Step();
  EXPECT_EQ(fired.size(), 3u) << "no call while waiting to be destroyed";
  frames.StepFrames(2);
  EXPECT_EQ(fired.size(), 3u);
}

TEST_F(TimerTest, ScaledTimeDrivesTimers) {
  std::vector<int64_t> fired;
  MakeHost()->InvokeRepeating("Tick", 0.5, 0.5, RecordFrame(fired));
  frames.GetRuntime().Time().SetTimeScale(0);
  frames.StepFrames(4);
  EXPECT_TRUE(fired.empty());
  frames.GetRuntime().Time().SetTimeScale(2);
  frames.StepFrames(2);
  // At scale 0 the four frames add no time. At scale 2 a frame adds 0.5, so frames 5 and 6 reach
  // 0.5 and 1.0, the first two due times.
  EXPECT_EQ(fired, (std::vector<int64_t>{5, 6}));
}

TEST_F(TimerTest, RefusesBadSchedules) {
  LogCapture log;
  Host* host = MakeHost();
  EXPECT_FALSE(host->InvokeRepeating("Zero", 1, 0, [] {}));
  EXPECT_FALSE(host->InvokeRepeating("Negative", -1, 1, [] {}));
  EXPECT_FALSE(host->InvokeRepeating("NaN", 1, std::nan(""), [] {}));
  EXPECT_FALSE(host->InvokeRepeating("Empty", 1, 1, nullptr));
  // One error for each refused call: zero period, negative delay, NaN period and empty action.
  EXPECT_EQ(log.Count(LogLevel::Error, "[Behaviour] Timer"), 4);
  EXPECT_FALSE(host->IsInvoking("Zero"));
}

TEST_F(TimerTest, ZeroDelayWaitsForTheNextFrame) {
  std::vector<int64_t> fired;
  Host* host = MakeHost();
  // Start runs in frame 1, so the earliest call is in frame 2; the period of 10 keeps a second
  // call out of the test.
  host->onStart = [&](Host& self) { self.InvokeRepeating("Now", 0, 10, RecordFrame(fired)); };
  frames.StepFrames(2);
  EXPECT_EQ(fired, (std::vector<int64_t>{2}));
}

TEST_F(TimerTest, NextFrameActionsCoalescePerKey) {
  std::vector<std::string> calls;
  Host* host = MakeHost();
  Host* other = MakeHost("Other");
  frames.Step();
  host->RunNextFrame("refresh", [&] { calls.push_back("first refresh"); });
  // Replaces the first action but keeps its place, so the refresh still runs ahead of the layout.
  host->RunNextFrame("refresh", [&] { calls.push_back("latest refresh"); });
  host->RunNextFrame("layout", [&] {
    calls.push_back("layout");
    host->RunNextFrame("layout", [&] { calls.push_back("layout again"); });
  });
  // The same key under another owner is a separate entry and replaces nothing.
  other->RunNextFrame("refresh", [&] { calls.push_back("other refresh"); });
  EXPECT_TRUE(calls.empty());
  frames.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"latest refresh", "layout", "other refresh"}));
  frames.Step();
  EXPECT_EQ(calls.back(), "layout again") << "asked during the run: the frame after";
  frames.Step();
  // The four calls are the latest refresh, layout, other refresh and layout again; a further frame
  // adds nothing, as an action runs once.
  EXPECT_EQ(calls.size(), 4u);

  other->RunNextFrame("refresh", [&] { calls.push_back("dropped"); });
  // Destroyed before the next frame, so the action it had asked for is dropped and the count stays
  // at 4.
  Object::Destroy(other);
  frames.StepFrames(2);
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(TimerTest, AThrowingTimerIsLoggedAndKeepsRunning) {
  LogCapture log;
  int calls = 0;
  MakeHost("Clock")->InvokeRepeating("Tick", 0.25, 0.25, [&] {
    ++calls;
    throw std::runtime_error("tick failed");
  });
  frames.StepFrames(2);
  // The due time moves on before the action is called, so the exception does not cost the timer
  // its next turn.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(log.Count(LogLevel::Error, "Timer 'Tick' of 'Clock' threw: tick failed"), 2);
}

}  // namespace
}  // namespace Engine
