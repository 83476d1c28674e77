#pragma once

#include <cstdint>

#include "core/save/test_world_state.h"

namespace QuarnHalvane::Frontier {

// Whether the document opens the sector: its ring (FrontierLayout::RingOf, 0 the outer one) is
// below the document's TestOpenRings. A sector outside 0..63, as a server might name one, is
// never open.
bool IsSectorOpen(const Core::TestWorldState& world, int32_t sector);

}  // namespace QuarnHalvane::Frontier
