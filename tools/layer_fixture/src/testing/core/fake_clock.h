#pragma once

#include "core/clock.h"

namespace Testing {
inline int FakeNow() { return Core::Now(); }
}  // namespace Testing
