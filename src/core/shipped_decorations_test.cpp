#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/data_pictures.h"
#include "core/game_database_loader.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "engine/render/png_reader.h"
#include "engine/render/sprite_mesh.h"

// Apart from the other shipped-data tests: the engine's picture types cannot share a file with
// the colony grid's header.
namespace QuarnHalvane::Core {
namespace {

// The scenery's pictures decode from the data folder, as the app's picture loader reads them.
TEST(ShippedDecorationTest, TheColonyGroundSetsPicturesAllLoad) {
  Engine::Log::SetEchoToStderr(false);
  DataPictures::SetLoader([](std::string_view path) -> std::shared_ptr<const Engine::Sprite> {
    const Engine::PngReadResult read =
        Engine::ReadPng(Engine::Assets::BuildRoot().string() + "/" + std::string(path) + ".png");
    if (!read.ok) return nullptr;
    auto sprite = std::make_shared<Engine::Sprite>();
    sprite->rect = {0, 0, static_cast<float>(read.image.width), static_cast<float>(read.image.height)};
    return sprite;
  });
  const GameDatabaseLoadResult loaded = GameDatabaseLoader::Load(Engine::Assets::BuildRoot());
  DataPictures::SetLoader(nullptr);
  ASSERT_TRUE(loaded.ok) << loaded.error;
  ASSERT_EQ(loaded.Database->DecorationSets().size(), 1u);
  const DecorationSet& ground = *loaded.Database->DecorationSets()[0];
  EXPECT_EQ(ground.name, "ColonyGround");
  ASSERT_EQ(ground.sprites.size(), 3u);
  for (const auto& sprite : ground.sprites) EXPECT_GT(sprite->rect.width, 0.0f);
  EXPECT_GT(ground.scaleRange.x, 0.0f);
  EXPECT_LE(ground.scaleRange.x, ground.scaleRange.y);
}

}  // namespace
}  // namespace QuarnHalvane::Core
