#include "ui/kit/asset_pictures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/data_pictures.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "engine/render/png_reader.h"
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

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game data's portraits are held as their files while the data loads; the pixels first
// asked for are those a decode of the file at once gives.
TEST(AssetPicturesTest, PortraitsDecodedWhenFirstAskedForEqualTheirFilesDecodedAtOnce) {
  Engine::Log::SetEchoToStderr(false);
  Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
  AssetPictures::ClearCache();
  Core::DataPictures::SetLoader(&AssetPictures::Load);
  int portraits = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Engine::Assets::BuildRoot() / "CaptainPortraits")) {
    if (entry.path().extension() != ".png") continue;
    const std::string path = "CaptainPortraits/" + entry.path().stem().string();
    SCOPED_TRACE(path);
    const auto portrait = Core::DataPictures::Load(path);
    ASSERT_NE(portrait, nullptr);
    const Engine::PngReadResult eager = Engine::DecodePng(ReadFile(entry.path()), path + ".png");
    ASSERT_TRUE(eager.ok);
    EXPECT_EQ(portrait->textureSize.x, static_cast<float>(eager.image.width));
    EXPECT_EQ(portrait->textureSize.y, static_cast<float>(eager.image.height));
    const auto* pixels = Engine::UI::PixelTextures::Find(portrait->texture);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->width, eager.image.width);
    EXPECT_EQ(pixels->height, eager.image.height);
    EXPECT_TRUE(pixels->rgba == eager.image.rgba);
    ++portraits;
  }
  EXPECT_GT(portraits, 0);
  Core::DataPictures::SetLoader(nullptr);
  AssetPictures::ClearCache();
}

// A file that is no PNG is refused as it is read; one whose header reads but whose body is
// damaged loads, and says so once, when its pixels are first asked for.
TEST(AssetPicturesTest, ANonPictureIsRefusedAtLoadAndADamagedBodyIsSaidOnceWhenFirstDrawn) {
  Engine::Log::SetEchoToStderr(false);
  Testing::TempDir temp;
  std::filesystem::create_directories(temp.Path() / "Icons");
  std::string png = ReadFile(Engine::Assets::BuildRoot() / "QuarnNavigationIcons" / "back.png");
  ASSERT_GT(png.size(), 100u);
  png.replace(png.size() - 40, 28, std::string(28, '\x5a'));  // the last picture data, before IEND
  std::ofstream(temp.Path() / "Icons" / "damaged.png", std::ios::binary) << png;
  std::ofstream(temp.Path() / "Icons" / "text.png", std::ios::binary) << "not a picture at all";
  Engine::Assets::SetRoot(temp.Path());
  AssetPictures::ClearCache();
  Engine::LogCapture log;

  EXPECT_EQ(AssetPictures::Load("Icons/text"), nullptr);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[AssetPictures]"), 1);
  const auto damaged = AssetPictures::Load("Icons/damaged");
  ASSERT_NE(damaged, nullptr);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[PixelTextures]"), 0);
  for (int ask = 0; ask < 2; ++ask) {
    const auto* pixels = Engine::UI::PixelTextures::Find(damaged->texture);
    ASSERT_NE(pixels, nullptr);
    EXPECT_TRUE(pixels->rgba.empty());
  }
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[PixelTextures]"), 1);
  Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
  AssetPictures::ClearCache();
}

}  // namespace
}  // namespace QuarnHalvane::UI
