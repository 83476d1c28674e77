#include "engine/math/math_types.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(RectTest, IntersectionNarrowsAndNeverTurnsNegative) {
  struct Case {
    Rect a;
    Rect b;
    Rect expected;
  };
  const Case cases[] = {
      {Rect(0, 0, 10, 10), Rect(5, 5, 10, 10), Rect(5, 5, 5, 5)},
      {Rect(0, 0, 10, 10), Rect(2, 3, 4, 5), Rect(2, 3, 4, 5)},
      // Sharing an edge: zero width on that edge.
      {Rect(0, 0, 10, 10), Rect(10, 0, 5, 10), Rect(10, 0, 0, 10)},
      // Apart: zero size at the overlap's lower corner, whichever side comes first.
      {Rect(0, 0, 10, 10), Rect(20, 30, 5, 5), Rect(20, 30, 0, 0)},
      {Rect(20, 30, 5, 5), Rect(0, 0, 10, 10), Rect(20, 30, 0, 0)},
      {Rect(-5, -5, 10, 10), Rect(0, 0, 10, 10), Rect(0, 0, 5, 5)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.Intersection(c.b), c.expected) << c.a.x << "," << c.a.y << " with " << c.b.x << "," << c.b.y;
    EXPECT_GE(c.a.Intersection(c.b).width, 0);
    EXPECT_GE(c.a.Intersection(c.b).height, 0);
  }
}

}  // namespace
}  // namespace Engine
