#include "engine/ui/pixel_texture.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/io/assets.h"
#include "engine/io/file_system.h"
#include "engine/log/log.h"
#include "engine/render/png_reader.h"

namespace Engine::UI {
namespace {

std::string ShippedPicture() {
  const FileReadResult file =
      FileSystem::ReadFile((Assets::BuildRoot() / "QuarnNavigationIcons" / "back.png").string());
  EXPECT_TRUE(file.ok) << file.error;
  return file.bytes;
}

PixelTexture KeptAsFile(std::string png) {
  PixelTexture texture;
  texture.name = "back";
  EXPECT_TRUE(PngSize(png, texture.width, texture.height));
  texture.png = std::move(png);
  return texture;
}

// A picture kept as its file has its file's pixels whenever it is found: first, and again after
// they were let go; pixels the game made are never let go, as nothing could make them again.
TEST(PixelTexturesTest, APictureKeptAsItsFileIsDecodedWhenFoundAndAgainAfterItsPixelsWentAway) {
  const std::string file = ShippedPicture();
  const PngReadResult decoded = DecodePng(file, "back.png");
  ASSERT_TRUE(decoded.ok) << decoded.error;
  const TextureId kept = PixelTextures::Add(KeptAsFile(file));
  for (int round = 0; round < 2; ++round) {
    const PixelTexture* found = PixelTextures::Find(kept);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->width, decoded.image.width);
    EXPECT_EQ(found->height, decoded.image.height);
    EXPECT_TRUE(found->rgba == decoded.image.rgba) << "round " << round;
    EXPECT_TRUE(PixelTextures::ReleasePixels(kept));
  }
  EXPECT_TRUE(PixelTextures::Contains(kept));

  PixelTexture made;
  made.width = made.height = 1;
  made.rgba = {1, 2, 3, 4};
  const TextureId own = PixelTextures::Add(std::move(made));
  EXPECT_FALSE(PixelTextures::ReleasePixels(own));
  EXPECT_EQ(PixelTextures::Find(own)->rgba, (std::vector<uint8_t>{1, 2, 3, 4}));

  EXPECT_TRUE(PixelTextures::Remove(kept));
  EXPECT_TRUE(PixelTextures::Remove(own));
  EXPECT_FALSE(PixelTextures::Contains(kept));
  EXPECT_FALSE(PixelTextures::ReleasePixels(kept));
}

// A file whose header reads well but whose pixels do not decode, or not to the header's size,
// leaves the texture without pixels; it is said once, not at every frame that finds it.
TEST(PixelTexturesTest, AFileThatDoesNotDecodeToItsHeadersSizeLeavesNoPixelsAndIsSaidOnce) {
  Log::SetEchoToStderr(false);
  const std::string file = ShippedPicture();
  const size_t data = file.find("IDAT");
  ASSERT_NE(data, std::string::npos);
  std::string flipped = file;
  flipped[data + 8] = static_cast<char>(flipped[data + 8] ^ 0x20);
  struct Case {
    const char* what;
    std::string png;
    int widthChange;
  };
  const Case cases[] = {
      {"a changed pixel byte", flipped, 0},
      {"cut in its pixel data", file.substr(0, data + 10), 0},
      {"a size other than the header's", file, 1},
  };
  for (const Case& c : cases) {
    PixelTexture texture = KeptAsFile(c.png);
    texture.width += c.widthChange;
    const TextureId id = PixelTextures::Add(std::move(texture));
    LogCapture log;
    for (int frame = 0; frame < 3; ++frame) {
      const PixelTexture* found = PixelTextures::Find(id);
      ASSERT_NE(found, nullptr) << c.what;
      EXPECT_TRUE(found->rgba.empty()) << c.what;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, "[PixelTextures]"), 1) << c.what;
    EXPECT_FALSE(PixelTextures::ReleasePixels(id)) << c.what;
    PixelTextures::Remove(id);
  }
}

}  // namespace
}  // namespace Engine::UI
