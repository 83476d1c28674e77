#include "engine/ui/pixel_texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/parallel_for.h"
#include "engine/io/assets.h"
#include "engine/io/file_system.h"
#include "engine/log/log.h"
#include "engine/render/png_reader.h"
#include "testing/temp_dir.h"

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

// Pictures decoded together on several threads, or ahead on threads of their own, each get the
// bytes their file decodes to alone: the shipped kind, one of another kind (left to the general
// decoder on the calling thread), one named twice, and a damaged one, which is said once and
// left without pixels as Find leaves it.
TEST(PixelTexturesTest, PicturesDecodedTogetherGetTheBytesEachDecodesToAlone) {
  Log::SetEchoToStderr(false);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(Assets::BuildRoot() / "ColonyIllustrations187")) {
    const FileReadResult file = FileSystem::ReadFile(entry.path().string());
    ASSERT_TRUE(file.ok) << file.error;
    files.push_back(file.bytes);
  }
  {
    QuarnHalvane::Testing::TempDir folder;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(surface, nullptr);
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (int i = 0; i < surface->pitch * surface->h; ++i) pixels[i] = static_cast<uint8_t>(i * 37 + 11);
    const std::string path = (folder.Path() / "rgb.png").string();
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    files.push_back(FileSystem::ReadFile(path).bytes);
  }
  const std::string damaged = files.front().substr(0, files.front().find("IDAT") + 10);
  struct Way {
    const char* what;
    int threads;
    bool ahead;     // first handed to the decoders of their own
    bool together;  // then decoded together (else each found)
  };
  const Way ways[] = {
      {"together on one thread", 1, false, true},
      {"together on four threads", 4, false, true},
      {"ahead, then each found", 4, true, false},
      {"ahead, then together", 4, true, true},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    SetParallelWidth(way.threads);
    std::vector<TextureId> ids;
    for (const std::string& file : files) ids.push_back(PixelTextures::Add(KeptAsFile(file)));
    const TextureId broken = PixelTextures::Add(KeptAsFile(damaged));
    // One more, let go while the decoders may have it.
    const TextureId dropped = PixelTextures::Add(KeptAsFile(files.back()));
    std::vector<TextureId> asked = ids;
    asked.insert(asked.begin() + 2, {broken, ids[1], NoTexture, dropped});
    LogCapture log;
    if (way.ahead) {
      PixelTextures::DecodeAhead(asked);
      EXPECT_FALSE(PixelTextures::Waiting(ids[0]));
      EXPECT_TRUE(PixelTextures::Remove(dropped));
    }
    if (way.together) PixelTextures::Decode(asked);
    SetParallelWidth(0);
    for (size_t i = 0; i < files.size(); ++i) {
      const PngReadResult alone = DecodePng(files[i], "picture.png");
      ASSERT_TRUE(alone.ok) << alone.error;
      const PixelTexture* found = PixelTextures::Find(ids[i]);
      EXPECT_TRUE(found->rgba == alone.image.rgba) << "picture " << i;
      EXPECT_FALSE(PixelTextures::Waiting(ids[i]));
      PixelTextures::Remove(ids[i]);
    }
    EXPECT_TRUE(PixelTextures::Find(broken)->rgba.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning, "[PixelTextures]"), 1);
    PixelTextures::Remove(broken);
    PixelTextures::Remove(dropped);
  }
}

}  // namespace
}  // namespace Engine::UI
