// The main of every test executable: gtest's, with the process state put back before each
// test, so that a test passes alone, after any other and in any order (--gtest_shuffle).
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "testing/process_state.h"

namespace {

class ProcessStateReset final : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { QuarnHalvane::Testing::ResetProcessState(); }

  // The live canvases, graphics and event systems are emptied by their runtime's end; a
  // runtime left alive would hand its objects to the next test.
  void OnTestEnd(const ::testing::TestInfo&) override {
    if (Engine::Runtime::HasCurrent()) ADD_FAILURE() << "An engine runtime outlived the test.";
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateReset);
  return RUN_ALL_TESTS();
}
