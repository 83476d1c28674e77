#include "ui/kit/asset_pictures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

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

// A picture that a link leads out of the assets folder, or that is a FIFO, is refused at once
// and said; the run goes on without it.
TEST(AssetPicturesTest, PicturesThatAreNoPlainFileOfTheFolderAreRefused) {
  Engine::Log::SetEchoToStderr(false);
  Testing::TempDir temp;
  const std::filesystem::path root = temp.Path() / "data";
  std::filesystem::create_directories(root / "Icons");
  std::filesystem::copy_file(Engine::Assets::BuildRoot() / "QuarnNavigationIcons" / "back.png",
                             temp.Path() / "outside.png");
  std::filesystem::create_symlink(temp.Path() / "outside.png", root / "Icons" / "linked.png");
  ASSERT_EQ(::mkfifo((root / "Icons" / "fifo.png").c_str(), 0644), 0);
  Engine::Assets::SetRoot(root);
  Engine::LogCapture log;
  ::alarm(60);  // a FIFO held the decoder for ever: end the binary rather than stall the run
  EXPECT_EQ(AssetPictures::Load("Icons/linked"), nullptr);
  EXPECT_EQ(AssetPictures::Load("Icons/fifo"), nullptr);
  ::alarm(0);
  Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "leads outside the data folder"), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "it is a FIFO, not a regular file"), 1);
}

}  // namespace
}  // namespace QuarnHalvane::UI
