#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/math_types.h"
#include "engine/render/sprite_mesh.h"
#include "engine/scene3d/space_math.h"

namespace Engine {

class Camera;
class ScenePass;

// Something drawn in the scene by a camera, under the UI's canvases. Two flags decide whether
// it is drawn: the behaviour's enabled flag (with its object active) and ForceHidden, which a
// feature sets to hide a renderer without touching the flag its owner keeps.
class SceneRenderer : public Behaviour {
 public:
  bool ForceHidden() const { return forceHidden; }
  void SetForceHidden(bool value) { forceHidden = value; }
  // Live (enabled, awake, active in the hierarchy) and not force-hidden.
  bool IsVisible() const { return IsActiveAndEnabled() && !forceHidden && !IsDestroyPendingInHierarchy(); }

  Color GetColor() const { return color; }
  void SetColor(Color value) { color = value; }
  // How lit it is drawn: 1 as drawn, 0.5 dimmed, 0 dark (still seen); clamped to 0 .. 1, and
  // a value that is not a number counts as 0.
  float LightLevel() const { return lightLevel; }
  void SetLightLevel(float value);

  // The box in scene space holding everything it draws, or none when it draws nothing.
  virtual std::optional<Bounds> WorldBounds() const = 0;

  // The render layer (0 .. 31) a camera's culling mask picks it by; out-of-range values clamp.
  static constexpr int LayerCount = 32;
  int Layer() const { return layer; }
  void SetLayer(int value) { layer = value < 0 ? 0 : (value >= LayerCount ? LayerCount - 1 : value); }

  // Lower orders are drawn first; within an order, the farther from the camera first.
  int SortingOrder() const { return sortingOrder; }
  void SetSortingOrder(int value) { sortingOrder = value; }

  // The scene point whose depth orders this renderer among others of its order.
  virtual Vector3 SortPoint() const;
  // Appends the renderer's triangles in the camera's screen pixels.
  virtual void AppendTriangles(const Camera& camera, Mesh& into) const = 0;
  // The texture its triangles are drawn with (a pixel texture or the renderer's own).
  virtual TextureId Texture() const { return NoTexture; }
  // True when its triangles tile a surface (a terrain's grid), which the raster fills by its
  // faster surface rule (SceneRaster::DrawSurface).
  virtual bool TilesSurface() const { return false; }
  // True when AppendTriangles only reads what no one writes while a frame is composed, so that
  // several renderers' triangles may be gathered at once on the frame's helper threads.
  virtual bool AppendsConcurrently() const { return false; }

  // Every live renderer, in the order they went live.
  static const std::vector<SceneRenderer*>& Live();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // The colour its triangles are tinted with: its own, shaded by the light level.
  Color DrawnColor() const;

 private:
  bool forceHidden = false;
  float lightLevel = 1;
  Color color = Color::White();
  int sortingOrder = 0;
  int layer = 0;
};

// A picture standing in the scene: the sprite's rectangle in its object's x/y plane, pivot
// (0..1 of the rectangle) at the object's origin, SpritePixelsPerUnit pixels to a unit.
class SpriteRenderer final : public SceneRenderer {
 public:
  const std::shared_ptr<const Sprite>& GetSprite() const { return sprite; }
  void SetSprite(std::shared_ptr<const Sprite> value) { sprite = std::move(value); }
  Vector2 Pivot() const { return pivot; }
  void SetPivot(Vector2 value) { pivot = value; }

  // The picture's rectangle in the object's local plane (z 0); zero without a sprite.
  Vector3 BoundsMin() const;
  Vector3 BoundsSize() const;

  Vector3 SortPoint() const override;
  void AppendTriangles(const Camera& camera, Mesh& into) const override;
  bool AppendsConcurrently() const override { return true; }
  TextureId Texture() const override;
  std::optional<Bounds> WorldBounds() const override;

 private:
  std::shared_ptr<const Sprite> sprite;
  Vector2 pivot{0.5f, 0.5f};
};

// Triangles in the object's local space, each vertex with a colour and a UV.
struct SimpleMesh {
  struct Vertex {
    Vector3 position;
    Color color = Color::White();
    Vector2 uv;
  };
  std::vector<Vertex> vertices;
  std::vector<int> indices;  // three per triangle; triangles are drawn in this order
  TextureId texture = NoTexture;

  // A flat quad from four corners in order, one colour, UVs (0,0) (1,0) (1,1) (0,1).
  void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color);
};

class MeshRenderer final : public SceneRenderer {
 public:
  const std::shared_ptr<const SimpleMesh>& GetMesh() const { return mesh; }
  void SetMesh(std::shared_ptr<const SimpleMesh> value) { mesh = std::move(value); }

  void AppendTriangles(const Camera& camera, Mesh& into) const override;
  bool AppendsConcurrently() const override { return true; }
  TextureId Texture() const override;
  std::optional<Bounds> WorldBounds() const override;

 private:
  std::shared_ptr<const SimpleMesh> mesh;
};

// A line through points in the object's local space, a fixed number of screen pixels wide.
class LineRenderer final : public SceneRenderer {
 public:
  void SetPoints(std::vector<Vector3> value, bool closedLoop) {
    points = std::move(value);
    loop = closedLoop;
  }
  const std::vector<Vector3>& Points() const { return points; }
  // To move the points in place, without a new list (an open line keeps its count).
  std::vector<Vector3>& MutablePoints() { return points; }
  // A colour per point, tinting the line from one point's colour to the next; ignored unless
  // there is one for every point.
  void SetPointColors(std::vector<Color> value) { pointColors = std::move(value); }
  const std::vector<Color>& PointColors() const { return pointColors; }
  std::vector<Color>& MutablePointColors() { return pointColors; }
  float WidthPixels() const { return widthPixels; }
  void SetWidthPixels(float value) { widthPixels = value; }

  void AppendTriangles(const Camera& camera, Mesh& into) const override;
  bool AppendsConcurrently() const override { return true; }
  // The points themselves; the line's width is in pixels, not scene units.
  std::optional<Bounds> WorldBounds() const override;

 private:
  std::vector<Vector3> points;
  std::vector<Color> pointColors;
  bool loop = false;
  float widthPixels = 2;
};

}  // namespace Engine
