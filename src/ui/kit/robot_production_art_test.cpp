/*
 * Runs the illustration cache and the graphic against a loader that serves pictures from a map.
 * The fixture installs the loader, Picture puts sprites into the map, and loads counts every path
 * the loader is asked for, found or not. The counts show when the cache answered instead of the
 * loader.
 */
#include "ui/kit/robot_production_art.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/sprite_mesh.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_tree.h"
#include "ui/kit/kit_resources.h"

namespace QuarnHalvane::UI {
namespace {

class RobotProductionArtTest : public ::testing::Test {
 protected:
  RobotProductionArtTest() {
    KitResources::SetLoader([this](std::string_view path) -> std::shared_ptr<const Engine::Sprite> {
      ++loads[std::string(path)];
      auto found = art.find(std::string(path));
      return found == art.end() ? nullptr : found->second;
    });
  }
  // The loader captures this, so it must go before the fixture's maps do.
  ~RobotProductionArtTest() override { KitResources::SetLoader(nullptr); }

  // The caller gets the same object the loader will return, so tests can compare by pointer; a
  // path placed twice serves the later sprite.
  std::shared_ptr<Engine::Sprite> Picture(const std::string& path, float width, float height, uint32_t texture) {
    auto sprite = std::make_shared<Engine::Sprite>();
    sprite->texture = {texture};
    sprite->textureSize = {width, height};
    sprite->rect = {0, 0, width, height};
    art[path] = sprite;
    return sprite;
  }

  std::map<std::string, std::shared_ptr<const Engine::Sprite>> art;
  std::map<std::string, int> loads;
};

TEST_F(RobotProductionArtTest, TiersOutsideOneToTenShowTheNearestTier) {
  const auto first = Picture("Robots128/t01", 64, 64, 1);
  const auto fifth = Picture("Robots128/t05", 64, 64, 5);
  const auto last = Picture("Robots128/t10", 64, 64, 10);
  const struct {
    int tier;
    std::shared_ptr<Engine::Sprite> shown;
  } cases[] = {{0, first}, {-3, first}, {1, first},         {5, fifth},
               {10, last}, {12, last},  {INT32_MIN, first}, {INT32_MAX, last}};
  for (const auto& c : cases) EXPECT_EQ(RobotProductionArt::Load(c.tier), c.shown) << c.tier;
  // Four of the cases end at tier 1 and three at tier 10, yet each path is asked for once.
  EXPECT_EQ(loads["Robots128/t01"], 1);  // kept once found
  EXPECT_EQ(loads["Robots128/t10"], 1);

  // A missing tier is asked for again, and kept once it turns up.
  EXPECT_EQ(RobotProductionArt::Load(7), nullptr);
  EXPECT_EQ(RobotProductionArt::Load(7), nullptr);
  EXPECT_EQ(loads["Robots128/t07"], 2);
  const auto seventh = Picture("Robots128/t07", 64, 64, 7);
  EXPECT_EQ(RobotProductionArt::Load(7), seventh);
  EXPECT_EQ(RobotProductionArt::Load(7), seventh);
  // Two misses and one hit make 3; the last Load was served from the cache.
  EXPECT_EQ(loads["Robots128/t07"], 3);
}

TEST_F(RobotProductionArtTest, TheGraphicFitsItsTierAndDrawsNothingWithoutIt) {
  const auto tall = Picture("Robots128/t10", 64, 128, 10);
  Testing::UiTree ui{{300, 300}};
  auto* robot = ui.AddSized("Robot", {100, 50}).GetGameObject().AddComponent<RobotProductionArt>();
  robot->SetColor({1, 0.5f, 0.5f, 1});
  EXPECT_EQ(robot->Tier(), 1);
  EXPECT_TRUE(robot->Mesh().vertices.empty());
  EXPECT_EQ(robot->MainTexture(), Engine::NoTexture);

  robot->SetTier(12);
  EXPECT_EQ(robot->Tier(), 10);
  const auto& quad = robot->Mesh().vertices;
  ASSERT_EQ(quad.size(), 4u);
  EXPECT_EQ(robot->MainTexture(), tall->texture);
  // 64 × 128 in 100 × 50: 25 × 50, centred; lower-left, upper-left, upper-right, lower-right.
  const Engine::Vector2 centre = robot->GetPixelAdjustedRect().Center();
  // Height is the limit: 50 / 128 is smaller than 100 / 64, so the width is 64 × 50 / 128 = 25.
  EXPECT_EQ(quad[0].position, centre + Engine::Vector2(-12.5f, -25));
  EXPECT_EQ(quad[2].position, centre + Engine::Vector2(12.5f, 25));
  EXPECT_EQ(quad[1].uv, Engine::Vector2(0, 1));
  EXPECT_EQ(quad[3].uv, Engine::Vector2(1, 0));
  EXPECT_EQ(quad[0].color, (Engine::Color{1, 0.5f, 0.5f, 1}));
  EXPECT_EQ(robot->Mesh().indices, (std::vector<uint32_t>{0, 1, 2, 2, 3, 0}));

  robot->SetTier(-3);
  EXPECT_EQ(robot->Tier(), 1);
  // Populating clears the mesh first, so the tier 10 quad does not linger when tier 1 has no
  // picture.
  EXPECT_TRUE(robot->Mesh().vertices.empty());
  // The picture arriving later shows at the next frame.
  Picture("Robots128/t01", 64, 64, 1);
  // No setter is called here; Update, run by the step, notices that Illustration() no longer
  // equals the null in shown.
  ui.Frames().Step();
  EXPECT_EQ(robot->Mesh().vertices.size(), 4u);
}

}  // namespace
}  // namespace QuarnHalvane::UI
