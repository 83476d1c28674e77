/*
 * Pins the map geometry: packing of cells, bands, sector indexes, texts, equality and hashes. Much
 * of it sits on the limits, where cells go by their centre and points by their exact position, so
 * the two can fall into different bands near the same number. The invalid cell and sector are
 * tested as ordinary values that equal themselves, hash to -1 and have NaN centres. The sector
 * tests walk the whole grid to show that bands follow sector edges.
 */
#include "core/world_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace QuarnHalvane::Core {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(WorldCoordinateTest, AtAndFromPackedKeepTheCellOrRefuseIt) {
  struct Case {
    int32_t x, y;
    int32_t packed;  // -1: invalid
  };
  // The packed value is x + 1000 × y, so (234, 1) gives 1234 and the last cell gives 999,999. The
  // refused rows step one past an edge, and { -1, 5 } would otherwise pack to a plausible 4999.
  const Case cases[] = {
      {0, 0, 0},         {999, 999, 999'999}, {234, 1, 1234}, {999, 0, 999},
      {0, 999, 999'000}, {1000, 0, -1},       {0, 1000, -1},  {-1, 5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    const WorldCoordinate at = WorldCoordinate::At(c.x, c.y);
    EXPECT_EQ(at.PackedIndex(), c.packed);
    EXPECT_EQ(at.IsValid(), c.packed >= 0);
    if (c.packed >= 0) {
      EXPECT_EQ(at.X(), c.x);
      EXPECT_EQ(at.Y(), c.y);
      EXPECT_EQ(WorldCoordinate::FromPacked(c.packed), at);
    } else {
      // Equality compares the fields as well as the flag, so this also shows that a refused x or y
      // is not kept.
      EXPECT_EQ(at, WorldCoordinate::Invalid());
    }
  }

  // 1,000,000 is the first value past the last cell: it would unpack to (0, 1000).
  const int32_t unpackable[] = {-1, -1234, std::numeric_limits<int32_t>::min(), 1'000'000,
                                std::numeric_limits<int32_t>::max()};
  for (int32_t packed : unpackable) {
    SCOPED_TRACE(packed);
    EXPECT_EQ(WorldCoordinate::FromPacked(packed), WorldCoordinate::Invalid());
  }
  const WorldCoordinate cell = WorldCoordinate::FromPacked(1234);
  EXPECT_EQ(cell.X(), 234);
  EXPECT_EQ(cell.Y(), 1);
  EXPECT_EQ(cell.ToString(), "(234, 1)");
  EXPECT_EQ(cell.GetHashCode(), 1234);
}

TEST(WorldCoordinateTest, TheInvalidCoordinateIsNoCellAnywhere) {
  const WorldCoordinate none = WorldCoordinate::At(-1, 5);
  EXPECT_FALSE(none.IsValid());
  EXPECT_TRUE(std::isnan(none.Centre().X()));
  EXPECT_TRUE(std::isnan(none.Centre().Y()));
  EXPECT_EQ(none.Region(), WorldRegion::Invalid);
  EXPECT_FALSE(none.Sector().IsValid());
  EXPECT_EQ(none.PackedIndex(), -1);
  EXPECT_EQ(none.GetHashCode(), -1);
  EXPECT_EQ(none.ToString(), "(invalid)");
  EXPECT_EQ(none, WorldCoordinate::Invalid());
  EXPECT_EQ(none, WorldCoordinate{});
  EXPECT_NE(none, WorldCoordinate::At(0, 0));  // (0, 0) shares the zero fields but is valid
}

TEST(WorldCoordinateTest, CellsTakeTheBandOfTheirCentre) {
  // Pairs of neighbouring cells on either side of a band limit: the centre of cell 874 lies 374.5
  // from the middle and is Middle, that of cell 875 lies 375.5 away and is Outer.
  const std::pair<WorldCoordinate, WorldRegion> cases[] = {
      {WorldCoordinate::At(375, 375), WorldRegion::Core},   {WorldCoordinate::At(374, 500), WorldRegion::Inner},
      {WorldCoordinate::At(624, 624), WorldRegion::Core},   {WorldCoordinate::At(625, 500), WorldRegion::Inner},
      {WorldCoordinate::At(250, 500), WorldRegion::Inner},  {WorldCoordinate::At(249, 500), WorldRegion::Middle},
      {WorldCoordinate::At(874, 500), WorldRegion::Middle}, {WorldCoordinate::At(875, 500), WorldRegion::Outer},
      {WorldCoordinate::At(0, 0), WorldRegion::Outer},      {WorldCoordinate::At(999, 999), WorldRegion::Outer},
  };
  for (const auto& [cell, region] : cases) {
    SCOPED_TRACE(cell.ToString());
    EXPECT_EQ(cell.Region(), region);
    EXPECT_EQ(cell.Sector().Region(), region);  // bands follow sector edges
  }
  // Sector axes come from integer division: 374 / 125 = 2 and 999 / 125 = 7.
  const WorldCoordinate cell = WorldCoordinate::At(374, 999);
  EXPECT_EQ(cell.Sector(), WorldSector::At(2, 7));
  EXPECT_DOUBLE_EQ(cell.Centre().X(), 374.5);
  EXPECT_DOUBLE_EQ(cell.Centre().Y(), 999.5);
}

TEST(WorldPointTest, BandsOfPointsAndTheirBoundaries) {
  // A point exactly on an inner limit belongs to the band further out: (500, 625) is 125 away and
  // already Inner. The edge itself, 500 away, is still Outer, and -0.01 is just beyond it.
  const std::pair<WorldPoint, WorldRegion> cases[] = {
      {WorldPoint(500, 500), WorldRegion::Core},
      {WorldPoint(500, 625), WorldRegion::Inner},
      {WorldPoint(750, 500), WorldRegion::Middle},
      {WorldPoint(500, 125), WorldRegion::Outer},
      {WorldPoint(0, 0), WorldRegion::Outer},
      {WorldPoint(1000, 1000), WorldRegion::Outer},
      {WorldPoint(-0.01, 500), WorldRegion::Invalid},
      {WorldPoint(NaN, NaN), WorldRegion::Invalid},
      {WorldPoint(500, NaN), WorldRegion::Invalid},
      {WorldPoint(std::numeric_limits<double>::infinity(), 500), WorldRegion::Invalid},
  };
  for (const auto& [point, region] : cases) {
    SCOPED_TRACE(point.ToString());
    EXPECT_EQ(point.Region(), region);
  }
  EXPECT_TRUE(std::isnan(WorldGeometry::ChebyshevFromCentre(NaN, 0)));
  // The larger axis distance counts: |100 - 500| = 400 against |800 - 500| = 300.
  EXPECT_DOUBLE_EQ(WorldPoint(100, 800).ChebyshevFromCentre(), 400.0);
  EXPECT_EQ(WorldPoint::Centre(), WorldPoint(500, 500));
  // -1 × 125 + 62.5 = -62.5 and 9 × 125 + 62.5 = 1187.5.
  EXPECT_EQ(WorldPoint::SectorCentre(-1, 9), WorldPoint(-62.5, 1187.5));  // no range check
}

TEST(WorldPointTest, NaNEqualsItselfAndTextsHaveAtMostTwoDecimals) {
  // EXPECT_EQ goes through operator== and so through Equals; comparing the raw doubles would fail
  // on NaN.
  EXPECT_EQ(WorldPoint(NaN, NaN), WorldPoint(NaN, NaN));
  EXPECT_EQ(WorldPoint(NaN, NaN).GetHashCode(), WorldPoint(NaN, NaN).GetHashCode());
  EXPECT_NE(WorldPoint(NaN, 1), WorldPoint(NaN, 2));
  EXPECT_NE(WorldPoint(1, 2), WorldPoint(2, 1));
  // +0 and -0 compare equal although their bits differ, so their hashes must be folded together.
  EXPECT_EQ(WorldPoint(0.0, 1).GetHashCode(), WorldPoint(-0.0, 1).GetHashCode());
  // Swapped components must not collide by construction of the hash.
  EXPECT_NE(WorldPoint(1, 2).GetHashCode(), WorldPoint(2, 1).GetHashCode());

  // -0.125 is exact in binary, so its row is a true tie and pins rounding away from zero; rounding
  // to even would give -0.12. The 1234.5 row shows that no thousands separator appears.
  const std::pair<WorldPoint, std::string> texts[] = {
      {WorldPoint(3.14159, 7), "(3.14, 7)"},
      {WorldPoint(12.5, 0.25), "(12.5, 0.25)"},
      {WorldPoint(-0.125, 1000), "(-0.13, 1000)"},
      {WorldPoint(1234.5, 0), "(1234.5, 0)"},
  };
  for (const auto& [point, text] : texts) EXPECT_EQ(point.ToString(), text);
}

TEST(WorldSectorTest, AtIndexAndTexts) {
  struct Case {
    int32_t column, row;
    int32_t index;
    const char* text;
  };
  // The index runs along a row first: (3, 4) gives 3 + 4 × 8 = 35, and (7, 7) gives the last one,
  // 63.
  const Case cases[] = {
      {0, 0, 0, "S(0,0)"},      {7, 7, 63, "S(7,7)"},      {3, 4, 35, "S(3,4)"},
      {8, 0, -1, "S(invalid)"}, {0, -1, -1, "S(invalid)"}, {-1, 0, -1, "S(invalid)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const WorldSector sector = WorldSector::At(c.column, c.row);
    EXPECT_EQ(sector.Index(), c.index);
    EXPECT_EQ(sector.ToString(), c.text);
    EXPECT_EQ(sector.IsValid(), c.index >= 0);
  }
  const WorldSector none = WorldSector::At(8, 0);
  EXPECT_EQ(none, WorldSector::Invalid());
  EXPECT_EQ(none, WorldSector{});
  EXPECT_EQ(none.GetHashCode(), -1);
  EXPECT_EQ(none.Region(), WorldRegion::Invalid);
  EXPECT_TRUE(std::isnan(none.Centre().X()));
  // The hash multiplies the row by 31, not 8, so it gives 127 here where Index gives 35; the two
  // must not be used for one another.
  EXPECT_EQ(WorldSector::At(3, 4).GetHashCode(), 3 + 4 * 31);
  EXPECT_EQ(WorldSector::At(7, 7).Centre(), WorldPoint(937.5, 937.5));
  // Asked of sector (0, 0) but answered for index 6, since only the argument counts: 6 × 125 =
  // 750.
  EXPECT_EQ(WorldSector::At(0, 0).MinCell(6), 750);
  EXPECT_EQ(WorldGeometry::SectorIndex(5, 2), 21);
  EXPECT_EQ(WorldGeometry::SectorAxis(999), 7);
}

TEST(WorldSectorTest, RegionsAndTheBandCounts) {
  // The sector centre decides: (3, 4) has its centre at (437.5, 562.5), 62.5 from the middle,
  // while (0, 5) lies 437.5 away on the x axis.
  EXPECT_EQ(WorldSector::At(3, 4).Region(), WorldRegion::Core);
  EXPECT_EQ(WorldSector::At(2, 2).Region(), WorldRegion::Inner);
  EXPECT_EQ(WorldSector::At(1, 6).Region(), WorldRegion::Middle);
  EXPECT_EQ(WorldSector::At(0, 5).Region(), WorldRegion::Outer);

  std::map<WorldRegion, int> counts;
  for (int32_t row = 0; row < WorldGeometry::SectorsPerSide; ++row) {
    for (int32_t column = 0; column < WorldGeometry::SectorsPerSide; ++column) {
      const WorldSector sector = WorldSector::At(column, row);
      ++counts[sector.Region()];
      // Every cell of the sector lies in the sector's band: check its corners.
      const int32_t x0 = sector.MinCell(column);
      const int32_t y0 = sector.MinCell(row);
      // 124 is the offset of the last cell in a sector, so these are the four outermost cells,
      // holding the sector's nearest and farthest distances from the middle.
      for (const auto& corner : {WorldCoordinate::At(x0, y0), WorldCoordinate::At(x0 + 124, y0),
                                 WorldCoordinate::At(x0, y0 + 124), WorldCoordinate::At(x0 + 124, y0 + 124)}) {
        EXPECT_EQ(corner.Region(), sector.Region()) << corner.ToString();
        EXPECT_TRUE(sector.Contains(corner));
      }
    }
  }
  // The bands are nested square rings of sectors: 2 × 2 = 4, then 16 - 4 = 12, 36 - 16 = 20 and 64
  // - 36 = 28.
  EXPECT_EQ(counts[WorldRegion::Outer], 28);
  EXPECT_EQ(counts[WorldRegion::Middle], 20);
  EXPECT_EQ(counts[WorldRegion::Inner], 12);
  EXPECT_EQ(counts[WorldRegion::Core], 4);
  // Uses count because operator[] would insert the key it is looking for.
  EXPECT_EQ(counts.count(WorldRegion::Invalid), 0u);
}

TEST(WorldSectorTest, ContainsNeedsTwoValidSides) {
  // Two invalid sides would compare equal as sectors, yet no cell lies in no sector.
  EXPECT_FALSE(WorldSector::Invalid().Contains(WorldCoordinate::Invalid()));
  EXPECT_FALSE(WorldSector::At(0, 0).Contains(WorldCoordinate::Invalid()));
  EXPECT_FALSE(WorldSector::Invalid().Contains(WorldCoordinate::At(0, 0)));
  // Cells 124 and 125 lie on either side of the border between columns 0 and 1, while y = 124 is
  // still in row 0.
  EXPECT_TRUE(WorldSector::At(1, 0).Contains(WorldCoordinate::At(125, 124)));
  EXPECT_FALSE(WorldSector::At(1, 0).Contains(WorldCoordinate::At(124, 124)));
}

}  // namespace
}  // namespace QuarnHalvane::Core
