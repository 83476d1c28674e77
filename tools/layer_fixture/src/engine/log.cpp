#include "engine/log.h"

namespace Engine {
int LogLevel() { return 1; }
}  // namespace Engine
