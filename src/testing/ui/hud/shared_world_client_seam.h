#pragma once

#include "ui/hud/shared_world/shared_world_client.h"

namespace QuarnHalvane::Testing {

// Shortens the shared-world client's request time-out, so that a test sees a stalled reply end
// without waiting the game's 12 s; lets the periodic colony-link pass run on the session's
// debug clock, which the game never does.
struct SharedWorldClientSeam {
  static void SetTimeout(UI::SharedWorldClient& client, double seconds) { client.requestTimeoutSeconds = seconds; }
  static void PassesOnDebugClock(UI::SharedWorldClient& client, bool value) { client.passesOnDebugClock = value; }
};

}  // namespace QuarnHalvane::Testing
