#include "engine/scene3d/scene_raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "engine/core/parallel_for.h"
#include "engine/io/assets.h"
#include "engine/io/file_system.h"
#include "engine/render/png_reader.h"
#include "engine/render/surface.h"
#include "engine/ui/pixel_texture.h"

namespace Engine {
namespace {

Color32 At(const SceneRaster& raster, int x, int row) {
  const uint8_t* p = raster.Pixels().data() + (static_cast<size_t>(row) * raster.Width() + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

Mesh Quad(Rect rect, Color color = Color::White()) {
  Mesh mesh;
  mesh.AddQuad(rect, Rect(0, 0, 1, 1), color);
  return mesh;
}

UI::PixelTexture Checker(int size, Color32 a, Color32 b) {
  UI::PixelTexture texture;
  texture.width = texture.height = size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const Color32 c = (x + y) % 2 ? b : a;
      texture.rgba.insert(texture.rgba.end(), {c.r, c.g, c.b, c.a});
    }
  return texture;
}

TEST(SceneRasterTest, FillsTrianglesSourceOverWithRowsFromTheTop) {
  SceneRaster raster;
  raster.Begin(8, 4);
  const Mesh lower = Quad({0, 0, 8, 2}, {1, 0, 0, 1});    // the bottom half, y up
  const Mesh half = Quad({4, 0, 4, 4}, {0, 0, 1, 0.5f});  // the right half, half clear
  raster.DrawTriangles(lower.vertices, lower.indices, nullptr);
  raster.DrawTriangles(half.vertices, half.indices, nullptr);
  EXPECT_EQ(At(raster, 1, 3), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(At(raster, 1, 0), (Color32{0, 0, 0, 0}));
  EXPECT_EQ(At(raster, 6, 3), (Color32{127, 0, 128, 255}));  // blue over red, half and half
  EXPECT_EQ(At(raster, 6, 0), (Color32{0, 0, 255, 128}));    // over nothing it keeps its alpha
  // A broken mesh draws nothing past its first bad triangle.
  raster.Begin(2, 2);
  Mesh broken = Quad({0, 0, 2, 2});
  broken.indices[0] = 9;
  raster.DrawTriangles(broken.vertices, broken.indices, nullptr);
  EXPECT_EQ(At(raster, 0, 0).a, 0);
}

// A picture kept as its file may be let go and decoded again between frames (into other
// memory): the raster reads the pixels where they are then, its kept copies still match them,
// and the frames are alike.
TEST(SceneRasterTest, APictureDecodedAgainBetweenFramesDrawsAsBefore) {
  const FileReadResult file =
      FileSystem::ReadFile((Assets::BuildRoot() / "QuarnNavigationIcons" / "back.png").string());
  ASSERT_TRUE(file.ok) << file.error;
  UI::PixelTexture kept;
  kept.name = "back";
  ASSERT_TRUE(PngSize(file.bytes, kept.width, kept.height));
  kept.png = file.bytes;
  const int width = kept.width, height = kept.height;
  const TextureId id = UI::PixelTextures::Add(std::move(kept));
  // At its size, and at a quarter, which samples a halved copy made from the first pixels.
  const Mesh full = Quad({0, 0, static_cast<float>(width), static_cast<float>(height)});
  const Mesh quarter = Quad({0, 0, static_cast<float>(width) / 4, static_cast<float>(height) / 4});
  std::vector<std::vector<uint8_t>> frames;
  SceneRaster raster;
  for (int frame = 0; frame < 3; ++frame) {
    raster.Begin(width, height);
    raster.DrawTriangles(full.vertices, full.indices, UI::PixelTextures::Find(id));
    raster.DrawTriangles(quarter.vertices, quarter.indices, UI::PixelTextures::Find(id));
    frames.push_back(raster.Pixels());
    ASSERT_TRUE(UI::PixelTextures::ReleasePixels(id));
  }
  EXPECT_TRUE(frames[0] == frames[1]);
  EXPECT_TRUE(frames[0] == frames[2]);
  // And as the same pixels handed over decoded draw.
  PngReadResult decoded = DecodePng(file.bytes, "back.png");
  ASSERT_TRUE(decoded.ok);
  UI::PixelTexture made;
  made.width = width;
  made.height = height;
  made.rgba = std::move(decoded.image.rgba);
  SceneRaster fresh;
  fresh.Begin(width, height);
  fresh.DrawTriangles(full.vertices, full.indices, &made);
  fresh.DrawTriangles(quarter.vertices, quarter.indices, &made);
  EXPECT_TRUE(fresh.Pixels() == frames[0]);
  UI::PixelTextures::Remove(id);
}

TEST(SceneRasterTest, ShrunkPicturesSampleTheirHalvedCopiesAndClearTexelsLeaveThePixel) {
  // Red and blue in a fine checker: shrunk four times it reads as their mix, not as one of them.
  const UI::PixelTexture checker = Checker(16, {255, 0, 0, 255}, {0, 0, 255, 255});
  SceneRaster raster;
  raster.Begin(4, 4);
  const Mesh small = Quad({0, 0, 4, 4});
  raster.DrawTriangles(small.vertices, small.indices, &checker);
  const Color32 mixed = At(raster, 1, 1);
  EXPECT_NEAR(mixed.r, 128, 2);
  EXPECT_NEAR(mixed.b, 128, 2);
  // At full size the texels come through as they are, clear ones leaving what was under them.
  const UI::PixelTexture holes = Checker(4, {0, 255, 0, 255}, {0, 0, 0, 0});
  raster.Begin(4, 4);
  const Mesh under = Quad({0, 0, 4, 4}, {1, 1, 1, 1});
  raster.DrawTriangles(under.vertices, under.indices, nullptr);
  raster.DrawTriangles(small.vertices, small.indices, &holes);
  EXPECT_EQ(At(raster, 0, 0), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(At(raster, 1, 0), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(At(raster, 3, 3), (Color32{0, 255, 0, 255}));
}

// A halved copy's texel is the alpha-weighted average of its four, rounded: clear texels add no
// colour. Each 2 × 2 block of an 8 × 8 picture shown at 4 × 4 pixels over nothing gives one pixel.
TEST(SceneRasterTest, AHalvedCopysTexelIsTheAlphaWeightedAverageOfItsFour) {
  struct Block {
    const char* what;
    Color32 texels[4];  // upper-left, upper-right, lower-left, lower-right
  };
  const std::vector<Block> blocks = {
      {"clear", {{9, 9, 9, 0}, {200, 1, 3, 0}, {0, 0, 0, 0}, {255, 255, 255, 0}}},
      {"opaque, fractions of a quarter", {{1, 0, 255, 255}, {2, 0, 255, 255}, {2, 1, 254, 255}, {2, 0, 254, 255}}},
      {"opaque, a half that rounds up", {{1, 3, 100, 255}, {2, 3, 101, 255}, {3, 3, 101, 255}, {0, 2, 101, 255}}},
      {"one texel clear", {{255, 0, 0, 255}, {0, 255, 0, 0}, {255, 0, 0, 255}, {255, 0, 0, 255}}},
      {"translucent", {{10, 20, 30, 1}, {200, 100, 50, 128}, {7, 8, 9, 254}, {60, 70, 80, 3}}},
      {"nearly opaque", {{0, 0, 0, 255}, {255, 255, 255, 254}, {0, 0, 0, 255}, {255, 255, 255, 255}}},
  };
  UI::PixelTexture picture;
  picture.width = picture.height = 8;
  picture.rgba.assign(8 * 8 * 4, 0);
  for (size_t b = 0; b < blocks.size(); ++b)
    for (int i = 0; i < 4; ++i) {
      const int x = static_cast<int>(b % 4) * 2 + i % 2, row = static_cast<int>(b / 4) * 2 + i / 2;
      const Color32 c = blocks[b].texels[i];
      std::copy_n(&c.r, 4, picture.rgba.begin() + (row * 8 + x) * 4);
    }
  const auto expected = [](const Block& block) {
    uint32_t sum[3] = {0, 0, 0}, alpha = 0;
    for (const Color32& t : block.texels) {
      sum[0] += t.r * t.a;
      sum[1] += t.g * t.a;
      sum[2] += t.b * t.a;
      alpha += t.a;
    }
    const auto channel = [&](uint32_t s) { return static_cast<uint8_t>(alpha ? (s + alpha / 2) / alpha : 0); };
    return Color32{channel(sum[0]), channel(sum[1]), channel(sum[2]), static_cast<uint8_t>((alpha + 2) / 4)};
  };
  const Mesh small = Quad({0, 0, 4, 4});
  const Mesh whole = Quad({0, 0, 8, 8});
  // Shown small first and then at full size, and the other way round, in one raster.
  for (bool smallFirst : {true, false}) {
    SceneRaster shown;
    for (int pass = 0; pass < 2; ++pass) {
      if ((pass == 0) == smallFirst) {
        shown.Begin(4, 4);
        shown.DrawTriangles(small.vertices, small.indices, &picture);
        for (size_t b = 0; b < blocks.size(); ++b)
          EXPECT_EQ(At(shown, static_cast<int>(b % 4), static_cast<int>(b / 4)), expected(blocks[b]))
              << blocks[b].what << (smallFirst ? ", shown small first" : ", shown small after");
      } else {
        shown.Begin(8, 8);
        shown.DrawTriangles(whole.vertices, whole.indices, &picture);
        EXPECT_EQ(At(shown, 0, 0), (Color32{0, 0, 0, 0}));
        EXPECT_EQ(At(shown, 2, 0), (Color32{1, 0, 255, 255}));
        EXPECT_EQ(At(shown, 3, 1), (Color32{2, 0, 254, 255}));
        EXPECT_EQ(At(shown, 3, 3), (Color32{255, 255, 255, 255}));
      }
    }
  }
}

TEST(SceneRasterTest, TheRendererCopiesATextureTexelForPixelFromItsLowerLeftCorner) {
  SurfaceCreateResult surface = Surface::Create(6, 4);
  ASSERT_TRUE(surface.ok);
  Renderer& renderer = surface.surface->GetRenderer();
  // 2 × 1 texels: opaque green, then clear.
  const std::vector<uint8_t> rgba{0, 255, 0, 255, 0, 0, 0, 0};
  const TextureResult texture = renderer.CreateTexture(2, 1, rgba, TextureFilter::Nearest);
  ASSERT_TRUE(texture.ok);
  renderer.BeginFrame({10, 10, 10, 255});
  renderer.DrawTexture(texture.texture, {1, 0});
  renderer.DrawTexture(NoTexture, {0, 0});
  renderer.EndFrame();
  EXPECT_EQ(surface.surface->PixelAt(1, 3), (Color32{0, 255, 0, 255}));  // y from the top here
  EXPECT_EQ(surface.surface->PixelAt(2, 3), (Color32{10, 10, 10, 255}));
  EXPECT_EQ(surface.surface->PixelAt(0, 3), (Color32{10, 10, 10, 255}));
  EXPECT_EQ(surface.surface->PixelAt(1, 2), (Color32{10, 10, 10, 255}));
}

// UVs beyond 0 .. 1 tile a repeating texture, on both sides of zero, tinted or not; a texture
// that clamps shows itself once.
TEST(SceneRasterTest, RepeatingTexturesTileBeyondTheUnitSquareAndOthersClamp) {
  // Two texels across: red then blue, one row.
  UI::PixelTexture stripes;
  stripes.width = 2;
  stripes.height = 1;
  stripes.rgba = {255, 0, 0, 255, 0, 0, 255, 255};
  struct Case {
    UI::TextureWrap wrap;
    Color tint;
    Color32 left, right;  // pixels 0 and 7 of the picture
    Color32 second;       // pixel 1
  };
  const Case cases[] = {
      {UI::TextureWrap::Repeat, Color::White(), {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}},
      {UI::TextureWrap::Repeat, {0.5f, 0.5f, 0.5f, 1}, {128, 0, 0, 255}, {0, 0, 128, 255}, {0, 0, 128, 255}},
      {UI::TextureWrap::Repeat, {1, 0.5f, 0.5f, 1}, {255, 0, 0, 255}, {0, 0, 128, 255}, {0, 0, 128, 255}},
      {UI::TextureWrap::Clamp, Color::White(), {}, {}, {}},
  };
  for (const Case& c : cases) {
    stripes.wrap = c.wrap;
    SceneRaster raster;
    raster.Begin(8, 1);
    // UV -1 .. 3 over eight pixels: four repeats of two texels, one texel a pixel.
    Mesh mesh;
    mesh.AddQuad({0, 0, 8, 1}, Rect(-1, 0, 4, 1), c.tint);
    raster.DrawTriangles(mesh.vertices, mesh.indices, &stripes);
    SCOPED_TRACE(c.wrap == UI::TextureWrap::Repeat ? "repeat" : "clamp");
    if (c.wrap == UI::TextureWrap::Clamp) {
      EXPECT_EQ(At(raster, 2, 0), (Color32{255, 0, 0, 255}));
      EXPECT_EQ(At(raster, 3, 0), (Color32{0, 0, 255, 255}));
      EXPECT_NE(At(raster, 6, 0), (Color32{255, 0, 0, 255})) << "no second copy";
      continue;
    }
    EXPECT_EQ(At(raster, 0, 0), c.left);
    EXPECT_EQ(At(raster, 1, 0), c.second);
    EXPECT_EQ(At(raster, 7, 0), c.right);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(At(raster, x, 0), At(raster, x % 2, 0)) << x;
  }
}

// A clamped texture's pixel takes the texel nearest its centre's UV, clamped into the picture,
// whether the texel is found by the clamp or, along the run where no clamp is needed, directly
// (copied without a look at its alpha when the texture is opaque). Each texel names its own
// column and row in its colour; UVs run from -0.6 to 1.6, so that most spans start or end
// clamped; a texel clear in one column leaves the pixel as it was.
TEST(SceneRasterTest, ClampedTexelsAndTheRunBetweenThemAreTheTexelsNearestThePixels) {
  constexpr Color32 Ground{9, 9, 9, 255};
  struct Case {
    const char* name;
    int width, height;
    bool clearColumn;  // column 2 clear, so that the texture is not opaque
    bool upright;      // a picture's quad, one texel row a pixel row; else a leaning triangle
  };
  const Case cases[] = {
      {"power of two, opaque, leaning", 16, 16, false, false},
      {"power of two, one clear column, leaning", 16, 16, true, false},
      {"odd sides, opaque, leaning", 12, 10, false, false},
      {"odd sides, one clear column, leaning", 12, 10, true, false},
      {"power of two, opaque, upright", 16, 8, false, true},
      {"odd sides, one clear column, upright", 12, 10, true, true},
  };
  constexpr int Size = 64;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UI::PixelTexture named;
    named.width = c.width;
    named.height = c.height;
    named.wrap = UI::TextureWrap::Clamp;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        named.rgba.insert(named.rgba.end(), {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), 77,
                                             static_cast<uint8_t>(c.clearColumn && x == 2 ? 0 : 255)});
    // Positions y up, as the raster takes them.
    Vertex corners[3];
    Mesh mesh;
    if (c.upright) {
      // Across, within the picture, as a sprite's: its rows clamp.
      mesh.AddQuad({3, 2, 58, 59}, Rect(0, -0.6f, 1, 2.2f), Color::White());
    } else {
      corners[0] = {{2.5f, 5.25f}, Color::White(), {-0.6f, 1.6f}};
      corners[1] = {{61.75f, 12.5f}, Color::White(), {1.6f, 1.3f}};
      corners[2] = {{20.25f, 62.5f}, Color::White(), {0.2f, -0.6f}};
      mesh.vertices.assign(std::begin(corners), std::end(corners));
      mesh.indices = {0, 1, 2};
    }
    SceneRaster raster;
    raster.Begin(Size, Size, Color(Ground.r / 255.0f, Ground.g / 255.0f, Ground.b / 255.0f, 1));
    raster.DrawTriangles(mesh.vertices, mesh.indices, &named);
    int checked = 0;
    for (size_t t = 0; t + 3 <= mesh.indices.size(); t += 3) {
      const Vertex& a = mesh.vertices[static_cast<size_t>(mesh.indices[t])];
      const Vertex& b = mesh.vertices[static_cast<size_t>(mesh.indices[t + 1])];
      const Vertex& d = mesh.vertices[static_cast<size_t>(mesh.indices[t + 2])];
      const auto cross = [](Vector2 o, Vector2 p, Vector2 q) {
        return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
      };
      const float area = cross(a.position, b.position, d.position);
      for (int row = 0; row < Size; ++row)
        for (int x = 0; x < Size; ++x) {
          const Vector2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(Size - row) - 0.5f};
          const float wb = cross(a.position, centre, d.position) / area;
          const float wd = cross(a.position, b.position, centre) / area;
          const float wa = 1 - wb - wd;
          // Inside, away from the edges, where both triangles of a quad agree on whose it is.
          if (wa < 0.02f || wb < 0.02f || wd < 0.02f) continue;
          const float u = (wa * a.uv.x + wb * b.uv.x + wd * d.uv.x) * static_cast<float>(c.width);
          const float v = (1 - (wa * a.uv.y + wb * b.uv.y + wd * d.uv.y)) * static_cast<float>(c.height);
          // A centre this near a texel's edge may fall either side of it in fixed point.
          const auto nearEdge = [](float value) { return std::fabs(value - std::round(value)) < 0.01f; };
          if (nearEdge(u) || nearEdge(v)) continue;
          const int tx = std::clamp(static_cast<int>(std::floor(u)), 0, c.width - 1);
          const int ty = std::clamp(static_cast<int>(std::floor(v)), 0, c.height - 1);
          const Color32 want = c.clearColumn && tx == 2
                                   ? Ground
                                   : Color32{static_cast<uint8_t>(tx * 16), static_cast<uint8_t>(ty * 16), 77, 255};
          EXPECT_EQ(At(raster, x, row), want) << "pixel " << x << ", " << row << " at uv " << u << ", " << v;
          ++checked;
        }
    }
    EXPECT_GT(checked, 1000);
  }
}

// A terrain's grid: cells with their inner corners pushed about, two triangles each in their own
// colour, reaching past every side of a 60 × 50 picture, with UVs running over several repeats
// on both sides of zero.
Mesh JitteredGrid(Color tint, bool shaded) {
  constexpr int Cells = 7;
  Mesh mesh;
  const auto corner = [](int i, int j) {
    const bool inner = i > 0 && i < Cells && j > 0 && j < Cells;
    const float jitter = inner ? static_cast<float>((i * 7 + j * 13) % 5 - 2) * 1.3f : 0;
    return Vector2{-6 + i * 72.0f / Cells + jitter, -5 + j * 60.0f / Cells - jitter * 0.7f};
  };
  for (int j = 0; j < Cells; ++j)
    for (int i = 0; i < Cells; ++i) {
      const auto vertex = [&](int di, int dj, Color colour) {
        const Vector2 at = corner(i + di, j + dj);
        return Vertex{at, colour, {(at.x - 20 + 0.4f * at.y) / 13.0f, (at.y - 17 - 0.3f * at.x) / 11.0f}};
      };
      for (int half = 0; half < 2; ++half) {
        const float shade = shaded ? 0.55f + 0.06f * static_cast<float>((i + 3 * j + half) % 7) : 1;
        const Color colour{tint.r * shade, tint.g * shade, tint.b * shade, tint.a};
        const int first = static_cast<int>(mesh.vertices.size());
        if (half == 0) {
          mesh.vertices.insert(mesh.vertices.end(), {vertex(0, 0, colour), vertex(1, 0, colour), vertex(0, 1, colour)});
        } else {
          mesh.vertices.insert(mesh.vertices.end(), {vertex(1, 0, colour), vertex(1, 1, colour), vertex(0, 1, colour)});
        }
        mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2});
      }
    }
  return mesh;
}

// The surface rule covers every pixel once, without a gap or an overlap between neighbours, and
// samples the texture as the exact rule does: the two part only on pixels along edges.
TEST(SceneRasterTest, ASurfaceCoversEachPixelOnceAndSamplesAsTheExactRule) {
  UI::PixelTexture square = Checker(8, {200, 90, 30, 255}, {40, 160, 220, 255});
  for (size_t i = 0; i < square.rgba.size(); i += 4) square.rgba[i + 1] = static_cast<uint8_t>(i % 251);
  square.wrap = UI::TextureWrap::Repeat;
  UI::PixelTexture odd = Checker(3, {250, 250, 0, 255}, {0, 120, 250, 255});
  odd.wrap = UI::TextureWrap::Repeat;
  UI::PixelTexture clamped = Checker(8, {10, 200, 10, 255}, {200, 10, 200, 255});
  struct Case {
    const char* name;
    const UI::PixelTexture* texture;
    Color tint;
    bool shaded;
  };
  const Case cases[] = {
      {"a translucent colour", nullptr, {0.2f, 0.6f, 1, 0.5f}, false},
      {"opaque colours", nullptr, {0.9f, 0.7f, 0.3f, 1}, true},
      {"grey shades over a repeating square", &square, Color::White(), true},
      {"a repeating square as it is", &square, Color::White(), false},
      {"a tint over a repeating odd size", &odd, {1, 0.8f, 0.6f, 1}, true},
      {"a clamped texture", &clamped, Color::White(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh grid = JitteredGrid(c.tint, c.shaded);
    SceneRaster surface, exact;
    surface.Begin(60, 50);
    exact.Begin(60, 50);
    surface.DrawSurface(grid.vertices, grid.indices, c.texture);
    exact.DrawTriangles(grid.vertices, grid.indices, c.texture);
    const uint8_t alpha = c.tint.a < 1 ? 128 : 255;
    int differing = 0;
    for (int row = 0; row < 50; ++row)
      for (int x = 0; x < 60; ++x) {
        ASSERT_EQ(At(surface, x, row).a, alpha) << "pixel " << x << ", " << row;
        if (At(surface, x, row) != At(exact, x, row)) ++differing;
      }
    // Edges part a few dozen pixels; a misplaced texel step parts most of them.
    EXPECT_LT(differing, 150);
  }
}

// Drawn in bands of rows on several threads, a scene gives the bytes one thread gives: bands
// begin and end inside triangles of every kind, translucent ones over others included, whose
// rows drawn twice or missed would show.
TEST(SceneRasterTest, BandsOnSeveralThreadsComposeTheBytesOfOneThread) {
  UI::PixelTexture ground = Checker(16, {200, 90, 30, 255}, {40, 160, 220, 255});
  for (size_t i = 0; i < ground.rgba.size(); i += 4) ground.rgba[i + 1] = static_cast<uint8_t>(i % 251);
  ground.wrap = UI::TextureWrap::Repeat;
  UI::PixelTexture odd = Checker(3, {250, 250, 0, 255}, {0, 120, 250, 255});
  odd.wrap = UI::TextureWrap::Repeat;
  // A picture with clear texels around and inside it, shown shrunk (a halved copy) and as it is.
  UI::PixelTexture standing = Checker(64, {250, 20, 20, 255}, {20, 250, 20, 200});
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (x < 9 || x > 50 || (y + x) % 11 == 0) standing.rgba[static_cast<size_t>(y * 64 + x) * 4 + 3] = 0;
  // The grid stretched down over the whole picture.
  const auto tall = [](Mesh mesh) {
    for (Vertex& vertex : mesh.vertices) vertex.position.y *= 8.5f;
    return mesh;
  };
  const Mesh shaded = tall(JitteredGrid(Color::White(), true));
  const Mesh tinted = tall(JitteredGrid({1, 0.8f, 0.6f, 0.7f}, false));
  Mesh slanted;  // a translucent tinted picture turned, over the height of the picture
  slanted.vertices = {{{-8, 30}, {0.9f, 1, 0.5f, 0.6f}, {0, 0}},
                      {{50, -6}, {0.9f, 1, 0.5f, 0.6f}, {1, 0}},
                      {{66, 420}, {0.9f, 1, 0.5f, 0.6f}, {1, 1}},
                      {{5, 470}, {0.9f, 1, 0.5f, 0.6f}, {0, 1}}};
  slanted.indices = {0, 1, 2, 0, 2, 3};
  const Mesh veil = Quad({3, 17, 50, 440}, {0.1f, 0.3f, 0.9f, 0.45f});
  const Mesh shrunk = Quad({7, 101, 22, 22});
  const Mesh whole = Quad({-20, 190, 64, 64});
  const SceneRaster::Batch scene[] = {
      {shaded.vertices, shaded.indices, &ground, true},      {tinted.vertices, tinted.indices, &odd, true},
      {slanted.vertices, slanted.indices, &standing, false}, {veil.vertices, veil.indices, nullptr, false},
      {shrunk.vertices, shrunk.indices, &standing, false},   {whole.vertices, whole.indices, &standing, false},
      {veil.vertices, veil.indices, &ground, false},
  };
  const auto compose = [&](int threads) {
    SetParallelWidth(threads);
    SceneRaster raster;
    raster.Begin(60, 457);
    raster.Draw(scene);
    SetParallelWidth(0);
    return raster.Pixels();
  };
  const std::vector<uint8_t> alone = compose(1);
  // Every pixel is painted, so that a band left out shows.
  for (size_t i = 3; i < alone.size(); i += 4) ASSERT_NE(alone[i], 0) << "pixel " << i / 4;
  for (const int threads : {2, 3, 4, 7}) EXPECT_TRUE(compose(threads) == alone) << threads << " threads";
}
}  // namespace
}  // namespace Engine
