#pragma once

#include "ui/hud/host.h"

namespace Testing {
inline int FakeFrame() { return Hud::Frame(); }
}  // namespace Testing
