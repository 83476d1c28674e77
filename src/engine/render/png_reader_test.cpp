#include "engine/render/png_reader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/assets.h"
#include "engine/io/file_system.h"
#include "engine/render/png_direct.h"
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
    Image direct;
    EXPECT_TRUE(DecodeDirectRgba8(bytes, direct)) << entry.path();
    EXPECT_TRUE(direct.rgba == expected.rgba) << entry.path();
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

// A hand-made PNG file: rows of arbitrary filtered bytes, each row led by its filter in turn.
struct HandMade {
  const char* what;
  int width = 5;
  int height = 4;
  std::vector<int> filters = {0, 1, 2, 3, 4};
  int colour = 6;                    // the header's colour type, 8 bits a channel
  int chunks = 1;                    // IDAT chunks the stream is cut into, an empty one first when 3
  int windowBits = 15;               // what the zlib header says, the stream being the same
  bool repeated = false;             // rows copied from far back, so that the stream reaches back
  const char* beforeData = nullptr;  // an ancillary chunk between the header and the data
  bool dictionary = false;           // the zlib header asks for a preset dictionary
  bool wrongAdler = false;
  bool taller = false;    // the header says one row more than the data holds
  bool trailing = false;  // bytes after the zlib stream in the last IDAT
  bool direct = true;     // what the direct decoder should make of it
};

std::string BigEndian(uint32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (24 - 8 * i));
  return bytes;
}

std::string Chunk(const char* type, std::string_view body) {
  const std::string named = std::string(type, 4) + std::string(body);
  return BigEndian(static_cast<uint32_t>(body.size())) + named +
         BigEndian(libdeflate_crc32(0, named.data(), named.size()));
}

std::string Png(const HandMade& made) {
  const int channels = made.colour == 6 ? 4 : 3;
  const size_t row = static_cast<size_t>(made.width) * channels + 1;
  std::string raw;
  uint32_t state = 12345;
  for (int y = 0; y < made.height; ++y) {
    if (made.repeated && y >= 2) {
      raw += raw.substr(raw.size() - 2 * row, row);
      continue;
    }
    raw.push_back(static_cast<char>(made.filters[y % made.filters.size()]));
    for (size_t i = 1; i < row; ++i) {
      state = state * 1103515245 + 12345;
      raw.push_back(static_cast<char>(state >> 16));
    }
  }
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(9);
  std::string stream(libdeflate_zlib_compress_bound(compressor, raw.size()), '\0');
  stream.resize(libdeflate_zlib_compress(compressor, raw.data(), raw.size(), stream.data(), stream.size()));
  libdeflate_free_compressor(compressor);
  EXPECT_GT(stream.size(), 6u) << made.what;
  // The header's window, its check bits made right again.
  stream[0] = static_cast<char>(((made.windowBits - 8) << 4) | 8);
  stream[1] = static_cast<char>((stream[1] & 0xc0) | (made.dictionary ? 0x20 : 0));
  stream[1] = static_cast<char>(stream[1] | (31 - (uint8_t(stream[0]) * 256 + uint8_t(stream[1])) % 31) % 31);
  if (made.wrongAdler) stream.back() = static_cast<char>(stream.back() ^ 1);
  if (made.trailing) stream += "xy";

  const std::string header = BigEndian(static_cast<uint32_t>(made.width)) +
                             BigEndian(static_cast<uint32_t>(made.height + (made.taller ? 1 : 0))) +
                             std::string{8, static_cast<char>(made.colour), 0, 0, 0};
  std::string file = "\x89PNG\r\n\x1a\n" + Chunk("IHDR", header);
  if (made.beforeData) file += Chunk(made.beforeData, "Comment\0a note");
  if (made.chunks == 3) file += Chunk("IDAT", "");
  const size_t cut = stream.size() / 3;
  if (made.chunks == 1)
    file += Chunk("IDAT", stream);
  else
    file += Chunk("IDAT", stream.substr(0, cut)) + Chunk("IDAT", stream.substr(cut));
  return file + Chunk("IEND", "");
}

// The direct decoder against libpng (as SDL_image reads a file) on pictures of every filter and
// on files it must leave to libpng, which then reads or refuses them as before.
TEST(PngReaderTest, HandMadePicturesDecodeAsSdlImageReadsThem) {
  const std::vector<HandMade> cases = {
      {.what = "each filter in turn"},
      {.what = "none throughout", .filters = {0}},
      {.what = "sub throughout", .filters = {1}},
      {.what = "up throughout, the first row over zeros", .filters = {2}},
      {.what = "average throughout", .filters = {3}},
      {.what = "paeth throughout", .filters = {4}},
      {.what = "a column one pixel wide", .width = 1, .height = 9, .filters = {4, 3, 1, 2}},
      {.what = "a wide picture", .width = 300, .height = 7, .filters = {4, 2, 3}},
      {.what = "its data in two chunks", .chunks = 2},
      {.what = "its data in three chunks, one empty", .chunks = 3},
      {.what = "a small window that covers the picture", .width = 4, .height = 3, .windowBits = 9},
      {.what = "a small window the stream reaches past",
       .width = 200,
       .height = 8,
       .windowBits = 9,
       .repeated = true,
       .direct = false},
      {.what = "a text chunk", .beforeData = "tEXt", .direct = false},
      {.what = "colour without alpha", .colour = 2, .direct = false},
      {.what = "a filter that does not exist", .filters = {0, 5}, .direct = false},
      {.what = "bytes after the stream", .trailing = true, .direct = false},
      {.what = "a stream that stops short", .taller = true, .direct = false},
      {.what = "a preset dictionary", .dictionary = true, .direct = false},
  };
  for (const HandMade& made : cases) {
    const std::string file = Png(made);
    Image direct;
    EXPECT_EQ(DecodeDirectRgba8(file, direct), made.direct) << made.what;
    const Image expected = ReadBySdlImage(file);
    const PngReadResult read = DecodePng(file, "made.png");
    EXPECT_EQ(read.ok, !expected.rgba.empty()) << made.what << ": " << read.error;
    EXPECT_TRUE(read.image.rgba == expected.rgba) << made.what;
    if (made.direct) {
      EXPECT_EQ(direct.width, made.width) << made.what;
      EXPECT_EQ(direct.height, made.height) << made.what;
      EXPECT_TRUE(direct.rgba == expected.rgba) << made.what;
    }
  }
  // The zlib checksum is not what refuses a picture whose chunk CRCs are right: it reads as the
  // same picture with the right one.
  const std::string wrongAdler = Png({.what = "a wrong zlib checksum", .wrongAdler = true});
  const Image expected = ReadBySdlImage(Png({.what = "the right one"}));
  Image unchecked;
  EXPECT_TRUE(DecodeDirectRgba8(wrongAdler, unchecked));
  EXPECT_TRUE(unchecked.rgba == expected.rgba);
  const PngReadResult read = DecodePng(wrongAdler, "made.png");
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_TRUE(read.image.rgba == expected.rgba);
}

}  // namespace
}  // namespace Engine
