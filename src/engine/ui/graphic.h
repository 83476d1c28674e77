#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/math_types.h"
#include "engine/render/texture_id.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine {
class GameObject;
}

namespace Engine::UI {

class Canvas;
class RectTransform;

struct UIVertex {
  Vector2 position;  // in the graphic's rect transform's local space (origin at the pivot)
  Color color;
  Vector2 uv;
};

// A graphic's triangles: three vertex indices each.
struct UIMesh {
  std::vector<UIVertex> vertices;
  std::vector<uint32_t> indices;
};

// Builds a UIMesh: graphics fill it, mesh modifiers rewrite it.
class VertexHelper {
 public:
  void Clear();
  size_t VertexCount() const { return mesh.vertices.size(); }
  size_t IndexCount() const { return mesh.indices.size(); }
  void AddVert(const UIVertex& vertex) { mesh.vertices.push_back(vertex); }
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  // Four corners in order lower-left, upper-left, upper-right, lower-right; two triangles.
  void AddQuad(Rect position, Rect uv, Color color);
  UIMesh& Mesh() { return mesh; }
  const UIMesh& Mesh() const { return mesh; }

 private:
  UIMesh mesh;
};

// A component that rewrites its object's graphic's mesh after the graphic filled it; several
// run in component order.
class IMeshModifier {
 public:
  virtual void ModifyMesh(VertexHelper& vertices) = 0;

 protected:
  ~IMeshModifier() = default;
};

// The rectangle of a rect transform in screen pixels (origin lower-left, y up).
Rect ScreenRectOf(const RectTransform& rect);

// Something drawn in a rect transform: a mesh in the object's local space, a colour in its
// vertices, a texture, and a renderer colour that multiplies all of it (button tints fade
// there, so that the graphic's own colour stays as its builder set it).
class Graphic : public UIBehaviour {
 public:
  ~Graphic() override;

  Color GetColor() const { return color; }
  void SetColor(Color value);
  // Whether pointers hit it.
  bool RaycastTarget() const { return raycastTarget; }
  void SetRaycastTarget(bool value) { raycastTarget = value; }

  // The colour the renderer multiplies the mesh by.
  Color RendererColor() const { return rendererColor; }
  void SetRendererColor(Color value);
  // Fades the renderer colour to the target over the duration (unscaled time when
  // ignoreTimeScale, else scaled); alpha kept unless useAlpha. A duration of 0 sets it at once.
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
  bool IsFading() const { return fading; }

  // The renderer's texture drawn with the mesh (NoTexture: plain colour); graphics with a
  // texture of their own override it.
  virtual TextureId MainTexture() const { return NoTexture; }

  // The mesh, rebuilt (and run through the modifiers) when marked dirty.
  const UIMesh& Mesh();
  void SetVerticesDirty() { verticesDirty = true; }
  void SetAllDirty();
  bool VerticesDirty() const { return verticesDirty; }

  // The rect transform's rectangle with its corners snapped to whole screen pixels.
  Rect GetPixelAdjustedRect() const;
  // The root canvas the graphic draws on, or null.
  Canvas* GetCanvas() const;

  // Whether a screen point hits the graphic; the rectangle by default.
  virtual bool Raycast(Vector2 screenPoint) const;

  // Where on the screen the drawing would lie if it were built now, told from the mesh built
  // last without building it again (a pixel of snapping to spare); empty when that mesh may
  // not tell, as after a change of look or size. A masked list skips its hidden rows by it.
  virtual std::optional<Rect> KeptScreenBounds() const;

  // Live graphics, in the order they became so.
  static const std::vector<Graphic*>& LiveGraphics();

 protected:
  Graphic() = default;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Fills the mesh; the default is one quad over the rectangle in the graphic's colour.
  virtual void OnPopulateMesh(VertexHelper& vertices);

 private:
  void Unlist();
  static void CloseLiveList();

  Color color = Color::White();
  bool raycastTarget = true;
  Color rendererColor = Color::White();
  Color fadeFrom;
  Color fadeTo;
  float fadeDuration = 0;
  double fadeElapsed = 0;
  bool fadeUnscaled = true;
  bool fading = false;
  int64_t fadeStartFrame = 0;  // the fade counts from the frame after it began
  bool verticesDirty = true;
  bool listed = false;
  size_t liveSlot = 0;  // its place in the live list while listed
  Rect builtFor;
  // The unsnapped rectangle the mesh was built in and the mesh's bounds, local units.
  Rect builtInside;
  std::optional<Rect> builtBounds;
  VertexHelper helper;
};

}  // namespace Engine::UI
