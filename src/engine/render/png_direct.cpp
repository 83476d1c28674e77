#include "engine/render/png_direct.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/fresh_pages.h"

namespace Engine {
namespace {

// The same limit as the size check of png_reader.cpp: larger sides are no pictures the game ships.
constexpr uint32_t MaxSide = 16384;
// libpng refuses chunks above its allocation limit; anything near it is left to libpng.
constexpr uint32_t MaxChunk = 8'000'000;
constexpr int Channels = 4;

uint32_t BigEndian(const unsigned char* from) {
  return uint32_t{from[0]} << 24 | uint32_t{from[1]} << 16 | uint32_t{from[2]} << 8 | uint32_t{from[3]};
}

bool Named(const unsigned char* type, const char (&name)[5]) { return std::equal(type, type + 4, name); }

struct DecompressorFree {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

uint8_t Paeth(int left, int up, int upLeft) {
  const int estimate = left + up - upLeft;
  const int toLeft = std::abs(estimate - left);
  const int toUp = std::abs(estimate - up);
  const int toUpLeft = std::abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return static_cast<uint8_t>(left);
  return static_cast<uint8_t>(toUp <= toUpLeft ? up : upLeft);
}

// Undoes one row's filter from `in` into `out`, `up` being the row above it or null for the first
// row (whose row above counts as zeros). `in` may lie past `out` in the same buffer: each byte
// is read before the writes reach it.
bool Unfilter(int filter, const uint8_t* in, uint8_t* out, const uint8_t* up, size_t size) {
  switch (filter) {
    case 0:
      std::copy(in, in + size, out);
      return true;
    case 1:
      for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(in[i] + (i < Channels ? 0 : out[i - Channels]));
      return true;
    case 2:
      if (!up) {
        std::copy(in, in + size, out);
        return true;
      }
      for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(in[i] + up[i]);
      return true;
    case 3:
      for (size_t i = 0; i < size; ++i) {
        const int left = i < Channels ? 0 : out[i - Channels];
        out[i] = static_cast<uint8_t>(in[i] + ((left + (up ? up[i] : 0)) >> 1));
      }
      return true;
    case 4:
      for (size_t i = 0; i < size; ++i) {
        const int left = i < Channels ? 0 : out[i - Channels];
        const int above = up ? up[i] : 0;
        const int aboveLeft = up && i >= Channels ? up[i - Channels] : 0;
        out[i] = static_cast<uint8_t>(in[i] + Paeth(left, above, aboveLeft));
      }
      return true;
    default:
      return false;
  }
}

}  // namespace

bool DecodeDirectRgba8(std::string_view bytes, Image& image) {
  static constexpr unsigned char Signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  if (size < 8 || !std::equal(Signature, Signature + 8, data)) return false;

  uint32_t width = 0, height = 0;
  // The pixel data: the one chunk's bytes where they lie, or several chunks joined.
  const unsigned char* stream = nullptr;
  size_t streamSize = 0;
  std::string joined;
  for (size_t at = 8;;) {
    if (size - at < 12) return false;
    const uint32_t length = BigEndian(data + at);
    if (length > MaxChunk || size - at - 12 < length) return false;
    const unsigned char* type = data + at + 4;
    const unsigned char* body = type + 4;
    if (libdeflate_crc32(0, type, length + 4) != BigEndian(body + length)) return false;
    at += 12 + size_t{length};
    if (width == 0) {
      // The header: the size, then 8 bits, RGBA, the one compression and filter method, no interlace.
      if (!Named(type, "IHDR") || length != 13) return false;
      width = BigEndian(body);
      height = BigEndian(body + 4);
      if (width == 0 || height == 0 || width > MaxSide || height > MaxSide) return false;
      if (body[8] != 8 || body[9] != 6 || body[10] != 0 || body[11] != 0 || body[12] != 0) return false;
    } else if (Named(type, "IDAT")) {
      if (!stream) {
        stream = body;
        streamSize = length;
      } else {
        if (joined.empty()) joined.assign(reinterpret_cast<const char*>(stream), streamSize);
        joined.append(reinterpret_cast<const char*>(body), length);
        stream = reinterpret_cast<const unsigned char*>(joined.data());
        streamSize = joined.size();
      }
    } else if (Named(type, "IEND")) {
      if (!stream || length != 0) return false;
      break;
    } else {
      return false;
    }
  }

  const size_t rowSize = size_t{width} * Channels;
  const size_t filteredSize = (rowSize + 1) * height;
  // The zlib header: deflate, a window of at most 32 KB, no preset dictionary, its check bits.
  if (streamSize < 6 || (stream[0] & 0x0f) != 8 || (stream[0] >> 4) > 7 || (stream[1] & 0x20) != 0 ||
      (stream[0] * 256 + stream[1]) % 31 != 0)
    return false;
  // libpng inflates a row at a time, so a distance back beyond the window the header declares
  // would fail there; such a stream is left to it unless that window covers the whole picture.
  const int windowBits = (stream[0] >> 4) + 8;
  if (windowBits < 15 && filteredSize > size_t{1} << windowBits) return false;

  // As libpng is asked to, the zlib checksum is not recomputed: the chunk CRCs guard the same
  // bytes. The stream must end just before the checksum, as one that goes on or stops short is
  // left to libpng.
  thread_local const std::unique_ptr<libdeflate_decompressor, DecompressorFree> inflater(
      libdeflate_alloc_decompressor());
  if (!inflater) return false;
  std::vector<uint8_t> pixels;
  pixels.reserve(filteredSize);
  PrefaultForWriting(pixels.data(), filteredSize);
  pixels.resize(filteredSize);
  size_t consumed = 0;
  if (libdeflate_deflate_decompress_ex(inflater.get(), stream + 2, streamSize - 6, pixels.data(), filteredSize,
                                       &consumed, nullptr) != LIBDEFLATE_SUCCESS ||
      consumed != streamSize - 6)
    return false;

  // Each row moves down onto the rows before it, one filter byte closer per row.
  for (size_t row = 0; row < height; ++row) {
    const uint8_t* in = pixels.data() + row * (rowSize + 1);
    uint8_t* out = pixels.data() + row * rowSize;
    if (!Unfilter(in[0], in + 1, out, row == 0 ? nullptr : out - rowSize, rowSize)) return false;
  }
  pixels.resize(rowSize * height);
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.rgba = std::move(pixels);
  return true;
}

}  // namespace Engine
