/*
 * Turns scene objects into coloured, textured triangles in a camera's screen pixels, ready for a
 * raster to fill. Enabling a renderer puts it on one shared list and disabling takes it off, so
 * whoever walks that list sees just the enabled ones. Each kind carries its local points through
 * its object's transform and then the camera, and appends vertices and indices to a mesh that may
 * already hold other triangles. The same local points, stopped at scene space, give the bounding
 * box, and the light level shades the tint on the way out.
 */
#include "engine/scene3d/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/scene_transform.h"

namespace Engine {

namespace {

// Created on first use, so it exists before the first renderer registers. The pointers don't own
// their renderers.
std::vector<SceneRenderer*>& LiveList() {
  static std::vector<SceneRenderer*> live;
  return live;
}

// Depth is dropped here: ordering relies on SortPoint instead.
Vector2 ToScreen(const Camera& camera, const GameObject& object, Vector3 local) {
  const Vector3 screen = camera.WorldToScreenPoint(SceneTransform::TransformPoint(&object, local));
  return {screen.x, screen.y};
}

// The four corners must have been appended in order around the quad, since both triangles share
// the diagonal from the first to the third. With first = 8 the indices are 8, 9, 10 and 8, 10, 11.
void AppendQuadIndices(Mesh& into, int first) {
  for (int offset : {0, 1, 2, 0, 2, 3}) into.indices.push_back(first + offset);
}

// The box of local points carried into scene space; none without points.
template <typename Points>
std::optional<Bounds> BoundsOf(const GameObject& object, const Points& points) {
  // Starting from the first point, not from an empty box at zero, keeps the scene's origin out of
  // the result.
  std::optional<Bounds> box;
  for (const Vector3& local : points) {
    const Vector3 world = SceneTransform::TransformPoint(&object, local);
    if (!box)
      box = Bounds{world, {}};
    else
      box->Encapsulate(world);
  }
  return box;
}

}  // namespace

void SceneRenderer::SetLightLevel(float value) {
  // NaN is tested first because std::clamp would hand it back unchanged.
  lightLevel = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

Color SceneRenderer::DrawnColor() const {
  if (lightLevel >= 1) return color;
  // Dark is a shade, not black: an unlit building still reads as a building.
  const float shade = 0.4f + 0.6f * lightLevel;
  // At light level 0.5 the shade is 0.7, so a red of 0.8 is drawn as 0.56. Alpha stays as it is,
  // so dimming never makes a renderer more see-through.
  return {color.r * shade, color.g * shade, color.b * shade, color.a};
}

// This is the list itself, not a copy: enabling or disabling a renderer while looping over it can
// invalidate the loop's iterators.
const std::vector<SceneRenderer*>& SceneRenderer::Live() { return LiveList(); }

void SceneRenderer::OnEnable() { LiveList().push_back(this); }

// The others keep their order, and a renderer that isn't listed changes nothing.
void SceneRenderer::OnDisable() { std::erase(LiveList(), this); }

Vector3 SceneRenderer::SortPoint() const { return SceneTransform::TransformPoint(&GetGameObject(), {}); }

Vector3 SpriteRenderer::BoundsMin() const {
  const Vector3 size = BoundsSize();
  // A 2 by 3 picture with pivot (0.5, 0) starts at (-1, 0), its bottom edge on the object's
  // origin.
  return {-pivot.x * size.x, -pivot.y * size.y, 0};
}

Vector3 SpriteRenderer::BoundsSize() const {
  // Written as a negated test so that NaN is refused along with zero and negative scales, before
  // the division.
  if (!sprite || !(sprite->pixelsPerUnit > 0)) return {};
  return {sprite->rect.width / sprite->pixelsPerUnit, sprite->rect.height / sprite->pixelsPerUnit, 0};
}

Vector3 SpriteRenderer::SortPoint() const {
  // The foot of the picture, where it meets the ground, orders it among its neighbours.
  const Vector3 min = BoundsMin();
  // The middle of the bottom edge, wherever the pivot lies: a 2 by 3 picture with pivot (0, 0)
  // sorts by local (1, 0, 0).
  return SceneTransform::TransformPoint(&GetGameObject(), {min.x + BoundsSize().x * 0.5f, min.y, 0});
}

void SpriteRenderer::AppendTriangles(const Camera& camera, Mesh& into) const {
  if (!sprite) return;
  const Vector3 min = BoundsMin();
  const Vector3 size = BoundsSize();
  const Rect uv = sprite->OuterUv();
  const Color tint = DrawnColor();
  const int first = static_cast<int>(into.vertices.size());
  const GameObject& object = GetGameObject();
  // Lower left, lower right, upper right, upper left: the test below, the snapped corners and the
  // UVs all count on this order.
  Vector2 corners[4] = {ToScreen(camera, object, min), ToScreen(camera, object, {min.x + size.x, min.y, 0}),
                        ToScreen(camera, object, {min.x + size.x, min.y + size.y, 0}),
                        ToScreen(camera, object, {min.x, min.y + size.y, 0})};
  // A picture facing the camera lands on an upright rectangle; made exact, the renderer copies
  // it as a rectangle instead of filling two triangles pixel by pixel.
  const auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
  if (near(corners[0].y, corners[1].y) && near(corners[2].y, corners[3].y) && near(corners[0].x, corners[3].x) &&
      near(corners[1].x, corners[2].x)) {
    // Each side is rounded by itself, so left 10.3 and right 42.6 become 10 and 43. A turned or
    // slanted picture fails the test above and keeps its fractional corners.
    const Rect box = Rect::MinMaxRect(std::round(corners[0].x), std::round(corners[0].y), std::round(corners[2].x),
                                      std::round(corners[2].y));
    corners[0] = {box.XMin(), box.YMin()};
    corners[1] = {box.XMax(), box.YMin()};
    corners[2] = {box.XMax(), box.YMax()};
    corners[3] = {box.XMin(), box.YMax()};
  }
  into.vertices.push_back({corners[0], tint, {uv.XMin(), uv.YMin()}});
  into.vertices.push_back({corners[1], tint, {uv.XMax(), uv.YMin()}});
  into.vertices.push_back({corners[2], tint, {uv.XMax(), uv.YMax()}});
  into.vertices.push_back({corners[3], tint, {uv.XMin(), uv.YMax()}});
  AppendQuadIndices(into, first);
}

TextureId SpriteRenderer::Texture() const { return sprite ? sprite->texture : NoTexture; }

std::optional<Bounds> SpriteRenderer::WorldBounds() const {
  if (!sprite) return std::nullopt;
  const Vector3 min = BoundsMin();
  const Vector3 size = BoundsSize();
  const std::array<Vector3, 4> corners{min, Vector3{min.x + size.x, min.y, 0},
                                       Vector3{min.x + size.x, min.y + size.y, 0}, Vector3{min.x, min.y + size.y, 0}};
  return BoundsOf(GetGameObject(), corners);
}

void SimpleMesh::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color) {
  const int first = static_cast<int>(vertices.size());
  vertices.push_back({a, color, {0, 0}});
  vertices.push_back({b, color, {1, 0}});
  vertices.push_back({c, color, {1, 1}});
  vertices.push_back({d, color, {0, 1}});
  for (int offset : {0, 1, 2, 0, 2, 3}) indices.push_back(first + offset);
}

void MeshRenderer::AppendTriangles(const Camera& camera, Mesh& into) const {
  if (!mesh) return;
  // Taken before anything is appended, because the mesh's own indices count from 0 and must be
  // shifted past the vertices already there.
  const int first = static_cast<int>(into.vertices.size());
  const Color tint = DrawnColor();
  const GameObject& object = GetGameObject();
  for (const SimpleMesh::Vertex& vertex : mesh->vertices)
    into.vertices.push_back({ToScreen(camera, object, vertex.position), vertex.color * tint, vertex.uv});
  const int count = static_cast<int>(mesh->vertices.size());
  for (int index : mesh->indices)
    if (index >= 0 && index < count) into.indices.push_back(first + index);
  // A stray index would misalign every later triangle: keep whole triangles only.
  into.indices.resize(into.indices.size() - (into.indices.size() % 3));
}

TextureId MeshRenderer::Texture() const { return mesh ? mesh->texture : NoTexture; }

std::optional<Bounds> MeshRenderer::WorldBounds() const {
  if (!mesh) return std::nullopt;
  std::optional<Bounds> box;
  const GameObject& object = GetGameObject();
  for (const SimpleMesh::Vertex& vertex : mesh->vertices) {
    const Vector3 world = SceneTransform::TransformPoint(&object, vertex.position);
    if (!box)
      box = Bounds{world, {}};
    else
      box->Encapsulate(world);
  }
  return box;
}

std::optional<Bounds> LineRenderer::WorldBounds() const { return BoundsOf(GetGameObject(), points); }

// Width is added after projection, so a line stays as thick far away as close by. Each segment
// gets its own quads, with nothing added to join them at corners.
void LineRenderer::AppendTriangles(const Camera& camera, Mesh& into) const {
  const size_t count = points.size();
  if (count < 2) return;
  const GameObject& object = GetGameObject();
  const Color tint = DrawnColor();
  const float half = widthPixels * 0.5f;
  // Three points make two segments when open and three when looped, the last running from point 2
  // back to point 0 through the modulo.
  const size_t segments = loop ? count : count - 1;
  // A list of another length is ignored as a whole, which also keeps the colour lookups below in
  // range.
  const bool graded = pointColors.size() == count;
  for (size_t i = 0; i < segments; ++i) {
    const Vector2 a = ToScreen(camera, object, points[i]);
    const Vector2 b = ToScreen(camera, object, points[(i + 1) % count]);
    const Vector2 along = b - a;
    const float length = std::sqrt(along.x * along.x + along.y * along.y);
    // Points that land on the same pixel position have no direction, and the division below would
    // fail; NaN lengths are skipped too.
    if (!(length > 0)) continue;
    // The segment turned a quarter and scaled to half the width: from (0, 0) to (10, 0) at width 2
    // it is (0, 1), so the quad spans y from -1 to 1.
    const Vector2 side = Vector2(-along.y, along.x) * (half / length);
    // A triangle takes one colour, so a segment between two colours is drawn in steps.
    const Color from = graded ? pointColors[i] : Color::White();
    const Color to = graded ? pointColors[(i + 1) % count] : Color::White();
    const int steps = graded && !(from == to) ? 8 : 1;
    for (int k = 0; k < steps; ++k) {
      const float t0 = static_cast<float>(k) / static_cast<float>(steps);
      const float t1 = static_cast<float>(k + 1) / static_cast<float>(steps);
      // Each step takes the colour at its middle: with eight steps the first is mixed at 0.0625
      // and the last at 0.9375.
      const Color colour = tint * Color::Lerp(from, to, (t0 + t1) * 0.5f);
      const Vector2 p0 = a + along * t0, p1 = a + along * t1;
      const int first = static_cast<int>(into.vertices.size());
      into.vertices.push_back({p0 - side, colour, {}});
      into.vertices.push_back({p1 - side, colour, {}});
      into.vertices.push_back({p1 + side, colour, {}});
      into.vertices.push_back({p0 + side, colour, {}});
      AppendQuadIndices(into, first);
    }
  }
}

}  // namespace Engine
