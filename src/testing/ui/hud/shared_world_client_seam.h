#pragma once

#include "ui/hud/shared_world/shared_world_client.h"

namespace QuarnHalvane::Testing {

// Shortens the shared-world client's request time-out, so that a test sees a stalled reply end
// without waiting the game's 12 s.
struct SharedWorldClientSeam {
  static void SetTimeout(UI::SharedWorldClient& client, double seconds) { client.requestTimeoutSeconds = seconds; }
};

}  // namespace QuarnHalvane::Testing
