#include "engine/render/soft_blit.h"

#include "engine/render/soft_screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Engine {

namespace {

SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// SDL's blend of a texel whose red and blue lie the other way round from the screen's: the two
// moved on together in one word, where the lower one's borrow reaches the upper one, then green
// alone; the top byte blended as an alpha.
uint32_t Blend(uint32_t redBlue, uint32_t green, uint32_t a, uint32_t d) {
  const uint32_t dRedBlue = d & 0xff00ff, dGreen = d & 0xff00;
  const uint32_t outRedBlue = (dRedBlue + ((redBlue - dRedBlue) * a >> 8)) & 0xff00ff;
  const uint32_t outGreen = (dGreen + ((green - dGreen) * a >> 8)) & 0xff00;
  return outRedBlue | outGreen | ((a + ((d >> 24) * (a ^ 0xff) >> 8)) << 24);
}

// A texel of the screen's own order goes another way in SDL: each byte's two shares cut to
// whole values apart, and in the top byte the texel's own alpha weighed at 255/256 only.
struct ScreenOrder {
  static uint32_t Opaque(uint32_t s) { return s; }
  static uint32_t Over(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    const uint32_t rest = 255 - a;
    const auto share = [&](int shift, uint32_t weight) {
      return ((((s >> shift) & 0xff) * weight) >> 8) + ((((d >> shift) & 0xff) * rest) >> 8);
    };
    return (share(24, 255) << 24) | (share(16, a) << 16) | (share(8, a) << 8) | share(0, a);
  }
};

struct SwappedOrder {
  static uint32_t RedBlue(uint32_t s) { return ((s & 0xff) << 16) | ((s >> 16) & 0xff); }
  static uint32_t Opaque(uint32_t s) { return 0xff000000u | RedBlue(s) | (s & 0xff00); }
  static uint32_t Over(uint32_t s, uint32_t d) { return Blend(RedBlue(s), s & 0xff00, s >> 24, d); }
};

// An opaque texel is copied whole; a clear one leaves the screen as it was, its top byte too.
template <typename Order>
void BlendOne(uint32_t s, uint32_t& d) {
  const uint32_t a = s >> 24;
  if (a == 255)
    d = Order::Opaque(s);
  else if (a != 0)
    d = Order::Over(s, d);
}

#ifdef __SSE2__
// Four texels at a time, each byte as a 16-bit lane.
void BlendScreenOrder4(const uint32_t* from, uint32_t* to) {
  const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  const __m128i full = _mm_set1_epi16(255);
  const auto half = [&](__m128i texels, __m128i under) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(texels, 0xff), 0xff);
    const __m128i weight = _mm_or_si128(_mm_and_si128(a, colourLanes), alphaLanes);
    const __m128i rest = _mm_sub_epi16(full, a);
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(texels, weight), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(under, rest), 8));
  };
  const __m128i blended = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                           half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
  const __m128i alpha = _mm_and_si128(s, alphaMask);
  const __m128i opaque = _mm_cmpeq_epi32(alpha, alphaMask);
  const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
  const __m128i over = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, blended));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                   _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, over)));
}

// Four texels at a time where all are opaque or all clear, which is most of a picture.
void BlendSwappedOrder4(const uint32_t* from, uint32_t* to) {
  const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
  const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), alphaMask));
  if (opaque == 0xffff) {
    const __m128i low = _mm_set1_epi32(0xff), green = _mm_set1_epi32(0xff00);
    const __m128i swapped =
        _mm_or_si128(_mm_or_si128(_mm_slli_epi32(_mm_and_si128(s, low), 16), _mm_and_si128(_mm_srli_epi32(s, 16), low)),
                     _mm_or_si128(_mm_and_si128(s, green), alphaMask));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), swapped);
    return;
  }
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), _mm_setzero_si128())) == 0xffff) return;
  for (int k = 0; k < 4; ++k) BlendOne<SwappedOrder>(from[k], to[k]);
}
#endif

template <typename Order>
void BlendRow(const uint32_t* from, uint32_t* to, int count) {
  int i = 0;
#ifdef __SSE2__
  for (; i + 4 <= count; i += 4) {
    if constexpr (std::is_same_v<Order, ScreenOrder>)
      BlendScreenOrder4(from + i, to + i);
    else
      BlendSwappedOrder4(from + i, to + i);
  }
#endif
  for (; i < count; ++i) BlendOne<Order>(from[i], to[i]);
}

}  // namespace

bool CopyLikeSdl(SDL_Renderer* renderer, SDL_Surface* screen, SDL_Texture* texture, const void* pixels, int pitch,
                 const SDL_Rect* source, const SDL_Rect& destination) {
  if (!texture || !SoftScreenUsable(renderer, screen)) return false;
  if (SDL_GetRenderTarget(renderer) != nullptr) return false;
  float scaleX = 0, scaleY = 0;
  SDL_RenderGetScale(renderer, &scaleX, &scaleY);
  if (scaleX != 1.0f || scaleY != 1.0f) return false;

  Uint32 format = 0;
  int access = 0, width = 0, height = 0;
  if (SDL_QueryTexture(texture, &format, &access, &width, &height) != 0) return false;
  if (format != SDL_PIXELFORMAT_RGBA32 && format != SDL_PIXELFORMAT_ARGB8888) return false;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  Uint8 r = 0, g = 0, b = 0, alpha = 0;
  if (SDL_GetTextureBlendMode(texture, &blend) != 0 || blend != SDL_BLENDMODE_BLEND ||
      SDL_GetTextureColorMod(texture, &r, &g, &b) != 0 || SDL_GetTextureAlphaMod(texture, &alpha) != 0 ||
      (r & g & b & alpha) != 255)
    return false;

  // SDL cuts the source to the texture, and copies unscaled only when it then matches the
  // destination in size.
  SDL_Rect from{0, 0, width, height};
  if (source) {
    if (source->w <= 0 || source->h <= 0) return false;
    from = Intersection(*source, from);
  }
  if (from.w <= 0 || from.h <= 0 || from.w != destination.w || from.h != destination.h) return false;

  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer, &viewport);
  if (std::abs(viewport.x) >= kLargestSoftScreen || std::abs(viewport.y) >= kLargestSoftScreen ||
      std::abs(destination.x) >= kLargestSoftScreen || std::abs(destination.y) >= kLargestSoftScreen ||
      destination.w >= kLargestSoftScreen || destination.h >= kLargestSoftScreen)
    return false;
  // SDL's clip on the screen: the clip moved into the viewport and cut to it, or the viewport.
  SDL_Rect clip = viewport;
  if (SDL_RenderIsClipEnabled(renderer)) {
    SDL_Rect rect{};
    SDL_RenderGetClipRect(renderer, &rect);
    clip = Intersection(viewport, SDL_Rect{viewport.x + rect.x, viewport.y + rect.y, rect.w, rect.h});
  }
  clip = Intersection(clip, SDL_Rect{0, 0, screen->w, screen->h});

  if (!pixels) {
    if (access != SDL_TEXTUREACCESS_STREAMING) return false;
    // In a software renderer the lock hands out the texture's own pixels, which stay where they are.
    void* locked = nullptr;
    if (SDL_LockTexture(texture, nullptr, &locked, &pitch) != 0) return false;
    SDL_UnlockTexture(texture);
    pixels = locked;
  }

  const SDL_Rect to{destination.x + viewport.x, destination.y + viewport.y, destination.w, destination.h};
  const SDL_Rect shown = Intersection(to, clip);
  if (shown.w <= 0 || shown.h <= 0) return true;
  // What SDL was given before may still wait in its queue and must land first.
  SDL_RenderFlush(renderer);
  const int fromX = from.x + shown.x - to.x, fromY = from.y + shown.y - to.y;
  const auto* texels = static_cast<const uint8_t*>(pixels);
  auto* target = static_cast<uint8_t*>(screen->pixels);
  const int screenPitch = screen->pitch;
  DrawByBands(0, shown.h, static_cast<int64_t>(shown.w) * shown.h, [&](int top, int bottom) {
    for (int row = top; row < bottom; ++row) {
      const auto* in = reinterpret_cast<const uint32_t*>(texels + static_cast<ptrdiff_t>(fromY + row) * pitch) + fromX;
      auto* out = reinterpret_cast<uint32_t*>(target + static_cast<ptrdiff_t>(shown.y + row) * screenPitch) + shown.x;
      if (format == SDL_PIXELFORMAT_ARGB8888)
        BlendRow<ScreenOrder>(in, out, shown.w);
      else
        BlendRow<SwappedOrder>(in, out, shown.w);
    }
  });
  return true;
}

}  // namespace Engine
