/*
 * Exercises the territory model through its public calls, with plain integers as the clock, so no
 * test waits or reads the real time. Tests build a lone Structure to check its arithmetic, or
 * place structures in an AllianceTerritory to check placement, control and removal. Work and
 * sieges share one unit: a tonne at work for a minute makes one point, and most expected numbers
 * follow from that. The Place calls run no checks of their own, and several tests use this to set
 * up layouts that the CanPlace calls would refuse. The last test sends a territory through the
 * save structures and compares the rebuilt one field by field.
 */
#include "alliance/alliance_territory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace QuarnHalvane::Alliance {
namespace {

using Core::FleetUnitEntry;
using Core::TerritoryStructureState;
using Core::WorldCoordinate;
using Core::WorldRegion;
using Core::WorldSector;
using Result = TerritoryPlacementResult;
using Structure = AllianceTerritory::Structure;

constexpr int64_t Max = std::numeric_limits<int64_t>::max();
constexpr int64_t Min = std::numeric_limits<int64_t>::min();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr auto Building = TerritoryStructureState::UnderConstruction;
constexpr auto Active = TerritoryStructureState::Active;
// The usual start time, in seconds. It is not 0, so a CompletedAt of 0, meaning never completed,
// cannot be confused with a structure that was completed at the start.
constexpr int64_t T = 1'000'000;

WorldSector S(int32_t column, int32_t row) { return WorldSector::At(column, row); }

// Lists the set bits in ascending order, so expected lists must be ascending too. An index is row
// × 8 + column: sector (6, 6) is 54 and (2, 2) is 18.
std::vector<int32_t> Indexes(AllianceTerritory::SectorSet set) {
  std::vector<int32_t> indexes;
  for (int32_t i = 0; i < 64; ++i) {
    if ((set >> i) & 1U) indexes.push_back(i);
  }
  return indexes;
}

// The count does not set the weight: AddSupport and SetSupport take the tonnage as a separate
// argument, so tests choose the two independently.
std::vector<FleetUnitEntry> Units(const char* id, int32_t count) {
  FleetUnitEntry entry;
  entry.UnitId = id;
  entry.HealthyCount = count;
  return {entry};
}

// What the remove order shows: kind and sector of each removed structure.
std::vector<std::string> Names(const std::vector<Structure>& removed) {
  std::vector<std::string> names;
  // Gives texts such as "tower S(1,2)". The removed structures are handed back by value, so they
  // can still be read after the territory has dropped them.
  for (const auto& s : removed) names.push_back((s.IsHeadquarters() ? "hq " : "tower ") + s.Anchor().ToString());
  return names;
}

TEST(AllianceTerritoryTest, TowerLimitIsClampedToTwoToTen) {
  AllianceTerritory territory("a");
  EXPECT_EQ(territory.TowerLimit(), 2);
  struct Case {
    int32_t limit, clamped;
  };
  // Covers both ends of the range, the values just outside them and the extremes of the type. The
  // same territory is used throughout, so the limit has to go down as well as up.
  for (const Case& c : {Case{std::numeric_limits<int32_t>::min(), 2}, Case{0, 2}, Case{1, 2}, Case{2, 2}, Case{7, 7},
                        Case{10, 10}, Case{11, 10}, Case{std::numeric_limits<int32_t>::max(), 10}}) {
    territory.SetTowerLimit(c.limit);
    EXPECT_EQ(territory.TowerLimit(), c.clamped) << c.limit;
  }
}

TEST(AllianceTerritoryTest, HeadquartersBlockBoundsReservationAndRubble) {
  struct Case {
    WorldSector anchor;
    Result result;
  };
  // A block reaches one sector past its anchor in both directions, so column or row 7 would need
  // an eighth that the map lacks, and (6, 6) is the last anchor that fits.
  for (const Case& c : {Case{S(7, 0), Result::OutOfBounds}, Case{S(0, 7), Result::OutOfBounds},
                        Case{S(7, 7), Result::OutOfBounds}, Case{WorldSector::Invalid(), Result::OutOfBounds},
                        Case{S(6, 6), Result::Success}, Case{S(0, 0), Result::Success}}) {
    AllianceTerritory territory("a");
    EXPECT_EQ(territory.CanPlaceHeadquarters(c.anchor, {}), c.result) << c.anchor.ToString();
  }

  AllianceTerritory territory("a");
  const Structure& hq = territory.PlaceHeadquarters(S(6, 6), T, Building);
  // Rows 6 and 7 give 6 × 8 + 6 = 54 and 7 × 8 + 6 = 62, each with its right-hand neighbour. The
  // headquarters is still being built, which shows that reservation does not wait for completion.
  EXPECT_EQ(Indexes(territory.ReservedSectors()), (std::vector<int32_t>{54, 55, 62, 63}));
  // A sector is 125 squares wide, so the corner shared by the four sectors lies at 7 × 125 = 875
  // on both axes.
  EXPECT_EQ(hq.RubbleCoordinate(), WorldCoordinate::At(875, 875));
  // The same anchor succeeded on an empty territory above; the existing headquarters is what
  // refuses it here, even though it is unfinished.
  EXPECT_EQ(territory.CanPlaceHeadquarters(S(0, 0), {}), Result::LimitReached);

  // Placing skips the checks, so a block hanging off the map keeps only its on-map sectors
  // and its corner square is off the map.
  AllianceTerritory edge("e");
  const Structure& off = edge.PlaceHeadquarters(S(7, 7), T, Building);
  EXPECT_EQ(Indexes(edge.ReservedSectors()), (std::vector<int32_t>{63}));
  EXPECT_FALSE(off.RubbleCoordinate().IsValid());
}

TEST(AllianceTerritoryTest, TowerRubbleFallsOnTheMiddleSquare) {
  // The middle is the sector's first square plus 62: 3 × 125 + 62 = 437 and 1 × 125 + 62 = 187.
  EXPECT_EQ(Structure(S(3, 1), false, T, Building).RubbleCoordinate(), WorldCoordinate::At(437, 187));
  EXPECT_EQ(Structure(S(0, 0), false, T, Building).RubbleCoordinate(), WorldCoordinate::At(62, 62));
  EXPECT_FALSE(Structure(WorldSector::Invalid(), false, T, Building).RubbleCoordinate().IsValid());
  EXPECT_FALSE(Structure(WorldSector::Invalid(), true, T, Building).RubbleCoordinate().IsValid());
}

TEST(AllianceTerritoryTest, BlockFitsNeedsBothCornersOnTheMap) {
  struct Case {
    WorldSector anchor;
    int32_t span;
    bool fits;
  };
  // A span of 8 from (0, 0) ends on column 7 and fits, while 9 would end on column 8. In the last
  // case 3 plus the largest 32-bit value does not fit in 32 bits, so the far corner must not be
  // worked out by a sum that can overflow.
  for (const Case& c : {Case{S(6, 6), 2, true}, Case{S(7, 6), 2, false}, Case{S(0, 0), 8, true},
                        Case{S(0, 0), 9, false}, Case{S(7, 7), 1, true}, Case{WorldSector::Invalid(), 1, false},
                        Case{S(3, 3), std::numeric_limits<int32_t>::max(), false}}) {
    EXPECT_EQ(AllianceTerritory::BlockFits(c.anchor, c.span), c.fits) << c.anchor.ToString() << " span " << c.span;
  }
}

// A headquarters at (2, 2) holds 18, 19, 26, 27.
TEST(AllianceTerritoryTest, TowerChecksInTheirOrder) {
  AllianceTerritory none("a");
  EXPECT_EQ(none.CanPlaceTower(S(1, 2), {}), Result::NoHeadquarters);

  AllianceTerritory territory("a");
  territory.PlaceHeadquarters(S(2, 2), T, Building);
  AllianceTerritory rival("b");
  rival.PlaceHeadquarters(S(5, 2), T, Building);
  rival.PlaceTower(S(4, 2), T, Building);  // under construction, still held
  // The null entry and the territory itself are there to be skipped. Were the territory counted as
  // its own rival, its block would overlap itself.
  const AllianceTerritory* rivals[] = {nullptr, &territory, &rival};

  struct Case {
    WorldSector sector;
    Result result;
  };
  // (1, 1) and (4, 4) meet the block only at a corner, which does not count as adjacent. (4, 2)
  // does share an edge with (3, 2), so it gets past adjacency and is refused for the rival's
  // tower.
  for (const Case& c :
       {Case{S(1, 2), Result::Success}, Case{S(2, 1), Result::Success}, Case{S(2, 2), Result::AlreadyHeld},
        Case{S(3, 3), Result::AlreadyHeld}, Case{S(1, 1), Result::NotAdjacent}, Case{S(4, 4), Result::NotAdjacent},
        Case{S(4, 2), Result::OverlapsRival}, Case{WorldSector::Invalid(), Result::OutOfBounds}}) {
    EXPECT_EQ(territory.CanPlaceTower(c.sector, rivals), c.result) << c.sector.ToString();
  }
  // The territory's own reservations never count as a rival's.
  const AllianceTerritory* self[] = {&territory};
  EXPECT_EQ(territory.CanPlaceTower(S(1, 2), self), Result::Success);
  // The block at (4, 2) would also overlap the rival, so this answer shows that the limit is
  // judged before the overlap.
  EXPECT_EQ(territory.CanPlaceHeadquarters(S(4, 2), rivals), Result::LimitReached);
  AllianceTerritory newcomer("c");
  // The block at (3, 1) covers (3, 2), held by the first territory, and (4, 2), held by the
  // rival's unfinished tower.
  EXPECT_EQ(newcomer.CanPlaceHeadquarters(S(3, 1), rivals), Result::OverlapsRival);
  EXPECT_EQ(newcomer.CanPlaceHeadquarters(S(0, 0), rivals), Result::Success);

  // Unfinished towers count towards the limit; a tower placed beside an unfinished one is
  // adjacent.
  territory.PlaceTower(S(1, 2), T, Building);
  // (0, 2) touches none of the headquarters' block, whose lowest column is 2; its one held
  // neighbour is the unfinished tower at (1, 2).
  EXPECT_EQ(territory.CanPlaceTower(S(0, 2), rivals), Result::Success);
  territory.PlaceTower(S(0, 2), T, Building);
  EXPECT_EQ(territory.CanPlaceTower(S(2, 1), rivals), Result::LimitReached);
  territory.SetTowerLimit(3);
  EXPECT_EQ(territory.CanPlaceTower(S(2, 1), rivals), Result::Success);
}

TEST(AllianceTerritoryTest, OnlyAnActiveHeadquartersAndItsActiveChainControl) {
  AllianceTerritory territory("a");
  Structure& hq = territory.PlaceHeadquarters(S(2, 2), T, Building);
  ASSERT_EQ(territory.CanPlaceTower(S(4, 2), {}), Result::Success);
  // Structures sit behind unique_ptr, so this reference and the one to the headquarters stay valid
  // while more towers are added to the list. Both are used again below.
  Structure& link = territory.PlaceTower(S(4, 2), T, Building);
  // Placed before its link, so only a second pass over the list reaches it.
  territory.SetTowerLimit(3);
  territory.PlaceTower(S(6, 2), T, Active);
  territory.PlaceTower(S(5, 2), T, Active);

  // Two towers are active already, yet nothing is controlled: the chain has to start from an
  // active headquarters.
  EXPECT_EQ(territory.ActiveSectors(), 0u);
  EXPECT_FALSE(territory.Controls(WorldCoordinate::At(300, 300)));
  EXPECT_EQ(territory.DeepestActiveRegion(), WorldRegion::Invalid);

  hq.ForceComplete();
  // The active towers at (5, 2) and (6, 2) stay out, because the unfinished one at (4, 2)
  // separates them from the block.
  EXPECT_EQ(Indexes(territory.ActiveSectors()), (std::vector<int32_t>{18, 19, 26, 27}));
  // Square 250 is the first of column 2 and of row 2, as 2 × 125 = 250, so this checks the near
  // edge of the block.
  EXPECT_TRUE(territory.Controls(WorldCoordinate::At(250, 250)));
  EXPECT_FALSE(territory.Controls(WorldCoordinate::At(687, 312)));  // (5, 2): behind the unfinished link
  EXPECT_FALSE(territory.Controls(WorldCoordinate::Invalid()));

  link.ForceComplete();
  // Completing (4, 2) joins 20, then 21 and 22. A single pass in list order would miss 22, since
  // (6, 2) is looked at before (5, 2) has been joined.
  EXPECT_EQ(Indexes(territory.ActiveSectors()), (std::vector<int32_t>{18, 19, 20, 21, 22, 26, 27}));
  EXPECT_TRUE(territory.Controls(WorldCoordinate::At(780, 300)));  // (6, 2)
  EXPECT_TRUE(territory.Controls(WorldCoordinate::At(687, 312)));
}

TEST(AllianceTerritoryTest, DeepestActiveRegionFollowsTheChainIntoTheCore) {
  AllianceTerritory territory("a");
  territory.PlaceHeadquarters(S(0, 0), T, Active);
  EXPECT_EQ(territory.DeepestActiveRegion(), WorldRegion::Middle);  // (1, 1) is Middle
  territory.SetTowerLimit(10);
  // These two towers lengthen the chain along row 1 without reaching a deeper region; they are
  // needed so that (3, 2) and (3, 3) are linked to the block.
  for (int32_t c : {2, 3}) territory.PlaceTower(S(c, 1), T, Active);
  EXPECT_EQ(territory.DeepestActiveRegion(), WorldRegion::Middle);
  territory.PlaceTower(S(3, 2), T, Active);
  EXPECT_EQ(territory.DeepestActiveRegion(), WorldRegion::Inner);
  territory.PlaceTower(S(3, 3), T, Building);
  EXPECT_EQ(territory.DeepestActiveRegion(), WorldRegion::Inner);
  // The list is const but the structures behind its pointers are not, so a tower can be changed
  // without the territory being told. The region still follows, so it must reflect the states at
  // the time of the call.
  territory.Towers().back()->ForceComplete();
  EXPECT_EQ(territory.DeepestActiveRegion(), WorldRegion::Core);
}

TEST(AllianceTerritoryTest, StructureAtFindsTheHeadquartersByItsAnchorOnly) {
  AllianceTerritory territory("a");
  Structure& hq = territory.PlaceHeadquarters(S(2, 2), T, Building);
  // Two towers on one sector, which the checks would refuse, show which of them a lookup finds:
  // the one placed first.
  Structure& first = territory.PlaceTower(S(3, 3), T, Building);  // inside the block
  territory.PlaceTower(S(3, 3), T, Active);
  EXPECT_EQ(territory.StructureAt(S(2, 2)), &hq);
  EXPECT_EQ(territory.StructureAt(S(3, 2)), nullptr);
  EXPECT_EQ(territory.StructureAt(S(2, 3)), nullptr);
  EXPECT_EQ(territory.StructureAt(S(3, 3)), &first);
  EXPECT_EQ(territory.StructureAt(WorldSector::Invalid()), nullptr);

  // Removes one tower, the first match. The one left is the active one placed second, and the
  // reference to the first must not be used after this.
  EXPECT_TRUE(territory.RemoveTower(S(3, 3)));
  ASSERT_EQ(territory.Towers().size(), 1u);
  EXPECT_TRUE(territory.Towers()[0]->IsComplete());
  EXPECT_FALSE(territory.RemoveTower(S(0, 0)));
  territory.RemoveHeadquarters();
  EXPECT_EQ(territory.Headquarters(), nullptr);
  // (4, 3) still borders the remaining tower at (3, 3), but without a headquarters no neighbour
  // makes a sector placeable.
  EXPECT_EQ(territory.CanPlaceTower(S(4, 3), {}), Result::NoHeadquarters);
}

TEST(AllianceTerritoryTest, UnworkedSiteLapsesAtHalfAnHour) {
  Structure site(S(1, 1), false, T, Building);
  EXPECT_EQ(site.ExpiresAt(), T + 1'800);
  // The lapse includes its last second: 1,799 seconds after placing the site stands, at 1,800 it
  // is gone.
  EXPECT_FALSE(site.HasExpired(T + 1'799));
  EXPECT_TRUE(site.HasExpired(T + 1'800));
  // Support or a siege does not save a site on which no work was done.
  ASSERT_TRUE(site.AddSupport(Units("u", 1), 100));
  site.BeginSiege(50, T);
  EXPECT_TRUE(site.HasExpired(T + 1'800));

  Structure done(S(1, 1), false, T, Active);
  EXPECT_FALSE(done.HasExpired(Max));
  EXPECT_EQ(done.ExpiresAt(), Max);
}

TEST(AllianceTerritoryTest, StalledSiteLapsesTwoHoursAfterItsLastWorkUnlessBesieged) {
  Structure site(S(1, 1), false, T, Building);
  ASSERT_TRUE(site.AddSupport(Units("u", 1), 100));
  site.Advance(T, T + 60);
  // 100 tonnes for 60 seconds, or one minute, make 100 points. From here on the site counts as
  // worked, and the two-hour rule replaces the half hour counted from placing.
  EXPECT_EQ(site.PointsAccrued(), 100);
  EXPECT_EQ(site.LastWorkedAt(), T + 60);
  EXPECT_EQ(site.ExpiresAt(), Max);  // supported
  EXPECT_FALSE(site.HasExpired(T + 100'000));

  site.ClearSupport();
  EXPECT_EQ(site.ExpiresAt(), T + 60 + 7'200);
  EXPECT_FALSE(site.HasExpired(T + 60 + 7'199));
  EXPECT_TRUE(site.HasExpired(T + 60 + 7'200));
  site.BeginSiege(10, T);
  EXPECT_FALSE(site.HasExpired(T + 60 + 7'200));
  // Losing the full 10 tonnes ends the siege, and with it the protection. The deadline was not
  // moved by the siege, so the site is overdue at once.
  site.Siege()->Lose(10);
  EXPECT_TRUE(site.HasExpired(T + 60 + 7'200));
}

TEST(AllianceTerritoryTest, SupportAtTheCapFinishesInHalfAnHour) {
  struct Case {
    bool isHeadquarters;
    double tonnage;
  };
  // A tower needs 600,000 points and 20,000 × 30 minutes gives just that. A headquarters needs
  // twice the points but has twice the cap, so both take 1,800 seconds.
  for (const Case& c : {Case{false, 20'000}, Case{true, 40'000}}) {
    Structure site(S(1, 1), c.isHeadquarters, T, Building);
    ASSERT_TRUE(site.AddSupport(Units("u", 1), c.tonnage));
    EXPECT_EQ(site.SecondsToFinish(), 1'800);
    // A copy, so that the short and the full span both start from the same unworked site.
    Structure early = site;
    EXPECT_FALSE(early.Advance(T, T + 1'799));
    EXPECT_EQ(early.CompletedAt(), 0);
    EXPECT_TRUE(site.Advance(T, T + 1'800));
    EXPECT_EQ(site.PointsAccrued(), site.PointsRequired());
    EXPECT_TRUE(site.IsComplete());
    EXPECT_EQ(site.CompletedAt(), T + 1'800);
    EXPECT_EQ(site.SecondsToFinish(), -1);
    EXPECT_FALSE(site.Advance(T + 1'800, T + 3'600));  // active: nothing more
    EXPECT_EQ(site.LastWorkedAt(), T + 1'800);
  }
  // Overshooting the points ends at the end of the span, not within it.
  Structure over(S(1, 1), false, T, Building);
  ASSERT_TRUE(over.AddSupport(Units("u", 1), 20'000));
  EXPECT_TRUE(over.Advance(T, T + 7'200));
  // 20,000 tonnes over 120 minutes would make 2,400,000 points; they are held to the 600,000
  // required.
  EXPECT_EQ(over.PointsAccrued(), 600'000);
  EXPECT_EQ(over.CompletedAt(), T + 7'200);
}

TEST(AllianceTerritoryTest, AdvanceStandsStillWithoutSupportForAnEmptySpanOrUnderSiege) {
  Structure site(S(1, 1), false, T, Building);
  EXPECT_EQ(site.SecondsToFinish(), -1);
  EXPECT_FALSE(site.Advance(T, T + 600));
  // Time without support is not work, so LastWorkedAt stays at the placing time.
  EXPECT_EQ(site.LastWorkedAt(), T);
  ASSERT_TRUE(site.AddSupport(Units("u", 1), 600));
  EXPECT_FALSE(site.Advance(T + 600, T + 600));
  EXPECT_FALSE(site.Advance(T + 600, T));
  EXPECT_EQ(site.PointsAccrued(), 0);
  site.BeginSiege(1, T);
  EXPECT_FALSE(site.Advance(T, T + 600));
  EXPECT_EQ(site.PointsAccrued(), 0);
  site.EndSiege();
  EXPECT_FALSE(site.Siege().has_value());
  // The siege is gone, so 600 tonnes for 10 minutes make 6,000 points, one hundredth of the
  // 600,000 a tower needs.
  site.Advance(T, T + 600);
  EXPECT_EQ(site.PointsAccrued(), 6'000);
  EXPECT_DOUBLE_EQ(site.Progress01(), 0.01);
}

TEST(AllianceTerritoryTest, AddSupportRefusesAsAWhole) {
  struct Case {
    const char* name;
    std::vector<FleetUnitEntry> units;
    double tonnage;
    bool accepted;
  };
  // Each case is added to a fresh tower already holding 5,000 tonnes of its 20,000 cap, so 15,000
  // lands exactly on the cap and 15,001 is one too many.
  const Case cases[] = {
      {"to the cap", Units("u", 1), 15'000, true},
      {"past the cap", Units("u", 1), 15'001, false},
      {"no units", {}, 100, false},
      {"zero", Units("u", 1), 0, false},
      {"negative", Units("u", 1), -10, false},
      {"NaN", Units("u", 1), NaN, false},
      {"infinity", Units("u", 1), Inf, false},
  };
  for (const Case& c : cases) {
    Structure tower(S(1, 1), false, T, Building);
    ASSERT_TRUE(tower.AddSupport(Units("first", 2), 5'000));
    EXPECT_EQ(tower.AddSupport(c.units, c.tonnage), c.accepted) << c.name;
    EXPECT_EQ(tower.SupportTonnage(), c.accepted ? 5'000 + c.tonnage : 5'000) << c.name;
    EXPECT_EQ(tower.SupportUnits().size(), c.accepted ? 2u : 1u) << c.name;
  }
  Structure active(S(1, 1), false, T, Active);
  // A finished structure still takes support, under the same cap as one being built.
  EXPECT_TRUE(active.AddSupport(Units("u", 1), 20'000));
  EXPECT_FALSE(active.AddSupport(Units("u", 1), 1));

  Structure tower(S(1, 1), false, T, Building);
  ASSERT_TRUE(tower.AddSupport(Units("a", 3), 100));
  const auto withdrawn = tower.ClearSupport();
  ASSERT_EQ(withdrawn.size(), 1u);
  EXPECT_EQ(withdrawn[0].UnitId, "a");
  EXPECT_TRUE(tower.SupportUnits().empty());
  EXPECT_EQ(tower.SupportTonnage(), 0);
}

TEST(AllianceTerritoryTest, SetSupportSkipsTheCapAndTakesABadTonnageAsZero) {
  struct Case {
    double tonnage, held;
  };
  // 25,000 is past a tower's cap of 20,000 and is still kept. With a bad tonnage the new units
  // replace the old ones all the same; just the weight becomes 0.
  for (const Case& c : {Case{25'000, 25'000}, Case{-5, 0}, Case{NaN, 0}, Case{Inf, 0}}) {
    Structure tower(S(1, 1), false, T, Building);
    tower.AddSupport(Units("old", 1), 100);
    tower.SetSupport(Units("new", 4), c.tonnage);
    EXPECT_EQ(tower.SupportTonnage(), c.held) << c.tonnage;
    ASSERT_EQ(tower.SupportUnits().size(), 1u);
    EXPECT_EQ(tower.SupportUnits()[0].UnitId, "new");
  }
  Structure tower(S(1, 1), false, T, Building);
  tower.AddSupport(Units("old", 1), 100);
  tower.SetSupport({}, 10);
  EXPECT_TRUE(tower.SupportUnits().empty());
}

TEST(AllianceTerritoryTest, BeginSiegeStartsOrReinforces) {
  Structure tower(S(1, 1), false, T, Active);
  EXPECT_FALSE(tower.IsUnderSiege());
  TerritorySiege& first = tower.BeginSiege(100, T);
  EXPECT_EQ(first.BeganAt(), T);
  EXPECT_TRUE(tower.IsUnderSiege());
  // Reinforcing adds 50 to the 100 tonnes and keeps the first start time; the later time passed
  // here is not used. A NaN reinforcement adds nothing, so it cannot spoil the sum.
  EXPECT_EQ(tower.BeginSiege(50, T + 10).AttackerTonnage(), 150);
  EXPECT_EQ(tower.Siege()->BeganAt(), T);
  EXPECT_EQ(tower.BeginSiege(NaN, T + 20).AttackerTonnage(), 150);
  tower.Siege()->Lose(150);
  EXPECT_FALSE(tower.IsUnderSiege());
  EXPECT_TRUE(tower.Siege().has_value());  // kept once over
  // The earlier siege is over, so this one starts afresh with its own time and 70 tonnes, carrying
  // nothing across.
  const TerritorySiege& second = tower.BeginSiege(70, T + 30);
  EXPECT_EQ(second.BeganAt(), T + 30);
  EXPECT_EQ(second.AttackerTonnage(), 70);
  EXPECT_EQ(tower.BeginSiege(NaN, T + 40).AttackerTonnage(), 70);
}

TEST(AllianceTerritoryTest, TenThousandTonnesFellATowerInHalfAnHour) {
  // Felling a tower takes 300,000 points, which 10,000 tonnes make in 30 minutes; one second less
  // must leave it standing.
  for (int64_t span : {1'799, 1'800}) {
    AllianceTerritory territory("a");
    territory.PlaceHeadquarters(S(2, 2), T, Active);
    territory.PlaceTower(S(1, 2), T, Active).BeginSiege(10'000, T);
    const auto removed = territory.Advance(T, T + span);
    if (span < 1'800) {
      EXPECT_TRUE(removed.empty());
      continue;
    }
    EXPECT_EQ(Names(removed), (std::vector<std::string>{"tower S(1,2)"}));
    EXPECT_TRUE(territory.Towers().empty());
    EXPECT_NE(territory.Headquarters(), nullptr);
  }

  // A headquarters holds out twice as long; its towers stay behind.
  AllianceTerritory other("b");
  other.PlaceHeadquarters(S(2, 2), T, Active).BeginSiege(10'000, T);
  other.PlaceTower(S(1, 2), T, Active);
  EXPECT_TRUE(other.Advance(T, T + 1'800).empty());
  // A headquarters needs 600,000 points, so the damage of the first half hour has to carry over to
  // this second call.
  EXPECT_EQ(Names(other.Advance(T + 1'800, T + 3'600)), (std::vector<std::string>{"hq S(2,2)"}));
  EXPECT_EQ(other.Headquarters(), nullptr);
  EXPECT_EQ(other.Towers().size(), 1u);
}

TEST(AllianceTerritoryTest, AdvanceRemovesFallenThenLapsedLastPlacedFirst) {
  AllianceTerritory territory("a");
  territory.SetTowerLimit(10);
  territory.PlaceHeadquarters(S(2, 2), T, Building);              // lapses unworked
  territory.PlaceTower(S(1, 2), T, Building);                     // lapses
  territory.PlaceTower(S(1, 3), T, Active).BeginSiege(1e9, T);    // falls
  territory.PlaceTower(S(4, 2), T, Active);                       // stays
  // At the end of the span this site is also past its half hour. It is reported once, among the
  // fallen, because sieges are settled before lapses.
  territory.PlaceTower(S(4, 3), T, Building).BeginSiege(1e9, T);  // falls
  territory.PlaceTower(S(2, 1), T, Building);                     // lapses
  const auto removed = territory.Advance(T, T + 1'800);
  EXPECT_EQ(Names(removed),
            (std::vector<std::string>{"tower S(4,3)", "tower S(1,3)", "hq S(2,2)", "tower S(2,1)", "tower S(1,2)"}));
  ASSERT_EQ(territory.Towers().size(), 1u);
  EXPECT_EQ(territory.Towers()[0]->Anchor(), S(4, 2));

  // A fallen headquarters comes before fallen towers, and lapses are judged on an empty span.
  AllianceTerritory both("b");
  both.PlaceHeadquarters(S(2, 2), T, Active).BeginSiege(1e9, T);
  both.PlaceTower(S(1, 2), T, Active).BeginSiege(1e9, T);
  // 10^9 tonnes make about 16.7 million points in one second, far more than either structure
  // withstands.
  EXPECT_EQ(Names(both.Advance(T, T + 1)), (std::vector<std::string>{"hq S(2,2)", "tower S(1,2)"}));
  AllianceTerritory idle("c");
  idle.PlaceHeadquarters(S(2, 2), T, Building);
  EXPECT_EQ(Names(idle.Advance(T + 5'000, T + 5'000)), (std::vector<std::string>{"hq S(2,2)"}));
}

TEST(AllianceTerritoryTest, UncalledOperations) {
  Structure site(S(1, 1), true, T, Building);
  EXPECT_FALSE(site.IsComplete());
  EXPECT_EQ(site.SupportCap(), 40'000);
  EXPECT_EQ(site.DemolishPointsRequired(), 600'000);
  EXPECT_EQ(Structure(S(1, 1), false, T, Building).SupportCap(), 20'000);
  EXPECT_EQ(Structure(S(1, 1), false, T, Building).DemolishPointsRequired(), 300'000);
  EXPECT_EQ(site.Progress01(), 0);
  site.SetPointsAccrued(1'800'000);
  // 1,800,000 points against the 1,200,000 a headquarters needs.
  EXPECT_EQ(site.Progress01(), 1.5);  // not clamped
  site.SetPointsAccrued(300'000);
  site.ForceComplete();
  EXPECT_TRUE(site.IsComplete());
  // Forcing completion also fills the points up to the requirement, so state and points agree. The
  // completion time is left alone, whether it is 0 or already set.
  EXPECT_EQ(site.PointsAccrued(), 1'200'000);
  EXPECT_EQ(site.CompletedAt(), 0);
  site.SetCompletedAt(T);
  site.ForceComplete();
  EXPECT_EQ(site.CompletedAt(), T);
}

TEST(AllianceTerritoryTest, TimesNearTheLimitsSaturate) {
  Structure late(S(1, 1), false, Max - 10, Building);
  // Max - 10 + 1,800 does not fit in 64 bits, so the deadline stops at the largest value instead
  // of wrapping round to a negative time that would already have passed.
  EXPECT_EQ(late.ExpiresAt(), Max);
  EXPECT_FALSE(late.HasExpired(Max - 1));
  Structure early(S(1, 1), false, Min, Building);
  EXPECT_TRUE(early.HasExpired(Max));  // the difference overflows, the lapse still holds
  EXPECT_FALSE(early.HasExpired(Min + 1'799));

  // The 10 points mark the site as worked, so its deadline is LastWorkedAt plus 7,200, which has
  // to saturate as well.
  Structure stalled = Structure::Restore(S(1, 1), false, 0, Max - 5, 10, 0, Building, {});
  EXPECT_EQ(stalled.ExpiresAt(), Max);

  Structure wide(S(1, 1), false, Min, Building);
  ASSERT_TRUE(wide.AddSupport(Units("u", 1), 1));
  // The span is wider than a signed 64-bit value can hold. Even a single tonne then makes far more
  // than the 600,000 points required, and they are held to that.
  EXPECT_TRUE(wide.Advance(Min, Max));
  EXPECT_EQ(wide.PointsAccrued(), 600'000);

  Structure slow(S(1, 1), false, T, Building);
  // The finishing time would be about 3.6 × 10^307 seconds: a finite double, but far beyond a
  // 64-bit integer, where a plain conversion would be undefined.
  slow.SetSupportTonnage(1e-300);
  EXPECT_EQ(slow.SecondsToFinish(), Max);
}

TEST(AllianceTerritoryTest, RestoreHoldsPointsAndTonnageToSaneValues) {
  struct Case {
    double points, tonnage;
    TerritoryStructureState state;
    double heldPoints, heldTonnage;
  };
  // An infinite tonnage becomes 0 rather than the cap, while too many points become the full
  // requirement. In the last case the active state wins over the saved 5 points, and the structure
  // comes back with all 600,000.
  for (const Case& c :
       {Case{1'000, 50, Building, 1'000, 50}, Case{-5, -5, Building, 0, 0}, Case{9e9, Inf, Building, 600'000, 0},
        Case{NaN, NaN, Building, 0, 0}, Case{-Inf, 20, Building, 0, 20}, Case{5, 0, Active, 600'000, 0}}) {
    const Structure s = Structure::Restore(S(4, 5), false, T, T + 9, c.points, c.tonnage, c.state, Units("u", 2));
    EXPECT_EQ(s.PointsAccrued(), c.heldPoints) << c.points;
    EXPECT_EQ(s.SupportTonnage(), c.heldTonnage) << c.tonnage;
    EXPECT_EQ(s.LastWorkedAt(), T + 9);
    EXPECT_EQ(s.PlacedAt(), T);
    EXPECT_EQ(s.State(), c.state);
    EXPECT_EQ(s.SupportUnits().size(), 1u);
    EXPECT_EQ(s.CompletedAt(), 0);
    EXPECT_FALSE(s.Siege().has_value());
  }
}

TEST(AllianceTerritoryTest, ASavedTerritoryRebuildsTheSame) {
  AllianceTerritory territory("ally");
  territory.SetTowerLimit(4);
  territory.PlaceHeadquarters(S(3, 3), T, Active).AddSupport(Units("hq", 5), 1'000);
  Structure& building = territory.PlaceTower(S(2, 3), T, Building);
  ASSERT_TRUE(building.AddSupport(Units("b", 7), 333));
  territory.PlaceTower(S(5, 3), T + 5, Active);
  territory.PlaceTower(S(6, 3), T + 6, Building);
  // 97 seconds leave a fractional number of points on the tower at (2, 3), so the save has to
  // carry them unrounded. The span is also far too short for the unsupported site at (6, 3) to
  // lapse.
  territory.Advance(T, T + 97);
  ASSERT_EQ(territory.Towers().size(), 3u);

  Core::AllianceTerritorySaveData saved;
  saved.AllianceId = territory.AllianceId();
  saved.TowerLimit = territory.TowerLimit();
  auto capture = [&](const Structure& s) {
    Core::TerritoryStructureSaveData d;
    d.SectorColumn = s.Anchor().Column();
    d.SectorRow = s.Anchor().Row();
    d.IsHeadquarters = s.IsHeadquarters();
    d.PointsAccrued = s.PointsAccrued();
    d.SupportTonnage = s.SupportTonnage();
    d.PlacedAt = s.PlacedAt();
    d.LastWorkedAt = s.LastWorkedAt();
    d.State = static_cast<int32_t>(s.State());
    d.SupportUnits = s.SupportUnits();
    saved.Structures.push_back(d);
  };
  // The towers are captured in list order and restored in the same order, which lets the
  // comparison below pair them by position.
  capture(*territory.Headquarters());
  for (const auto& tower : territory.Towers()) capture(*tower);

  AllianceTerritory rebuilt(*saved.AllianceId);
  rebuilt.SetTowerLimit(saved.TowerLimit);
  for (const auto& d : saved.Structures) {
    rebuilt.RestoreStructure(Structure::Restore(S(d.SectorColumn, d.SectorRow), d.IsHeadquarters, d.PlacedAt,
                                                d.LastWorkedAt, d.PointsAccrued, d.SupportTonnage,
                                                static_cast<TerritoryStructureState>(d.State), d.SupportUnits));
  }
  // An empty optional must add nothing; the sector sets and the tower count checked below would
  // show it.
  rebuilt.RestoreStructure(std::nullopt);

  EXPECT_EQ(rebuilt.AllianceId(), "ally");
  EXPECT_EQ(rebuilt.TowerLimit(), 4);
  EXPECT_EQ(rebuilt.ReservedSectors(), territory.ReservedSectors());
  EXPECT_EQ(rebuilt.ActiveSectors(), territory.ActiveSectors());
  ASSERT_EQ(rebuilt.Towers().size(), territory.Towers().size());
  std::vector<const Structure*> before = {territory.Headquarters()};
  std::vector<const Structure*> after = {rebuilt.Headquarters()};
  for (const auto& t : territory.Towers()) before.push_back(t.get());
  for (const auto& t : rebuilt.Towers()) after.push_back(t.get());
  for (size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(before[i]->Anchor().ToString());
    EXPECT_EQ(after[i]->Anchor(), before[i]->Anchor());
    EXPECT_EQ(after[i]->IsHeadquarters(), before[i]->IsHeadquarters());
    EXPECT_EQ(after[i]->State(), before[i]->State());
    EXPECT_EQ(after[i]->PointsAccrued(), before[i]->PointsAccrued());
    EXPECT_EQ(after[i]->SupportTonnage(), before[i]->SupportTonnage());
    EXPECT_EQ(after[i]->PlacedAt(), before[i]->PlacedAt());
    EXPECT_EQ(after[i]->LastWorkedAt(), before[i]->LastWorkedAt());
    // The deadline and the finishing time are not saved. They match because they are worked out
    // from the restored times, points and tonnage.
    EXPECT_EQ(after[i]->ExpiresAt(), before[i]->ExpiresAt());
    EXPECT_EQ(after[i]->SecondsToFinish(), before[i]->SecondsToFinish());
    ASSERT_EQ(after[i]->SupportUnits().size(), before[i]->SupportUnits().size());
    for (size_t u = 0; u < before[i]->SupportUnits().size(); ++u) {
      EXPECT_EQ(after[i]->SupportUnits()[u].UnitId, before[i]->SupportUnits()[u].UnitId);
      EXPECT_EQ(after[i]->SupportUnits()[u].HealthyCount, before[i]->SupportUnits()[u].HealthyCount);
    }
  }
  // Compared exactly, so the order of the arithmetic matters: minutes first, then times the
  // tonnage. Another order could differ in the last bit.
  EXPECT_EQ(territory.Towers()[0]->PointsAccrued(), 97.0 / 60.0 * 333);  // the advance did run
}

}  // namespace
}  // namespace QuarnHalvane::Alliance
