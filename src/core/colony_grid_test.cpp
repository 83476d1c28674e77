/*
 * Pins the grid's geometry and layout rules with tables of slots and expected results, mainly on a
 * 24-slot grid centred on 11.5 and a 12-slot one centred on 5.5. Small odd grids cover the case
 * where a slot sits exactly on the centre, and the 32-bit limits cover slots far outside a grid.
 * The two shared grids are constant, so the tests cannot affect each other through them.
 */
#include "core/colony_grid.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace QuarnHalvane::Core {
namespace {

constexpr int32_t IntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t IntMin = std::numeric_limits<int32_t>::min();

const ColonyGrid Colony{ColonyGrid::DefaultSize, ColonyGrid::DefaultCellSize};
const ColonyGrid Legacy{ColonyGrid::LegacySize, ColonyGrid::DefaultCellSize};

TEST(ColonyGridTest, ConstructorRaisesSizeAndCellSizeToTheirFloors) {
  struct Case {
    int32_t size;
    float cellSize;
    int32_t expectedSize;
    float expectedCellSize;
  };
  // std::max keeps its first argument when the comparison is false, and a less-than with NaN is
  // false, so the last case ends at the floor of 0.01.
  const std::vector<Case> cases{
      {1, 0.0f, 2, 0.01f},  {-5, -3.0f, 2, 0.01f}, {2, 0.01f, 2, 0.01f},
      {24, 4.0f, 24, 4.0f}, {7, 0.5f, 7, 0.5f},    {3, std::numeric_limits<float>::quiet_NaN(), 3, 0.01f},
  };
  for (const Case& c : cases) {
    const ColonyGrid grid(c.size, c.cellSize);
    EXPECT_EQ(grid.Size(), c.expectedSize) << c.size;
    EXPECT_FLOAT_EQ(grid.CellSize(), c.expectedCellSize) << c.size;
    EXPECT_EQ(grid.CellCount(), int64_t{c.expectedSize} * c.expectedSize);
  }
  EXPECT_FLOAT_EQ(Colony.ProjectedCellSize(), 4.0f * 0.70710677f);
}

TEST(ColonyGridTest, CellCountDoesNotOverflowOnAHugeGrid) {
  EXPECT_EQ(ColonyGrid(IntMax, 1.0f).CellCount(), int64_t{IntMax} * IntMax);
}

TEST(ColonyGridTest, ContainsOnlyCellsInsideBothBounds) {
  struct Case {
    GridCell slot;
    bool inside;
  };
  const std::vector<Case> cases{
      {{0, 0}, true},   {{23, 23}, true}, {{23, 0}, true},      {{-1, 0}, false},     {{0, -1}, false},
      {{24, 0}, false}, {{0, 24}, false}, {{IntMin, 5}, false}, {{5, IntMax}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Colony.Contains(c.slot), c.inside) << c.slot.x << "," << c.slot.y;
}

TEST(ColonyGridTest, SlotsMapToSceneCentresAroundTheOrigin) {
  struct Case {
    GridCell slot;
    Engine::Vector3 world;
  };
  // With the centre at 11.5 and cells of 4, slot 0 lands on 4 * (0 - 11.5) = -46 and slot 12 on 4
  // * 0.5 = 2.
  const std::vector<Case> cases{
      {{0, 0}, {-46.0f, 0.0f, -46.0f}},
      {{23, 23}, {46.0f, 0.0f, 46.0f}},
      {{12, 11}, {2.0f, 0.0f, -2.0f}},  // x runs along X, y along Z
      {{0, 23}, {-46.0f, 0.0f, 46.0f}},
  };
  for (const Case& c : cases) EXPECT_EQ(Colony.SlotToWorld(c.slot), c.world) << c.slot.x << "," << c.slot.y;

  // An odd grid has a slot exactly at the origin.
  EXPECT_EQ(ColonyGrid(5, 2.0f).SlotToWorld({2, 2}), (Engine::Vector3{0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(Colony.ToWorld(11.5f, 0.25f), (Engine::Vector3{0.0f, 0.0f, -45.0f}));
}

TEST(ColonyGridTest, FootprintCentresUseHalfSlotsAndRaiseSidesToOne) {
  struct Case {
    GridCell origin;
    GridCell footprint;
    Engine::Vector3 world;
  };
  // A 3 x 2 footprint at (10, 4) has its centre at slot (11, 4.5), so x is 4 * -0.5 = -2 and z is
  // 4 * -7 = -28.
  const std::vector<Case> cases{
      {{0, 0}, {1, 1}, {-46.0f, 0.0f, -46.0f}},
      {{0, 0}, {2, 2}, {-44.0f, 0.0f, -44.0f}},  // half a slot, not a whole one
      {{10, 4}, {3, 2}, {-2.0f, 0.0f, -28.0f}},
      {{0, 0}, {0, -4}, {-46.0f, 0.0f, -46.0f}},  // sides below 1 count as 1
  };
  for (const Case& c : cases)
    EXPECT_EQ(Colony.FootprintCenterToWorld(c.origin, c.footprint), c.world) << c.footprint.x << "x" << c.footprint.y;
}

TEST(ColonyGridTest, WorldToSlotInvertsWithoutRoundingAndIgnoresHeight) {
  EXPECT_EQ(Colony.WorldToSlot({-46.0f, 0.0f, -46.0f}), (Engine::Vector2{0.0f, 0.0f}));
  // 1 / 4 + 11.5 = 11.75 and -3 / 4 + 11.5 = 10.75; the height of 250 plays no part.
  EXPECT_EQ(Colony.WorldToSlot({1.0f, 250.0f, -3.0f}), (Engine::Vector2{11.75f, 10.75f}));
  // (-2, 30) is off the grid: the conversion checks no bounds.
  for (const GridCell slot : {GridCell{3, 17}, GridCell{23, 0}, GridCell{-2, 30}}) {
    const Engine::Vector2 back = Colony.WorldToSlot(Colony.SlotToWorld(slot));
    EXPECT_FLOAT_EQ(back.x, static_cast<float>(slot.x));
    EXPECT_FLOAT_EQ(back.y, static_cast<float>(slot.y));
  }
}

TEST(ColonyGridTest, SortingOrderDrawsNearerSlotsOverFartherOnes) {
  struct Case {
    GridCell slot;
    int32_t order;
  };
  // The order is 24 * (47 - x - y) - (y + 1): (0, 0) gives 1128 - 1 = 1127, and (0, 1) gives 1104
  // - 2 = 1102, one below (1, 0) on the same diagonal.
  const std::vector<Case> cases{
      {{0, 0}, 1127}, {{23, 23}, 0}, {{1, 0}, 1103}, {{0, 1}, 1102}, {{23, 0}, 575},
  };
  for (const Case& c : cases) EXPECT_EQ(Colony.SortingOrderFor(c.slot), c.order) << c.slot.x << "," << c.slot.y;

  // Every slot of the grid gets its own order.
  std::vector<bool> seen(1152, false);
  for (int32_t x = 0; x < Colony.Size(); ++x) {
    for (int32_t y = 0; y < Colony.Size(); ++y) {
      const int32_t order = Colony.SortingOrderFor({x, y});
      ASSERT_GE(order, 0);
      ASSERT_LT(order, 1152);
      if (x + y < 2 * Colony.Size() - 2) {
        // The neighbour is one column on, or one row on in the last column, so x + y grows by one
        // and the order must drop. The condition above leaves out only (23, 23), which has
        // neither.
        EXPECT_GT(order, Colony.SortingOrderFor({x + (x < 23 ? 1 : 0), y + (x < 23 ? 0 : 1)}));
      }
      EXPECT_FALSE(seen[static_cast<size_t>(order)]) << x << "," << y;
      seen[static_cast<size_t>(order)] = true;
    }
  }
}

TEST(ColonyGridTest, SortingOrderOfFarOffGridSlotsSaturates) {
  const ColonyGrid huge(IntMax, 1.0f);
  // The product would be near 2^64 and is held at the 64-bit limit, and subtracting the negative y
  // must not push it past that; the result is then clamped to IntMax.
  EXPECT_EQ(huge.SortingOrderFor({IntMin, IntMin}), IntMax);
  // Nothing saturates in 64 bits here: the factor is -1, and -IntMax - (IntMax + 1) is about
  // -4.3e9, which the clamp cuts to IntMin.
  EXPECT_EQ(huge.SortingOrderFor({IntMax, IntMax}), IntMin);
}

TEST(ColonyGridTest, RingsCountOutwardsFromTheCentre) {
  struct Case {
    const ColonyGrid* grid;
    GridCell slot;
    int32_t ring;
  };
  const ColonyGrid odd(5, 1.0f);
  // Slot (7, 11) lies 4.5 from the centre, rounded up to 5, minus one: ring 4. In the last case
  // single precision rounds the distance to 2^31, and minus one is exactly IntMax.
  const std::vector<Case> cases{
      {&Colony, {11, 11}, 0}, {&Colony, {12, 12}, 0}, {&Colony, {10, 12}, 1}, {&Colony, {0, 0}, 11},
      {&Colony, {23, 5}, 11}, {&Colony, {7, 11}, 4},  {&Colony, {-1, 0}, 12}, {&odd, {2, 2}, -1},
      {&odd, {1, 2}, 0},      {&odd, {0, 4}, 1},      {&Legacy, {5, 0}, 5},   {&Colony, {IntMin, 0}, IntMax},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.grid->RingOf(c.slot), c.ring) << c.grid->Size() << ": " << c.slot.x << "," << c.slot.y;
}

TEST(ColonyGridTest, CountInRingCoversEveryRingOnce) {
  int64_t total = 0;
  for (int32_t ring = 0; ring < ColonyGrid::DefaultSize / 2; ++ring) {
    // Ring r is the frame between squares of side 2r + 2 and 2r, so it has (2r + 2)^2 - (2r)^2 =
    // 8r + 4 slots: 4, 12, 20 and so on.
    EXPECT_EQ(Colony.CountInRing(ring), 8 * ring + 4) << ring;
    total += Colony.CountInRing(ring);
  }
  EXPECT_EQ(total, Colony.CellCount());
  EXPECT_EQ(Colony.CountInRing(12), 0);
  EXPECT_EQ(Colony.CountInRing(-1), 0);

  const ColonyGrid odd(5, 1.0f);
  // Around a single centre slot the squares have odd sides: 1, then 9 - 1 = 8, then 25 - 9 = 16.
  EXPECT_EQ(odd.CountInRing(-1), 1);
  EXPECT_EQ(odd.CountInRing(0), 8);
  EXPECT_EQ(odd.CountInRing(1), 16);
}

TEST(ColonyGridTest, RiftAndPortDistrictAreFixedGround) {
  struct Case {
    GridCell slot;
    bool rift;
    bool bridge;
    bool port;
    bool buildable;
  };
  // The slots sit on and just past the borders: the rift is x 9 with y 13..17, the port x 6..8
  // with y 6..9.
  const std::vector<Case> cases{
      {{9, 12}, false, false, false, true},  {{9, 13}, true, false, false, false},
      {{9, 15}, true, true, false, false},   {{9, 17}, true, false, false, false},
      {{9, 18}, false, false, false, true},  {{8, 15}, false, false, false, true},
      {{10, 15}, false, false, false, true}, {{6, 6}, false, false, true, false},
      {{8, 9}, false, false, true, false},   {{6, 9}, false, false, true, false},
      {{9, 6}, false, false, false, true},   {{8, 10}, false, false, false, true},
      {{5, 6}, false, false, false, true},   {{6, 5}, false, false, false, true},
      {{-1, 0}, false, false, false, false}, {{24, 0}, false, false, false, false},
      {{0, 24}, false, false, false, false}, {{0, 0}, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slot.x << "," << c.slot.y);
    EXPECT_EQ(ColonyGrid::IsRift(c.slot), c.rift);
    EXPECT_EQ(ColonyGrid::IsRiftBridge(c.slot), c.bridge);
    EXPECT_EQ(ColonyGrid::IsPortDistrict(c.slot), c.port);
    EXPECT_EQ(Colony.IsBuildable(c.slot), c.buildable);
  }
}

TEST(ColonyGridTest, ReservedGroundIsTheRiftAndThePortWhereverTheyFallOnTheGrid) {
  struct Case {
    const ColonyGrid* grid;
    int64_t buildable;
  };
  const ColonyGrid small(8, 1.0f);  // only the port's slots x 6..7 by y 6..7 fall on it
  // The large grid loses 5 rift and 12 port slots, 576 - 17 = 559. The rift starts at y 13, past
  // the 12-slot grid, which loses only the port.
  const std::vector<Case> cases{{&Colony, 559}, {&Legacy, 144 - 12}, {&small, 64 - 4}};
  for (const Case& c : cases) {
    int64_t buildable = 0;
    for (int32_t x = 0; x < c.grid->Size(); ++x)
      for (int32_t y = 0; y < c.grid->Size(); ++y)
        if (c.grid->IsBuildable({x, y})) ++buildable;
    EXPECT_EQ(buildable, c.buildable) << c.grid->Size();
    EXPECT_FLOAT_EQ(c.grid->ReservedFraction(),
                    static_cast<float>(c.grid->CellCount() - c.buildable) / static_cast<float>(c.grid->CellCount()));
  }
}

TEST(ColonyGridTest, AreaIsBuildableOnlyWhenEveryFootprintSlotIs) {
  struct Case {
    GridCell origin;
    GridCell footprint;
    bool buildable;
  };
  // The walk stops at the first refusal, so the IntMax x IntMax case ends at (0, 24), its 25th
  // cell, instead of going through them all.
  const std::vector<Case> cases{
      {{8, 12}, {2, 2}, false},  // reaches the rift at (9, 13)
      {{10, 12}, {2, 2}, true},
      {{9, 11}, {1, 2}, true},  // ends just above the rift
      {{9, 11}, {1, 3}, false},
      {{0, 0}, {0, 0}, true},    // tested as 1 x 1
      {{9, 15}, {0, 0}, false},  // the bridge is not ground to build on
      {{9, 15}, {-3, -3}, false},
      {{5, 5}, {2, 2}, false},  // corner reaches the port district
      {{4, 4}, {2, 2}, true},
      {{22, 22}, {2, 2}, true},
      {{22, 22}, {3, 2}, false},  // runs off the grid
      {{-1, 0}, {2, 2}, false},
      {{ColonyGrid::OffMap}, {1, 1}, false},
      {{0, 0}, {IntMax, IntMax}, false},
      {{20, IntMax}, {2, 5}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Colony.IsAreaBuildable(c.origin, c.footprint), c.buildable)
        << c.origin.x << "," << c.origin.y << " " << c.footprint.x << "x" << c.footprint.y;
  }
}

TEST(ColonyGridTest, FootprintWalkGoesColumnByColumnAndStopsAtTheFirstRefusal) {
  std::vector<GridCell> visited;
  const bool all = EveryFootprintCell({2, 3}, {2, 3}, [&](GridCell cell) {
    visited.push_back(cell);
    return !(cell == GridCell{3, 3});
  });
  EXPECT_FALSE(all);
  // (3, 3) is recorded before it is refused, and (3, 4) and (3, 5) are never reached.
  EXPECT_EQ(visited, (std::vector<GridCell>{{2, 3}, {2, 4}, {2, 5}, {3, 3}}));

  visited.clear();
  EXPECT_TRUE(EveryFootprintCell({IntMax, IntMax}, {0, 0}, [&](GridCell cell) {
    visited.push_back(cell);
    return true;
  }));
  EXPECT_EQ(visited, (std::vector<GridCell>{{IntMax, IntMax}}));
  // The test accepts everything; the refusal comes from the second column, whose x would be IntMax
  // + 1.
  EXPECT_FALSE(EveryFootprintCell({IntMax, 0}, {2, 1}, [](GridCell) { return true; }));
}

TEST(ColonyGridTest, MilitaryPerimeterIsTheFirstAndLastRowWithoutCorners) {
  struct Case {
    const ColonyGrid* grid;
    GridCell slot;
    bool perimeter;
  };
  // An edge row lies at rounded distance 12 on the large grid: y 0 is 11.5 away, while y -1 is
  // 12.5 away and rounds to 13, so it does not match.
  const std::vector<Case> cases{
      {&Colony, {1, 0}, true},    {&Colony, {22, 23}, true}, {&Colony, {0, 0}, false},
      {&Colony, {23, 23}, false}, {&Colony, {0, 5}, false},  {&Colony, {5, 1}, false},
      {&Colony, {5, -1}, false},  {&Legacy, {5, 0}, true},   {&Legacy, {0, 11}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.grid->IsMilitaryPerimeter(c.slot), c.perimeter)
        << c.grid->Size() << ": " << c.slot.x << "," << c.slot.y;
  }
}

TEST(ColonyGridTest, SlotTypeFollowsTheRing) {
  struct Case {
    const ColonyGrid* grid;
    GridCell slot;
    BuildingSlotType type;
  };
  // Energy and industrial alternate in ring 4 by the parity of x + y: 7 + 11 is even, 7 + 12 odd.
  // Ring 5 is the edge of the 12-slot grid, so (5, 0) is military there and generic on the large
  // one, where it lies in ring 11.
  const std::vector<Case> cases{
      {&Colony, {11, 11}, BuildingSlotType::Central},  {&Colony, {10, 13}, BuildingSlotType::Central},
      {&Colony, {9, 11}, BuildingSlotType::Resource},  {&Colony, {8, 11}, BuildingSlotType::Generic},
      {&Colony, {7, 11}, BuildingSlotType::Energy},    {&Colony, {7, 12}, BuildingSlotType::Industrial},
      {&Colony, {6, 11}, BuildingSlotType::Generic},   {&Colony, {6, 6}, BuildingSlotType::Generic},
      {&Colony, {0, 0}, BuildingSlotType::Generic},    {&Colony, {5, 0}, BuildingSlotType::Generic},
      {&Legacy, {5, 0}, BuildingSlotType::Military},   {&Legacy, {0, 0}, BuildingSlotType::Generic},
      {&Legacy, {11, 11}, BuildingSlotType::Generic},  {&Legacy, {10, 11}, BuildingSlotType::Military},
      {&Legacy, {1, 4}, BuildingSlotType::Industrial}, {&Legacy, {1, 5}, BuildingSlotType::Energy},
      {&Colony, {-5, 0}, BuildingSlotType::Generic},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.grid->SlotTypeAt(c.slot), c.type) << c.grid->Size() << ": " << c.slot.x << "," << c.slot.y;
  }

  // On the default grid ring 5 never reaches the first or last row, and Support is never suggested.
  for (int32_t x = 0; x < Colony.Size(); ++x) {
    for (int32_t y = 0; y < Colony.Size(); ++y) {
      EXPECT_NE(Colony.SlotTypeAt({x, y}), BuildingSlotType::Military) << x << "," << y;
      EXPECT_NE(Colony.SlotTypeAt({x, y}), BuildingSlotType::Support) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace QuarnHalvane::Core
