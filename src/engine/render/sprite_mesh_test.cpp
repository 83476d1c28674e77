/*
 * Checks the sprite meshes in two ways: by rebuilding rectangles from the vertices and comparing
 * them with hand-worked numbers, and by drawing one nine-slice mesh on an off-screen surface and
 * reading pixels back. Most cases start from one sprite whose four borders all differ, so that a
 * swapped side or axis shows up as a wrong number. The geometry cases need no renderer.
 */
#include "engine/render/sprite_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/surface.h"

namespace Engine {
namespace {

// One quad reduced to its two rectangles: where it is drawn and which part of the texture it
// shows.
struct Quad {
  Rect position;
  Rect uv;
};

// The quads of a mesh built from AddQuad: four vertices each, lower-left first.
std::vector<Quad> Quads(const Mesh& mesh) {
  std::vector<Quad> quads;
  // Vertices 0 and 2 of each group of four are opposite corners, which is enough to rebuild an
  // upright rectangle.
  for (size_t i = 0; i + 3 < mesh.vertices.size(); i += 4) {
    const Vertex& low = mesh.vertices[i];
    const Vertex& high = mesh.vertices[i + 2];
    quads.push_back(Quad{Rect::MinMaxRect(low.position.x, low.position.y, high.position.x, high.position.y),
                         Rect::MinMaxRect(low.uv.x, low.uv.y, high.uv.x, high.uv.y)});
  }
  return quads;
}

// A 40 × 20 texture whose sprite is the 32 × 16 pixels from (4, 2), with borders 8, 4, 6, 2.
Sprite PanelSprite() {
  Sprite sprite;
  sprite.texture = 7;
  sprite.textureSize = Vector2(40, 20);
  sprite.rect = Rect(4, 2, 32, 16);
  // The order is left, bottom, right, top. The sprite spans x 4 to 36 and y 2 to 18, so its inner
  // cuts lie at x 12 and 30 and at y 6 and 16.
  sprite.border = SpriteBorder{8, 4, 6, 2};
  return sprite;
}

TEST(SpriteMeshTest, SlicedCornersKeepTheirBorderSizeAndUvs) {
  Mesh mesh;
  AppendSlicedSpriteMesh(mesh, PanelSprite(), Rect(100, 50, 200, 80), Color(1, 0, 0, 1));
  EXPECT_EQ(mesh.texture, 7u);
  const std::vector<Quad> quads = Quads(mesh);
  ASSERT_EQ(quads.size(), 9u);
  // Nine quads of two triangles each: 9 × 6 = 54 indices.
  ASSERT_EQ(mesh.indices.size(), 54u);
  // Columns first, bottom row first.
  EXPECT_EQ(quads[0].position, Rect(100, 50, 8, 4)) << "lower-left corner";
  // The target ends at (300, 130); right border 6 and top border 2 put the inner corner at (294,
  // 128).
  EXPECT_EQ(quads[8].position, Rect::MinMaxRect(294, 128, 300, 130)) << "upper-right corner";
  EXPECT_EQ(quads[4].position, Rect::MinMaxRect(108, 54, 294, 128)) << "stretched centre";
  // UV edges are texture pixels over the 40 × 20 texture: the left column runs from 4 to 4 + 8 =
  // 12, the right one starts at 36 - 6 = 30.
  EXPECT_FLOAT_EQ(quads[0].uv.XMin(), 4.0f / 40);
  EXPECT_FLOAT_EQ(quads[0].uv.XMax(), 12.0f / 40);
  EXPECT_FLOAT_EQ(quads[0].uv.YMin(), 2.0f / 20);
  EXPECT_FLOAT_EQ(quads[0].uv.YMax(), 6.0f / 20);
  EXPECT_FLOAT_EQ(quads[8].uv.XMin(), 30.0f / 40);
  EXPECT_FLOAT_EQ(quads[8].uv.YMin(), 16.0f / 20);
  EXPECT_FLOAT_EQ(quads[8].uv.YMax(), 18.0f / 20);
  for (const Vertex& vertex : mesh.vertices) EXPECT_EQ(vertex.color, Color(1, 0, 0, 1));
}

// In the first case the factor is 0.5 on both axes: left 4 and right 3 meet at x 4, bottom 2 and
// top 1 meet at y 2, and four corner quads remain. In the last, 1.5 / 6 = 0.25 makes bottom 1 and
// top 0.5, which meet at y 1, while the width of 100 leaves left and right alone.
TEST(SpriteMeshTest, SlicedBordersShrinkInProportionInASmallRect) {
  struct Case {
    Rect target;
    float xSplit1, xSplit2, ySplit1, ySplit2;
  };
  // Borders: left 8, right 6 (14 together); bottom 4, top 2 (6 together).
  const Case cases[] = {
      {Rect(0, 0, 7, 3), 4, 4, 2, 2},        // half the borders on both axes: no middle left
      {Rect(0, 0, 14, 30), 8, 8, 4, 28},     // exactly the borders across; tall enough
      {Rect(0, 0, 100, 1.5f), 8, 94, 1, 1},  // only vertical borders shrink
  };
  for (const Case& c : cases) {
    Mesh mesh;
    AppendSlicedSpriteMesh(mesh, PanelSprite(), c.target, Color::White());
    // The bounds start inverted so that the first quad replaces them; their union has to equal the
    // target, which shows that shrinking leaves no uncovered strip at the outer edges.
    float xMin = 1e9f, xMax = -1e9f, yMin = 1e9f, yMax = -1e9f;
    for (const Quad& quad : Quads(mesh)) {
      EXPECT_GT(quad.position.width, 0);
      EXPECT_GT(quad.position.height, 0);
      EXPECT_GE(quad.position.XMin(), c.target.XMin());
      EXPECT_LE(quad.position.XMax(), c.target.XMax());
      xMin = std::min(xMin, quad.position.XMin());
      xMax = std::max(xMax, quad.position.XMax());
      yMin = std::min(yMin, quad.position.YMin());
      yMax = std::max(yMax, quad.position.YMax());
    }
    EXPECT_EQ(Rect::MinMaxRect(xMin, yMin, xMax, yMax), c.target);
    // Cells are added column by column from the bottom, and the corners have a size in every case
    // here, so the first quad is the lower-left corner and the last the upper-right one.
    const Quad first = Quads(mesh).front();
    EXPECT_FLOAT_EQ(first.position.XMax(), c.xSplit1) << c.target.width;
    EXPECT_FLOAT_EQ(first.position.YMax(), c.ySplit1) << c.target.height;
    const Quad last = Quads(mesh).back();
    EXPECT_FLOAT_EQ(last.position.XMin(), c.xSplit2) << c.target.width;
    EXPECT_FLOAT_EQ(last.position.YMin(), c.ySplit2) << c.target.height;
  }
}

TEST(SpriteMeshTest, SlicedBordersFollowPixelsPerUnitAndCanLeaveTheCentreOut) {
  Sprite sprite = PanelSprite();
  sprite.pixelsPerUnit = 200;  // two pixels per canvas unit: borders half as large
  SlicedSpriteOptions options;
  options.fillCenter = false;
  Mesh mesh;
  AppendSlicedSpriteMesh(mesh, sprite, Rect(0, 0, 50, 50), Color::White(), options);
  const std::vector<Quad> quads = Quads(mesh);
  ASSERT_EQ(quads.size(), 8u);
  EXPECT_EQ(quads[0].position, Rect(0, 0, 4, 2));
  // Halved borders are left 4, bottom 2, right 3 and top 1, so in 50 × 50 the centre would run
  // from (4, 2) to (47, 49).
  for (const Quad& quad : quads) EXPECT_NE(quad.position, Rect::MinMaxRect(4, 2, 47, 49)) << "no centre";
}

TEST(SpriteMeshTest, SimpleAndPreserveAspect) {
  Sprite sprite = PanelSprite();  // 32 × 16: twice as wide as high
  Mesh mesh;
  // The three calls append to one mesh, so quads 0, 1 and 2 below follow the order of the calls.
  AppendSimpleSpriteMesh(mesh, &sprite, Rect(0, 0, 100, 100), Color::White(), true);
  AppendSimpleSpriteMesh(mesh, &sprite, Rect(0, 0, 100, 100), Color::White(), true, Vector2(0, 0));
  AppendSimpleSpriteMesh(mesh, &sprite, Rect(0, 0, 10, 100), Color::White(), false);
  const std::vector<Quad> quads = Quads(mesh);
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].position, Rect(0, 25, 100, 50)) << "centred";
  EXPECT_EQ(quads[1].position, Rect(0, 0, 100, 50)) << "pivot at the bottom";
  EXPECT_EQ(quads[2].position, Rect(0, 0, 10, 100)) << "stretched";
  EXPECT_EQ(quads[0].uv, sprite.OuterUv());
  // A tall sprite takes the other branch: 10 × 40 gets width 100 × 0.25 = 25, and pivot.x 1 moves
  // it right by the spare 75. The height is already full, so pivot.y has no effect.
  EXPECT_EQ(PreserveAspectRect(Vector2(10, 40), Rect(0, 0, 100, 100), Vector2(1, 0.5f)), Rect(75, 0, 25, 100));

  Mesh plain;
  AppendSimpleSpriteMesh(plain, nullptr, Rect(1, 2, 3, 4), Color::White());
  EXPECT_EQ(plain.texture, NoTexture);
  EXPECT_EQ(Quads(plain)[0].position, Rect(1, 2, 3, 4));
}

TEST(SpriteMeshTest, NinePatchDrawsCornersUnstretched) {
  SurfaceCreateResult created = Surface::Create(40, 30);
  ASSERT_TRUE(created.ok);
  Renderer& renderer = created.surface->GetRenderer();
  // 8 × 8 picture: a red 2-pixel frame around a white middle.
  std::vector<uint8_t> pixels;
  for (int row = 0; row < 8; ++row)
    for (int x = 0; x < 8; ++x) {
      const bool frame = row < 2 || row >= 6 || x < 2 || x >= 6;
      pixels.insert(pixels.end(),
                    {255, static_cast<uint8_t>(frame ? 0 : 255), static_cast<uint8_t>(frame ? 0 : 255), 255});
    }
  // Nearest filtering keeps red and white from blending at the cuts, which the exact colour
  // comparisons rely on.
  TextureResult texture = renderer.CreateTexture(8, 8, pixels, TextureFilter::Nearest);
  ASSERT_TRUE(texture.ok);
  Sprite sprite{texture.texture, Vector2(8, 8), Rect(0, 0, 8, 8), SpriteBorder{2, 2, 2, 2}, 100};
  renderer.BeginFrame(Color32{0, 0, 0, 255});
  Mesh mesh;
  AppendSlicedSpriteMesh(mesh, sprite, Rect(0, 0, 40, 30), Color::White());
  renderer.DrawMesh(mesh);
  renderer.EndFrame();
  const Image image = renderer.ReadPixels();
  EXPECT_EQ(image.At(1, 1), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(image.At(20, 1), (Color32{255, 0, 0, 255})) << "top edge stays two pixels thick";
  EXPECT_EQ(image.At(20, 2), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(image.At(2, 15), (Color32{255, 255, 255, 255})) << "left edge two pixels thick";
  EXPECT_EQ(image.At(38, 28), (Color32{255, 0, 0, 255}));
  // The right and bottom frame cover x 38 to 39 and y 28 to 29, so (37, 27) is the last white
  // pixel before that corner.
  EXPECT_EQ(image.At(37, 27), (Color32{255, 255, 255, 255}));
}

}  // namespace
}  // namespace Engine
