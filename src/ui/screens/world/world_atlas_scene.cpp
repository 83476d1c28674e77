/*
 * Renders the world map's ground as a small 3D stage, off screen, and shows the result as a flat
 * picture on the view. The stage is set up once; after that a late frame moves the camera to the
 * view's centre and zoom, updates the contents and composes the picture again if something in it
 * has changed. Map points (x, y) become stage points (x, height, −y), and one height formula
 * serves the mesh, the camera and the conversions between view and map, so they agree with each
 * other. A seeded field of decorations, filed by block for lookups by area, is built here too.
 */
#include "ui/screens/world/world_atlas_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>

#include "engine/core/game_object.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "engine/render/png_reader.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/render_texture.h"
#include "engine/scene3d/scene_renderer.h"
#include "engine/scene3d/scene_transform.h"
#include "engine/text/subtractive_random.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pixel_texture.h"
#include "engine/ui/rect_transform.h"
#include "ui/screens/world/world_atlas_graphic.h"

namespace QuarnHalvane::UI {

using Engine::Quaternion;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// For the standard library's sine and cosine; the engine's rotations take degrees as they are.
constexpr float DegreesToRadians = 3.14159265358979f / 180.0f;

// Half to even, as the picture's sizing rule rounds.
double RoundHalfEven(double value) { return std::nearbyint(value); }

// The daylight, baked: Euler(55°, −35°, 0), intensity 1.15, over an ambient floor that keeps the
// far side of a swell readable. Its warm colour is baked into the ground's texture once, so that
// each triangle carries a grey shade alone, which the raster applies fastest.
constexpr Engine::Color Daylight{1, 0.96f, 0.87f, 1};
// Together with the ambient floor this can pass full brightness: 0.36 + 0.64 × 1.15 = 1.096 for a
// face square to the light, which Lit clamps to 1.
constexpr float DaylightIntensity = 1.15f;
constexpr float Ambient = 0.36f;

// Without a texture the triangles carry the daylight's colour themselves.
Engine::Color Lit(Vector3 normal, Vector3 towardsLight, bool tinted) {
  // A face turned away from the light counts as 0 and keeps the ambient 0.36. Level ground under
  // the 55° light has a value of about 0.82 and comes out near 0.96.
  const float lambert = std::max(0.0f, Engine::Space::Dot(normal, towardsLight));
  const float shade = std::clamp(Ambient + (1 - Ambient) * DaylightIntensity * lambert, 0.0f, 1.0f);
  if (tinted) return {shade * Daylight.r, shade * Daylight.g, shade * Daylight.b, 1};
  return {shade, shade, shade, 1};
}

// The ground's texture, made once for each assets folder and kept: it repeats, and is read at
// the nearest texel. A missing one is looked for again by the next stage.
Engine::TextureId GroundTextureId() {
  static std::map<std::filesystem::path, Engine::TextureId> made;
  const std::filesystem::path root = Engine::Assets::Root();
  if (const auto found = made.find(root); found != made.end()) return found->second;
  const std::string path = std::string(WorldAtlasScene::GroundTexture) + ".png";
  const Engine::FileReadResult bytes = Engine::Assets::ReadInside(root, path);
  if (!bytes.ok) return Engine::NoTexture;
  Engine::PngReadResult read = Engine::DecodePng(bytes.bytes, path);
  if (!read.ok) return Engine::NoTexture;
  Engine::UI::PixelTexture texture;
  texture.name = WorldAtlasScene::GroundTexture;
  texture.width = read.image.width;
  texture.height = read.image.height;
  texture.rgba = std::move(read.image.rgba);
  // The factors are at most 1, so adding 0.5 to round cannot pass 255: a blue of 200 becomes 174.
  // Alpha is left as it was read, and the loop's bound skips an incomplete last pixel.
  const float hue[3] = {Daylight.r, Daylight.g, Daylight.b};
  for (size_t i = 0; i + 3 < texture.rgba.size(); i += 4)
    for (size_t k = 0; k < 3; ++k) texture.rgba[i + k] = static_cast<uint8_t>(texture.rgba[i + k] * hue[k] + 0.5f);
  texture.wrap = Engine::UI::TextureWrap::Repeat;
  texture.filter = Engine::TextureFilter::Nearest;
  const Engine::TextureId id = Engine::UI::PixelTextures::Add(std::move(texture));
  made.emplace(root, id);
  return id;
}

// The ground as the camera sees it: only the tiles in the camera's footprint, coarser while a
// grid step is small on the picture, far to near for the camera's yaw, each triangle in its
// baked daylight colour. Drawing through any other camera (one that does not look down on the
// stage) gives nothing.
class WorldGroundRenderer final : public Engine::SceneRenderer {
 public:
  // The grid must not be null, because Bake reads it at once. The texture is stored first, since
  // its absence decides whether the baked shades carry the daylight's colour.
  void SetGround(std::shared_ptr<const WorldGroundGrid> value, Engine::TextureId texture) {
    grid = std::move(value);
    groundTexture = texture;
    Bake();
  }

  Engine::TextureId Texture() const override { return groundTexture; }
  bool TilesSurface() const override { return true; }

  std::optional<Engine::Bounds> WorldBounds() const override {
    if (!grid) return std::nullopt;
    // The grid is 1500 cells wide, so 750 reaches from its middle to its edges. The half height of
    // 1.2 is the largest swell, 0.8 + 0.4.
    const float middle = WorldGroundGrid::Origin + 750;
    return Engine::Bounds{{middle, WorldStageSpace::Elevation, -middle}, {750, 1.2f, 750}};
  }

  void AppendTriangles(const Engine::Camera& camera, Engine::Mesh& into) const override {
    if (!grid) return;
    const Engine::Camera::Projection view = camera.CurrentProjection();
    // Written as a negated comparison so that a size that is no number is turned away together
    // with zero and negative ones.
    if (!(view.halfWidth > 0) || !(view.halfHeight > 0)) return;
    // The projection holds the rotation from world to camera; its inverse gives the camera's axes
    // in the world.
    const Quaternion turn = view.inverseRotation.Inverse();
    const Vector3 right = turn.Right(), up = turn.Up(), forward = turn.Forward();
    if (!(forward.y < -0.0001f)) return;  // not looking down on the ground

    // The footprint: the picture's corners carried down to the swell's top and bottom.
    float low[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    float high[2] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    // Four corners at two heights make eight rays. The swell stays within 1.2 of the stage's
    // level, so 1.3 leaves a little to spare, and the box around the hits holds the ground that
    // can appear in the picture.
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f})
        for (float lift : {-1.3f, 1.3f}) {
          const Vector3 origin = view.position + right * (sx * view.halfWidth) + up * (sy * view.halfHeight);
          // Solves for the distance at which the ray from this corner reaches the chosen height.
          // The early return above keeps the divisor clearly below zero.
          const float t = (WorldStageSpace::Elevation + lift - origin.y) / forward.y;
          if (t < 0) return;  // the stage lies behind this camera
          const float x = origin.x + forward.x * t, y = -(origin.z + forward.z * t);
          low[0] = std::min(low[0], x), high[0] = std::max(high[0], x);
          low[1] = std::min(low[1], y), high[1] = std::max(high[1], y);
        }
    const float pixelsPerCell = view.pixels.height / (2 * view.halfHeight);
    const int step = WorldGroundGrid::StepFor(pixelsPerCell);
    int first[2], last[2];
    for (int axis = 0; axis < 2; ++axis) {
      const float from = (low[axis] - WorldGroundGrid::Origin) / WorldGroundGrid::Step;
      const float to = (high[axis] - WorldGroundGrid::Origin) / WorldGroundGrid::Step;
      // Both ends are widened outwards to multiples of the step, so that coarse tiles keep their
      // places while the map pans and match the baked cells. With step 4, a range from 13.7 to
      // 30.2 becomes 12 to 32.
      first[axis] = std::clamp(static_cast<int>(std::floor(from)) / step * step, 0, WorldGroundGrid::Cells);
      last[axis] = std::clamp((static_cast<int>(std::ceil(to)) + step - 1) / step * step, 0, WorldGroundGrid::Cells);
    }
    // A footprint wholly outside the grid has both ends clamped to the same edge, which leaves
    // nothing to draw.
    if (first[0] >= last[0] || first[1] >= last[1]) return;

    // The footprint's vertices projected once each.
    const int columns = (last[0] - first[0]) / step + 1, rows = (last[1] - first[1]) / step + 1;
    projected.resize(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        // The index counts in the full grid, whatever the step; the projected array below counts
        // in the footprint's own columns.
        const size_t vertex = static_cast<size_t>(first[1] + r * step) * WorldGroundGrid::Columns +
                              static_cast<size_t>(first[0] + c * step);
        // The grid's heights are relative to the stage, so its elevation is added before
        // projecting.
        const Vector3 at = grid->positions[vertex] + Vector3{0, WorldStageSpace::Elevation, 0};
        const Vector3 screen = view.WorldToScreenPoint(at);
        projected[static_cast<size_t>(r) * columns + c] = {screen.x, screen.y};
      }

    // Far to near: the camera looks along +z at yaw 0, where the far rows are the map's top.
    const bool rowsForward = forward.z >= 0;
    // Columns run towards +x, so a camera looking towards −x has column 0 farthest away and walks
    // them in rising order. Rows run towards −z, which is why their test is the other way round.
    const bool columnsForward = forward.x <= 0;
    // The outer loop follows the axis that the camera looks along more, so whole far rows or
    // columns are finished before nearer ones are laid over them.
    const bool rowsOuter = std::fabs(forward.z) >= std::fabs(forward.x);
    const int level = step == 1 ? 0 : (step == 2 ? 1 : 2);
    const std::vector<Engine::Color>& colours = shades[static_cast<size_t>(level)];
    const int coarseCells = WorldGroundGrid::Cells / step;
    // An upper limit of six vertices a tile; tiles skipped for lying off the picture use less.
    into.vertices.reserve(into.vertices.size() + static_cast<size_t>(columns - 1) * (rows - 1) * 6);
    into.indices.reserve(into.indices.size() + static_cast<size_t>(columns - 1) * (rows - 1) * 6);
    const Rect picture = view.pixels;
    const auto cell = [&](int c, int r) {
      // Tile numbers in the whole grid at this step. The division is exact because the first
      // indices are multiples of the step.
      const int gc = first[0] / step + c, gr = first[1] / step + r;
      const size_t a = static_cast<size_t>(r) * columns + c;
      const Vector2 p00 = projected[a], p10 = projected[a + 1];
      const Vector2 p01 = projected[a + columns], p11 = projected[a + columns + 1];
      // A tile wholly off one side of the picture covers none of its pixels; at an orbit the
      // footprint's box holds many.
      if (std::max({p00.x, p10.x, p01.x, p11.x}) <= picture.XMin() ||
          std::min({p00.x, p10.x, p01.x, p11.x}) >= picture.XMax() ||
          std::max({p00.y, p10.y, p01.y, p11.y}) <= picture.YMin() ||
          std::min({p00.y, p10.y, p01.y, p11.y}) >= picture.YMax())
        return;
      // Texture coordinates come from the place on the map and not from the footprint, so the
      // pattern stays fixed to the ground while the camera moves. They may leave 0 to 1, which is
      // why the texture repeats.
      const float x0 = WorldGroundGrid::Origin + static_cast<float>(gc * step) * WorldGroundGrid::Step;
      const float y0 = WorldGroundGrid::Origin + static_cast<float>(gr * step) * WorldGroundGrid::Step;
      const float reach = static_cast<float>(step) * WorldGroundGrid::Step;
      const Vector2 uv00{x0 / WorldGroundGrid::TextureRepeat, y0 / WorldGroundGrid::TextureRepeat};
      const Vector2 uv11{(x0 + reach) / WorldGroundGrid::TextureRepeat, (y0 + reach) / WorldGroundGrid::TextureRepeat};
      const size_t shade = (static_cast<size_t>(gr) * coarseCells + gc) * 2;
      const Engine::Color one = colours[shade], other = colours[shade + 1];
      // The mesh may already hold other triangles, so the indices start from its present size. The
      // two triangles share no vertices, since their colours differ.
      const int base = static_cast<int>(into.vertices.size());
      // (g, g + 1, g + 161) and (g + 1, g + 162, g + 161), each with its own colour.
      into.vertices.push_back({p00, one, uv00});
      into.vertices.push_back({p10, one, {uv11.x, uv00.y}});
      into.vertices.push_back({p01, one, {uv00.x, uv11.y}});
      into.vertices.push_back({p10, other, {uv11.x, uv00.y}});
      into.vertices.push_back({p11, other, uv11});
      into.vertices.push_back({p01, other, {uv00.x, uv11.y}});
      for (int k = 0; k < 6; ++k) into.indices.push_back(base + k);
    };
    const int outerCount = rowsOuter ? rows - 1 : columns - 1;
    const int innerCount = rowsOuter ? columns - 1 : rows - 1;
    for (int o = 0; o < outerCount; ++o)
      for (int i = 0; i < innerCount; ++i) {
        // A reversed axis is counted from its end: with five rows, step 0 draws row 4 and step 4
        // draws row 0.
        const int outer = (rowsOuter ? rowsForward : columnsForward) ? o : outerCount - 1 - o;
        const int inner = (rowsOuter ? columnsForward : rowsForward) ? i : innerCount - 1 - i;
        if (rowsOuter)
          cell(inner, outer);
        else
          cell(outer, inner);
      }
  }

 private:
  // Per level (every vertex, every second, every fourth), per coarse cell, its two triangles.
  void Bake() {
    // Forward is the direction the light travels, so its negative points from the ground towards
    // the light.
    const Vector3 towardsLight = -Quaternion::Euler(55, -35, 0).Forward();
    const bool tinted = groundTexture == Engine::NoTexture;
    // The coarser levels get normals from their own larger triangles, so a shade fits the surface
    // that is drawn at that step. AppendTriangles picks the level by the same steps 1, 2 and 4.
    for (int level = 0; level < 3; ++level) {
      const int step = 1 << level;
      const int cells = WorldGroundGrid::Cells / step;
      std::vector<Engine::Color>& colours = shades[static_cast<size_t>(level)];
      colours.assign(static_cast<size_t>(cells) * cells * 2, {});
      for (int r = 0; r < cells; ++r)
        for (int c = 0; c < cells; ++c) {
          const auto at = [&](int dc, int dr) {
            return grid->positions[static_cast<size_t>((r + dr) * step) * WorldGroundGrid::Columns +
                                   static_cast<size_t>((c + dc) * step)];
          };
          // The winding decides the sign of the cross product; turning the normal upwards makes
          // the shade independent of it.
          const auto normal = [](Vector3 a, Vector3 b, Vector3 c) {
            Vector3 n = Engine::Space::Normalized(Engine::Space::Cross(b - a, c - a));
            return n.y < 0 ? -n : n;
          };
          // Row first, two entries a tile, in the order in which AppendTriangles reads them. Both
          // must split the tile along the same diagonal.
          const size_t index = (static_cast<size_t>(r) * cells + c) * 2;
          colours[index] = Lit(normal(at(0, 0), at(1, 0), at(0, 1)), towardsLight, tinted);
          colours[index + 1] = Lit(normal(at(1, 0), at(1, 1), at(0, 1)), towardsLight, tinted);
        }
    }
  }

  std::shared_ptr<const WorldGroundGrid> grid;
  Engine::TextureId groundTexture = Engine::NoTexture;
  std::array<std::vector<Engine::Color>, 3> shades;
  // Working space for AppendTriangles, kept as a member to reuse its memory. It is mutable because
  // drawing is const, and its contents are written afresh in each drawing that reads them.
  mutable std::vector<Vector2> projected;
};

}  // namespace

// Two waves added together, within ±1.2 and exactly 0 at the map's origin. The mesh takes its
// heights from here, and so do the camera and the search for a ground point; a change made in one
// place alone would shift markers against the ground.
float WorldStageSpace::GroundHeight(float x, float y) {
  return 0.8f * std::sin(0.035f * x) * std::cos(0.029f * y) + 0.4f * std::sin(0.09f * (x + y));
}

Vector3 WorldStageSpace::World(Vector2 p, float lift) { return {p.x, Elevation + GroundHeight(p.x, p.y) + lift, -p.y}; }

// Turns a drag in view units into a map movement. The vertical part is divided by the
// foreshortening, because the tilted camera squeezes that direction, and the result is turned by
// the orbit. At scale 4 without orbit, a drag of 8 to the right gives 2 cells in x. The sign of z
// flips because map y runs towards −z.
Vector2 WorldStageSpace::PanDelta(Vector2 uiDelta, float mapScale, float orbitDegrees) {
  const float s = std::max(mapScale, 0.001f);
  const Vector3 turned =
      Quaternion::AngleAxis(orbitDegrees, {0, 1, 0}).Rotate({uiDelta.x / s, 0, uiDelta.y / (s * Foreshortening)});
  return {turned.x, -turned.z};
}

std::optional<WorldStageCamera> WorldStageCamera::Follow(Rect rect, Vector2 centre, float zoom, float orbitDegrees) {
  if (!std::isfinite(zoom) || zoom <= 0 || !std::isfinite(centre.x) || !std::isfinite(centre.y) ||
      !std::isfinite(orbitDegrees))
    return std::nullopt;
  WorldStageCamera camera;
  camera.aspect = rect.width / std::max(1.0f, rect.height);
  // Half the picture's height in cells. The shorter side spans 1000 / zoom: at zoom 10 a 390 × 844
  // view gets about 108.2, and so a half width of 50 cells. A view twice as wide as high keeps 50
  // and shows 100 to either side.
  camera.orthographicSize = 500 / zoom * std::max(1.0f, camera.aspect > 0 ? 1 / camera.aspect : 1.0f);
  camera.rotation = Quaternion::Euler(WorldStageSpace::Pitch, orbitDegrees, 0);
  // Stands back from the ground point along the line of sight. The projection is orthographic, so
  // the distance changes no sizes; growing it with the visible area leaves room in front of the
  // camera for the ground.
  camera.position =
      WorldStageSpace::World(centre, 0) + camera.rotation.Rotate({0, 0, -1}) * (3 * camera.orthographicSize);
  return camera;
}

Vector2 WorldStageCamera::Project(Rect rect, Vector2 mapPoint) const {
  return ProjectWorld(rect, WorldStageSpace::World(mapPoint, 0));
}

// Goes from world to camera axes, then to 0 to 1 across the picture, then to the rectangle. The
// middle of the picture has local x and y of 0 and gives 0.5. Depth is ignored, and an extent of
// zero answers with the rectangle's lower edge on that axis.
Vector2 WorldStageCamera::ProjectWorld(Rect rect, Vector3 world) const {
  const Vector3 local = rotation.Inverse().Rotate(world - position);
  const float halfHeight = orthographicSize, halfWidth = orthographicSize * aspect;
  const float vx = halfWidth > 0 ? (local.x / halfWidth + 1) * 0.5f : 0;
  const float vy = halfHeight > 0 ? (local.y / halfHeight + 1) * 0.5f : 0;
  return {rect.x + vx * rect.width, rect.y + vy * rect.height};
}

// The reverse of Project. A line of sight almost level with the ground has no useful meeting
// point, so the caller's fallback is returned instead.
Vector2 WorldStageCamera::GroundPoint(Rect rect, Vector2 viewPoint, Vector2 fallback) const {
  const float vx = (viewPoint.x - rect.x) / std::max(1.0f, rect.width);
  const float vy = (viewPoint.y - rect.y) / std::max(1.0f, rect.height);
  const Vector3 o = position + rotation.Right() * ((vx * 2 - 1) * orthographicSize * aspect) +
                    rotation.Up() * ((vy * 2 - 1) * orthographicSize);
  const Vector3 d = rotation.Forward();
  if (std::fabs(d.y) < 0.0001f) return fallback;
  // The first guess meets the flat stage. The rounds after it read the swell's height at the last
  // guess and meet that level instead; the ground rises by at most 0.064 a cell along x, so the
  // corrections shrink quickly unless the ray is nearly level.
  float t = (WorldStageSpace::Elevation - o.y) / d.y;
  for (int i = 0; i < 8; ++i)
    t = (WorldStageSpace::Elevation + WorldStageSpace::GroundHeight(o.x + t * d.x, -(o.z + t * d.z)) - o.y) / d.y;
  return {o.x + t * d.x, -(o.z + t * d.z)};
}

// Spreads the pixel budget over the view's shape in multiples of 16, with both sides between 384
// and 1536. The height follows from the rounded width: 1024 at a shape of 2 gives 512. Very long
// shapes are treated as 0.35 or 2.8, so the picture may then differ in shape from the view.
WorldStagePicture::Size WorldStagePicture::TargetSize(float viewWidth, float viewHeight) {
  const double a =
      std::clamp(static_cast<double>(viewWidth) / std::max(1.0, static_cast<double>(viewHeight)), 0.35, 2.8);
  const double width = std::clamp(16 * RoundHalfEven(std::sqrt(a * TargetPixels) / 16), 384.0, 1536.0);
  const double height = std::clamp(16 * RoundHalfEven(width / a / 16), 384.0, 1536.0);
  return {static_cast<int>(width), static_cast<int>(height)};
}

// Prefers one picture pixel for one screen pixel: 390 × 844 units at a scale of 2 ask for 780 ×
// 1688. Past the budget, the size falls back to TargetSize. Sides are at least 1, and a scale that
// is zero, negative or not finite counts as 1.
WorldStagePicture::Size WorldStagePicture::Composed(float viewWidth, float viewHeight, float pixelsPerUnit) {
  const float scale = std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f;
  const int width = std::max(1, static_cast<int>(std::lround(std::max(0.0f, viewWidth) * scale)));
  const int height = std::max(1, static_cast<int>(std::lround(std::max(1.0f, viewHeight) * scale)));
  // Multiplied in 64 bits, since two large sides could overflow an int.
  if (static_cast<int64_t>(width) * height <= TargetPixels) return {width, height};
  return TargetSize(viewWidth, viewHeight);
}

WorldGroundGrid WorldGroundGrid::Create() {
  WorldGroundGrid grid;
  grid.positions.reserve(static_cast<size_t>(Columns) * Columns);
  grid.uvs.reserve(static_cast<size_t>(Columns) * Columns);
  for (int j = 0; j < Columns; ++j)
    for (int i = 0; i < Columns; ++i) {
      // Runs from −250 to 1250, so the ground continues 250 cells past the map's 0 to 1000 on each
      // side.
      const float x = static_cast<float>(i) * 1500 / Cells - 250;
      const float y = static_cast<float>(j) * 1500 / Cells - 250;
      grid.positions.push_back({x, WorldStageSpace::GroundHeight(x, y), -y});
      grid.uvs.push_back({x / TextureRepeat, y / TextureRepeat});
    }
  grid.indices.reserve(static_cast<size_t>(Cells) * Cells * 6);
  for (int j = 0; j < Cells; ++j)
    for (int i = 0; i < Cells; ++i) {
      const auto g = static_cast<uint32_t>(j * Columns + i);
      // The two triangles share the diagonal from g + 1 to g + Columns. The renderer splits its
      // tiles in the same way, so the shades belong to these faces.
      for (uint32_t index : {g, g + 1, g + Columns, g + 1, g + Columns + 1, g + Columns}) grid.indices.push_back(index);
    }
  return grid;
}

// Chooses how many grid steps one drawn tile covers, by the pixels one step spans: 8 or more gives
// 1, from 4 up to 8 gives 2, less gives 4. At 6 pixels a step, the tiles become 12 pixels wide. A
// value that is no number gives the finest grid.
int WorldGroundGrid::StepFor(float pixelsPerCell) {
  const float spanned = Step * pixelsPerCell;
  if (!(spanned < 8)) return 1;
  return spanned < 4 ? 4 : 2;
}

// The seed is fixed, so the field comes out the same at each call. Positions depend on the order
// of the draws: a rock and its plants use 14 of them, and adding, dropping or swapping one changes
// what follows.
std::vector<WorldDecorationField::Decoration> WorldDecorationField::Create() {
  Engine::SubtractiveRandom random(Seed);
  // Uniform doubles in [0, 1), as the generator's classic Sample gives them.
  const auto draw = [&random] { return random.Next() * (1.0 / 2147483647.0); };
  // A quarter turn about the map's middle (500, 500). The pool at (80, 60) goes to (940, 80), then
  // (920, 940), then (60, 920).
  const auto turn = [](Vector2 p, int quarters) {
    for (int k = 0; k < quarters; ++k) p = {1000 - p.y, p.x};
    return p;
  };
  std::vector<Decoration> field;
  field.reserve(4 * 320 * 5 + 12);
  for (int q = 0; q < 4; ++q)
    for (int i = 0; i < 320; ++i) {
      const double r1 = draw(), r2 = draw();
      // One quarter of the map as 16 columns and 20 rows, a rock in each cell. The shift of 0.12
      // to 0.88 keeps a rock off its cell's edges, and x ends up between about 11.6 and 488.4,
      // inside the quarter before it is turned.
      const Vector2 at = turn({static_cast<float>(((i % 16) + 0.12 + 0.76 * r1) * 30.25 + 8),
                               static_cast<float>(((i / 16) + 0.12 + 0.76 * r2) * 24.2 + 8)},
                              q);
      const float rotation = static_cast<float>(360 * draw());
      // Index 0, 9, 18 and so on to 315, which makes 36 ridges among the 320 rocks of a quarter.
      const bool ridge = i % 9 == 0;
      field.push_back({at, ridge ? "Ridge" : "RockCluster", ridge ? 5.2f : 2.4f, rotation});
      constexpr float Offsets[] = {0, 67, 134, 201};
      for (int k = 0; k < 4; ++k) {
        const double r4 = draw(), r5 = draw();
        // The offsets are 67° apart and the random part is below 35°, so the four plants around a
        // rock keep to separate directions. They stand 1.9 to 4.5 cells from it.
        const double angle = (rotation + Offsets[k] + 35 * r4) * DegreesToRadians;
        const double distance = 1.9 + 2.6 * r5;
        const Vector2 position{static_cast<float>(at.x + distance * std::cos(angle)),
                               static_cast<float>(at.y + distance * std::sin(angle))};
        const float spun = rotation + 93.0f * static_cast<float>(k);
        if (k == 0)
          field.push_back({position, "PurpleGrove", 2.05f, spun});
        else
          field.push_back({position, "PurpleScrub", static_cast<float>(1.1 + 0.45 * draw()), spun});
      }
    }
  for (int q = 0; q < 4; ++q)
    for (Vector2 pool : {Vector2{80, 60}, Vector2{420, 65}, Vector2{340, 490}})
      field.push_back({turn(pool, q), "Pool", 8, 90.0f * static_cast<float>(q)});
  return field;
}

// Files the decorations by the block their position falls in. The blocks hold indices into the
// list, so the list must keep its order once it is filed.
WorldDecorationField::WorldDecorationField() : decorations(Create()) {
  for (size_t i = 0; i < decorations.size(); ++i) {
    const Vector2 at = decorations[i].Position;
    blocks[Key(static_cast<int>(std::floor(at.x / Block)), static_cast<int>(std::floor(at.y / Block)))].push_back(
        static_cast<int>(i));
  }
}

// Null stands for a block with no decorations, which Nearby skips.
const std::vector<int>* WorldDecorationField::BlockAt(int column, int row) const {
  const auto found = blocks.find(Key(column, row));
  return found == blocks.end() ? nullptr : &found->second;
}

// Visits the decorations in the footprint grown by Reach, so that one standing just outside is
// still found when its body extends inside. The visitor ends the whole search by returning false.
// The far edges are exclusive, and a footprint that is empty even after growing, or holds no real
// numbers, visits nothing.
void WorldDecorationField::Nearby(Rect footprint, const std::function<bool(const Decoration&)>& visit) const {
  const float xMin = footprint.XMin() - Reach, xMax = footprint.XMax() + Reach;
  const float yMin = footprint.YMin() - Reach, yMax = footprint.YMax() + Reach;
  if (!(xMin < xMax) || !(yMin < yMax)) return;
  // The world's blocks only: a footprint far past the edge reads none beyond them.
  const auto block = [](float v) { return static_cast<int>(std::floor(std::clamp(v, -64.0f, 1064.0f) / Block)); };
  for (int row = block(yMin); row <= block(yMax); ++row)
    for (int column = block(xMin); column <= block(xMax); ++column) {
      const std::vector<int>* filed = BlockAt(column, row);
      if (!filed) continue;
      for (int index : *filed) {
        const Decoration& decoration = decorations[static_cast<size_t>(index)];
        const Vector2 p = decoration.Position;
        // The blocks cover more than the area asked for, so each position is tested again here.
        if (p.x >= xMin && p.x < xMax && p.y >= yMin && p.y < yMax && !visit(decoration)) return;
      }
    }
}

void WorldAtlasScene::SetView(WorldAtlasGraphic* value) { view = value; }

WorldAtlasGraphic* WorldAtlasScene::View() const { return view.Get(); }

Rect WorldAtlasScene::ViewRect() const {
  const WorldAtlasGraphic* graphic = view.Get();
  const Engine::UI::RectTransform* rect = graphic ? graphic->GetRectTransform() : nullptr;
  return rect ? rect->Rect() : Rect();
}

// Kept above zero because it multiplies the view's size; a view without a canvas counts one pixel
// to the unit.
float WorldAtlasScene::PixelsPerUnit() const {
  const WorldAtlasGraphic* graphic = view.Get();
  const Engine::UI::Canvas* canvas = graphic ? graphic->GetCanvas() : nullptr;
  return canvas ? std::max(canvas->ScaleFactor(), 0.01f) : 1.0f;
}

WorldStagePicture::Size WorldAtlasScene::RenderTargetSize() const {
  return target ? WorldStagePicture::Size{target->Width(), target->Height()} : WorldStagePicture::Size{};
}

// Uses the camera as it was last updated. Before the stage is set up there is none, and the answer
// is the zero point.
Vector2 WorldAtlasScene::Project(Vector2 mapPoint) const {
  if (!camera) return {};
  return stageCamera.Project(ViewRect(), mapPoint);
}

Vector2 WorldAtlasScene::PanDelta(Vector2 uiDelta) const {
  const WorldAtlasGraphic* graphic = view.Get();
  return WorldStageSpace::PanDelta(uiDelta, graphic ? graphic->MapScale() : 1.0f, OrbitDegrees);
}

// Brings the camera up to date first, so that a point is read against the view's present centre
// and zoom and not against those of the last late frame. Before the stage exists, the view's
// centre is the answer.
Vector2 WorldAtlasScene::GroundPoint201(Vector2 viewPoint) {
  const WorldAtlasGraphic* graphic = view.Get();
  if (!graphic) return {};
  if (!camera) return graphic->Centre();
  SyncCamera201();
  return stageCamera.GroundPoint(ViewRect(), viewPoint, graphic->Centre());
}

void WorldAtlasScene::SyncCamera201() {
  if (!view.Get() || !camera) return;
  UpdateCamera();
}

// The caller has checked the camera. An unchanged size keeps the present target, so a new one is
// made just when the view or its scale gives another size.
void WorldAtlasScene::ResizeTarget() {
  const Rect rect = ViewRect();
  const WorldStagePicture::Size size = WorldStagePicture::Composed(rect.width, rect.height, PixelsPerUnit());
  if (target && target->Width() == size.width && target->Height() == size.height) return;
  // The new one is the camera's before the old one goes.
  target = std::make_shared<Engine::RenderTexture>(TextureName, size.width, size.height);
  camera->SetTargetTexture(target);
}

void WorldAtlasScene::UpdateCamera() {
  if (!view.Get() || !camera) return;
  // Comes first because the outlines' width below is worked out from the target's height.
  ResizeTarget();
  const WorldAtlasGraphic& graphic = *view.Get();
  const std::optional<WorldStageCamera> next =
      WorldStageCamera::Follow(ViewRect(), graphic.Centre(), graphic.Zoom(), OrbitDegrees);
  if (!next) return;  // a zoom that is no number keeps the last camera
  stageCamera = *next;
  Engine::SceneTransform& transform = Engine::SceneTransform::Ensure(camera->GetGameObject());
  transform.SetPosition(stageCamera.position);
  transform.SetRotation(stageCamera.rotation);
  camera->SetOrthographicSize(stageCamera.orthographicSize);
  // The scene camera gets a shape of 1 for a view without width, while stageCamera keeps the 0
  // that ProjectWorld handles.
  camera->SetAspect(stageCamera.aspect > 0 ? stageCamera.aspect : 1);

  // Below zoom 14 the outlines show, half a view unit wide but never under a pixel, so that the
  // software raster never drops them between pixel rows.
  const bool outlines = graphic.Zoom() < OutlineZoom;
  const float scale = std::max(0.1f, graphic.MapScale());
  const float pixelsPerCell =
      static_cast<float>(target->Height()) / (2 * std::max(stageCamera.orthographicSize, 0.0001f));
  // Half a view unit is turned into cells, then into picture pixels. With a scale of 3.9 and 11.7
  // pixels a cell it is 1.5 pixels; with 3.9 pixels a cell it would be 0.5 and is raised to 1.
  const float width = std::max(1.0f, 0.5f / scale * pixelsPerCell);
  for (Engine::LineRenderer* ring : rings) {
    ring->SetForceHidden(!outlines);
    ring->SetWidthPixels(width);
  }
}

void WorldAtlasScene::Start() { SetUp(); }

// Runs once, from Start or from the first Refresh, whichever comes sooner. The camera and the
// outlines must exist before UpdateCamera, which sets both, and the first picture is composed at
// the end, when the stage has its contents.
void WorldAtlasScene::SetUp() {
  if (setUp) return;
  setUp = true;
  Engine::GameObject* stage = Engine::GameObject::Create(RootName);
  Engine::SceneTransform::Ensure(*stage).SetLocalPosition({0, Elevation, 0});
  root = stage;

  Engine::GameObject* eye = Engine::GameObject::Create(CameraName, stage);
  Engine::SceneTransform::Ensure(*eye);
  camera = eye->AddComponent<Engine::Camera>();
  // The camera sees this layer alone, so the ground and the lines are put on it as they are made.
  camera->SetCullingMask(1u << Layer);
  camera->SetBackgroundColor(ClearColour);
  camera->SetClipPlanes(NearPlane, FarPlane);

  display = GetGameObject().GetComponent<Engine::UI::RawImage>();
  if (!display) display = GetGameObject().AddComponent<Engine::UI::RawImage>();
  display->SetRaycastTarget(false);

  CreateGround();
  CreateBoundaries();
  UpdateCamera();
  FullRefresh();
  Compose();
  // The stage is a separate root object and does not follow this one's state. If it is built while
  // this component is off, it has to be switched off here, because OnDisable had no stage to act
  // on earlier.
  if (!IsActiveAndEnabled()) stage->SetActive(false);
}

// Without a texture the ground is still drawn: the renderer receives NoTexture and bakes the warm
// light into the triangles' colours.
void WorldAtlasScene::CreateGround() {
  auto grid = std::make_shared<const WorldGroundGrid>(WorldGroundGrid::Create());
  const Engine::TextureId texture = GroundTextureId();
  if (texture == Engine::NoTexture)
    Engine::Log::Warning(std::string("[WorldAtlasScene] The ground texture '") + GroundTexture +
                         "' is missing; the ground is drawn in its daylight colours alone.");
  Engine::GameObject* surface = Engine::GameObject::Create("PlanetSurface", root.Get());
  Engine::SceneTransform::Ensure(*surface);
  auto* ground = surface->AddComponent<WorldGroundRenderer>();
  ground->SetLayer(Layer);
  ground->SetSortingOrder(0);
  ground->SetGround(std::move(grid), texture);
}

// The new object hangs under the stage's root and goes with it, so callers keep plain pointers to
// the line. The order places it over the ground, which has 0.
Engine::LineRenderer& WorldAtlasScene::MakeLine(const char* name, Engine::Color colour, int order) {
  Engine::GameObject* object = Engine::GameObject::Create(name, root.Get());
  Engine::SceneTransform::Ensure(*object);
  auto* line = object->AddComponent<Engine::LineRenderer>();
  line->SetLayer(Layer);
  line->SetSortingOrder(order);
  line->SetColor(colour);
  return *line;
}

void WorldAtlasScene::CreateBoundaries() {
  // Squares set in from the map's edge: 125 gives corners at 125 and 875, and 375 leaves a square
  // of 250 around the middle. The first corner is repeated at the end to close the outline.
  for (float d : {0.0f, 125.0f, 250.0f, 375.0f}) {
    Engine::LineRenderer& ring = MakeLine("Ring", RingColour, 1);
    std::vector<Vector3> points;
    for (Vector2 corner :
         {Vector2{d, d}, Vector2{1000 - d, d}, Vector2{1000 - d, 1000 - d}, Vector2{d, 1000 - d}, Vector2{d, d}})
      points.push_back(World(corner, 2) - Vector3{0, Elevation, 0});
    ring.SetPoints(std::move(points), false);
    rings.push_back(&ring);
  }
  selection = &MakeLine("Selected target", SelectionColour, 3);
  selection->MutablePoints().assign(49, Vector3{});
  // Hidden from the start, since its points all lie at zero until a target is shown.
  selection->SetForceHidden(true);
}

void WorldAtlasScene::LateUpdate() { Refresh(); }

// The order matters: the camera first, then the contents, and the picture last, so that it shows
// this frame's state. Calling it before Start sets the stage up.
void WorldAtlasScene::Refresh() {
  if (!setUp) SetUp();
  UpdateCamera();
  if (NeedsRefresh()) FullRefresh();
  UpdateMoving();
  Compose();
}

void WorldAtlasScene::UpdateMoving() {
  UpdateMarches();
  UpdateRoutes();
  UpdateSelection();
}

void WorldAtlasScene::Compose() {
  if (!camera || !target || !display) return;
  const WorldAtlasGraphic* graphic = view.Get();
  // Holds what the picture depends on. Changes on the stage itself are noticed through content
  // alone, so code that alters the stage must change that value or the old picture stays up.
  const Shown now{stageCamera, RenderTargetSize(), graphic && graphic->Zoom() < OutlineZoom,
                  rings.empty() ? 0.0f : rings.front()->WidthPixels(), content};
  if (composed && *composed == now && shown != Engine::NoTexture) return;
  composed = now;
  if (!target->Render(*camera)) return;
  ++compositions;
  Engine::UI::PixelTexture picture;
  picture.name = TextureName;
  picture.width = target->Width();
  picture.height = target->Height();
  picture.rgba = target->Pixels();
  picture.filter = Engine::TextureFilter::Nearest;
  picture.readable = false;
  const Engine::TextureId old = shown;
  // The new texture is registered and put on display before the old one is removed, so the image
  // does not refer to a removed texture in between.
  shown = Engine::UI::PixelTextures::Add(std::move(picture));
  display->SetTexture(shown, {static_cast<float>(target->Width()), static_cast<float>(target->Height())});
  if (old != Engine::NoTexture) Engine::UI::PixelTextures::Remove(old);
}

// The stage is looked up through its handle, and there is none yet when the component is first
// enabled before SetUp.
void WorldAtlasScene::OnEnable() {
  if (Engine::GameObject* stage = root.Get()) stage->SetActive(true);
}

void WorldAtlasScene::OnDisable() {
  if (Engine::GameObject* stage = root.Get()) stage->SetActive(false);
}

// The camera is switched off and lets go of its target before the stage is destroyed and the
// target released. Clearing the pointer makes later calls such as Project or Compose return early.
// The shown texture was registered by Compose, so it is removed here as well.
void WorldAtlasScene::OnDestroy() {
  if (camera) {
    camera->SetEnabled(false);
    camera->SetTargetTexture(nullptr);
  }
  camera = nullptr;
  if (Engine::GameObject* stage = root.Get()) Engine::Object::Destroy(stage);
  target.reset();
  if (shown != Engine::NoTexture) Engine::UI::PixelTextures::Remove(shown);
  shown = Engine::NoTexture;
}

}  // namespace QuarnHalvane::UI
