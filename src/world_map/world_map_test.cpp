/*
 * Exercises map objects, creature slots and the WorldMap that holds them and finds them by id and
 * by cell. The first tests cover single objects: what their constructors refuse, how ownership
 * reads, and when a killed slot returns. The rest build small maps and check that every lookup
 * still agrees with the object list after objects are added, moved or copied. Several maps hold
 * repeated ids or shared cells on purpose, because the map accepts such input and must give a
 * settled answer for it.
 */
#include "world_map/world_map.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/argument_error.h"
#include "world_map/creature_rules.h"

namespace QuarnHalvane::World {
namespace {

WorldCoordinate At(int32_t x, int32_t y) { return WorldCoordinate::At(x, y); }

// Runs the callable and checks the parameter name and message of what it throws. Only Error and
// types derived from it are caught here; anything else leaves the helper and fails the running
// test.
template <typename Error, typename F>
void ExpectArgumentError(F&& make, const std::string& param, const std::string& message) {
  try {
    make();
    FAIL() << "expected " << message;
  } catch (const Error& error) {
    EXPECT_EQ(error.ParamName(), param);
    EXPECT_EQ(error.Message(), message);
  }
}

TEST(MapObjectTest, ConstructorRefusesInOrder) {
  using Engine::ArgumentError;
  using Engine::ArgumentOutOfRangeError;
  // The refused arguments often break several rules at once, and the message shows which is tested
  // first: the id, then the kind, then the coordinate. Here all three are bad and the id is the
  // one reported.
  ExpectArgumentError<ArgumentOutOfRangeError>([] { MapObject(-1, MapObjectKind::None, WorldCoordinate::Invalid()); },
                                               "objectId", "Object ids start at zero.");
  ExpectArgumentError<ArgumentError>([] { MapObject(0, MapObjectKind::CentreStructure, WorldCoordinate()); }, "kind",
                                     "The centre structure is a point, not a cell. Use CentrePoint.");
  ExpectArgumentError<ArgumentError>([] { MapObject(0, MapObjectKind::None, WorldCoordinate()); }, "kind",
                                     "An object must have a kind.");
  ExpectArgumentError<ArgumentError>([] { MapObject(0, MapObjectKind::Colony, WorldCoordinate()); }, "coordinate",
                                     "An object must stand on a real square.");
}

TEST(MapObjectTest, OwnershipAndText) {
  // An empty owner string counts as no owner, both for IsClaimed and in the text, which gets no @
  // part.
  MapObject site(12, MapObjectKind::Colony, At(431, 77), std::string());
  EXPECT_FALSE(site.IsClaimed());
  EXPECT_EQ(site.ToString(), "#12 Colony (431, 77)");
  site.Claim(std::string("player:local"));
  EXPECT_EQ(site.ToString(), "#12 Colony (431, 77) @player:local");
  site.Claim(std::string());
  EXPECT_FALSE(site.IsClaimed());
  site.Claim(std::string("remote"));
  // Release leaves no owner value at all, where the checks above only ask that an empty owner
  // reads as unclaimed.
  site.Release();
  EXPECT_FALSE(site.OwnerId().has_value());
}

TEST(CreatureSlotTest, ConstructionDerivesTierAndTonnageAndRefusesBadInput) {
  const CreatureSlot slot(3600, At(120, 845), 5, CreatureVariant::Raider);
  // Tier and tonnage are not passed in; the constructor works them out from level 5.
  EXPECT_EQ(slot.Tier(), 2);
  EXPECT_EQ(slot.Tonnage(), 1239);
  EXPECT_EQ(slot.ReadyAtTimestamp(), 0);
  EXPECT_EQ(slot.ToString(), "#3600 Slot Lv5 Raider (120, 845) ton1239");

  using Engine::ArgumentError;
  using Engine::ArgumentOutOfRangeError;
  ExpectArgumentError<ArgumentOutOfRangeError>([] { CreatureSlot(-2, At(1, 1), 1, CreatureVariant::Raider); },
                                               "objectId", "Object ids start at zero.");
  ExpectArgumentError<ArgumentError>([] { CreatureSlot(1, WorldCoordinate(), 1, CreatureVariant::Raider); },
                                     "coordinate", "A slot must sit on a real square.");
  // The nearest levels on either side of the allowed 1..30.
  for (int32_t level : {0, 31}) {
    ExpectArgumentError<ArgumentOutOfRangeError>([level] { CreatureSlot(1, At(1, 1), level, CreatureVariant::Raider); },
                                                 "level", "Creature level must be 1..30.");
  }
  ExpectArgumentError<ArgumentError>([] { CreatureSlot(1, At(1, 1), 1, CreatureVariant::None); }, "variant",
                                     "A slot must have a composition.");
}

TEST(CreatureSlotTest, RespawnCycle) {
  CreatureSlot slot(1, At(5, 5), 1, CreatureVariant::Guardian);
  const int64_t t = 1'700'000'000;
  EXPECT_TRUE(slot.IsOccupiedAt(t));
  slot.MarkKilled(t);
  // This slot needs 2700 seconds to return. It is still empty one second before that and occupied
  // at exactly 2700, so the ready time itself counts as ready.
  EXPECT_FALSE(slot.IsOccupiedAt(t + 2699));
  EXPECT_TRUE(slot.IsOccupiedAt(t + 2700));
  EXPECT_EQ(slot.SecondsUntilReady(t + 100), 2600);
  // Long after the ready time the wait is 0, not a negative number.
  EXPECT_EQ(slot.SecondsUntilReady(t + 5000), 0);
  // A negative restored time is raised to 0, the same value a new slot starts with.
  slot.RestoreReadyAt(-5);
  EXPECT_EQ(slot.ReadyAtTimestamp(), 0);
  // Adding 2700 seconds to this time would pass the largest int64, so the ready time stops at the
  // maximum. The wait counted from the smallest int64 would overflow as well and is capped in the
  // same way.
  slot.MarkKilled(std::numeric_limits<int64_t>::max() - 10);
  EXPECT_EQ(slot.ReadyAtTimestamp(), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(slot.SecondsUntilReady(std::numeric_limits<int64_t>::min()), std::numeric_limits<int64_t>::max());
}

// GoogleTest builds a new fixture for each test, so claims and moves in one test do not reach
// another. The objects are listed as 9, 5, 2, so a result in rising id order cannot come from the
// list order alone.
class WorldMapTest : public ::testing::Test {
 protected:
  // Colony sites 5 and 9, a station, and a creature slot at (10, 10).
  WorldMap map{41,
               3,
               {MapObject(9, MapObjectKind::Colony, At(0, 0)), MapObject(5, MapObjectKind::Colony, At(3, 0)),
                MapObject(2, MapObjectKind::Station, At(400, 400), std::string("npc"))},
               {CreatureSlot(20, At(10, 10), 3, CreatureVariant::Warship)}};
};

TEST_F(WorldMapTest, LookupsByIdAndCell) {
  EXPECT_EQ(map.FindObject(5)->Coordinate(), At(3, 0));
  // Objects and slots draw from one range of ids but are looked up separately: 20 is a slot, so
  // FindObject does not know it.
  EXPECT_EQ(map.FindObject(20), nullptr);
  EXPECT_EQ(map.FindSlot(20)->Level(), 3);
  EXPECT_EQ(map.FindSlot(5), nullptr);
  EXPECT_TRUE(map.IsOccupied(At(10, 10)));
  EXPECT_EQ(map.OccupantAt(At(10, 10)), 20);
  // The cell is taken, but by a slot. ObjectAt answers only for map objects, while OccupantAt
  // gives the id of either sort.
  EXPECT_EQ(map.ObjectAt(At(10, 10)), nullptr);
  EXPECT_EQ(map.ObjectAt(At(3, 0))->ObjectId(), 5);
  EXPECT_FALSE(map.IsOccupied(WorldCoordinate()));
  // A free cell answers 0, which is also a legal object id, so IsOccupied is the call that tells
  // the two apart.
  EXPECT_EQ(map.OccupantAt(At(1, 1)), 0);
  // One more than the highest id among objects and slots together, here slot 20.
  EXPECT_EQ(map.NextObjectId(), 21);
  EXPECT_EQ(map.CountOf(MapObjectKind::Colony), 2);
  EXPECT_EQ(map.CountOf(MapObjectKind::Colony, Core::WorldRegion::Outer), 2);
  // The station at (400, 400) is in sector (3,3), which belongs to the core, so the outer band has
  // none.
  EXPECT_EQ(map.CountOf(MapObjectKind::Station, Core::WorldRegion::Outer), 0);
  EXPECT_EQ(map.CountSlots(Core::WorldRegion::Outer, 3), 1);
}

TEST_F(WorldMapTest, AddAndRelocateRefuseTakenCells) {
  EXPECT_EQ(map.AddObject(MapObjectKind::Outpost, At(10, 10)), nullptr);  // the slot's cell
  EXPECT_EQ(map.AddObject(MapObjectKind::Outpost, WorldCoordinate()), nullptr);
  MapObject* added = map.AddObject(MapObjectKind::Outpost, At(50, 50), std::string("s1"));
  ASSERT_NE(added, nullptr);
  // The two refused adds above used up no id, so the new object still gets 21.
  EXPECT_EQ(added->ObjectId(), 21);
  // The returned pointer refers to the object the map itself holds, not to a copy.
  EXPECT_EQ(map.Objects().back().get(), added);
  EXPECT_EQ(map.ObjectAt(At(50, 50)), added);

  MapObject* station = map.FindObject(2);
  // A cell counts as taken even when the object being moved is the one standing on it, so a move
  // to the same place is refused.
  EXPECT_FALSE(map.RelocateObject(station, At(400, 400)));  // its own cell
  EXPECT_FALSE(map.RelocateObject(station, At(10, 10)));
  EXPECT_FALSE(map.RelocateObject(nullptr, At(1, 1)));
  EXPECT_EQ(station->Coordinate(), At(400, 400));
  ASSERT_TRUE(map.RelocateObject(station, At(401, 400)));
  // A move must clear the old cell as well as fill the new one, or the cell would stay blocked.
  EXPECT_FALSE(map.IsOccupied(At(400, 400)));
  EXPECT_EQ(map.ObjectAt(At(401, 400)), station);
}

TEST_F(WorldMapTest, OwnedByIsSortedAndIgnoresEmptyOwner) {
  // Both the claims and the object list put 9 before 5, so the order 5, 9 below has to come from
  // sorting by id.
  map.FindObject(9)->Claim(std::string("a"));
  map.FindObject(5)->Claim(std::string("a"));
  const auto owned = map.OwnedBy("a");
  ASSERT_EQ(owned.size(), 2u);
  EXPECT_EQ(owned[0]->ObjectId(), 5);
  EXPECT_EQ(owned[1]->ObjectId(), 9);
  // Sites without an owner are not treated as belonging to the empty name.
  EXPECT_TRUE(map.OwnedBy("").empty());
  // Owner names are compared with regard to case.
  EXPECT_TRUE(map.OwnedBy("A").empty());
  EXPECT_EQ(map.OwnedBy("npc", MapObjectKind::Station).size(), 1u);
  EXPECT_TRUE(map.OwnedBy("npc", MapObjectKind::Colony).empty());
}

TEST_F(WorldMapTest, PlayerSpawnTakesLowestFreeColonySite) {
  EXPECT_EQ(PlayerColonySpawn::TryClaimForLocalPlayer(nullptr), nullptr);
  MapObject* first = PlayerColonySpawn::TryClaimForLocalPlayer(&map);
  ASSERT_NE(first, nullptr);
  // Site 9 is listed first, but the lowest id wins.
  EXPECT_EQ(first->ObjectId(), 5);
  EXPECT_EQ(*first->OwnerId(), "player:local");
  // A repeated call does not return the colony already claimed. It claims the next free site, and
  // once none is left it returns null.
  EXPECT_EQ(PlayerColonySpawn::TryClaimForLocalPlayer(&map)->ObjectId(), 9);
  EXPECT_EQ(PlayerColonySpawn::TryClaimForLocalPlayer(&map), nullptr);
}

// The site found on a cell is the first outpost of the object list there, whatever else shares
// the cell, and stays right as objects are added, moved and copied.
TEST(WorldMapSettlementSiteTest, TheFirstOutpostOfTheCellIsFound) {
  WorldMap map(0, 3,
               {MapObject(1, MapObjectKind::Colony, At(100, 100)), MapObject(3, MapObjectKind::Outpost, At(300, 300)),
                MapObject(4, MapObjectKind::Outpost, At(310, 300), std::string("player:other")),
                // Broken input: two outposts on one cell, and a colony before an outpost on another.
                MapObject(7, MapObjectKind::Outpost, At(50, 50)), MapObject(6, MapObjectKind::Outpost, At(50, 50)),
                MapObject(8, MapObjectKind::Colony, At(60, 60)), MapObject(9, MapObjectKind::Outpost, At(60, 60))});
  // Turns a missing site into -1, which cannot be mistaken for an object because ids below zero
  // are refused.
  const auto siteAt = [](const WorldMap& world, WorldCoordinate at) {
    const MapObject* site = world.FindSettlementSite(at);
    return site ? site->ObjectId() : -1;
  };
  struct Case {
    WorldCoordinate at;
    int32_t objectId;  // -1: no site
  };
  // On (50, 50) the answer is 7, since it is listed before 6; list order decides, not the lower
  // id. On (60, 60) the colony listed first is passed over for outpost 9. An outpost owned by
  // another player still counts as a site.
  for (const Case& c : {Case{At(300, 300), 3}, Case{At(310, 300), 4}, Case{At(100, 100), -1}, Case{At(5, 5), -1},
                        Case{WorldCoordinate::Invalid(), -1}, Case{At(50, 50), 7}, Case{At(60, 60), 9}}) {
    EXPECT_EQ(siteAt(map, c.at), c.objectId) << c.at.ToString();
  }

  const MapObject* added = map.AddObject(MapObjectKind::Outpost, At(320, 300));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(siteAt(map, At(320, 300)), added->ObjectId());
  EXPECT_EQ(siteAt(map, At(330, 300)), -1);
  // The add succeeds and takes the cell, yet a facility is no settlement site.
  ASSERT_NE(map.AddObject(MapObjectKind::Facility, At(330, 300)), nullptr);
  EXPECT_EQ(siteAt(map, At(330, 300)), -1);

  ASSERT_TRUE(map.RelocateObject(map.FindObject(3), At(301, 300)));
  EXPECT_EQ(siteAt(map, At(300, 300)), -1);
  EXPECT_EQ(siteAt(map, At(301, 300)), 3);
  // Moving the first of two outposts off a cell leaves the second found there.
  ASSERT_TRUE(map.RelocateObject(map.FindObject(7), At(51, 50)));
  EXPECT_EQ(siteAt(map, At(50, 50)), 6);
  EXPECT_EQ(siteAt(map, At(51, 50)), 7);
  ASSERT_TRUE(map.RelocateObject(map.FindObject(1), At(101, 100)));  // a colony moves no site
  EXPECT_EQ(siteAt(map, At(301, 300)), 3);

  const WorldMap copy = map;
  // The copy is asked about moved, shared and emptied cells, so it must carry over the site lookup
  // as it stands after the moves, not as first built.
  for (const WorldCoordinate& at : {At(301, 300), At(50, 50), At(51, 50), At(60, 60), At(300, 300)})
    EXPECT_EQ(siteAt(copy, at), siteAt(map, at)) << at.ToString();
}

TEST(WorldMapNearestFreeSquareTest, RingScanOrder) {
  // (0, 0) taken, (1, 0) and (0, 1) free: row dy = 0 comes before dy = 1.
  WorldMap corner(0, 2, {MapObject(0, MapObjectKind::Colony, At(0, 0))});
  EXPECT_EQ(corner.NearestFreeSquare(At(0, 0)), At(1, 0));
  // A free starting cell is its own answer, and an invalid one comes back invalid.
  EXPECT_EQ(corner.NearestFreeSquare(At(7, 7)), At(7, 7));
  EXPECT_EQ(corner.NearestFreeSquare(WorldCoordinate()), WorldCoordinate());

  // A filled ring 1 around (500, 500) sends the search to ring 2's top-left corner.
  std::vector<MapObject> block;
  // Fills the centre and the eight cells around it. The size of the list before each insert serves
  // as the id, giving 0 to 8.
  for (int32_t dy = -1; dy <= 1; ++dy)
    for (int32_t dx = -1; dx <= 1; ++dx)
      block.emplace_back(static_cast<int32_t>(block.size()), MapObjectKind::Outpost, At(500 + dx, 500 + dy));
  WorldMap ringed(0, 2, std::move(block));
  EXPECT_EQ(ringed.NearestFreeSquare(At(500, 500)), At(498, 498));
  // Beside the block, ring 1 starts at its top row: (500, 499) and (501, 499) are taken.
  EXPECT_EQ(ringed.NearestFreeSquare(At(501, 500)), At(502, 499));
}

TEST(WorldMapConstructionTest, EmptyMapAndBrokenInput) {
  WorldMap empty(0, 1);
  // With nothing on the map the first id is 0.
  EXPECT_EQ(empty.NextObjectId(), 0);
  EXPECT_EQ(empty.AddObject(MapObjectKind::Colony, At(1, 1))->ObjectId(), 0);

  // Repeated id: both stay listed, the later one is found. Shared cell: the slot owns it.
  WorldMap broken(0, 2, {MapObject(4, MapObjectKind::Colony, At(1, 1)), MapObject(4, MapObjectKind::Outpost, At(2, 2))},
                  {CreatureSlot(7, At(2, 2), 1, CreatureVariant::Raider)});
  EXPECT_EQ(broken.Objects().size(), 2u);
  EXPECT_EQ(broken.FindObject(4)->Kind(), MapObjectKind::Outpost);
  EXPECT_EQ(broken.ObjectAt(At(1, 1))->Kind(), MapObjectKind::Colony);
  EXPECT_EQ(broken.OccupantAt(At(2, 2)), 7);
  // The outpost is listed at (2, 2), but the slot holds the cell, so no object is found there.
  EXPECT_EQ(broken.ObjectAt(At(2, 2)), nullptr);

  // The id space is exhausted: the next id wraps and the object is refused at construction.
  WorldMap full(0, 2, {MapObject(std::numeric_limits<int32_t>::max(), MapObjectKind::Colony, At(1, 1))});
  EXPECT_THROW(full.AddObject(MapObjectKind::Colony, At(2, 2)), Engine::ArgumentOutOfRangeError);
  // The refusal comes before the list grows, so a failed add leaves the map with its one object.
  EXPECT_EQ(full.Objects().size(), 1u);
}

TEST(WorldMapConstructionTest, CopiesAreDeepAndIndexed) {
  WorldMap original(3, 2, {MapObject(0, MapObjectKind::Colony, At(1, 1))});
  WorldMap copy = original;
  // FindObject on the copy must return the copy's own object. If the two maps shared objects, this
  // claim and the move after it would show up in the original.
  copy.FindObject(0)->Claim(std::string("x"));
  ASSERT_TRUE(copy.RelocateObject(copy.FindObject(0), At(9, 9)));
  EXPECT_FALSE(original.FindObject(0)->IsClaimed());
  EXPECT_EQ(original.ObjectAt(At(1, 1))->ObjectId(), 0);
  EXPECT_EQ(copy.ObjectAt(At(9, 9))->ObjectId(), 0);
}

}  // namespace
}  // namespace QuarnHalvane::World
