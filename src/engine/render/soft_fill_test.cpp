/*
 * Holds the two untextured fills to SDL's own output, byte for byte, rather than to stored
 * pictures. A mesh with its blend, clip and viewport is drawn by SDL on one surface and by the
 * fill on another that starts from the same seeded noise, and the first pixel that differs is
 * reported. The picture fill is compared in the same way with a target texture read back from SDL.
 * One test goes through chosen edge cases in several settings, one through random meshes from a
 * fixed seed, and the last checks that the fill refuses, leaving the screen's pixels alone, where
 * SDL must draw.
 */
#include "engine/render/soft_fill.h"

#include "engine/render/soft_triangles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "testing/all_drawing_by_bands.h"

namespace Engine {
namespace {

constexpr int kWidth = 48;
constexpr int kHeight = 36;

// A software renderer on a surface of its own, its pixels (every byte, the unused one too)
// set from a seed.
struct Drawn {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  // The default format is the one SoftScreenUsable asks for; with another the fill has to decline.
  explicit Drawn(uint32_t seed, Uint32 format = SDL_PIXELFORMAT_RGB888) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format);
    renderer = SDL_CreateSoftwareRenderer(surface);
    std::mt19937 random(seed);
    for (int y = 0; y < kHeight; ++y) {
      // Rows are found by the surface's pitch, which SDL chooses and which need not be the width
      // times four.
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < kWidth; ++x) row[x] = random();
    }
  }
  // The renderer draws on the surface, so it goes first.
  ~Drawn() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  // A copy would destroy the same renderer and surface a second time.
  Drawn(const Drawn&) = delete;
  Drawn& operator=(const Drawn&) = delete;
  std::vector<uint8_t> Bytes() const {
    // SDL queues its drawing, so without the flush the bytes could lack calls already made.
    SDL_RenderFlush(renderer);
    const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
    return std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(surface->pitch) * kHeight);
  }
};

struct Case {
  // Printed with failures, but also read by the first test: a name holding "to SDL" marks a case
  // the picture fill must decline, so renaming a case can change what is expected of it.
  std::string what;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  // Left empty, the clip and the viewport stay as the new renderer has them.
  std::optional<SDL_Rect> clip;
  std::optional<SDL_Rect> viewport;
};

void Prepare(SDL_Renderer* renderer, const Case& c) {
  SDL_SetRenderDrawBlendMode(renderer, c.blend);
  // The clip is counted from the viewport's corner, not the surface's, so the two work together.
  if (c.viewport) SDL_RenderSetViewport(renderer, &*c.viewport);
  if (c.clip) SDL_RenderSetClipRect(renderer, &*c.clip);
}

// The first differing pixel of two surfaces' bytes, or none.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int pitch) {
  // Needs b to be at least as long as a, and our bytes as a, since the text calls the first value
  // ours.
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) {
      // With a pitch of 192, byte 1000 lies in row 5 (960 bytes before it) at offset 40, which is
      // pixel 10.
      const size_t x = i % static_cast<size_t>(pitch) / 4, y = i / static_cast<size_t>(pitch);
      uint32_t pa = 0, pb = 0;
      // Going back to a multiple of four shows the whole pixel even when only a later byte of it
      // differs: from byte 1002 it reads 1000 to 1003.
      std::memcpy(&pa, a.data() + (i - i % 4), 4);
      std::memcpy(&pb, b.data() + (i - i % 4), 4);
      char text[96];
      std::snprintf(text, sizeof text, "pixel (%zu, %zu): ours %08x, SDL's %08x", x, y, pa, pb);
      return text;
    }
  return {};
}

// Both ways on the same pixels: SDL's own call, and the fill here.
void ExpectSameAsSdl(const Case& c, uint32_t seed) {
  // One seed for both, so pixels that neither way touches compare equal and one touched by a
  // single way stands out.
  Drawn sdl(seed), ours(seed);
  Prepare(sdl.renderer, c);
  Prepare(ours.renderer, c);
  // Something queued first, which must land before the fill touches the pixels.
  const SDL_Rect early{3, 2, 20, 9};
  SDL_SetRenderDrawColor(sdl.renderer, 200, 10, 90, 140);
  SDL_SetRenderDrawColor(ours.renderer, 200, 10, 90, 140);
  SDL_RenderFillRect(sdl.renderer, &early);
  SDL_RenderFillRect(ours.renderer, &early);
  const int vertexCount = static_cast<int>(c.vertices.size()), indexCount = static_cast<int>(c.indices.size());
  SDL_RenderGeometry(sdl.renderer, nullptr, c.vertices.data(), vertexCount, c.indices.data(), indexCount);
  // Triangles the fill hands on to SDL still count as handled, so even the far-off and
  // not-a-number cases must return true here. The assertion leaves only this helper; a caller that
  // wants to stop has to ask HasFailure.
  ASSERT_TRUE(
      FillUntexturedLikeSdl(ours.renderer, ours.surface, c.vertices.data(), vertexCount, c.indices.data(), indexCount))
      << c.what;
  EXPECT_EQ(FirstDifference(ours.Bytes(), sdl.Bytes(), ours.surface->pitch), "") << c.what << " (seed " << seed << ")";
}

SDL_Vertex At(float x, float y, SDL_Color color) { return SDL_Vertex{SDL_FPoint{x, y}, color, SDL_FPoint{0, 0}}; }

Case Mesh(std::string what, std::vector<SDL_Vertex> vertices, std::vector<int> indices) {
  Case c;
  c.what = std::move(what);
  c.vertices = std::move(vertices);
  c.indices = std::move(indices);
  return c;
}

// The alphas differ on purpose: opaque, about half, almost clear and almost opaque, so corners of
// mixed colours also make alpha vary across a triangle.
constexpr SDL_Color kRed{230, 40, 20, 255};
constexpr SDL_Color kGreen{10, 200, 60, 127};
constexpr SDL_Color kBlue{30, 50, 250, 1};
constexpr SDL_Color kPale{250, 250, 240, 254};

Case Triangle(std::string what, SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color ca, SDL_Color cb, SDL_Color cc) {
  return Mesh(std::move(what), {At(a.x, a.y, ca), At(b.x, b.y, cb), At(c.x, c.y, cc)}, {0, 1, 2});
}

// A fan around its first vertex, as the game draws diamonds and rounded panels.
Case Fan(std::string what, std::vector<SDL_Vertex> vertices, bool closed) {
  Case c = Mesh(std::move(what), std::move(vertices), {});
  // Vertex 0 is the centre, and the rest are the rim.
  const int rim = static_cast<int>(c.vertices.size()) - 1;
  // The remainder brings a closed fan back to its first rim vertex: with four on the rim, i = 4
  // gives {0, 4, 1}. An open fan stops one triangle earlier, at {0, 3, 4}.
  for (int i = 1; i < rim + (closed ? 1 : 0); ++i) c.indices.insert(c.indices.end(), {0, i, i % rim + 1});
  return c;
}

// A clear picture filled here, and a clear target texture of that format filled unblended by
// SDL, read back; whether the fill here took the triangles.
bool ExpectPictureAsSdl(const Case& c) {
  // Only the renderer is used from this; the seeded surface is never compared. The case's blend,
  // clip and viewport are left out too, as the picture fill has none of them.
  Drawn drawn(0);
  SDL_Texture* target =
      SDL_CreateTexture(drawn.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
  EXPECT_NE(target, nullptr);
  // An ASSERT cannot be used in a function that returns a value, so the way out is written by
  // hand.
  if (!target) return false;
  SDL_SetRenderTarget(drawn.renderer, target);
  SDL_SetRenderDrawColor(drawn.renderer, 0, 0, 0, 0);
  SDL_RenderClear(drawn.renderer);
  SDL_SetRenderDrawBlendMode(drawn.renderer, SDL_BLENDMODE_NONE);
  const int vertexCount = static_cast<int>(c.vertices.size()), indexCount = static_cast<int>(c.indices.size());
  SDL_RenderGeometry(drawn.renderer, nullptr, c.vertices.data(), vertexCount, c.indices.data(), indexCount);
  std::vector<uint8_t> sdl(kWidth * kHeight * 4), ours(kWidth * kHeight * 4, 0);
  // Reads the current target, so it must come before the texture is destroyed.
  SDL_RenderReadPixels(drawn.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, sdl.data(), kWidth * 4);
  SDL_DestroyTexture(target);
  // Declining is not a failure here: the caller knows whether this case should have been declined.
  if (!FillUntexturedPicture(ours.data(), kWidth * 4, kWidth, kHeight, c.vertices.data(), vertexCount, c.indices.data(),
                             indexCount))
    return false;
  EXPECT_EQ(FirstDifference(ours, sdl, kWidth * 4), "") << c.what << ", in a picture";
  return true;
}

// Whether SDL takes two triangles in a row of the case for a rectangle.
bool HasRectanglePair(const Case& c) {
  // Looks at every neighbouring pair, while SDL skips past both triangles once it has paired them.
  // Whether there is a pair at all comes out the same, because nothing has been skipped before the
  // first one.
  for (size_t t = 3; t + 3 <= c.indices.size(); t += 3)
    if (SdlTakesForRectangle(c.vertices.data(), c.indices.data() + t - 3, c.indices.data() + t, false)) return true;
  return false;
}

TEST(SoftFillTest, ChosenTrianglesFillAsSdlFillsThem) {
  // The whole surface is 1728 pixels, so even four triangles covering it come to 6912, far below
  // the usual 32768 from which drawing is split into bands.
  const QuarnHalvane::Testing::AllDrawingByBands bands;
  // Both windings appear because the rule for pixels on an edge depends on the direction of the
  // corners. Fractions are cut toward zero, so a corner at -0.9 lands on pixel 0 and not -1, and
  // corners at 5.1, 5.9 and 5.5 all land on 5, leaving no area.
  std::vector<Case> cases = {
      Triangle("whole corners, clockwise", {4, 3}, {30, 8}, {10, 28}, kRed, kRed, kRed),
      Triangle("whole corners, the other way", {4, 3}, {10, 28}, {30, 8}, kRed, kRed, kRed),
      Triangle("fractional corners", {4.7f, 3.2f}, {30.5f, 8.9f}, {10.1f, 28.6f}, kGreen, kGreen, kGreen),
      Triangle("a gradient", {2, 2}, {40, 5}, {12, 33}, kRed, kGreen, kBlue),
      Triangle("a gradient the other way", {2, 2}, {12, 33}, {40, 5}, kPale, kBlue, kRed),
      Triangle("a gradient from top to bottom", {2, 2}, {40, 2}, {20.5f, 33}, kRed, kRed, kGreen),
      Mesh("a rectangle shaded from top to bottom",
           {At(0, 0, kPale), At(48, 0, kPale), At(0, 36, kBlue), At(48, 36, kBlue)}, {0, 1, 2, 1, 3, 2}),
      Triangle("alpha 0", {2, 2}, {40, 5}, {12, 33}, {90, 90, 90, 0}, {90, 90, 90, 0}, {90, 90, 90, 0}),
      Triangle("alpha 1", {2, 2}, {40, 5}, {12, 33}, kBlue, kBlue, kBlue),
      Triangle("alpha 254", {2, 2}, {40, 5}, {12, 33}, kPale, kPale, kPale),
      Triangle("alphas 0 to 255", {2, 2}, {40, 5}, {12, 33}, {9, 8, 7, 0}, {200, 100, 50, 255}, {1, 2, 3, 128}),
      Triangle("partly off the surface", {-20.5f, -7}, {60, 10.5f}, {5, 50}, kRed, kGreen, kBlue),
      Triangle("wholly off the surface", {-20, -7}, {-3, -10}, {-9, -1}, kRed, kRed, kRed),
      Triangle("negative fractions cut toward zero", {-0.9f, -0.9f}, {20.9f, -0.5f}, {-0.2f, 20.8f}, kRed, kRed, kRed),
      Triangle("a sliver one pixel wide", {10, 1}, {11, 1}, {10.5f, 34}, kGreen, kGreen, kGreen),
      Triangle("a sliver lying down", {1, 10}, {46, 11}, {1, 10.6f}, kRed, kGreen, kRed),
      Triangle("in a row: nothing", {1, 1}, {10, 10}, {20, 20}, kRed, kRed, kRed),
      Triangle("two corners alike: nothing", {5, 5}, {5, 5}, {20, 30}, kRed, kRed, kRed),
      Triangle("flat after the cut to whole pixels", {5.1f, 5}, {5.9f, 20}, {5.5f, 30}, kRed, kRed, kRed),
      Triangle("beyond where the fill goes, to SDL", {-20000, 3}, {30, 8}, {10, 28}, kRed, kGreen, kBlue),
      Triangle("not a number, to SDL", {NAN, 3}, {30, 8}, {10, 28}, kRed, kRed, kRed),
      Triangle("huge, to SDL", {1e30f, 3}, {30, 8}, {10, 28}, kRed, kRed, kRed),
      Fan("a diamond", {At(24, 18, kPale), At(24, 2, kRed), At(40, 18, kGreen), At(24, 34, kBlue), At(8, 18, kRed)},
          true),
      Fan("a diamond of one colour",
          {At(24, 18, kGreen), At(24, 2, kGreen), At(40, 18, kGreen), At(24, 34, kGreen), At(8, 18, kGreen)}, true),
      Fan("a rounded corner",
          {At(30, 20, kPale), At(30, 4, kPale), At(38, 6.1f, kPale), At(43.9f, 12, kPale), At(46, 20, kPale)}, false),
      Mesh("a rectangle SDL fills as one",
           {At(3.5f, 4.5f, kGreen), At(30.5f, 4.5f, kGreen), At(3.5f, 20.5f, kGreen), At(30.5f, 20.5f, kGreen)},
           {0, 1, 2, 1, 3, 2}),
      Mesh("a triangle, then a rectangle, then a triangle",
           {At(1, 1, kRed), At(20, 3, kRed), At(4, 30, kBlue), At(10.5f, 6.5f, kPale), At(40.5f, 6.5f, kPale),
            At(10.5f, 26.5f, kPale), At(40.5f, 26.5f, kPale)},
           {0, 1, 2, 3, 4, 5, 4, 6, 5, 2, 1, 6}),
      Mesh("a rectangle SDL fills as one, then triangles, one far off going to SDL",
           {At(3.5f, 4.5f, kGreen), At(30.5f, 4.5f, kGreen), At(3.5f, 20.5f, kGreen), At(30.5f, 20.5f, kGreen),
            At(40, 30, kRed), At(-20000, 5, kBlue)},
           {0, 1, 2, 1, 3, 2, 1, 4, 3, 0, 5, 2}),
      Mesh("one corner shared only", {At(2, 2, kRed), At(20, 2, kRed), At(2, 20, kRed), At(40, 30, kRed)},
           {0, 1, 2, 1, 3, 2}),
  };
  std::vector<Case> all;
  for (const Case& c : cases) {
    const bool pictured = ExpectPictureAsSdl(c);
    // Checked both ways: the picture fill must take every other case, and must refuse those with a
    // rectangle pair or a triangle meant for SDL, as it has no renderer to pass them to.
    EXPECT_EQ(pictured, !HasRectanglePair(c) && c.what.find("to SDL") == std::string::npos) << c.what;
    all.push_back(c);
    Case unblended = c;
    unblended.what += ", unblended";
    unblended.blend = SDL_BLENDMODE_NONE;
    all.push_back(unblended);
    Case clipped = c;
    clipped.what += ", clipped";
    clipped.clip = SDL_Rect{7, 5, 22, 17};
    all.push_back(clipped);
    Case moved = c;
    moved.what += ", in a viewport with a clip";
    moved.viewport = SDL_Rect{5, 4, 30, 25};
    // Sticks out of the viewport on the left and below: on the surface it spans columns 2 to 27
    // and rows 6 to 46, which the viewport cuts to 5 to 27 and 6 to 29.
    moved.clip = SDL_Rect{-3, 2, 25, 40};
    all.push_back(moved);
    Case outside = c;
    outside.what += ", clipped outside";
    // Starts at column 60 of a surface 48 wide, so nothing may change, yet the fill must still
    // report success.
    outside.clip = SDL_Rect{60, 1, 10, 10};
    all.push_back(outside);
  }
  for (size_t i = 0; i < all.size(); ++i) ExpectSameAsSdl(all[i], static_cast<uint32_t>(i));
}

TEST(SoftFillTest, RandomTrianglesFillAsSdlFillsThem) {
  const QuarnHalvane::Testing::AllDrawingByBands bands;
  // The fixed seed makes a failing case number repeatable. Every value comes from this one
  // sequence, so adding, removing or reordering a draw changes all the cases after it.
  std::mt19937 random(44);
  const auto number = [&random](float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
  };
  const auto whole = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const auto color = [&]() {
    static constexpr int kAlphas[] = {0, 1, 127, 254, 255};
    // Five times in seven the alpha is one of the listed values, which an even draw from 0 to 255
    // would seldom hit.
    const int alpha = whole(0, 6) < 5 ? kAlphas[whole(0, 4)] : whole(0, 255);
    return SDL_Color{static_cast<Uint8>(whole(0, 255)), static_cast<Uint8>(whole(0, 255)),
                     static_cast<Uint8>(whole(0, 255)), static_cast<Uint8>(alpha)};
  };
  for (int n = 0; n < 3000; ++n) {
    Case c;
    c.what = "random case " + std::to_string(n);
    const int vertexCount = whole(3, 6);
    const bool onWholePixels = whole(0, 3) == 0;
    const bool oneColor = whole(0, 2) == 0;
    const SDL_Color shared = color();
    for (int v = 0; v < vertexCount; ++v) {
      // Up to 12 pixels beyond each side, so many triangles are cut by the surface's edges.
      float x = number(-12, kWidth + 12), y = number(-12, kHeight + 12);
      if (onWholePixels) {
        x = static_cast<float>(static_cast<int>(x));
        y = static_cast<float>(static_cast<int>(y));
      }
      c.vertices.push_back(At(x, y, oneColor ? shared : color()));
    }
    const int triangles = whole(1, 4);
    // Indices may repeat, which gives triangles without area as well as neighbours that share
    // corners.
    for (int t = 0; t < 3 * triangles; ++t) c.indices.push_back(whole(0, vertexCount - 1));
    c.blend = whole(0, 2) == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    // A width or height of 0 is allowed, for a clip that lets nothing through; the viewport below
    // is at least one pixel each way.
    if (whole(0, 2) == 0) c.clip = SDL_Rect{whole(-5, 30), whole(-5, 20), whole(0, 40), whole(0, 30)};
    if (whole(0, 3) == 0) c.viewport = SDL_Rect{whole(-8, 20), whole(-8, 15), whole(1, 50), whole(1, 40)};
    ExpectSameAsSdl(c, static_cast<uint32_t>(n));
    // One case in four also goes through the picture fill. All corners lie near the surface, so a
    // rectangle pair is the only accepted reason for declining.
    if (n % 4 == 0 && !ExpectPictureAsSdl(c)) {
      EXPECT_TRUE(HasRectanglePair(c)) << c.what;
    }
    // Stops at the first bad case, rather than reporting thousands that may share its cause.
    if (HasFailure()) break;
  }
}

TEST(SoftFillTest, LeavesToSdlWhatItCannotVouchFor) {
  // The same triangle as the first test's "a gradient", which the fill accepts, so a refusal below
  // comes from the renderer's state or the index changed there.
  const std::vector<SDL_Vertex> vertices = {At(2, 2, kRed), At(40, 5, kGreen), At(12, 33, kBlue)};
  const int indices[] = {0, 1, 2};
  const auto declines = [&](Drawn& drawn) {
    // Taking the bytes also flushes the queue, so a later difference can only come from the fill.
    const std::vector<uint8_t> before = drawn.Bytes();
    const bool filled = FillUntexturedLikeSdl(drawn.renderer, drawn.surface, vertices.data(), 3, indices, 3);
    return !filled && drawn.Bytes() == before;
  };
  {
    Drawn onAlpha(1, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_TRUE(declines(onAlpha)) << "another surface format";
  }
  {
    Drawn scaled(2);
    SDL_RenderSetScale(scaled.renderer, 2, 2);
    EXPECT_TRUE(declines(scaled)) << "a scale";
  }
  {
    Drawn onTexture(3);
    SDL_Texture* target =
        SDL_CreateTexture(onTexture.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 16, 16);
    ASSERT_NE(target, nullptr);
    SDL_SetRenderTarget(onTexture.renderer, target);
    EXPECT_TRUE(declines(onTexture)) << "a texture as the target";
    // Puts the screen back as the target before the texture goes away.
    SDL_SetRenderTarget(onTexture.renderer, nullptr);
    SDL_DestroyTexture(target);
  }
  {
    Drawn added(4);
    SDL_SetRenderDrawBlendMode(added.renderer, SDL_BLENDMODE_ADD);
    EXPECT_TRUE(declines(added)) << "another blend";
  }
  {
    Drawn broken(5);
    // Three vertices have indices 0 to 2, so 3 is the first one past the end, and following it
    // would read outside the array.
    const int outside[] = {0, 1, 3};
    EXPECT_FALSE(FillUntexturedLikeSdl(broken.renderer, broken.surface, vertices.data(), 3, outside, 3))
        << "an index beyond the vertices";
  }
}

}  // namespace
}  // namespace Engine
