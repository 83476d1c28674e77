/*
 * Checks how routines start, wait, nest, stop, fail and end, by stepping a real runtime frame by
 * frame. Tests start lambda coroutines on an empty behaviour, step the driver and compare what was
 * recorded; entries such as "child@1" pin both the order and the frame. The frame count is 0 until
 * the first step, so a routine started before it runs its first part in frame 0. Each lambda must
 * outlive its routine, because captures live in the closure and not in the coroutine frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "testing/frame_driver.h"

namespace Engine {
namespace {

using Calls = std::vector<std::string>;

class Host : public Behaviour {};

// Sets its flag when destroyed: shows that a coroutine frame's locals were cleaned up.
struct Cleanup {
  bool* flag;
  ~Cleanup() { *flag = true; }
};

class RoutineTest : public ::testing::Test {
 protected:
  // Keeps the errors that some tests provoke out of stderr.
  RoutineTest() { Log::SetEchoToStderr(false); }

  // Creates the object in the current runtime, which is that of frames unless a test makes a newer
  // driver.
  Host* MakeHost(const char* name = "Host") { return GameObject::Create(name)->AddComponent<Host>(); }
  int64_t Frame() { return frames.GetRuntime().Time().FrameCount(); }
  std::string At(const char* what) { return std::string(what) + "@" + std::to_string(Frame()); }

  QuarnHalvane::Testing::FrameDriver frames;
  Calls calls;
};

TEST_F(RoutineTest, NestedRoutinesThatDoNotWaitFinishInTheSameFrame) {
  auto child = [this]() -> Routine {
    calls.push_back(At("child"));
    co_return;
  };
  // Holds its own copy of child, so the child's captures live as long as this closure.
  auto parent = [this, child]() -> Routine {
    calls.push_back(At("parent"));
    co_await child();
    calls.push_back(At("after child"));
    co_await NextFrame();
    calls.push_back(At("next frame"));
  };
  frames.Step();  // frame 1
  RoutineHandle handle = MakeHost()->StartRoutine(parent());
  EXPECT_EQ(calls, (Calls{"parent@1", "child@1", "after child@1"})) << "runs at once up to its first wait";
  EXPECT_TRUE(handle.IsRunning());
  frames.Step();
  EXPECT_EQ(calls.back(), "next frame@2");
  EXPECT_FALSE(handle.IsRunning());
  // A finished routine must also leave the scheduler's count, not just report that it has ended.
  EXPECT_EQ(frames.GetRuntime().RoutineCount(), 0u);
}

// Started in frame 0, the first child wakes in frames 1 and 2. Its end resumes the parent within
// frame 2, where the second child starts and reaches its first wait; that one wakes in frames 3
// and 4. Handing back to the parent costs no extra frame.
TEST_F(RoutineTest, AWaitingChildHandsBackToItsParentWhenItEnds) {
  auto child = [this]() -> Routine {
    co_await NextFrame();
    calls.push_back(At("child woke"));
    co_await NextFrame();
    calls.push_back(At("child done"));
  };
  auto parent = [this, child]() -> Routine {
    co_await child();
    calls.push_back(At("parent goes on"));
    Routine named = child();  // an awaited lvalue works too
    co_await named;
    calls.push_back(At("parent done"));
  };
  MakeHost()->StartRoutine(parent());
  frames.StepFrames(4);
  EXPECT_EQ(calls, (Calls{"child woke@1", "child done@2", "parent goes on@2", "child woke@3", "child done@4",
                          "parent done@4"}));
}

TEST_F(RoutineTest, TimedWaitsFollowScaledOrUnscaledTime) {
  struct Case {
    const char* name;
    bool real;
    double scale;
    int64_t expectedFrame;
  };
  // A wait of 1 second at 0.25 seconds per frame takes 4 frames. At half speed scaled time grows
  // by 0.125 per frame, so it takes 8. The real waits take 4 whatever the scale, even at 0 where
  // scaled time stands still. These steps are exact in binary, so rounding cannot shift the frame.
  const Case cases[] = {
      {"scaled at 1x", false, 1.0, 4},
      {"scaled at 0.5x", false, 0.5, 8},
      {"real at 0x", true, 0.0, 4},
      {"real at 2x", true, 2.0, 4},
  };

  for (const Case& c : cases) {
    // A fresh driver restarts time and the frame count for each case. Its runtime becomes the
    // current one, so GameObject::Create below uses it; the fixture's runtime is current again
    // when the driver goes.
    QuarnHalvane::Testing::FrameDriver driver;
    driver.GetRuntime().Time().SetTimeScale(c.scale);
    // Stays -1 if the routine never wakes, which matches no expected frame.
    int64_t wokeAt = -1;
    Runtime& runtime = driver.GetRuntime();
    auto wait = [&, real = c.real]() -> Routine {
      co_await (real ? WaitRealSeconds(1.0) : WaitSeconds(1.0));
      wokeAt = runtime.Time().FrameCount();
    };
    GameObject::Create("Timed")->AddComponent<Host>()->StartRoutine(wait());
    driver.StepFrames(10, 0.25);
    EXPECT_EQ(wokeAt, c.expectedFrame) << c.name;
  }
}

// A NaN makes every ordered comparison false, so a plain test of the time against the end could
// wait forever. Both the NaN and the negative length must cost exactly one frame.
TEST_F(RoutineTest, AnInvalidWaitLengthResumesInTheNextFrame) {
  int woke = 0;
  auto routine = [&]() -> Routine {
    co_await WaitSeconds(std::nan(""));
    ++woke;
    co_await WaitRealSeconds(-5);
    ++woke;
  };
  MakeHost()->StartRoutine(routine());
  frames.Step();
  EXPECT_EQ(woke, 1);
  frames.Step();
  EXPECT_EQ(woke, 2);
}

// The first condition holds already, so the routine passes it in frame 1 without suspending. The
// second is false in frames 2 and 3 and is met in frame 4, after the test sets the flag again.
TEST_F(RoutineTest, WaitUntilGoesOnAtOnceWhenTrueElseChecksEveryFrame) {
  bool open = true;
  auto routine = [&]() -> Routine {
    co_await WaitUntil([&] { return open; });
    calls.push_back(At("first"));
    open = false;
    co_await WaitUntil([&] { return open; });
    calls.push_back(At("second"));
  };
  frames.Step();
  MakeHost()->StartRoutine(routine());
  frames.StepFrames(2);
  EXPECT_EQ(calls, (Calls{"first@1"}));
  open = true;
  frames.Step();
  EXPECT_EQ(calls, (Calls{"first@1", "second@4"}));
}

TEST_F(RoutineTest, StoppingDestroysEveryFrameOfTheChainSoCleanupsRun) {
  bool parentCleaned = false, childCleaned = false, reachedEnd = false;
  auto child = [&]() -> Routine {
    Cleanup cleanup{&childCleaned};
    // Far longer than the test runs, so only the stop can end this wait.
    co_await WaitSeconds(100);
  };
  auto parent = [&]() -> Routine {
    Cleanup cleanup{&parentCleaned};
    co_await child();
    reachedEnd = true;
  };
  Host* host = MakeHost();
  RoutineHandle handle = host->StartRoutine(parent());
  frames.Step();
  host->StopRoutine(handle);
  // Checked before another step: both frames must be destroyed inside StopRoutine itself.
  EXPECT_TRUE(childCleaned);
  EXPECT_TRUE(parentCleaned);
  EXPECT_FALSE(handle.IsRunning());
  frames.StepFrames(2);
  EXPECT_FALSE(reachedEnd);

  bool otherCleaned = false;
  auto other = [&]() -> Routine {
    Cleanup cleanup{&otherCleaned};
    co_await NextFrame();
  };
  Host* stranger = MakeHost("Stranger");
  RoutineHandle owned = host->StartRoutine(other());
  stranger->StopRoutine(owned);
  EXPECT_TRUE(owned.IsRunning()) << "a behaviour stops only its own routines";
  host->StopAllRoutines();
  EXPECT_TRUE(otherCleaned);
}

TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAtItsNextWait) {
  bool cleaned = false;
  Host* host = MakeHost();
  auto routine = [&]() -> Routine {
    Cleanup cleanup{&cleaned};
    co_await NextFrame();
    // The coroutine is executing here, so its frame cannot be destroyed yet. The code after this
    // call still runs, and the frame goes at the next co_await, within the same step.
    host->StopAllRoutines();
    calls.push_back("after stop");
    co_await NextFrame();
    calls.push_back("never");
  };
  RoutineHandle handle = host->StartRoutine(routine());
  frames.Step();
  EXPECT_EQ(calls, (Calls{"after stop"}));
  EXPECT_TRUE(cleaned);
  EXPECT_FALSE(handle.IsRunning());
  frames.Step();
  EXPECT_EQ(calls, (Calls{"after stop"}));
}

TEST_F(RoutineTest, ExceptionsReachTheAwaitingRoutine) {
  auto failing = [&](bool waitFirst) -> Routine {
    // This co_await makes the lambda a coroutine even when the branch is not taken, so the throw
    // below passes through the routine rather than straight out of the call.
    if (waitFirst) co_await NextFrame();
    throw std::runtime_error("child failed");
  };
  auto parent = [&](bool waitFirst) -> Routine {
    try {
      co_await failing(waitFirst);
      calls.push_back("not reached");
    } catch (const std::runtime_error& error) {
      calls.push_back(At(error.what()));
    }
  };
  Host* host = MakeHost();
  // This one fails inside StartRoutine, in frame 0; the next fails when the scheduler resumes it
  // in frame 1. The parent's catch must work on both paths.
  host->StartRoutine(parent(false));
  host->StartRoutine(parent(true));
  frames.Step();
  EXPECT_EQ(calls, (Calls{"child failed@0", "child failed@1"}));
}

TEST_F(RoutineTest, AnUncaughtExceptionIsLoggedAndEndsOnlyThatRoutine) {
  LogCapture log;
  bool cleaned = false;
  auto failing = [&]() -> Routine {
    Cleanup cleanup{&cleaned};
    co_await NextFrame();
    throw std::runtime_error("broken routine");
  };
  int ticks = 0;
  auto healthy = [&]() -> Routine {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  };
  Host* host = MakeHost("Panel");
  RoutineHandle bad = host->StartRoutine(failing());
  host->StartRoutine(healthy());
  frames.StepFrames(3);
  EXPECT_FALSE(bad.IsRunning());
  EXPECT_TRUE(cleaned);
  // One tick at the start and one in each of the 3 frames; the other routine's throw in frame 1
  // must not cost a tick.
  EXPECT_EQ(ticks, 4);
  ASSERT_EQ(log.Count(LogLevel::Error, "broken routine"), 1);
  // The log entry's context is the name of the owner's object.
  EXPECT_EQ(log.Entries(LogLevel::Error)[0].context, "Panel");
}

TEST_F(RoutineTest, RoutinesEndWithTheirObjectButNotWhenTheBehaviourIsDisabled) {
  int ticks = 0;
  bool cleaned = false;
  auto counting = [&]() -> Routine {
    Cleanup cleanup{&cleaned};
    for (;;) {
      co_await NextFrame();
      ++ticks;
    }
  };
  Host* host = MakeHost();
  host->StartRoutine(counting());
  host->SetEnabled(false);
  frames.StepFrames(2);
  EXPECT_EQ(ticks, 2) << "disabling a behaviour keeps its routines";

  host->GetGameObject().SetActive(false);
  EXPECT_TRUE(cleaned) << "deactivating the object stops them at once";
  // Activating the object again must not revive the stopped routine, so the count stays at 2.
  host->GetGameObject().SetActive(true);
  frames.Step();
  EXPECT_EQ(ticks, 2);

  cleaned = false;
  host->StartRoutine(counting());
  // The destroy is only queued here. The next step reaches the routines before it frees the
  // object, so the scheduler has to skip a routine whose owner is waiting to be destroyed.
  Object::Destroy(&host->GetGameObject());
  frames.Step();
  EXPECT_EQ(ticks, 2) << "no step while the owner waits to be destroyed";
  EXPECT_TRUE(cleaned);
  EXPECT_EQ(frames.GetRuntime().RoutineCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
  LogCapture log;
  bool ran = false;
  auto routine = [&]() -> Routine {
    ran = true;
    co_return;
  };
  Host* host = MakeHost("Sleeper");
  host->GetGameObject().SetActive(false);
  RoutineHandle handle = host->StartRoutine(routine());
  EXPECT_FALSE(handle.IsRunning());
  // The routine object was already created for the call, so this also shows that creating one runs
  // none of its body.
  EXPECT_FALSE(ran);
  EXPECT_EQ(log.Count(LogLevel::Error, "[Behaviour] A routine of 'Sleeper' was not started"), 1);
  EXPECT_EQ(frames.GetRuntime().RoutineCount(), 0u);
}

}  // namespace
}  // namespace Engine
