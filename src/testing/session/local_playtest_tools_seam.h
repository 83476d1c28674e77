#pragma once

#include "session/local_playtest_tools.h"

namespace QuarnHalvane::Testing {

// The one way to open the local playtest gate, for tests of the actions it guards. The process
// state reset closes it again before every test.
struct LocalPlaytestToolsSeam {
  static void Open(bool open) { QuarnHalvane::Session::LocalPlaytestTools::openedByTest = open; }
};

}  // namespace QuarnHalvane::Testing
