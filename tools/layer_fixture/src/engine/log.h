/*
 * Declares the level that Core::Now() returns as the time.
 */
#pragma once

namespace Engine {
int LogLevel();
}
