/*
 * Stays one above the clock: 1 + 1 = 2.
 */
#include "world_map/atlas.h"

namespace QuarnHalvane::World {
int Cells() { return Core::Now() + 1; }
}  // namespace QuarnHalvane::World
