/*
 * Checks the stage's mesh by calling Draw on a bare VertexHelper and measuring the vertices ring
 * by ring against worked-out radii and alphas.
 */
#include "ui/kit/resource_facility_stage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace QuarnHalvane::UI {
namespace {

TEST(ResourceFacilityStageTest, ThreeFaintEllipsesNarrowingInwardsAroundAQuarterUp) {
  Engine::UI::VertexHelper vertices;
  const Engine::Color cyan{0.3f, 0.8f, 1, 1};
  ResourceFacilityStage::Draw(vertices, {10, 20, 200, 100}, cyan);
  const auto& all = vertices.Mesh().vertices;
  const size_t perRing = ResourceFacilityStage::Strokes * 4;
  ASSERT_EQ(all.size(), ResourceFacilityStage::Rings * perRing);
  // For this rectangle x is 10 + 200 / 2 and y is 20 + 0.26 × 100; the radii are 200 × 0.39, 0.345
  // and 0.30.
  const Engine::Vector2 centre{110, 46};
  const float radii[] = {78, 69, 60};
  const float alphas[] = {0.24f, 0.185f, 0.13f};
  for (int ring = 0; ring < ResourceFacilityStage::Rings; ++ring) {
    SCOPED_TRACE(ring);
    float right = -1e9f, top = -1e9f;
    // Each ring fills 64 × 4 consecutive vertices, so ring 1 takes 256 to 511.
    for (size_t k = ring * perRing; k < (ring + 1) * perRing; ++k) {
      EXPECT_NEAR(all[k].color.a, alphas[ring], 1e-6);
      EXPECT_EQ(all[k].color.r, cyan.r);
      right = std::max(right, all[k].position.x - centre.x);
      top = std::max(top, all[k].position.y - centre.y);
    }
    // The outline is 1.1 wide around an ellipse a quarter as high as it is wide.
    EXPECT_NEAR(right, radii[ring] + 0.55f, 0.05f);
    EXPECT_NEAR(top, radii[ring] / 4 + 0.55f, 0.05f);
  }
  // The first stroke starts at the right-hand end, 1.1 across.
  EXPECT_NEAR(std::hypot(all[1].position.x - all[0].position.x, all[1].position.y - all[0].position.y), 1.1f, 1e-4);
  // Corners 0 and 1 lie half a stroke to either side of the ellipse's point at angle 0, so their
  // midpoint is that point.
  EXPECT_NEAR((all[0].position.x + all[1].position.x) / 2, centre.x + 78, 1e-4);
}

}  // namespace
}  // namespace QuarnHalvane::UI
