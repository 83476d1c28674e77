#include "engine/render/sdl_renderer.h"

#include "engine/render/png_reader.h"
#include "engine/render/soft_blit.h"
#include "engine/render/soft_fill.h"
#include "engine/render/soft_triangles.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <unordered_map>

#include "engine/log/log.h"

namespace Engine {

namespace {

struct TextureEntry {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  int replication = 1;  // stored texels per pixel along each axis
  bool opaque = false;  // every texel fully opaque
};

// SDL's software triangle rasteriser samples textures narrower or lower than four texels as
// their first texel only, so such textures are stored with each pixel repeated; UVs are
// fractions and so still land on the same pixel.
constexpr int kSmallestStoredSide = 4;

int ReplicationFor(int width, int height) {
  const int smaller = std::min(width, height);
  return smaller >= kSmallestStoredSide ? 1 : (kSmallestStoredSide + smaller - 1) / smaller;
}

std::vector<uint8_t> Replicate(std::span<const uint8_t> rgba, int width, int height, int factor) {
  std::vector<uint8_t> out(rgba.size() * static_cast<size_t>(factor) * static_cast<size_t>(factor));
  const int outWidth = width * factor;
  for (int row = 0; row < height * factor; ++row)
    for (int x = 0; x < outWidth; ++x)
      std::copy_n(rgba.begin() + ((row / factor) * width + x / factor) * 4, 4,
                  out.begin() + (static_cast<ptrdiff_t>(row) * outWidth + x) * 4);
  return out;
}

// Rounds half away from zero as std::lround does: the float's sum with a half is exact in
// double, so truncating it gives the same byte without a call per channel.
uint8_t ToByte(float channel) {
  const float scaled = std::clamp(channel, 0.0f, 1.0f) * 255.0f;
  if (!(scaled >= 0)) return 0;  // not a number, which std::lround turns into a zero byte
  return static_cast<uint8_t>(static_cast<int>(static_cast<double>(scaled) + 0.5));
}

SDL_Color ToSdlColor(const Color& color) {
  return SDL_Color{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool IsWhole(float value) { return value == std::floor(value); }

bool AllOpaque(std::span<const uint8_t> rgba) {
  for (size_t i = 3; i < rgba.size(); i += 4)
    if (rgba[i] != 255) return false;
  return true;
}

// Two triangles that cover an axis-aligned rectangle on whole pixels in one colour.
struct AxisQuad {
  SDL_Rect rect;  // target pixels, y down
  SDL_Color color;
  SDL_FPoint upperLeftUv;
  SDL_FPoint lowerRightUv;
  bool uvAxisAligned = false;  // each edge of the rectangle keeps one u or v
};

bool AsAxisQuad(const SDL_Vertex* vertices, const int* corners, AxisQuad& quad) {
  if (!MayHalveAxisRectangle(vertices[corners[0]].position, vertices[corners[1]].position,
                             vertices[corners[2]].position))
    return false;
  // Three different vertices each and four in all: the triangles share two.
  int sharedCorners = 0;
  for (int j = 0; j < 3; ++j)
    sharedCorners += corners[j] == corners[3] || corners[j] == corners[4] || corners[j] == corners[5];
  if (sharedCorners != 2) return false;
  // Four different vertices, three different ones in each triangle.
  int distinct[4];
  int count = 0;
  for (int i = 0; i < 6; ++i) {
    if (std::find(distinct, distinct + count, corners[i]) != distinct + count) continue;
    if (count == 4) return false;
    distinct[count++] = corners[i];
  }
  if (count != 4) return false;
  for (int t = 0; t < 6; t += 3)
    if (corners[t] == corners[t + 1] || corners[t + 1] == corners[t + 2] || corners[t] == corners[t + 2]) return false;
  float x0 = vertices[distinct[0]].position.x, x1 = x0, y0 = vertices[distinct[0]].position.y, y1 = y0;
  for (int index : distinct) {
    x0 = std::min(x0, vertices[index].position.x);
    x1 = std::max(x1, vertices[index].position.x);
    y0 = std::min(y0, vertices[index].position.y);
    y1 = std::max(y1, vertices[index].position.y);
  }
  if (!(x0 < x1 && y0 < y1) || !IsWhole(x0) || !IsWhole(x1) || !IsWhole(y0) || !IsWhole(y1)) return false;
  // Each vertex on one corner: 0 upper-left, 1 upper-right, 2 lower-left, 3 lower-right (y down).
  const SDL_Vertex* at[4] = {nullptr, nullptr, nullptr, nullptr};
  int cornerOf[4];
  for (int i = 0; i < 4; ++i) {
    const SDL_Vertex& v = vertices[distinct[i]];
    if ((v.position.x != x0 && v.position.x != x1) || (v.position.y != y0 && v.position.y != y1)) return false;
    const int corner = (v.position.x == x1 ? 1 : 0) + (v.position.y == y1 ? 2 : 0);
    if (at[corner]) return false;
    at[corner] = &v;
    cornerOf[i] = corner;
  }
  for (const SDL_Vertex* v : at)
    if (!SameColor(v->color, at[0]->color)) return false;
  // The corners both triangles use lie on a diagonal, so that together they cover the rectangle.
  int shared = 0;
  for (int i = 0; i < 4; ++i) {
    const bool inFirst = std::find(corners, corners + 3, distinct[i]) != corners + 3;
    const bool inSecond = std::find(corners + 3, corners + 6, distinct[i]) != corners + 6;
    if (inFirst && inSecond) shared |= 1 << cornerOf[i];
  }
  if (shared != 0b1001 && shared != 0b0110) return false;
  quad.rect =
      SDL_Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
  quad.color = at[0]->color;
  quad.upperLeftUv = at[0]->tex_coord;
  quad.lowerRightUv = at[3]->tex_coord;
  quad.uvAxisAligned = at[0]->tex_coord.x == at[2]->tex_coord.x && at[1]->tex_coord.x == at[3]->tex_coord.x &&
                       at[0]->tex_coord.y == at[1]->tex_coord.y && at[2]->tex_coord.y == at[3]->tex_coord.y;
  return true;
}

// Whether two triangles cover exactly an axis-aligned rectangle of one colour, split along a
// diagonal, with a texture (if any) laid on it unrotated: what SDL may draw as that rectangle.
bool FormRectangle(const SDL_Vertex* vertices, const int* first, const int* second) {
  int distinct[4];
  int count = 0;
  for (const int* triangle : {first, second})
    for (int j = 0; j < 3; ++j) {
      if (std::find(distinct, distinct + count, triangle[j]) != distinct + count) continue;
      if (count == 4) return false;
      distinct[count++] = triangle[j];
    }
  if (count != 4) return false;
  for (const int* t : {first, second})
    if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) return false;
  float x0 = vertices[distinct[0]].position.x, x1 = x0, y0 = vertices[distinct[0]].position.y, y1 = y0;
  for (int index : distinct) {
    x0 = std::min(x0, vertices[index].position.x);
    x1 = std::max(x1, vertices[index].position.x);
    y0 = std::min(y0, vertices[index].position.y);
    y1 = std::max(y1, vertices[index].position.y);
  }
  if (!(x0 < x1 && y0 < y1)) return false;
  const SDL_Vertex* corner[4] = {nullptr, nullptr, nullptr,
                                 nullptr};  // upper-left, upper-right, lower-left, lower-right
  int cornerOf[4];
  for (int i = 0; i < 4; ++i) {
    const SDL_Vertex& v = vertices[distinct[i]];
    if ((v.position.x != x0 && v.position.x != x1) || (v.position.y != y0 && v.position.y != y1)) return false;
    const int at = (v.position.x == x1 ? 1 : 0) + (v.position.y == y1 ? 2 : 0);
    if (corner[at] || !SameColor(v.color, vertices[distinct[0]].color)) return false;
    corner[at] = &v;
    cornerOf[i] = at;
  }
  int shared = 0;
  for (int i = 0; i < 4; ++i)
    if (std::find(first, first + 3, distinct[i]) != first + 3 &&
        std::find(second, second + 3, distinct[i]) != second + 3)
      shared |= 1 << cornerOf[i];
  if (shared != 0b1001 && shared != 0b0110) return false;
  return corner[0]->tex_coord.x == corner[2]->tex_coord.x && corner[1]->tex_coord.x == corner[3]->tex_coord.x &&
         corner[0]->tex_coord.y == corner[1]->tex_coord.y && corner[2]->tex_coord.y == corner[3]->tex_coord.y;
}

// The pixels of a target of width × height that two triangles paint without regard to what
// lay beneath: an opaque texture's rectangle, unrotated, in opaque vertex colours, each edge on
// a pixel boundary or off the target (where the pixels it would split are not drawn anyway).
bool CoversRectangle(const SDL_Vertex* vertices, std::span<const int> indices, int width, int height, SDL_Rect& rect) {
  if (indices.size() != 6 || !FormRectangle(vertices, indices.data(), indices.data() + 3)) return false;
  float x0 = vertices[indices[0]].position.x, x1 = x0, y0 = vertices[indices[0]].position.y, y1 = y0;
  for (int index : indices) {
    const SDL_Vertex& v = vertices[index];
    if (v.color.a != 255 || v.tex_coord.x < 0 || v.tex_coord.x > 1 || v.tex_coord.y < 0 || v.tex_coord.y > 1)
      return false;
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y);
    y1 = std::max(y1, v.position.y);
  }
  const auto low = [](float edge, int& out) {
    if (!IsWhole(edge) && edge > -1) return false;
    out = static_cast<int>(std::max(-1.0f, edge));
    return true;
  };
  const auto high = [](float edge, int size, int& out) {
    if (!IsWhole(edge) && edge < static_cast<float>(size + 1)) return false;
    out = static_cast<int>(std::min(static_cast<float>(size + 1), edge));
    return true;
  };
  int left = 0, top = 0, right = 0, bottom = 0;
  if (!low(x0, left) || !low(y0, top) || !high(x1, width, right) || !high(y1, height, bottom)) return false;
  rect = SDL_Rect{left, top, right - left, bottom - top};
  return true;
}

// The texels of a quad that shows its texture one texel per pixel, upright and unmirrored.
bool TexelForPixel(const AxisQuad& quad, int textureWidth, int textureHeight, SDL_Rect& source) {
  if (!quad.uvAxisAligned) return false;
  const auto whole = [](float texels, int& out) {
    out = static_cast<int>(std::lround(texels));
    return std::fabs(texels - static_cast<float>(out)) < 1e-3f;
  };
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!whole(quad.upperLeftUv.x * static_cast<float>(textureWidth), x0) ||
      !whole(quad.upperLeftUv.y * static_cast<float>(textureHeight), y0) ||
      !whole(quad.lowerRightUv.x * static_cast<float>(textureWidth), x1) ||
      !whole(quad.lowerRightUv.y * static_cast<float>(textureHeight), y1))
    return false;
  if (x1 - x0 != quad.rect.w || y1 - y0 != quad.rect.h) return false;
  if (x0 < 0 || y0 < 0 || x1 > textureWidth || y1 > textureHeight) return false;
  source = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
  return true;
}

// SDL's software renderer fills blended untextured triangles one by one into a clear picture of
// the target's format (with alpha: ARGB8888 on an opaque target) over the triangle's bounds, on
// whole-pixel corners, and blends that picture over the target, its clear pixels leaving the
// target as it was. Two triangles on either side of an edge they share cover no pixel twice, so
// both filled unblended into one kept picture blend over the target as they would one by one;
// a pair of several colours is worth keeping so, as its fill is slow.
bool KeepableGradient(const SDL_Vertex* vertices, std::span<const int> indices) {
  if (indices.size() != 6) return false;
  const int* first = indices.data();
  const int* second = first + 3;
  int shared[2];
  int count = 0;
  int own = -1, other = -1;  // the corner of each triangle off the shared edge
  for (int i = 0; i < 3; ++i) {
    if (std::find(second, second + 3, first[i]) == second + 3) {
      own = first[i];
    } else {
      if (count == 2) return false;
      shared[count++] = first[i];
    }
    if (std::find(first, first + 3, second[i]) == first + 3) other = second[i];
  }
  if (count != 2 || own < 0 || other < 0 || shared[0] == shared[1]) return false;
  for (int index : indices)
    if (!(std::fabs(vertices[index].position.x) < 1e6f && std::fabs(vertices[index].position.y) < 1e6f)) return false;
  // On SDL's whole-pixel corners.
  const auto corner = [vertices](int index) {
    return std::pair<int64_t, int64_t>{static_cast<int>(vertices[index].position.x),
                                       static_cast<int>(vertices[index].position.y)};
  };
  const auto [ax, ay] = corner(shared[0]);
  const auto [bx, by] = corner(shared[1]);
  // Captured by name: clang before 16 cannot capture a structured binding.
  const auto side = [&corner, ax = ax, ay = ay, bx = bx, by = by](int index) {
    const auto [x, y] = corner(index);
    return (bx - ax) * (y - ay) - (by - ay) * (x - ax);
  };
  const int64_t a = side(own), b = side(other);
  if (!((a > 0 && b < 0) || (a < 0 && b > 0))) return false;
  for (int index : indices)
    if (!SameColor(vertices[index].color, vertices[indices[0]].color)) return true;
  return false;
}

// One drawing call as SDL gets it, kept so that a frame can be compared with the last one.
struct Command {
  enum class Kind { Clip, NoClip, Clear, Fill, Geometry, Copy } kind;
  SDL_Rect rect{};                 // Clip, Fill, Copy
  SDL_Rect source{};               // Copy: the texels, or the whole texture when empty
  SDL_Color color{};               // Clear, Fill, Copy (the tint)
  SDL_Texture* texture = nullptr;  // Geometry, Copy
  size_t vertexStart = 0, vertexCount = 0, indexStart = 0, indexCount = 0;  // Geometry, into the frame's lists
  // Paints every pixel of `rect` (a Geometry's too) whatever lay beneath: opaque, unblended.
  bool covers = false;
  bool gradient = false;  // Geometry: a pair KeepableGradient takes

  bool operator==(const Command& other) const {
    return kind == other.kind && rect.x == other.rect.x && rect.y == other.rect.y && rect.w == other.rect.w &&
           rect.h == other.rect.h && source.x == other.source.x && source.y == other.source.y &&
           source.w == other.source.w && source.h == other.source.h && SameColor(color, other.color) &&
           texture == other.texture && vertexStart == other.vertexStart && vertexCount == other.vertexCount &&
           indexStart == other.indexStart && indexCount == other.indexCount && covers == other.covers;
  }
};

struct Frame {
  std::vector<Command> commands;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;

  void Clear() {
    commands.clear();
    vertices.clear();
    indices.clear();
  }
  bool operator==(const Frame& other) const {
    return commands == other.commands && indices == other.indices && vertices.size() == other.vertices.size() &&
           (vertices.empty() ||
            std::memcmp(vertices.data(), other.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0);
  }
};

SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{};
  return SDL_IntersectRect(&a, &b, &out) ? out : SDL_Rect{};
}

bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// The pixels a command may change, before its clip.
SDL_Rect Reach(const Frame& frame, const Command& command) {
  if (command.kind != Command::Kind::Geometry || command.covers) return command.rect;
  const SDL_Vertex* first = frame.vertices.data() + command.vertexStart;
  float x0 = first->position.x, x1 = x0, y0 = first->position.y, y1 = y0;
  for (const SDL_Vertex* v = first; v != first + command.vertexCount; ++v) {
    x0 = std::min(x0, v->position.x);
    x1 = std::max(x1, v->position.x);
    y0 = std::min(y0, v->position.y);
    y1 = std::max(y1, v->position.y);
  }
  // A pixel's worth of margin: edge pixels are SDL's to decide.
  const auto low = [](float value) { return static_cast<int>(std::max(-1e6f, std::floor(value))) - 1; };
  const auto high = [](float value) { return static_cast<int>(std::min(1e6f, std::ceil(value))) + 1; };
  return SDL_Rect{low(x0), low(y0), high(x1) - low(x0), high(y1) - low(y0)};
}

// The clip in force at each command of a frame, and the pixels each drawing command may change
// within it (none for the clips themselves), in a target of `whole` pixels.
struct Reaches {
  std::vector<SDL_Rect> clips;
  std::vector<SDL_Rect> reach;
};

Reaches ReachesOf(const Frame& frame, SDL_Rect whole) {
  const size_t count = frame.commands.size();
  Reaches out{std::vector<SDL_Rect>(count), std::vector<SDL_Rect>(count)};
  SDL_Rect clip = whole;
  for (size_t i = 0; i < count; ++i) {
    const Command& command = frame.commands[i];
    if (command.kind == Command::Kind::Clip)
      clip = Intersection(command.rect, whole);
    else if (command.kind == Command::Kind::NoClip)
      clip = whole;
    else if (command.kind == Command::Kind::Clear)
      out.reach[i] = whole;  // the clip does not apply
    else
      out.reach[i] = Intersection(Reach(frame, command), clip);
    out.clips[i] = clip;
  }
  return out;
}

bool Empty(const SDL_Rect& rect) { return rect.w <= 0 || rect.h <= 0; }

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// Which drawing commands of a frame a later one paints over entirely, where the frame is drawn
// only `within` a part of the target (or all of it). Leaving them out gives the same picture:
// what covers them takes nothing from beneath. A clear of the whole target also reaches outside
// a viewport smaller than the output, so then it is always sent; cut to a part, or in a viewport
// over all of the output, it is a fill like any other.
std::vector<bool> PaintedOver(const Frame& frame, const Reaches& reaches, const std::optional<SDL_Rect>& within,
                              bool viewportIsOutput) {
  const size_t count = frame.commands.size();
  std::vector<bool> hidden(count, false);
  std::vector<SDL_Rect> covered;
  for (size_t i = count; i-- > 0;) {
    const Command& command = frame.commands[i];
    if (command.kind == Command::Kind::Clip || command.kind == Command::Kind::NoClip ||
        (command.kind == Command::Kind::Clear && !within && !viewportIsOutput))
      continue;
    const SDL_Rect reach = within ? Intersection(reaches.reach[i], *within) : reaches.reach[i];
    if (Empty(reach) ||
        std::any_of(covered.begin(), covered.end(), [&](const SDL_Rect& over) { return Inside(reach, over); })) {
      hidden[i] = true;
      continue;
    }
    if (command.covers) covered.push_back(reach);
  }
  return hidden;
}

// Whether two frames' commands draw alike: the same call, under the same clip, on the same
// vertices.
bool SameDrawing(const Frame& a, const Reaches& aReaches, size_t i, const Frame& b, const Reaches& bReaches, size_t j) {
  const Command& x = a.commands[i];
  const Command& y = b.commands[j];
  if (x.kind != y.kind || !SameRect(x.rect, y.rect) || !SameRect(x.source, y.source) || !SameColor(x.color, y.color) ||
      x.texture != y.texture || x.covers != y.covers || !SameRect(aReaches.clips[i], bReaches.clips[j]))
    return false;
  if (x.kind != Command::Kind::Geometry) return true;
  return x.vertexCount == y.vertexCount && x.indexCount == y.indexCount &&
         std::memcmp(a.vertices.data() + x.vertexStart, b.vertices.data() + y.vertexStart,
                     x.vertexCount * sizeof(SDL_Vertex)) == 0 &&
         std::equal(a.indices.begin() + static_cast<ptrdiff_t>(x.indexStart),
                    a.indices.begin() + static_cast<ptrdiff_t>(x.indexStart + x.indexCount),
                    b.indices.begin() + static_cast<ptrdiff_t>(y.indexStart));
}

// Where a frame's picture differs from the last one's, when the screen shows that one: the
// bounds of what the visible commands (those no later drawing paints over) between their common
// start and common end may change, in either frame. Outside it the same visible commands draw in
// the same order. None when the frames share no start. A command reaching there that may draw
// differently cut to it, a textured triangle pair that SDL may stretch as a rectangle and round
// anew for a narrower clip, widens the area to all it reaches, so that it is never cut anew.
std::optional<SDL_Rect> ChangedArea(const Frame& last, const Reaches& lastReaches, const std::vector<bool>& lastHidden,
                                    const Frame& frame, const Reaches& reaches, const std::vector<bool>& hidden) {
  // Clips draw nothing: each drawing command is compared under the clip in force at it.
  const auto visible = [](const Frame& of, const std::vector<bool>& under) {
    std::vector<size_t> out;
    for (size_t i = 0; i < of.commands.size(); ++i)
      if (!under[i] && of.commands[i].kind != Command::Kind::Clip && of.commands[i].kind != Command::Kind::NoClip)
        out.push_back(i);
    return out;
  };
  const std::vector<size_t> a = visible(last, lastHidden), b = visible(frame, hidden);
  const size_t n = a.size(), m = b.size();
  const auto same = [&](size_t i, size_t j) { return SameDrawing(last, lastReaches, a[i], frame, reaches, b[j]); };
  size_t start = 0;
  while (start < n && start < m && same(start, start)) ++start;
  if (start == 0) return std::nullopt;
  size_t end = 0;
  while (end < n - start && end < m - start && same(n - 1 - end, m - 1 - end)) ++end;
  SDL_Rect area{};
  const auto add = [&area](const SDL_Rect& reach) {
    if (Empty(reach)) return false;
    if (Empty(area)) {
      area = reach;
      return true;
    }
    if (Inside(reach, area)) return false;
    SDL_UnionRect(&area, &reach, &area);
    return true;
  };
  for (size_t i = start; i < n - end; ++i) add(lastReaches.reach[a[i]]);
  for (size_t i = start; i < m - end; ++i) add(reaches.reach[b[i]]);
  if (Empty(area)) return area;
  for (bool grown = true; grown;) {
    grown = false;
    for (size_t i : b) {
      const Command& command = frame.commands[i];
      if (command.kind == Command::Kind::Geometry && command.texture && !Empty(Intersection(reaches.reach[i], area)))
        grown = add(reaches.reach[i]) || grown;
    }
  }
  return area;
}

// Whether a drawing command may read texels of `changed` (stored texels) from its texture: the
// bounds of each triangle's texture coordinates, a texel wider on each side for linear filtering.
// Triangles rather than the whole mesh, since a text's glyphs lie all over their page.
bool MayRead(const Frame& frame, const Command& command, const SDL_Rect& changed) {
  int width = 0, height = 0;
  SDL_QueryTexture(command.texture, nullptr, nullptr, &width, &height);
  const auto touches = [&changed](int x0, int y0, int x1, int y1) {
    return x0 < changed.x + changed.w && changed.x < x1 && y0 < changed.y + changed.h && changed.y < y1;
  };
  if (command.kind == Command::Kind::Copy && command.source.w > 0) {
    const SDL_Rect& source = command.source;
    return touches(source.x - 1, source.y - 1, source.x + source.w + 1, source.y + source.h + 1);
  }
  if (command.kind != Command::Kind::Geometry) return true;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const SDL_Vertex* vertices = frame.vertices.data() + command.vertexStart;
  const int* indices = frame.indices.data() + command.indexStart;
  for (size_t t = 0; t + 3 <= command.indexCount; t += 3) {
    float u0 = 2, u1 = -1, v0 = 2, v1 = -1;
    for (size_t corner = t; corner < t + 3; ++corner) {
      const SDL_FPoint uv = vertices[indices[corner]].tex_coord;
      u0 = std::min(u0, uv.x);
      u1 = std::max(u1, uv.x);
      v0 = std::min(v0, uv.y);
      v1 = std::max(v1, uv.y);
    }
    // Coordinates outside the texture (or not numbers) may wrap or clamp anywhere.
    if (!(u0 >= 0 && u1 <= 1 && v0 >= 0 && v1 <= 1)) return true;
    if (touches(static_cast<int>(std::floor(u0 * w)) - 1, static_cast<int>(std::floor(v0 * h)) - 1,
                static_cast<int>(std::ceil(u1 * w)) + 1, static_cast<int>(std::ceil(v1 * h)) + 1))
      return true;
  }
  return false;
}

}  // namespace

struct SdlRenderer::Parts {
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* screen = nullptr;  // what a software renderer draws on, when known
  std::unordered_map<TextureId, TextureEntry> textures;
  TextureId nextId = 1;
  TextureId target = NoTexture;
  std::vector<Rect> clips;
  std::vector<SDL_Vertex> scratch;
  // A renderer whose screen keeps its picture between frames records each frame's drawing on
  // the screen and sends it to SDL at its end only when it differs from the last frame's.
  bool keepsPicture = false;
  bool softwareTextures = false;  // SDL's software renderer, whose textures start as zero bytes
  // The screen's part of the output (SDL's viewport, from the top), when it does not fill it.
  std::optional<SDL_Rect> area;
  void ApplyArea() {
    if (target == NoTexture) SDL_RenderSetViewport(renderer, area ? &*area : nullptr);
  }
  bool recording = false;
  Frame frame;
  Frame last;
  bool screenShowsLast = false;  // nothing drew on the screen and no texture changed since
  bool partSent = false;         // the frame being recorded was sent in part
  size_t meshStart = 0;

  void Execute(const Frame& from, const Command& command) {
    switch (command.kind) {
      case Command::Kind::Clip:
        SDL_RenderSetClipRect(renderer, &command.rect);
        break;
      case Command::Kind::NoClip:
        SDL_RenderSetClipRect(renderer, nullptr);
        break;
      case Command::Kind::Clear:
        SDL_SetRenderDrawColor(renderer, command.color.r, command.color.g, command.color.b, command.color.a);
        SDL_RenderClear(renderer);
        break;
      case Command::Kind::Fill:
        // Without blending where the colour is opaque, which gives the same pixels.
        SDL_SetRenderDrawBlendMode(renderer, command.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, command.color.r, command.color.g, command.color.b, command.color.a);
        SDL_RenderFillRect(renderer, &command.rect);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);  // as untextured triangles need it
        break;
      case Command::Kind::Copy:
        // Untinted copies on a software screen go to our own, which gives SDL's bytes many times faster.
        if (softTriangles && command.color.r == 255 && command.color.g == 255 && command.color.b == 255 &&
            command.color.a == 255 &&
            CopyLikeSdl(renderer, screen, command.texture, nullptr, 0, command.source.w > 0 ? &command.source : nullptr,
                        command.rect))
          break;
        SDL_SetTextureColorMod(command.texture, command.color.r, command.color.g, command.color.b);
        SDL_SetTextureAlphaMod(command.texture, command.color.a);
        SDL_RenderCopy(renderer, command.texture, command.source.w > 0 ? &command.source : nullptr, &command.rect);
        // Triangles give the tint with their vertices and must not get this one as well.
        SDL_SetTextureColorMod(command.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(command.texture, 255);
        break;
      case Command::Kind::Geometry:
        if (command.gradient && DrawKeptGradient(from, command)) break;
        Geometry(command.texture, from.vertices.data() + command.vertexStart, command.vertexCount,
                 from.indices.data() + command.indexStart, command.indexCount);
        break;
    }
  }
  // Triangles on a software screen go to our own rasteriser and fill, which give SDL's pixels
  // many times faster; they hand SDL what they do not draw themselves.
  std::optional<SoftTriangles> softTriangles;
  void Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, size_t vertexCount, const int* indices,
                size_t indexCount) {
    if (texture && softTriangles &&
        softTriangles->Draw(texture, vertices, static_cast<int>(vertexCount), indices, static_cast<int>(indexCount))
            .handled)
      return;
    if (!texture && FillUntexturedLikeSdl(renderer, screen, vertices, static_cast<int>(vertexCount), indices,
                                          static_cast<int>(indexCount)))
      return;
    SDL_RenderGeometry(renderer, texture, vertices, static_cast<int>(vertexCount), indices,
                       static_cast<int>(indexCount));
  }
  // A recorded frame's drawing, without what later drawing in it paints over.
  void ExecuteRecorded(const Frame& from) {
    const std::vector<bool> hidden = PaintedOver(from, ReachesOf(from, WholeTarget()), std::nullopt, !area);
    for (size_t i = 0; i < from.commands.size(); ++i)
      if (!hidden[i]) Execute(from, from.commands[i]);
  }
  // A recorded frame over the last one, which the screen shows: only where the two differ is
  // drawn again, with everything of the frame that reaches there cut to it.
  void ExecuteOverLast() {
    const Reaches reaches = ReachesOf(frame, WholeTarget());
    const Reaches lastReaches = ReachesOf(last, WholeTarget());
    const std::optional<SDL_Rect> changed =
        ChangedArea(last, lastReaches, PaintedOver(last, lastReaches, std::nullopt, !area), frame, reaches,
                    PaintedOver(frame, reaches, std::nullopt, !area));
    if (!changed) {
      ExecuteRecorded(frame);
      return;
    }
    const std::vector<bool> hidden = PaintedOver(frame, reaches, *changed, !area);
    for (size_t i = 0; i < frame.commands.size(); ++i) {
      const Command& command = frame.commands[i];
      if (command.kind == Command::Kind::Clip || command.kind == Command::Kind::NoClip || hidden[i] ||
          Empty(Intersection(reaches.reach[i], *changed)))
        continue;
      const SDL_Rect clip = Intersection(reaches.clips[i], *changed);
      SDL_RenderSetClipRect(renderer, &clip);
      if (command.kind == Command::Kind::Clear) {
        // A clear ignores the clip; filled unblended, its colour replaces what was there alike.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, command.color.r, command.color.g, command.color.b, command.color.a);
        SDL_RenderFillRect(renderer, &clip);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      } else {
        Execute(frame, command);
      }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
  }
  SDL_Rect WholeTarget() const { return SDL_Rect{0, 0, TargetWidth(), TargetHeight()}; }
  void Run(const Command& command) {
    if (recording) {
      frame.commands.push_back(command);
      return;
    }
    Execute(frame, command);
    if (command.kind != Command::Kind::Clip && command.kind != Command::Kind::NoClip) screenShowsLast = false;
  }
  // The mesh being drawn is in scratch; while recording, the frame keeps a copy of it.
  void BeginMesh() {
    if (!recording) return;
    meshStart = frame.vertices.size();
    frame.vertices.insert(frame.vertices.end(), scratch.begin(), scratch.end());
  }
  // Triangles of the mesh begun last, each drawn as it says: a pair that SDL would take for a
  // rectangle it is not goes to SDL in two calls, since SDL pairs triangles only within one.
  void RunTriangles(SDL_Texture* texture, bool opaqueTexture, std::span<const int> indices) {
    const size_t count = indices.size() / 3 * 3;
    size_t start = 0;
    const int* previous = nullptr;
    for (size_t t = 0; t < count; t += 3) {
      const int* current = indices.data() + t;
      if (previous && SdlTakesForRectangle(scratch.data(), previous, current, texture != nullptr)) {
        if (FormRectangle(scratch.data(), previous, current)) {
          previous = nullptr;  // SDL draws the pair as the rectangle it is and starts afresh
          continue;
        }
        RunGeometry(texture, opaqueTexture, indices.subspan(start, t - start));
        start = t;
      }
      previous = current;
    }
    RunGeometry(texture, opaqueTexture, indices.subspan(start, count - start));
  }
  void RunGeometry(SDL_Texture* texture, bool opaqueTexture, std::span<const int> indices) {
    if (!recording) {
      Geometry(texture, scratch.data(), scratch.size(), indices.data(), indices.size());
      screenShowsLast = false;
      return;
    }
    Command command{Command::Kind::Geometry};
    command.texture = texture;
    command.vertexStart = meshStart;
    command.vertexCount = scratch.size();
    command.indexStart = frame.indices.size();
    command.indexCount = indices.size();
    command.covers = texture && opaqueTexture &&
                     CoversRectangle(scratch.data(), indices, TargetWidth(), TargetHeight(), command.rect);
    command.gradient =
        !texture && gradientFormat != SDL_PIXELFORMAT_UNKNOWN && KeepableGradient(scratch.data(), indices);
    // Kept while recorded, whether or not the frame draws it again.
    if (command.gradient)
      if (KeptGradient* kept = FindGradient(scratch.data(), scratch.size(), indices.data(), indices.size()))
        kept->usedThisFrame = true;
    if (command.covers) {
      // An opaque picture stretched over its rectangle: the same pixels are copied from where
      // SDL's triangles drew them once, which is many times faster than drawing them again.
      const SDL_Rect shown = Intersection(command.rect, WholeTarget());
      if (SDL_Texture* drawn = Stretched(texture, indices)) {
        Command copy{Command::Kind::Copy};
        copy.texture = drawn;
        copy.rect = shown;
        copy.source = shown;
        copy.color = SDL_Color{255, 255, 255, 255};
        copy.covers = true;
        frame.commands.push_back(copy);
        return;
      }
    }
    frame.indices.insert(frame.indices.end(), indices.begin(), indices.end());
    frame.commands.push_back(command);
  }
  // Opaque pictures stretched over rectangles of the screen, each as SDL's triangles drew it on
  // a transparent texture of the screen's size, the latest first.
  struct StretchedPicture {
    SDL_Texture* source = nullptr;
    std::vector<SDL_Vertex> vertices;  // the mesh's, as SDL got them
    std::vector<int> indices;
    int width = 0, height = 0;
    SDL_Texture* drawn = nullptr;
    bool usedThisFrame = true;
  };
  static constexpr size_t KeptStretched = 2;
  std::vector<StretchedPicture> stretched;
  // The texture holding the triangles of the mesh in scratch drawn from `source`; null when none
  // could be made.
  SDL_Texture* Stretched(SDL_Texture* source, std::span<const int> indices) {
    const int width = TargetWidth(), height = TargetHeight();
    const auto same = [&](const StretchedPicture& kept) {
      return kept.source == source && kept.width == width && kept.height == height &&
             kept.vertices.size() == scratch.size() &&
             std::memcmp(kept.vertices.data(), scratch.data(), scratch.size() * sizeof(SDL_Vertex)) == 0 &&
             std::equal(kept.indices.begin(), kept.indices.end(), indices.begin(), indices.end());
    };
    for (auto kept = stretched.begin(); kept != stretched.end(); ++kept)
      if (same(*kept)) {
        std::rotate(stretched.begin(), kept, kept + 1);
        stretched.front().usedThisFrame = true;
        return stretched.front().drawn;
      }
    SDL_Texture* drawn = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!drawn) return nullptr;
    SDL_SetTextureBlendMode(drawn, SDL_BLENDMODE_BLEND);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, drawn) != 0) {
      SDL_DestroyTexture(drawn);
      return nullptr;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    // The same call as on the screen, so that SDL samples the same texels, but unblended: an
    // opaque texel blended over anything gives itself exactly, and unblended and untinted SDL
    // copies texels instead of blending each one through its slow path.
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(source, &blend);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer, source, scratch.data(), static_cast<int>(scratch.size()), indices.data(),
                       static_cast<int>(indices.size()));
    if (softTriangles)
      if (SDL_Texture* streamed = Streamed(width, height)) {
        SDL_DestroyTexture(drawn);
        drawn = streamed;
      }
    SDL_SetRenderTarget(renderer, previous);
    SDL_SetTextureBlendMode(source, blend);
    ApplyArea();
    if (stretched.size() == KeptStretched) {
      // The last frame may have copied from it, and a texture made later may take its place.
      SDL_DestroyTexture(stretched.back().drawn);
      stretched.pop_back();
      screenShowsLast = false;
    }
    stretched.insert(
        stretched.begin(),
        StretchedPicture{source, scratch, std::vector<int>(indices.begin(), indices.end()), width, height, drawn});
    return drawn;
  }
  // The picture on the target texture bound, moved to a streaming one, whose pixels our own copy
  // onto a software screen reads where SDL keeps them; null when it could not be made.
  SDL_Texture* Streamed(int width, int height) {
    SDL_Texture* streamed =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!streamed) return nullptr;
    SDL_SetTextureBlendMode(streamed, SDL_BLENDMODE_BLEND);
    void* pixels = nullptr;
    int pitch = 0;
    bool read = SDL_LockTexture(streamed, nullptr, &pixels, &pitch) == 0;
    if (read) {
      read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels, pitch) == 0;
      SDL_UnlockTexture(streamed);
    }
    if (!read) {
      SDL_DestroyTexture(streamed);
      return nullptr;
    }
    return streamed;
  }
  // A screen's worth of pixels each: one the frame just ended did not draw (a launch picture
  // once the game shows) is not kept for a frame that may never come; nor is a gradient.
  void ForgetUnusedStretched() {
    const auto unused = [](auto& kept) {
      if (kept.usedThisFrame) {
        kept.usedThisFrame = false;
        return false;
      }
      SDL_DestroyTexture(kept.drawn);
      return true;
    };
    std::erase_if(stretched, unused);
    std::erase_if(gradients, unused);
  }

  // Gradient pairs as SDL fills them, each unblended on a clear picture over its bounds (`at`,
  // target pixels) in the format SDL fills them in, for a target of width × height.
  struct KeptGradient {
    std::vector<SDL_Vertex> vertices;  // the command's, as SDL got them
    std::vector<int> indices;
    int width = 0, height = 0;
    SDL_Rect at{};
    SDL_Texture* drawn = nullptr;
    bool usedThisFrame = true;
  };
  static constexpr size_t KeptGradients = 4;
  std::vector<KeptGradient> gradients;
  // The format SDL fills blended triangles in on the screen; none keeps no gradient.
  Uint32 gradientFormat = SDL_PIXELFORMAT_UNKNOWN;
  KeptGradient* FindGradient(const SDL_Vertex* vertices, size_t vertexCount, const int* indices, size_t indexCount) {
    const int width = TargetWidth(), height = TargetHeight();
    for (KeptGradient& kept : gradients)
      if (kept.width == width && kept.height == height && kept.vertices.size() == vertexCount &&
          std::memcmp(kept.vertices.data(), vertices, vertexCount * sizeof(SDL_Vertex)) == 0 &&
          std::equal(kept.indices.begin(), kept.indices.end(), indices, indices + indexCount))
        return &kept;
    return nullptr;
  }
  // A kept gradient's picture filled here with the pixels SDL fills on a target texture, which
  // it does far slower; null when those pixels are not assured.
  SDL_Texture* FilledGradient(const std::vector<SDL_Vertex>& moved, const int* indices, size_t indexCount,
                              const SDL_Rect& at) {
    if (gradientFormat != SDL_PIXELFORMAT_ARGB8888) return nullptr;
    SDL_Texture* drawn = SDL_CreateTexture(renderer, gradientFormat, SDL_TEXTUREACCESS_STREAMING, at.w, at.h);
    if (!drawn) return nullptr;
    SDL_SetTextureBlendMode(drawn, SDL_BLENDMODE_BLEND);
    void* pixels = nullptr;
    int pitch = 0;
    bool filled = SDL_LockTexture(drawn, nullptr, &pixels, &pitch) == 0;
    if (filled) {
      for (int row = 0; row < at.h; ++row)
        std::memset(static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(row) * pitch, 0,
                    static_cast<size_t>(at.w) * 4);
      filled = FillUntexturedPicture(pixels, pitch, at.w, at.h, moved.data(), static_cast<int>(moved.size()), indices,
                                     static_cast<int>(indexCount));
      SDL_UnlockTexture(drawn);
    }
    if (!filled) {
      SDL_DestroyTexture(drawn);
      return nullptr;
    }
    return drawn;
  }
  // A gradient pair copied from its kept picture, which is made when missing if the clip shows
  // at least half of it (else the triangles are cheaper); false when it is to be drawn as they are.
  bool DrawKeptGradient(const Frame& from, const Command& command) {
    const SDL_Vertex* vertices = from.vertices.data() + command.vertexStart;
    const int* indices = from.indices.data() + command.indexStart;
    const int width = TargetWidth(), height = TargetHeight();
    KeptGradient* found = FindGradient(vertices, command.vertexCount, indices, command.indexCount);
    if (!found) {
      // SDL's bounds: from the least whole-pixel corner up to, not including, the greatest.
      int x0 = width, y0 = height, x1 = 0, y1 = 0;
      for (size_t i = 0; i < command.indexCount; ++i) {
        const SDL_FPoint p = vertices[indices[i]].position;
        x0 = std::min(x0, static_cast<int>(p.x));
        y0 = std::min(y0, static_cast<int>(p.y));
        x1 = std::max(x1, static_cast<int>(p.x));
        y1 = std::max(y1, static_cast<int>(p.y));
      }
      const SDL_Rect at = Intersection(SDL_Rect{x0, y0, x1 - x0, y1 - y0}, WholeTarget());
      SDL_Rect clip = WholeTarget();
      const bool clipped = SDL_RenderIsClipEnabled(renderer);
      if (clipped) SDL_RenderGetClipRect(renderer, &clip);
      const SDL_Rect shown = Intersection(at, clip);
      if (Empty(at) || 2 * static_cast<int64_t>(shown.w) * shown.h < static_cast<int64_t>(at.w) * at.h) return false;
      // Moved by whole pixels to the picture's corner: SDL cuts the corners to whole pixels by
      // truncation, which a corner left of or above a positive origin would not keep.
      std::vector<SDL_Vertex> moved(vertices, vertices + command.vertexCount);
      for (SDL_Vertex& v : moved) {
        v.position.x -= static_cast<float>(at.x);
        v.position.y -= static_cast<float>(at.y);
      }
      SDL_Texture* drawn = FilledGradient(moved, indices, command.indexCount, at);
      if (!drawn) {
        drawn = SDL_CreateTexture(renderer, gradientFormat, SDL_TEXTUREACCESS_TARGET, at.w, at.h);
        if (!drawn) return false;
        SDL_SetTextureBlendMode(drawn, SDL_BLENDMODE_BLEND);
        SDL_Texture* previous = SDL_GetRenderTarget(renderer);
        if (SDL_SetRenderTarget(renderer, drawn) != 0) {
          SDL_DestroyTexture(drawn);
          return false;
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(renderer, nullptr, moved.data(), static_cast<int>(moved.size()), indices,
                           static_cast<int>(command.indexCount));
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(renderer, previous);
        ApplyArea();
        SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
      }
      if (gradients.size() == KeptGradients) {
        SDL_DestroyTexture(gradients.back().drawn);
        gradients.pop_back();
      }
      gradients.insert(gradients.begin(),
                       KeptGradient{std::vector<SDL_Vertex>(vertices, vertices + command.vertexCount),
                                    std::vector<int>(indices, indices + command.indexCount), width, height, at, drawn});
      found = &gradients.front();
    }
    found->usedThisFrame = true;
    const SDL_Rect source{0, 0, found->at.w, found->at.h};
    if (!softTriangles || !CopyLikeSdl(renderer, screen, found->drawn, nullptr, 0, &source, found->at))
      SDL_RenderCopy(renderer, found->drawn, &source, &found->at);
    return true;
  }
  // The stretched pictures drawn from a texture, which is about to change or go.
  void ForgetStretched(const SDL_Texture* source) {
    std::erase_if(stretched, [source](const StretchedPicture& kept) {
      if (kept.source != source) return false;
      SDL_DestroyTexture(kept.drawn);
      return true;
    });
  }
  // Sends what the frame recorded so far, before anything that reads the picture or changes a
  // texture that drawing uses; the rest of the frame is recorded on.
  void SendRecorded() {
    if (!recording) return;
    FillShown();
    ExecuteRecorded(frame);
    frame.Clear();
    partSent = true;
    screenShowsLast = false;
  }
  // The same, and the rest of the frame is drawn at once: before drawing elsewhere.
  void StopRecording() {
    SendRecorded();
    recording = false;
  }
  // A texture's pixels change (those of `changed`, in stored texels, or all of them), or it
  // goes: a picture drawn from it is out of date, and drawing recorded from it that may sample
  // what changes is sent first, as it was. Drawing that samples elsewhere in the texture (a
  // glyph page gaining a glyph) gives the same pixels when sent later, so it is recorded on,
  // and the frame's later drawing may still leave it out. For the same reason the screen still
  // shows the last frame as it would be drawn now, unless that frame sampled what changes.
  void TextureChanges(const SDL_Texture* texture, const std::optional<SDL_Rect>& changed = std::nullopt) {
    FillPending(texture);
    if (recording && Reads(frame, texture, changed)) SendRecorded();
    ScreenLoses(texture, changed);
  }
  // Whether a frame's drawing may sample `changed` of a texture (or any of it), itself or
  // through a stretched picture drawn from it.
  bool Reads(const Frame& of, const SDL_Texture* texture, const std::optional<SDL_Rect>& changed) const {
    // Looked for once: a glyph page gaining a glyph has no stretched picture, and its frame many commands.
    const bool stretchedFrom = std::any_of(stretched.begin(), stretched.end(),
                                           [&](const StretchedPicture& kept) { return kept.source == texture; });
    return std::any_of(of.commands.begin(), of.commands.end(), [&](const Command& command) {
      if (stretchedFrom && std::any_of(stretched.begin(), stretched.end(), [&](const StretchedPicture& kept) {
            return kept.source == texture && kept.drawn == command.texture;
          }))
        return true;
      if (command.texture != texture) return false;
      return !changed || MayRead(of, command, *changed);
    });
  }
  // What the screen shows no longer holds when the last frame sampled what changes.
  void ScreenLoses(const SDL_Texture* texture, const std::optional<SDL_Rect>& changed) {
    const bool keptFrom = std::any_of(stretched.begin(), stretched.end(),
                                      [&](const StretchedPicture& kept) { return kept.source == texture; });
    if (keptFrom || Reads(last, texture, changed)) screenShowsLast = false;
    ForgetStretched(texture);
  }
  // Stores texels of a texture, from the top-left (x, row); the caller has seen to what drew
  // from it.
  bool Store(TextureEntry& entry, int x, int row, int width, int height, std::span<const uint8_t> rgba) {
    const int factor = entry.replication;
    const SDL_Rect rect{x * factor, row * factor, width * factor, height * factor};
    const bool whole = x == 0 && row == 0 && width == entry.width && height == entry.height;
    entry.opaque = (whole || entry.opaque) && AllOpaque(rgba);
    if (factor == 1) return SDL_UpdateTexture(entry.texture, &rect, rgba.data(), width * 4) == 0;
    const std::vector<uint8_t> stored = Replicate(rgba, width, height, factor);
    return SDL_UpdateTexture(entry.texture, &rect, stored.data(), rect.w * 4) == 0;
  }

  // Copies recorded before their texture has its pixels: each is given them when anything else
  // uses the texture, or else at the frame's end (or before the frame is sent) if it shows.
  struct PendingCopy {
    size_t command;  // in the frame
    TextureId texture;
    PixelSource* pixels;
  };
  std::vector<PendingCopy> pending;
  // Nothing recorded before a pending copy uses its texture, so none of the frame is sent first;
  // the copy covers what its pixels cover.
  void Fill(const PendingCopy& copy) {
    auto found = textures.find(copy.texture);
    if (found == textures.end()) return;
    TextureEntry& entry = found->second;
    const std::span<const uint8_t> rgba = copy.pixels->Pixels();
    if (rgba.size() != static_cast<size_t>(entry.width) * static_cast<size_t>(entry.height) * 4) return;
    ScreenLoses(entry.texture, std::nullopt);
    Store(entry, 0, 0, entry.width, entry.height, rgba);
    frame.commands[copy.command].covers = entry.opaque;
  }
  void FillPending(const SDL_Texture* texture) {
    std::erase_if(pending, [&](const PendingCopy& copy) {
      const auto found = textures.find(copy.texture);
      if (found == textures.end() || found->second.texture != texture) return false;
      Fill(copy);
      return true;
    });
  }
  // The pending copies that show, filled; those that later drawing paints over are never made.
  // A pending copy counts as covering nothing here, which leaves no other one out wrongly.
  void FillShown() {
    if (pending.empty()) return;
    const std::vector<bool> hidden = PaintedOver(frame, ReachesOf(frame, WholeTarget()), std::nullopt, !area);
    for (const PendingCopy& copy : pending)
      if (!hidden[copy.command]) Fill(copy);
    pending.clear();
  }
  // The copy of a whole texture at `at` (target pixels, y up).
  Command CopyOf(const TextureEntry& entry, Vector2 at) const {
    Command command{Command::Kind::Copy};
    command.texture = entry.texture;
    command.color = SDL_Color{255, 255, 255, 255};
    command.covers = entry.opaque;
    // SDL's rectangle is measured from the top.
    command.rect =
        SDL_Rect{static_cast<int>(std::lround(at.x)),
                 TargetHeight() - static_cast<int>(std::lround(at.y)) - entry.height, entry.width, entry.height};
    return command;
  }

  int TargetWidth() const {
    if (target != NoTexture) return textures.at(target).width;
    if (area) return area->w;
    int width = 0;
    SDL_GetRendererOutputSize(renderer, &width, nullptr);
    return width;
  }
  int TargetHeight() const {
    if (target != NoTexture) return textures.at(target).height;
    if (area) return area->h;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, nullptr, &height);
    return height;
  }
  Rect Whole() const { return Rect(0, 0, static_cast<float>(TargetWidth()), static_cast<float>(TargetHeight())); }

  void ApplyClip() {
    if (clips.empty()) {
      Run(Command{Command::Kind::NoClip});
      return;
    }
    const Rect clip = clips.back();
    const int x0 = static_cast<int>(std::lround(clip.XMin()));
    const int x1 = static_cast<int>(std::lround(clip.XMax()));
    const int y0 = static_cast<int>(std::lround(clip.YMin()));
    const int y1 = static_cast<int>(std::lround(clip.YMax()));
    // SDL's rectangle is measured from the top; an empty clip must still clip everything.
    SDL_Rect rect{x0, TargetHeight() - y1, x1 - x0, y1 - y0};
    if (rect.w <= 0 || rect.h <= 0) rect = SDL_Rect{-2, -2, 1, 1};
    Command command{Command::Kind::Clip};
    command.rect = rect;
    Run(command);
  }

  // A texture of the given size as SDL makes it, before any pixels are stored.
  TextureResult Make(int width, int height, TextureFilter filter) {
    const int factor = ReplicationFor(width, height);
    // Streaming, so that our own triangles can read the texels where the software renderer keeps them.
    const int access = softTriangles ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, access, width * factor, height * factor);
    if (!texture) return TextureResult{false, std::string("no texture (") + SDL_GetError() + ")", NoTexture};
    TextureResult result = Register(texture, width, height, filter);
    textures[result.texture].replication = factor;
    return result;
  }
  TextureResult Register(SDL_Texture* texture, int width, int height, TextureFilter filter) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, filter == TextureFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    const TextureId id = nextId++;
    textures[id] = TextureEntry{texture, width, height};
    return TextureResult{true, {}, id};
  }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, uint32_t screenFormat, SDL_Surface* screen)
    : parts(std::make_unique<Parts>()) {
  parts->renderer = renderer;
  parts->screen = screen;
  if (SoftTriangles::Usable(renderer, screen)) parts->softTriangles.emplace(renderer, screen);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  // A software renderer on a surface of its own keeps what it drew; a window's may not.
  SDL_RendererInfo info{};
  parts->softwareTextures = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  parts->keepsPicture = parts->softwareTextures && SDL_RenderGetWindow(renderer) == nullptr;
  if (parts->keepsPicture && screenFormat != SDL_PIXELFORMAT_UNKNOWN)
    parts->gradientFormat =
        SDL_ISPIXELFORMAT_ALPHA(screenFormat) ? screenFormat : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
}

SdlRenderer::~SdlRenderer() {
  for (const auto& kept : parts->stretched) SDL_DestroyTexture(kept.drawn);
  for (const auto& kept : parts->gradients) SDL_DestroyTexture(kept.drawn);
  for (auto& [id, entry] : parts->textures) SDL_DestroyTexture(entry.texture);
  if (parts->renderer) SDL_DestroyRenderer(parts->renderer);
}

SDL_Renderer* SdlRenderer::Native() const { return parts->renderer; }

void SdlRenderer::BeginFrame(Color32 clearColor) {
  SetTarget(NoTexture);
  // SDL puts the viewport back over the whole output when the window changes size.
  parts->ApplyArea();
  if (parts->keepsPicture) {
    parts->recording = true;
    parts->partSent = false;
    parts->frame.Clear();
  }
  Clear(clearColor);
}

void SdlRenderer::EndFrame() {
  parts->clips.clear();
  parts->ApplyClip();
  if (parts->recording) {
    parts->FillShown();
    // A frame that draws what the screen shows already draws nothing.
    parts->recording = false;
    if (!parts->screenShowsLast)
      parts->ExecuteRecorded(parts->frame);
    else if (!(parts->frame == parts->last))
      parts->ExecuteOverLast();
    std::swap(parts->last, parts->frame);
    parts->frame.Clear();
    // What was sent before the end is not in the last frame's record.
    parts->screenShowsLast = !parts->partSent;
    parts->ForgetUnusedStretched();
  }
  SDL_RenderFlush(parts->renderer);
}

void SdlRenderer::Flush() {
  parts->SendRecorded();
  SDL_RenderFlush(parts->renderer);
}

int SdlRenderer::ScreenWidth() const {
  if (parts->area) return parts->area->w;
  int width = 0;
  SDL_GetRendererOutputSize(parts->renderer, &width, nullptr);
  return width;
}

int SdlRenderer::ScreenHeight() const {
  if (parts->area) return parts->area->h;
  int height = 0;
  SDL_GetRendererOutputSize(parts->renderer, nullptr, &height);
  return height;
}

void SdlRenderer::SetScreenArea(std::optional<Rect> area) {
  parts->StopRecording();
  std::optional<SDL_Rect> next;
  if (area) {
    int outputHeight = 0;
    SDL_GetRendererOutputSize(parts->renderer, nullptr, &outputHeight);
    const int x = static_cast<int>(std::lround(area->x));
    const int width = static_cast<int>(std::lround(area->width));
    const int height = static_cast<int>(std::lround(area->height));
    const int top = outputHeight - static_cast<int>(std::lround(area->y)) - height;
    next = SDL_Rect{x, top, width, height};
  }
  const bool changed =
      next.has_value() != parts->area.has_value() || (next && (next->x != parts->area->x || next->y != parts->area->y ||
                                                               next->w != parts->area->w || next->h != parts->area->h));
  parts->area = next;
  if (changed) parts->screenShowsLast = false;
  parts->ApplyArea();
}

TextureResult SdlRenderer::CreateTexture(int width, int height, std::span<const uint8_t> rgba, TextureFilter filter) {
  // No drawing recorded so far, nor the last frame's, can use a texture not yet made: one that
  // took the place of a texture gone has already made the screen's picture out of date.
  if (width <= 0 || height <= 0) return TextureResult{false, "a texture needs a positive size", NoTexture};
  if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return TextureResult{false, "the pixels do not match the texture's size", NoTexture};
  TextureResult result = parts->Make(width, height, filter);
  if (result.ok) UpdateTexture(result.texture, 0, 0, width, height, rgba);
  return result;
}

TextureResult SdlRenderer::CreateClearTexture(int width, int height, TextureFilter filter) {
  if (width <= 0 || height <= 0) return TextureResult{false, "a texture needs a positive size", NoTexture};
  // The software renderer's textures start as zero bytes: nothing to upload, and no fresh
  // pages of our own to fill with zeros first.
  if (parts->softwareTextures) return parts->Make(width, height, filter);
  return CreateTexture(width, height,
                       std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height) * 4), filter);
}

TextureResult SdlRenderer::LoadTexture(const std::string& pngPath, TextureFilter filter) {
  PngReadResult read = ReadPng(pngPath);
  if (!read.ok) return TextureResult{false, read.error, NoTexture};
  return CreateTexture(read.image.width, read.image.height, read.image.rgba, filter);
}

bool SdlRenderer::UpdateTexture(TextureId texture, int x, int row, int width, int height,
                                std::span<const uint8_t> rgba) {
  auto found = parts->textures.find(texture);
  if (found == parts->textures.end() || width <= 0 || height <= 0) return false;
  TextureEntry& entry = found->second;
  if (x < 0 || row < 0 || x + width > entry.width || row + height > entry.height ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    parts->TextureChanges(entry.texture);
    return false;
  }
  const int factor = entry.replication;
  parts->TextureChanges(entry.texture, SDL_Rect{x * factor, row * factor, width * factor, height * factor});
  return parts->Store(entry, x, row, width, height, rgba);
}

TextureResult SdlRenderer::CreateRenderTexture(int width, int height, TextureFilter filter) {
  parts->screenShowsLast = false;
  if (width <= 0 || height <= 0) return TextureResult{false, "a texture needs a positive size", NoTexture};
  SDL_Texture* texture =
      SDL_CreateTexture(parts->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!texture) return TextureResult{false, std::string("no render texture (") + SDL_GetError() + ")", NoTexture};
  TextureResult result = parts->Register(texture, width, height, filter);
  const TextureId previous = parts->target;
  SetTarget(result.texture);
  Clear(Color32{0, 0, 0, 0});
  SetTarget(previous);
  return result;
}

void SdlRenderer::DestroyTexture(TextureId texture) {
  auto found = parts->textures.find(texture);
  if (found == parts->textures.end()) return;
  parts->TextureChanges(found->second.texture);
  if (parts->target == texture) SetTarget(NoTexture);
  SDL_DestroyTexture(found->second.texture);
  parts->textures.erase(found);
}

Vector2 SdlRenderer::TextureSize(TextureId texture) const {
  auto found = parts->textures.find(texture);
  if (found == parts->textures.end()) return Vector2::Zero();
  return Vector2(static_cast<float>(found->second.width), static_cast<float>(found->second.height));
}

bool SdlRenderer::SetTarget(TextureId renderTexture) {
  parts->StopRecording();
  SDL_Texture* texture = nullptr;
  if (renderTexture != NoTexture) {
    auto found = parts->textures.find(renderTexture);
    if (found == parts->textures.end()) return false;
    texture = found->second.texture;
  }
  if (SDL_SetRenderTarget(parts->renderer, texture) != 0) {
    Log::Warning(std::string("[SdlRenderer] Could not change the render target: ") + SDL_GetError());
    return false;
  }
  parts->target = renderTexture;
  parts->clips.clear();
  parts->ApplyClip();
  return true;
}

TextureId SdlRenderer::Target() const { return parts->target; }

void SdlRenderer::Clear(Color32 color) {
  Command command{Command::Kind::Clear};
  command.color = SDL_Color{color.r, color.g, color.b, color.a};
  parts->Run(command);
}

void SdlRenderer::DrawTexture(TextureId texture, Vector2 at) {
  auto found = parts->textures.find(texture);
  if (found == parts->textures.end() || texture == parts->target) return;
  parts->FillPending(found->second.texture);
  parts->Run(parts->CopyOf(found->second, at));
}

void SdlRenderer::DrawTexture(TextureId texture, Vector2 at, PixelSource& pixels) {
  auto found = parts->textures.find(texture);
  // A texture the frame uses already gets its pixels at once, so that what used it stays as it was.
  if (!parts->recording || found == parts->textures.end() || texture == parts->target ||
      parts->Reads(parts->frame, found->second.texture, std::nullopt)) {
    Renderer::DrawTexture(texture, at, pixels);
    return;
  }
  Command command = parts->CopyOf(found->second, at);
  command.covers = false;  // until its pixels are there
  parts->pending.push_back({parts->frame.commands.size(), texture, &pixels});
  parts->frame.commands.push_back(command);
}

void SdlRenderer::DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices, TextureId texture) {
  if (vertices.empty() || indices.size() < 3) return;
  SDL_Texture* sdlTexture = nullptr;
  if (auto found = parts->textures.find(texture); found != parts->textures.end() && texture != parts->target)
    sdlTexture = found->second.texture;
  if (sdlTexture) parts->FillPending(sdlTexture);
  const float height = static_cast<float>(parts->TargetHeight());
  parts->scratch.resize(vertices.size());
  // A mesh's vertices mostly share one colour, worked out to bytes once for a run of them.
  Color lastColor = vertices[0].color;
  SDL_Color lastBytes = ToSdlColor(lastColor);
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = vertices[i];
    if (!(v.color == lastColor)) {
      lastColor = v.color;
      lastBytes = ToSdlColor(lastColor);
    }
    parts->scratch[i] =
        SDL_Vertex{SDL_FPoint{v.position.x, height - v.position.y}, lastBytes, SDL_FPoint{v.uv.x, 1.0f - v.uv.y}};
  }
  const int indexCount = static_cast<int>(indices.size() / 3 * 3);
  for (int i = 0; i < indexCount; ++i)
    if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertices.size()) return;  // a broken mesh draws nothing
  parts->BeginMesh();
  // SDL's software triangles go pixel by pixel through a generic path: rectangles of one colour
  // on whole pixels are filled instead, in the same order, and the rest drawn as triangles.
  // Textured, its triangles stretch the texels across one pixel fewer than the rectangle has, so
  // that a texture shown texel for pixel (every glyph) loses its last row and column and doubles
  // one in between: such rectangles are copied texel for texel instead.
  const TextureEntry* textureEntry = nullptr;
  if (sdlTexture) textureEntry = &parts->textures.at(texture);
  int pending = 0;  // the first index not yet drawn
  const auto drawPending = [&](int end) {
    if (end > pending)
      parts->RunTriangles(sdlTexture, textureEntry && textureEntry->opaque,
                          indices.subspan(static_cast<size_t>(pending), static_cast<size_t>(end - pending)));
    pending = end;
  };
  AxisQuad quad;
  for (int i = 0; i + 6 <= indexCount;) {
    if (sdlTexture) {
      SDL_Rect source;
      if (textureEntry->replication == 1 && AsAxisQuad(parts->scratch.data(), indices.data() + i, quad) &&
          TexelForPixel(quad, textureEntry->width, textureEntry->height, source)) {
        drawPending(i);
        Command copy{Command::Kind::Copy};
        copy.texture = sdlTexture;
        copy.rect = quad.rect;
        copy.source = source;
        copy.color = quad.color;
        copy.covers = textureEntry->opaque && quad.color.a == 255;
        parts->Run(copy);
        pending = i + 6;
        i += 6;
      } else {
        i += 3;
      }
      continue;
    }
    if (AsAxisQuad(parts->scratch.data(), indices.data() + i, quad)) {
      drawPending(i);
      Command fill{Command::Kind::Fill};
      fill.rect = quad.rect;
      fill.color = quad.color;
      fill.covers = quad.color.a == 255;
      parts->Run(fill);
      pending = i + 6;
      i += 6;
    } else {
      i += 3;
    }
  }
  drawPending(indexCount);
}

void SdlRenderer::PushClip(Rect rect) {
  parts->clips.push_back(rect.Intersection(CurrentClip()));
  parts->ApplyClip();
}

void SdlRenderer::PopClip() {
  if (parts->clips.empty()) return;
  parts->clips.pop_back();
  parts->ApplyClip();
}

Rect SdlRenderer::CurrentClip() const { return parts->clips.empty() ? parts->Whole() : parts->clips.back(); }

Image SdlRenderer::ReadPixels() {
  parts->SendRecorded();
  Image image;
  image.width = parts->TargetWidth();
  image.height = parts->TargetHeight();
  image.rgba.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4, 0);
  // Reading is relative to the clip's viewport in some back ends; read the whole target.
  SDL_RenderSetClipRect(parts->renderer, nullptr);
  if (SDL_RenderReadPixels(parts->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4) != 0)
    Log::Warning(std::string("[SdlRenderer] Could not read pixels: ") + SDL_GetError());
  parts->ApplyClip();
  return image;
}

PngWriteResult SdlRenderer::WritePng(const std::string& path) {
  Image image = ReadPixels();
  if (image.width <= 0 || image.height <= 0) return PngWriteResult{false, "nothing to write to " + path};
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height, 32,
                                                            image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return PngWriteResult{false, std::string("no surface for the picture (") + SDL_GetError() + ")"};
  const int saved = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (saved != 0) return PngWriteResult{false, "could not write " + path + " (" + IMG_GetError() + ")"};
  return PngWriteResult{true, {}};
}

}  // namespace Engine
