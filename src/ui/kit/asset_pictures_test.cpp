#include "ui/kit/asset_pictures.h"

#include <gtest/gtest.h>

#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "engine/render/sprite_mesh.h"
#include "engine/ui/pixel_texture.h"
#include "testing/temp_dir.h"
#include "ui/kit/kit_resources.h"

namespace QuarnHalvane::UI {
namespace {

TEST(AssetPicturesTest, LoadsShippedIconsOnceAndRefusesBadPaths) {
  Engine::Log::SetEchoToStderr(false);
  Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
  const auto back = AssetPictures::Load("QuarnNavigationIcons/back");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(AssetPictures::Load("QuarnNavigationIcons/back"), back);  // decoded once
  const auto* pixels = Engine::UI::PixelTextures::Find(back->texture);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(back->rect.width, static_cast<float>(pixels->width));
  EXPECT_GT(pixels->AlphaAt(32, 48), 0.9f);  // on the chevron's point
  EXPECT_EQ(pixels->AlphaAt(2, 2), 0.0f);    // transparent corner

  Engine::LogCapture log;
  EXPECT_EQ(AssetPictures::Load("QuarnNavigationIcons/none"), nullptr);
  EXPECT_EQ(AssetPictures::Load("../secrets"), nullptr);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[AssetPictures] Refusing"), 1);
}

TEST(AssetPicturesTest, PicturesAreKeptUntilInstallReadsTheAssetsFolderAfresh) {
  Engine::Log::SetEchoToStderr(false);
  Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
  AssetPictures::Install();
  ASSERT_NE(KitResources::Load("QuarnNavigationIcons/back"), nullptr);

  Testing::TempDir empty;
  Engine::Assets::SetRoot(empty.Path());
  EXPECT_NE(KitResources::Load("QuarnNavigationIcons/back"), nullptr);  // kept
  AssetPictures::Install();
  EXPECT_EQ(KitResources::Load("QuarnNavigationIcons/back"), nullptr);
  Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
  EXPECT_EQ(KitResources::Load("QuarnNavigationIcons/back"), nullptr);  // the miss is kept too
  AssetPictures::ClearCache();
  EXPECT_NE(KitResources::Load("QuarnNavigationIcons/back"), nullptr);
}

}  // namespace
}  // namespace QuarnHalvane::UI
