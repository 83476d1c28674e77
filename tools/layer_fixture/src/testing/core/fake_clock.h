/*
 * Forwards to the real clock, so it holds no time of its own.
 */
#pragma once

#include "core/clock.h"

namespace QuarnHalvane::Testing {
inline int FakeNow() { return Core::Now(); }
}  // namespace QuarnHalvane::Testing
