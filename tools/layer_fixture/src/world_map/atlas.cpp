#include "world_map/atlas.h"

namespace WorldMap {
int Cells() { return Core::Now() + 1; }
}  // namespace WorldMap
