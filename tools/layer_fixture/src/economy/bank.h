/*
 * Brings in the clock and atlas that bank.cpp calls.
 */
#pragma once

#include "core/clock.h"
#include "world_map/atlas.h"

namespace QuarnHalvane::Economy {
int Balance();
}
