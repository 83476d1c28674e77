// The main of every test executable: gtest's, with the process state put back before each
// test, so that a test passes alone, after any other and in any order (--gtest_shuffle).
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "testing/process_state.h"

namespace {

Engine::Runtime* CurrentRuntime() { return Engine::Runtime::HasCurrent() ? &Engine::Runtime::Current() : nullptr; }

class ProcessStateReset final : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    QuarnHalvane::Testing::ResetProcessState();
    before = CurrentRuntime();
  }

  // The live canvases, graphics and event systems are emptied by their runtime's end; a
  // runtime left alive would hand its objects to the next test. Only the test that left it
  // is failed.
  void OnTestEnd(const ::testing::TestInfo&) override {
    if (CurrentRuntime() != before) ADD_FAILURE() << "An engine runtime outlived the test.";
  }

 private:
  Engine::Runtime* before = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateReset);
  return RUN_ALL_TESTS();
}
