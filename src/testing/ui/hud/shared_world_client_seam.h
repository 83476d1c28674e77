#pragma once

#include <string>
#include <utility>

#include "ui/hud/shared_world/shared_world_client.h"

namespace QuarnHalvane::Testing {

// Shortens the shared-world client's request time-out, so that a test sees a stalled reply end
// without waiting the game's 12 s; lets the periodic colony-link pass run on the session's
// debug clock, which the game never does; puts a loopback server at the built-in address, which
// the game never reaches.
struct SharedWorldClientSeam {
  static void UseBuiltInAddress(UI::SharedWorldClient& client, std::string url) {
    client.builtInUrlForTests = std::move(url);
    client.readyKey.reset();
  }
  static void SetTimeout(UI::SharedWorldClient& client, double seconds) { client.requestTimeoutSeconds = seconds; }
  static void PassesOnDebugClock(UI::SharedWorldClient& client, bool value) { client.passesOnDebugClock = value; }
};

}  // namespace QuarnHalvane::Testing
