/*
 * Places points, cells and sectors on the map and sorts them into bands. The At factories are the
 * range check: they turn an out-of-range cell or sector into the invalid value, and FromPacked
 * goes through the cell's At as well. Invalid values have NaN centres, which RegionOf answers with
 * the Invalid band. Bands are judged from centres, while sectors come from integer division of the
 * cell.
 */
#include "core/world_geometry.h"

#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/text/number_format.h"

namespace QuarnHalvane::Core {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// 32-bit two's-complement arithmetic without signed overflow.
int32_t WrapMulAdd(int32_t a, int32_t factor, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(factor) + static_cast<uint32_t>(b));
}

// The usual hash of a double: its two 32-bit halves xor-ed, with +0/-0 and every NaN
// folded to one value so that equal points hash alike.
uint32_t DoubleHash(double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  // Subtracting 1 wraps +0 to all ones and turns -0 into the largest masked value, so one
  // comparison catches both zeros, the NaNs and the infinities. The mask then leaves 0 for the
  // zeros and a single pattern for the rest; Equals still tells infinity from NaN.
  if (((bits - 1) & 0x7FFFFFFFFFFFFFFFull) >= 0x7FEFFFFFFFFFFFFFull) {
    bits &= 0x7FF0000000000000ull;
  }
  return static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32);
}

// Has to agree with DoubleHash: whatever counts as equal here must hash alike, including +0 and
// -0.
bool SameDouble(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

double WorldGeometry::ChebyshevFromCentre(double x, double y) {
  const double dx = std::fabs(x - CentreX);
  const double dy = std::fabs(y - CentreY);
  // Without this check a NaN dx would fail the comparison below and dy would be returned as a real
  // distance.
  if (std::isnan(dx) || std::isnan(dy)) return NaN;
  return dx > dy ? dx : dy;
}

WorldRegion WorldGeometry::RegionOf(double x, double y) {
  const double d = ChebyshevFromCentre(x, y);
  if (std::isnan(d)) return WorldRegion::Invalid;
  if (d < BandWidth) return WorldRegion::Core;
  if (d < 2 * BandWidth) return WorldRegion::Inner;
  if (d < 3 * BandWidth) return WorldRegion::Middle;
  // The only inclusive limit, so that the map's edge at distance 500 still belongs to a band.
  if (d <= MaxChebyshev) return WorldRegion::Outer;
  return WorldRegion::Invalid;
}

bool WorldGeometry::IsCellInBounds(int32_t x, int32_t y) { return x >= 0 && x < Size && y >= 0 && y < Size; }

int32_t WorldGeometry::SectorIndex(int32_t column, int32_t row) { return WrapMulAdd(row, SectorsPerSide, column); }

WorldPoint WorldPoint::SectorCentre(int32_t column, int32_t row) {
  // 62.5 is half a sector: column 7 gives 875 + 62.5 = 937.5.
  return WorldPoint(WrapMulAdd(column, WorldGeometry::SectorSize, 0) + 62.5,
                    WrapMulAdd(row, WorldGeometry::SectorSize, 0) + 62.5);
}

bool WorldPoint::Equals(const WorldPoint& other) const { return SameDouble(x, other.x) && SameDouble(y, other.y); }

// Multiplying only the hash of x makes the order of the components count.
int32_t WorldPoint::GetHashCode() const { return static_cast<int32_t>((DoubleHash(x) * 397u) ^ DoubleHash(y)); }

std::string WorldPoint::ToString() const {
  return "(" + Engine::FormatNumber(x, "0.##", Engine::Culture::Invariant) + ", " +
         Engine::FormatNumber(y, "0.##", Engine::Culture::Invariant) + ")";
}

WorldCoordinate WorldCoordinate::At(int32_t x, int32_t y) {
  if (!WorldGeometry::IsCellInBounds(x, y)) return Invalid();
  return WorldCoordinate(x, y, true);
}

WorldCoordinate WorldCoordinate::FromPacked(int32_t packed) {
  if (packed < 0) return Invalid();
  // 1234 unpacks to (234, 1). The remainder is always a valid x, so too large a value shows as y
  // >= 1000 and At refuses it.
  return At(packed % WorldGeometry::Size, packed / WorldGeometry::Size);
}

WorldPoint WorldCoordinate::Centre() const {
  if (!valid) return WorldPoint(NaN, NaN);
  return WorldPoint(x + 0.5, y + 0.5);
}

WorldRegion WorldCoordinate::Region() const {
  if (!valid) return WorldRegion::Invalid;
  // The half-cell offset keeps the bands symmetric: cells 374 and 625 both lie 125.5 from the
  // centre and are Inner.
  return Centre().Region();
}

WorldSector WorldCoordinate::Sector() const {
  if (!valid) return WorldSector::Invalid();
  return WorldSector::At(WorldGeometry::SectorAxis(x), WorldGeometry::SectorAxis(y));
}

std::string WorldCoordinate::ToString() const {
  if (!valid) return "(invalid)";
  return fmt::format("({}, {})", x, y);
}

WorldSector WorldSector::At(int32_t column, int32_t row) {
  const auto inRange = [](int32_t value) { return value >= 0 && value < WorldGeometry::SectorsPerSide; };
  if (!inRange(column) || !inRange(row)) return Invalid();
  return WorldSector(column, row, true);
}

WorldPoint WorldSector::Centre() const {
  if (!valid) return WorldPoint(NaN, NaN);
  return WorldPoint::SectorCentre(column, row);
}

WorldRegion WorldSector::Region() const {
  if (!valid) return WorldRegion::Invalid;
  return Centre().Region();
}

int32_t WorldSector::MinCell(int32_t axisIndex) const { return WrapMulAdd(axisIndex, WorldGeometry::SectorSize, 0); }

bool WorldSector::Contains(const WorldCoordinate& coordinate) const {
  // The sector of an invalid cell equals the invalid sector, so the comparison alone would let one
  // contain the other.
  if (!valid || !coordinate.IsValid()) return false;
  return coordinate.Sector() == *this;
}

std::string WorldSector::ToString() const {
  if (!valid) return "S(invalid)";
  return fmt::format("S({},{})", column, row);
}

}  // namespace QuarnHalvane::Core
