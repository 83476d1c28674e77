/*
 * Pins the fixed layout that WorldMapPlan hands out, the spacing lookup of ColonyBuckets and the
 * random placement of WorldPlacement. The plan tests compare its sector lists, totals and lattice
 * with written-out numbers, so an edit to a table must be repeated here. The draw tests run a
 * second generator with the same seed beside the placement and repeat its draws by hand. They
 * therefore fix the order of draws as well as the cells: one extra or swapped draw changes what a
 * seed produces.
 */
#include "world_map/world_map_plan.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/argument_error.h"
#include "world_map/world_placement.h"

namespace QuarnHalvane::World {
namespace {

TEST(WorldMapPlanTest, SectorsInSplitsTheGridByBandRowByRow) {
  const std::pair<WorldRegion, size_t> cases[] = {{WorldRegion::Outer, 28},
                                                  {WorldRegion::Middle, 20},
                                                  {WorldRegion::Inner, 12},
                                                  {WorldRegion::Core, 4},
                                                  {WorldRegion::Invalid, 0}};
  // Shared by all the bands: an insert that fails means a sector was listed twice, in one band or
  // in two. The counts add up to 28 + 20 + 12 + 4 = 64, the whole 8 by 8 grid.
  std::set<int32_t> seen;
  for (const auto& [region, count] : cases) {
    const std::vector<WorldSector> sectors = WorldMapPlan::SectorsIn(region);
    EXPECT_EQ(sectors.size(), count) << RegionName(region);
    for (size_t i = 0; i < sectors.size(); ++i) {
      EXPECT_EQ(sectors[i].Region(), region);
      if (i > 0) {
        EXPECT_LT(sectors[i - 1].Index(), sectors[i].Index());
      }
      EXPECT_TRUE(seen.insert(sectors[i].Index()).second);
    }
  }
  EXPECT_EQ(seen.size(), 64u);

  const std::vector<WorldSector> core = WorldMapPlan::SectorsIn(WorldRegion::Core);
  ASSERT_EQ(core.size(), 4u);
  // The column runs faster than the row, so S(4,3) comes before S(3,4).
  EXPECT_EQ(core[0].ToString(), "S(3,3)");
  EXPECT_EQ(core[1].ToString(), "S(4,3)");
  EXPECT_EQ(core[2].ToString(), "S(3,4)");
  EXPECT_EQ(core[3].ToString(), "S(4,4)");
}

TEST(WorldMapPlanTest, StationSectorsAreAxisThenCornerAndAllMiddle) {
  const std::vector<WorldSector> sectors = WorldMapPlan::StationSectors();
  ASSERT_EQ(sectors.size(), 12u);
  // The first eight entries are the axis sectors, S(1,3) to S(6,4); the corners start at entry 8
  // with S(1,1).
  EXPECT_EQ(sectors.front().ToString(), "S(1,3)");
  EXPECT_EQ(sectors[7].ToString(), "S(6,4)");
  EXPECT_EQ(sectors[8].ToString(), "S(1,1)");
  EXPECT_EQ(sectors.back().ToString(), "S(6,6)");
  for (const WorldSector& sector : sectors) EXPECT_EQ(sector.Region(), WorldRegion::Middle);
}

TEST(WorldMapPlanTest, TotalsAgreeWithTheirTables) {
  // 64 sectors of 30 lattice sites each give 1920.
  EXPECT_EQ(WorldMapPlan::TotalOutposts(), 1920);
  EXPECT_EQ(WorldMapPlan::TotalFacilities(), 120);
  EXPECT_EQ(WorldMapPlan::TotalCreatureSlots(), 600);
  for (int32_t band = 0; band < WorldMapPlan::BandCount; ++band) {
    int32_t sum = 0;
    for (int32_t count : WorldMapPlan::CreatureSlotsByRegionAndLevel[band]) sum += count;
    EXPECT_EQ(sum, WorldMapPlan::CreatureSlotsPerRegion[band]) << band;
  }
}

TEST(WorldMapPlanTest, LatticeOffsetsAreTheMiddlesOfEqualParts) {
  const int32_t columns[] = {10, 31, 52, 72, 93, 114};
  const int32_t rows[] = {12, 37, 62, 87, 112};
  // The middle of part k of n is (2k + 1) * 125 / 2n, rounded down. For k = 1 of 6 that is 375 /
  // 12 = 31.25, so 31; for k = 0 of 5 it is 125 / 10 = 12.5, so 12.
  for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(WorldMapPlan::LatticeOffset(k, 6), columns[k]);
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(WorldMapPlan::LatticeOffset(i, 5), rows[i]);
  // Zero parts must answer 0 and not divide by zero.
  EXPECT_EQ(WorldMapPlan::LatticeOffset(3, 0), 0);
}

TEST(WorldMapPlanTest, OutpostSitesInLiesInsideItsSectorInLatticeOrder) {
  const std::vector<WorldCoordinate> origin = WorldMapPlan::OutpostSitesIn(WorldSector::At(0, 0));
  ASSERT_EQ(origin.size(), 30u);
  // Six columns make a row, so entry 6 starts the second row, back at x = 10 with y = 37.
  EXPECT_EQ(origin[0], WorldCoordinate::At(10, 12));
  EXPECT_EQ(origin[1], WorldCoordinate::At(31, 12));
  EXPECT_EQ(origin[6], WorldCoordinate::At(10, 37));
  EXPECT_EQ(origin.back(), WorldCoordinate::At(114, 112));

  const WorldSector last = WorldSector::At(7, 7);
  for (const WorldCoordinate& site : WorldMapPlan::OutpostSitesIn(last)) EXPECT_TRUE(last.Contains(site));
  EXPECT_TRUE(WorldMapPlan::OutpostSitesIn(WorldSector::Invalid()).empty());
}

TEST(WorldMapPlanTest, BandConversionsRefuseNonBands) {
  for (int32_t index = 0; index < 4; ++index) {
    EXPECT_EQ(WorldMapPlan::RegionIndex(WorldMapPlan::RegionAt(index)), index);
  }
  EXPECT_EQ(WorldMapPlan::RegionAt(0), WorldRegion::Outer);
  EXPECT_EQ(WorldMapPlan::RegionAt(3), WorldRegion::Core);
  for (int32_t index : {4, -1}) {
    try {
      WorldMapPlan::RegionAt(index);
      // Reached only when the call did not throw. It records a failure without leaving the test,
      // so the other index is still tried.
      ADD_FAILURE() << index;
    } catch (const Engine::ArgumentOutOfRangeError& error) {
      EXPECT_EQ(error.ParamName(), "index");
      EXPECT_EQ(error.Message(), "Band index is 0..3.");
    }
  }
  for (WorldRegion region : {WorldRegion::Invalid, static_cast<WorldRegion>(5)}) {
    try {
      WorldMapPlan::RegionIndex(region);
      ADD_FAILURE() << static_cast<int32_t>(region);
    } catch (const Engine::ArgumentOutOfRangeError& error) {
      EXPECT_EQ(error.ParamName(), "region");
      EXPECT_EQ(error.Message(), "Not a band.");
    }
  }
}

TEST(ColonyBucketsTest, FindsOnlyColoniesCloserThanTheSpacing) {
  // Buckets are as wide as the spacing: 17 / 8 = 2 and 9 / 8 = 1, packed as column plus 1000 times
  // row.
  EXPECT_EQ(ColonyBuckets::BucketKey(17, 9, 8), 2 + 1 * 1000);
  ColonyBuckets buckets(8);
  buckets.Add(WorldCoordinate::At(100, 100));
  // Seven across and three down is 58 < 64; eight straight across is exactly the spacing.
  EXPECT_EQ(buckets.FirstTooClose(WorldCoordinate::At(107, 103)), WorldCoordinate::At(100, 100));
  // The colony is in bucket column 12, while x = 93 falls in column 11 and x = 107 in column 13,
  // so the lookup has to search the neighbouring buckets too.
  EXPECT_EQ(buckets.FirstTooClose(WorldCoordinate::At(93, 97)), WorldCoordinate::At(100, 100));
  EXPECT_FALSE(buckets.FirstTooClose(WorldCoordinate::At(108, 100)).IsValid());
  EXPECT_FALSE(buckets.FirstTooClose(WorldCoordinate::At(94, 106)).IsValid());  // 36 + 36 = 72
  EXPECT_FALSE(buckets.FirstTooClose(WorldCoordinate::Invalid()).IsValid());
}

TEST(WorldPlacementTest, SectorDrawTakesXBeforeY) {
  WorldPlacement placement(42, 8);
  Engine::DeterministicRandom reference(42);
  const WorldCoordinate cell = placement.SectorDraw(WorldSector::At(2, 5));
  // Sector (2,5) starts at 2 * 125 = 250 and 5 * 125 = 625. Each draw has its own statement
  // because C++ does not fix the order in which call arguments are evaluated.
  const int32_t x = 250 + reference.NextInt(125);
  const int32_t y = 625 + reference.NextInt(125);
  EXPECT_EQ(cell, WorldCoordinate::At(x, y));
}

TEST(WorldPlacementTest, BandDrawPicksASectorThenACell) {
  WorldPlacement placement(7, 8);
  Engine::DeterministicRandom reference(7);
  const std::vector<WorldSector> core = WorldMapPlan::SectorsIn(WorldRegion::Core);
  const WorldCoordinate cell = placement.BandDraw(WorldRegion::Core, core);
  // The sector pick uses up the first draw, so it has to come before those for x and y.
  const WorldSector& sector = core[static_cast<size_t>(reference.NextInt(4))];
  const int32_t x = sector.Column() * 125 + reference.NextInt(125);
  const int32_t y = sector.Row() * 125 + reference.NextInt(125);
  EXPECT_EQ(cell, WorldCoordinate::At(x, y));
  // A list that does not belong to the band draws but yields nothing.
  EXPECT_FALSE(placement.BandDraw(WorldRegion::Outer, core).IsValid());
  EXPECT_FALSE(placement.BandDraw(WorldRegion::Outer, {}).IsValid());
}

TEST(WorldPlacementTest, SearchesGiveUpWhenEveryCellIsTaken) {
  WorldPlacement placement(3, 8);
  const WorldSector sector = WorldSector::At(0, 0);
  // Takes all 125 * 125 = 15625 cells of the sector, leaving no cell for a search to find.
  for (int32_t y = 0; y < 125; ++y) {
    for (int32_t x = 0; x < 125; ++x) placement.MarkOccupied(WorldCoordinate::At(x, y));
  }
  EXPECT_FALSE(placement.SectorSearch(sector).IsValid());
  EXPECT_FALSE(placement.BandSearch(WorldRegion::Outer, {sector}).IsValid());
  // The neighbouring sector is still free, so a full sector fails only its own search.
  EXPECT_TRUE(placement.SectorSearch(WorldSector::At(1, 0)).IsValid());
}

}  // namespace
}  // namespace QuarnHalvane::World
