/*
 * Generates worlds from two seeds and checks what must hold for both and what may change with the
 * seed: the fixed lattice, the id ranges, validity and repeatability. The exact numbers follow the
 * plan, so changing its counts or the order of the passes means changing them too.
 */
#include "world_map/world_map_generator.h"

#include <gtest/gtest.h>

#include "world_map/world_map.h"
#include "world_map/world_map_plan.h"
#include "world_map/world_map_validator.h"

namespace QuarnHalvane::World {
namespace {

// Every object and slot as text, in list order: id, kind, cell, level and composition.
std::vector<std::string> Describe(const WorldMap& map) {
  std::vector<std::string> lines;
  for (const auto& object : map.Objects()) lines.push_back(object->ToString());
  for (const auto& slot : map.CreatureSlots()) lines.push_back(slot->ToString());
  return lines;
}

// Both worlds are generated once and shared by the tests of the suite, which must therefore only
// read them.
class GeneratedWorldTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    first = new WorldMap(WorldMapGenerator::Generate(1234));
    other = new WorldMap(WorldMapGenerator::Generate(-98765));
  }
  static void TearDownTestSuite() {
    delete first;
    delete other;
    first = other = nullptr;
  }
  static inline WorldMap* first = nullptr;
  static inline WorldMap* other = nullptr;
};

TEST_F(GeneratedWorldTest, SameSeedGivesTheSameWorld) {
  // Built anew, as comparing first with itself would prove nothing. The texts are compared in list
  // order, so a changed order fails too.
  const WorldMap again = WorldMapGenerator::Generate(1234);
  EXPECT_EQ(again.Seed(), 1234);
  EXPECT_EQ(again.AlgorithmVersion(), 2);
  EXPECT_EQ(Describe(again), Describe(*first));
}

TEST_F(GeneratedWorldTest, SeedsShareTheLatticeAndDifferElsewhere) {
  // 64 sectors of 30 sites make 1920 ids, 0 to 1919.
  for (int32_t id = 0; id < 1920; ++id) {
    ASSERT_EQ(first->FindObject(id)->Coordinate(), other->FindObject(id)->Coordinate()) << id;
  }
  // Sector (0, 0) comes first, lattice row by lattice row.
  EXPECT_EQ(first->FindObject(0)->Coordinate(), WorldCoordinate::At(10, 12));
  // Id 29 is the last site of sector (0, 0); id 30 is the first of the next column's sector, 125
  // cells further on: 10 + 125 = 135.
  EXPECT_EQ(first->FindObject(29)->Coordinate(), WorldCoordinate::At(114, 112));
  EXPECT_EQ(first->FindObject(30)->Coordinate(), WorldCoordinate::At(135, 12));
  int32_t differing = 0;
  // These 1648 objects are placed at random. Some may land on the same cell under both seeds by
  // chance, hence a threshold below the full number.
  for (int32_t id = 1920; id < 3568; ++id) {
    if (first->FindObject(id)->Coordinate() != other->FindObject(id)->Coordinate()) ++differing;
  }
  EXPECT_GT(differing, 1500);
}

TEST_F(GeneratedWorldTest, IdsRunKindByKind) {
  // Both ends are included: 1920 sites, 1500 colonies, 120 facilities, 12 stations, 12 fortresses
  // and 4 temples make 3568 objects.
  const struct {
    MapObjectKind kind;
    int32_t first;
    int32_t last;
  } ranges[] = {{MapObjectKind::Outpost, 0, 1919},     {MapObjectKind::Colony, 1920, 3419},
                {MapObjectKind::Facility, 3420, 3539}, {MapObjectKind::Station, 3540, 3551},
                {MapObjectKind::Fortress, 3552, 3563}, {MapObjectKind::Temple, 3564, 3567}};
  for (const auto& range : ranges) {
    for (int32_t id = range.first; id <= range.last; ++id) {
      const MapObject* object = first->FindObject(id);
      ASSERT_NE(object, nullptr) << id;
      EXPECT_EQ(object->Kind(), range.kind) << id;
    }
  }
  ASSERT_EQ(first->CreatureSlots().size(), 600u);
  // Slots continue the object ids: 3568 + 600 - 1 = 4167.
  EXPECT_EQ(first->CreatureSlots().front()->ObjectId(), 3568);
  EXPECT_EQ(first->CreatureSlots().back()->ObjectId(), 4167);
  EXPECT_EQ(first->NextObjectId(), 4168);
}

TEST_F(GeneratedWorldTest, GeneratedWorldsAreValid) {
  for (const WorldMap* map : {first, other}) {
    const WorldMapValidationResult result = WorldMapValidator::Validate(map);
    EXPECT_TRUE(result.IsValid()) << result.Summary();
    EXPECT_EQ(result.Summary(), "World map is valid.");
  }
}

TEST(WorldMapGeneratorTest, BucketKeyFilesBySpacing) {
  EXPECT_EQ(WorldMapGenerator::BucketKey(0, 0, 8), 0);
  // Rounded down, 15 ÷ 8 = 1 and 16 ÷ 8 = 2: the two values lie on either side of a bucket edge.
  EXPECT_EQ(WorldMapGenerator::BucketKey(15, 16, 8), 1 + 2 * 1000);
  EXPECT_EQ(WorldMapGenerator::BucketKey(999, 999, 8), 124 + 124 * 1000);
  EXPECT_EQ(WorldMapGenerator::MaxAttemptsPerPlacement, 4000);
}

}  // namespace
}  // namespace QuarnHalvane::World
