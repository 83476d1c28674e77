#pragma once

#include <utility>

namespace QuarnHalvane::Server {

// Holds a command's busy flag for the life of the guard: it clears on every way out of the
// routine, an early destruction included.
struct CommandBusyFlag {
  bool* flag = nullptr;
  explicit CommandBusyFlag(bool& target) : flag(&target) { target = true; }
  CommandBusyFlag(const CommandBusyFlag&) = delete;
  CommandBusyFlag& operator=(const CommandBusyFlag&) = delete;
  void Clear() {
    if (flag) *std::exchange(flag, nullptr) = false;
  }
  ~CommandBusyFlag() { Clear(); }
};

}  // namespace QuarnHalvane::Server
