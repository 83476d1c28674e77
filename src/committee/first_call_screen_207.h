#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "committee/first_call_screen_state_207.h"

namespace QuarnHalvane::Core {
struct FirstCallClockView207;
struct FirstCallTaskView207;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Committee {

// What the First Call screen says about the server's view of the period: its state, the status
// line, and the texts of task ids, measures and targets. Ids and kinds compare case-sensitively;
// anything unknown gets a neutral text rather than a guess.
class FirstCallScreen207 {
 public:
  static FirstCallScreenState207 State(const Core::FirstCallClockView207* view, bool configured, bool loading,
                                       bool busy, bool failed, bool verified);
  // Tasks and rewards are drawn for a running or closed period only.
  static bool HasDetails(FirstCallScreenState207 state);
  static std::string_view Message(FirstCallScreenState207 state, bool english);
  static std::string_view TaskName(std::string_view id, bool english);
  static std::string_view Kind(std::string_view kind, bool english);
  // Thresholds in the current culture's "0.##".
  static std::string Targets(const Core::FirstCallTaskView207& task, bool english);
};

}  // namespace QuarnHalvane::Committee
