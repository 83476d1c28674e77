/*
 * Checks the triangle drawing byte for byte by drawing one mesh twice over the same random
 * picture, first with SDL_RenderGeometry and then with SoftTriangles::Draw, and comparing the two
 * copies of the screen surface. The fixture owns the surface, the renderer, the textures and a
 * seeded generator, and its comparison helper sets the viewport and clip before both draws and
 * clears them after. Hand-picked meshes, random ones and very wide rows all go through that
 * helper. BlendShares is tested apart, against the integer arithmetic written out in plain steps.
 * The last test only asks whether Draw accepts a call, changing one condition at a time.
 */
#include "engine/render/soft_triangles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "testing/all_drawing_by_bands.h"

namespace Engine {
namespace {

// The coordinates of the chosen cases and the ranges of the random ones are written for this size;
// a smaller screen would cut off more of each mesh and so compare fewer pixels.
constexpr int kWidth = 96;
constexpr int kHeight = 72;

// Three indices make a triangle, and vertices may be shared between triangles, as the two halves
// of a quad share two.
struct Mesh {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

// An absent viewport means the whole screen, an absent clip no clipping. SDL counts the clip from
// the viewport's corner: clip {-4, 5, 40, 70} in viewport {10, 6, 60, 50} spans x 6 to 46 and y 11
// to 81 on the screen, of which the viewport leaves x 10 to 46 and y 11 to 56.
struct Placement {
  std::optional<SDL_Rect> viewport;
  std::optional<SDL_Rect> clip;
};

// A software renderer on an RGB888 surface, with textures of chosen sizes filled with texels
// whose alpha varies (clear, opaque and in between) and whose colours are random; every call
// drawn by bands on several threads.
class SoftTrianglesTest : public ::testing::Test {
 protected:
  // The surface comes first because the renderer draws on it, and Usable is asked before a
  // SoftTriangles is built. The size is read here and not in a constructor, so a derived fixture
  // can change it beforehand.
  void SetUp() override {
    screen = SDL_CreateRGBSurfaceWithFormat(0, screenWidth, screenHeight, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(screen, nullptr) << SDL_GetError();
    renderer = SDL_CreateSoftwareRenderer(screen);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    ASSERT_TRUE(SoftTriangles::Usable(renderer, screen)) << "the library here is not the one these were proven on";
    soft.emplace(renderer, screen);
  }
  // Textures go before the renderer they belong to, and the renderer before the surface it draws
  // on. GoogleTest calls this even when an assertion in SetUp failed, hence the null checks.
  void TearDown() override {
    for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (screen) SDL_FreeSurface(screen);
  }
  // Texels of random colours and alphas, or all of `alpha`.
  SDL_Texture* MakeTexture(int width, int height, int access = SDL_TEXTUREACCESS_STREAMING, int alpha = -1) {
    // RGBA32 names the order of the bytes in memory, so byte 3 of each texel is its alpha whatever
    // the machine's endianness.
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, access, width, height);
    EXPECT_NE(texture, nullptr) << SDL_GetError();
    if (!texture) return nullptr;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
      for (size_t c = 0; c < 3; ++c) rgba[i + c] = static_cast<uint8_t>(random());
      const uint32_t kind = random() % 4;
      // A quarter of the texels are clear and a quarter opaque, the two ends of the blend; the
      // other half take any alpha.
      rgba[i + 3] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(random());
      // Written over the random value rather than instead of it, so a texture of one alpha draws
      // the same numbers from the generator as a varied one would.
      if (alpha >= 0) rgba[i + 3] = static_cast<uint8_t>(alpha);
    }
    SDL_UpdateTexture(texture, nullptr, rgba.data(), width * 4);
    // Draw takes a blended texture only; with SDL_BLENDMODE_NONE the call comes back unhandled and
    // ExpectSame would fail.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    textures.push_back(texture);
    return texture;
  }
  // A null rectangle puts SDL back to the whole target or to no clipping, so an empty Placement
  // undoes an earlier one.
  void Place(const Placement& placement) {
    SDL_RenderSetViewport(renderer, placement.viewport ? &*placement.viewport : nullptr);
    SDL_RenderSetClipRect(renderer, placement.clip ? &*placement.clip : nullptr);
  }
  // SDL may hold drawing commands back in a queue, so the surface is up to date only after the
  // flush. The copy takes whole rows by pitch, any padding included.
  std::vector<uint8_t> Pixels() {
    SDL_RenderFlush(renderer);
    const auto* bytes = static_cast<const uint8_t*>(screen->pixels);
    return std::vector<uint8_t>(bytes, bytes + static_cast<size_t>(screen->pitch) * screen->h);
  }
  // Flushes first, or drawing still queued would later land on top of the new picture. The vector
  // must hold pitch times height bytes, as Pixels returns.
  void SetPixels(const std::vector<uint8_t>& pixels) {
    SDL_RenderFlush(renderer);
    std::memcpy(screen->pixels, pixels.data(), pixels.size());
  }
  // Draws the mesh over a random picture (every byte of each pixel random) both by SDL and
  // here, and expects the same bytes; returns how many triangles were drawn here.
  int ExpectSame(SDL_Texture* texture, const Mesh& mesh, const Placement& placement, const std::string& what) {
    std::vector<uint8_t> before(static_cast<size_t>(screen->pitch) * screen->h);
    // The unused byte of each pixel is random too, so a difference in how it is written shows up
    // in the comparison.
    for (uint8_t& byte : before) byte = static_cast<uint8_t>(random());
    SetPixels(before);
    Place(placement);
    SDL_RenderGeometry(renderer, texture, mesh.vertices.data(), static_cast<int>(mesh.vertices.size()),
                       mesh.indices.data(), static_cast<int>(mesh.indices.size()));
    const std::vector<uint8_t> bySdl = Pixels();
    // Blending depends on what lies underneath, so the second drawing must start from the very
    // same picture; the viewport and clip are still those set for SDL.
    SetPixels(before);
    const SoftTriangles::Result result =
        soft->Draw(texture, mesh.vertices.data(), static_cast<int>(mesh.vertices.size()), mesh.indices.data(),
                   static_cast<int>(mesh.indices.size()));
    // Unhandled means the caller would have to send the mesh to SDL, so a mesh passed to this
    // helper must be one that Draw accepts.
    EXPECT_TRUE(result.handled) << what;
    const std::vector<uint8_t> here = Pixels();
    // Restores the whole screen for the next call. Pixels has already flushed, so nothing drawn
    // under the old placement is pending.
    Place(Placement{});
    for (size_t i = 0; i < here.size(); ++i)
      if (here[i] != bySdl[i]) {
        // Four bytes to a pixel and pitch / 4 pixels to a row. With a pitch of 384, byte 1001 is
        // in pixel 250, at column 250 % 96 = 58 of row 2, and is byte 1 of it. Only the first
        // difference is reported, since one fault usually spoils many pixels.
        const size_t pixel = i / 4;
        ADD_FAILURE() << what << ": first differing byte at pixel (" << pixel % (screen->pitch / 4) << ", "
                      << pixel / (screen->pitch / 4) << ") byte " << i % 4 << ": " << int(here[i]) << " here, "
                      << int(bySdl[i]) << " by SDL";
        break;
      }
    return result.drawnHere;
  }
  uint32_t random() { return static_cast<uint32_t>(engine()); }
  // Both ends can come up, 0 and exactly 1, in steps of 1/100000.
  float Unit() { return static_cast<float>(random() % 100001) / 100000.0f; }

  // A member, so it exists before SetUp runs and until after TearDown.
  QuarnHalvane::Testing::AllDrawingByBands bands;
  // Not constants, so that a derived fixture's constructor can set another size before SetUp makes
  // the surface.
  int screenWidth = kWidth, screenHeight = kHeight;
  // A fixed seed, and a new fixture object for each test, so a test's numbers do not depend on
  // which tests ran before it.
  std::mt19937 engine{20261228};
  SDL_Surface* screen = nullptr;
  SDL_Renderer* renderer = nullptr;
  // Optional because it can be built only once the screen and the renderer exist.
  std::optional<SoftTriangles> soft;
  std::vector<SDL_Texture*> textures;
};

// Takes the texture coordinates before the colour, while SDL_Vertex stores the colour second; the
// initialiser swaps them back.
SDL_Vertex At(float x, float y, float u, float v, SDL_Color color) {
  return SDL_Vertex{SDL_FPoint{x, y}, color, SDL_FPoint{u, v}};
}

Mesh Triangle(SDL_Vertex a, SDL_Vertex b, SDL_Vertex c) { return Mesh{{a, b, c}, {0, 1, 2}}; }

// Two triangles over [x0, x1] × [y0, y1] split along either diagonal, UVs [u0, u1] × [v0, v1].
Mesh Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, SDL_Color color,
          bool otherDiagonal) {
  // Corners are numbered 0 top left, 1 top right, 2 bottom left, 3 bottom right, and each takes
  // the UV of its own corner.
  Mesh mesh{
      {At(x0, y0, u0, v0, color), At(x1, y0, u1, v0, color), At(x0, y1, u0, v1, color), At(x1, y1, u1, v1, color)}, {}};
  // With otherDiagonal the split runs from corner 0 to corner 3, which SDL draws as a rectangle
  // when the quad is upright; without it the split runs from 1 to 2, which SDL's test misses.
  // Swapping the two lists would upset the expected drawnHere counts.
  mesh.indices = otherDiagonal ? std::vector<int>{0, 1, 3, 0, 3, 2} : std::vector<int>{0, 1, 2, 1, 3, 2};
  return mesh;
}

// The same turned by `turn` (radians) about its centre, which SDL never takes for a rectangle.
Mesh Turned(Mesh mesh, float turn) {
  // The centre is the mean of four vertices, so the mesh must be one from Quad. For x from 8.5 to
  // 40.75 it gives 2 * 8.5 / 4 + 2 * 40.75 / 4 = 24.625.
  float cx = 0, cy = 0;
  for (const SDL_Vertex& v : mesh.vertices) {
    cx += v.position.x / 4;
    cy += v.position.y / 4;
  }
  for (SDL_Vertex& v : mesh.vertices) {
    // Offsets are taken from the old position before it is overwritten, as both new coordinates
    // need both old ones. With y growing downwards, a positive turn goes clockwise on the screen.
    const float dx = v.position.x - cx, dy = v.position.y - cy;
    v.position =
        SDL_FPoint{cx + dx * std::cos(turn) - dy * std::sin(turn), cy + dx * std::sin(turn) + dy * std::cos(turn)};
  }
  return mesh;
}

TEST_F(SoftTrianglesTest, ChosenTrianglesAndQuadsGiveSdlsBytes) {
  const SDL_Color white{255, 255, 255, 255}, faded{255, 255, 255, 238}, tinted{200, 120, 40, 127};
  SDL_Texture* panel = MakeTexture(32, 32);
  SDL_Texture* glyphs = MakeTexture(256, 256);
  SDL_Texture* cover = MakeTexture(360, 640);
  SDL_Texture* tiny = MakeTexture(4, 4);
  SDL_Texture* wide = MakeTexture(512, 5);
  SDL_Texture* uniform = MakeTexture(1, 1);
  // Alpha fixed at 255 here and at 0 in the next one gives whole rows of a single kind of texel,
  // which the mixed textures hardly ever offer.
  SDL_Texture* opaque = MakeTexture(8, 8, SDL_TEXTUREACCESS_STREAMING, 255);
  SDL_Texture* clear = MakeTexture(8, 8, SDL_TEXTUREACCESS_STREAMING, 0);
  // The expected count covers triangles that leave no pixel as well: one wholly off screen,
  // clipped away or without area still counts as 1. A quad is 0 when SDL takes the pair as a
  // rectangle and 2 otherwise.
  struct Case {
    const char* what;
    SDL_Texture* texture;
    Mesh mesh;
    Placement placement;
    int drawnHere;  // triangles SDL leaves to no rectangle of its own
  };
  const Case cases[] = {
      {"whole corners, clockwise",
       panel,
       Triangle(At(2, 3, 0, 0, white), At(60, 10, 1, 0, white), At(9, 50, 0, 1, white)),
       {},
       1},
      {"whole corners, counter-clockwise",
       panel,
       Triangle(At(2, 3, 0, 0, white), At(9, 50, 0, 1, white), At(60, 10, 1, 0, white)),
       {},
       1},
      {"fractional corners",
       glyphs,
       Triangle(At(2.7f, 3.2f, 0.1f, 0.2f, faded), At(60.5f, 10.9f, 0.9f, 0.3f, faded),
                At(9.49f, 50.51f, 0.4f, 0.95f, faded)),
       {},
       1},
      {"thin sliver", panel, Triangle(At(0, 0, 0, 0, white), At(90, 1, 1, 0, white), At(90, 2, 1, 1, white)), {}, 1},
      {"a line's worth of area",
       panel,
       Triangle(At(5, 5, 0, 0, white), At(40, 5, 1, 1, white), At(75, 5, 0, 1, white)),
       {},
       1},
      {"partly off every side",
       cover,
       Triangle(At(-50, -30, 0, 0, faded), At(150, 20, 1, 0, faded), At(30, 120, 0.5f, 1, faded)),
       {},
       1},
      {"wholly off screen",
       cover,
       Triangle(At(-50, -30, 0, 0, faded), At(-5, -3, 1, 0, faded), At(-9, -1, 1, 1, faded)),
       {},
       1},
      {"mirrored UVs",
       glyphs,
       Triangle(At(10, 10, 1, 1, tinted), At(80, 12, 0, 1, tinted), At(20, 70, 1, 0, tinted)),
       {},
       1},
      {"UVs on the last texels of a small texture",
       tiny,
       Triangle(At(10, 10, 1, 1, white), At(30, 12, 1, 0.75f, white), At(20, 30, 0.75f, 1, white)),
       {},
       1},
      {"UVs on one edge",
       wide,
       Triangle(At(10, 10, 0, 0, tinted), At(80, 12, 1, 0, tinted), At(20, 70, 0.5f, 0, tinted)),
       {},
       1},
      {"clear colour",
       panel,
       Triangle(At(2, 3, 0, 0, {255, 255, 255, 0}), At(60, 10, 1, 0, {255, 255, 255, 0}),
                At(9, 50, 0, 1, {255, 255, 255, 0})),
       {},
       1},
      {"nearly clear colour",
       panel,
       Triangle(At(2, 3, 0, 0, {9, 99, 199, 1}), At(60, 10, 1, 0, {9, 99, 199, 1}), At(9, 50, 0, 1, {9, 99, 199, 1})),
       {},
       1},
      {"nearly opaque colour",
       panel,
       Triangle(At(2, 3, 0, 0, {255, 255, 255, 254}), At(60, 10, 1, 0, {255, 255, 255, 254}),
                At(9, 50, 0, 1, {255, 255, 255, 254})),
       {},
       1},
      {"corners of several colours",
       panel,
       Triangle(At(2, 3, 0, 0, white), At(60, 10, 1, 0, faded), At(9, 50, 0, 1, tinted)),
       {},
       1},
      {"a gradient of one alpha",
       panel,
       Triangle(At(2, 3, 0, 0, {4, 9, 14, 245}), At(90, 10, 1, 0, {1, 3, 6, 245}), At(9, 70, 0, 1, {1, 3, 6, 245})),
       {},
       1},
      {"a whole-pixel quad SDL makes a rectangle of", panel, Quad(8, 8, 40, 30, 0, 0, 1, 1, faded, true), {}, 0},
      {"the same quad on the diagonal SDL's test misses", panel, Quad(8, 8, 40, 30, 0, 0, 1, 1, faded, false), {}, 2},
      {"a fractional quad, a rectangle too", panel, Quad(8.5f, 8.25f, 40.75f, 30.5f, 0, 0, 1, 1, faded, true), {}, 0},
      {"a turned quad", panel, Turned(Quad(8.5f, 8.25f, 40.75f, 30.5f, 0, 0, 1, 1, faded, false), 0.3f), {}, 2},
      {"a turned quad on the other diagonal",
       glyphs,
       Turned(Quad(8.5f, 8.25f, 40.75f, 30.5f, 0.25f, 0.5f, 0.5f, 0.75f, tinted, true), -0.7f),
       {},
       2},
      {"the cover turned over the screen",
       cover,
       Turned(Quad(0, 0, 96.5f, 72.5f, 0, 0, 1, 1, faded, true), 0.01f),
       {},
       2},
      {"clipped",
       glyphs,
       Triangle(At(2, 3, 0, 0, tinted), At(90, 10, 1, 0, tinted), At(9, 70, 0, 1, tinted)),
       {std::nullopt, SDL_Rect{20, 15, 30, 25}},
       1},
      {"clipped to nothing",
       glyphs,
       Triangle(At(2, 3, 0, 0, tinted), At(90, 10, 1, 0, tinted), At(9, 70, 0, 1, tinted)),
       {std::nullopt, SDL_Rect{-2, -2, 1, 1}},
       1},
      {"in a viewport",
       panel,
       Triangle(At(-5, 3, 0, 0, faded), At(70, 10, 1, 0, faded), At(9, 60, 0, 1, faded)),
       {SDL_Rect{10, 6, 60, 50}, std::nullopt},
       1},
      {"in a viewport, clipped within it",
       panel,
       Triangle(At(-5, 3, 0, 0, faded), At(70, 10, 1, 0, faded), At(9, 60, 0, 1, faded)),
       {SDL_Rect{10, 6, 60, 50}, SDL_Rect{-4, 5, 40, 70}},
       1},
      // Long runs of one texel, begun and ended mid-row, and rows of one to a few pixels.
      {"one texel stretched over the screen",
       uniform,
       Turned(Quad(-4, -4, 100, 76, 0.4f, 0.4f, 0.42f, 0.42f, faded, false), 0.02f),
       {},
       2},
      {"a panel's middle stretched, tinted",
       panel,
       Turned(Quad(3.5f, 2.5f, 93.5f, 69.5f, 0.25f, 0.25f, 0.75f, 0.75f, tinted, true), 0.05f),
       {},
       2},
      {"a texture stretched along one axis only",
       wide,
       Triangle(At(1, 1, 0, 0, white), At(95, 2, 0.01f, 0, white), At(3, 71, 0, 1, white)),
       {},
       1},
      {"an opaque texture stretched, opaque",
       opaque,
       Triangle(At(0, 0, 0, 0, white), At(95, 7, 1, 0.1f, white), At(11, 71, 0.2f, 1, white)),
       {},
       1},
      {"an opaque texture at alpha 0",
       opaque,
       Triangle(At(0, 0, 0, 0, {255, 255, 255, 0}), At(95, 7, 1, 0.1f, {255, 255, 255, 0}),
                At(11, 71, 0.2f, 1, {255, 255, 255, 0})),
       {},
       1},
      {"a clear texture",
       clear,
       Triangle(At(0, 0, 0, 0, tinted), At(95, 7, 1, 0.1f, tinted), At(11, 71, 0.2f, 1, tinted)),
       {},
       1},
      {"a narrow column, rows of one to three pixels",
       cover,
       Triangle(At(40, 0, 0, 0, faded), At(43, 1, 1, 0, faded), At(41.5f, 72, 0.5f, 1, faded)),
       {},
       1},
      {"a gradient down only, one colour a row",
       panel,
       Triangle(At(2, 3, 0, 0, {250, 200, 20, 240}), At(93, 3, 1, 0, {250, 200, 20, 240}),
                At(40, 70, 0.5f, 1, {10, 60, 220, 90})),
       {},
       1},
      {"a bar shaded down, stretched",
       panel,
       Mesh{{At(1, 4, 0.25f, 0, {255, 255, 255, 255}), At(95, 4, 0.75f, 0, {255, 255, 255, 255}),
             At(1, 60, 0.25f, 1, {90, 90, 140, 200}), At(95, 60, 0.75f, 1, {90, 90, 140, 200})},
            {0, 1, 2, 1, 3, 2}},
       {},
       2},
      {"odd widths from a point",
       glyphs,
       Triangle(At(47.5f, 0.5f, 0, 0, tinted), At(0, 71, 0, 1, tinted), At(95, 71, 1, 1, tinted)),
       {},
       1},
  };
  for (const Case& c : cases) {
    const int drawnHere = ExpectSame(c.texture, c.mesh, c.placement, c.what);
    // Equal bytes alone would also come out if Draw handed everything to SDL; the count shows
    // which of the two did the drawing.
    EXPECT_EQ(drawnHere, c.drawnHere) << c.what;
  }
}

TEST_F(SoftTrianglesTest, RandomMeshesGiveSdlsBytes) {
  const std::pair<int, int> sizes[] = {{4, 4}, {32, 32}, {256, 256}, {360, 640}, {512, 512}, {7, 300}, {300, 5}};
  std::vector<SDL_Texture*> made;
  for (const auto& [w, h] : sizes) made.push_back(MakeTexture(w, h));
  const uint8_t alphas[] = {0, 1, 127, 254, 255};
  // A quarter of the positions are whole, a quarter lie on a half and the rest stay as drawn: 12.8
  // becomes 12, 12.5 or 12.8. The cast cuts towards zero, so -3.7 becomes -3 or -2.5.
  const auto position = [this](float low, float high) {
    const float at = low + Unit() * (high - low);
    switch (random() % 4) {
      case 0:
        return static_cast<float>(static_cast<int>(at));
      case 1:
        return static_cast<float>(static_cast<int>(at)) + 0.5f;
      default:
        return at;
    }
  };
  // An eighth of the coordinates are exactly 0 and an eighth exactly 1, the texture's edges. None
  // may leave 0 to 1, since Draw refuses such a mesh.
  const auto texCoord = [this] {
    const uint32_t kind = random() % 8;
    return kind == 0 ? 0.0f : kind == 1 ? 1.0f : Unit();
  };
  int triangles = 0, drawnHere = 0;
  for (int n = 0; n < 3000; ++n) {
    SDL_Color color{255, 255, 255, 255};
    if (random() % 2)
      color = SDL_Color{static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                        255};
    // Two times in three the alpha comes from the short list, which holds the ends of the range
    // and their neighbours; plain random bytes would seldom hit those.
    color.a = random() % 3 ? alphas[random() % 5] : static_cast<uint8_t>(random());
    Mesh mesh;
    if (random() % 3 == 0) {
      // The corners are sorted below so that x0 and y0 are the smaller ones, as Quad's numbering
      // assumes. The texture coordinates are left unsorted and so give mirrored textures too;
      // equal bounds give a quad without area.
      float x0 = position(-20, 110), x1 = position(-20, 110), y0 = position(-20, 90), y1 = position(-20, 90);
      mesh = Quad(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1), texCoord(), texCoord(),
                  texCoord(), texCoord(), color, random() % 2 == 0);
      // A quarter of the quads stay upright, the ones SDL may take for a rectangle; the others
      // turn by up to about a full circle.
      if (random() % 4 != 0) mesh = Turned(mesh, Unit() * 6.3f);
    } else {
      const int count = 1 + static_cast<int>(random() % 3);
      // Small ones, large ones and slivers.
      const float reach = random() % 2 ? 12.0f : 140.0f;
      for (int t = 0; t < count; ++t) {
        const float cx = position(-10, 100), cy = position(-10, 80);
        for (int k = 0; k < 3; ++k) {
          SDL_Color corner = color;
          // Flipping the lowest bit of green makes a corner differ from its fellows by a single
          // step, the smallest gradient there is. The next step may still replace the whole
          // colour, alpha included.
          if (random() % 10 == 0) corner.g = static_cast<uint8_t>(corner.g ^ 1);
          if (random() % 10 == 0)
            corner = SDL_Color{static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                               static_cast<uint8_t>(random()), static_cast<uint8_t>(random())};
          mesh.vertices.push_back(
              At(position(cx - reach, cx + reach), position(cy - reach, cy + reach), texCoord(), texCoord(), corner));
          mesh.indices.push_back(static_cast<int>(mesh.vertices.size()) - 1);
        }
      }
    }
    // Three corners on a texture's far edge have SDL read past it; those are not drawn.
    for (size_t t = 0; t + 3 <= mesh.indices.size(); t += 3)
      for (const auto axis : {&SDL_FPoint::x, &SDL_FPoint::y}) {
        // Each axis is looked at by itself through a pointer to member. Moving one corner to 0 is
        // enough, and as this only takes a 1 away, a neighbouring triangle sharing that corner
        // cannot be brought to three by it.
        SDL_Vertex* corners[3] = {&mesh.vertices[mesh.indices[t]], &mesh.vertices[mesh.indices[t + 1]],
                                  &mesh.vertices[mesh.indices[t + 2]]};
        if (corners[0]->tex_coord.*axis == 1 && corners[1]->tex_coord.*axis == 1 && corners[2]->tex_coord.*axis == 1)
          corners[0]->tex_coord.*axis = 0;
      }
    Placement placement;
    if (random() % 4 == 0) {
      const int x = static_cast<int>(random() % 40), y = static_cast<int>(random() % 30);
      // Up to 39 + 79 = 118 across, so some viewports run past the right edge of the screen.
      placement.viewport = SDL_Rect{x, y, 20 + static_cast<int>(random() % 60), 20 + static_cast<int>(random() % 50)};
    }
    if (random() % 3 == 0) {
      const int x = static_cast<int>(random() % 80) - 10, y = static_cast<int>(random() % 60) - 10;
      // Begins as far as 10 outside the viewport and may have no width or height at all.
      placement.clip = SDL_Rect{x, y, static_cast<int>(random() % 70), static_cast<int>(random() % 60)};
    }
    // Counted for the check after the loop that more than three quarters were drawn here. Upright
    // quads on the diagonal SDL takes are about 1/3 * 1/4 * 1/2 = 1/24 of the meshes, which leaves
    // ample room.
    triangles += static_cast<int>(mesh.indices.size()) / 3;
    drawnHere += ExpectSame(made[random() % made.size()], mesh, placement, "random case " + std::to_string(n));
    // Stops at the first failing mesh, whose number is in the message.
    if (HasFailure()) break;
  }
  // SDL takes some quads as rectangles for itself; the rest is ours.
  EXPECT_GT(drawnHere, triangles * 3 / 4);
}

// Rows longer than the blend takes in one go, as on a phone's screen.
class SoftTrianglesWideTest : public SoftTrianglesTest {
 protected:
  // Runs after the base's members have their defaults and before SetUp, so the surface is made at
  // this size.
  SoftTrianglesWideTest() {
    screenWidth = 1100;
    screenHeight = 24;
  }
};

TEST_F(SoftTrianglesWideTest, LongRowsGiveSdlsBytes) {
  const SDL_Color faded{255, 255, 255, 238}, tinted{200, 120, 40, 127}, opaque{90, 200, 255, 255};
  SDL_Texture* panel = MakeTexture(32, 32);
  SDL_Texture* cover = MakeTexture(360, 640);
  SDL_Texture* glyphs = MakeTexture(256, 256);
  struct Case {
    const char* what;
    SDL_Texture* texture;
    Mesh mesh;
  };
  // The upright quads are split on the diagonal SDL does not take for a rectangle, so their long
  // rows are not left to SDL.
  const Case cases[] = {
      {"a panel's middle over the screen, upright", panel,
       Quad(-3.5f, 1.5f, 1103.25f, 22.5f, 0.25f, 0.25f, 0.75f, 0.75f, faded, false)},
      {"one texel over the screen, upright", panel, Quad(0, 0, 1100, 24, 0.5f, 0.5f, 0.51f, 0.51f, tinted, false)},
      {"the cover over the screen, upright", cover, Quad(0, 0, 1100, 24, 0, 0, 1, 1, faded, false)},
      {"the cover over the screen, opaque", cover, Quad(0.5f, 0, 1099.5f, 24, 0, 0.2f, 1, 0.3f, opaque, false)},
      {"the cover turned", cover, Turned(Quad(0, 0, 1100, 24, 0, 0, 1, 1, faded, true), 0.01f)},
      {"glyphs one for one", glyphs, Quad(5, 3, 1000, 20, 0, 0, 1, 0.07f, tinted, false)},
      {"a gradient across", panel,
       Mesh{{At(1, 1, 0, 0, {255, 255, 255, 255}), At(1099, 2, 1, 0, {20, 90, 200, 30}),
             At(3, 23, 0, 1, {255, 255, 255, 255})},
            {0, 1, 2}}},
  };
  for (const Case& c : cases) ExpectSame(c.texture, c.mesh, Placement{}, c.what);
}

// Every texel alpha against every screen byte, in every place of a row the blend may take
// four at a time or one: SDL's integer steps, each division by 255 as written.
TEST(BlendSharesTest, EveryAlphaOverEveryScreenByteGivesSdlsArithmetic) {
  // One pixel for each pair of alpha and screen byte: the high byte of n is the alpha, the low
  // byte the screen's.
  constexpr int kCount = 256 * 256;
  std::vector<uint32_t> under(kCount), shares(kCount), expected(kCount);
  // Each round moves the pairs one place along the row and shortens it by one pixel, so the
  // lengths leave 0, 3, 2 and 1 pixels over after groups of four.
  for (int offset = 0; offset < 4; ++offset) {
    for (int i = 0; i < kCount; ++i) {
      const int n = (i + offset) % kCount;
      const uint32_t a = static_cast<uint32_t>(n >> 8), screen = static_cast<uint32_t>(n & 0xFF);
      // Each channel goes through every screen byte; the texel's bytes and the unused byte vary.
      const uint32_t ur = screen, ug = (screen * 37 + 11) & 0xFF, ub = 255 - screen, unused = (screen * 101) & 0xFF;
      const uint32_t tr = (screen * 53 + a) & 0xFF, tg = (screen ^ a) & 0xFF, tb = 255 - a;
      under[i] = unused << 24 | ur << 16 | ug << 8 | ub;
      // The share is already multiplied by alpha and divided, and the top byte carries 255 - a,
      // what remains of the screen's pixel.
      shares[i] = (255 - a) << 24 | (tr * a / 255) << 16 | (tg * a / 255) << 8 | (tb * a / 255);
      const uint32_t clear = 255 - a;
      // Each product is divided by itself, rounding down. For a = 128 and screen = 1, tr is 181:
      // 181 * 128 / 255 = 90 and 127 * 1 / 255 = 0 give 90, while dividing the sum once would give
      // 91. The parts are at most a and 255 - a, so a channel cannot carry into the next, and the
      // top byte stays 0.
      expected[i] = (tr * a / 255 + clear * ur / 255) << 16 | (tg * a / 255 + clear * ug / 255) << 8 |
                    (tb * a / 255 + clear * ub / 255);
    }
    // Blends in place, so under holds the results from here on and is filled afresh in the next
    // round.
    BlendShares(under.data(), shares.data(), kCount - offset);
    for (int i = 0; i < kCount - offset; ++i)
      if (under[i] != expected[i]) {
        ADD_FAILURE() << "offset " << offset << ", pixel " << i << ": " << std::hex << under[i] << " here, "
                      << expected[i] << " by SDL's steps";
        break;
      }
  }
}

// Where the pixels would not be SDL's, or SDL would refuse, nothing is drawn here.
TEST_F(SoftTrianglesTest, WhatItDoesNotReproduceIsLeftToSdl) {
  const SDL_Color white{255, 255, 255, 255};
  const Mesh mesh = Triangle(At(2, 3, 0, 0, white), At(60, 10, 1, 0, white), At(9, 50, 0, 1, white));
  // Looks at the answer only; no pixels are compared in this test.
  const auto handled = [&](SDL_Texture* texture, const Mesh& m) {
    return soft
        ->Draw(texture, m.vertices.data(), static_cast<int>(m.vertices.size()), m.indices.data(),
               static_cast<int>(m.indices.size()))
        .handled;
  };
  SDL_Texture* streaming = MakeTexture(32, 32);
  // The plain case must be accepted first, or the refusals below would prove nothing about the one
  // thing each of them changes.
  EXPECT_TRUE(handled(streaming, mesh));
  EXPECT_FALSE(handled(MakeTexture(32, 32, SDL_TEXTUREACCESS_STATIC), mesh)) << "its texels are not to be had";
  SDL_Texture* unblended = MakeTexture(32, 32);
  SDL_SetTextureBlendMode(unblended, SDL_BLENDMODE_NONE);
  EXPECT_FALSE(handled(unblended, mesh)) << "another blend";
  Mesh outside = mesh;
  // No index refers to this fourth vertex, and the mesh is still refused: a bad coordinate counts
  // even in a vertex that no triangle uses.
  outside.vertices.push_back(At(0, 0, 1.5f, 0, white));
  EXPECT_FALSE(handled(streaming, outside)) << "a coordinate outside the texture";
  Mesh broken = mesh;
  // The mesh has vertices 0 to 2, so index 3 is the first one past the end.
  broken.indices[1] = 3;
  EXPECT_FALSE(handled(streaming, broken)) << "a corner that is not there";
  SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 16, 16);
  ASSERT_NE(target, nullptr);
  // Handed to the fixture's list so that TearDown destroys it, even if the next assertion ends the
  // test.
  textures.push_back(target);
  ASSERT_EQ(SDL_SetRenderTarget(renderer, target), 0);
  EXPECT_FALSE(handled(streaming, mesh)) << "drawing into a texture";
  // Back to the screen before the scale is tried, or the refusal that follows could come from the
  // render target instead.
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_RenderSetScale(renderer, 2, 2);
  EXPECT_FALSE(handled(streaming, mesh)) << "a scaled renderer";
  SDL_RenderSetScale(renderer, 1, 1);

  // As wide per pixel as the fixture's RGB888, but with an alpha channel in the byte that is
  // unused there.
  SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(other, nullptr);
  SDL_Renderer* otherRenderer = SDL_CreateSoftwareRenderer(other);
  EXPECT_FALSE(SoftTriangles::Usable(otherRenderer, other)) << "another screen format";
  SDL_DestroyRenderer(otherRenderer);
  SDL_FreeSurface(other);
}

}  // namespace
}  // namespace Engine
