/*
 * Checks the renderer by the pixels it leaves, not by the calls it makes. The fixture's tests draw
 * on a small headless surface and read chosen pixels; the later ones draw one scene in two ways
 * and compare the pictures. Where a window and a surface are compared, the window is the reference
 * for the surface's shortcuts, and both must be given the same calls in the same order. Drawing
 * counts y upward while pictures count rows from the top, so on a target 16 high row 15 is y 0.
 * Tests that keep their renderers over a list of steps depend on the order of that list.
 */
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/surface.h"
#include "engine/render/window.h"
#include "testing/mesh_coverage.h"
#include "testing/temp_dir.h"

namespace Engine {
namespace {

// The three colour channels differ, so a pixel with channels swapped does not pass for background.
constexpr Color32 kBackground{10, 20, 30, 255};

// How many bytes of two pictures of one size differ.
int DifferingBytes(const Image& a, const Image& b) {
  // The loop runs to the size of a, so b must hold at least as many bytes. Pictures of different
  // sizes are not told apart here, which is why most callers assert equal sizes first.
  int differing = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) differing += a.rgba[i] != b.rgba[i];
  return differing;
}

// A 16 × 16 headless surface cleared to the background colour.
class RendererTest : public ::testing::Test {
 protected:
  // Leaves a frame open, so a test can draw at once. A fatal failure here makes the test framework
  // skip the test body, so no test runs without a surface.
  void SetUp() override {
    SurfaceCreateResult created = Surface::Create(16, 16);
    ASSERT_TRUE(created.ok) << created.error;
    surface = std::move(created.surface);
    renderer().BeginFrame(kBackground);
  }
  Renderer& renderer() { return surface->GetRenderer(); }
  // Uses a fresh mesh per call, so each rectangle reaches the renderer as a draw call of its own.
  // The default UVs span the whole texture and have no effect without one.
  void DrawRect(Rect rect, Color color, TextureId texture = NoTexture, Rect uv = Rect(0, 0, 1, 1)) {
    Mesh mesh;
    mesh.texture = texture;
    mesh.AddQuad(rect, uv, color);
    renderer().DrawMesh(mesh);
  }
  // Ends the frame before reading, so queued drawing has been sent on. A test that wants to draw
  // again afterwards begins a new frame first.
  Image Read() {
    renderer().EndFrame();
    return renderer().ReadPixels();
  }
  std::unique_ptr<Surface> surface;
};

// Pins down which way is up: the rectangle at y 0 to 4 must land in rows 12 to 15 of the picture,
// so row 12 is its top row and row 11 is already background.
TEST_F(RendererTest, FilledTrianglesUseAnUpwardYAxis) {
  DrawRect(Rect(0, 0, 8, 4), Color(1, 0, 0, 1));  // the bottom four rows of the left half
  // A single triangle: lower-left half of the right-hand upper quadrant.
  const std::vector<Vertex> triangle{Vertex{Vector2(8, 8), Color(0, 1, 0, 1), {}},
                                     Vertex{Vector2(16, 8), Color(0, 1, 0, 1), {}},
                                     Vertex{Vector2(8, 16), Color(0, 1, 0, 1), {}}};
  const std::vector<int> indices{0, 1, 2};
  renderer().DrawTriangles(triangle, indices, NoTexture);
  // Row 1 is y 14, so the centre of pixel (9, 1) is (9.5, 14.5). Its coordinates add up to 24,
  // which puts it exactly on the slanted edge from (16, 8) to (8, 16), and the edge must leave it
  // out. Pixel (9, 6) has its centre at (9.5, 9.5), well inside.
  const Image image = Read();
  ASSERT_EQ(image.width, 16);
  EXPECT_EQ(image.At(2, 15), (Color32{255, 0, 0, 255})) << "bottom row";
  EXPECT_EQ(image.At(2, 12), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(image.At(2, 11), kBackground) << "above the rectangle";
  EXPECT_EQ(image.At(9, 1), kBackground) << "above the triangle's slanted edge";
  EXPECT_EQ(image.At(9, 6), (Color32{0, 255, 0, 255})) << "near the right angle at (8, 8)";
  EXPECT_EQ(image.At(15, 1), kBackground);
}

TEST_F(RendererTest, StraightAlphaBlendsSourceOver) {
  // Half of the red over the background gives about 132 for red, 10 for green and 15 for blue. The
  // tolerance of 2 leaves room for 0.5 becoming 128 of 255 and for rounding in the blend.
  DrawRect(Rect(0, 0, 16, 16), Color(1, 0, 0, 0.5f));
  const Color32 pixel = Read().At(5, 5);
  EXPECT_NEAR(pixel.r, 10 + (255 - 10) / 2, 2);
  EXPECT_NEAR(pixel.g, 10, 2);
  EXPECT_NEAR(pixel.b, 15, 2);
}

// Opaque rectangles may be drawn without blending; what comes after still blends.
TEST_F(RendererTest, TrianglesAfterAnOpaqueRectangleStillBlend) {
  DrawRect(Rect(0, 0, 16, 16), Color(0, 0, 1, 1));
  const std::vector<Vertex> triangle{Vertex{Vector2(0, 0), Color(1, 0, 0, 0.5f), {}},
                                     Vertex{Vector2(16, 0), Color(1, 0, 0, 0.5f), {}},
                                     Vertex{Vector2(0, 16), Color(1, 0, 0, 0.5f), {}}};
  renderer().DrawTriangles(triangle, std::vector<int>{0, 1, 2}, NoTexture);
  // Row 13 is y 2, so this pixel lies inside the triangle near its right angle. Half red over full
  // blue gives about 128 of each; with blending still off after the opaque rectangle, no blue
  // would be left.
  const Color32 pixel = Read().At(2, 13);
  EXPECT_NEAR(pixel.r, 128, 2);
  EXPECT_NEAR(pixel.b, 128, 2);
}

// Each channel rounds to the nearest byte, halves away from zero, after clamping (not a
// number gives 0); vertices of one mesh keep their own colours, a colour met again included.
TEST_F(RendererTest, VertexColoursRoundToTheNearestByteVertexByVertex) {
  struct Case {
    float red;
    uint8_t expected;
  };
  // 0.5 is 127.5 of 255 and must become 128, while 100.49 and 100.51 fall on either side of a
  // half. The value 0.5 comes twice in a row and once more after other colours, so a converted
  // colour that is reused for the wrong vertex shows up.
  const Case cases[] = {{0.5f, 128}, {0.5f, 128}, {100.49f / 255, 100}, {100.51f / 255, 101},
                        {0.5f, 128}, {2.0f, 255}, {-1.0f, 0},           {std::nanf(""), 0}};
  Mesh mesh;
  // The quads are two pixels wide, so case i fills columns 2i and 2i + 1 and the eight cases fill
  // the 16 columns exactly. They share one mesh, which makes the colours change within a single
  // draw call.
  for (size_t i = 0; i < std::size(cases); ++i)
    mesh.AddQuad(Rect(static_cast<float>(2 * i), 0, 2, 16), Rect(0, 0, 1, 1), Color(cases[i].red, 0, 1, 1));
  renderer().DrawMesh(mesh);
  const Image image = Read();
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(image.At(static_cast<int>(2 * i), 8), (Color32{cases[i].expected, 0, 255, 255})) << "column " << i;
}

// Covers the meeting of two conventions: texels are given from the top row down, but UVs and
// positions run upward. A missing flip would put green and blue in the upper half.
TEST_F(RendererTest, TexturesKeepTheirTopRowUpAndAreTintedByTheVertexColour) {
  // 2 × 2: top row white, red; bottom row green, blue.
  const std::vector<uint8_t> pixels{255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
  TextureResult texture = renderer().CreateTexture(2, 2, pixels, TextureFilter::Nearest);
  ASSERT_TRUE(texture.ok) << texture.error;
  EXPECT_EQ(renderer().TextureSize(texture.texture), Vector2(2, 2));
  // Each texel covers 8 × 8 pixels. The tint halves only green, so white becomes 255, 128, 255 and
  // green becomes 0, 128, 0, while red and blue, having no green, stay as they are.
  DrawRect(Rect(0, 0, 16, 16), Color(1, 0.5f, 1, 1), texture.texture);
  const Image image = Read();
  EXPECT_EQ(image.At(3, 3), (Color32{255, 128, 255, 255})) << "top-left: white tinted";
  EXPECT_EQ(image.At(12, 3), (Color32{255, 0, 0, 255})) << "top-right: red";
  EXPECT_EQ(image.At(3, 12), (Color32{0, 128, 0, 255})) << "bottom-left: green tinted";
  EXPECT_EQ(image.At(12, 12), (Color32{0, 0, 255, 255})) << "bottom-right: blue";
}

// A refused upload must return false and also leave the texture as it was, so the pixels are
// checked after the bad calls as well as the results.
TEST_F(RendererTest, UpdatedTexturePartsShowAndBadUploadsAreRefused) {
  std::vector<uint8_t> black(4 * 4 * 4, 0);
  // Sets the alpha byte of each texel, leaving opaque black. With alpha 0 the texture would draw
  // nothing and the black checks below would read background.
  for (size_t i = 3; i < black.size(); i += 4) black[i] = 255;
  TextureResult texture = renderer().CreateTexture(4, 4, black, TextureFilter::Nearest);
  ASSERT_TRUE(texture.ok);
  // Holds two texels, 8 bytes. The calls below fail on different grounds: x 3 plus width 2 passes
  // the width of 4, a 2 × 2 part needs 16 bytes, and the id 9999 belongs to no texture.
  const std::vector<uint8_t> white(2 * 1 * 4, 255);
  EXPECT_TRUE(renderer().UpdateTexture(texture.texture, 2, 0, 2, 1, white));  // top-right two texels
  EXPECT_FALSE(renderer().UpdateTexture(texture.texture, 3, 0, 2, 1, white)) << "beyond the right edge";
  EXPECT_FALSE(renderer().UpdateTexture(texture.texture, 0, 0, 2, 2, white)) << "too few pixels";
  EXPECT_FALSE(renderer().UpdateTexture(9999, 0, 0, 2, 1, white)) << "unknown texture";
  // A 3 × 3 texture needs 36 bytes and is given 8. The next call has a width of zero, which is
  // refused even though its empty pixel list has the matching length.
  EXPECT_FALSE(renderer().CreateTexture(3, 3, white, TextureFilter::Linear).ok);
  EXPECT_FALSE(renderer().CreateTexture(0, 3, {}, TextureFilter::Linear).ok);
  DrawRect(Rect(0, 0, 16, 16), Color::White(), texture.texture);
  // Each texel covers 4 × 4 pixels. Pixel (13, 1) falls in texel (3, 0), one of the two made
  // white, and (13, 5) in the texel below it. Pixel (2, 1) falls in texel (0, 0), which the
  // refused 2 × 2 upload would have whitened.
  const Image image = Read();
  EXPECT_EQ(image.At(13, 1), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(image.At(13, 5), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(image.At(2, 1), (Color32{0, 0, 0, 255}));
}

// A clear texture filled part by part draws as one made from zeros and given the same parts,
// even where a texture of opaque texels just gave its memory back.
TEST(ClearTextureTest, DrawsAsATextureMadeOfZerosGivenTheSameParts) {
  struct Case {
    int width, height;
    TextureFilter filter;
  };
  for (const Case c : {Case{16, 16, TextureFilter::Linear}, Case{256, 256, TextureFilter::Linear},
                       Case{2, 3, TextureFilter::Nearest}}) {
    // Index 0 holds the picture from the clear texture and index 1 the one from explicit zeros.
    // Each is drawn on a new surface, so nothing carries over from one to the other.
    Image pictures[2];
    for (int made = 0; made < 2; ++made) {
      SurfaceCreateResult created = Surface::Create(16, 16);
      ASSERT_TRUE(created.ok) << created.error;
      Renderer& renderer = created.surface->GetRenderer();
      const size_t bytes = static_cast<size_t>(c.width) * static_cast<size_t>(c.height) * 4;
      // Made and destroyed at the same size just before the texture under test, so that memory
      // handed out again would be full of 255. A clear texture that skipped its clearing could
      // then show white.
      renderer.DestroyTexture(
          renderer.CreateTexture(c.width, c.height, std::vector<uint8_t>(bytes, 255), c.filter).texture);
      const TextureResult texture =
          made == 0 ? renderer.CreateClearTexture(c.width, c.height, c.filter)
                    : renderer.CreateTexture(c.width, c.height, std::vector<uint8_t>(bytes), c.filter);
      ASSERT_TRUE(texture.ok) << texture.error;
      EXPECT_EQ(renderer.TextureSize(texture.texture),
                Vector2(static_cast<float>(c.width), static_cast<float>(c.height)));
      // Two texels, one opaque red and one red at alpha 128. They go into the top-left corner of
      // the texture, so both an opaque and a blended texel are compared.
      const std::vector<uint8_t> red{255, 0, 0, 255, 255, 0, 0, 128};
      ASSERT_TRUE(renderer.UpdateTexture(texture.texture, 0, 0, 2, 1, red));
      renderer.BeginFrame(kBackground);
      Mesh mesh;
      mesh.texture = texture.texture;
      mesh.AddQuad(Rect(0, 0, 16, 16), Rect(0, 0, 1, 1), Color::White());
      renderer.DrawMesh(mesh);
      renderer.EndFrame();
      pictures[made] = renderer.ReadPixels();
    }
    // Equal pictures alone could both be wrong in the same way. The check of the bottom-right
    // pixel, away from the updated texels in the top row, ties them to the background.
    EXPECT_EQ(DifferingBytes(pictures[0], pictures[1]), 0) << c.width << " x " << c.height;
    EXPECT_EQ(pictures[0].At(15, 15), kBackground)
        << "untouched texels are transparent, " << c.width << " x " << c.height;
  }
  SurfaceCreateResult created = Surface::Create(4, 4);
  ASSERT_TRUE(created.ok);
  // A width of zero must be refused here just as CreateTexture refuses it.
  EXPECT_FALSE(created.surface->GetRenderer().CreateClearTexture(0, 4, TextureFilter::Linear).ok);
}

// Walks the clip stack through narrowing, popping, emptying and a rectangle wholly outside the
// target, drawing at each stage so that the pixels confirm what CurrentClip reports.
TEST_F(RendererTest, ClipsNestByIntersectionAndPopBack) {
  renderer().PushClip(Rect(0, 0, 8, 8));    // lower-left quadrant
  renderer().PushClip(Rect(4, 4, 12, 12));  // narrows to x 4..8, y 4..8
  // The second rectangle spans 4 to 16 on both axes and the first 0 to 8, so 4 to 8 is left:
  // origin (4, 4), size 4 × 4.
  EXPECT_EQ(renderer().CurrentClip(), Rect(4, 4, 4, 4));
  DrawRect(Rect(0, 0, 16, 16), Color(1, 0, 0, 1));
  // Brings back the lower-left quadrant rather than the whole target, so of the two blue squares
  // that follow only the one at (0, 0) may show.
  renderer().PopClip();
  DrawRect(Rect(0, 0, 2, 2), Color(0, 0, 1, 1));
  DrawRect(Rect(10, 10, 2, 2), Color(0, 0, 1, 1)) /* outside the remaining clip */;
  renderer().PopClip();
  EXPECT_EQ(renderer().CurrentClip(), Rect(0, 0, 16, 16));
  // An empty intersection must stay an empty clip. Were it taken for no clip at all, the green
  // rectangle below would cover the whole picture and fail the checks that follow.
  renderer().PushClip(Rect(20, 20, 4, 4));  // entirely outside: nothing may draw
  EXPECT_EQ(renderer().CurrentClip().width, 0);
  DrawRect(Rect(0, 0, 16, 16), Color(0, 1, 0, 1));
  renderer().PopClip();
  // Row 10 is y 5, so columns 5, 3 and 9 lie inside the nested clip, left of it and right of it.
  // Row 5 is y 10, where column 11 would belong to the second blue square.
  const Image image = Read();
  EXPECT_EQ(image.At(5, 10), (Color32{255, 0, 0, 255})) << "x 5, y 5 (up)";
  EXPECT_EQ(image.At(3, 10), kBackground);
  EXPECT_EQ(image.At(9, 10), kBackground);
  EXPECT_EQ(image.At(5, 6), kBackground) << "y 9 (up)";
  EXPECT_EQ(image.At(1, 15), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(image.At(11, 5), kBackground);
}

// Draws into a render texture, then draws that texture on the screen. Lower must stay lower
// through both passes, and texels never drawn must let the screen's background through.
TEST_F(RendererTest, RenderTexturesRoundTrip) {
  TextureResult target = renderer().CreateRenderTexture(8, 8, TextureFilter::Nearest);
  ASSERT_TRUE(target.ok) << target.error;
  ASSERT_TRUE(renderer().SetTarget(target.texture));
  // Switching the target resets the clip stack, so the clip in force now has the size of the
  // texture, not of the 16 × 16 screen.
  EXPECT_EQ(renderer().CurrentClip(), Rect(0, 0, 8, 8));
  EXPECT_EQ(renderer().ReadPixels().At(0, 0), (Color32{0, 0, 0, 0})) << "starts transparent";
  DrawRect(Rect(0, 0, 8, 4), Color(0, 1, 0, 1));  // lower half of the texture
  // Read without ending the frame, so ReadPixels itself has to bring the target up to date with
  // the rectangle just queued. That rectangle at y 0 to 4 fills rows 4 to 7 of the texture.
  const Image inTexture = renderer().ReadPixels();
  EXPECT_EQ(inTexture.width, 8);
  EXPECT_EQ(inTexture.At(1, 7), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(inTexture.At(1, 1).a, 0);

  // The screen must be the target again before the texture is drawn, since the drawing that
  // follows is meant to read the texture and write to the screen.
  ASSERT_TRUE(renderer().SetTarget(NoTexture));
  DrawRect(Rect(0, 0, 16, 16), Color::White(), target.texture);
  // The texture is shown at twice its size. Screen row 13 is y 2, which comes from y 1 of the
  // texture and is green; row 3 is y 12, which comes from y 6 and was never drawn.
  const Image image = Read();
  EXPECT_EQ(image.At(4, 13), (Color32{0, 255, 0, 255})) << "lower half stays below";
  EXPECT_EQ(image.At(4, 3), kBackground) << "transparent upper half shows the background";
  // An unknown id is refused by the return value. Once destroyed, the real target counts as
  // unknown too and reports a size of zero.
  EXPECT_FALSE(renderer().SetTarget(12345));
  renderer().DestroyTexture(target.texture);
  EXPECT_EQ(renderer().TextureSize(target.texture), Vector2::Zero());
}

// Saves a frame and loads it back, which shows that writing and loading agree on the row order:
// the upper half must still be yellow after the round trip.
TEST_F(RendererTest, PngsWrittenLoadBackAsTextures) {
  DrawRect(Rect(0, 8, 16, 8), Color(1, 1, 0, 1));  // upper half yellow
  renderer().EndFrame();
  // Declared ahead of both the write and the load, so the directory lasts for as long as the file
  // in it is needed.
  QuarnHalvane::Testing::TempDir dir;
  const std::string path = (dir.Path() / "frame.png").string();
  PngWriteResult written = renderer().WritePng(path);
  ASSERT_TRUE(written.ok) << written.error;
  TextureResult loaded = renderer().LoadTexture(path, TextureFilter::Nearest);
  ASSERT_TRUE(loaded.ok) << loaded.error;
  EXPECT_EQ(renderer().TextureSize(loaded.texture), Vector2(16, 16));
  // Clears to black instead of the usual background. The background colour checked at row 13 can
  // therefore only come from the loaded picture, not from the clear.
  renderer().BeginFrame(Color32{0, 0, 0, 255});
  DrawRect(Rect(0, 0, 16, 16), Color::White(), loaded.texture);
  const Image image = Read();
  EXPECT_EQ(image.At(3, 2), (Color32{255, 255, 0, 255}));
  EXPECT_EQ(image.At(3, 13), kBackground);
  // A file that is not there must come back as a failed result.
  EXPECT_FALSE(renderer().LoadTexture(dir.Path().string() + "/missing.png", TextureFilter::Linear).ok);
}

// Rectangles on whole pixels may be drawn by quicker means than triangles; the pixels must not
// change. A quad is compared with the same two triangles made of six vertices, which no
// shortcut takes; a texture shown texel for pixel, which SDL's triangles stretch by a texel, is
// compared with its texels drawn one by one as untextured pixels. Each case draws over a
// striped background so that blending shows.
TEST(RendererRectanglesTest, QuadsDrawAsTheSameRectangleInTrianglesWould) {
  // 4 × 4 texels, nearest: opaque, or with alpha in its right half.
  const auto texels = [](bool withAlpha) {
    // Red rises, green falls and blue rises slowly from texel to texel, so no two texels are alike
    // and a shifted or flipped picture shows. Texel 6, for example, is 96, 201, 70, with alpha 90
    // when alpha is asked for, as it sits in column 2.
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 16; ++i)
      for (uint8_t channel :
           {static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i * 9), static_cast<uint8_t>(i * 5 + 40),
            static_cast<uint8_t>(withAlpha && i % 4 >= 2 ? 90 : 255)})
        rgba.push_back(channel);
    return rgba;
  };
  struct Case {
    const char* what;
    Rect rect;
    Rect uv;
    Color color;
    int texture;  // 0 none, 1 opaque, 2 with alpha
    // Chooses the reference picture: set, it is drawn as one small quad per texel; otherwise as
    // the same rectangle in two triangles.
    bool texelForPixel = false;
  };
  const std::vector<Case> cases = {
      {"opaque fill", Rect(3, 2, 20, 9), Rect(0, 0, 1, 1), Color(0.2f, 0.6f, 0.9f, 1), 0},
      {"translucent fill", Rect(0, 5, 32, 11), Rect(0, 0, 1, 1), Color(0.9f, 0.3f, 0.1f, 0.45f), 0},
      {"opaque texture, texel for pixel", Rect(4, 4, 4, 4), Rect(0, 0, 1, 1), Color(1, 1, 1, 1), 1, true},
      {"tinted texture with alpha, texel for pixel", Rect(20, 3, 4, 4), Rect(0, 0, 1, 1), Color(1, 0.7f, 0.5f, 0.8f), 2,
       true},
      {"part of a texture, texel for pixel", Rect(9, 13, 3, 2), Rect(0.25f, 0.5f, 0.75f, 0.5f), Color(1, 1, 1, 1), 2,
       true},
      {"tinted texture stretched", Rect(1, 3, 24, 17), Rect(0, 0, 1, 1), Color(0.5f, 1, 0.7f, 1), 1},
      {"translucent tint", Rect(5, 1, 16, 16), Rect(0, 0, 1, 1), Color(1, 0.8f, 0.6f, 0.6f), 1},
      {"texture with alpha", Rect(2, 6, 12, 8), Rect(0, 0, 1, 1), Color(1, 1, 1, 1), 2},
      {"a nine-slice piece", Rect(7, 9, 13, 5), Rect(0.25f, 0.5f, 0.5f, 0.25f), Color(0.8f, 0.9f, 1, 0.9f), 2},
      {"off whole pixels", Rect(2.5f, 3.25f, 10, 7.5f), Rect(0, 0, 1, 1), Color(0.3f, 0.3f, 0.8f, 0.7f), 1},
  };
  for (const Case& c : cases) {
    // Index 0 is the quad as AddQuad makes it, index 1 the reference. Each is drawn on a new
    // surface over the same stripes.
    Image pictures[2];
    for (int asTriangles = 0; asTriangles < 2; ++asTriangles) {
      SurfaceCreateResult created = Surface::Create(32, 24);
      ASSERT_TRUE(created.ok) << created.error;
      Renderer& renderer = created.surface->GetRenderer();
      renderer.BeginFrame(kBackground);
      Mesh stripes;
      for (int x = 0; x < 32; x += 4)
        stripes.AddQuad(Rect(static_cast<float>(x), 0, 2, 24), Rect(0, 0, 1, 1), Color(0.9f, 0.9f, 0.2f, 1));
      renderer.DrawMesh(stripes);
      Mesh mesh;
      if (c.texture != 0)
        mesh.texture = renderer.CreateTexture(4, 4, texels(c.texture == 2), TextureFilter::Nearest).texture;
      if (asTriangles == 0) {
        mesh.AddQuad(c.rect, c.uv, c.color);
      } else if (c.texelForPixel) {
        mesh.texture = NoTexture;
        const std::vector<uint8_t> rgba = texels(c.texture == 2);
        // Turns the UV rectangle into the first texel column and row. A left edge of 0.25 gives
        // column 1, and a top edge of 1 gives row 0, since V runs up while texel rows run down.
        const int firstColumn = static_cast<int>(c.uv.x * 4);
        const int firstRow = static_cast<int>((1 - c.uv.YMax()) * 4);  // from the top
        for (int row = 0; row < static_cast<int>(c.rect.height); ++row)
          for (int column = 0; column < static_cast<int>(c.rect.width); ++column) {
            // Four texels to a row and four bytes to a texel: with first column 1 and first row 0,
            // row 1 and column 2 give texel 7, which starts at byte 28.
            const uint8_t* texel = &rgba[static_cast<size_t>(((firstRow + row) * 4 + firstColumn + column) * 4)];
            // Places texel rows downward from the top of the rectangle. For the one at y 13 with
            // height 2, row 0 goes to y 14 and row 1 to y 13. The texel times the tint becomes the
            // plain colour of the pixel.
            mesh.AddQuad(Rect(c.rect.x + static_cast<float>(column), c.rect.YMax() - 1 - static_cast<float>(row), 1, 1),
                         Rect(0, 0, 1, 1),
                         Color(texel[0] / 255.0f * c.color.r, texel[1] / 255.0f * c.color.g,
                               texel[2] / 255.0f * c.color.b, texel[3] / 255.0f * c.color.a));
          }
      } else {
        // The same two triangles, their shared corners stored twice.
        mesh.AddQuad(c.rect, c.uv, c.color);
        // Vertices 4 and 5 repeat corners 0 and 2, so the indices 5, 3, 4 name the same triangle
        // as 2, 3, 0. The geometry is unchanged, but the mesh no longer has the four-vertex shape
        // of a quad.
        mesh.vertices.push_back(mesh.vertices[0]);
        mesh.vertices.push_back(mesh.vertices[2]);
        mesh.indices = {0, 1, 2, 5, 3, 4};
      }
      renderer.DrawMesh(mesh);
      renderer.EndFrame();
      pictures[asTriangles] = renderer.ReadPixels();
    }
    ASSERT_EQ(pictures[0].rgba.size(), pictures[1].rgba.size());
    // Keeps the largest difference of any single byte. A difference of 1 is allowed because the
    // two ways of drawing may round differently; anything larger is a visible change.
    int worst = 0;
    for (size_t i = 0; i < pictures[0].rgba.size(); ++i)
      worst = std::max(worst, std::abs(pictures[0].rgba[i] - pictures[1].rgba[i]));
    EXPECT_LE(worst, 1) << c.what;
  }
}

// SDL's software renderer pairs triangles in a row into rectangles by a test that some fans
// pass: every mesh must still draw what its triangles cover, however its indices run.
TEST(RendererMeshesTest, FansAndBrokenMeshesDrawWhatTheirTrianglesCover) {
  struct Case {
    const char* what;
    std::vector<Vector2> points;
    std::vector<int> indices;
  };
  // In the fans, neighbouring triangles share two vertices just as the halves of a rectangle do.
  // Triangles such as 0, 0, 2 have no area and must add nothing. In the shared-leg case the fourth
  // point is (28, 28), while a rectangle would need (20, 20), so filling a rectangle there would
  // be wrong.
  const std::vector<Case> cases = {
      {"a diamond's fan on whole pixels",
       {{16, 16}, {16, 28}, {26, 16}, {16, 4}, {6, 16}},
       {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1}},
      {"a diamond's fan off whole pixels",
       {{15.5f, 15.5f}, {15.5f, 27.5f}, {25.1f, 15.5f}, {15.5f, 3.5f}, {5.9f, 15.5f}},
       {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1}},
      {"a fan closed on a repeated vertex",
       {{16, 16}, {16, 28}, {26, 16}, {16, 4}, {6, 16}, {16, 28}},
       {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5}},
      {"a degenerate triangle between a fan's",
       {{16, 16}, {16, 28}, {26, 16}, {16, 4}, {6, 16}},
       {0, 1, 2, 0, 0, 2, 0, 2, 3, 2, 3, 3, 0, 3, 4}},
      {"triangles sharing a leg, not a rectangle", {{4, 4}, {20, 4}, {4, 20}, {28, 28}}, {0, 1, 2, 2, 1, 3}},
      {"a rectangle, then a triangle on its corner",
       {{4, 4}, {20, 4}, {20, 14}, {4, 14}, {28, 24}},
       {0, 1, 2, 2, 3, 0, 2, 1, 4}},
  };
  // Opaque, and one colour for all vertices, so a pixel covered twice looks the same as one
  // covered once and only coverage decides the picture.
  const Color colour(0.9f, 0.5f, 0.1f, 1);
  for (const Case& c : cases) {
    SurfaceCreateResult created = Surface::Create(32, 32);
    ASSERT_TRUE(created.ok) << created.error;
    Renderer& renderer = created.surface->GetRenderer();
    renderer.BeginFrame(kBackground);
    std::vector<Vertex> vertices;
    // The points are used as they stand, with default UVs, since the meshes are drawn without a
    // texture.
    for (Vector2 point : c.points) vertices.push_back(Vertex{point, colour, {}});
    renderer.DrawTriangles(vertices, c.indices, NoTexture);
    renderer.EndFrame();
    const QuarnHalvane::Testing::MeshCoverageDifference difference =
        QuarnHalvane::Testing::CompareWithMeshCoverage(renderer.ReadPixels(), vertices, c.indices, kBackground);
    // Pixels missing and pixels too many are reported apart, which tells a dropped triangle from
    // an overfilled one.
    EXPECT_EQ(difference.missing, 0) << c.what << ": " << difference.first;
    EXPECT_EQ(difference.extra, 0) << c.what << ": " << difference.first;
  }
}

// A frame that repeats the last one may keep its picture instead of drawing it again; whatever
// happened in between must still show as a fresh frame would show it.
TEST(RendererCleanFramesTest, ARepeatedFrameShowsWhatDrawingItAfreshWould) {
  const std::vector<uint8_t> red{255, 0, 0, 255};
  const std::vector<uint8_t> green{0, 255, 0, 255};
  struct Case {
    const char* what;
    std::function<void(Renderer&, TextureId)> between;  // after the first frame
    bool midFrameRead;                                  // the second frame is read before its end
    Color32 expected;                                   // the centre after the second frame
  };
  // In all cases but the texture change the second frame must look like the first. Drawing or
  // clearing done between the frames must not survive, because the next BeginFrame clears the
  // screen.
  const std::vector<Case> cases = {
      {"nothing", [](Renderer&, TextureId) {}, false, Color32{255, 0, 0, 255}},
      {"its texture changed", [&](Renderer& r, TextureId t) { r.UpdateTexture(t, 0, 0, 1, 1, green); }, false,
       Color32{0, 255, 0, 255}},
      {"drawn over outside a frame",
       [](Renderer& r, TextureId) {
         Mesh mesh;
         mesh.AddQuad(Rect(0, 0, 8, 8), Rect(0, 0, 1, 1), Color(0, 0, 1, 1));
         r.DrawMesh(mesh);
       },
       false, Color32{255, 0, 0, 255}},
      {"cleared outside a frame",
       [](Renderer& r, TextureId) {
         r.Clear(Color32{0, 0, 0, 255});
       },
       false, Color32{255, 0, 0, 255}},
      {"a render texture drawn",
       [](Renderer& r, TextureId) {
         // Draws into another target and then returns to the screen. Without the return, the
         // second frame's surroundings would differ from those of a plain repeat.
         const TextureResult made = r.CreateRenderTexture(4, 4, TextureFilter::Nearest);
         r.SetTarget(made.texture);
         r.Clear(Color32{9, 9, 9, 255});
         r.SetTarget(NoTexture);
       },
       false, Color32{255, 0, 0, 255}},
      {"read in the middle", [](Renderer&, TextureId) {}, true, Color32{255, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    SurfaceCreateResult created = Surface::Create(8, 8);
    ASSERT_TRUE(created.ok) << created.error;
    Renderer& renderer = created.surface->GetRenderer();
    const TextureId texture = renderer.CreateTexture(1, 1, red, TextureFilter::Nearest).texture;
    // Makes the same calls each time, so to the renderer the second frame repeats the first. Only
    // the read in the middle sets the two apart.
    const auto frame = [&](bool readMidway) {
      renderer.BeginFrame(kBackground);
      Mesh mesh;
      mesh.texture = texture;
      mesh.AddQuad(Rect(2, 2, 4, 4), Rect(0, 0, 1, 1), Color(1, 1, 1, 1));
      // At this point only the clear has been asked for, so the centre must be background. A
      // renderer that had kept the last picture and answered from it would return the old red.
      if (readMidway) {
        EXPECT_EQ(renderer.ReadPixels().At(4, 4), kBackground) << c.what;
      }
      renderer.DrawMesh(mesh);
      renderer.EndFrame();
    };
    frame(false);
    c.between(renderer, texture);
    frame(c.midFrameRead);
    // The quad covers 2 to 6 on both axes, so (4, 4) is inside it and (0, 0) is not. The surface's
    // own PixelAt must agree with the picture read through the renderer.
    const Image image = renderer.ReadPixels();
    EXPECT_EQ(image.At(4, 4), c.expected) << c.what;
    EXPECT_EQ(image.At(0, 0), kBackground) << c.what;
    EXPECT_EQ(created.surface->PixelAt(4, 4), c.expected) << c.what;
  }
}

TEST(RendererBackEndsTest, WindowAndSurfaceDrawTheSamePixels) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  // The environment variable has to be set before the window opens, as SDL reads it when choosing
  // its video driver. The dummy driver needs no display.
  WindowOpenResult opened = Window::Open("Quarn test", 32, 24);
  ASSERT_TRUE(opened.ok) << opened.error;
  SurfaceCreateResult created = Surface::Create(32, 24);
  ASSERT_TRUE(created.ok);
  // One function draws for both back ends, so they cannot drift apart in what they are asked to
  // do. Textures with partial alpha, a clip, a tint and a blended triangle are all in the scene.
  auto draw = [](Renderer& renderer) {
    renderer.BeginFrame(kBackground);
    const std::vector<uint8_t> pixels{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 255, 255, 255, 64};
    TextureResult texture = renderer.CreateTexture(2, 2, pixels, TextureFilter::Nearest);
    // The quad spans x -3 to 27 and y 1 to 21, so with this clip x 2 to 27 and y 2 to 20 are left.
    // It is cut by both the clip and the target's edge.
    renderer.PushClip(Rect(2, 2, 26, 18));
    Mesh mesh;
    mesh.texture = texture.texture;
    mesh.AddQuad(Rect(-3, 1, 30, 20), Rect(0, 0, 1, 1), Color(0.8f, 0.6f, 1, 0.9f));
    renderer.DrawMesh(mesh);
    const std::vector<Vertex> triangle{Vertex{Vector2(1, 1), Color(0, 0, 1, 0.5f), {}},
                                       Vertex{Vector2(30, 5), Color(1, 0, 0, 0.5f), {}},
                                       Vertex{Vector2(12, 22), Color(0, 1, 0, 0.7f), {}}};
    renderer.DrawTriangles(triangle, std::vector<int>{0, 1, 2}, NoTexture);
    renderer.PopClip();
    renderer.EndFrame();
    return renderer.ReadPixels();
  };
  const Image fromWindow = draw(opened.window->GetRenderer());
  const Image fromSurface = draw(created.surface->GetRenderer());
  ASSERT_EQ(fromWindow.width, 32);
  ASSERT_EQ(fromWindow.height, 24);
  for (int row = 0; row < 24; ++row)
    for (int x = 0; x < 32; ++x) {
      // The assertion stops at the first pixel that differs and names its place. The channels are
      // cast to int for the message because a uint8_t would print as a character.
      const Color32 a = fromWindow.At(x, row);
      const Color32 b = fromSurface.At(x, row);
      ASSERT_EQ(a, b) << "at " << x << ", " << row << ": " << int(a.r) << " " << int(a.g) << " " << int(a.b) << " "
                      << int(a.a) << " vs " << int(b.r) << " " << int(b.g) << " " << int(b.b) << " " << int(b.a);
    }
  // Guards against two blank pictures, which would also be equal.
  EXPECT_NE(fromSurface.At(10, 10), kBackground) << "something was drawn";
}

// A surface leaves out what later drawing in its frame paints over; the window draws every call
// as it comes. Both must show the same picture, whatever the cover is.
TEST(RendererPaintedOverTest, DrawingLeftOutUnderACoverShowsAsDrawnInFull) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  WindowOpenResult opened = Window::Open("Quarn test", 32, 24);
  ASSERT_TRUE(opened.ok) << opened.error;
  SurfaceCreateResult created = Surface::Create(32, 24);
  ASSERT_TRUE(created.ok) << created.error;
  // The argument is the index of the one texel given alpha 120; -1 matches none and leaves the
  // picture opaque. Index 3 is the right end of the top row.
  const auto texels = [](int translucentTexel) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 16; ++i)
      for (uint8_t channel :
           {static_cast<uint8_t>(200 - i * 11), static_cast<uint8_t>(i * 15), static_cast<uint8_t>(90 + i * 3),
            static_cast<uint8_t>(i == translucentTexel ? 120 : 255)})
        rgba.push_back(channel);
    return rgba;
  };
  struct Case {
    const char* what;
    std::function<void(Renderer&, TextureId)> cover;  // over the drawing beneath, with a 4 × 4 opaque texture
  };
  const auto quad = [](Renderer& r, Rect rect, Color color, TextureId texture = NoTexture) {
    Mesh mesh;
    mesh.texture = texture;
    mesh.AddQuad(rect, Rect(0, 0, 1, 1), color);
    r.DrawMesh(mesh);
  };
  const Color white(1, 1, 1, 1);
  // Some covers hide everything below them and others only seem to: a translucent tint, a
  // translucent texel, a narrow clip and edges off whole pixels all leave something beneath
  // visible. Leaving out drawing is right only where the cover is opaque on every pixel concerned.
  const std::vector<Case> cases = {
      {"a stretched picture over all, its sides off the target",
       [&](Renderer& r, TextureId t) { quad(r, Rect(-3.4f, 0, 38.9f, 24), white, t); }},
      {"a stretched picture on whole pixels", [&](Renderer& r, TextureId t) { quad(r, Rect(3, 2, 20, 15), white, t); }},
      {"a stretched picture off whole pixels",
       [&](Renderer& r, TextureId t) { quad(r, Rect(3.7f, 2.6f, 19.9f, 15.1f), white, t); }},
      {"a picture texel for pixel", [&](Renderer& r, TextureId t) { quad(r, Rect(10, 10, 4, 4), white, t); }},
      {"a picture in a translucent tint",
       [&](Renderer& r, TextureId t) { quad(r, Rect(0, 0, 32, 24), Color(1, 1, 1, 0.6f), t); }},
      {"a picture given a translucent texel",
       [&](Renderer& r, TextureId t) {
         // The texture was opaque when it was made, so whether it can serve as a cover has to
         // follow its present texels, not those it started with.
         r.UpdateTexture(t, 0, 0, 4, 4, texels(5));
         quad(r, Rect(0, 0, 32, 24), white, t);
       }},
      {"a picture whose texture changes after it is drawn",
       [&](Renderer& r, TextureId t) {
         // Drawn before the update, so it must show the old texels, while the quad after the
         // update shows the new ones. Holding the first draw back must not let it pick up the
         // later change.
         quad(r, Rect(0, 0, 32, 24), white, t);
         r.UpdateTexture(t, 1, 1, 2, 2, std::vector<uint8_t>(16, 40));
         quad(r, Rect(6, 6, 8, 8), Color(0.2f, 0.9f, 0.4f, 0.5f), t);
       }},
      {"pictures from parts of their texture, one part changing after they are drawn",
       [&](Renderer& r, TextureId t) {
         // As glyphs of one page: the left half, then the rightmost column, then the column
         // between them changes, and last the rightmost column.
         const auto part = [&](Rect rect, Rect uv) {
           Mesh mesh;
           mesh.texture = t;
           mesh.AddQuad(rect, uv, Color(0.9f, 0.5f, 0.2f, 0.7f));
           r.DrawMesh(mesh);
         };
         part(Rect(4, 3, 9, 14), Rect(0, 0, 0.5f, 1));
         part(Rect(15, 3, 5, 14), Rect(0.75f, 0, 0.25f, 1));
         // Column 2 lies between the UVs of the two parts drawn so far. With linear filtering the
         // edge of a part can take in the texels beside it, so a change there may still concern a
         // part already drawn.
         r.UpdateTexture(t, 2, 0, 1, 4, std::vector<uint8_t>(16, 60));
         r.UpdateTexture(t, 3, 1, 1, 2, std::vector<uint8_t>(8, 220));
         quad(r, Rect(22, 5, 8, 12), Color(0.2f, 0.9f, 0.4f, 0.5f), t);
       }},
      {"an opaque fill under a narrower clip",
       [&](Renderer& r, TextureId) {
         // The fill would cover the whole target, but the clip leaves 10 × 9 pixels of it. Only
         // what lies under those pixels is really hidden.
         r.PushClip(Rect(8, 5, 10, 9));
         quad(r, Rect(0, 0, 32, 24), Color(0.1f, 0.3f, 0.9f, 1));
         r.PopClip();
       }},
      {"an opaque fill over part of what lies beneath",
       [&](Renderer& r, TextureId) { quad(r, Rect(0, 0, 20, 24), Color(0.1f, 0.3f, 0.9f, 1)); }},
  };
  for (const Case& c : cases) {
    // Index 0 is the window and index 1 the surface, in both arrays.
    Image pictures[2];
    Renderer* renderers[2] = {&opened.window->GetRenderer(), &created.surface->GetRenderer()};
    for (int i = 0; i < 2; ++i) {
      Renderer& r = *renderers[i];
      // The covering texture starts fully opaque; the one beneath has a translucent texel. Both
      // are made anew for each case and destroyed after the read, so a case that alters its
      // texture does not affect the next.
      const TextureId texture = r.CreateTexture(4, 4, texels(-1), TextureFilter::Linear).texture;
      const TextureId beneath = r.CreateTexture(4, 4, texels(3), TextureFilter::Nearest).texture;
      r.BeginFrame(kBackground);
      // Pixels of a checkerboard, each filled alone: whatever edge a cover has, some lie under it.
      Mesh board;
      for (int y = 0; y < 24; ++y)
        for (int x = y % 2; x < 32; x += 2)
          board.AddQuad(Rect(static_cast<float>(x), static_cast<float>(y), 1, 1), Rect(0, 0, 1, 1),
                        Color(0.9f, 0.9f, 0.2f, 1));
      r.DrawMesh(board);
      // Lies half a pixel off the grid and carries a translucent tint, so what is beneath the
      // cover already holds blended pixels and edge pixels before the cover is drawn.
      quad(r, Rect(1.5f, 2.5f, 29, 19), Color(0.8f, 0.5f, 1, 0.8f), beneath);
      const std::vector<Vertex> triangle{Vertex{Vector2(0, 0), Color(0, 0, 1, 1), {}},
                                         Vertex{Vector2(31, 3), Color(1, 0, 0, 1), {}},
                                         Vertex{Vector2(12, 23), Color(0, 1, 0, 0.7f), {}}};
      r.DrawTriangles(triangle, std::vector<int>{0, 1, 2}, NoTexture);
      c.cover(r, texture);
      r.EndFrame();
      pictures[i] = r.ReadPixels();
      r.DestroyTexture(texture);
      r.DestroyTexture(beneath);
    }
    ASSERT_EQ(pictures[0].rgba.size(), pictures[1].rgba.size()) << c.what;
    EXPECT_EQ(DifferingBytes(pictures[0], pictures[1]), 0) << c.what;
  }
}

// A surface's frame after one it showed is drawn again only where the two differ; the window
// draws each frame whole. After the second frame both must show the same picture.
TEST(RendererChangedAreaTest, AFrameDrawnOverTheLastShowsAsDrawnInFull) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  WindowOpenResult opened = Window::Open("Quarn test", 32, 24);
  ASSERT_TRUE(opened.ok) << opened.error;
  SurfaceCreateResult created = Surface::Create(32, 24);
  ASSERT_TRUE(created.ok) << created.error;
  std::vector<uint8_t> glyphs;  // 8 × 4 texels of coverage, white, as a glyph atlas holds them
  for (int i = 0; i < 32; ++i)
    for (uint8_t channel : {uint8_t{255}, uint8_t{255}, uint8_t{255}, static_cast<uint8_t>(i * 37 % 256)})
      glyphs.push_back(channel);
  // Describes one frame completely. A case changes a few fields of the defaults, so the two frames
  // of a case differ only in what its name says.
  struct Scene {
    Rect moving = Rect(5, 6, 7, 5);  // an opaque fill
    Color triangle = Color(0.1f, 0.8f, 0.3f, 0.9f);
    float glyphColumn = 0;  // the texels of the copied 4 × 4 glyph, 0 or 4
    Rect clip = Rect(0, 0, 32, 24);
    bool extra = false;          // one more translucent fill in the middle
    bool stretchedOver = false;  // a picture stretched over the middle
    bool opaqueOver = false;     // an opaque fill over the triangle
    // A translucent fill of this colour under an opaque one over everything, first of all.
    std::optional<Color> underCover;
    bool clipUnderCover = false;  // that fill under a clip of its own
    // Before the frame, these columns of the glyph page are given other texels, as a page gains
    // glyphs: 0 those the glyph shows in the first frame, 4 the others.
    std::optional<int> pageChange;
    bool textureMade = false;  // a texture is made while the frame is drawn
    Color32 clear = kBackground;
  };
  struct Case {
    const char* what;
    Scene second;
    Scene first = Scene{};
  };
  // Starts from the default scene, applies the change and returns the result, which lets a case
  // list only what it alters.
  const auto with = [](auto change) {
    Scene scene;
    change(scene);
    return scene;
  };
  // A case without a first scene begins with the default one. The cases with a cover give both
  // frames one, in different colours beneath it, so the calls differ where the pixels do not.
  const std::vector<Case> cases = {
      {"the same", Scene{}},
      {"a fill moved under a translucent one", with([](Scene& s) { s.moving = Rect(8.5f, 7, 7, 5); })},
      {"a triangle's colour", with([](Scene& s) { s.triangle = Color(0.9f, 0.2f, 0.3f, 0.6f); })},
      {"a glyph changed", with([](Scene& s) { s.glyphColumn = 4; })},
      {"a clip narrowed", with([](Scene& s) { s.clip = Rect(3, 2, 20, 12); })},
      {"a fill added in the middle", with([](Scene& s) { s.extra = true; })},
      {"a picture stretched over the change", with([](Scene& s) {
         s.stretchedOver = true;
         s.glyphColumn = 4;
       })},
      {"a triangle's colour under an opaque fill", with([](Scene& s) {
         s.triangle = Color(0.9f, 0.2f, 0.3f, 0.6f);
         s.opaqueOver = true;
       })},
      {"drawing under a cover, and a glyph", with([](Scene& s) {
         s.underCover = Color(0.9f, 0.1f, 0.1f, 0.5f);
         s.glyphColumn = 4;
       }),
       with([](Scene& s) { s.underCover = Color(0.1f, 0.1f, 0.9f, 0.5f); })},
      {"the clear colour", with([](Scene& s) {
         s.clear = Color32{60, 10, 10, 255};
       })},
      {"the glyph page changed where the glyph was read", with([](Scene& s) { s.pageChange = 0; })},
      {"the glyph page gained a glyph, then shown", with([](Scene& s) {
         s.pageChange = 4;
         s.glyphColumn = 4;
       })},
      {"the glyph page gained a glyph not shown", with([](Scene& s) { s.pageChange = 4; })},
      {"a texture made", with([](Scene& s) { s.textureMade = true; })},
      {"drawing under a cover under a clip of its own", with([](Scene& s) {
         s.underCover = Color(0.9f, 0.1f, 0.1f, 0.5f);
         s.clipUnderCover = true;
       }),
       with([](Scene& s) { s.underCover = Color(0.1f, 0.1f, 0.9f, 0.5f); })},
  };
  for (const Case& c : cases) {
    // Index 0 is the window and index 1 the surface. Only the second frame is read, once both have
    // been drawn.
    Image pictures[2];
    Renderer* renderers[2] = {&opened.window->GetRenderer(), &created.surface->GetRenderer()};
    for (int r = 0; r < 2; ++r) {
      Renderer& renderer = *renderers[r];
      // Made anew for each case, so a page changed by one case is back to its first texels in the
      // next.
      const TextureId atlas = renderer.CreateTexture(8, 4, glyphs, TextureFilter::Nearest).texture;
      const TextureId picture =
          renderer.CreateTexture(2, 2, std::vector<uint8_t>(16, 200), TextureFilter::Linear).texture;
      const auto quad = [&](Rect rect, Color color, TextureId texture = NoTexture, Rect uv = Rect(0, 0, 1, 1)) {
        Mesh mesh;
        mesh.texture = texture;
        mesh.AddQuad(rect, uv, color);
        renderer.DrawMesh(mesh);
      };
      // Stays NoTexture in the cases that make no texture, and is still passed to DestroyTexture
      // at the end.
      TextureId made = NoTexture;
      for (const Scene& scene : {c.first, c.second}) {
        // Done before the frame begins, so this frame already reads the new texels. A part of 4 ×
        // 4 texels takes 64 bytes.
        if (scene.pageChange) renderer.UpdateTexture(atlas, *scene.pageChange, 0, 4, 4, std::vector<uint8_t>(64, 90));
        renderer.BeginFrame(scene.clear);
        if (scene.underCover) {
          // This clip is popped again before the opaque fill, so the fill covers the whole target
          // and not just the clipped part.
          if (scene.clipUnderCover) renderer.PushClip(Rect(2, 3, 25, 15));
          quad(Rect(3, 4, 20, 10), *scene.underCover);
          if (scene.clipUnderCover) renderer.PopClip();
          quad(Rect(0, 0, 32, 24), Color(0.05f, 0.2f, 0.1f, 1));
        }
        // Made in the middle of the frame and never drawn with, so it must leave the picture as it
        // is.
        if (scene.textureMade)
          made = renderer.CreateTexture(2, 2, std::vector<uint8_t>(16, 120), TextureFilter::Nearest).texture;
        for (int x = 0; x < 32; x += 5) quad(Rect(static_cast<float>(x), 0, 2, 24), Color(0.9f, 0.9f, 0.2f, 1));
        renderer.PushClip(scene.clip);
        quad(scene.moving, Color(0.2f, 0.3f, 0.9f, 1));
        const std::vector<Vertex> triangle{Vertex{Vector2(14, 2), scene.triangle, {}},
                                           Vertex{Vector2(30, 9), scene.triangle, {}},
                                           Vertex{Vector2(20, 21.5f), scene.triangle, {}}};
        renderer.DrawTriangles(triangle, std::vector<int>{0, 1, 2}, NoTexture);
        if (scene.extra) quad(Rect(1, 15, 9, 6), Color(1, 0.5f, 0, 0.5f));
        if (scene.opaqueOver) quad(Rect(12, 1, 19, 22), Color(0.3f, 0.6f, 0.2f, 1));
        renderer.PopClip();
        // Column 4 gives a left UV of 4 / 8 = 0.5. The width of 0.5 is four texels of the eight,
        // shown on four pixels, so the glyph is a copy texel for pixel.
        quad(Rect(22, 12, 4, 4), Color(1, 0.9f, 0.8f, 1), atlas, Rect(scene.glyphColumn / 8, 0, 0.5f, 1));
        if (scene.stretchedOver) quad(Rect(17.5f, 8, 12, 9.5f), Color(1, 1, 1, 0.7f), picture);
        // Drawn last and right across the target, it overlaps the moving fill at y 9 to 11. Where
        // an area is drawn again, this band must be blended over freshly drawn pixels; over last
        // frame's pixels it would count twice.
        quad(Rect(0, 9, 32, 3), Color(0.6f, 0.1f, 0.7f, 0.4f));
        renderer.EndFrame();
      }
      pictures[r] = renderer.ReadPixels();
      renderer.DestroyTexture(atlas);
      renderer.DestroyTexture(picture);
      renderer.DestroyTexture(made);
    }
    ASSERT_EQ(pictures[0].rgba.size(), pictures[1].rgba.size()) << c.what;
    EXPECT_EQ(DifferingBytes(pictures[0], pictures[1]), 0) << c.what;
  }
}

// A surface copies an opaque stretched picture from where it drew it before; the window draws
// it afresh each frame. Frame after frame, whatever changed, both must show the same picture.
TEST(RendererStretchedPictureTest, AKeptPictureShowsWhatDrawingItAfreshWould) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  WindowOpenResult opened = Window::Open("Quarn test", 32, 24);
  ASSERT_TRUE(opened.ok) << opened.error;
  SurfaceCreateResult created = Surface::Create(32, 24);
  ASSERT_TRUE(created.ok) << created.error;
  // The seed shifts red and green so that pictures made with different seeds differ, and sums
  // beyond a byte wrap around. Alpha is 255 throughout, as the test is about opaque pictures.
  const auto texels = [](int seed) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 16; ++i)
      for (uint8_t channel : {static_cast<uint8_t>(seed + i * 13), static_cast<uint8_t>(250 - i * 7 - seed),
                              static_cast<uint8_t>(i * 29 % 256), uint8_t{255}})
        rgba.push_back(channel);
    return rgba;
  };
  struct Step {
    const char* what;
    // Takes the texture id by reference, because one step destroys the texture and puts a new id
    // in its place.
    std::function<void(Renderer&, TextureId&)> before;  // between the frames
    Rect rect;
    Rect clip = Rect(0, 0, 32, 24);
  };
  // Reaches past the target on both sides, from x -2.5 to 34.5 on a width of 32, so the stretched
  // picture is cut by the target's edges.
  const Rect over(-2.5f, 0, 37, 24);
  // The order matters: each step starts from what the one before left in the renderers and
  // textures. The second step is the one where a kept picture can be used unchanged, and each
  // later step alters one thing it depends on.
  const std::vector<Step> steps = {
      {"drawn first", [](Renderer&, TextureId&) {}, over},
      {"drawn again", [](Renderer&, TextureId&) {}, over},
      {"its texture changed", [&](Renderer& r, TextureId& t) { r.UpdateTexture(t, 0, 0, 4, 4, texels(90)); }, over},
      {"moved", [](Renderer&, TextureId&) {}, Rect(3, 2, 20, 17)},
      {"under a clip", [](Renderer&, TextureId&) {}, Rect(3, 2, 20, 17), Rect(5, 6, 9, 7)},
      {"its texture made anew",
       [&](Renderer& r, TextureId& t) {
         // The old texture is gone before the new one is made, at the same size and place. A
         // picture kept from the old one must not be shown for the new, whatever id the new one
         // receives.
         r.DestroyTexture(t);
         t = r.CreateTexture(4, 4, texels(170), TextureFilter::Linear).texture;
       },
       Rect(3, 2, 20, 17)},
  };
  Renderer* renderers[2] = {&opened.window->GetRenderer(), &created.surface->GetRenderer()};
  TextureId textures[2];
  // Each renderer has its own texture, since an id means something only to the renderer that gave
  // it. Both are made once and last through all steps.
  for (int r = 0; r < 2; ++r) textures[r] = renderers[r]->CreateTexture(4, 4, texels(0), TextureFilter::Linear).texture;
  for (const Step& step : steps) {
    Image pictures[2];
    for (int r = 0; r < 2; ++r) {
      Renderer& renderer = *renderers[r];
      // Runs before BeginFrame, so a change to the texture falls between two frames.
      step.before(renderer, textures[r]);
      renderer.BeginFrame(kBackground);
      Mesh stripes;
      for (int x = 0; x < 32; x += 3)
        stripes.AddQuad(Rect(static_cast<float>(x), 0, 1, 24), Rect(0, 0, 1, 1), Color(0.9f, 0.9f, 0.2f, 1));
      renderer.DrawMesh(stripes);
      renderer.PushClip(step.clip);
      Mesh picture;
      picture.texture = textures[r];
      picture.AddQuad(step.rect, Rect(0, 0, 1, 1), Color(1, 1, 1, 1));
      renderer.DrawMesh(picture);
      renderer.PopClip();
      renderer.EndFrame();
      pictures[r] = renderer.ReadPixels();
    }
    ASSERT_EQ(pictures[0].rgba.size(), pictures[1].rgba.size()) << step.what;
    EXPECT_EQ(DifferingBytes(pictures[0], pictures[1]), 0) << step.what;
  }
}

// A picture whose pixels are made only when asked for: a surface asks only when the copy shows
// or the frame uses the texture otherwise; the window asks every time. Frame after frame, both
// must show the same picture.
TEST(RendererPixelSourceTest, PixelsMadeOnlyWhenShownShowAsGivenAtOnce) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  WindowOpenResult opened = Window::Open("Quarn test", 32, 24);
  ASSERT_TRUE(opened.ok) << opened.error;
  SurfaceCreateResult created = Surface::Create(32, 24);
  ASSERT_TRUE(created.ok) << created.error;
  // Counts how often it is asked, which tells whether the pixels were really left unmade. The span
  // points into rgba, so the vector must not change while the frame may still need it.
  struct Source final : PixelSource {
    std::vector<uint8_t> rgba;
    int asked = 0;
    std::span<const uint8_t> Pixels() override {
      ++asked;
      return rgba;
    }
  };
  const auto texels = [](int seed, uint8_t alpha) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 16 * 12; ++i)
      for (uint8_t channel : {static_cast<uint8_t>(seed + i * 7), static_cast<uint8_t>(200 - i), uint8_t{90}, alpha})
        rgba.push_back(channel);
    return rgba;
  };
  const auto quad = [](Renderer& r, Rect rect, Color color, TextureId texture = NoTexture) {
    Mesh mesh;
    mesh.texture = texture;
    mesh.AddQuad(rect, Rect(0, 0, 1, 1), color);
    r.DrawMesh(mesh);
  };
  struct Step {
    const char* what;
    std::function<void(Renderer&, TextureId)> after;  // after the copy, in its frame
    uint8_t alpha = 255;                              // of the pixels given
    bool asked = true;                                // whether the surface asks for them
  };
  // The copy covers x 5 to 21 and y 4 to 16. A cover that ends at x 20 therefore leaves its last
  // column visible, and the pixels must be asked for; only the full opaque cover with no other use
  // of the texture spares them.
  const std::vector<Step> steps = {
      {"shown", [](Renderer&, TextureId) {}},
      {"under an opaque cover",
       [&](Renderer& r, TextureId) { quad(r, Rect(0, 0, 32, 24), Color(0.2f, 0.4f, 0.1f, 1)); }, 255, false},
      {"shown after the cover", [](Renderer&, TextureId) {}},
      {"under a translucent cover",
       [&](Renderer& r, TextureId) { quad(r, Rect(0, 0, 32, 24), Color(0.2f, 0.4f, 0.1f, 0.5f)); }},
      {"translucent, under a cover over part of it",
       [&](Renderer& r, TextureId) { quad(r, Rect(0, 0, 20, 24), Color(0.2f, 0.4f, 0.1f, 1)); }, 120},
      {"drawn again as triangles, then covered",
       [&](Renderer& r, TextureId t) {
         // This second use reads the same texture, so its pixels are needed although the final
         // fill hides both the copy and the triangles.
         quad(r, Rect(20, 2, 10, 7), Color(1, 1, 1, 0.8f), t);
         quad(r, Rect(0, 0, 32, 24), Color(0.2f, 0.4f, 0.1f, 1));
       }},
      {"changed in part, then covered",
       [&](Renderer& r, TextureId t) {
         // The part is written over the source's pixels, so these have to be in the texture first.
         // The quad after the cover then shows the texture with both, and a wrong order would be
         // visible.
         r.UpdateTexture(t, 2, 2, 2, 2, std::vector<uint8_t>(16, 40));
         quad(r, Rect(0, 0, 32, 24), Color(0.2f, 0.4f, 0.1f, 1));
         quad(r, Rect(20, 2, 10, 7), Color(1, 1, 1, 0.8f), t);
       }},
      {"read in the middle, then covered",
       [&](Renderer& r, TextureId) {
         // Reading shows the frame as it stands, with the copy not yet covered, so the pixels are
         // due now. The cover that follows comes too late to spare them.
         r.ReadPixels();
         quad(r, Rect(0, 0, 32, 24), Color(0.2f, 0.4f, 0.1f, 1));
       }},
  };
  Renderer* renderers[2] = {&opened.window->GetRenderer(), &created.surface->GetRenderer()};
  TextureId textures[2];
  for (int r = 0; r < 2; ++r)
    textures[r] =
        renderers[r]->CreateTexture(16, 12, std::vector<uint8_t>(16 * 12 * 4, 0), TextureFilter::Nearest).texture;
  int seed = 0;
  for (const Step& step : steps) {
    // Each step gets pixels of its own. Texels left over from an earlier step, as after the
    // covered one, would therefore differ from the window's picture.
    seed += 40;
    Image pictures[2];
    for (int r = 0; r < 2; ++r) {
      Renderer& renderer = *renderers[r];
      // Declared outside the frame's calls and destroyed only after the read, since the surface
      // may ask for the pixels as late as EndFrame.
      Source source;
      source.rgba = texels(seed, step.alpha);
      renderer.BeginFrame(kBackground);
      quad(renderer, Rect(3, 3, 20, 15), Color(0.9f, 0.1f, 0.5f, 1));
      renderer.DrawTexture(textures[r], Vector2(5, 4), source);
      step.after(renderer, textures[r]);
      renderer.EndFrame();
      pictures[r] = renderer.ReadPixels();
      // Only the surface is held to a count, and the count is exact: once when the pixels are
      // needed, even if two things in the frame need them, and otherwise not at all.
      if (r == 1) {
        EXPECT_EQ(source.asked, step.asked ? 1 : 0) << step.what;
      }
    }
    ASSERT_EQ(pictures[0].rgba.size(), pictures[1].rgba.size()) << step.what;
    EXPECT_EQ(DifferingBytes(pictures[0], pictures[1]), 0) << step.what;
  }
}

// A surface fills a pair of triangles in several colours once, unblended, and blends that over
// its screen frame after frame; the window fills them afresh each time. Both must show the same
// picture at every step.
TEST(RendererKeptGradientTest, AKeptGradientShowsWhatFillingItAfreshWould) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  WindowOpenResult opened = Window::Open("Quarn test", 32, 24);
  ASSERT_TRUE(opened.ok) << opened.error;
  SurfaceCreateResult created = Surface::Create(32, 24);
  ASSERT_TRUE(created.ok) << created.error;
  // Both have the same colour and differ only in alpha, so the gradient fades from nearly opaque
  // to nothing.
  const Color low(0.05f, 0.1f, 0.2f, 0.98f), high(0.05f, 0.1f, 0.2f, 0);
  // A rectangle from its four corners, lower-left first, as the launch screen's scrims are.
  const auto scrim = [](Rect r, Color bottom, Color top) {
    return std::vector<Vertex>{{r.Min(), bottom, {}},
                               {Vector2(r.XMin(), r.YMax()), top, {}},
                               {r.Max(), top, {}},
                               {Vector2(r.XMax(), r.YMin()), bottom, {}}};
  };
  // Splits the rectangle along the diagonal from corner 0 to corner 2. The last step splits it
  // from corner 1 to corner 3 instead, and its second triangle runs the opposite way round from
  // its first.
  const std::vector<int> pair{0, 1, 2, 2, 3, 0};
  struct Step {
    const char* what;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    Rect clip = Rect(0, 0, 32, 24);
    bool overFill = false;  // a translucent fill over the gradient
  };
  // The order matters here too. The first three steps repeat one gradient so that a kept one can
  // be reused, and the narrow clip after them shows part of it. A later step meets a new gradient
  // under a 3 × 3 clip, where no full picture of it exists yet.
  const std::vector<Step> steps = {
      {"filled first", scrim(Rect(0, 0, 32, 10.4f), low, high), pair},
      {"again", scrim(Rect(0, 0, 32, 10.4f), low, high), pair},
      {"with a fill over it", scrim(Rect(0, 0, 32, 10.4f), low, high), pair, Rect(0, 0, 32, 24), true},
      {"under a narrow clip", scrim(Rect(0, 0, 32, 10.4f), low, high), pair, Rect(3, 2, 5, 4)},
      {"moved off whole pixels", scrim(Rect(2.6f, 3.3f, 20.2f, 14.7f), high, low), pair},
      {"under a narrow clip, not kept before", scrim(Rect(1, 1, 30, 20), low, high), pair, Rect(4, 4, 3, 3)},
      {"partly off the target", scrim(Rect(-6.5f, 15.5f, 45, 12), low, Color(0.9f, 0.3f, 0.1f, 0.5f)), pair},
      {"a diamond of four colours",
       {{Vector2(16, 1), Color(1, 0, 0, 0.9f), {}},
        {Vector2(29, 12), Color(0, 1, 0, 0.6f), {}},
        {Vector2(16, 23), Color(0, 0, 1, 1), {}},
        {Vector2(3, 12), Color(1, 1, 0, 0.3f), {}}},
       {0, 1, 2, 2, 3, 0}},
      {"the other diagonal, wound the other way",
       scrim(Rect(4, 2, 22, 19), low, Color(0.7f, 0.8f, 0.1f, 0.7f)),
       {0, 1, 3, 1, 3, 2}},
  };
  Renderer* renderers[2] = {&opened.window->GetRenderer(), &created.surface->GetRenderer()};
  for (const Step& step : steps) {
    Image pictures[2];
    for (int r = 0; r < 2; ++r) {
      Renderer& renderer = *renderers[r];
      renderer.BeginFrame(kBackground);
      // A checkerboard of single pixels puts both background and yellow under the gradient, so a
      // wrong blend shows wherever its edges fall.
      Mesh board;
      for (int y = 0; y < 24; ++y)
        for (int x = y % 2; x < 32; x += 2)
          board.AddQuad(Rect(static_cast<float>(x), static_cast<float>(y), 1, 1), Rect(0, 0, 1, 1),
                        Color(0.9f, 0.9f, 0.2f, 1));
      renderer.DrawMesh(board);
      // The clip holds for the gradient alone. It is popped before the extra fill, which lies over
      // the gradient and must blend with it in the same order on both sides.
      renderer.PushClip(step.clip);
      renderer.DrawTriangles(step.vertices, step.indices, NoTexture);
      renderer.PopClip();
      if (step.overFill) {
        Mesh fill;
        fill.AddQuad(Rect(5, 5, 9, 9), Rect(0, 0, 1, 1), Color(0.1f, 0.7f, 0.9f, 0.5f));
        renderer.DrawMesh(fill);
      }
      renderer.EndFrame();
      pictures[r] = renderer.ReadPixels();
    }
    // Sizes are compared first, because DifferingBytes relies on them being equal. No tolerance is
    // given: the kept gradient has to match to the byte.
    ASSERT_EQ(pictures[0].rgba.size(), pictures[1].rgba.size()) << step.what;
    EXPECT_EQ(DifferingBytes(pictures[0], pictures[1]), 0) << step.what;
  }
}

}  // namespace
}  // namespace Engine
