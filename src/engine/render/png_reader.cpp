#include "engine/render/png_reader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>

#include "engine/core/fresh_pages.h"
#include "engine/io/file_system.h"
#include "engine/render/png_direct.h"

namespace Engine {

PngReadResult ReadPng(const std::string& path) {
  // Through the file primitives, so that a FIFO or a device in a picture's place is refused
  // rather than waited on or read without end.
  const FileReadResult bytes = FileSystem::ReadFile(path);
  if (!bytes.ok) {
    PngReadResult result;
    result.error = "could not read " + path + " (" + bytes.error + ")";
    return result;
  }
  return DecodePng(bytes.bytes, path);
}

namespace {

// Larger sides are refused by the direct path; their files are no pictures the game ships.
constexpr uint32_t MaxPngSide = 16384;

struct PngBytes {
  const unsigned char* data;
  size_t size;
  size_t offset;
};

void ReadPngBytes(png_structp png, png_bytep out, size_t count) {
  auto* from = static_cast<PngBytes*>(png_get_io_ptr(png));
  if (count > from->size - from->offset) png_error(png, "the file ends early");
  std::copy_n(from->data + from->offset, count, out);
  from->offset += count;
}

void PngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

// An 8-bit RGBA file without interlacing that the direct decoder leaves (for a chunk it does not
// take, a zlib window it cannot honour, bytes past the stream): its rows are the pixels
// themselves, read straight into the image. Its zlib checksum is not recomputed, as the CRC of
// every chunk, still checked, already guards the same bytes. False for any other kind of file or
// any fault, which the general path then reads or reports.
bool DecodeRgba8(std::string_view bytes, Image& image) {
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &PngFailed, &PngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  PngBytes source{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0};
  // No object with a destructor lives in this frame past here, so a fault may jump back to it.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  png_set_read_fn(png, &source, &ReadPngBytes);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
  if (depth != 8 || colour != PNG_COLOR_TYPE_RGB_ALPHA || interlace != PNG_INTERLACE_NONE || width == 0 ||
      height == 0 || width > MaxPngSide || height > MaxPngSide) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  const size_t size = static_cast<size_t>(width) * height * 4;
  image.rgba.reserve(size);
  PrefaultForWriting(image.rgba.data(), size);
  image.rgba.resize(size);
  for (png_uint_32 row = 0; row < height; ++row)
    png_read_row(png, image.rgba.data() + static_cast<size_t>(row) * width * 4, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

uint32_t BigEndian(const unsigned char* from) {
  return uint32_t{from[0]} << 24 | uint32_t{from[1]} << 16 | uint32_t{from[2]} << 8 | uint32_t{from[3]};
}

}  // namespace

bool PngSize(std::string_view bytes, int& width, int& height) {
  // The signature, then the header chunk: its length (13), its name, the width and the height.
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 24 || png_sig_cmp(data, 0, 8) != 0 || BigEndian(data + 8) != 13 ||
      std::string_view(bytes.data() + 12, 4) != "IHDR")
    return false;
  const uint32_t w = BigEndian(data + 16);
  const uint32_t h = BigEndian(data + 20);
  if (w == 0 || h == 0 || w > MaxPngSide || h > MaxPngSide) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool DecodePngWithoutSdl(std::string_view bytes, Image& image) {
  return DecodeDirectRgba8(bytes, image) || DecodeRgba8(bytes, image);
}

PngReadResult DecodePng(std::string_view bytes, const std::string& name) {
  PngReadResult result;
  if (DecodePngWithoutSdl(bytes, result.image)) {
    result.ok = true;
    return result;
  }
  result.image = Image{};
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* loaded = source ? IMG_Load_RW(source, 1) : nullptr;
  if (!loaded) {
    result.error = "could not read " + name + " (" + IMG_GetError() + ")";
    return result;
  }
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!converted) {
    result.error = "could not convert " + name;
    return result;
  }
  result.image.width = converted->w;
  result.image.height = converted->h;
  result.image.rgba.resize(static_cast<size_t>(converted->w) * static_cast<size_t>(converted->h) * 4);
  SDL_LockSurface(converted);
  for (int row = 0; row < converted->h; ++row)
    std::copy_n(static_cast<const uint8_t*>(converted->pixels) + row * converted->pitch, converted->w * 4,
                result.image.rgba.begin() + static_cast<ptrdiff_t>(row) * converted->w * 4);
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  result.ok = true;
  return result;
}

}  // namespace Engine
