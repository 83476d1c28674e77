/*
 * Answers whether a sector is open, checking its range before asking FrontierLayout::RingOf for
 * its ring.
 */
#include "frontier/open_rings.h"

#include "frontier/frontier_layout.h"

namespace QuarnHalvane::Frontier {

bool IsSectorOpen(const Core::TestWorldState& world, int32_t sector) {
  if (sector < 0 || sector >= FrontierLayout::SectorCount) return false;
  return FrontierLayout::RingOf(sector) < world.TestOpenRings;
}

}  // namespace QuarnHalvane::Frontier
