/*
 * Checks the shadow and outline effects on hand-made quads, without a font or an atlas. One test
 * covers the order of meshes across textures, the other the order of copies and indices inside a
 * single mesh.
 */
#include "engine/render/text_mesh.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(TextEffectsTest, ShadowCopiesGoUnderEveryTextureOfTheText) {
  std::vector<Mesh> meshes(2);
  meshes[0].texture = 1;
  meshes[0].AddQuad(Rect(0, 0, 2, 2), Rect(0, 0, 1, 1), Color(1, 1, 1, 0.5f));
  meshes[1].texture = 2;
  meshes[1].AddQuad(Rect(4, 0, 2, 2), Rect(0, 0, 1, 1), Color(1, 0, 0, 1));
  // Two originals become four meshes: both shadows, then both originals. The shadow alphas are 0.8
  // × 0.5 = 0.4 and 0.8 × 1 = 0.8.
  ApplyShadow(meshes, Vector2(1, -1), Color(0, 0, 0, 0.8f));
  ASSERT_EQ(meshes.size(), 4u);
  EXPECT_EQ(meshes[0].texture, 1u);
  EXPECT_EQ(meshes[1].texture, 2u);
  EXPECT_EQ(meshes[0].vertices[0].position, Vector2(1, -1));
  EXPECT_FLOAT_EQ(meshes[0].vertices[0].color.a, 0.4f) << "the effect fades with the text";
  EXPECT_EQ(meshes[1].vertices[0].color, Color(0, 0, 0, 0.8f));
  EXPECT_EQ(meshes[2].vertices[0].position, Vector2(0, 0)) << "originals after all copies";
  EXPECT_EQ(meshes[3].vertices[0].color, Color(1, 0, 0, 1));
  EXPECT_EQ(meshes[2].indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
}

TEST(TextEffectsTest, OutlineIsFourCopiesWithTheirOwnIndices) {
  Mesh mesh;
  mesh.AddQuad(Rect(10, 10, 2, 2), Rect(0, 0, 1, 1), Color::White());
  ApplyOutline(mesh, Vector2(1, 2), Color(0, 0, 1, 1), false);
  // Four copies and the original make five quads, with 4 vertices and 6 indices each.
  ASSERT_EQ(mesh.vertices.size(), 20u);
  ASSERT_EQ(mesh.indices.size(), 30u);
  // The first corner of each quad in drawing order; the unmoved original comes last, so it lies on
  // top.
  const Vector2 expected[] = {{11, 12}, {11, 8}, {9, 12}, {9, 8}, {10, 10}};
  for (int copy = 0; copy < 5; ++copy) {
    EXPECT_EQ(mesh.vertices[static_cast<size_t>(copy) * 4].position, expected[copy]) << copy;
    EXPECT_EQ(mesh.indices[static_cast<size_t>(copy) * 6], copy * 4);
  }
  EXPECT_EQ(mesh.vertices[16].color, Color::White());
  EXPECT_EQ(mesh.vertices[0].color, Color(0, 0, 1, 1));
}

}  // namespace
}  // namespace Engine
