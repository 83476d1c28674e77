/*
 * Loads pictures from the asset folder and derives from their alpha the painted rectangle and the
 * coarse mask used for taps. Load checks the path, then answers from a cache or has Decode
 * register the PNG as a texture. The pixels are looked at later, when PaintedRect or Mask is first
 * asked for and Measure computes both together.
 */
#include "colony_scene/colony_pictures.h"

#include <algorithm>
#include <map>

#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "engine/render/sprite_mesh.h"
#include "engine/ui/pixel_texture.h"

namespace QuarnHalvane::ColonyScene {

namespace {

// Shared by PaintedRect and Mask, so that both agree on which pixels count; alpha 127 is still
// transparent.
constexpr uint8_t PaintedAlpha = 128;

std::map<std::string, std::shared_ptr<const ColonyPicture>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const ColonyPicture>, std::less<>> cache;
  return cache;
}

std::shared_ptr<const ColonyPicture> Decode(const std::string& path) {
  Engine::FileReadResult bytes = Engine::Assets::ReadInside(Engine::Assets::Root(), path + ".png");
  if (bytes.NotFound()) return nullptr;
  if (!bytes.ok) {
    Engine::Log::Warning("[ColonyPictures] " + bytes.error);
    return nullptr;
  }
  Engine::UI::PixelTexture texture;
  texture.name = path;
  texture.readable = false;
  // Kept as its file until first drawn: the ground view is built before the save is read, and
  // its pixels need not be beside the save's.
  if (const std::string error = Engine::UI::TakePngFile(texture, std::move(bytes.bytes)); !error.empty()) {
    Engine::Log::Warning("[ColonyPictures] " + error);
    return nullptr;
  }
  // Read now because the texture is moved into PixelTextures below.
  const auto width = static_cast<float>(texture.width);
  const auto height = static_cast<float>(texture.height);
  auto picture = std::make_shared<ColonyPicture>();
  picture->maskSize = ColonyPictures::MaskSize;
  auto sprite = std::make_shared<Engine::Sprite>();
  sprite->texture = Engine::UI::PixelTextures::Add(std::move(texture));
  sprite->textureSize = {width, height};
  sprite->rect = {0, 0, width, height};
  picture->sprite = std::move(sprite);
  return picture;
}

}  // namespace

void ColonyPicture::Measure() const {
  if (measured) return;
  // Set before the texture is looked up, so a picture whose texture is not found is not tried
  // again and keeps its initial rectangle and mask.
  measured = true;
  const Engine::UI::PixelTexture* pixels = sprite ? Engine::UI::PixelTextures::Find(sprite->texture) : nullptr;
  if (!pixels) return;
  paintedRect = ColonyPictures::PaintedRect(pixels->width, pixels->height, pixels->rgba);
  mask = ColonyPictures::Mask(pixels->width, pixels->height, pixels->rgba, maskSize);
}

Engine::Rect ColonyPicture::PaintedRect() const {
  Measure();
  return paintedRect;
}

const std::vector<uint8_t>& ColonyPicture::Mask() const {
  Measure();
  return mask;
}

// Compares plain ASCII ranges, so the locale has no influence and accented letters are refused, as
// are dots and slashes.
bool ColonyPictures::IsSafeId(std::string_view id) {
  if (id.empty()) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// Each part between slashes must pass IsSafeId, which also refuses empty parts and "..". For "a/"
// the search ends with an empty last part, so the path fails, as do "/a" and "a//b".
bool ColonyPictures::IsSafePath(std::string_view path) {
  if (path.empty()) return false;
  size_t start = 0;
  for (;;) {
    const size_t slash = path.find('/', start);
    if (!IsSafeId(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start)))
      return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

// Pictures still held elsewhere live on through their shared_ptr; the next Load decodes a new one.
void ColonyPictures::ClearCache() { Cache().clear(); }

std::shared_ptr<const ColonyPicture> ColonyPictures::Load(std::string_view path) {
  if (!IsSafePath(path)) {
    Engine::Log::Warning("[ColonyPictures] Refusing the picture path '" + std::string(path) +
                         "': only letters, digits, '_' and '-' between '/' are allowed.");
    return nullptr;
  }
  // The root is part of the key, so changing the asset folder does not bring back pictures of the
  // former one. The line break cannot occur in a checked path.
  const std::string key = Engine::Assets::Root().string() + '\n' + std::string(path);
  auto& cache = Cache();
  if (auto found = cache.find(key); found != cache.end()) return found->second;
  auto picture = Decode(std::string(path));
  // A null result is stored too, so a missing or broken file is not opened, or warned about, again
  // until ClearCache.
  cache.emplace(key, picture);
  return picture;
}

Engine::Rect ColonyPictures::PaintedRect(int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return {0, 0, 1, 1};
  // The bounds start inside out, so the first painted row sets all four, and right stays -1 when
  // nothing is painted.
  int left = width, right = -1, top = height, bottom = -1;
  for (int row = 0; row < height; ++row) {
    const uint8_t* alpha = rgba.data() + static_cast<size_t>(row) * static_cast<size_t>(width) * 4 + 3;
    const auto painted = [alpha](int x) { return alpha[static_cast<size_t>(x) * 4] >= PaintedAlpha; };
    // A row's painted span reaches from its first painted pixel to its last: the pixels between
    // them cannot widen the rectangle.
    int first = 0;
    while (first < width && !painted(first)) ++first;
    if (first == width) continue;
    // Needs no lower bound, since the painted pixel at first stops it.
    int last = width - 1;
    while (!painted(last)) --last;
    left = std::min(left, first);
    right = std::max(right, last);
    top = std::min(top, row);
    bottom = std::max(bottom, row);
  }
  if (right < 0) return {0, 0, 1, 1};
  // For a 4 × 4 picture painted in columns 1 to 2 of its top two rows, x runs from 1/4 to 3/4 and
  // y from (4 - 1 - 1)/4 = 0.5 to 1. The + 1 on the right takes in the last column's full width.
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  // Rows count from the top in the pixels and from the bottom in the rectangle.
  return Engine::Rect::MinMaxRect(static_cast<float>(left) / w, static_cast<float>(height - 1 - bottom) / h,
                                  static_cast<float>(right + 1) / w, static_cast<float>(height - top) / h);
}

// A cell becomes 1 as soon as one pixel in it is painted, so thin details stay tappable. Unusable
// sizes or too few bytes give an empty mask.
std::vector<uint8_t> ColonyPictures::Mask(int width, int height, const std::vector<uint8_t>& rgba, int size) {
  std::vector<uint8_t> mask;
  if (size <= 0 || width <= 0 || height <= 0 ||
      rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return mask;
  mask.assign(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
  // The columns' runs of one cell each, found once rather than per pixel.
  struct Run {
    int cell, begin, end;
  };
  std::vector<Run> runs;
  for (int x = 0; x < width; ++x) {
    // With 4 columns and size 2, columns 0 and 1 fall in cell 0 and columns 2 and 3 in cell 1,
    // giving the runs [0, 2) and [2, 4).
    const int cell = std::min(size - 1, x * size / width);
    if (runs.empty() || runs.back().cell != cell) runs.push_back({cell, x, x});
    runs.back().end = x + 1;
  }
  for (int row = 0; row < height; ++row) {
    // Flips the rows, as the mask counts from the bottom: with height 4 and size 2, pixel row 0
    // gives 3 × 2 / 4 = 1, the upper mask row, and pixel row 3 gives 0.
    const int r = std::min(size - 1, (height - 1 - row) * size / height);
    uint8_t* cellRow = mask.data() + static_cast<size_t>(r) * static_cast<size_t>(size);
    const uint8_t* alpha = rgba.data() + static_cast<size_t>(row) * static_cast<size_t>(width) * 4 + 3;
    // A cell found painted needs none of its other pixels: most of a picture's painted pixels
    // are never read.
    for (const Run& run : runs) {
      if (cellRow[run.cell]) continue;
      for (int x = run.begin; x < run.end; ++x)
        if (alpha[static_cast<size_t>(x) * 4] >= PaintedAlpha) {
          cellRow[run.cell] = 1;
          break;
        }
    }
  }
  return mask;
}

}  // namespace QuarnHalvane::ColonyScene
