/*
 * Tests worker tasks, the main-thread queue and frame time through whole frames of a runtime.
 * WaitIdle makes sure that the workers have finished, and the following Step lets the runtime poll
 * the pool, so results do not depend on thread timing.
 */
#include <gtest/gtest.h>

#include <future>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/main_thread_queue.h"
#include "engine/core/runtime.h"
#include "engine/core/task_pool.h"
#include "engine/log/log.h"
#include "testing/frame_driver.h"

namespace Engine {
namespace {

// Has no behaviour of its own; it is there because a routine needs a component to start it.
class Host : public Behaviour {};

class TaskPoolTest : public ::testing::Test {
 protected:
  TaskPoolTest() { Log::SetEchoToStderr(false); }
  Runtime& runtime() { return frames.GetRuntime(); }

  QuarnHalvane::Testing::FrameDriver frames;
};

TEST_F(TaskPoolTest, CompletionBecomesVisibleWhenAFramePolls) {
  Task<int> task = runtime().Tasks().Run([] { return 6 * 7; });
  EXPECT_TRUE(task.IsValid());
  runtime().Tasks().WaitIdle();
  EXPECT_FALSE(task.IsDone()) << "finished on the worker, but no frame has looked yet";
  EXPECT_THROW(task.Result(), std::logic_error);
  // Still counted, because a task leaves the watched list in Poll and not when its function
  // returns.
  EXPECT_EQ(runtime().Tasks().PendingCount(), 1u);
  frames.Step();
  ASSERT_TRUE(task.IsDone());
  EXPECT_FALSE(task.Failed());
  EXPECT_EQ(task.Result(), 42);
  EXPECT_EQ(runtime().Tasks().PendingCount(), 0u);
}

TEST_F(TaskPoolTest, AWorkerExceptionIsKeptForTheMainThread) {
  Task<void> task = runtime().Tasks().Run([] { throw std::runtime_error("disk full"); });
  runtime().Tasks().WaitIdle();
  frames.Step();
  ASSERT_TRUE(task.Failed());
  EXPECT_TRUE(task.Error());
  EXPECT_THROW(task.Result(), std::runtime_error);
}

TEST_F(TaskPoolTest, ARoutineAwaitsATaskAndGetsItsResult) {
  std::promise<void> release;
  // The function ends up in a std::function, which needs a copyable callable. A shared_future can
  // be copied into the capture, while a plain future cannot.
  std::shared_future<void> gate = release.get_future().share();
  Task<std::string> task = runtime().Tasks().Run([gate] {
    // Holds the worker until release is set, so the three frames below pass with the task
    // certainly unfinished.
    gate.wait();
    return std::string("world");
  });
  std::vector<std::string> seen;
  auto routine = [&]() -> Routine {
    std::string value = co_await task;
    seen.push_back(value + "@" + std::to_string(runtime().Time().FrameCount()));
    Task<int> failing = runtime().Tasks().Run([]() -> int { throw std::runtime_error("no server"); });
    try {
      // The int result is not used, but resuming still goes through Result, which rethrows the
      // worker's exception inside the routine.
      co_await failing;
    } catch (const std::runtime_error& error) {
      seen.push_back(error.what());
    }
  };
  GameObject::Create("Client")->AddComponent<Host>()->StartRoutine(routine());
  frames.StepFrames(3);
  EXPECT_TRUE(seen.empty());
  release.set_value();
  runtime().Tasks().WaitIdle();
  frames.Step();
  // Three frames passed behind the gate and the routine resumed in the next one, hence frame 4.
  ASSERT_EQ(seen, (std::vector<std::string>{"world@4"}));
  // The failing task was started during frame 4, so it needs its own wait and its own frame to be
  // seen as done.
  runtime().Tasks().WaitIdle();
  frames.Step();
  EXPECT_EQ(seen.back(), "no server");
}

TEST_F(TaskPoolTest, WorkersHandCallbacksToTheMainThreadAtTheFrameEnd) {
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  runtime().Tasks().Run([&] {
    for (int i = 1; i <= 3; ++i)
      runtime().MainThread().Post([&, i] {
        order.push_back(i);
        threads.push_back(std::this_thread::get_id());
        // Posted from inside an action that is being drained, so it must not join the current
        // batch.
        if (i == 3) runtime().MainThread().Post([&] { order.push_back(4); });
      });
  });
  runtime().Tasks().WaitIdle();
  // The worker has only queued its three actions; none of them runs before the frame.
  EXPECT_EQ(runtime().MainThread().PendingCount(), 3u);
  frames.Step();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3})) << "posted while draining: the next frame";
  for (auto id : threads) EXPECT_EQ(id, mainThread);
  frames.Step();
  EXPECT_EQ(order.back(), 4);
}

TEST_F(TaskPoolTest, AThrowingMainThreadActionIsLoggedAndTheRestRun) {
  LogCapture log;
  bool ranAfter = false;
  runtime().MainThread().Post([] { throw std::runtime_error("callback failed"); });
  runtime().MainThread().Post([&] { ranAfter = true; });
  frames.Step();
  // The second action shows that the exception ended just the one that threw and not the whole
  // drain.
  EXPECT_TRUE(ranAfter);
  EXPECT_EQ(log.Count(LogLevel::Error, "[MainThreadQueue] A main-thread action threw: callback failed"), 1);
}

TEST_F(TaskPoolTest, ManyTasksFromOnePoolAllComplete) {
  std::vector<Task<int>> tasks;
  for (int i = 0; i < 64; ++i) tasks.push_back(runtime().Tasks().Run([i] { return i * i; }));
  runtime().Tasks().WaitIdle();
  frames.Step();
  // Each task holds its own state, so results match by index in whatever order the workers
  // finished.
  for (int i = 0; i < 64; ++i) EXPECT_EQ(tasks[static_cast<size_t>(i)].Result(), i * i);
}

TEST(FrameTimeTest, ScaledUnscaledAndRealTimeMoveWithTheFrames) {
  QuarnHalvane::Testing::FrameDriver frames;
  FrameTime& time = frames.GetRuntime().Time();
  EXPECT_EQ(time.FrameCount(), 0);
  frames.Step(0.5);
  EXPECT_TRUE(time.SetTimeScale(0.5));
  frames.Step(0.5);
  // Half a second at scale 0.5 gives 0.25 of scaled time, and with the 0.5 of the first frame the
  // scaled total is 0.75.
  EXPECT_DOUBLE_EQ(time.DeltaTime(), 0.25);
  EXPECT_DOUBLE_EQ(time.UnscaledDeltaTime(), 0.5);
  EXPECT_DOUBLE_EQ(time.Time(), 0.75);
  EXPECT_DOUBLE_EQ(time.UnscaledTime(), 1.0);
  EXPECT_DOUBLE_EQ(time.RealtimeSinceStartup(), 1.0);
  EXPECT_EQ(time.FrameCount(), 2);

  EXPECT_FALSE(time.SetTimeScale(-1));
  EXPECT_FALSE(time.SetTimeScale(std::numeric_limits<double>::infinity()));
  // The refused values, negative and infinite, left the earlier scale in place.
  EXPECT_DOUBLE_EQ(time.TimeScale(), 0.5);

  frames.GetRuntime().Step(-3);  // a clock that went back counts as no time
  EXPECT_DOUBLE_EQ(time.UnscaledDeltaTime(), 0);
  EXPECT_DOUBLE_EQ(time.UnscaledTime(), 1.0);
  // Moves the clock without a frame delta: real time goes from 1.0 to 3.0 although the step itself
  // adds 0.
  frames.Clock().Advance(2);
  frames.GetRuntime().Step(0);
  EXPECT_DOUBLE_EQ(time.RealtimeSinceStartup(), 3.0) << "real time is read from the source, not summed";
}

}  // namespace
}  // namespace Engine
