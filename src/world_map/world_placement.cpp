/*
 * Draws random cells and filters them against the occupied cells and the filed colonies. A search
 * marks nothing, so its caller must mark the cell before searching again. Rejected draws also
 * advance the shared generator, so changing a test or the order of draws moves everything placed
 * afterwards for that seed.
 */
#include "world_map/world_placement.h"

namespace QuarnHalvane::World {

using Core::WorldGeometry;

// With spacing 8, (13, 14) gives 1 + 1 × 1000 = 1001. Keys are distinct only while x / spacing
// stays below 1000.
int32_t ColonyBuckets::BucketKey(int32_t x, int32_t y, int32_t spacing) { return x / spacing + (y / spacing) * 1000; }

void ColonyBuckets::Add(const WorldCoordinate& cell) {
  buckets[BucketKey(cell.X(), cell.Y(), spacing)].push_back(cell);
}

// Cells closer than the spacing differ by at most one bucket on each axis, so nine buckets
// suffice. A distance equal to the spacing is allowed. An invalid cell gets the same answer as a
// clear one, so callers check validity first.
WorldCoordinate ColonyBuckets::FirstTooClose(const WorldCoordinate& cell) const {
  if (!cell.IsValid()) return WorldCoordinate::Invalid();
  const int32_t bx = cell.X() / spacing;
  const int32_t by = cell.Y() / spacing;
  const int64_t limit = static_cast<int64_t>(spacing) * spacing;
  for (int32_t dy = -1; dy <= 1; ++dy) {
    for (int32_t dx = -1; dx <= 1; ++dx) {
      // In column 0, dx = −1 can yield the key of column 999 one row back; the distance test still
      // decides.
      const auto it = buckets.find((bx + dx) + (by + dy) * 1000);
      if (it == buckets.end()) continue;
      for (const WorldCoordinate& other : it->second) {
        const int64_t ex = other.X() - cell.X();
        const int64_t ey = other.Y() - cell.Y();
        if (ex * ex + ey * ey < limit) return other;
      }
    }
  }
  return WorldCoordinate::Invalid();
}

// Separate statements fix x before y; as arguments of one call their order would be unspecified.
WorldCoordinate WorldPlacement::SectorDraw(const WorldSector& sector) {
  const int32_t x = sector.Column() * WorldGeometry::SectorSize + random.NextInt(WorldGeometry::SectorSize);
  const int32_t y = sector.Row() * WorldGeometry::SectorSize + random.NextInt(WorldGeometry::SectorSize);
  return WorldCoordinate::At(x, y);
}

WorldCoordinate WorldPlacement::BandDraw(WorldRegion region, const std::vector<WorldSector>& sectors) {
  if (sectors.empty()) return WorldCoordinate::Invalid();
  const WorldSector& sector = sectors[static_cast<size_t>(random.NextInt(static_cast<int32_t>(sectors.size())))];
  const WorldCoordinate cell = SectorDraw(sector);
  // A miss returns invalid instead of redrawing, so it uses up one of the search's attempts.
  if (!cell.IsValid() || cell.Region() != region) return WorldCoordinate::Invalid();
  return cell;
}

WorldCoordinate WorldPlacement::BandSearch(WorldRegion region, const std::vector<WorldSector>& sectors) {
  for (int32_t attempt = 0; attempt < MaxAttempts; ++attempt) {
    const WorldCoordinate cell = BandDraw(region, sectors);
    if (cell.IsValid() && !IsOccupied(cell)) return cell;
  }
  return WorldCoordinate::Invalid();
}

WorldCoordinate WorldPlacement::SectorSearch(const WorldSector& sector) {
  for (int32_t attempt = 0; attempt < MaxAttempts; ++attempt) {
    const WorldCoordinate cell = SectorDraw(sector);
    if (cell.IsValid() && !IsOccupied(cell)) return cell;
  }
  return WorldCoordinate::Invalid();
}

WorldCoordinate WorldPlacement::ColonySearch(const std::vector<WorldSector>& outerSectors) {
  for (int32_t attempt = 0; attempt < MaxAttempts; ++attempt) {
    const WorldCoordinate cell = BandDraw(WorldRegion::Outer, outerSectors);
    if (cell.IsValid() && !IsOccupied(cell) && !colonies.FirstTooClose(cell).IsValid()) return cell;
  }
  return WorldCoordinate::Invalid();
}

bool WorldPlacement::IsOccupied(const WorldCoordinate& cell) const { return occupied.contains(cell.PackedIndex()); }

// The occupied set keeps everything off this cell; the buckets keep later colonies at a distance.
void WorldPlacement::AddColony(const WorldCoordinate& cell) {
  MarkOccupied(cell);
  colonies.Add(cell);
}

}  // namespace QuarnHalvane::World
