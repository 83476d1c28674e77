#include "engine/render/soft_triangles.h"

#include "engine/render/soft_screen.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {

namespace {

bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

bool MayHalveAxisRectangle(const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& c) {
  return (a.x == b.x || b.x == c.x || a.x == c.x) && (a.y == b.y || b.y == c.y || a.y == c.y);
}

bool SdlTakesForRectangle(const SDL_Vertex* vertices, const int* first, const int* second, bool textured) {
  int shared = 0;
  for (int j = 0; j < 3; ++j)
    if (first[j] == second[0] || first[j] == second[1] || first[j] == second[2]) ++shared;
  if (shared != 2) return false;
  const auto at = [vertices](int index) { return vertices[index].position; };
  const SDL_FPoint p0 = at(second[0]), p1 = at(second[1]), p2 = at(second[2]);
  // The second triangle must be right-angled on the axes below.
  if (!MayHalveAxisRectangle(p0, p1, p2)) return false;
  int upperLeft = 0, lowerRight = 0;
  if (p0.x <= p1.x && p0.y <= p1.y)
    upperLeft = p0.x <= p2.x && p0.y <= p2.y ? second[0] : second[2];
  else
    upperLeft = p1.x <= p2.x && p1.y <= p2.y ? second[1] : second[2];
  if (p0.x >= p1.x && p0.y >= p1.y)
    lowerRight = p0.x >= p2.x && p0.y >= p2.y ? second[0] : second[2];
  else
    lowerRight = p1.x >= p2.x && p1.y >= p2.y ? second[1] : second[2];
  const auto other = [upperLeft, lowerRight](const int* triangle) {
    for (int j = 0; j < 3; ++j)
      if (triangle[j] != upperLeft && triangle[j] != lowerRight) return triangle[j];
    return triangle[2];
  };
  const SDL_FPoint a = at(upperLeft), b = at(lowerRight);
  const auto rightAngled = [a, b](SDL_FPoint c) { return (a.x == c.x && b.y == c.y) || (a.y == c.y && b.x == c.x); };
  if (!rightAngled(at(other(second))) || !rightAngled(at(other(first)))) return false;
  for (int index : {upperLeft, lowerRight, other(second), other(first)})
    if (!SameColor(vertices[index].color, vertices[upperLeft].color) ||
        (textured && !(vertices[index].tex_coord.x >= 0 && vertices[index].tex_coord.x <= 1)))
      return false;
  return true;
}

void BlendShares(uint32_t* out, const uint32_t* shares, int count) {
  int i = 0;
#if defined(__SSE2__)
  // Four pixels at a time in 16-bit lanes. (255 - a) under is at most 255 * 255, where
  // x / 255 == ((x + 1) * 257) >> 16 holds (the test goes through every such product), and a
  // pixel's shares add to at most 255, so only the unused byte can saturate, and it is cleared.
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), by257 = _mm_set1_epi16(257);
  const __m128i colorBytes = _mm_set1_epi32(0x00FFFFFF);
  const auto blendTwo = [&](__m128i under, __m128i share) {
    const __m128i clear = _mm_shufflehi_epi16(_mm_shufflelo_epi16(share, 0xFF), 0xFF);
    const __m128i screenShare = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(under, clear), one), by257);
    return _mm_add_epi16(screenShare, share);
  };
  for (; i + 4 <= count; i += 4) {
    const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
    const __m128i share = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shares + i));
    const __m128i low = blendTwo(_mm_unpacklo_epi8(under, zero), _mm_unpacklo_epi8(share, zero));
    const __m128i high = blendTwo(_mm_unpackhi_epi8(under, zero), _mm_unpackhi_epi8(share, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_and_si128(_mm_packus_epi16(low, high), colorBytes));
  }
#endif
  for (; i < count; ++i) {
    const uint32_t under = out[i], share = shares[i], clear = share >> 24;
    const uint32_t r = ((share >> 16) & 0xFF) + clear * ((under >> 16) & 0xFF) / 255;
    const uint32_t g = ((share >> 8) & 0xFF) + clear * ((under >> 8) & 0xFF) / 255;
    const uint32_t b = (share & 0xFF) + clear * (under & 0xFF) / 255;
    out[i] = r << 16 | g << 8 | b;
  }
}

namespace {

// Kept small enough that every edge value SDL works out in 32 bits fits there.
constexpr float kFarthestPosition = 4000.0f;

// A corner as SDL's software renderer keeps it: its position in half pixels (SDL puts pixel
// centres on odd values), the texel it samples there in whole texels.
struct Corner {
  int64_t x = 0, y = 0;
  int64_t u = 0, v = 0;
};

// Pixels [x0, x1) × [y0, y1).
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

Box Intersection(const Box& a, const Box& b) {
  return Box{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

int64_t FloorDiv(int64_t value, int64_t by) {  // by > 0
  const int64_t quotient = value / by;
  return quotient - (value % by != 0 && value < 0 ? 1 : 0);
}

int64_t Cross(const Corner& a, const Corner& b, int64_t x, int64_t y) {
  return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// SDL's top-left rule: pixels whose centres lie on an edge belong to the triangle only on its
// top and left edges.
bool TopLeft(const Corner& a, const Corner& b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

bool Fits32(int64_t value) {
  return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// A texel coordinate along a row: numerator / area, kept as quotient and remainder and moved on
// by a constant step per pixel. Inside the triangle the numerator is never negative, so SDL's
// truncating division is this floor.
struct Walk {
  int64_t quotient = 0, remainder = 0;
  int64_t stepQuotient = 0, stepRemainder = 0;
  void Start(int64_t numerator, int64_t area) {
    quotient = numerator / area;
    remainder = numerator - quotient * area;
  }
  void Step(int64_t area) {
    quotient += stepQuotient;
    remainder += stepRemainder;
    if (remainder >= area) {
      remainder -= area;
      ++quotient;
    }
  }
};

struct Texels {
  const uint8_t* pixels = nullptr;  // RGBA32: bytes r, g, b, a
  int pitch = 0;
};

// The corners' colours across the triangle, each channel w0 c0 + w1 c1 + w2 c2 over the area as
// SDL interpolates it; for one colour, that colour.
struct Shade {
  Walk r, g, b, a;
  void Step(int64_t area) {
    r.Step(area);
    g.Step(area);
    b.Step(area);
    a.Step(area);
  }
};

// SDL's blend of a texel, tinted by the colour and faded by its alpha, over an RGB888 pixel
// comes out as two shares added: the texel's, c a / 255 per channel, and the screen's,
// (255 - a) under / 255 (at alpha 0 and 255 one of them is all and SDL's own shortcuts agree).
// The texel's share depends on the texel and the colour only, so it is worked out once per run
// of like texels and kept with 255 - a in its top byte for BlendShares.
template <bool Tint, bool Fade>
uint32_t TexelShare(const uint8_t* texel, SDL_Color color) {
  uint32_t r = texel[0], g = texel[1], b = texel[2], a = texel[3];
  if constexpr (Tint) {
    r = r * color.r / 255;
    g = g * color.g / 255;
    b = b * color.b / 255;
  }
  if constexpr (Fade) a = a * color.a / 255;
  return (255 - a) << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255);
}

uint32_t TexelBytes(const uint8_t* texel) {
  return static_cast<uint32_t>(texel[0]) | static_cast<uint32_t>(texel[1]) << 8 |
         static_cast<uint32_t>(texel[2]) << 16 | static_cast<uint32_t>(texel[3]) << 24;
}

// Enough shares on the stack to keep the screen's row in the cache between the two passes.
constexpr int kShareChunk = 256;

template <bool Tint, bool Fade, bool Shaded>
void BlendSpan(uint32_t* out, int count, const Texels& texels, Walk u, Walk v, const Shade& rowShade, int64_t area,
               SDL_Color color) {
  // The shade is copied only where it is walked: a row's call is otherwise cheap.
  Shade shade;
  if constexpr (Shaded) shade = rowShade;
  uint32_t shares[kShareChunk];
  // Stretched textures repeat a texel over many pixels, and panels repeat one texel value over
  // many texels: one colour's share is worked out again only when the texel's bytes change.
  uint32_t lastTexel = 0;
  const uint8_t clearTexel[4] = {0, 0, 0, 0};
  uint32_t lastShare = TexelShare<Tint, Fade>(clearTexel, color);
  // A texture stretched along a row that keeps to one row of texels (an upright panel, the
  // cover): each texel covers a run of pixels, which ends where u's remainder carries.
  const bool texelRuns = !Shaded && u.stepQuotient == 0 && v.stepQuotient == 0 && v.stepRemainder == 0;
  for (int done = 0; done < count; done += kShareChunk) {
    const int n = std::min(kShareChunk, count - done);
    if (texelRuns) {
      const uint8_t* texelRow = texels.pixels + v.quotient * texels.pitch;
      for (int i = 0; i < n;) {
        const uint8_t* texel = texelRow + u.quotient * 4;
        const uint32_t bytes = TexelBytes(texel);
        if (bytes != lastTexel) {
          lastTexel = bytes;
          lastShare = TexelShare<Tint, Fade>(texel, color);
        }
        do {
          shares[i++] = lastShare;
          u.remainder += u.stepRemainder;
        } while (i < n && u.remainder < area);
        if (u.remainder >= area) {
          u.remainder -= area;
          ++u.quotient;
        }
      }
      BlendShares(out + done, shares, n);
      continue;
    }
    for (int i = 0; i < n; ++i) {
      const uint8_t* texel = texels.pixels + v.quotient * texels.pitch + u.quotient * 4;
      if constexpr (Shaded) {
        color = SDL_Color{static_cast<uint8_t>(shade.r.quotient), static_cast<uint8_t>(shade.g.quotient),
                          static_cast<uint8_t>(shade.b.quotient), static_cast<uint8_t>(shade.a.quotient)};
        shares[i] = TexelShare<Tint, Fade>(texel, color);
        shade.Step(area);
      } else {
        const uint32_t bytes = TexelBytes(texel);
        if (bytes != lastTexel) {
          lastTexel = bytes;
          lastShare = TexelShare<Tint, Fade>(texel, color);
        }
        shares[i] = lastShare;
      }
      u.Step(area);
      v.Step(area);
    }
    BlendShares(out + done, shares, n);
  }
}

using SpanBlend = void (*)(uint32_t*, int, const Texels&, Walk, Walk, const Shade&, int64_t, SDL_Color);

// SDL tints when any corner's colour is not white, fades when any corner's alpha is not opaque.
template <bool Shaded>
SpanBlend BlendFor(const SDL_Color (&colors)[3]) {
  bool tint = false, fade = false;
  for (const SDL_Color& c : colors) {
    tint = tint || c.r != 255 || c.g != 255 || c.b != 255;
    fade = fade || c.a != 255;
  }
  if (tint) return fade ? BlendSpan<true, true, Shaded> : BlendSpan<true, false, Shaded>;
  return fade ? BlendSpan<false, true, Shaded> : BlendSpan<false, false, Shaded>;
}

// The pixels SDL visits of a triangle within `clip`: its bounds, from the least corner's pixel
// as wide as the corners lie apart, cut to the clip.
Box ShownBox(const Corner (&c)[3], const Box& clip) {
  const int64_t minX = std::min({c[0].x, c[1].x, c[2].x}), maxX = std::max({c[0].x, c[1].x, c[2].x});
  const int64_t minY = std::min({c[0].y, c[1].y, c[2].y}), maxY = std::max({c[0].y, c[1].y, c[2].y});
  const int boundX = static_cast<int>(minX >> 1), boundY = static_cast<int>(minY >> 1);
  const Box bounds{boundX, boundY, boundX + static_cast<int>((maxX - minX) >> 1),
                   boundY + static_cast<int>((maxY - minY) >> 1)};
  return Intersection(bounds, clip);
}

// One triangle on the screen within `clip`, its corners in SDL's terms, with SDL's bounds,
// edge values and texel arithmetic; only the pixels inside are visited. The walk down the rows
// is exact integer arithmetic, so a band of rows cut out by `clip` starts from the values the
// whole triangle's walk reaches there and comes out the same.
void BlendTriangle(SDL_Surface* screen, const Box& clip, const Texels& texels, const Corner (&c)[3], int64_t signedArea,
                   const SDL_Color (&colors)[3]) {
  const Box box = ShownBox(c, clip);
  if (box.x0 >= box.x1 || box.y0 >= box.y1) return;

  const bool clockwise = signedArea > 0;
  const int64_t area = clockwise ? signedArea : -signedArea;
  const int64_t sign = clockwise ? 1 : -1;
  // Each edge value at the box's first pixel centre and its steps per pixel across and down.
  const int64_t px = 2 * static_cast<int64_t>(box.x0) + 1, py = 2 * static_cast<int64_t>(box.y0) + 1;
  int64_t rowValue[3] = {sign * Cross(c[1], c[2], px, py), sign * Cross(c[2], c[0], px, py),
                         sign * Cross(c[0], c[1], px, py)};
  const int64_t across[3] = {sign * 2 * (c[1].y - c[2].y), sign * 2 * (c[2].y - c[0].y), sign * 2 * (c[0].y - c[1].y)};
  const int64_t down[3] = {sign * 2 * (c[2].x - c[1].x), sign * 2 * (c[0].x - c[2].x), sign * 2 * (c[1].x - c[0].x)};
  const int64_t bias[3] = {TopLeft(c[1], c[2], clockwise) ? 0 : -1, TopLeft(c[2], c[0], clockwise) ? 0 : -1,
                           TopLeft(c[0], c[1], clockwise) ? 0 : -1};

  // Texel numerators: w0 (s0 - s2) + w1 (s1 - s2) + s2 area, and their steps across.
  const int64_t du0 = c[0].u - c[2].u, du1 = c[1].u - c[2].u, dv0 = c[0].v - c[2].v, dv1 = c[1].v - c[2].v;
  const int64_t baseU = c[2].u * area, baseV = c[2].v * area;
  Walk u, v;
  const int64_t stepU = across[0] * du0 + across[1] * du1, stepV = across[0] * dv0 + across[1] * dv1;
  u.stepQuotient = FloorDiv(stepU, area);
  u.stepRemainder = stepU - u.stepQuotient * area;
  v.stepQuotient = FloorDiv(stepV, area);
  v.stepRemainder = stepV - v.stepQuotient * area;

  const bool shaded = !SameColor(colors[0], colors[1]) || !SameColor(colors[1], colors[2]);
  Shade shade;
  const auto channelStep = [&](Walk& walk, uint8_t SDL_Color::*channel) {
    const int64_t step =
        across[0] * (colors[0].*channel) + across[1] * (colors[1].*channel) + across[2] * (colors[2].*channel);
    walk.stepQuotient = FloorDiv(step, area);
    walk.stepRemainder = step - walk.stepQuotient * area;
  };
  if (shaded) {
    channelStep(shade.r, &SDL_Color::r);
    channelStep(shade.g, &SDL_Color::g);
    channelStep(shade.b, &SDL_Color::b);
    channelStep(shade.a, &SDL_Color::a);
  }
  // A gradient that changes only down the triangle (a bar's shading) gives each row one colour,
  // which the unshaded blend takes at the row's first pixel.
  const bool shadedAcross =
      shaded && (shade.r.stepQuotient != 0 || shade.r.stepRemainder != 0 || shade.g.stepQuotient != 0 ||
                 shade.g.stepRemainder != 0 || shade.b.stepQuotient != 0 || shade.b.stepRemainder != 0 ||
                 shade.a.stepQuotient != 0 || shade.a.stepRemainder != 0);
  const SpanBlend blend = shadedAcross ? BlendFor<true>(colors) : BlendFor<false>(colors);
  const int width = box.x1 - box.x0;
  auto* row = static_cast<uint8_t*>(screen->pixels) + static_cast<ptrdiff_t>(box.y0) * screen->pitch;
  // The pixels where every edge value, biased, is at least zero begin at -floor(value / across)
  // for an edge whose value grows across, and end after floor(value / -across) for one whose
  // value falls: each floor is walked down the rows, one division per triangle and not per row.
  Walk edge[3];
  int64_t edgeDivisor[3] = {1, 1, 1};
  for (int e = 0; e < 3; ++e) {
    if (across[e] == 0) continue;
    edgeDivisor[e] = across[e] > 0 ? across[e] : -across[e];
    edge[e].quotient = FloorDiv(rowValue[e] + bias[e], edgeDivisor[e]);
    edge[e].remainder = rowValue[e] + bias[e] - edge[e].quotient * edgeDivisor[e];
    edge[e].stepQuotient = FloorDiv(down[e], edgeDivisor[e]);
    edge[e].stepRemainder = down[e] - edge[e].stepQuotient * edgeDivisor[e];
  }
  for (int y = box.y0; y < box.y1; ++y, row += screen->pitch) {
    int64_t first = 0, last = width;
    for (int e = 0; e < 3; ++e) {
      if (across[e] > 0)
        first = std::max(first, -edge[e].quotient);
      else if (across[e] < 0)
        last = std::min(last, edge[e].quotient + 1);
      else if (rowValue[e] + bias[e] < 0)
        last = first;
    }
    if (first < last) {
      const int64_t w0 = rowValue[0] + first * across[0], w1 = rowValue[1] + first * across[1];
      u.Start(w0 * du0 + w1 * du1 + baseU, area);
      v.Start(w0 * dv0 + w1 * dv1 + baseV, area);
      if (shaded) {
        const int64_t w2 = rowValue[2] + first * across[2];
        const auto start = [&](Walk& walk, uint8_t SDL_Color::*channel) {
          walk.Start(w0 * (colors[0].*channel) + w1 * (colors[1].*channel) + w2 * (colors[2].*channel), area);
        };
        start(shade.r, &SDL_Color::r);
        start(shade.g, &SDL_Color::g);
        start(shade.b, &SDL_Color::b);
        start(shade.a, &SDL_Color::a);
      }
      const SDL_Color rowColor =
          shaded ? SDL_Color{static_cast<uint8_t>(shade.r.quotient), static_cast<uint8_t>(shade.g.quotient),
                             static_cast<uint8_t>(shade.b.quotient), static_cast<uint8_t>(shade.a.quotient)}
                 : colors[0];
      blend(reinterpret_cast<uint32_t*>(row) + box.x0 + first, static_cast<int>(last - first), texels, u, v, shade,
            area, rowColor);
    }
    for (int e = 0; e < 3; ++e) {
      rowValue[e] += down[e];
      edge[e].Step(edgeDivisor[e]);
    }
  }
}

}  // namespace

bool SoftTriangles::Usable(SDL_Renderer* renderer, SDL_Surface* screen) { return SoftScreenUsable(renderer, screen); }

SoftTriangles::SoftTriangles(SDL_Renderer* renderer, SDL_Surface* screen) : renderer(renderer), screen(screen) {}

SoftTriangles::Result SoftTriangles::Draw(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                                          const int* indices, int indexCount) const {
  Result result;
  if (!texture || !vertices || !indices || vertexCount < 3 || indexCount < 3 || indexCount % 3 != 0) return result;
  if (SDL_GetRenderTarget(renderer) != nullptr) return result;
  Uint32 format = 0;
  int access = 0, width = 0, height = 0;
  if (SDL_QueryTexture(texture, &format, &access, &width, &height) != 0 || format != SDL_PIXELFORMAT_RGBA32 ||
      access != SDL_TEXTUREACCESS_STREAMING)
    return result;
  SDL_BlendMode blendMode = SDL_BLENDMODE_NONE;
  if (SDL_GetTextureBlendMode(texture, &blendMode) != 0 || blendMode != SDL_BLENDMODE_BLEND) return result;
  float scaleX = 0, scaleY = 0;
  SDL_RenderGetScale(renderer, &scaleX, &scaleY);
  if (scaleX != 1.0f || scaleY != 1.0f) return result;
  // SDL refuses a call with any coordinate outside the texture, or a corner that is not there.
  for (int i = 0; i < vertexCount; ++i) {
    const SDL_FPoint uv = vertices[i].tex_coord;
    if (!(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1)) return result;
  }
  for (int i = 0; i < indexCount; ++i)
    if (indices[i] < 0 || indices[i] >= vertexCount) return result;
  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer, &viewport);
  if (std::abs(viewport.x) >= kLargestSoftScreen || std::abs(viewport.y) >= kLargestSoftScreen) return result;
  // In a software renderer the lock hands out the texture's own pixels, which stay where they are.
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return result;
  SDL_UnlockTexture(texture);
  const Texels texels{static_cast<const uint8_t*>(pixels), pitch};

  // SDL's clip on the screen: the clip moved into the viewport and cut to it, or the viewport.
  const Box viewBox{viewport.x, viewport.y, viewport.x + viewport.w, viewport.y + viewport.h};
  Box clip = viewBox;
  if (SDL_RenderIsClipEnabled(renderer)) {
    SDL_Rect rect{};
    SDL_RenderGetClipRect(renderer, &rect);
    clip = Intersection(viewBox, Box{viewport.x + rect.x, viewport.y + rect.y, viewport.x + rect.x + rect.w,
                                     viewport.y + rect.y + rect.h});
  }
  clip = Intersection(clip, Box{0, 0, screen->w, screen->h});

  // A triangle's corners in SDL's terms, or false where SDL is to draw it.
  const auto cornersOf = [&](const int* corners, Corner(&c)[3], int64_t& signedArea) {
    for (int i = 0; i < 3; ++i) {
      const SDL_Vertex& at = vertices[corners[i]];
      const SDL_FPoint p = at.position;
      if (!(std::fabs(p.x) < kFarthestPosition && std::fabs(p.y) < kFarthestPosition)) return false;
      c[i].x = 2 * (static_cast<int64_t>(static_cast<int>(p.x)) + viewport.x);
      c[i].y = 2 * (static_cast<int64_t>(static_cast<int>(p.y)) + viewport.y);
      c[i].u = static_cast<int>(at.tex_coord.x * static_cast<float>(width));
      c[i].v = static_cast<int>(at.tex_coord.y * static_cast<float>(height));
    }
    // SDL steps the texels up to the greatest included, so a corner on it samples the one before.
    const int64_t maxU = std::max({c[0].u, c[1].u, c[2].u}), minU = std::min({c[0].u, c[1].u, c[2].u});
    const int64_t maxV = std::max({c[0].v, c[1].v, c[2].v}), minV = std::min({c[0].v, c[1].v, c[2].v});
    for (Corner& corner : c) {
      if (maxU > minU && corner.u == maxU) --corner.u;
      if (maxV > minV && corner.v == maxV) --corner.v;
      // One past the last texel SDL would read from beyond the texture.
      if (corner.u >= width || corner.v >= height) return false;
    }
    signedArea = Cross(c[0], c[1], c[2].x, c[2].y);
    const int64_t area = signedArea < 0 ? -signedArea : signedArea;
    return Fits32(c[2].u * area) && Fits32(c[2].v * area);
  };

  // Our triangles wait in a run, the indices [runBegin, runEnd), until SDL is to draw something
  // or the call ends; a large run is then drawn by bands of rows, each band all of the run's
  // triangles in order, so every pixel gets the writes it would get one triangle at a time.
  const int* runBegin = nullptr;
  const int* runEnd = nullptr;
  int64_t runPixels = 0;
  int runTop = 0, runBottom = 0;
  const auto drawRun = [&] {
    if (runBegin == runEnd) return;
    DrawByBands(runTop, runBottom, runPixels, [&](int top, int bottom) {
      const Box band = Intersection(clip, Box{clip.x0, top, clip.x1, bottom});
      for (const int* corners = runBegin; corners != runEnd; corners += 3) {
        Corner c[3];
        int64_t signedArea = 0;
        cornersOf(corners, c, signedArea);
        if (signedArea == 0) continue;
        const SDL_Color colors[3] = {vertices[corners[0]].color, vertices[corners[1]].color,
                                     vertices[corners[2]].color};
        BlendTriangle(screen, band, texels, c, signedArea, colors);
      }
    });
    runBegin = runEnd = nullptr;
    runPixels = 0;
  };

  bool sdlQueued = true;  // what was given to SDL before may still wait in its queue
  const auto toSdl = [&](const int* first, int count) {
    drawRun();
    SDL_RenderGeometry(renderer, texture, vertices, vertexCount, first, count);
    sdlQueued = true;
  };
  const auto triangle = [&](const int* corners) {
    Corner c[3];
    int64_t signedArea = 0;
    if (!cornersOf(corners, c, signedArea)) return toSdl(corners, 3);
    if (sdlQueued) {
      SDL_RenderFlush(renderer);
      sdlQueued = false;
    }
    ++result.drawnHere;
    if (runEnd != corners) drawRun();
    if (runBegin == runEnd) {
      runBegin = corners;
      runTop = clip.y1;
      runBottom = clip.y0;
    }
    runEnd = corners + 3;
    const Box box = ShownBox(c, clip);
    if (signedArea == 0 || box.x0 >= box.x1 || box.y0 >= box.y1) return;
    runPixels += static_cast<int64_t>(box.x1 - box.x0) * (box.y1 - box.y0);
    runTop = std::min(runTop, box.y0);
    runBottom = std::max(runBottom, box.y1);
  };

  // SDL's walk: each triangle waits for the next, which may make a rectangle with it.
  const int* previous = nullptr;
  for (int t = 0; t < indexCount; t += 3) {
    const int* current = indices + t;
    if (!previous) {
      previous = current;
      continue;
    }
    if (SdlTakesForRectangle(vertices, previous, current, true)) {
      const int pair[6] = {previous[0], previous[1], previous[2], current[0], current[1], current[2]};
      toSdl(pair, 6);
      previous = nullptr;
      continue;
    }
    triangle(previous);
    previous = current;
  }
  if (previous) triangle(previous);
  drawRun();
  result.handled = true;
  return result;
}

}  // namespace Engine
