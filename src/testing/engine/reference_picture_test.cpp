/*
 * Feeds altered copies of the reference picture itself back into the comparison and checks the
 * verdict on each, so the expected answer depends only on the alteration and not on any drawing
 * code.
 */
#include "testing/reference_picture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/render/png_reader.h"

namespace QuarnHalvane::Testing {
namespace {

constexpr const char* kReference = "src/ui/kit/testdata/kit_window.png";

// The judge of the drawing path: a step of one per channel passes, anything more fails.
TEST(ReferencePictureTest, PassesOneStepPerChannelAndFailsMoreOrAnotherSize) {
  const Engine::PngReadResult read = Engine::ReadPng(std::string(QUARN_TEST_SOURCE_DIR) + "/" + kReference);
  ASSERT_TRUE(read.ok) << read.error;
  struct Case {
    const char* what;
    std::function<void(Engine::Image&)> change;
    bool matches;
  };
  // Four bytes make a pixel, so 4 * 200 + 2 is the third channel of pixel 200. Flipping the bit
  // worth 2 moves that byte by exactly two without wrapping: 255 becomes 253, 0 becomes 2.
  const std::vector<Case> cases = {
      {"unchanged", [](Engine::Image&) {}, true},
      {"one step up", [](Engine::Image& p) { p.rgba[4 * 100] = static_cast<uint8_t>(p.rgba[4 * 100] + 1); }, true},
      {"one step down in alpha", [](Engine::Image& p) { p.rgba[3] = static_cast<uint8_t>(p.rgba[3] - 1); }, true},
      {"two steps", [](Engine::Image& p) { p.rgba[4 * 200 + 2] = static_cast<uint8_t>(p.rgba[4 * 200 + 2] ^ 2); },
       false},
      {"a row fewer",
       [](Engine::Image& p) {
         p.height -= 1;
         p.rgba.resize(p.rgba.size() - static_cast<size_t>(p.width) * 4);
       },
       false},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so changes do not add up.
    Engine::Image picture = read.image;
    c.change(picture);
    EXPECT_EQ(DifferenceFromReference(picture, kReference).empty(), c.matches) << c.what;
  }
  EXPECT_NE(DifferenceFromReference(read.image, "src/ui/kit/testdata/no_such_picture.png"), "");
}

}  // namespace
}  // namespace QuarnHalvane::Testing
