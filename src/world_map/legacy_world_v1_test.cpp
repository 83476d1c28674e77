/*
 * Checks that version-1 worlds come out of their seed with the same counts, ids and cells that old
 * saves refer to. The seed tests build the full map with BuildWorld, hold it against the placement
 * plan, and then compare it with the id table from Build, which replays the same draws into
 * another sink. The remaining tests cover the table cache, the very first draw of a seed and the
 * independence of two maps. A change in the order or number of random draws, or in the order of
 * kinds, moves ids or cells and breaks old saves.
 */
#include "world_map/legacy_world_v1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <unordered_set>

#include "engine/text/deterministic_random.h"
#include "world_map/creature_rules.h"
#include "world_map/world_map.h"
#include "world_map/world_map_plan.h"

namespace QuarnHalvane::World {
namespace {

// Both ends belong to the range.
struct IdRange {
  MapObjectKind kind;
  int32_t first;
  int32_t last;
};

// The ranges join without gaps because one counter numbers all kinds in turn. Outposts, for
// example, number 1000 + 600 + 250 + 60 = 1910 and so run from 1500 to 3409.
constexpr IdRange kV1Ranges[] = {
    {MapObjectKind::Colony, 0, 1499},     {MapObjectKind::Outpost, 1500, 3409},  {MapObjectKind::Facility, 3410, 3529},
    {MapObjectKind::Station, 3530, 3541}, {MapObjectKind::Fortress, 3542, 3553}, {MapObjectKind::Temple, 3554, 3557},
};

// The parameter is the world seed; both parameterised tests run once for each seed listed below
// them.
class LegacyWorldV1SeedTest : public testing::TestWithParam<int32_t> {};

TEST_P(LegacyWorldV1SeedTest, WorldKeepsThePlan) {
  const int32_t seed = GetParam();
  const WorldMap world = LegacyWorldV1::BuildWorld(seed);
  EXPECT_EQ(world.Seed(), seed);
  EXPECT_EQ(world.AlgorithmVersion(), 1);
  EXPECT_EQ(world.CountOf(MapObjectKind::Colony), 1500);
  EXPECT_EQ(world.CountOf(MapObjectKind::Outpost), 1910);
  EXPECT_EQ(world.CountOf(MapObjectKind::Facility), 120);
  EXPECT_EQ(world.CountOf(MapObjectKind::Station), 12);
  EXPECT_EQ(world.CountOf(MapObjectKind::Fortress), 12);
  EXPECT_EQ(world.CountOf(MapObjectKind::Temple), 4);
  // Fatal on purpose: front() and back() are called on this list further down and need it to be
  // non-empty.
  ASSERT_EQ(world.CreatureSlots().size(), 600u);

  std::unordered_set<int32_t> cells;
  for (const auto& object : world.Objects()) {
    // insert reports false when the cell is already taken. Objects and slots go into the same set,
    // so a slot standing on an object's cell fails too.
    EXPECT_TRUE(cells.insert(object->Coordinate().PackedIndex()).second) << object->ToString();
  }
  for (const auto& slot : world.CreatureSlots()) {
    EXPECT_TRUE(cells.insert(slot->Coordinate().PackedIndex()).second) << slot->ToString();
    EXPECT_GE(slot->Level(), 1);
    // Version-1 slots stop at level 10, although a creature level may go up to 30.
    EXPECT_LE(slot->Level(), 10);
  }

  // Ids follow the order of placement, kind by kind.
  for (const IdRange& range : kV1Ranges) {
    for (int32_t id = range.first; id <= range.last; ++id) {
      const MapObject* object = world.FindObject(id);
      // Stops the test before a missing id is dereferenced in the next check.
      ASSERT_NE(object, nullptr) << id;
      EXPECT_EQ(object->Kind(), range.kind) << id;
    }
  }
  EXPECT_EQ(world.CreatureSlots().front()->ObjectId(), 3558);
  // 600 slots from 3558 on end at 3558 + 600 − 1 = 4157, which makes 4158 the next free id.
  EXPECT_EQ(world.CreatureSlots().back()->ObjectId(), 4157);
  EXPECT_EQ(world.NextObjectId(), 4158);

  std::vector<WorldCoordinate> colonies;
  for (const auto& object : world.Objects()) {
    if (object->Kind() != MapObjectKind::Colony) continue;
    EXPECT_EQ(object->Region(), WorldRegion::Outer);
    colonies.push_back(object->Coordinate());
  }
  for (size_t i = 0; i < colonies.size(); ++i) {
    for (size_t j = i + 1; j < colonies.size(); ++j) {
      const int32_t dx = colonies[i].X() - colonies[j].X();
      const int32_t dy = colonies[i].Y() - colonies[j].Y();
      // Compares squared distances to stay in whole numbers: 64 means 8 cells. Offsets of (8, 0)
      // give 64 and pass, while (5, 6) gives 25 + 36 = 61 and is too close. The pair loop starts
      // at i + 1, so no colony is measured against itself.
      ASSERT_GE(dx * dx + dy * dy, 64) << colonies[i].ToString() << " " << colonies[j].ToString();
    }
  }

  // Stations, fortresses and temples stand one to a sector of their lists.
  const auto expectOnePerSector = [&](MapObjectKind kind, const std::vector<WorldSector>& sectors) {
    for (size_t i = 0; i < sectors.size(); ++i) {
      const MapObject* object = nullptr;
      for (const auto& candidate : world.Objects()) {
        // A later match replaces an earlier one, so this proves that the sector has such an
        // object; how many exist in total is settled by the counts above.
        if (candidate->Kind() == kind && candidate->Sector() == sectors[i]) object = candidate.get();
      }
      ASSERT_NE(object, nullptr) << sectors[i].ToString();
    }
  };
  expectOnePerSector(MapObjectKind::Station, WorldMapPlan::StationSectors());
  expectOnePerSector(MapObjectKind::Fortress, WorldMapPlan::SectorsIn(WorldRegion::Inner));
  expectOnePerSector(MapObjectKind::Temple, WorldMapPlan::SectorsIn(WorldRegion::Core));

  // The band index selects the region as well as the row of the plan's arrays, so both must keep
  // the same order.
  for (int32_t band = 0; band < 4; ++band) {
    const WorldRegion region = WorldMapPlan::RegionAt(band);
    EXPECT_EQ(world.CountOf(MapObjectKind::Outpost, region), LegacyWorldV1::OutpostsPerRegion[band]);
    EXPECT_EQ(world.CountOf(MapObjectKind::Facility, region), WorldMapPlan::FacilitiesPerRegion[band]);
    for (int32_t level = 1; level <= 10; ++level) {
      // Levels start at 1 and columns at 0, so level 10 is read from column 9.
      EXPECT_EQ(world.CountSlots(region, level), WorldMapPlan::CreatureSlotsByRegionAndLevel[band][level - 1]);
    }
  }
}

TEST_P(LegacyWorldV1SeedTest, TableMatchesTheWorldIdForId) {
  const int32_t seed = GetParam();
  const WorldMap world = LegacyWorldV1::BuildWorld(seed);
  // The table comes from its own run of the placement steps, not from the map above, so agreement
  // shows that both sinks number and place alike.
  const auto table = LegacyWorldV1::Build(seed);
  ASSERT_EQ(table->size(), 4158u);
  for (const auto& object : world.Objects()) {
    // Lookup goes through Build, which finds the seed in the cache after the call above, so the
    // loop does not rebuild the world for each id.
    const LegacyMapEntry entry = LegacyWorldV1::Lookup(seed, object->ObjectId());
    EXPECT_FALSE(entry.IsCreatureSlot);
    EXPECT_EQ(entry.Kind, object->Kind());
    EXPECT_EQ(entry.Coordinate, object->Coordinate());
  }
  for (const auto& slot : world.CreatureSlots()) {
    const LegacyMapEntry entry = LegacyWorldV1::Lookup(seed, slot->ObjectId());
    EXPECT_TRUE(entry.IsCreatureSlot);
    EXPECT_EQ(entry.Coordinate, slot->Coordinate());
  }
  const LegacyMapEntry first = LegacyWorldV1::Lookup(seed, 0);
  EXPECT_EQ(first.Kind, MapObjectKind::Colony);
  EXPECT_EQ(first.Coordinate, world.FindObject(0)->Coordinate());
  EXPECT_TRUE(LegacyWorldV1::Lookup(seed, 3558).IsCreatureSlot);
  // 4158 is the first id past the end. Unknown ids yield the default entry instead of an
  // exception, and its invalid coordinate lets a caller notice.
  EXPECT_EQ(LegacyWorldV1::Lookup(seed, 4158), LegacyMapEntry{});
  EXPECT_FALSE(LegacyWorldV1::Lookup(seed, 4158).IsValid());
  EXPECT_EQ(LegacyWorldV1::Lookup(seed, -1), LegacyMapEntry{});
}

// Zero and a negative number are included because a seed may be any int32_t.
INSTANTIATE_TEST_SUITE_P(Seeds, LegacyWorldV1SeedTest, testing::Values(0, -1, 20240517));

TEST(LegacyWorldV1Test, BuildIsCachedPerSeed) {
  const auto first = LegacyWorldV1::Build(11);
  const auto second = LegacyWorldV1::Build(11);
  // Compares addresses: the second call must return the stored table itself, not an equal copy.
  EXPECT_EQ(first.get(), second.get());
  EXPECT_NE(LegacyWorldV1::Build(12).get(), first.get());
  // Compares contents, so a table that ignored its seed would fail here even at a different
  // address.
  EXPECT_NE(*LegacyWorldV1::Build(12), *first);
}

TEST(LegacyWorldV1Test, FirstColonyIsTheSeedsFirstOuterDraw) {
  // Nothing is placed before colony 0, so its cell is the first band draw of the seed.
  Engine::DeterministicRandom random(5);
  const std::vector<WorldSector> outer = WorldMapPlan::SectorsIn(WorldRegion::Outer);
  // The order of the three draws matters, since they come from one stream: sector, then column
  // offset, then row offset. 28 is the number of outer sectors.
  const WorldSector& sector = outer[static_cast<size_t>(random.NextInt(28))];
  // Sectors are 125 cells wide, so column 3 with an offset of 40 gives x = 415.
  const int32_t x = sector.Column() * 125 + random.NextInt(125);
  const int32_t y = sector.Row() * 125 + random.NextInt(125);
  EXPECT_EQ(LegacyWorldV1::Lookup(5, 0).Coordinate, WorldCoordinate::At(x, y));
}

TEST(LegacyWorldV1Test, BuildWorldMakesEqualButSeparateMaps) {
  WorldMap first = LegacyWorldV1::BuildWorld(11);
  const WorldMap second = LegacyWorldV1::BuildWorld(11);
  // Fatal, because the loop indexes the second list by the size of the first.
  ASSERT_EQ(first.Objects().size(), second.Objects().size());
  for (size_t i = 0; i < first.Objects().size(); ++i) {
    // The text holds id, kind, cell and owner, so one comparison covers them together.
    EXPECT_EQ(first.Objects()[i]->ToString(), second.Objects()[i]->ToString());
  }
  for (size_t i = 0; i < first.CreatureSlots().size(); ++i) {
    EXPECT_EQ(first.CreatureSlots()[i]->ToString(), second.CreatureSlots()[i]->ToString());
  }
  // A claim on one map leaves the other untouched.
  first.FindObject(0)->Claim(std::string(LocalOwnerId));
  EXPECT_FALSE(second.FindObject(0)->IsClaimed());
  EXPECT_EQ(LegacyWorldV1::TotalCreatureSlots(), 600);
}

}  // namespace
}  // namespace QuarnHalvane::World
