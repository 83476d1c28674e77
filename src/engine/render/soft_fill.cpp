#include "engine/render/soft_fill.h"

#include "engine/render/soft_screen.h"
#include "engine/render/soft_triangles.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine {

namespace {

bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// SDL's rectangle intersection: empty (false) when either is, or when they do not overlap.
bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
  if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) return false;
  const int x0 = std::max(a.x, b.x), x1 = std::min(a.x + a.w, b.x + b.w);
  const int y0 = std::max(a.y, b.y), y1 = std::min(a.y + a.h, b.y + b.h);
  out = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
  return out.w > 0 && out.h > 0;
}

// Corners beyond this many pixels from the surface's origin go to SDL, whose fixed-point
// products in 32 bits stay exact only within it.
constexpr int kCornerLimit = 8191;

// A corner as SDL keeps it: the pixel position cut to a whole one toward zero, moved by the
// viewport, in units of half a pixel.
struct Corner {
  int64_t x = 0, y = 0;
};

// What SDL draws a triangle on: 32-bit pixels holding red, green and blue in their three low
// bytes, highest first, and the part of them it may change.
struct Screen {
  uint8_t* pixels = nullptr;
  int pitch = 0;
  SDL_Rect shown{};  // the viewport and clip on the surface; empty when nothing shows
  bool anyShown = false;
  SDL_Point origin{};  // the viewport's corner
  bool blend = false;
  bool alpha = false;  // the top byte holds alpha, else SDL writes it as 0 unblended
};

int64_t Cross(const Corner& a, const Corner& b, int64_t x, int64_t y) {
  return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The top-left rule: pixel centres on an edge belong to the triangle only on its top or left.
bool TopOrLeft(const Corner& a, const Corner& b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// A pixel of SDL's clear picture (alpha in the top byte) blended over one of the surface, as
// SDL's blit does it: each channel's two products rounded down apart, and the picture's alpha
// taken to the top byte alike; an opaque pixel is copied whole.
uint32_t BlendOver(uint32_t source, uint32_t target) {
  const uint32_t alpha = source >> 24;
  if (alpha == 0) return target;
  if (alpha == 255) return source;
  const uint32_t rest = 255 - alpha;
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8)
    out |= ((((source >> shift) & 0xff) * alpha >> 8) + (((target >> shift) & 0xff) * rest >> 8)) << shift;
  return out | ((alpha * 255 >> 8) + ((target >> 24) * rest >> 8)) << 24;
}

// A channel's value along a row: SDL's weighted sum of the corners' values over the area,
// rounded down, kept as quotient and remainder and moved on a pixel at a time.
struct Channel {
  int64_t quotient = 0, remainder = 0, stepQuotient = 0, stepRemainder = 0, area = 1;
  Channel(int64_t sum, int64_t step, int64_t area) : area(area) {
    quotient = FloorDiv(sum, area);
    remainder = sum - quotient * area;
    stepQuotient = FloorDiv(step, area);
    stepRemainder = step - stepQuotient * area;
  }
  uint32_t Next() {
    const auto value = static_cast<uint32_t>(quotient);
    quotient += stepQuotient;
    remainder += stepRemainder;
    if (remainder >= area) {
      remainder -= area;
      ++quotient;
    }
    return value;
  }
};

// The pixels SDL visits of a triangle on the screen: its bounds cut to what shows; false when
// none are visited.
bool FillBox(const Screen& screen, const Corner (&d)[3], SDL_Rect& box) {
  if (Cross(d[0], d[1], d[2].x, d[2].y) == 0 || !screen.anyShown) return false;
  const auto [minX, maxX] = std::minmax({d[0].x, d[1].x, d[2].x});
  const auto [minY, maxY] = std::minmax({d[0].y, d[1].y, d[2].y});
  const SDL_Rect bounds{static_cast<int>(minX / 2), static_cast<int>(minY / 2), static_cast<int>((maxX - minX) / 2),
                        static_cast<int>((maxY - minY) / 2)};
  return Intersect(bounds, screen.shown, box);
}

// Rows [top, bottom) of a triangle. Each row's values follow exactly from its place, so a band
// of rows comes out as the whole triangle's walk gives them.
void Fill(const Screen& screen, const Corner (&d)[3], const SDL_Color (&c)[3], int top, int bottom) {
  SDL_Rect box;
  if (!FillBox(screen, d, box)) return;
  const int boxTop = std::max(box.y, top), boxBottom = std::min(box.y + box.h, bottom);
  if (boxTop >= boxBottom) return;
  box.y = boxTop;
  box.h = boxBottom - boxTop;
  const int64_t signedArea = Cross(d[0], d[1], d[2].x, d[2].y);
  const bool uniform = SameColor(c[0], c[1]) && SameColor(c[1], c[2]);
  if (uniform && screen.blend && c[0].a == 0) return;
  const bool clockwise = signedArea > 0;
  const int64_t sign = clockwise ? 1 : -1;
  const int64_t area = signedArea * sign;
  // Each corner's weight at a pixel's centre: the cross product over the opposite edge, which
  // must not fall below the edge's bias.
  const Corner* edges[3][2] = {{&d[1], &d[2]}, {&d[2], &d[0]}, {&d[0], &d[1]}};
  int64_t row[3], stepX[3], stepY[3], bias[3];
  const int64_t x0 = 2 * static_cast<int64_t>(box.x) + 1, y0 = 2 * static_cast<int64_t>(box.y) + 1;
  for (int i = 0; i < 3; ++i) {
    const Corner& a = *edges[i][0];
    const Corner& b = *edges[i][1];
    row[i] = sign * Cross(a, b, x0, y0);
    stepX[i] = sign * -(b.y - a.y) * 2;
    stepY[i] = sign * (b.x - a.x) * 2;
    bias[i] = TopOrLeft(a, b, clockwise) ? 0 : -1;
  }
  const auto value = [&c](int corner, int channel) {
    const SDL_Color& of = c[corner];
    return static_cast<int64_t>(channel == 0 ? of.r : channel == 1 ? of.g : channel == 2 ? of.b : of.a);
  };
  int64_t stepSum[4];
  for (int channel = 0; channel < 4; ++channel)
    stepSum[channel] = stepX[0] * value(0, channel) + stepX[1] * value(1, channel) + stepX[2] * value(2, channel);
  // A gradient that changes only from row to row keeps one colour along each.
  const bool rowsAlike = stepSum[0] == 0 && stepSum[1] == 0 && stepSum[2] == 0 && stepSum[3] == 0;
  const bool withAlpha = screen.blend || screen.alpha;
  const uint32_t alphaMask = withAlpha ? 0xffffffffu : 0x00ffffffu;
  const uint32_t flat = (static_cast<uint32_t>(c[0].a) << 24 | c[0].r << 16 | c[0].g << 8 | c[0].b) & alphaMask;
  uint8_t* line = screen.pixels + static_cast<ptrdiff_t>(box.y) * screen.pitch + static_cast<ptrdiff_t>(box.x) * 4;
  for (int y = 0; y < box.h; ++y, line += screen.pitch) {
    // The pixels inside on this row, edge by edge: w + step x + bias >= 0.
    int64_t from = 0, to = box.w;
    for (int i = 0; i < 3; ++i) {
      const int64_t least = row[i] + bias[i];
      if (stepX[i] > 0)
        from = std::max(from, -FloorDiv(least, stepX[i]));
      else if (stepX[i] < 0)
        to = std::min(to, FloorDiv(least, -stepX[i]) + 1);
      else if (least < 0)
        to = 0;
    }
    if (from < to) {
      auto* out = reinterpret_cast<uint32_t*>(line);
      if (uniform) {
        if (screen.blend)
          for (int64_t x = from; x < to; ++x) out[x] = BlendOver(flat, out[x]);
        else
          std::fill(out + from, out + to, flat);
      } else {
        const auto sumAt = [&](int channel) {
          int64_t sum = 0;
          for (int i = 0; i < 3; ++i) sum += (row[i] + from * stepX[i]) * value(i, channel);
          return sum;
        };
        Channel r(sumAt(0), stepSum[0], area), g(sumAt(1), stepSum[1], area), b(sumAt(2), stepSum[2], area),
            a(sumAt(3), stepSum[3], area);
        const auto next = [&] { return (r.Next() << 16 | g.Next() << 8 | b.Next() | a.Next() << 24) & alphaMask; };
        if (rowsAlike && !screen.blend) {
          std::fill(out + from, out + to, next());
        } else if (rowsAlike) {
          const uint32_t color = next();
          for (int64_t x = from; x < to; ++x) out[x] = BlendOver(color, out[x]);
        } else {
          for (int64_t x = from; x < to; ++x) out[x] = screen.blend ? BlendOver(next(), out[x]) : next();
        }
      }
    }
    for (int i = 0; i < 3; ++i) row[i] += stepY[i];
  }
}

// The screen as SDL would draw the next untextured triangles on it; false where the fill here
// does not give SDL's pixels.
bool ScreenOf(SDL_Renderer* renderer, SDL_Surface* surface, Screen& screen) {
  if (!SoftScreenUsable(renderer, surface) || SDL_GetRenderTarget(renderer) != nullptr) return false;
  float scaleX = 0, scaleY = 0;
  SDL_RenderGetScale(renderer, &scaleX, &scaleY);
  if (scaleX != 1.0f || scaleY != 1.0f) return false;
  SDL_BlendMode blend = SDL_BLENDMODE_INVALID;
  if (SDL_GetRenderDrawBlendMode(renderer, &blend) != 0 ||
      (blend != SDL_BLENDMODE_NONE && blend != SDL_BLENDMODE_BLEND))
    return false;
  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer, &viewport);
  if (std::abs(viewport.x) > kCornerLimit || std::abs(viewport.y) > kCornerLimit) return false;
  // SDL's software renderer clips to the clip rectangle moved into the viewport, within it.
  SDL_Rect shown = viewport;
  bool anyShown = true;
  if (SDL_RenderIsClipEnabled(renderer)) {
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer, &clip);
    clip.x += viewport.x;
    clip.y += viewport.y;
    anyShown = Intersect(viewport, clip, shown);
  }
  anyShown = anyShown && Intersect(shown, SDL_Rect{0, 0, surface->w, surface->h}, shown);
  screen = Screen{.pixels = static_cast<uint8_t*>(surface->pixels),
                  .pitch = surface->pitch,
                  .shown = shown,
                  .anyShown = anyShown,
                  .origin = SDL_Point{viewport.x, viewport.y},
                  .blend = blend == SDL_BLENDMODE_BLEND,
                  .alpha = false};
  return true;
}

}  // namespace

bool FillUntexturedLikeSdl(SDL_Renderer* renderer, SDL_Surface* screenSurface, const SDL_Vertex* vertices,
                           int vertexCount, const int* indices, int indexCount) {
  if (indexCount < 3 || indexCount % 3 != 0) return false;
  for (int i = 0; i < indexCount; ++i)
    if (indices[i] < 0 || indices[i] >= vertexCount) return false;
  Screen screen;
  if (!ScreenOf(renderer, screenSurface, screen)) return false;
  // A triangle's corners as SDL keeps them, or false where SDL is to fill it.
  const auto cornersOf = [&](const int* triangle, Corner(&corners)[3], SDL_Color(&colors)[3]) {
    for (int i = 0; i < 3; ++i) {
      const SDL_Vertex& v = vertices[triangle[i]];
      if (!(std::fabs(v.position.x) < kCornerLimit && std::fabs(v.position.y) < kCornerLimit)) return false;
      const int64_t x = static_cast<int64_t>(static_cast<int>(v.position.x)) + screen.origin.x;
      const int64_t y = static_cast<int64_t>(static_cast<int>(v.position.y)) + screen.origin.y;
      if (std::abs(x) > kCornerLimit || std::abs(y) > kCornerLimit) return false;
      corners[i] = Corner{2 * x, 2 * y};
      colors[i] = v.color;
    }
    return true;
  };
  // Our triangles wait in a run, the indices [runBegin, runEnd), until SDL is to draw something
  // or the call ends; a large run is then filled by bands of rows, each band all of the run's
  // triangles in order, so every pixel gets the writes it would get one triangle at a time.
  const int* runBegin = nullptr;
  const int* runEnd = nullptr;
  int64_t runPixels = 0;
  int runTop = 0, runBottom = 0;
  const auto fillRun = [&] {
    if (runBegin == runEnd) return;
    DrawByBands(runTop, runBottom, runPixels, [&](int top, int bottom) {
      for (const int* triangle = runBegin; triangle != runEnd; triangle += 3) {
        Corner corners[3];
        SDL_Color colors[3];
        cornersOf(triangle, corners, colors);
        Fill(screen, corners, colors, top, bottom);
      }
    });
    runBegin = runEnd = nullptr;
    runPixels = 0;
  };
  // SDL may hold drawing not yet on the surface, which must land first.
  bool sdlHolds = true;
  // SDL blends the rectangles it makes of triangle pairs, and leaves blending on for the rest
  // of the call, putting the caller's blend back only at its end.
  const bool unblended = !screen.blend;
  const auto toSdl = [&](const int* first, int count) {
    fillRun();
    const bool blendAsSdlWould = unblended && screen.blend && count == 3;
    if (blendAsSdlWould) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, vertices, vertexCount, first, count);
    if (blendAsSdlWould) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    sdlHolds = true;
  };
  const auto fill = [&](const int* triangle) {
    Corner corners[3];
    SDL_Color colors[3];
    if (!cornersOf(triangle, corners, colors)) return toSdl(triangle, 3);
    if (sdlHolds) {
      SDL_RenderFlush(renderer);
      sdlHolds = false;
    }
    if (runEnd != triangle) fillRun();
    if (runBegin == runEnd) {
      runBegin = triangle;
      runTop = screen.shown.y + screen.shown.h;
      runBottom = screen.shown.y;
    }
    runEnd = triangle + 3;
    SDL_Rect box;
    if (!FillBox(screen, corners, box)) return;
    runPixels += static_cast<int64_t>(box.w) * box.h;
    runTop = std::min(runTop, box.y);
    runBottom = std::max(runBottom, box.y + box.h);
  };
  // SDL's walk: each triangle waits for the next, and the two go as a rectangle when SDL takes
  // them for one, else the waiting one as a triangle.
  const int* waiting = nullptr;
  for (int t = 0; t < indexCount; t += 3) {
    const int* current = indices + t;
    if (waiting && SdlTakesForRectangle(vertices, waiting, current, false)) {
      toSdl(waiting, 6);
      screen.blend = true;
      waiting = nullptr;
      continue;
    }
    if (waiting) fill(waiting);
    waiting = current;
  }
  if (waiting) fill(waiting);
  fillRun();
  return true;
}

bool FillUntexturedPicture(void* pixels, int pitch, int width, int height, const SDL_Vertex* vertices, int vertexCount,
                           const int* indices, int indexCount) {
  if (!SdlArithmeticKnown() || width <= 0 || height <= 0 || pitch < width * 4 || indexCount < 3 || indexCount % 3 != 0)
    return false;
  for (int i = 0; i < indexCount; ++i) {
    if (indices[i] < 0 || indices[i] >= vertexCount) return false;
    const SDL_FPoint p = vertices[indices[i]].position;
    if (!(std::fabs(p.x) < kCornerLimit && std::fabs(p.y) < kCornerLimit)) return false;
  }
  // A pair SDL would take for a rectangle is not filled as triangles.
  const int* waiting = nullptr;
  for (int t = 0; t < indexCount; t += 3) {
    if (waiting && SdlTakesForRectangle(vertices, waiting, indices + t, false)) return false;
    waiting = indices + t;
  }
  const Screen picture{.pixels = static_cast<uint8_t*>(pixels),
                       .pitch = pitch,
                       .shown = SDL_Rect{0, 0, width, height},
                       .anyShown = true,
                       .origin = SDL_Point{0, 0},
                       .blend = false,
                       .alpha = true};
  const auto cornersOf = [&](int t, Corner(&corners)[3], SDL_Color(&colors)[3]) {
    for (int i = 0; i < 3; ++i) {
      const SDL_Vertex& v = vertices[indices[t + i]];
      corners[i] = Corner{2 * static_cast<int64_t>(static_cast<int>(v.position.x)),
                          2 * static_cast<int64_t>(static_cast<int>(v.position.y))};
      colors[i] = v.color;
    }
  };
  int64_t pixelsCovered = 0;
  for (int t = 0; t < indexCount; t += 3) {
    Corner corners[3];
    SDL_Color colors[3];
    cornersOf(t, corners, colors);
    SDL_Rect box;
    if (FillBox(picture, corners, box)) pixelsCovered += static_cast<int64_t>(box.w) * box.h;
  }
  DrawByBands(0, height, pixelsCovered, [&](int top, int bottom) {
    for (int t = 0; t < indexCount; t += 3) {
      Corner corners[3];
      SDL_Color colors[3];
      cornersOf(t, corners, colors);
      Fill(picture, corners, colors, top, bottom);
    }
  });
  return true;
}

}  // namespace Engine
