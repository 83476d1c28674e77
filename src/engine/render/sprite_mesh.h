#pragma once

#include "engine/math/math_types.h"
#include "engine/render/renderer.h"

namespace Engine {

// Nine-slice borders of a sprite in texture pixels.
struct SpriteBorder {
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;
  constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

// A picture at run time: a rectangle of a texture (pixels from the texture's lower-left
// corner), its nine-slice border and how many of its pixels make one unit.
struct Sprite {
  TextureId texture = NoTexture;
  Vector2 textureSize;  // of the whole texture, in pixels
  Rect rect;
  SpriteBorder border;
  float pixelsPerUnit = 100;

  // The sprite's rectangle in UVs of its texture.
  Rect OuterUv() const;
};

struct SlicedSpriteOptions {
  // Sprite pixels per canvas unit are pixelsPerUnit / referencePixelsPerUnit ×
  // pixelsPerUnitMultiplier; borders in canvas units follow from that.
  float referencePixelsPerUnit = 100;
  float pixelsPerUnitMultiplier = 1;
  bool fillCenter = true;
};

// The largest rectangle of the sprite's aspect inside `target`, placed by `pivot` (0..1 on
// each axis: 0.5, 0.5 centres it).
Rect PreserveAspectRect(Vector2 spriteSize, Rect target, Vector2 pivot);

// Triangles for a sprite stretched over `target` (positions in the target's units, y up),
// tinted by `color`. Without a sprite the quad is plain colour. Sets the mesh's texture.
void AppendSimpleSpriteMesh(Mesh& mesh, const Sprite* sprite, Rect target, Color color, bool preserveAspect = false,
                            Vector2 pivot = Vector2(0.5f, 0.5f));

// Nine-patch triangles: corners keep their border size, edges stretch along one axis and the
// centre along both. When the target is smaller than two opposite borders together, both
// shrink in proportion so they meet without overlapping. A sprite without borders draws simple.
void AppendSlicedSpriteMesh(Mesh& mesh, const Sprite& sprite, Rect target, Color color,
                            const SlicedSpriteOptions& options = {});

}  // namespace Engine
