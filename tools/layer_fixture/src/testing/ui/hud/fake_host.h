/*
 * Forwards to the real UI::Frame(), so a user must link it.
 */
#pragma once

#include "ui/hud/host.h"

namespace QuarnHalvane::Testing {
inline int FakeFrame() { return UI::Frame(); }
}  // namespace QuarnHalvane::Testing
