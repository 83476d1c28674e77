/*
 * Reads the reference from the source tree and walks both pictures pixel by pixel, turning every
 * way of not matching into text, so a caller needs only one check for an empty string.
 */
#include "testing/reference_picture.h"

#include <fmt/format.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/render/png_reader.h"

namespace QuarnHalvane::Testing {

std::string DifferenceFromReference(const Engine::Image& picture, std::string_view referencePath, int tolerance) {
  const std::filesystem::path path = std::filesystem::path(QUARN_SOURCE_DIR) / referencePath;
  const Engine::PngReadResult reference = Engine::ReadPng(path.string());
  if (!reference.ok) return "no reference picture: " + reference.error;
  // Must come before the loop, which uses the drawn picture's size to index both.
  if (picture.width != reference.image.width || picture.height != reference.image.height) {
    return fmt::format("the picture is {} × {}, the reference {} × {}", picture.width, picture.height,
                       reference.image.width, reference.image.height);
  }
  int differing = 0;
  int worst = 0;
  int firstX = -1, firstRow = -1;
  for (int row = 0; row < picture.height; ++row)
    for (int x = 0; x < picture.width; ++x) {
      const Engine::Color32 a = picture.At(x, row);
      const Engine::Color32 b = reference.image.At(x, row);
      // The largest channel difference decides: (10, 20, 30, 255) against (12, 20, 29, 255) gives
      // 2, which fails a tolerance of 1.
      const int step = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
      worst = std::max(worst, step);
      if (step <= tolerance) continue;
      // True only for the first differing pixel, whose place is kept.
      if (differing++ == 0) {
        firstX = x;
        firstRow = row;
      }
    }
  if (differing == 0) return {};
  return fmt::format("{} pixels differ by more than {} (at most {}); the first at column {}, row {} from the top",
                     differing, tolerance, worst, firstX, firstRow);
}

}  // namespace QuarnHalvane::Testing
