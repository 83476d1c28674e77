/*
 * Turns a sprite and a target rectangle into textured quads, either one stretched quad or a
 * nine-slice grid of up to nine. Pixel rectangles become UVs through the texture size, while
 * border pixels become canvas units through the pixels-per-unit ratio. Both append functions add
 * to the mesh they are given but overwrite its one texture, so sprites gathered in one mesh need
 * to share a texture.
 */
#include "engine/render/sprite_mesh.h"

#include <array>

namespace Engine {

namespace {

// Scales two opposite borders down together when they do not fit in `size`.
void FitBorders(float& low, float& high, float size) {
  // Borders 8 and 6 in a size of 7 get the factor 7 / 14 = 0.5 and become 4 and 3; a size of zero
  // or less turns both into 0.
  const float combined = low + high;
  if (combined <= size || combined <= 0) return;
  const float factor = size > 0 ? size / combined : 0;
  low *= factor;
  high *= factor;
}

}  // namespace

Rect Sprite::OuterUv() const {
  // Without a texture size there is nothing to divide by, so the UVs cover the whole texture.
  if (textureSize.x <= 0 || textureSize.y <= 0) return Rect(0, 0, 1, 1);
  return Rect::MinMaxRect(rect.XMin() / textureSize.x, rect.YMin() / textureSize.y, rect.XMax() / textureSize.x,
                          rect.YMax() / textureSize.y);
}

Rect PreserveAspectRect(Vector2 spriteSize, Rect target, Vector2 pivot) {
  if (spriteSize.x <= 0 || spriteSize.y <= 0 || target.width <= 0 || target.height <= 0) return target;
  const float spriteRatio = spriteSize.x / spriteSize.y;
  const float targetRatio = target.width / target.height;
  Rect fitted = target;
  // A sprite relatively wider than the target fills its width: 32 × 16 in 100 × 100 gets height
  // 50, and pivot.y 0.5 leaves 25 of the spare 50 below it.
  if (spriteRatio > targetRatio) {
    fitted.height = target.width / spriteRatio;
    fitted.y = target.y + (target.height - fitted.height) * pivot.y;
  } else {
    fitted.width = target.height * spriteRatio;
    fitted.x = target.x + (target.width - fitted.width) * pivot.x;
  }
  return fitted;
}

void AppendSimpleSpriteMesh(Mesh& mesh, const Sprite* sprite, Rect target, Color color, bool preserveAspect,
                            Vector2 pivot) {
  if (!sprite) {
    mesh.texture = NoTexture;
    mesh.AddQuad(target, Rect(0, 0, 1, 1), color);
    return;
  }
  mesh.texture = sprite->texture;
  const Rect drawn = preserveAspect ? PreserveAspectRect(sprite->rect.Size(), target, pivot) : target;
  mesh.AddQuad(drawn, sprite->OuterUv(), color);
}

void AppendSlicedSpriteMesh(Mesh& mesh, const Sprite& sprite, Rect target, Color color,
                            const SlicedSpriteOptions& options) {
  if (sprite.border.IsZero()) {
    AppendSimpleSpriteMesh(mesh, &sprite, target, color);
    return;
  }
  mesh.texture = sprite.texture;
  // 200 pixels per unit against a reference of 100 gives 2, so an 8-pixel border becomes 4 units
  // wide.
  const float pixelsPerCanvasUnit =
      sprite.pixelsPerUnit / options.referencePixelsPerUnit * options.pixelsPerUnitMultiplier;
  const float unitsPerPixel = pixelsPerCanvasUnit > 0 ? 1 / pixelsPerCanvasUnit : 1;
  float left = sprite.border.left * unitsPerPixel;
  float right = sprite.border.right * unitsPerPixel;
  float bottom = sprite.border.bottom * unitsPerPixel;
  float top = sprite.border.top * unitsPerPixel;
  FitBorders(left, right, target.width);
  FitBorders(bottom, top, target.height);

  const std::array<float, 4> xs{target.XMin(), target.XMin() + left, target.XMax() - right, target.XMax()};
  const std::array<float, 4> ys{target.YMin(), target.YMin() + bottom, target.YMax() - top, target.YMax()};
  const Rect outer = sprite.OuterUv();
  const float texelU = sprite.textureSize.x > 0 ? 1 / sprite.textureSize.x : 0;
  const float texelV = sprite.textureSize.y > 0 ? 1 / sprite.textureSize.y : 0;
  // UVs keep the full borders even where FitBorders shrank the drawn ones, so a squeezed corner
  // still shows its whole picture.
  const std::array<float, 4> us{outer.XMin(), outer.XMin() + sprite.border.left * texelU,
                                outer.XMax() - sprite.border.right * texelU, outer.XMax()};
  const std::array<float, 4> vs{outer.YMin(), outer.YMin() + sprite.border.bottom * texelV,
                                outer.YMax() - sprite.border.top * texelV, outer.YMax()};
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 3; ++row) {
      if (column == 1 && row == 1 && !options.fillCenter) continue;
      const Rect cell = Rect::MinMaxRect(xs[column], ys[row], xs[column + 1], ys[row + 1]);
      // Borders that meet leave a middle column or row of no size, which adds no quad.
      if (cell.width <= 0 || cell.height <= 0) continue;
      mesh.AddQuad(cell, Rect::MinMaxRect(us[column], vs[row], us[column + 1], vs[row + 1]), color);
    }
  }
}

}  // namespace Engine
