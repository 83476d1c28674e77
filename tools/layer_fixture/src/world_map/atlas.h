/*
 * Also passes on core/clock.h, which atlas.cpp needs for Now().
 */
#pragma once

#include "core/clock.h"

namespace QuarnHalvane::World {
int Cells();
}
