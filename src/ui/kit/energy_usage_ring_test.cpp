/*
 * Checks the ring's mesh directly, first the colour of each segment for a range of shares and then
 * the geometry at known angles.
 */
#include "ui/kit/energy_usage_ring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_tree.h"

namespace QuarnHalvane::UI {
namespace {

// A segment counts once the share passes its start: 0.991 gives 99.1, so segment 99 is lit and all
// 100 are used, while 0.99 stops at 99.
TEST(EnergyUsageRingTest, TheUsedShareFillsWholeSegmentsFromTheTop) {
  const Engine::Color tint{1, 0.8f, 0.2f, 1};
  const struct {
    float usage;
    float fraction;
    int filled;
  } cases[] = {
      {0.5f, 0.5f, 50},
      {0.99f, 0.99f, 99},
      {0.991f, 0.991f, 100},
      {0.0f, 0.0f, 0},
      {0.001f, 0.001f, 1},
      {-2.0f, 0.0f, 0},
      {7.0f, 1.0f, 100},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0},
      {std::numeric_limits<float>::infinity(), 1.0f, 100},
  };
  Testing::UiTree ui{{200, 200}};
  auto* ring = ui.AddSized("Ring", {100, 100}).GetGameObject().AddComponent<EnergyUsageRing>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.usage);
    ring->SetUsage(c.usage, tint);
    EXPECT_EQ(ring->Fraction(), c.fraction);
    EXPECT_EQ(ring->GetColor(), tint);
    const auto& vertices = ring->Mesh().vertices;
    ASSERT_EQ(vertices.size(), EnergyUsageRing::Segments * 4u);
    // Four vertices belong to a segment, so i * 4 is its first; one colour sample per segment is
    // enough to count them.
    for (int i = 0; i < EnergyUsageRing::Segments; ++i)
      EXPECT_EQ(vertices[i * 4].color, i < c.filled ? tint : EnergyUsageRing::Track) << "segment " << i;
  }
}

TEST(EnergyUsageRingTest, SegmentsRunClockwiseFromTwelveOClockFiveUnitsThick) {
  Engine::UI::VertexHelper vertices;
  // The shorter side, 80, sets the outer radius to 40 and the inner to 35; the longer one just
  // centres the ring at x = 60.
  EnergyUsageRing::Draw(vertices, {0, 0, 120, 80}, 0.25f, Engine::Color::White());
  const auto& all = vertices.Mesh().vertices;
  const Engine::Vector2 centre{60, 40};
  // Segment 0: outer start, outer end, inner end, inner start.
  EXPECT_NEAR(all[0].position.x, centre.x, 1e-4);
  EXPECT_NEAR(all[0].position.y, centre.y + 40, 1e-4);
  EXPECT_NEAR(all[3].position.y, centre.y + 35, 1e-4);
  EXPECT_GT(all[1].position.x, centre.x);  // the next step is to the right: clockwise
  // A quarter of the way round is 3 o'clock.
  EXPECT_NEAR(all[25 * 4].position.x, centre.x + 40, 1e-3);
  EXPECT_NEAR(all[25 * 4].position.y, centre.y, 1e-3);
  // The last segment closes the ring at the top.
  EXPECT_NEAR(all[99 * 4 + 1].position.x, centre.x, 1e-3);
  EXPECT_NEAR(all[99 * 4 + 1].position.y, centre.y + 40, 1e-3);
}

}  // namespace
}  // namespace QuarnHalvane::UI
