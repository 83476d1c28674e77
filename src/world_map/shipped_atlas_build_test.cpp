#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/io/assets.h"
#include "world_map/world_atlas.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::World {
namespace {

// The atlas the game ships, read the way the session reads it.
class ShippedAtlasBuildTest : public ::testing::Test {
 protected:
  ShippedAtlasBuildTest() : previousRoot(Engine::Assets::Root()) {
    Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
  }
  ~ShippedAtlasBuildTest() override { Engine::Assets::SetRoot(previousRoot); }
  std::filesystem::path previousRoot;
};

TEST_F(ShippedAtlasBuildTest, BuildsAPlayableWorldWhoseResourceNodesAllFindACell) {
  const std::optional<WorldAtlas> atlas = WorldAtlas::Load();
  ASSERT_TRUE(atlas.has_value());
  WorldMap world = atlas->Build(418207);
  EXPECT_EQ(world.AlgorithmVersion(), 3);
  // Every entry of a built kind became an object or a slot; resources and scenery did not.
  const std::set<std::string> builtKinds = {"npc", "facility", "fortress", "station", "temple"};
  size_t built = atlas->SettlementSites.size() + atlas->ColonySites.size();
  for (const AtlasEntry& entry : atlas->Objects) built += builtKinds.contains(entry.Kind) ? 1 : 0;
  EXPECT_EQ(world.Objects().size() + world.CreatureSlots().size(), built);
  // A new player needs a free colony site, and every hunting band needs creatures.
  EXPECT_NE(PlayerColonySpawn::TryClaimForLocalPlayer(&world), nullptr);
  for (Core::WorldRegion region :
       {Core::WorldRegion::Outer, Core::WorldRegion::Middle, Core::WorldRegion::Inner, Core::WorldRegion::Core}) {
    int32_t slots = 0;
    for (int32_t level = 1; level <= 30; ++level) slots += world.CountSlots(region, level);
    EXPECT_GT(slots, 0) << static_cast<int>(region);
  }

  const std::vector<AtlasEntry> nodes = atlas->ResourcesFor(&world);
  ASSERT_FALSE(nodes.empty());
  std::set<int32_t> cells;
  for (const AtlasEntry& node : nodes) {
    const Core::WorldCoordinate cell = node.Coordinate();
    ASSERT_TRUE(cell.IsValid()) << node.Id;
    EXPECT_FALSE(world.IsOccupied(cell)) << node.Id;
    EXPECT_TRUE(cells.insert(cell.PackedIndex()).second) << node.Id;
    EXPECT_GT(node.Amount, 0) << node.Id;
    EXPECT_FALSE(node.ResourceId.empty()) << node.Id;
  }
}

}  // namespace
}  // namespace QuarnHalvane::World
