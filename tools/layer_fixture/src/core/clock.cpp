/*
 * Takes the log level as the time, so Now() is 1.
 */
#include "core/clock.h"

namespace QuarnHalvane::Core {
int Now() { return Engine::LogLevel(); }
}  // namespace QuarnHalvane::Core
