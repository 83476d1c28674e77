/*
 * Also passes on engine/log.h, which clock.cpp needs for LogLevel().
 */
#pragma once

#include "engine/log.h"

namespace QuarnHalvane::Core {
int Now();
}
