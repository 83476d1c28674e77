/*
 * Checks CopyLikeSdl against SDL itself, byte for byte. Each accepted copy is drawn on two screens
 * filled from one seed, by SDL_RenderCopy on one and by CopyLikeSdl on the other, and then the
 * surfaces are compared whole. A Case describes one copy, its texels come from the seed, and both
 * renderers get the same viewport and clip. Listed cases cover the chosen edges and seeded random
 * ones mix them. The last test holds copies that must be refused with the screen left untouched.
 */
#include "engine/render/soft_blit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "testing/all_drawing_by_bands.h"

namespace Engine {
namespace {

// A software renderer on a surface of its own, every byte of it (the unused one too) set from a seed.
struct Screen {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  Screen(int width, int height, uint32_t seed) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
      // The full 32 random bits go in, so a copy that treats the unused top byte differently from
      // SDL shows up in the comparison.
      for (int x = 0; x < width; ++x) row[x] = random();
    }
  }
  ~Screen() {
    // The renderer draws on the surface, so it goes first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  std::vector<uint8_t> Bytes() const {
    // SDL queues its drawing, and until the flush the surface may lack the latest copy.
    SDL_RenderFlush(renderer);
    const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
    return std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(surface->pitch) * surface->h);
  }
};

// EveryPair stays last: the random test picks from the first four by number.
enum class Alphas { Opaque, Clear, Listed, Random, EveryPair };

// A missing source means the whole texture. The destination must be as large as the source, or the
// copy is a scale and is refused. The clip is measured from the viewport's corner.
struct Case {
  std::string what;
  Uint32 format = SDL_PIXELFORMAT_RGBA32;
  int access = SDL_TEXTUREACCESS_STREAMING;
  int width = 20, height = 14;
  Alphas alphas = Alphas::Random;
  std::optional<SDL_Rect> source;
  SDL_Rect destination{};
  std::optional<SDL_Rect> clip;
  std::optional<SDL_Rect> viewport;
  int screenWidth = 48, screenHeight = 36;
};

// Texels as 32-bit values of the texture's format, the alpha always in the top byte.
std::vector<uint32_t> Texels(const Case& c, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint32_t> texels(static_cast<size_t>(c.width) * c.height);
  static constexpr uint32_t listed[] = {0, 1, 127, 128, 254, 255};
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      // Colour and alpha are both drawn whatever the mode, so with one seed Opaque, Clear and
      // Random texels differ in alpha alone.
      uint32_t texel = random() & 0xffffff;
      uint32_t alpha = random() & 0xff;
      switch (c.alphas) {
        case Alphas::Opaque:
          alpha = 255;
          break;
        case Alphas::Clear:
          alpha = 0;
          break;
        case Alphas::Listed:
          alpha = listed[random() % std::size(listed)];
          break;
        case Alphas::Random:
          break;
        case Alphas::EveryPair:  // each alpha down the rows against each value along them
          alpha = static_cast<uint32_t>(y);
          texel = static_cast<uint32_t>(x) * 0x010101u ^ (random() & 0x00ff00ffu);
          break;
      }
      texels[static_cast<size_t>(y) * c.width + x] = texel | alpha << 24;
    }
  return texels;
}

void Prepare(SDL_Renderer* renderer, const Case& c) {
  if (c.viewport) SDL_RenderSetViewport(renderer, &*c.viewport);
  if (c.clip) SDL_RenderSetClipRect(renderer, &*c.clip);
}

SDL_Texture* Made(SDL_Renderer* renderer, const Case& c, const std::vector<uint32_t>& texels) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, c.format, c.access, c.width, c.height);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_UpdateTexture(texture, nullptr, texels.data(), c.width * 4);
  return texture;
}

// The same copy by SDL and here, on screens alike to the last byte, must leave them alike.
void ExpectSdlBytes(const Case& c, uint32_t seed) {
  SCOPED_TRACE(c.what + " seed " + std::to_string(seed));
  const std::vector<uint32_t> texels = Texels(c, seed);
  // One seed for both screens; with two, they would differ before anything was drawn.
  Screen bySdl(c.screenWidth, c.screenHeight, seed), byUs(c.screenWidth, c.screenHeight, seed);
  Prepare(bySdl.renderer, c);
  Prepare(byUs.renderer, c);
  SDL_Texture* sdlTexture = Made(bySdl.renderer, c, texels);
  SDL_Texture* ourTexture = Made(byUs.renderer, c, texels);
  ASSERT_TRUE(sdlTexture && ourTexture);
  const SDL_Rect* source = c.source ? &*c.source : nullptr;
  SDL_RenderCopy(bySdl.renderer, sdlTexture, source, &c.destination);
  // A streaming texture goes without texels, so that the copy has to read them through the lock. A
  // target texture cannot be locked and needs them handed over.
  const void* held = c.access == SDL_TEXTUREACCESS_STREAMING ? nullptr : texels.data();
  // A refusal draws nothing, so it is caught here rather than reported as differing bytes.
  ASSERT_TRUE(CopyLikeSdl(byUs.renderer, byUs.surface, ourTexture, held, c.width * 4, source, c.destination));
  EXPECT_TRUE(bySdl.Bytes() == byUs.Bytes());
  // Textures go before their renderers, which the screens destroy on return. After a failed
  // assertion above, SDL_DestroyRenderer frees them.
  SDL_DestroyTexture(sdlTexture);
  SDL_DestroyTexture(ourTexture);
}

Case Copy(std::string what, Uint32 format, SDL_Rect destination) {
  Case c;
  c.what = (format == SDL_PIXELFORMAT_RGBA32 ? "rgba " : "argb ") + what;
  c.format = format;
  c.destination = destination;
  return c;
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888}) {
    const SDL_Rect inside{5, 3, 20, 14};
    Case c = Copy("opaque", format, inside);
    c.alphas = Alphas::Opaque;
    cases.push_back(c);
    c = Copy("clear", format, inside);
    c.alphas = Alphas::Clear;
    cases.push_back(c);
    c = Copy("listed alphas", format, inside);
    c.alphas = Alphas::Listed;
    cases.push_back(c);
    // The screen leaves a margin of 3 columns and 2 rows on each side (3 + 256 + 3 = 262, 2 + 256
    // + 2 = 260), so no pair is cut off.
    c = Copy("every alpha against every value", format, SDL_Rect{3, 2, 256, 256});
    c.alphas = Alphas::EveryPair;
    c.width = c.height = 256;
    c.screenWidth = 262;
    c.screenHeight = 260;
    cases.push_back(c);
    c = Copy("held texels of a target texture", format, SDL_Rect{7, 9, 20, 14});
    c.access = SDL_TEXTUREACCESS_TARGET;
    cases.push_back(c);
    c = Copy("source rect", format, SDL_Rect{30, 20, 9, 7});
    c.source = SDL_Rect{4, 3, 9, 7};
    cases.push_back(c);
    cases.push_back(Copy("off the left and top", format, SDL_Rect{-6, -4, 20, 14}));
    cases.push_back(Copy("off the right and bottom", format, SDL_Rect{40, 30, 20, 14}));
    // Column 60 lies past the 48 of the screen. Such a copy must still return true, as done with
    // nothing to draw.
    cases.push_back(Copy("wholly off", format, SDL_Rect{60, 3, 20, 14}));
    c = Copy("clipped", format, inside);
    c.clip = SDL_Rect{9, 6, 7, 5};
    cases.push_back(c);
    // The copy starts at column 10 - 3 = 7 of the screen and the viewport at 10, so its first
    // three columns are lost.
    c = Copy("viewport", format, SDL_Rect{-3, 4, 20, 14});
    c.viewport = SDL_Rect{10, 6, 30, 25};
    cases.push_back(c);
    // On the screen the copy spans columns 35 to 54 and rows 7 to 20, the clip rows 9 to 17, and
    // the screen ends after column 47: 13 by 9 pixels remain.
    c = Copy("clip in a viewport past the screen", format, SDL_Rect{2, 1, 20, 14});
    c.clip = SDL_Rect{-2, 3, 40, 9};
    c.viewport = SDL_Rect{33, 6, 30, 40};
    cases.push_back(c);
    // A clip without width is still a clip, not the absence of one.
    c = Copy("empty clip", format, inside);
    c.clip = SDL_Rect{9, 6, 0, 5};
    cases.push_back(c);
  }
  return cases;
}

TEST(SoftBlitTest, CopiesGiveSdlsBytes) {
  const QuarnHalvane::Testing::AllDrawingByBands bands;
  for (const Case& c : Cases())
    for (uint32_t seed : {1u, 2u}) ExpectSdlBytes(c, seed);
}

TEST(SoftBlitTest, SeededRandomCopiesGiveSdlsBytes) {
  const QuarnHalvane::Testing::AllDrawingByBands bands;
  // The fixed seed repeats the same cases on each run. An added or removed draw changes all the
  // cases after it.
  std::mt19937 random(44);
  // Both ends are included, and high must not be below low: between(1, 40) adds 0 to 39 to 1.
  const auto between = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
  for (int i = 0; i < 60; ++i) {
    Case c = Copy("random " + std::to_string(i), random() % 2 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_ARGB8888,
                  SDL_Rect{});
    c.alphas = static_cast<Alphas>(random() % 4);
    c.width = between(1, 40);
    c.height = between(1, 30);
    SDL_Rect from{0, 0, c.width, c.height};
    if (random() % 2) {
      from.x = between(0, c.width - 1);
      from.y = between(0, c.height - 1);
      // The size is bounded by what remains right of x, as a source past the texture is refused:
      // at width 40 and x = 39 only 1 is possible.
      from.w = between(1, c.width - from.x);
      from.h = between(1, c.height - from.y);
      c.source = from;
    }
    // Taking the size of the source keeps the copy unscaled. Braced lists are evaluated left to
    // right, which fixes the order of the draws.
    c.destination = SDL_Rect{between(-30, 50), between(-25, 40), from.w, from.h};
    if (random() % 2) c.clip = SDL_Rect{between(-10, 40), between(-10, 30), between(0, 50), between(0, 40)};
    if (random() % 2) c.viewport = SDL_Rect{between(-10, 30), between(-10, 20), between(1, 60), between(1, 50)};
    ExpectSdlBytes(c, static_cast<uint32_t>(i) + 100);
  }
}

TEST(SoftBlitTest, LeavesToSdlWhatItCannotCopyAlike) {
  Screen screen(48, 36, 7);
  const Case c = Copy("refused", SDL_PIXELFORMAT_RGBA32, SDL_Rect{});
  const std::vector<uint32_t> texels = Texels(c, 7);
  SDL_Texture* streaming = Made(screen.renderer, c, texels);
  SDL_Texture* target = SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 20, 14);
  SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
  const std::vector<uint8_t> before = screen.Bytes();
  const SDL_Rect at{2, 2, 20, 14};
  const SDL_Rect scaled{2, 2, 30, 14};
  // Columns 10 to 29 of a texture 20 wide: SDL cuts the source to 10 columns and stretches them
  // over the destination, which makes it a scale.
  const SDL_Rect pastTexture{10, 0, 20, 14};
  EXPECT_FALSE(CopyLikeSdl(screen.renderer, screen.surface, streaming, nullptr, 0, nullptr, scaled));
  EXPECT_FALSE(CopyLikeSdl(screen.renderer, screen.surface, streaming, nullptr, 0, &pastTexture, at));
  // The target texture is refused only for want of held texels; the listed cases copy one with
  // them.
  EXPECT_FALSE(CopyLikeSdl(screen.renderer, screen.surface, target, nullptr, 0, nullptr, at));
  // From here one setting at a time is spoiled and then restored, so that each refusal has a
  // single cause. One channel at 254 is already a tint.
  SDL_SetTextureColorMod(streaming, 255, 254, 255);
  EXPECT_FALSE(CopyLikeSdl(screen.renderer, screen.surface, streaming, nullptr, 0, nullptr, at));
  SDL_SetTextureColorMod(streaming, 255, 255, 255);
  SDL_SetTextureAlphaMod(streaming, 200);
  EXPECT_FALSE(CopyLikeSdl(screen.renderer, screen.surface, streaming, nullptr, 0, nullptr, at));
  SDL_SetTextureAlphaMod(streaming, 255);
  SDL_SetTextureBlendMode(streaming, SDL_BLENDMODE_NONE);
  EXPECT_FALSE(CopyLikeSdl(screen.renderer, screen.surface, streaming, nullptr, 0, nullptr, at));
  SDL_SetTextureBlendMode(streaming, SDL_BLENDMODE_BLEND);
  SDL_RenderSetScale(screen.renderer, 2, 2);
  EXPECT_FALSE(CopyLikeSdl(screen.renderer, screen.surface, streaming, nullptr, 0, nullptr, at));
  SDL_RenderSetScale(screen.renderer, 1, 1);
  // The renderer now draws on the texture, not on the screen's surface.
  SDL_SetRenderTarget(screen.renderer, target);
  EXPECT_FALSE(CopyLikeSdl(screen.renderer, screen.surface, streaming, nullptr, 0, nullptr, at));
  // The screen must be the target again before the texture is destroyed below.
  SDL_SetRenderTarget(screen.renderer, nullptr);
  // Compared once for all the refusals: none of them may have drawn anything.
  EXPECT_TRUE(screen.Bytes() == before);
  SDL_DestroyTexture(streaming);
  SDL_DestroyTexture(target);
}

}  // namespace
}  // namespace Engine
