/*
 * Checks the index wrapping of the pictures and the repair of the scale range, each with a table
 * of cases.
 */
#include "core/decoration_set.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/render/sprite_mesh.h"

namespace QuarnHalvane::Core {
namespace {

TEST(DecorationSetTest, SpriteAtWrapsAnyIndexIntoThePictures) {
  DecorationSet set;
  EXPECT_FALSE(set.HasSprites());
  // Without pictures the count is 0, so these pass only because the empty check comes before the
  // modulo.
  EXPECT_EQ(set.SpriteAt(0), nullptr);
  EXPECT_EQ(set.SpriteAt(-1), nullptr);

  auto a = std::make_shared<Engine::Sprite>();
  auto b = std::make_shared<Engine::Sprite>();
  auto c = std::make_shared<Engine::Sprite>();
  set.sprites = {a, b, c};
  EXPECT_TRUE(set.HasSprites());
  // Covers indexes inside the range, past its end and below zero; the two int32_t limits show that
  // the sum does not overflow.
  const std::pair<int32_t, std::shared_ptr<Engine::Sprite>> cases[] = {
      {0, a},
      {2, c},
      {3, a},
      {7, b},
      {-1, c},
      {-3, a},
      {-4, c},
      {std::numeric_limits<int32_t>::max(), b},  // 2147483647 = 3 * 715827882 + 1
      {std::numeric_limits<int32_t>::min(), b},  // -2147483648 = 3 * -715827883 + 1
  };
  for (const auto& [index, expected] : cases) EXPECT_EQ(set.SpriteAt(index), expected) << index;
}

TEST(DecorationSetTest, AuthoringRulesKeepTheScaleRangePositiveAndOrdered) {
  struct Case {
    float smallest, largest, wantSmallest, wantLargest;
  };
  // In order: a valid range left alone, a zero smallest scale, a range where both ends need
  // raising, and a reversed range whose largest scale is lifted to 1.5.
  const Case cases[] = {
      {0.7f, 1.3f, 0.7f, 1.3f},
      {0.0f, 1.3f, 0.1f, 1.3f},
      {-2.0f, 0.05f, 0.1f, 0.1f},
      {1.5f, 1.0f, 1.5f, 1.5f},
  };
  for (const Case& c : cases) {
    DecorationSet set;
    set.scaleRange = {c.smallest, c.largest};
    set.ApplyAuthoringRules();
    EXPECT_FLOAT_EQ(set.scaleRange.x, c.wantSmallest) << c.smallest << ".." << c.largest;
    EXPECT_FLOAT_EQ(set.scaleRange.y, c.wantLargest) << c.smallest << ".." << c.largest;
  }
}

}  // namespace
}  // namespace QuarnHalvane::Core
