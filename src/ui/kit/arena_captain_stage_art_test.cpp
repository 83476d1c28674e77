/*
 * Checks the captain art lookup with a fake picture loader in place of real files. Each test
 * builds a local Atlases, which installs itself as the loader of KitResources and takes itself out
 * again when it goes out of scope. The art class keeps its atlases statically, so the tests rely
 * on a loader change to clear what an earlier one left.
 */
#include "ui/kit/arena_captain_stage_art.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/render/sprite_mesh.h"
#include "ui/kit/kit_resources.h"

namespace QuarnHalvane::UI {
namespace {

// A loader with a picture for each path it is given; counts what it was asked for.
struct Atlases {
  std::map<std::string, std::shared_ptr<Engine::Sprite>> pictures;
  // Counts requests by path, misses included, which is how repeated loading would show up.
  std::map<std::string, int> asked;

  explicit Atlases(std::initializer_list<std::string> paths) {
    Engine::TextureId id = 40;
    for (const std::string& path : paths) {
      auto sprite = std::make_shared<Engine::Sprite>();
      // Each sprite gets its own texture id, because TryGet turns down an atlas whose texture is
      // NoTexture.
      sprite->texture = id++;
      sprite->textureSize = {1280, 1024};
      sprite->rect = {0, 0, 1280, 1024};
      pictures[path] = sprite;
    }
    // The loader captures this object, so it must be removed before the object dies; the
    // destructor does that.
    KitResources::SetLoader([this](std::string_view path) -> std::shared_ptr<const Engine::Sprite> {
      ++asked[std::string(path)];
      const auto found = pictures.find(std::string(path));
      return found != pictures.end() ? found->second : nullptr;
    });
  }
  ~Atlases() { KitResources::SetLoader(nullptr); }
};

TEST(ArenaCaptainStageArtTest, EachCatalogueCaptainHasItsColumnOfItsAtlas) {
  Atlases atlases{"ArenaDeployment/captains-atlas-100", "ArenaDeployment/captains-support-100",
                  "ArenaDeployment/captains-legend-100"};
  // Expected values follow from the pixel rows: the support atlas spans 172 to 850, so y is 1024 -
  // 850 = 174 and the height 850 - 172 = 678. Column 3 starts at 3 * 0.2 = 0.6.
  const struct {
    const char* id;
    const char* path;
    float x, y, height;
  } cases[] = {
      {"CAP_O01", "ArenaDeployment/captains-atlas-100", 0.0f, 168.0f / 1024, 704.0f / 1024},
      {"CAP_B01", "ArenaDeployment/captains-atlas-100", 0.4f, 168.0f / 1024, 704.0f / 1024},
      {"CAP_B04", "ArenaDeployment/captains-atlas-100", 0.8f, 168.0f / 1024, 704.0f / 1024},
      {"CAP_B02", "ArenaDeployment/captains-support-100", 0.0f, 174.0f / 1024, 678.0f / 1024},
      {"CAP_P03", "ArenaDeployment/captains-support-100", 0.6f, 174.0f / 1024, 678.0f / 1024},
      {"CAP_P05", "ArenaDeployment/captains-legend-100", 0.8f, 144.0f / 1024, 736.0f / 1024},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    std::shared_ptr<const Engine::Sprite> atlas;
    Engine::Rect uv;
    ASSERT_TRUE(ArenaCaptainStageArt::TryGet(c.id, atlas, uv));
    EXPECT_EQ(atlas, atlases.pictures[c.path]);
    EXPECT_FLOAT_EQ(uv.x, c.x);
    EXPECT_FLOAT_EQ(uv.width, 0.2f);
    EXPECT_FLOAT_EQ(uv.y, c.y);
    EXPECT_FLOAT_EQ(uv.height, c.height);
  }
  // Each atlas is loaded once and kept.
  for (const auto& [path, count] : atlases.asked) EXPECT_EQ(count, 1) << path;
}

TEST(ArenaCaptainStageArtTest, IdsThatAreNoCatalogueCaptainsOrWhoseAtlasIsMissingHaveNoArt) {
  // Only the first atlas exists.
  Atlases atlases{"ArenaDeployment/captains-atlas-100"};
  // Covers separate ways to fail: CAP_L01 to CAP_L04 are in the table but not in the catalogue,
  // CAP_X99, the empty id and the lower-case one match no table entry, and the last two are real
  // captains whose atlas is missing.
  for (const char* id : {"CAP_L01", "CAP_L02", "CAP_L03", "CAP_L04", "CAP_X99", "", "cap_b01", "CAP_B02", "CAP_P05"}) {
    SCOPED_TRACE(id);
    // Both outputs start filled in, so the checks prove that a failed lookup clears them.
    std::shared_ptr<const Engine::Sprite> atlas = atlases.pictures.begin()->second;
    Engine::Rect uv{1, 1, 1, 1};
    EXPECT_FALSE(ArenaCaptainStageArt::TryGet(id, atlas, uv));
    EXPECT_EQ(atlas, nullptr);
    EXPECT_EQ(uv.width, 0);
    EXPECT_EQ(uv.height, 0);
  }
  // A missing atlas is asked for once, not on every frame.
  EXPECT_EQ(atlases.asked["ArenaDeployment/captains-support-100"], 1);
  // The CAP_L ids stop at the catalogue check before any load, so this single request comes from
  // CAP_P05.
  EXPECT_EQ(atlases.asked["ArenaDeployment/captains-legend-100"], 1);
  std::shared_ptr<const Engine::Sprite> atlas;
  Engine::Rect uv;
  // A failed atlas does not hold back the others: the first one still serves its captains.
  EXPECT_TRUE(ArenaCaptainStageArt::TryGet("CAP_O02", atlas, uv));
}

TEST(ArenaCaptainStageArtTest, ANewLoaderForgetsTheKeptAtlases) {
  // Holding the first sprite keeps its memory in use, so the second cannot get the same address
  // and the final comparison means something.
  std::shared_ptr<const Engine::Sprite> first, second;
  Engine::Rect uv;
  {
    Atlases atlases{"ArenaDeployment/captains-atlas-100"};
    ASSERT_TRUE(ArenaCaptainStageArt::TryGet("CAP_B01", first, uv));
  }
  // The scope's end removed the loader, so a hit here would mean that the old atlas was still
  // kept.
  EXPECT_FALSE(ArenaCaptainStageArt::TryGet("CAP_B01", second, uv));
  Atlases again{"ArenaDeployment/captains-atlas-100"};
  // The failure just above must be forgotten as well, or this lookup would stay false under the
  // new loader.
  ASSERT_TRUE(ArenaCaptainStageArt::TryGet("CAP_B01", second, uv));
  EXPECT_NE(first, second);
}

}  // namespace
}  // namespace QuarnHalvane::UI
