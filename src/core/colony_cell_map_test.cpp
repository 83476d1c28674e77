/*
 * Exercises the cell map against a real default-size colony grid and a hand-filled building list.
 * The fixture wires both into the map once; a test then adds buildings or places cells and reads
 * the result back through the map. Since the map reads the list on each query, buildings added
 * after a Place call count at once. Captured log entries tell the refusals that report an error
 * from those that stay silent.
 */
#include "core/colony_cell_map.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "core/building_definition.h"
#include "core/colony_building_source.h"
#include "core/colony_grid.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {
namespace {

// The building manager's side of the port, as a plain list.
class FakeBuildings final : public IColonyBuildingSource {
 public:
  int32_t PlacedBuildingCount() const override { return static_cast<int32_t>(list.size()); }
  // at() throws on an index outside the list, so a walk past the count fails the test.
  ColonyPlacedBuilding PlacedBuildingAt(int32_t index) const override { return list.at(static_cast<size_t>(index)); }

  std::vector<ColonyPlacedBuilding> list;
};

class ColonyCellMapTest : public ::testing::Test {
 protected:
  ColonyCellMapTest() {
    Engine::Log::SetEchoToStderr(false);
    onMap.id = "Mine";
    offMap.id = "Vault";
    offMap.showOnMap = false;
  }

  void Add(const BuildingDefinition* definition, GridCell origin, GridCell footprint) {
    buildings.list.push_back({definition, origin, footprint});
  }

  BuildingDefinition onMap;
  BuildingDefinition offMap;
  ColonyGrid grid{ColonyGrid::DefaultSize, ColonyGrid::DefaultCellSize};
  FakeBuildings buildings;
  // Declared after the grid and the buildings it points to, so that it is destroyed before them.
  ColonyCellMap cells{&grid, &buildings};
  Engine::LogCapture log;
};

TEST_F(ColonyCellMapTest, KindAtPutsGroundRulesFirstThenBuildingsThenPlacedCells) {
  Add(&onMap, {2, 2}, {2, 3});
  Add(&offMap, ColonyGrid::OffMap, {2, 2});  // not drawn: must not take (0, 0)
  Add(&offMap, {14, 14}, {1, 1});            // not drawn, even with a slot on the grid
  Add(nullptr, {16, 16}, {1, 1});            // unknown kind: nothing is known of its ground
  Add(&onMap, {20, 20}, {0, -2});            // sides below 1 count as 1
  ASSERT_TRUE(cells.Place({5, 5}, ColonyCellKind::Decor));
  ASSERT_TRUE(cells.Place({4, 2}, ColonyCellKind::Obstacle));
  Add(&onMap, {5, 5}, {1, 1});  // built over decor afterwards

  struct Case {
    GridCell cell;
    ColonyCellKind kind;
  };
  // The first building covers x 2..3 and y 2..4, so (3, 4) is its last cell and (2, 5) lies just
  // past it. (9, 13) and (9, 15) are rift, (7, 8) is in the port district, and the last two cells
  // are off the grid.
  const std::vector<Case> cases{
      {{2, 2}, ColonyCellKind::Building},  {{3, 4}, ColonyCellKind::Building}, {{4, 2}, ColonyCellKind::Obstacle},
      {{2, 5}, ColonyCellKind::Empty},     {{1, 2}, ColonyCellKind::Empty},    {{0, 0}, ColonyCellKind::Empty},
      {{14, 14}, ColonyCellKind::Empty},   {{16, 16}, ColonyCellKind::Empty},  {{20, 20}, ColonyCellKind::Building},
      {{20, 19}, ColonyCellKind::Empty},   {{5, 5}, ColonyCellKind::Building}, {{9, 13}, ColonyCellKind::Obstacle},
      {{9, 15}, ColonyCellKind::Obstacle}, {{7, 8}, ColonyCellKind::Obstacle}, {{-1, 0}, ColonyCellKind::Obstacle},
      {{0, 24}, ColonyCellKind::Obstacle},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cells.KindAt(c.cell), c.kind) << c.cell.x << "," << c.cell.y;
    EXPECT_EQ(cells.IsEmpty(c.cell), c.kind == ColonyCellKind::Empty) << c.cell.x << "," << c.cell.y;
  }
}

TEST_F(ColonyCellMapTest, BuildingsOnReservedGroundStillReadAsObstacles) {
  // Covers x 8..9 and y 12..13, so exactly one of its four cells, (9, 13), falls on the rift.
  Add(&onMap, {8, 12}, {2, 2});
  EXPECT_EQ(cells.KindAt({9, 13}), ColonyCellKind::Obstacle);
  EXPECT_EQ(cells.KindAt({8, 13}), ColonyCellKind::Building);
}

TEST_F(ColonyCellMapTest, WithoutAGridEveryCellIsAnObstacleAndNothingCanBePlaced) {
  ColonyCellMap noGrid(nullptr, &buildings);
  Add(&onMap, {0, 0}, {1, 1});
  EXPECT_EQ(noGrid.KindAt({0, 0}), ColonyCellKind::Obstacle);
  EXPECT_EQ(noGrid.KindAt({3, 3}), ColonyCellKind::Obstacle);
  EXPECT_FALSE(noGrid.Place({3, 3}, ColonyCellKind::Decor));
  EXPECT_EQ(noGrid.PlacedCount(), 0);
  // With no grid there are no cells to walk, so the obstacles count 0 as well, although KindAt
  // answers Obstacle.
  const auto census = noGrid.Census();
  EXPECT_EQ(census.size(), 4u);
  for (const auto& [kind, count] : census) EXPECT_EQ(count, 0) << ColonyCellKindName(kind);
}

TEST_F(ColonyCellMapTest, WithoutBuildingsNoCellHoldsOne) {
  ColonyCellMap noBuildings(&grid, nullptr);
  EXPECT_EQ(noBuildings.KindAt({2, 2}), ColonyCellKind::Empty);
  EXPECT_TRUE(noBuildings.Place({2, 2}, ColonyCellKind::Obstacle));
  EXPECT_EQ(noBuildings.KindAt({2, 2}), ColonyCellKind::Obstacle);
}

TEST_F(ColonyCellMapTest, OccupantIsTheFirstDrawnBuildingCoveringTheCell) {
  // Index 0 covers both (3, 3) and (4, 4) but is not drawn, so the search passes it over. Indices
  // 1 and 2 both cover (3, 3) and the lower one wins; (4, 4) is left to index 2 alone.
  Add(&offMap, {3, 3}, {2, 2});
  Add(&onMap, {3, 3}, {1, 1});
  Add(&onMap, {2, 2}, {3, 3});
  EXPECT_EQ(FindOccupant(&buildings, {3, 3}), 1);
  EXPECT_EQ(FindOccupant(&buildings, {4, 4}), 2);
  EXPECT_EQ(FindOccupant(&buildings, {5, 5}), -1);
  EXPECT_EQ(FindOccupant(nullptr, {3, 3}), -1);

  constexpr int32_t IntMax = std::numeric_limits<int32_t>::max();
  // In 32 bits the far edge IntMax + 4 would wrap to a negative number, and the building would not
  // even cover its own origin.
  const ColonyPlacedBuilding farEdge{&onMap, {IntMax, IntMax}, {4, 4}};
  EXPECT_TRUE(farEdge.Covers({IntMax, IntMax}));
  EXPECT_FALSE(farEdge.Covers({0, 0})) << "a footprint at the 32-bit edge must not wrap around";
}

TEST_F(ColonyCellMapTest, AreaIsEmptyOnlyWhenEveryFootprintCellIs) {
  Add(&onMap, {10, 10}, {2, 2});
  ASSERT_TRUE(cells.Place({3, 0}, ColonyCellKind::Decor));
  struct Case {
    GridCell origin;
    GridCell footprint;
    bool empty;
  };
  // The 4 x 1 area from (0, 0) ends on the decor at (3, 0), 2 x 2 from (11, 11) starts on the
  // building's last cell, and 2 x 1 from (23, 23) runs to x 24, off the grid. The 0 x 0 cases are
  // tested as one cell.
  const std::vector<Case> cases{
      {{0, 0}, {3, 3}, true},   {{0, 0}, {4, 1}, false},   {{8, 8}, {2, 2}, false},   // port district
      {{12, 12}, {2, 2}, true}, {{11, 11}, {2, 2}, false}, {{8, 12}, {2, 2}, false},  // rift
      {{0, 0}, {0, 0}, true},   {{10, 10}, {0, 0}, false}, {{23, 23}, {2, 1}, false}, {{-1, -1}, {2, 2}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cells.IsAreaEmpty(c.origin, c.footprint), c.empty)
        << c.origin.x << "," << c.origin.y << " " << c.footprint.x << "x" << c.footprint.y;
  }
}

TEST_F(ColonyCellMapTest, PlaceStoresDecorAndObstaclesOnlyOnEmptyCells) {
  EXPECT_TRUE(cells.Place({0, 0}, ColonyCellKind::Decor));
  EXPECT_EQ(cells.KindAt({0, 0}), ColonyCellKind::Decor);
  EXPECT_FALSE(cells.Place({0, 0}, ColonyCellKind::Decor));
  EXPECT_FALSE(cells.Place({0, 0}, ColonyCellKind::Obstacle)) << "an occupied cell keeps what it holds";
  EXPECT_EQ(cells.KindAt({0, 0}), ColonyCellKind::Decor);
  EXPECT_EQ(cells.PlacedCount(), 1);

  EXPECT_TRUE(cells.Clear({0, 0}));
  EXPECT_EQ(cells.KindAt({0, 0}), ColonyCellKind::Empty);
  EXPECT_FALSE(cells.Clear({0, 0}));
  EXPECT_EQ(cells.PlacedCount(), 0);

  Add(&onMap, {1, 1}, {1, 1});
  // In order: a building, the rift, its bridge, the port district and two cells off the grid.
  // Clear finds nothing stored on them either.
  const std::vector<GridCell> refused{{1, 1}, {9, 13}, {9, 15}, {6, 6}, {-1, 0}, {24, 24}};
  for (const GridCell cell : refused) {
    EXPECT_FALSE(cells.Place(cell, ColonyCellKind::Decor)) << cell.x << "," << cell.y;
    EXPECT_FALSE(cells.Clear(cell)) << cell.x << "," << cell.y;
  }
  EXPECT_EQ(cells.PlacedCount(), 0);
  EXPECT_EQ(cells.KindAt({1, 1}), ColonyCellKind::Building) << "Clear never touches a building";
  // Refusals because of the cell are silent; only asking for Empty or Building logs.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(ColonyCellMapTest, EmptyAndBuildingCannotBePlacedAndSayWhy) {
  struct Case {
    ColonyCellKind kind;
    const char* message;
  };
  const std::vector<Case> cases{
      {ColonyCellKind::Empty,
       "[ColonyCellMap] Empty cannot be placed. Buildings go through BuildingManager; use Clear to empty a cell."},
      {ColonyCellKind::Building,
       "[ColonyCellMap] Building cannot be placed. Buildings go through BuildingManager; use Clear to empty a cell."},
  };
  for (const Case& c : cases) {
    log.Clear();
    EXPECT_FALSE(cells.Place({0, 0}, c.kind));
    const auto errors = log.Entries(Engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, c.message);
  }
  EXPECT_EQ(cells.PlacedCount(), 0);
  EXPECT_EQ(cells.KindAt({0, 0}), ColonyCellKind::Empty);
}

TEST_F(ColonyCellMapTest, PlaceRefusesValuesOutsideTheKinds) {
  // The enumeration has int32_t as its fixed underlying type, so 7 is a valid value to cast to; it
  // passes the first guard in Place and is stopped by the second.
  EXPECT_FALSE(cells.Place({0, 0}, static_cast<ColonyCellKind>(7)));
  EXPECT_EQ(cells.PlacedCount(), 0);
  EXPECT_EQ(cells.Census().size(), 4u);
}

TEST_F(ColonyCellMapTest, CensusCountsEveryGridCellOnce) {
  auto census = cells.Census();
  // 24 x 24 is 576 cells; the rift takes 5 and the port district 3 x 4 = 12, which leaves 559.
  EXPECT_EQ(census, (std::map<ColonyCellKind, int64_t>{{ColonyCellKind::Empty, 559},
                                                       {ColonyCellKind::Building, 0},
                                                       {ColonyCellKind::Decor, 0},
                                                       {ColonyCellKind::Obstacle, 17}}));

  Add(&onMap, {0, 0}, {2, 2});
  Add(&onMap, {1, 1}, {2, 2});   // overlaps the first: each cell counts once
  Add(&offMap, {4, 4}, {3, 3});  // not drawn
  ASSERT_TRUE(cells.Place({10, 0}, ColonyCellKind::Decor));
  ASSERT_TRUE(cells.Place({11, 0}, ColonyCellKind::Decor));
  ASSERT_TRUE(cells.Place({12, 0}, ColonyCellKind::Obstacle));
  census = cells.Census();
  // Two 2 x 2 buildings sharing (1, 1) cover 4 + 4 - 1 = 7 cells. Two decor cells and one obstacle
  // take 3 more, and that obstacle joins the 17 reserved cells to make 18.
  EXPECT_EQ(census, (std::map<ColonyCellKind, int64_t>{{ColonyCellKind::Empty, 559 - 7 - 3},
                                                       {ColonyCellKind::Building, 7},
                                                       {ColonyCellKind::Decor, 2},
                                                       {ColonyCellKind::Obstacle, 18}}));
}

}  // namespace
}  // namespace QuarnHalvane::Core
