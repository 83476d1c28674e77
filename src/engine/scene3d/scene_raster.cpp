#include "engine/scene3d/scene_raster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/parallel_for.h"
#include "engine/ui/pixel_texture.h"

namespace Engine {

// The ground's rows read and write whole pixels as 32-bit words, red in the low byte.
static_assert(std::endian::native == std::endian::little);

namespace {

// floor and ceil for values well inside int's range, without a call into the maths library:
// the raster takes them several times a row.
[[gnu::always_inline]] inline int FloorToInt(float value) {
  const int truncated = static_cast<int>(value);
  return truncated - (value < static_cast<float>(truncated) ? 1 : 0);
}
[[gnu::always_inline]] inline int CeilToInt(float value) {
  const int truncated = static_cast<int>(value);
  return truncated + (value > static_cast<float>(truncated) ? 1 : 0);
}

uint8_t ToByte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Source-over of straight-alpha colours, in bytes.
[[gnu::always_inline]] inline void Blend(uint8_t* dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  if (a == 0) return;
  if (a == 255 || dst[3] == 0) {
    dst[0] = static_cast<uint8_t>(r);
    dst[1] = static_cast<uint8_t>(g);
    dst[2] = static_cast<uint8_t>(b);
    dst[3] = static_cast<uint8_t>(a);
    return;
  }
  const uint32_t keep = 255 - a;
  if (dst[3] == 255) {
    // Over an opaque pixel, as nearly everything is over the ground.
    dst[0] = static_cast<uint8_t>((r * a + dst[0] * keep + 127) / 255);
    dst[1] = static_cast<uint8_t>((g * a + dst[1] * keep + 127) / 255);
    dst[2] = static_cast<uint8_t>((b * a + dst[2] * keep + 127) / 255);
    return;
  }
  const uint32_t da = dst[3];
  const uint32_t outA = a + (da * keep + 127) / 255;
  // Colours weighted by their alpha, then back to straight alpha.
  const auto mix = [&](uint32_t s, uint32_t d) {
    return static_cast<uint8_t>(std::min<uint32_t>(255, (s * a * 255 + d * da * keep + outA * 127) / (outA * 255)));
  };
  dst[0] = mix(r, dst[0]);
  dst[1] = mix(g, dst[1]);
  dst[2] = mix(b, dst[2]);
  dst[3] = static_cast<uint8_t>(outA);
}

// The span of a picture row inside all three edges, within [spanLeft, spanRight); false when
// an edge parallel to the row leaves it outside.
[[gnu::always_inline]] inline bool RowSpan(const float (&edges)[3][4], float area, float y, float& spanLeft,
                                           float& spanRight) {
  for (const auto& e : edges) {
    const float x0 = e[0], y0 = e[1], x1 = e[2], y1 = e[3];
    // Inside when (x1 - x0)(y - y0) - (y1 - y0)(x - x0) has the sign of the area.
    const float k = -(y1 - y0);  // coefficient of x
    const float m = (x1 - x0) * (y - y0) + (y1 - y0) * x0;
    const float sign = area > 0 ? 1.0f : -1.0f;
    const float kk = k * sign, mm = m * sign;  // inside: kk x + mm >= 0
    if (std::fabs(kk) < 1e-12f) {
      if (mm < 0) return false;
      continue;
    }
    const float bound = -mm / kk;
    if (kk > 0)
      spanLeft = std::max(spanLeft, bound);
    else
      spanRight = std::min(spanRight, bound);
  }
  return true;
}

// A row of an untextured triangle, pixels first to last.
[[gnu::always_inline]] inline void FillSolidRow(uint8_t* out, int first, int last, uint32_t tr, uint32_t tg,
                                                uint32_t tb, uint32_t ta) {
  if (ta == 255) {
    const uint8_t solid[4] = {static_cast<uint8_t>(tr), static_cast<uint8_t>(tg), static_cast<uint8_t>(tb), 255};
    for (int x = first; x <= last; ++x, out += 4) std::memcpy(out, solid, 4);
  } else {
    for (int x = first; x <= last; ++x, out += 4) Blend(out, tr, tg, tb, ta);
  }
}

// Where a row's texels come from: the chosen copy, its size in texels, and per texel row its
// first and last painted column.
struct RowTexels {
  const uint8_t* texels;
  int tw;
  int th;
  const int* paintedFirst;
  const int* paintedLast;
  bool repeat;
  bool opaque;  // every texel opaque, as the ground's
};

// A texel coordinate wrapped into 0 .. size - 1, negative ones included.
[[gnu::always_inline]] inline int64_t Wrap(int64_t value, int64_t size) {
  const int64_t r = value % size;
  return r < 0 ? r + size : r;
}

[[gnu::always_inline]] inline void PutTexel(uint8_t* out, const uint8_t* t) {
  if (t[3] == 255)
    std::memcpy(out, t, 4);
  else if (t[3] != 0)
    Blend(out, t[0], t[1], t[2], t[3]);
}

// The pixels [0, count) of a span whose 16.16 texel coordinates step from (fu, fv): those
// whose texel is clamped go through `clamped`, the run between them, whose coordinates lie in
// [0, limitU) x [0, limitV) where clamping changes nothing, through `inside`. Each coordinate
// steps linearly, so the pixels inside form one run, found by peeling the span's ends.
template <typename Clamped, typename Inside>
[[gnu::always_inline]] inline void SplitAtClamp(uint8_t* out, int count, int64_t fu, int64_t fv, int64_t fdu,
                                                int64_t fdv, int64_t limitU, int64_t limitV, Clamped&& clamped,
                                                Inside&& inside) {
  const auto within = [&](int k) {
    const int64_t u = fu + fdu * k, v = fv + fdv * k;
    return u >= 0 && u < limitU && v >= 0 && v < limitV;
  };
  int head = 0;
  while (head < count && !within(head)) ++head;
  int tail = count;
  while (tail > head && !within(tail - 1)) --tail;
  for (int k = 0; k < head; ++k) clamped(out + static_cast<size_t>(k) * 4, fu + fdu * k, fv + fdv * k);
  inside(out + static_cast<size_t>(head) * 4, tail - head, fu + fdu * head, fv + fdv * head);
  for (int k = tail; k < count; ++k) clamped(out + static_cast<size_t>(k) * 4, fu + fdu * k, fv + fdv * k);
}

// A run of texels with no clamp: an opaque texture's are copied, others go through PutTexel.
template <typename Index>
[[gnu::always_inline]] inline void CopyRun(uint8_t* out, int count, int64_t fu, int64_t fv, int64_t fdu, int64_t fdv,
                                           const RowTexels& source, Index&& index) {
  const uint8_t* const texels = source.texels;
  if (source.opaque) {
    for (int k = 0; k < count; ++k, out += 4, fu += fdu, fv += fdv) std::memcpy(out, texels + index(fu, fv) * 4, 4);
  } else {
    for (int k = 0; k < count; ++k, out += 4, fu += fdu, fv += fdv) PutTexel(out, texels + index(fu, fv) * 4);
  }
}

// A row of an untinted textured triangle, as pictures and the ground are: texels go straight in
// where opaque. Texel coordinates step in 16.16 fixed point, which is exact enough for textures
// this small.
[[gnu::always_inline]] inline void FillUntintedRow(uint8_t* out, int first, int last, float u, float v, float du,
                                                   float dv, const RowTexels& source) {
  const uint8_t* const texels = source.texels;
  const int tw = source.tw, th = source.th;
  const auto fixed = [](float value) {
    return static_cast<int64_t>(std::clamp(value, -32767.0f, 32767.0f) * 65536.0f);
  };
  int64_t fu = fixed(u), fv = fixed(v);
  const int64_t fdu = fixed(du), fdv = fixed(dv);
  const int64_t maxU = tw - 1, maxV = th - 1;
  int begin = first, end = last;
  if (source.repeat) {
    // A repeating texture, as the world's ground: the coordinates wrap, and are kept small so
    // that the fixed point stays exact.
    const int64_t period = static_cast<int64_t>(tw) << 16, periodV = static_cast<int64_t>(th) << 16;
    fu = Wrap(fu, period);
    fv = Wrap(fv, periodV);
    if ((tw & (tw - 1)) == 0 && (th & (th - 1)) == 0) {
      // Power-of-two sides wrap by masking, below zero too, as the remainder below would.
      const int64_t maskU = tw - 1, maskV = th - 1;
      const int shift = std::countr_zero(static_cast<unsigned>(tw));
      for (int x = begin; x <= end; ++x, out += 4, fu += fdu, fv += fdv)
        PutTexel(out, texels + static_cast<size_t>((((fv >> 16) & maskV) << shift) | ((fu >> 16) & maskU)) * 4);
      return;
    }
    for (int x = begin; x <= end; ++x, out += 4, fu += fdu, fv += fdv) {
      PutTexel(out, texels + static_cast<size_t>(Wrap(fv >> 16, th) * tw + Wrap(fu >> 16, tw)) * 4);
    }
    return;
  }
  if (fdv == 0 && source.paintedFirst) {
    // An upright picture reads one texel row: only its painted columns need a look.
    const size_t texelRow = static_cast<size_t>(std::clamp<int64_t>(fv >> 16, 0, maxV));
    const int64_t lo = source.paintedFirst[texelRow], hi = source.paintedLast[texelRow];
    if (lo > hi) return;
    if (fdu > 0) {
      // x - first in [(lo << 16) - fu, ((hi + 1) << 16) - fu) / fdu.
      begin = first + static_cast<int>(std::max<int64_t>(0, ((lo << 16) - fu + fdu - 1) / fdu));
      end = first + static_cast<int>(std::min<int64_t>(last - first, (((hi + 1) << 16) - fu - 1) / fdu));
    }
    if (begin > end) return;
    out += static_cast<size_t>(begin - first) * 4;
    fu += fdu * (begin - first);
  }
  const int count = end - begin + 1;
  const int64_t limitU = static_cast<int64_t>(tw) << 16, limitV = static_cast<int64_t>(th) << 16;
  if (fdv == 0) {
    // One texel row for the whole span.
    const uint8_t* texelRow =
        texels + static_cast<size_t>(std::clamp<int64_t>(fv >> 16, 0, maxV)) * static_cast<size_t>(tw) * 4;
    const RowTexels row{texelRow, tw, 1, nullptr, nullptr, false, source.opaque};
    SplitAtClamp(
        out, count, fu, 0, fdu, 0, limitU, 1,
        [&](uint8_t* pixel, int64_t u, int64_t) {
          PutTexel(pixel, texelRow + static_cast<size_t>(std::clamp<int64_t>(u >> 16, 0, maxU)) * 4);
        },
        [&](uint8_t* run, int n, int64_t u, int64_t) {
          CopyRun(run, n, u, 0, fdu, 0, row, [](int64_t tu, int64_t) { return static_cast<size_t>(tu >> 16); });
        });
    return;
  }
  const auto clamped = [&](uint8_t* pixel, int64_t u, int64_t v) {
    const int64_t tx = std::clamp<int64_t>(u >> 16, 0, maxU);
    const int64_t ty = std::clamp<int64_t>(v >> 16, 0, maxV);
    PutTexel(pixel, texels + static_cast<size_t>(ty * tw + tx) * 4);
  };
  if ((tw & (tw - 1)) == 0 && (th & (th - 1)) == 0) {
    // Power-of-two sides, as the ground's: a texel's place by a shift.
    const int shift = std::countr_zero(static_cast<unsigned>(tw));
    SplitAtClamp(out, count, fu, fv, fdu, fdv, limitU, limitV, clamped, [&](uint8_t* run, int n, int64_t u, int64_t v) {
      CopyRun(run, n, u, v, fdu, fdv, source,
              [shift](int64_t tu, int64_t tv) { return static_cast<size_t>(((tv >> 16) << shift) | (tu >> 16)); });
    });
    return;
  }
  SplitAtClamp(out, count, fu, fv, fdu, fdv, limitU, limitV, clamped, [&](uint8_t* run, int n, int64_t u, int64_t v) {
    CopyRun(run, n, u, v, fdu, fdv, source,
            [tw](int64_t tu, int64_t tv) { return static_cast<size_t>((tv >> 16) * tw + (tu >> 16)); });
  });
}

// A power-of-two repeating texture under an opaque grey shade, as the ground is drawn.
struct GreyTexels {
  GreyTexels(const RowTexels& source, uint32_t grey)
      : texels(source.texels),
        maskU(static_cast<uint32_t>(source.tw) - 1),
        maskV((static_cast<uint32_t>(source.th) - 1) << std::countr_zero(static_cast<unsigned>(source.tw))),
        shiftV(16 - std::countr_zero(static_cast<unsigned>(source.tw))),
        grey(grey),
        shade(grey + (grey >> 7)) {}
  const uint8_t* texels;
  uint32_t maskU, maskV;
  int shiftV;
  uint32_t grey;
  uint32_t shade;  // 0 .. 256
};

// A row of such a texture: 16.16 coordinates in 32 bits, whose wrap at 2^32 the texture's
// repeat divides, so that masking alone wraps them, below zero too. Red and blue are scaled in
// one multiply, green in another (within one level of the exact division).
[[gnu::always_inline]] inline void GreyRow(uint8_t* out, int count, uint32_t fu, uint32_t fv, uint32_t fdu,
                                           uint32_t fdv, const GreyTexels& source) {
  const uint8_t* const texels = source.texels;
  const uint32_t maskU = source.maskU, maskV = source.maskV, shade = source.shade;
  const int shiftV = source.shiftV;
  for (int x = 0; x < count; ++x, out += 4, fu += fdu, fv += fdv) {
    uint32_t texel;
    std::memcpy(&texel, texels + static_cast<size_t>(((fv >> shiftV) & maskV) | ((fu >> 16) & maskU)) * 4, 4);
    if (texel >> 24 == 255) {
      const uint32_t rb = (((texel & 0x00FF00FFu) * shade + 0x00800080u) >> 8) & 0x00FF00FFu;
      const uint32_t g = (((texel & 0x0000FF00u) * shade + 0x00008000u) >> 8) & 0x0000FF00u;
      const uint32_t pixel = rb | g | 0xFF000000u;
      std::memcpy(out, &pixel, 4);
    } else if (texel >> 24 != 0) {
      const uint32_t tint = source.grey;
      Blend(out, ((texel & 0xFF) * tint + 127) / 255, ((texel >> 8 & 0xFF) * tint + 127) / 255,
            ((texel >> 16 & 0xFF) * tint + 127) / 255, texel >> 24);
    }
  }
}

// A row of a tinted textured triangle: each texel times the tint.
[[gnu::always_inline]] inline void FillTintedRow(uint8_t* out, int first, int last, float u, float v, float du,
                                                 float dv, const RowTexels& source, uint32_t tr, uint32_t tg,
                                                 uint32_t tb, uint32_t ta) {
  const uint8_t* const texels = source.texels;
  const int tw = source.tw, th = source.th;
  if (source.repeat) {
    // Stepped in 16.16 fixed point; power-of-two sides, as the ground's, wrap by masking (also
    // below zero), others are first brought near the first repeat and wrap by their remainder.
    const bool masked = (tw & (tw - 1)) == 0 && (th & (th - 1)) == 0;
    if (!masked) {
      u -= std::floor(u / static_cast<float>(tw)) * static_cast<float>(tw);
      v -= std::floor(v / static_cast<float>(th)) * static_cast<float>(th);
    }
    const auto fixed = [](float value) { return static_cast<int64_t>(std::clamp(value, -1.0e7f, 1.0e7f) * 65536.0f); };
    int64_t fu = fixed(u), fv = fixed(v);
    const int64_t fdu = fixed(std::clamp(du, -32767.0f, 32767.0f)), fdv = fixed(std::clamp(dv, -32767.0f, 32767.0f));
    if (masked && ta == 255 && tr == tg && tg == tb && tw <= 65536 && th <= 65536) {
      GreyRow(out, last - first + 1, static_cast<uint32_t>(fu), static_cast<uint32_t>(fv), static_cast<uint32_t>(fdu),
              static_cast<uint32_t>(fdv), GreyTexels(source, tr));
      return;
    }
    if (masked && ta == 255) {
      // An opaque tint over a power-of-two texture: whole pixels in and out, so that no store
      // can alias the next texel's load.
      const int64_t maskU = tw - 1, maskV = th - 1;
      const int shift = std::countr_zero(static_cast<unsigned>(tw));
      for (int x = first; x <= last; ++x, out += 4, fu += fdu, fv += fdv) {
        uint32_t texel;
        std::memcpy(&texel, texels + static_cast<size_t>((((fv >> 16) & maskV) << shift) | ((fu >> 16) & maskU)) * 4,
                    4);
        const uint32_t alpha = texel >> 24;
        const uint32_t r = ((texel & 0xFF) * tr + 127) / 255, g = ((texel >> 8 & 0xFF) * tg + 127) / 255,
                       b = ((texel >> 16 & 0xFF) * tb + 127) / 255;
        if (alpha == 255) {
          const uint32_t pixel = r | g << 8 | b << 16 | 0xFF000000u;
          std::memcpy(out, &pixel, 4);
        } else if (alpha != 0) {
          Blend(out, r, g, b, alpha);
        }
      }
      return;
    }
    const int shift = std::countr_zero(static_cast<unsigned>(tw));
    for (int x = first; x <= last; ++x, out += 4, fu += fdu, fv += fdv) {
      const int64_t tx = masked ? (fu >> 16) & (tw - 1) : Wrap(fu >> 16, tw);
      const int64_t ty = masked ? (fv >> 16) & (th - 1) : Wrap(fv >> 16, th);
      const uint8_t* t = texels + static_cast<size_t>(masked ? (ty << shift) | tx : ty * tw + tx) * 4;
      const uint32_t alpha = (t[3] * ta + 127) / 255;
      if (alpha == 0) continue;
      Blend(out, (t[0] * tr + 127) / 255, (t[1] * tg + 127) / 255, (t[2] * tb + 127) / 255, alpha);
    }
    return;
  }
  for (int x = first; x <= last; ++x, out += 4, u += du, v += dv) {
    const int tx = std::clamp(static_cast<int>(u), 0, tw - 1);
    const int ty = std::clamp(static_cast<int>(v), 0, th - 1);
    const uint8_t* t = texels + (static_cast<size_t>(ty) * static_cast<size_t>(tw) + tx) * 4;
    const uint32_t alpha = (t[3] * ta + 127) / 255;
    if (alpha == 0) continue;
    Blend(out, (t[0] * tr + 127) / 255, (t[1] * tg + 127) / 255, (t[2] * tb + 127) / 255, alpha);
  }
}

// Each whole triangle of the mesh, in order; a broken index ends the mesh there.
template <typename Fill>
void EachTriangle(std::span<const Vertex> vertices, std::span<const int> indices, Fill&& fill) {
  const size_t count = vertices.size();
  for (size_t i = 0; i + 3 <= indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(a) >= count || static_cast<size_t>(b) >= count ||
        static_cast<size_t>(c) >= count)
      return;
    fill(vertices[static_cast<size_t>(a)], vertices[static_cast<size_t>(b)], vertices[static_cast<size_t>(c)]);
  }
}

// Where an edge crosses a row's centre line, the edge given top end first so that both
// triangles sharing it find the same crossings.
struct EdgeStep {
  float x = 0, y = 0, slope = 0;
  EdgeStep() = default;
  EdgeStep(float topX, float topY, float bottomX, float bottomY)
      : x(topX), y(topY), slope(bottomY > topY ? (bottomX - topX) / (bottomY - topY) : 0) {}
  [[gnu::always_inline]] float At(float rowY) const { return x + (rowY - y) * slope; }
};

}  // namespace

void SceneRaster::Begin(int pictureWidth, int pictureHeight) {
  width = std::max(0, pictureWidth);
  height = std::max(0, pictureHeight);
  rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

void SceneRaster::Begin(int pictureWidth, int pictureHeight, Color clear) {
  width = std::max(0, pictureWidth);
  height = std::max(0, pictureHeight);
  const uint8_t fill[4] = {ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a)};
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  if (rgba.empty()) return;
  // One row by pixels, then the rest row by row.
  const size_t row = static_cast<size_t>(width) * 4;
  for (size_t i = 0; i < row; i += 4) std::memcpy(rgba.data() + i, fill, 4);
  for (size_t offset = row; offset < rgba.size(); offset += row) std::memcpy(rgba.data() + offset, rgba.data(), row);
}

void SceneRaster::Measure(Level& level) {
  level.first.assign(static_cast<size_t>(level.height), level.width);
  level.last.assign(static_cast<size_t>(level.height), -1);
  const uint8_t* data = level.Data();
  const int w = level.width;
  // Most rows of a standing picture are clear for long stretches: four texels are looked at
  // at once, through their alpha bytes in two words.
  constexpr uint64_t AlphaBytes = 0xFF000000FF000000u;
  const auto painted4 = [](const uint8_t* texel) {
    uint64_t a, b;
    std::memcpy(&a, texel, 8);
    std::memcpy(&b, texel + 8, 8);
    return ((a | b) & AlphaBytes) != 0;
  };
  bool wholeRows = true;
  for (int y = 0; y < level.height; ++y) {
    const uint8_t* row = data + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
    const auto clear = [row](int x) { return row[static_cast<size_t>(x) * 4 + 3] == 0; };
    // From either end: the texels between the first and the last cannot change them.
    int first = 0;
    while (first + 4 <= w && !painted4(row + static_cast<size_t>(first) * 4)) first += 4;
    while (first < w && clear(first)) ++first;
    if (first == w) {
      wholeRows = false;
      continue;
    }
    int last = w - 1;
    while (last >= 3 && !painted4(row + static_cast<size_t>(last - 3) * 4)) last -= 4;
    while (clear(last)) --last;
    level.first[static_cast<size_t>(y)] = first;
    level.last[static_cast<size_t>(y)] = last;
    wholeRows = wholeRows && first == 0 && last == w - 1;
  }
  // Only a texture painted edge to edge on every row can be opaque; a picture with clear
  // borders is known not to be without reading its middle.
  level.opaque = wholeRows && [&] {
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(level.height);
    for (size_t i = 0; i < count; ++i)
      if (data[i * 4 + 3] != 255) return false;
    return true;
  }();
  level.measured = true;
}

std::vector<SceneRaster::Level>& SceneRaster::LevelsOf(const UI::PixelTexture& texture) {
  if (lastTexture != &texture) {
    lastTexture = &texture;
    lastChain = &levels[&texture];
    if (lastChain->empty()) {
      Level base;
      base.width = texture.width;
      base.height = texture.height;
      lastChain->push_back(std::move(base));
    }
  }
  // The texture's pixels where they are now: a picture's are decoded again after a release.
  lastChain->front().external = texture.rgba.data();
  return *lastChain;
}

SceneRaster::Level SceneRaster::Halved(const Level& from) {
  const int w = from.width;
  const uint8_t* source = from.Data();
  Level next;
  next.width = from.width / 2;
  next.height = from.height / 2;
  next.rgba.resize(static_cast<size_t>(next.width) * static_cast<size_t>(next.height) * 4);
  for (int y = 0; y < next.height; ++y) {
    const uint8_t* upper = source + static_cast<size_t>(y * 2) * static_cast<size_t>(w) * 4;
    const uint8_t* lower = upper + static_cast<size_t>(w) * 4;
    uint8_t* out = next.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(next.width) * 4;
    for (int x = 0; x < next.width; ++x, upper += 8, lower += 8, out += 4) {
      const uint8_t* t[4] = {upper, upper + 4, lower, lower + 4};
      const uint32_t alpha = uint32_t{t[0][3]} + t[1][3] + t[2][3] + t[3][3];
      // Clear and opaque blocks, most of a picture, give the same bytes as the weighted
      // average below without its divisions: (255 s + 510) / 1020 is (s + 2) / 4.
      if (alpha == 0) {
        std::memset(out, 0, 4);
        continue;
      }
      if (alpha == 4 * 255) {
        for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>((t[0][k] + t[1][k] + t[2][k] + t[3][k] + 2u) / 4);
        out[3] = 255;
        continue;
      }
      // The average of four texels, weighted by their alpha so that clear texels add no colour.
      uint32_t sum[3] = {0, 0, 0};
      for (const uint8_t* texel : t)
        for (int k = 0; k < 3; ++k) sum[k] += texel[k] * uint32_t{texel[3]};
      for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>((sum[k] + alpha / 2) / alpha);
      out[3] = static_cast<uint8_t>((alpha + 2) / 4);
    }
  }
  return next;
}

size_t SceneRaster::LevelIndex(const UI::PixelTexture& texture, const Vertex& va, const Vertex& vb, const Vertex& vc,
                               float area) {
  // Texels per pixel: a copy is halved while more than 1.4 texels fall on a pixel, so that a
  // shrunk picture reads few texels, nearly one a pixel, and stays smooth.
  const float uvArea =
      std::fabs((vb.uv.x - va.uv.x) * (vc.uv.y - va.uv.y) - (vb.uv.y - va.uv.y) * (vc.uv.x - va.uv.x)) *
      static_cast<float>(texture.width) * static_cast<float>(texture.height);
  const float texelsPerPixel = std::sqrt(uvArea / std::fabs(area));
  // Copies are halved while both sides stay at least 8 texels; each is made once first asked
  // for, as a picture shown at one size needs only the copies down to it.
  size_t index = 0;
  for (float reach = texelsPerPixel, w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
       reach >= 1.4f && w >= 8 && h >= 8; reach /= 2, w = std::floor(w / 2), h = std::floor(h / 2))
    ++index;
  return index;
}

// A triangle's row source; plain (no texels) without a texture of whole pixels.
struct SceneRaster::Texels : RowTexels {};

struct SceneRaster::Shape {
  const Vertex* a;
  const Vertex* b;
  const Vertex* c;
  bool surface;
  std::vector<Level>* chain;  // of its texture; null when plain
  size_t level;               // the copy it samples
  bool repeat;
  Texels source;
  // The picture rows it may touch, a band outside them passes it by without its set-up: most
  // triangles of a scene fall in one or two of many bands.
  int top;
  int bottom;
};

SceneRaster::SceneRaster() = default;
SceneRaster::~SceneRaster() = default;

template <typename Source>
void SceneRaster::Triangle(const Vertex& va, const Vertex& vb, const Vertex& vc, Source&& source, int fromRow,
                           int toRow) {
  if (width == 0 || height == 0) return;
  // Picture rows run from the top: y' = height - y.
  const float h = static_cast<float>(height);
  const float ax = va.position.x, ay = h - va.position.y;
  const float bx = vb.position.x, by = h - vb.position.y;
  const float cx = vc.position.x, cy = h - vc.position.y;
  const float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  if (!(std::fabs(area) > 1e-6f) || !std::isfinite(area)) return;
  const float inverse = 1.0f / area;

  const float limit = static_cast<float>(std::max(width, height)) + 2;
  const int top = std::max(0, FloorToInt(std::clamp(std::min({ay, by, cy}), -limit, limit)));
  const int bottom = std::min(height - 1, CeilToInt(std::clamp(std::max({ay, by, cy}), -limit, limit)));
  const float left = std::max(0.0f, std::min({ax, bx, cx}));
  const float right = std::min(static_cast<float>(width), std::max({ax, bx, cx}));
  if (top > bottom || !(left < right)) return;
  const Texels* const texels = source(area);
  if (!texels) return;

  const Color tint = va.color;
  const uint32_t tr = ToByte(tint.r), tg = ToByte(tint.g), tb = ToByte(tint.b), ta = ToByte(tint.a);
  const Texels& texelSource = *texels;
  const bool textured = texelSource.texels != nullptr;
  const int tw = texelSource.tw, th = texelSource.th;
  // UV in texels (rows from the top) as a linear function of the pixel: u = u0 + dux x + duy y.
  const float ua = va.uv.x * static_cast<float>(tw), ub = vb.uv.x * static_cast<float>(tw),
              uc = vc.uv.x * static_cast<float>(tw);
  const float wa = (1 - va.uv.y) * static_cast<float>(th), wb = (1 - vb.uv.y) * static_cast<float>(th),
              wc = (1 - vc.uv.y) * static_cast<float>(th);
  // Barycentric weights of b and c as functions of the pixel.
  const auto weightB = [&](float x, float y) { return ((x - ax) * (cy - ay) - (y - ay) * (cx - ax)) * inverse; };
  const auto weightC = [&](float x, float y) { return ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) * inverse; };

  const float edges[3][4] = {{ax, ay, bx, by}, {bx, by, cx, cy}, {cx, cy, ax, ay}};
  const bool untinted = tr == 255 && tg == 255 && tb == 255 && ta == 255;
  for (int row = std::max(top, fromRow), end = std::min(bottom, toRow); row <= end; ++row) {
    const float y = static_cast<float>(row) + 0.5f;
    float spanLeft = left, spanRight = right;
    if (!RowSpan(edges, area, y, spanLeft, spanRight)) continue;
    // Kept just outside the picture, so that a span far off it converts safely.
    const float edge = static_cast<float>(width) + 2;
    const int first = std::max(0, CeilToInt(std::clamp(spanLeft, -edge, edge) - 0.5f));
    const int last = std::min(width - 1, CeilToInt(std::clamp(spanRight, -edge, edge) - 0.5f) - 1);
    if (first > last) continue;
    uint8_t* out = rgba.data() + (static_cast<size_t>(row) * static_cast<size_t>(width) + first) * 4;
    if (!textured) {
      FillSolidRow(out, first, last, tr, tg, tb, ta);
      continue;
    }
    const float x0 = static_cast<float>(first) + 0.5f;
    const float b0 = weightB(x0, y), c0 = weightC(x0, y);
    const float b1 = weightB(x0 + 1, y), c1 = weightC(x0 + 1, y);
    const float u = ua + (ub - ua) * b0 + (uc - ua) * c0;
    const float v = wa + (wb - wa) * b0 + (wc - wa) * c0;
    const float du = (ub - ua) * (b1 - b0) + (uc - ua) * (c1 - c0);
    const float dv = (wb - wa) * (b1 - b0) + (wc - wa) * (c1 - c0);
    if (untinted) {
      FillUntintedRow(out, first, last, u, v, du, dv, texelSource);
    } else {
      FillTintedRow(out, first, last, u, v, du, dv, texelSource, tr, tg, tb, ta);
    }
  }
}

template <typename Source>
void SceneRaster::SurfaceTriangle(const Vertex& va, const Vertex& vb, const Vertex& vc, Source&& source, int fromRow,
                                  int toRow) {
  if (width == 0 || height == 0) return;
  const float h = static_cast<float>(height);
  const float ax = va.position.x, ay = h - va.position.y;
  const float bx = vb.position.x, by = h - vb.position.y;
  const float cx = vc.position.x, cy = h - vc.position.y;
  const float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  if (!(std::fabs(area) > 1e-6f) || !std::isfinite(area)) return;
  const float w = static_cast<float>(width);
  if (std::max({ax, bx, cx}) <= 0 || std::min({ax, bx, cx}) >= w || std::max({ay, by, cy}) <= 0 ||
      std::min({ay, by, cy}) >= h)
    return;
  const Texels* const texels = source(area);
  if (!texels) return;

  const Color tint = va.color;
  const uint32_t tr = ToByte(tint.r), tg = ToByte(tint.g), tb = ToByte(tint.b), ta = ToByte(tint.a);
  const Texels& texelSource = *texels;
  const bool textured = texelSource.texels != nullptr;
  const float tw = static_cast<float>(texelSource.tw), th = static_cast<float>(texelSource.th);
  // The texel coordinates are one plane over the triangle: their steps along a row and down a
  // column, from the barycentric weights' own steps.
  const float inverse = 1.0f / area;
  const float ua = va.uv.x * tw, wa = (1 - va.uv.y) * th;
  const float ub = vb.uv.x * tw - ua, wb = (1 - vb.uv.y) * th - wa;
  const float uc = vc.uv.x * tw - ua, wc = (1 - vc.uv.y) * th - wa;
  const float bStepX = (cy - ay) * inverse, bStepY = -(cx - ax) * inverse;
  const float cStepX = -(by - ay) * inverse, cStepY = (bx - ax) * inverse;
  const float duX = ub * bStepX + uc * cStepX, duY = ub * bStepY + uc * cStepY;
  const float dvX = wb * bStepX + wc * cStepX, dvY = wb * bStepY + wc * cStepY;

  // Top to bottom; the long edge runs from the top corner to the bottom one.
  float x0 = ax, y0 = ay, x1 = bx, y1 = by, x2 = cx, y2 = cy;
  if (y1 < y0) std::swap(x0, x1), std::swap(y0, y1);
  if (y2 < y1) std::swap(x1, x2), std::swap(y1, y2);
  if (y1 < y0) std::swap(x0, x1), std::swap(y0, y1);
  const EdgeStep along(x0, y0, x2, y2), upper(x0, y0, x1, y1), lower(x1, y1, x2, y2);
  // Rows whose centre lies in [top, bottom); kept just outside the picture for safe conversion.
  const float limit = std::max(w, h) + 2;
  const auto row = [limit](float y) { return CeilToInt(std::clamp(y, -limit, limit) - 0.5f); };
  const int top = std::max({0, row(y0), fromRow});
  const int middle = row(y1);
  const int bottom = std::min({height - 1, row(y2) - 1, toRow});
  const float edge = w + 2;
  const bool untinted = tr == 255 && tg == 255 && tb == 255 && ta == 255;
  if (textured && texelSource.repeat && !untinted && ta == 255 && tr == tg && tg == tb &&
      (texelSource.tw & (texelSource.tw - 1)) == 0 && (texelSource.th & (texelSource.th - 1)) == 0 &&
      texelSource.tw <= 65536 && texelSource.th <= 65536) {
    // The ground's case, with the row's set-up brought down to its edges and first texel: the
    // steps are those FillTintedRow takes.
    const GreyTexels grey(texelSource, tr);
    const auto fixed = [](float value) { return static_cast<int64_t>(std::clamp(value, -1.0e7f, 1.0e7f) * 65536.0f); };
    const auto fdu = static_cast<uint32_t>(fixed(std::clamp(duX, -32767.0f, 32767.0f)));
    const auto fdv = static_cast<uint32_t>(fixed(std::clamp(dvX, -32767.0f, 32767.0f)));
    for (int r = top; r <= bottom; ++r) {
      const float y = static_cast<float>(r) + 0.5f;
      const float one = along.At(y), other = (r < middle ? upper : lower).At(y);
      const int first = std::max(0, CeilToInt(std::clamp(std::min(one, other), -edge, edge) - 0.5f));
      const int last = std::min(width - 1, CeilToInt(std::clamp(std::max(one, other), -edge, edge) - 0.5f) - 1);
      if (first > last) continue;
      const float px = static_cast<float>(first) + 0.5f - ax, py = y - ay;
      GreyRow(rgba.data() + (static_cast<size_t>(r) * static_cast<size_t>(width) + first) * 4, last - first + 1,
              static_cast<uint32_t>(fixed(ua + duX * px + duY * py)),
              static_cast<uint32_t>(fixed(wa + dvX * px + dvY * py)), fdu, fdv, grey);
    }
    return;
  }
  for (int r = top; r <= bottom; ++r) {
    const float y = static_cast<float>(r) + 0.5f;
    const float one = along.At(y), other = (r < middle ? upper : lower).At(y);
    const int first = std::max(0, CeilToInt(std::clamp(std::min(one, other), -edge, edge) - 0.5f));
    const int last = std::min(width - 1, CeilToInt(std::clamp(std::max(one, other), -edge, edge) - 0.5f) - 1);
    if (first > last) continue;
    uint8_t* out = rgba.data() + (static_cast<size_t>(r) * static_cast<size_t>(width) + first) * 4;
    if (!textured) {
      FillSolidRow(out, first, last, tr, tg, tb, ta);
      continue;
    }
    const float px = static_cast<float>(first) + 0.5f - ax, py = y - ay;
    const float u = ua + duX * px + duY * py, v = wa + dvX * px + dvY * py;
    if (untinted) {
      FillUntintedRow(out, first, last, u, v, duX, dvX, texelSource);
    } else {
      FillTintedRow(out, first, last, u, v, duX, dvX, texelSource, tr, tg, tb, ta);
    }
  }
}

void SceneRaster::DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                                const UI::PixelTexture* texture) {
  const Batch batch{vertices, indices, texture, false};
  Draw({&batch, 1});
}

void SceneRaster::DrawSurface(std::span<const Vertex> vertices, std::span<const int> indices,
                              const UI::PixelTexture* texture) {
  const Batch batch{vertices, indices, texture, true};
  Draw({&batch, 1});
}

void SceneRaster::Draw(std::span<const Batch> batches) {
  if (width == 0 || height == 0) return;
  // The texels of every triangle that shows are chosen first, on this thread, as choosing may
  // make a halved copy; the bands then only read them.
  shapes.clear();
  for (const Batch& batch : batches) {
    const UI::PixelTexture* const texture = batch.texture;
    // Sampled only with whole pixels.
    const bool sampled = texture && texture->width > 0 && texture->height > 0 &&
                         texture->rgba.size() >= static_cast<size_t>(texture->width) * texture->height * 4;
    EachTriangle(batch.vertices, batch.indices, [&](const Vertex& a, const Vertex& b, const Vertex& c) {
      const auto chosen = [&](float area) -> const Texels* {
        // As Triangle bounds its rows, which holds SurfaceTriangle's too; the corners are
        // finite, as the area is.
        const float h = static_cast<float>(height), limit = static_cast<float>(std::max(width, height)) + 2;
        const float ay = h - a.position.y, by = h - b.position.y, cy = h - c.position.y;
        const int top = std::max(0, FloorToInt(std::clamp(std::min({ay, by, cy}), -limit, limit)));
        const int bottom = std::min(height - 1, CeilToInt(std::clamp(std::max({ay, by, cy}), -limit, limit)));
        Shape& shape = shapes.emplace_back(Shape{&a, &b, &c, batch.surface, nullptr, 0, false, {}, top, bottom});
        if (sampled) {
          shape.chain = &LevelsOf(*texture);
          shape.level = LevelIndex(*texture, a, b, c, area);
          shape.repeat = texture->wrap == UI::TextureWrap::Repeat;
        }
        return nullptr;
      };
      if (batch.surface)
        SurfaceTriangle(a, b, c, chosen, 0, height - 1);
      else
        Triangle(a, b, c, chosen, 0, height - 1);
    });
  }
  if (shapes.empty()) return;
  // The copies still to make or measure, a texture's on one thread, several textures at once.
  missing.clear();
  for (const Shape& shape : shapes) {
    if (!shape.chain || (shape.level < shape.chain->size() && (*shape.chain)[shape.level].measured)) continue;
    auto entry =
        !missing.empty() && missing.back().first == shape.chain
            ? missing.end() - 1
            : std::find_if(missing.begin(), missing.end(), [&](const auto& m) { return m.first == shape.chain; });
    if (entry == missing.end()) entry = missing.emplace(missing.end(), shape.chain, 0);
    entry->second |= uint64_t{1} << shape.level;
  }
  ParallelFor(static_cast<int>(missing.size()), [this](int index) {
    const auto [chain, wanted] = missing[static_cast<size_t>(index)];
    const size_t deepest = static_cast<size_t>(63 - std::countl_zero(wanted));
    while (chain->size() <= deepest) chain->push_back(Halved(chain->back()));
    for (size_t level = 0; level <= deepest; ++level)
      if ((wanted >> level & 1) && !(*chain)[level].measured) Measure((*chain)[level]);
  });
  // Every copy has texels, so a textured source never has null data.
  for (Shape& shape : shapes) {
    if (!shape.chain) continue;
    const Level& level = (*shape.chain)[shape.level];
    shape.source = Texels{
        {level.Data(), level.width, level.height, level.first.data(), level.last.data(), shape.repeat, level.opaque}};
  }
  // Bands of a few dozen rows or more, two a thread, so that one band slower than the others
  // (the pictures standing in it) keeps no thread long waiting.
  constexpr int BandRows = 32;
  const int bands = std::clamp(height / BandRows, 1, 2 * ParallelWidth());
  ParallelForRows(0, height, bands, [&](int fromRow, int endRow) {
    for (const Shape& shape : shapes) {
      if (shape.bottom < fromRow || shape.top >= endRow) continue;
      const auto given = [&shape](float) { return &shape.source; };
      if (shape.surface)
        SurfaceTriangle(*shape.a, *shape.b, *shape.c, given, fromRow, endRow - 1);
      else
        Triangle(*shape.a, *shape.b, *shape.c, given, fromRow, endRow - 1);
    }
  });
}

}  // namespace Engine
