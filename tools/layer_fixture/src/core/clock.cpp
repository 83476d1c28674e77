#include "core/clock.h"

namespace Core {
int Now() { return Engine::LogLevel(); }
}  // namespace Core
