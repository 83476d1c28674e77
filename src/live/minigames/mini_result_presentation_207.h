#pragma once

#include <string>

#include "live/minigames/mini_records.h"

namespace QuarnHalvane::Live {

// Whether a server receipt is the run the phone played, and the result screen's texts. A
// missing run is a null pointer.
class MiniResultPresentation207 {
 public:
  static bool Matches(const MiniRun* expected, const MiniRun* receipt);
  // Matches, and the receipt's run has ended.
  static bool IsFinal(const MiniRun* expected, const MiniRun* receipt);
  static std::string Title(bool english, bool practice, const MiniRun* expected, const MiniRun* receipt);
  static std::string Reward(bool english, bool practice, const MiniRun* expected, const MiniRun* receipt);
};

}  // namespace QuarnHalvane::Live
