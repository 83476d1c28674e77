#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math_types.h"

namespace Engine {
struct Sprite;
}

namespace QuarnHalvane::ColonyScene {

// A picture of the ground view, as loaded from the authored data folder. Its pixels are
// decoded when it is first drawn, or its painted parts first asked for, not as it loads.
class ColonyPicture {
 public:
  std::shared_ptr<const Engine::Sprite> sprite;
  int maskSize = 0;

  // The rectangle of its painted pixels, 0..1 from the left and bottom edges.
  Engine::Rect PaintedRect() const;
  // maskSize × maskSize cells over the whole picture, rows from the bottom; non-zero where
  // painted. Empty when the pixels do not decode.
  const std::vector<uint8_t>& Mask() const;

 private:
  void Measure() const;

  mutable bool measured = false;
  mutable Engine::Rect paintedRect{0, 0, 1, 1};
  mutable std::vector<uint8_t> mask;
};

class ColonyPictures {
 public:
  static constexpr int MaskSize = 64;

  // Whether an id may become part of a resource path: letters, digits, "_" and "-" only.
  static bool IsSafeId(std::string_view id);
  // Whether a picture path is ids joined by "/".
  static bool IsSafePath(std::string_view path);

  // "ColonyIllustrations187/CommandCenter" is data/ColonyIllustrations187/CommandCenter.png.
  // Null when the path is refused (logged, nothing opened), the file is missing or is no PNG
  // file. Each file is read once per assets folder and kept, misses included.
  static std::shared_ptr<const ColonyPicture> Load(std::string_view path);
  // Forgets every kept picture, so the next start decodes as a cold process would.
  static void ClearCache();

  // The painted rectangle and the mask of RGBA pixels (rows from the top down): a cell is
  // painted when a pixel in it is at least half opaque.
  static Engine::Rect PaintedRect(int width, int height, const std::vector<uint8_t>& rgba);
  static std::vector<uint8_t> Mask(int width, int height, const std::vector<uint8_t>& rgba, int size);
};

}  // namespace QuarnHalvane::ColonyScene
