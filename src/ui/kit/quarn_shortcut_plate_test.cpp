/*
 * Pins the plate's geometry and vertex output: corner points of the outline, shading and vertex
 * order of the drawn mesh, and the size below which nothing is drawn.
 */
#include "ui/kit/quarn_shortcut_plate.h"

#include <gtest/gtest.h>

namespace QuarnHalvane::UI {
namespace {

TEST(QuarnShortcutPlateTest, OutlineChamfersTwoCornersAndBevelsTheOthers) {
  // The rectangle spans x 10 to 110 and y 20 to 60, so the top-right chamfer runs from (110 - 6,
  // 60) to (110, 60 - 6).
  const auto outline = QuarnShortcutPlate::Outline({10, 20, 100, 40});
  EXPECT_EQ(outline[0], Engine::Vector2(13, 60));
  EXPECT_EQ(outline[1], Engine::Vector2(104, 60));
  EXPECT_EQ(outline[2], Engine::Vector2(110, 54));
  EXPECT_EQ(outline[6], Engine::Vector2(16, 20));
  EXPECT_EQ(outline[7], Engine::Vector2(10, 26));
}

TEST(QuarnShortcutPlateTest, FillIsDarkerAndMoreOpaqueAtTheBottom) {
  Engine::UI::VertexHelper vertices;
  QuarnShortcutPlate::Draw(vertices, {0, 0, 100, 40});
  const auto& all = vertices.Mesh().vertices;
  // Fan (1 + 10), ten border quads, two accent lines, the glint.
  ASSERT_EQ(all.size(), 11u + 10 * 4 + 2 * 4 + 4);
  EXPECT_NEAR(all[1].color.a, 0.6f - 0.16f, 1e-6);  // top-left point, f = 1
  EXPECT_NEAR(all[6].color.a, 0.6f, 1e-6);          // bottom point, f = 0
  EXPECT_NEAR(all[6].color.r, 0.025f, 1e-6);
  // The glint is written last, so its first vertex is fourth from the end.
  EXPECT_EQ(all[all.size() - 4].position, Engine::Vector2(50, 40));
  // That is 10 + 20 + 4 + 2 = 36 triangles, or 108 indices.
  EXPECT_EQ(vertices.IndexCount(), (10u + 10 * 2 + 2 * 2 + 2) * 3);
}

TEST(QuarnShortcutPlateTest, SmallRectanglesDrawNothing) {
  for (Engine::Rect rect : {Engine::Rect{0, 0, 15.9f, 40}, Engine::Rect{0, 0, 40, 15.9f}}) {
    Engine::UI::VertexHelper vertices;
    QuarnShortcutPlate::Draw(vertices, rect);
    EXPECT_EQ(vertices.VertexCount(), 0u);
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
