#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/parallel_for.h"
#include "engine/render/soft_blit.h"
#include "engine/render/soft_fill.h"
#include "engine/render/soft_triangles.h"

namespace Engine {
namespace {

// About a phone screen's worth of rows, so that large drawing is cut into bands as in a frame.
constexpr int kWidth = 360;
constexpr int kHeight = 720;

SDL_Vertex At(float x, float y, float u, float v, SDL_Color color) {
  return SDL_Vertex{SDL_FPoint{x, y}, color, SDL_FPoint{u, v}};
}

struct Mesh {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  // [x0, x1] × [y0, y1] as two triangles, UVs [u0, u1] × [v0, v1], the lower corners of another
  // colour if given; on the first diagonal a whole-pixel one of one colour is a pair SDL takes for
  // a rectangle and draws itself.
  void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, SDL_Color color,
               bool otherDiagonal = false, std::optional<SDL_Color> lower = std::nullopt) {
    const SDL_Color bottom = lower.value_or(color);
    const int first = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {At(x0, y0, u0, v0, color), At(x1, y0, u1, v0, color), At(x0, y1, u0, v1, bottom),
                                     At(x1, y1, u1, v1, bottom)});
    const std::vector<int> corners =
        otherDiagonal ? std::vector<int>{0, 1, 2, 1, 3, 2} : std::vector<int>{0, 1, 3, 0, 3, 2};
    for (int corner : corners) indices.push_back(first + corner);
  }
  // The quads turned by `turn` about (cx, cy), which SDL never takes for rectangles.
  void Turn(float cx, float cy, float turn) {
    for (SDL_Vertex& v : vertices) {
      const float dx = v.position.x - cx, dy = v.position.y - cy;
      v.position =
          SDL_FPoint{cx + dx * std::cos(turn) - dy * std::sin(turn), cy + dx * std::sin(turn) + dy * std::cos(turn)};
    }
  }
};

// One call a frame makes on the software screen: textured triangles, untextured ones, or a copy.
struct Step {
  enum class Kind { Triangles, Fill, Copy } kind = Kind::Triangles;
  int texture = -1;  // of the case's textures
  Mesh mesh{};
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;  // an untextured fill's
  std::optional<SDL_Rect> source{};
  SDL_Rect destination{};
};

struct Case {
  std::string what{};
  std::vector<Step> steps{};
  std::optional<SDL_Rect> viewport{};
  std::optional<SDL_Rect> clip{};
};

// A software renderer on a screen the size of a phone's, with textures of random texels whose
// alphas are clear, opaque and in between.
class SoftBandsTest : public ::testing::Test {
 protected:
  struct Texture {
    int width, height;
    Uint32 format;
  };
  void SetUp() override {
    screen = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(screen, nullptr) << SDL_GetError();
    renderer = SDL_CreateSoftwareRenderer(screen);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    ASSERT_TRUE(SoftTriangles::Usable(renderer, screen)) << "the library here is not the one these were proven on";
    soft.emplace(renderer, screen);
    for (const Texture& t :
         {Texture{32, 32, SDL_PIXELFORMAT_RGBA32}, Texture{256, 256, SDL_PIXELFORMAT_RGBA32},
          Texture{360, 640, SDL_PIXELFORMAT_RGBA32}, Texture{kWidth, kHeight, SDL_PIXELFORMAT_ARGB8888}})
      textures.push_back(MakeTexture(t));
  }
  void TearDown() override {
    SetParallelWidth(0);
    for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (screen) SDL_FreeSurface(screen);
  }
  SDL_Texture* MakeTexture(const Texture& t) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, t.format, SDL_TEXTUREACCESS_STREAMING, t.width, t.height);
    EXPECT_NE(texture, nullptr) << SDL_GetError();
    if (!texture) return nullptr;
    std::vector<uint32_t> texels(static_cast<size_t>(t.width) * t.height);
    for (uint32_t& texel : texels) {
      const uint32_t kind = random() % 4;
      const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : random() & 0xff;
      texel = (random() & 0xffffff) | alpha << 24;
      if (t.format == SDL_PIXELFORMAT_RGBA32) {  // bytes r, g, b, a
        uint8_t bytes[4] = {static_cast<uint8_t>(texel), static_cast<uint8_t>(texel >> 8),
                            static_cast<uint8_t>(texel >> 16), static_cast<uint8_t>(alpha)};
        std::memcpy(&texel, bytes, 4);
      }
    }
    SDL_UpdateTexture(texture, nullptr, texels.data(), t.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
  }
  uint32_t random() { return static_cast<uint32_t>(engine()); }
  float Unit() { return static_cast<float>(random() % 100001) / 100000.0f; }

  // The case's bytes over a seeded random screen, drawn by SDL or by our own drawing.
  std::vector<uint8_t> Draw(const Case& c, bool bySdl) {
    std::mt19937 seeded(7);
    for (int y = 0; y < kHeight; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(screen->pixels) + y * screen->pitch);
      for (int x = 0; x < kWidth; ++x) row[x] = static_cast<uint32_t>(seeded());
    }
    SDL_RenderSetViewport(renderer, c.viewport ? &*c.viewport : nullptr);
    SDL_RenderSetClipRect(renderer, c.clip ? &*c.clip : nullptr);
    for (const Step& step : c.steps) {
      const auto vertexCount = static_cast<int>(step.mesh.vertices.size());
      const auto indexCount = static_cast<int>(step.mesh.indices.size());
      SDL_Texture* texture = step.texture >= 0 ? textures[static_cast<size_t>(step.texture)] : nullptr;
      switch (step.kind) {
        case Step::Kind::Triangles:
          if (bySdl)
            SDL_RenderGeometry(renderer, texture, step.mesh.vertices.data(), vertexCount, step.mesh.indices.data(),
                               indexCount);
          else
            EXPECT_TRUE(
                soft->Draw(texture, step.mesh.vertices.data(), vertexCount, step.mesh.indices.data(), indexCount)
                    .handled)
                << c.what;
          break;
        case Step::Kind::Fill:
          SDL_SetRenderDrawBlendMode(renderer, step.blend);
          if (bySdl)
            SDL_RenderGeometry(renderer, nullptr, step.mesh.vertices.data(), vertexCount, step.mesh.indices.data(),
                               indexCount);
          else
            EXPECT_TRUE(FillUntexturedLikeSdl(renderer, screen, step.mesh.vertices.data(), vertexCount,
                                              step.mesh.indices.data(), indexCount))
                << c.what;
          break;
        case Step::Kind::Copy:
          if (bySdl)
            SDL_RenderCopy(renderer, texture, step.source ? &*step.source : nullptr, &step.destination);
          else
            EXPECT_TRUE(CopyLikeSdl(renderer, screen, texture, nullptr, 0, step.source ? &*step.source : nullptr,
                                    step.destination))
                << c.what;
          break;
      }
    }
    SDL_RenderFlush(renderer);
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    const auto* bytes = static_cast<const uint8_t*>(screen->pixels);
    return std::vector<uint8_t>(bytes, bytes + static_cast<size_t>(screen->pitch) * kHeight);
  }

  std::string FirstDifference(const std::vector<uint8_t>& here, const std::vector<uint8_t>& bySdl) const {
    for (size_t i = 0; i < here.size(); ++i)
      if (here[i] != bySdl[i]) {
        const size_t pixel = i / 4, perRow = static_cast<size_t>(screen->pitch) / 4;
        return "pixel (" + std::to_string(pixel % perRow) + ", " + std::to_string(pixel / perRow) + ") byte " +
               std::to_string(i % 4) + ": " + std::to_string(here[i]) + " here, " + std::to_string(bySdl[i]) +
               " by SDL";
      }
    return {};
  }

  std::mt19937 engine{20261229};
  SDL_Surface* screen = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::optional<SoftTriangles> soft;
  std::vector<SDL_Texture*> textures;  // a panel, glyphs, the cover, a screen-sized picture
};

enum { kPanel, kGlyphs, kCover, kPicture };

// Large calls, drawn by bands on one thread and on several, give SDL's bytes either way: each
// pixel sees the same writes in the same order however the rows are shared out, SDL's own
// drawing of a call (rectangle pairs) lands between ours where it falls, and the copies and
// fills follow in order.
TEST_F(SoftBandsTest, LargeDrawingGivesSdlsBytesOnAnyNumberOfThreads) {
  const SDL_Color white{255, 255, 255, 255}, faded{255, 255, 255, 200}, tinted{180, 140, 90, 230};
  std::vector<Case> cases;
  {
    // Screen-wide panels stretched from a small texture, on both diagonals and overlapping, some
    // of them rectangle pairs SDL draws itself in between, one shaded down its height.
    Step panels{.texture = kPanel};
    panels.mesh.AddQuad(0, 0, kWidth, kHeight, 0.25f, 0.25f, 0.75f, 0.75f, faded, true);
    panels.mesh.AddQuad(10.5f, 40.25f, 350.75f, 700.5f, 0.1f, 0.2f, 0.9f, 0.8f, tinted, true);
    panels.mesh.AddQuad(20, 100, 340, 600, 0, 0, 1, 1, faded);
    panels.mesh.AddQuad(4.5f, 3.5f, 355.5f, 716.5f, 0.3f, 0.3f, 0.7f, 0.7f, white, true, SDL_Color{90, 90, 140, 160});
    cases.push_back({"screen-wide panels", {panels}});
  }
  {
    // The launch screen's cover fading over the screen, upright and barely turned.
    Step upright{.texture = kCover}, turned{.texture = kCover};
    upright.mesh.AddQuad(0, 0, kWidth, kHeight, 0, 0, 1, 1, faded, true);
    turned.mesh.AddQuad(-2.5f, -3.25f, kWidth + 2.5f, kHeight + 3.25f, 0, 0, 1, 1, {255, 255, 255, 90}, true);
    turned.mesh.Turn(kWidth / 2.0f, kHeight / 2.0f, 0.01f);
    cases.push_back({"the fading cover", {upright, turned}});
  }
  {
    // Text: many small quads from a glyph atlas in one call, fractional and overlapping.
    Step glyphs{.texture = kGlyphs};
    for (int n = 0; n < 1500; ++n) {
      const float x = Unit() * (kWidth - 12), y = Unit() * (kHeight - 16), u = Unit() * 0.9f, v = Unit() * 0.9f;
      const SDL_Color color{static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                            static_cast<uint8_t>(random()), static_cast<uint8_t>(random() % 2 ? 255 : random())};
      glyphs.mesh.AddQuad(x, y, x + 5 + Unit() * 7, y + 8 + Unit() * 8, u, v, u + 0.03f, v + 0.05f, color, true);
    }
    cases.push_back({"many glyph quads", {glyphs}});
  }
  {
    // Untextured: a screen-wide gradient blended, then unblended bars and blended boxes, among
    // them rectangle pairs SDL fills itself.
    Step gradient{.kind = Step::Kind::Fill}, bars{.kind = Step::Kind::Fill, .blend = SDL_BLENDMODE_NONE},
        boxes{.kind = Step::Kind::Fill};
    gradient.mesh.AddQuad(0, 0, kWidth, kHeight, 0, 0, 0, 0, {20, 40, 90, 180}, true, SDL_Color{200, 120, 30, 60});
    for (int n = 0; n < 40; ++n) {
      const float y = static_cast<float>(n) * 18.0f + 0.5f;
      bars.mesh.AddQuad(3.5f, y, 356.25f, y + 11, 0, 0, 0, 0, {static_cast<uint8_t>(n * 6), 80, 160, 255}, true,
                        SDL_Color{10, static_cast<uint8_t>(n * 5), 40, 255});
      boxes.mesh.AddQuad(static_cast<float>(n * 7), static_cast<float>(n * 17), static_cast<float>(n * 7 + 90),
                         static_cast<float>(n * 17 + 60), 0, 0, 0, 0, {250, 250, 250, 40}, n % 2 == 0);
    }
    cases.push_back({"screen-wide fills", {gradient, bars, boxes}});
  }
  {
    // Copies: a screen-sized picture of the screen's order, the cover of the other order over it.
    Step picture{.kind = Step::Kind::Copy, .texture = kPicture, .destination = {0, 0, kWidth, kHeight}};
    Step cover{.kind = Step::Kind::Copy,
               .texture = kCover,
               .source = SDL_Rect{0, 0, 360, 640},
               .destination = {0, 40, 360, 640}};
    Step part{.kind = Step::Kind::Copy,
              .texture = kPicture,
              .source = SDL_Rect{30, 50, 300, 600},
              .destination = {-20, 70, 300, 600}};
    cases.push_back({"screen-wide copies", {picture, cover, part}});
  }
  {
    // All of it in a viewport with a clip inside: the bands start and end on the clip's rows.
    Case all{"all of it in a viewport, clipped", {}, SDL_Rect{7, 33, 340, 650}, SDL_Rect{-5, 17, 330, 601}};
    for (const Case& c : cases) all.steps.insert(all.steps.end(), c.steps.begin(), c.steps.end());
    cases.push_back(all);
  }

  for (const Case& c : cases) {
    const std::vector<uint8_t> bySdl = Draw(c, true);
    for (int width : {1, 2, 3, 4, 7}) {
      SetParallelWidth(width);
      const std::string difference = FirstDifference(Draw(c, false), bySdl);
      EXPECT_TRUE(difference.empty()) << c.what << " on " << width << " threads: " << difference;
    }
    SetParallelWidth(0);
  }
}

}  // namespace
}  // namespace Engine
