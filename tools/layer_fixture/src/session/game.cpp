#include "session/game.h"

#include "world_map/atlas.h"

namespace Session {
int Score() { return Economy::Balance() + WorldMap::Cells(); }
}  // namespace Session
