/*
 * Counts the cells again on top of the balance: 3 + 2 = 5.
 */
#include "session/game.h"

#include "world_map/atlas.h"

namespace QuarnHalvane::Session {
int Score() { return Economy::Balance() + World::Cells(); }
}  // namespace QuarnHalvane::Session
