/*
 * Checks the guide frame at two levels. The first two tests call the static Draw with chosen
 * rectangles and times and compare the raw vertices, relying on the order in which Draw emits its
 * quads. The last one puts the component into a UI tree and steps frames, to see that the clock
 * and the arrow flag reach the mesh.
 */
#include "ui/kit/tutorial_target_graphic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "testing/frame_driver.h"
#include "testing/ui_tree.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Rect;

// The corners of quad i of a mesh drawn as quads: its smallest and largest x and y.
Rect QuadBounds(const Engine::UI::UIMesh& mesh, size_t quad) {
  // The bounds start inverted, so the first vertex replaces all four.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  // Quads share no vertices: quad 2, for example, owns vertices 8 to 11.
  for (size_t k = quad * 4; k < quad * 4 + 4; ++k) {
    x0 = std::min(x0, mesh.vertices[k].position.x);
    x1 = std::max(x1, mesh.vertices[k].position.x);
    y0 = std::min(y0, mesh.vertices[k].position.y);
    y1 = std::max(y1, mesh.vertices[k].position.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

TEST(TutorialTargetGraphicTest, FourBracketsOfTwoArmsWithTheArmCappedAtSeventeen) {
  const struct {
    Rect rect;
    float arm;
  } cases[] = {
      {{-47, -39, 94, 78}, 17},    // the world marker: 0.3 h = 23.4, capped
      {{-50, -15, 100, 30}, 9},    // a dock button: 0.3 h
      {{0, 0, 60, 56.6667f}, 17},  // exactly at the cap
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rect.height);
    Engine::UI::VertexHelper vertices;
    TutorialTargetGraphic::Draw(vertices, c.rect, false, 0);
    const Engine::UI::UIMesh& mesh = vertices.Mesh();
    // Eight arms of four vertices and two triangles each make 32 vertices and 48 indices.
    ASSERT_EQ(mesh.vertices.size(), 8u * 4);
    ASSERT_EQ(mesh.indices.size(), 8u * 6);
    const float l = c.rect.x, b = c.rect.y, r = c.rect.x + c.rect.width, t = c.rect.y + c.rect.height;
    const float th = TutorialTargetGraphic::Thickness;
    // Listed in Draw's order, horizontal arms before vertical ones, because the loop below pairs
    // them with the quads by index.
    const Rect expected[] = {
        {l, b, c.arm, th}, {r - c.arm, b, c.arm, th}, {l, t - th, c.arm, th},    {r - c.arm, t - th, c.arm, th},
        {l, b, th, c.arm}, {r - th, b, th, c.arm},    {l, t - c.arm, th, c.arm}, {r - th, t - c.arm, th, c.arm},
    };
    for (size_t q = 0; q < 8; ++q) {
      SCOPED_TRACE(q);
      const Rect got = QuadBounds(mesh, q);
      EXPECT_NEAR(got.x, expected[q].x, 1e-3);
      EXPECT_NEAR(got.y, expected[q].y, 1e-3);
      EXPECT_NEAR(got.width, expected[q].width, 1e-3);
      EXPECT_NEAR(got.height, expected[q].height, 1e-3);
      // Lower-left, upper-left, upper-right, lower-right.
      EXPECT_EQ(mesh.vertices[q * 4].position.x, mesh.vertices[q * 4 + 1].position.x);
      // Bounds alone would not notice a changed corner order, so the first three corners are
      // compared directly.
      EXPECT_LT(mesh.vertices[q * 4].position.y, mesh.vertices[q * 4 + 1].position.y);
      EXPECT_LT(mesh.vertices[q * 4 + 1].position.x, mesh.vertices[q * 4 + 2].position.x);
    }
  }
}

TEST(TutorialTargetGraphicTest, TheFramePulsesAndTheArrowBobsOverTheCentreLine) {
  const Rect rect{-47, -39, 94, 78};
  // The sine of 4t is 0, 1, -1 and about -0.76 at these times, which covers the middle, both
  // extremes and an ordinary point of the pulse.
  for (double t : {0.0, std::numbers::pi / 8, 3 * std::numbers::pi / 8, 1.0}) {
    SCOPED_TRACE(t);
    Engine::UI::VertexHelper vertices;
    TutorialTargetGraphic::Draw(vertices, rect, true, t);
    const Engine::UI::UIMesh& mesh = vertices.Mesh();
    ASSERT_EQ(mesh.vertices.size(), 8u * 4 + 3);
    ASSERT_EQ(mesh.indices.size(), 8u * 6 + 3);
    const float alpha = static_cast<float>(0.7 + 0.3 * std::sin(4 * t));
    for (const Engine::UI::UIVertex& vertex : mesh.vertices) {
      EXPECT_FLOAT_EQ(vertex.color.a, alpha);
      EXPECT_FLOAT_EQ(vertex.color.g, 0.79f);
      EXPECT_EQ(vertex.uv.x, 0);
      EXPECT_EQ(vertex.uv.y, 0);
    }
    // The rectangle's top edge is at -39 + 78 = 39. The point of the arrow is 9 below this height
    // and its base 2 above it.
    const float e = 39 + 13 + 3 * static_cast<float>(std::sin(4 * t));
    // Vertices 0 to 31 belong to the brackets, so the arrow starts at 32 with its point, followed
    // by the left and right base corners.
    const auto& tip = mesh.vertices[32].position;
    EXPECT_NEAR(tip.x, 0, 1e-4);
    EXPECT_NEAR(tip.y, e - 9, 1e-4);
    EXPECT_NEAR(mesh.vertices[33].position.x, -10, 1e-4);
    EXPECT_NEAR(mesh.vertices[34].position.x, 10, 1e-4);
    EXPECT_NEAR(mesh.vertices[34].position.y, e + 2, 1e-4);
  }
  // The extremes as plain numbers, independent of the formula repeated above: 0.7 + 0.3 and 0.7 -
  // 0.3.
  EXPECT_FLOAT_EQ(TutorialTargetGraphic::Pulse(std::numbers::pi / 8), 1.0f);
  EXPECT_FLOAT_EQ(TutorialTargetGraphic::Pulse(3 * std::numbers::pi / 8), 0.4f);
}

TEST(TutorialTargetGraphicTest, ItRebuildsEveryFrameAndCatchesNoPointer) {
  Testing::UiTree ui{{200, 200}};
  Testing::FrameDriver& frames = ui.Frames();
  auto* graphic = ui.AddSized("Marker", {94, 78}).GetGameObject().AddComponent<TutorialTargetGraphic>();
  EXPECT_FALSE(graphic->RaycastTarget());
  EXPECT_TRUE(graphic->Arrow());
  // 32 bracket vertices plus 3 for the arrow, which is on by default.
  EXPECT_EQ(graphic->Mesh().vertices.size(), 35u);
  frames.Step(0.1);
  // LateUpdate has marked the mesh during the step, although nothing on the graphic was changed.
  EXPECT_TRUE(graphic->VerticesDirty());
  const float before = graphic->Mesh().vertices[0].color.a;
  frames.Step(0.2);
  EXPECT_NE(graphic->Mesh().vertices[0].color.a, before);
  graphic->SetArrow(false);
  // No frame is stepped after SetArrow, so reading the mesh must itself bring it up to date.
  EXPECT_EQ(graphic->Mesh().vertices.size(), 32u);
}

}  // namespace
}  // namespace QuarnHalvane::UI
