/*
 * Pins down the meshes of the named HUD symbols and of the two resource glyphs. Most tests build a
 * mesh through Draw and then compare exact corners, counts or whole meshes, relying on the stroke
 * layout of four vertices a line: two at its start, then two at its end. Name lists guard the
 * drawing table against missing rows and look-alike icons. The last test sends the glyph meshes
 * through the software renderer and compares the pixels with the area the triangles cover.
 */
#include "ui/kit/hud_symbol_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/surface.h"
#include "testing/mesh_coverage.h"
#include "ui/kit/resource_symbol_drawing.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Color;
using Engine::Rect;
using Engine::Vector2;

// Three unequal channels and an alpha below 1, so a lost tint or a lost alpha shows up in the
// comparisons.
constexpr Color Cyan(0.2f, 0.8f, 0.9f, 0.6f);

// Starts from an empty mesh on each call, so results can be compared without traces of an earlier
// drawing.
SymbolMesh Draw(std::string_view name, Rect rect, const SymbolPicture* picture = nullptr, Color color = Cyan) {
  SymbolMesh mesh;
  HudSymbolDrawing(std::string(name)).PopulateMesh(mesh, rect, color, picture);
  return mesh;
}

float Distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Compares positions, colours and indices in order, but not UVs. Meshes built for different
// rectangles differ even for the same symbol, so both sides need the same one.
bool SameVertices(const SymbolMesh& a, const SymbolMesh& b) {
  if (a.vertices.size() != b.vertices.size() || a.indices != b.indices) return false;
  for (size_t i = 0; i < a.vertices.size(); ++i) {
    // The sizes were found equal above, so one index serves both lists.
    if (a.vertices[i].position != b.vertices[i].position || a.vertices[i].color != b.vertices[i].color) return false;
  }
  return true;
}

TEST(HudSymbolTest, NamesPickTheirDrawingExactly) {
  struct Case {
    std::string_view symbol;
    std::string_view drawing;
  };
  // The right column is the first name of the matching row; an empty one stands for the sheet.
  const std::vector<Case> cases = {
      {"fleet", "fleet"},
      {"\u2197", "fleet"},  // ↗
      {"world", "world"},
      {"\u25CE", "world"},  // ◎
      {"captains", "captains"},
      {"\u2605", "captains"},  // ★
      {"security", "security"},
      {"alliance", "security"},
      {"\u25C7", "security"},  // ◇
      {"\u03DF", "\u03DF"},    // ϟ has its own bolt
      {"Water", "Water"},
      {"diamond", "diamond"},
      // No case folding: these fall to the sheet.
      {"water", ""},
      {"Fleet", ""},
      {"credits", ""},
      // Picture ids without a drawing of their own.
      {"energy", ""},
      {"market", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HudSymbolDrawing::DrawingName(c.symbol), c.drawing) << "symbol \"" << c.symbol << "\"";
  }
}

TEST(HudSymbolTest, EveryRowOfTheTableHasItsDrawing) {
  // The first name of each row, written out by hand: a row added to the table has to be added here
  // too, as nothing walks the table itself.
  const std::vector<std::string_view> names = {
      "location",   "research", "Credits", "info",      "\u2713",    "help",    "trophy",
      "xp-bottle",  "world",    "\u03DF",  "settings",  "search",    "gift",    "layers",
      "fleet",      "velix",    "\u2191",  "menu",      "chat",      "compass", "shop",
      "diamond",    "captains", "status",  "book",      "security",  "home",    "P",
      "Water",      "R",        "mail",    "inventory", "Metal",     "Ionex",   "EnergyCrystal",
      "population", "vip",      "events",  "weekly",    "minigames", "tasks",   "\u25A5",
      "D",          "!",        "\u2261",  "V"};
  const SymbolMesh sheet = Draw("", Rect(0, 0, 40, 40));
  for (std::string_view name : names) {
    // Holds only for first names; an alias such as "alliance" would give "security" instead.
    EXPECT_EQ(HudSymbolDrawing::DrawingName(name), name);
    EXPECT_FALSE(SameVertices(Draw(name, Rect(0, 0, 40, 40)), sheet)) << name;
  }
}

// The command chrome's icons side by side: each name must read as its own picture, so no two
// may share strokes (nor fall back to the same sheet).
TEST(HudSymbolTest, TheChromeIconsAreDistinctDrawings) {
  const std::vector<std::string_view> names = {
      "Metal",  "Ionex", "Water", "EnergyCrystal", "diamond",   "population", "vip",       "\u03DF",
      "mail",   "shop",  "menu",  "events",        "weekly",    "gift",       "minigames", "tasks",
      "status", "fleet", "home",  "captains",      "inventory", "alliance",   "world"};
  const Rect rect(0, 0, 28, 28);
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_FALSE(HudSymbolDrawing::DrawingName(names[i]).empty()) << names[i] << " has no drawing";
    const SymbolMesh mine = Draw(names[i], rect);
    // Starting at i + 1 compares each pair once and never a drawing with itself.
    for (size_t j = i + 1; j < names.size(); ++j)
      EXPECT_FALSE(SameVertices(mine, Draw(names[j], rect))) << names[i] << " draws like " << names[j];
  }
}

TEST(HudSymbolTest, AliasesDrawTheSameStrokesAsTheirRow) {
  // Off the origin and not square, so position and both scales take part in the comparison.
  const Rect rect(3, 4, 64, 48);
  EXPECT_TRUE(SameVertices(Draw("\u2197", rect), Draw("fleet", rect)));
  EXPECT_TRUE(SameVertices(Draw("alliance", rect), Draw("security", rect)));
  EXPECT_TRUE(SameVertices(Draw("\u25C7", rect), Draw("security", rect)));
  EXPECT_TRUE(SameVertices(Draw("\u2605", rect), Draw("captains", rect)));
  EXPECT_TRUE(SameVertices(Draw("\u25CE", rect), Draw("world", rect)));
  EXPECT_TRUE(SameVertices(Draw("\u2699", rect), Draw("settings", rect)));
  // The counter-check: two different rows must not compare as equal.
  EXPECT_FALSE(SameVertices(Draw("fleet", rect), Draw("world", rect)));
}

// The navigation drawer's row marks side by side: none falls back to the sheet, and no two look
// alike.
TEST(HudSymbolTest, TheDrawerMarksAreDistinctDrawings) {
  // Mixes first names such as "P" with aliases such as the star, which draws the "captains" row.
  const std::vector<std::string_view> marks = {"\u2699", "\u03DF", "P",      "\u25A5", "\u2605", "D",      "!",
                                               "\u2197", "\u25CE", "\u25C7", "\u2713", "\u2191", "\u2261", "V"};
  const Rect rect(0, 0, 24, 24);
  const SymbolMesh sheet = Draw("", rect);
  for (size_t i = 0; i < marks.size(); ++i) {
    const SymbolMesh mine = Draw(marks[i], rect);
    // Needed besides the pair check, which would let a single mark fall back to the sheet
    // unnoticed.
    EXPECT_FALSE(SameVertices(mine, sheet)) << marks[i] << " draws the sheet";
    for (size_t j = i + 1; j < marks.size(); ++j)
      EXPECT_FALSE(SameVertices(mine, Draw(marks[j], rect))) << marks[i] << " draws like " << marks[j];
  }
}

TEST(HudSymbolTest, UnknownAndEmptyNamesDrawTheSheet) {
  const SymbolMesh sheet = Draw("no-such-icon", Rect(0, 0, 100, 100));
  EXPECT_TRUE(SameVertices(Draw("", Rect(0, 0, 100, 100)), sheet));
  // Three sides of the sheet and two text lines, a quad each.
  ASSERT_EQ(sheet.vertices.size(), 20u);
  // Two triangles, so six indices, for each of the five quads.
  ASSERT_EQ(sheet.indices.size(), 30u);
  // Its left side, (0.2, 0.12) to (0.2, 0.86), widened by 3.4 on each side.
  EXPECT_EQ(sheet.vertices[0].position, Vector2(23.4f, 12));
  // The line runs upward, so its offset points left: vertex 0, the start minus the offset, lies at
  // 20 + 3.4 and vertex 1 at 20 - 3.4.
  EXPECT_EQ(sheet.vertices[1].position, Vector2(16.6f, 12));
  EXPECT_EQ(sheet.vertices[2].position, Vector2(16.6f, 86));
  EXPECT_EQ(sheet.vertices[3].position, Vector2(23.4f, 86));
  // The two triangles of a stroke share the diagonal between corners 0 and 2.
  EXPECT_EQ(std::vector<uint32_t>(sheet.indices.begin(), sheet.indices.begin() + 6),
            (std::vector<uint32_t>{0, 1, 2, 2, 3, 0}));
}

TEST(HudSymbolTest, StrokesWidenWithTheRectangleButNeverBelowTwo) {
  struct Case {
    Rect rect;
    float width;
  };
  // The width is 2 × max(1, 0.034 × rectangle width). For 20 that is max(1, 0.68), so 2; for 100
  // it is 6.8 and for 250 it is 17. The heights vary to show that they have no influence.
  const std::vector<Case> cases = {
      {Rect(0, 0, 20, 20), 2.0f},  {Rect(0, 0, 10, 80), 2.0f},   {Rect(0, 0, 100, 100), 6.8f},
      {Rect(5, 5, 100, 20), 6.8f}, {Rect(0, 0, 250, 40), 17.0f},
  };
  for (const Case& c : cases) {
    const SymbolMesh mesh = Draw("research", c.rect);
    // Guards the loop below, which steps by whole quads and reads up to quad + 3.
    ASSERT_EQ(mesh.vertices.size() % 4, 0u);
    for (size_t quad = 0; quad < mesh.vertices.size(); quad += 4) {
      // Corners 0 and 1 are the two sides of the line's start, so their distance is the stroke
      // width; corners 2 and 3 are the same at its end.
      EXPECT_NEAR(Distance(mesh.vertices[quad].position, mesh.vertices[quad + 1].position), c.width, 1e-4f)
          << "rect width " << c.rect.width << ", quad " << quad / 4;
      EXPECT_NEAR(Distance(mesh.vertices[quad + 2].position, mesh.vertices[quad + 3].position), c.width, 1e-4f);
    }
  }
}

TEST(HudSymbolTest, RingsAreTwentyEightLinesOnTheEllipse) {
  // Twice as wide as high, so the ring is an ellipse in pixels but still a circle once mapped back
  // to unit coordinates.
  const Rect rect(10, 20, 100, 50);
  // "search": a ring at (0.42, 0.6) radius 0.25 and the handle.
  const SymbolMesh mesh = Draw("search", rect);
  // 28 lines for the ring and one for the handle, two triangles each.
  ASSERT_EQ(mesh.TriangleCount(), 2u * 29u);
  for (int segment = 0; segment < 28; ++segment) {
    // The middle of a quad's start edge is the segment's start point on the ellipse.
    const Vector2 start = (mesh.vertices[segment * 4].position + mesh.vertices[segment * 4 + 1].position) / 2;
    // Undoes the pen's mapping and subtracts the ring's centre, so u and v must lie on a circle of
    // radius 0.25.
    const float u = (start.x - 10) / 100 - 0.42f;
    const float v = (start.y - 20) / 50 - 0.6f;
    EXPECT_NEAR(u * u + v * v, 0.25f * 0.25f, 1e-5f) << "segment " << segment;
  }
  const Vector2 first = (mesh.vertices[0].position + mesh.vertices[1].position) / 2;
  // The ring starts at angle 0, its rightmost point: 0.42 + 0.25 = 0.67.
  EXPECT_NEAR(first.x, 10 + 100 * 0.67f, 1e-4f);
  EXPECT_NEAR(first.y, 20 + 50 * 0.6f, 1e-4f);
  // The ring closes on its first point.
  const Vector2 last = (mesh.vertices[27 * 4 + 2].position + mesh.vertices[27 * 4 + 3].position) / 2;
  // Corners 2 and 3 of the last quad are the end of segment 28. The tolerance is needed because a
  // full turn computed in floating point does not land exactly on the start.
  EXPECT_NEAR(Distance(first, last), 0.0f, 1e-3f);
}

TEST(HudSymbolTest, LineDrawingIsInTheGraphicColourWithoutUvs) {
  const SymbolMesh mesh = Draw("menu", Rect(0, 0, 50, 50));
  // Three bars of four vertices.
  ASSERT_EQ(mesh.vertices.size(), 12u);
  for (const SymbolVertex& vertex : mesh.vertices) {
    EXPECT_EQ(vertex.color, Cyan);
    // Strokes leave the UV at its default, as they are drawn without a texture.
    EXPECT_EQ(vertex.uv, Vector2());
  }
  // The top bar from (0.12, 0.75) to (0.88, 0.75), 1.7 above and below.
  EXPECT_EQ(mesh.vertices[0].position, Vector2(6, 37.5f - 1.7f));
  // The bar runs to the right, so its offset points up: vertex 2 is the far end, 0.88 × 50 = 44,
  // plus half the stroke, 0.034 × 50 = 1.7.
  EXPECT_EQ(mesh.vertices[2].position, Vector2(44, 37.5f + 1.7f));
}

TEST(HudSymbolTest, PictureIsFittedCentredAndUntinted) {
  // The UVs cover only a part of the texture, so using the whole texture or swapping the axes
  // would fail below.
  const SymbolPicture picture{Vector2(200, 100), Rect(0.25f, 0.5f, 0.25f, 0.5f)};
  const SymbolMesh mesh = Draw("\u2197", Rect(10, 20, 50, 50), &picture);
  ASSERT_EQ(mesh.vertices.size(), 4u);
  EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2, 2, 3, 0}));
  // k = min(50 / 200, 50 / 100): 50 × 25, centred.
  EXPECT_EQ(mesh.vertices[0].position, Vector2(10, 32.5f));
  // The rectangle's centre is (35, 45), so the quad takes the full width and runs from 45 - 12.5
  // to 45 + 12.5 in height.
  EXPECT_EQ(mesh.vertices[1].position, Vector2(10, 57.5f));
  EXPECT_EQ(mesh.vertices[2].position, Vector2(60, 57.5f));
  EXPECT_EQ(mesh.vertices[3].position, Vector2(60, 32.5f));
  EXPECT_EQ(mesh.vertices[0].uv, Vector2(0.25f, 0.5f));
  EXPECT_EQ(mesh.vertices[1].uv, Vector2(0.25f, 1.0f));
  EXPECT_EQ(mesh.vertices[2].uv, Vector2(0.5f, 1.0f));
  EXPECT_EQ(mesh.vertices[3].uv, Vector2(0.5f, 0.5f));
  // The colour channels turn white and only the alpha of Cyan remains.
  for (const SymbolVertex& vertex : mesh.vertices) EXPECT_EQ(vertex.color, Color(1, 1, 1, 0.6f));

  // A tall picture is limited by the height.
  const SymbolPicture tall{Vector2(10, 40), Rect(0, 0, 1, 1)};
  // k = min(80 / 10, 20 / 40) = 0.5, which gives 5 × 20 centred on x = 40.
  const SymbolMesh fitted = Draw("fleet", Rect(0, 0, 80, 20), &tall);
  EXPECT_EQ(fitted.vertices[0].position, Vector2(37.5f, 0));
  EXPECT_EQ(fitted.vertices[2].position, Vector2(42.5f, 20));
}

TEST(HudSymbolTest, WithoutAPictureTheSameNameFallsBackToItsDrawing) {
  const Rect rect(0, 0, 40, 40);
  const SymbolPicture picture{Vector2(64, 64), Rect(0, 0, 1, 1)};
  HudSymbolDrawing symbol("\u2197");
  // One mesh serves all the rebuilds below, so leftovers from an earlier one would also make the
  // comparisons fail.
  SymbolMesh mesh;
  symbol.PopulateMesh(mesh, rect, Cyan, &picture);
  ASSERT_EQ(mesh.vertices.size(), 4u);
  symbol.PopulateMesh(mesh, rect, Cyan, nullptr);
  EXPECT_TRUE(SameVertices(mesh, Draw("fleet", rect)));
  EXPECT_EQ(mesh.vertices.front().color, Cyan);
  // A picture without pixels cannot be fitted; the drawing shows instead of broken numbers.
  const SymbolPicture empty{Vector2(0, 64), Rect(0, 0, 1, 1)};
  symbol.PopulateMesh(mesh, rect, Cyan, &empty);
  // One side of zero is enough to refuse the picture, although the height is 64.
  EXPECT_TRUE(SameVertices(mesh, Draw("fleet", rect)));
  // Renaming takes effect at the next rebuild.
  symbol.SetSymbol("menu");
  symbol.PopulateMesh(mesh, rect, Cyan, nullptr);
  EXPECT_TRUE(SameVertices(mesh, Draw("menu", rect)));
}

TEST(HudSymbolTest, DrawingFollowsTheRectangleOrigin) {
  const SymbolMesh atOrigin = Draw("trophy", Rect(0, 0, 60, 30));
  // The same size at another origin: stroke widths stay equal, and each vertex must move by
  // exactly (-7, 12).
  const SymbolMesh moved = Draw("trophy", Rect(-7, 12, 60, 30));
  ASSERT_EQ(atOrigin.vertices.size(), moved.vertices.size());
  for (size_t i = 0; i < moved.vertices.size(); ++i) {
    // Compared with a tolerance, since adding another origin rounds the floats differently.
    EXPECT_NEAR(moved.vertices[i].position.x - atOrigin.vertices[i].position.x, -7.0f, 1e-4f);
    EXPECT_NEAR(moved.vertices[i].position.y - atOrigin.vertices[i].position.y, 12.0f, 1e-4f);
  }
}

// Starts inside out, so the first vertex sets all four sides; a mesh without vertices leaves it
// that way.
struct Bounds {
  float xMin = INFINITY, yMin = INFINITY, xMax = -INFINITY, yMax = -INFINITY;
};

Bounds BoundsOf(const SymbolMesh& mesh) {
  Bounds b;
  for (const SymbolVertex& v : mesh.vertices) {
    b.xMin = std::min(b.xMin, v.position.x);
    b.yMin = std::min(b.yMin, v.position.y);
    b.xMax = std::max(b.xMax, v.position.x);
    b.yMax = std::max(b.yMax, v.position.y);
  }
  return b;
}

TEST(ResourceSymbolTest, DiamondIsAFanOverFourCorners) {
  SymbolMesh mesh;
  ResourceSymbolDrawing(false).PopulateMesh(mesh, Rect(0, 0, 30, 30), Cyan);
  ASSERT_EQ(mesh.vertices.size(), 5u);
  // Vertex 0 is the centre and 1 to 4 are the corners; the last triangle goes back to corner 1 and
  // closes the fan.
  EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1}));
  EXPECT_EQ(mesh.vertices[0].position, Vector2(15, 15));
  const Bounds b = BoundsOf(mesh);
  // The diamond takes 0.8 of the width, 24 of 30, but the full height.
  EXPECT_FLOAT_EQ(b.xMax - b.xMin, 24.0f);
  EXPECT_FLOAT_EQ(b.yMax - b.yMin, 30.0f);
  for (const SymbolVertex& vertex : mesh.vertices) EXPECT_EQ(vertex.color, Cyan);
}

TEST(ResourceSymbolTest, DropStretchesOverItsRectangleAndClosesItsFan) {
  SymbolMesh mesh;
  ResourceSymbolDrawing symbol(false);
  // Built as a diamond and then switched, so the setter is tested along with the shape.
  symbol.SetWater(true);
  symbol.PopulateMesh(mesh, Rect(5, 5, 40, 20), Cyan);
  // The centre and eight points on the rim, which make eight triangles.
  ASSERT_EQ(mesh.vertices.size(), 9u);
  ASSERT_EQ(mesh.TriangleCount(), 8u);
  // The last triangle joins rim point 8 to rim point 1; without it a wedge of the drop would be
  // missing.
  EXPECT_EQ(std::vector<uint32_t>(mesh.indices.end() - 3, mesh.indices.end()), (std::vector<uint32_t>{0, 8, 1}));
  EXPECT_EQ(mesh.vertices[0].position, Vector2(25, 15));
  EXPECT_EQ(mesh.vertices[1].position, Vector2(25, 25));  // the tip at the top edge
  const Bounds b = BoundsOf(mesh);
  // The drop takes 0.7 of the width, 28 of 40, and reaches the rectangle's lower edge.
  EXPECT_FLOAT_EQ(b.xMax - b.xMin, 0.7f * 40);
  EXPECT_FLOAT_EQ(b.yMin, 5.0f);
  // Rebuilding replaces the mesh instead of adding to it.
  symbol.SetWater(false);
  symbol.PopulateMesh(mesh, Rect(5, 5, 40, 20), Cyan);
  // Five and not fourteen: the nine vertices of the drop are gone.
  EXPECT_EQ(mesh.vertices.size(), 5u);
  EXPECT_EQ(mesh.indices.size(), 12u);
}

// The glyphs as the software renderer draws them, in the window and headless alike: each pixel
// inside the mesh is drawn and none outside it, at the sizes the cost rows, tiles and top bar use.
TEST(ResourceSymbolTest, GlyphsDrawWhatTheirMeshCovers) {
  struct Case {
    const char* what;
    bool water;
    Rect rect;
  };
  // Whole and fractional positions are both covered, because a rectangle off the pixel grid puts
  // edges through the middle of pixels.
  const std::vector<Case> cases = {
      {"diamond on a cost row", false, Rect(3, 3, 14, 14)},
      {"diamond on a tile", false, Rect(4, 6, 30, 30)},
      {"diamond off whole pixels", false, Rect(2.5f, 4.25f, 21, 17.5f)},
      {"water drop on a tile", true, Rect(4, 6, 30, 30)},
      {"water drop off whole pixels", true, Rect(2.5f, 4.25f, 21, 17.5f)},
  };
  constexpr Engine::Color32 background{10, 20, 30, 255};
  for (const Case& c : cases) {
    Engine::SurfaceCreateResult created = Engine::Surface::Create(40, 40);
    // Stops here on failure, as the surface is dereferenced next.
    ASSERT_TRUE(created.ok) << created.error;
    Engine::Renderer& renderer = created.surface->GetRenderer();
    SymbolMesh mesh;
    ResourceSymbolDrawing(c.water).PopulateMesh(mesh, c.rect, Color(0.9f, 0.8f, 0.3f, 1));
    std::vector<Engine::Vertex> vertices;
    for (const SymbolVertex& v : mesh.vertices) vertices.push_back(Engine::Vertex{v.position, v.color, v.uv});
    // The renderer is given int indices while the mesh keeps unsigned ones, so they are copied
    // over.
    const std::vector<int> indices(mesh.indices.begin(), mesh.indices.end());
    renderer.BeginFrame(background);
    renderer.DrawTriangles(vertices, indices, Engine::NoTexture);
    renderer.EndFrame();
    // Gets the very vertices, indices and background that were drawn, so the expected area and the
    // pixels come from the same data.
    const Testing::MeshCoverageDifference difference =
        Testing::CompareWithMeshCoverage(renderer.ReadPixels(), vertices, indices, background);
    // Missing and extra pixels are added up, so a glyph drawn too small fails just like one drawn
    // too large.
    EXPECT_EQ(difference.missing + difference.extra, 0) << c.what << ": " << difference.first;
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
