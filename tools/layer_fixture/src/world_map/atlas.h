#pragma once

#include "core/clock.h"

namespace WorldMap {
int Cells();
}
