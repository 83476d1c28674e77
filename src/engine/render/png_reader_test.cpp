#include "engine/render/png_reader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/assets.h"
#include "engine/io/file_system.h"
#include "testing/temp_dir.h"

namespace Engine {
namespace {

// The pixels as SDL_image reads the file, in RGBA8 rows from the top: what every decode must give.
Image ReadBySdlImage(std::string_view bytes) {
  Image image;
  SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!loaded) return image;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!converted) return image;
  image.width = converted->w;
  image.height = converted->h;
  for (int row = 0; row < converted->h; ++row) {
    const auto* start = static_cast<const uint8_t*>(converted->pixels) + row * converted->pitch;
    image.rgba.insert(image.rgba.end(), start, start + converted->w * 4);
  }
  SDL_FreeSurface(converted);
  return image;
}

std::string Bytes(const std::filesystem::path& path) {
  const FileReadResult read = FileSystem::ReadFile(path.string());
  EXPECT_TRUE(read.ok) << path << ": " << read.error;
  return read.bytes;
}

TEST(PngReaderTest, EveryShippedPictureDecodesAsSdlImageReadsIt) {
  const std::filesystem::path data = Assets::BuildRoot();
  ASSERT_FALSE(data.empty());
  int pictures = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
    if (entry.path().extension() != ".png") continue;
    ++pictures;
    const std::string bytes = Bytes(entry.path());
    const PngReadResult read = DecodePng(bytes, entry.path().string());
    ASSERT_TRUE(read.ok) << read.error;
    const Image expected = ReadBySdlImage(bytes);
    EXPECT_EQ(read.image.width, expected.width) << entry.path();
    EXPECT_EQ(read.image.height, expected.height) << entry.path();
    EXPECT_TRUE(read.image.rgba == expected.rgba) << entry.path();
    int width = 0, height = 0;
    EXPECT_TRUE(PngSize(bytes, width, height)) << entry.path();
    EXPECT_EQ(width, expected.width) << entry.path();
    EXPECT_EQ(height, expected.height) << entry.path();
  }
  EXPECT_GT(pictures, 0);
}

// Pictures of other kinds than the shipped 8-bit RGBA, and damaged files.
TEST(PngReaderTest, OtherKindsDecodeAsSdlImageReadsThemAndDamagedFilesAreRefused) {
  QuarnHalvane::Testing::TempDir folder;
  const auto write = [&](const char* name, Uint32 format) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, format);
    SDL_LockSurface(surface);
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (int i = 0; i < surface->pitch * surface->h; ++i) pixels[i] = static_cast<uint8_t>(i * 37 + 11);
    SDL_UnlockSurface(surface);
    const std::filesystem::path path = folder.Path() / name;
    EXPECT_EQ(IMG_SavePNG(surface, path.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    return Bytes(path);
  };
  const std::string rgba = write("rgba.png", SDL_PIXELFORMAT_RGBA32);
  const std::string rgb = write("rgb.png", SDL_PIXELFORMAT_RGB888);
  for (const std::string* file : {&rgba, &rgb}) {
    const PngReadResult read = DecodePng(*file, "picture.png");
    ASSERT_TRUE(read.ok) << read.error;
    const Image expected = ReadBySdlImage(*file);
    EXPECT_EQ(read.image.width, 5);
    EXPECT_EQ(read.image.height, 3);
    EXPECT_TRUE(read.image.rgba == expected.rgba);
  }
  // The first picture's pixel data: a byte changed there breaks its chunk's CRC.
  const size_t data = rgba.find("IDAT");
  ASSERT_NE(data, std::string::npos);
  std::string flipped = rgba;
  flipped[data + 8] = static_cast<char>(flipped[data + 8] ^ 0x20);
  struct Damage {
    const char* what;
    std::string bytes;
  };
  const std::vector<Damage> damages = {
      {"a changed pixel byte", flipped},
      {"cut in its pixel data", rgba.substr(0, data + 10)},
      {"no picture at all", "not a picture"},
  };
  for (const Damage& damage : damages) {
    const PngReadResult read = DecodePng(damage.bytes, "broken.png");
    EXPECT_FALSE(read.ok) << damage.what;
    EXPECT_NE(read.error.find("broken.png"), std::string::npos) << damage.what;
  }

  // The size is read from the header alone; bytes that do not begin as a PNG file give none.
  int width = 0, height = 0;
  EXPECT_TRUE(PngSize(rgba.substr(0, 24), width, height));
  EXPECT_EQ(width, 5);
  EXPECT_EQ(height, 3);
  std::string noWidth = rgba;
  noWidth.replace(16, 4, std::string(4, '\0'));
  std::string otherChunk = rgba;
  otherChunk.replace(12, 4, "IHDX");
  std::string tooWide = rgba;
  tooWide.replace(16, 4, std::string("\0\1\0\0", 4));
  const std::vector<Damage> headers = {
      {"cut in its header", rgba.substr(0, 23)},
      {"no picture at all", "not a picture, but long enough"},
      {"a width of 0", noWidth},
      {"no header chunk first", otherChunk},
      {"wider than the decoder takes", tooWide},
  };
  for (const Damage& damage : headers) {
    width = height = -1;
    EXPECT_FALSE(PngSize(damage.bytes, width, height)) << damage.what;
    EXPECT_EQ(width, -1) << damage.what;
  }
}

}  // namespace
}  // namespace Engine
