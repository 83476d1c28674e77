#pragma once

#include <cstdint>
#include <string>

namespace QuarnHalvane::Core {

// The four bands of the world by Chebyshev distance from the centre; higher lies deeper.
// Stored as its number.
enum class WorldRegion : int32_t { Invalid = 0, Outer = 1, Middle = 2, Inner = 3, Core = 4 };

// The fixed shape of the local world: 1000 × 1000 cells, an 8 × 8 grid of 125-cell sectors
// and four 125-wide bands around the centre.
struct WorldGeometry {
  static constexpr int32_t Size = 1000;
  static constexpr double CentreX = 500.0;
  static constexpr double CentreY = 500.0;
  static constexpr int32_t BandWidth = 125;
  static constexpr int32_t SectorSize = 125;
  static constexpr int32_t SectorsPerSide = 8;
  static constexpr int32_t SectorCount = 64;
  static constexpr double MaxChebyshev = 500.0;

  // max(|x - 500|, |y - 500|); NaN in gives NaN out.
  static double ChebyshevFromCentre(double x, double y);
  // Core below 125, Inner below 250, Middle below 375, Outer up to and including 500;
  // NaN and anything beyond the edge are Invalid.
  static WorldRegion RegionOf(double x, double y);
  static bool IsCellInBounds(int32_t x, int32_t y);
  static int32_t SectorAxis(int32_t cell) { return cell / SectorSize; }
  // Not range-checked; wraps in 32 bits like every other int sum of the world.
  static int32_t SectorIndex(int32_t column, int32_t row);
};

// A point with fractional coordinates (cells are 1 wide; x right, y down). NaN is allowed:
// it is the centre of an invalid coordinate or sector.
class WorldPoint {
 public:
  WorldPoint() = default;
  WorldPoint(double x, double y) : x(x), y(y) {}

  // Where the map's centre structure stands.
  static WorldPoint Centre() { return WorldPoint(WorldGeometry::CentreX, WorldGeometry::CentreY); }
  // No range check: callers may ask for the centre of a sector beside the map.
  static WorldPoint SectorCentre(int32_t column, int32_t row);

  double X() const { return x; }
  double Y() const { return y; }
  WorldRegion Region() const { return WorldGeometry::RegionOf(x, y); }
  double ChebyshevFromCentre() const { return WorldGeometry::ChebyshevFromCentre(x, y); }

  // Value equality in which NaN equals NaN, so that a point always equals itself and
  // hashed lookups find it.
  bool Equals(const WorldPoint& other) const;
  friend bool operator==(const WorldPoint& a, const WorldPoint& b) { return a.Equals(b); }
  int32_t GetHashCode() const;
  // "(x, y)" with at most two decimals in the invariant culture: "(3.14, 7)".
  std::string ToString() const;

 private:
  double x = 0.0;
  double y = 0.0;
};

class WorldSector;

// One cell of the map, or no cell. Saves and wire records store it packed as X + Y × 1000,
// with -1 for no cell. The default value is the invalid coordinate.
class WorldCoordinate {
 public:
  WorldCoordinate() = default;

  static WorldCoordinate Invalid() { return WorldCoordinate(); }
  // Invalid unless 0 <= x, y <= 999.
  static WorldCoordinate At(int32_t x, int32_t y);
  // Every negative value and every value from 1,000,000 up reads as no cell.
  static WorldCoordinate FromPacked(int32_t packed);

  bool IsValid() const { return valid; }
  int32_t X() const { return x; }
  int32_t Y() const { return y; }
  int32_t PackedIndex() const { return valid ? x + y * WorldGeometry::Size : -1; }
  // The middle of the cell; (NaN, NaN) for no cell.
  WorldPoint Centre() const;
  // A cell is judged by its centre, so every valid cell has a band.
  WorldRegion Region() const;
  WorldSector Sector() const;

  bool Equals(const WorldCoordinate& other) const { return valid == other.valid && x == other.x && y == other.y; }
  friend bool operator==(const WorldCoordinate& a, const WorldCoordinate& b) { return a.Equals(b); }
  int32_t GetHashCode() const { return PackedIndex(); }
  // "(x, y)", or "(invalid)".
  std::string ToString() const;

 private:
  WorldCoordinate(int32_t x, int32_t y, bool valid) : valid(valid), x(x), y(y) {}

  bool valid = false;
  int32_t x = 0;
  int32_t y = 0;
};

// One sector of the 8 × 8 grid; column c covers cells 125·c .. 125·c + 124. Player-facing
// names (A1..H8) belong to the frontier layout, not here. The default is the invalid sector.
class WorldSector {
 public:
  WorldSector() = default;

  static WorldSector Invalid() { return WorldSector(); }
  // Invalid unless both lie in 0..7.
  static WorldSector At(int32_t column, int32_t row);

  bool IsValid() const { return valid; }
  int32_t Column() const { return column; }
  int32_t Row() const { return row; }
  // Column + Row × 8, or -1.
  int32_t Index() const { return valid ? column + row * WorldGeometry::SectorsPerSide : -1; }
  WorldPoint Centre() const;
  // Bands follow sector edges, so this is the band of every cell in the sector.
  WorldRegion Region() const;
  // The first cell of the sector with this column or row index; it reads no field of its
  // own, callers pass the sector's Column or Row.
  int32_t MinCell(int32_t axisIndex) const;
  // False when either side is invalid.
  bool Contains(const WorldCoordinate& coordinate) const;

  bool Equals(const WorldSector& other) const {
    return valid == other.valid && column == other.column && row == other.row;
  }
  friend bool operator==(const WorldSector& a, const WorldSector& b) { return a.Equals(b); }
  int32_t GetHashCode() const { return valid ? column + row * 31 : -1; }
  // "S(c,r)", or "S(invalid)".
  std::string ToString() const;

 private:
  WorldSector(int32_t column, int32_t row, bool valid) : valid(valid), column(column), row(row) {}

  bool valid = false;
  int32_t column = 0;
  int32_t row = 0;
};

}  // namespace QuarnHalvane::Core
