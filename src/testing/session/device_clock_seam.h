#pragma once

#include <memory>
#include <utility>

#include "core/time_provider.h"
#include "session/game_session.h"

namespace QuarnHalvane::Testing {

// Stands in for the device's clock of every session made afterwards (the probe of its save and,
// without the fake clock, all its time), for tests of a device clock that is wrong. The process
// state reset puts the device's own back before every test.
struct DeviceClockSeam {
  static void Set(std::shared_ptr<Core::ITimeProvider> clock) {
    QuarnHalvane::Session::GameSession::deviceClockOfTest = std::move(clock);
  }
};

}  // namespace QuarnHalvane::Testing
