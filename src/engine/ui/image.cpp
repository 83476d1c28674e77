#include "engine/ui/image.h"

#include <algorithm>
#include <array>

namespace Engine::UI {

namespace {

Rect Uv(const Sprite& sprite, float xMin, float yMin, float xMax, float yMax) {
  const Vector2 size = sprite.textureSize;
  if (!(size.x > 0) || !(size.y > 0)) return Rect(0, 0, 1, 1);  // an unsized texture: all of it
  return Rect::MinMaxRect(xMin / size.x, yMin / size.y, xMax / size.x, yMax / size.y);
}

Rect PreserveAspect(Rect rect, Vector2 spriteSize, Vector2 pivot) {
  if (spriteSize.x <= 0 || spriteSize.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
  const float spriteRatio = spriteSize.x / spriteSize.y;
  const float rectRatio = rect.width / rect.height;
  if (spriteRatio > rectRatio) {
    const float height = rect.width / spriteRatio;
    rect.y += (rect.height - height) * pivot.y;
    rect.height = height;
  } else {
    const float width = rect.height * spriteRatio;
    rect.x += (rect.width - width) * pivot.x;
    rect.width = width;
  }
  return rect;
}

// A sprite without a density counts as the reference one.
float UnitsPerPixel(const Sprite& sprite) {
  return sprite.pixelsPerUnit > 0 ? ReferencePixelsPerUnit / sprite.pixelsPerUnit : 1.0f;
}

}  // namespace

void FillSpriteMesh(VertexHelper& vertices, const SpriteMeshRequest& request) {
  const Sprite* sprite = request.sprite;
  Rect draw = request.drawRect;
  if (!sprite) {
    vertices.AddQuad(draw, Rect(0, 0, 1, 1), request.color);
    return;
  }
  const Rect outerUv = Uv(*sprite, sprite->rect.XMin(), sprite->rect.YMin(), sprite->rect.XMax(), sprite->rect.YMax());
  if (request.type == ImageType::Simple || sprite->border.IsZero()) {
    if (request.preserveAspect) {
      const Vector2 pivot{draw.width != 0 ? -draw.x / draw.width : 0.5f, draw.height != 0 ? -draw.y / draw.height : 0.5f};
      draw = PreserveAspect(draw, sprite->rect.Size(), pivot);
    }
    vertices.AddQuad(draw, outerUv, request.color);
    return;
  }

  // Border in canvas units, shrunk in proportion when the rectangle is smaller than the frame.
  const float unitsPerPixel = UnitsPerPixel(*sprite);
  SpriteBorder border{sprite->border.left * unitsPerPixel, sprite->border.bottom * unitsPerPixel,
                      sprite->border.right * unitsPerPixel, sprite->border.top * unitsPerPixel};
  const float frameWidth = border.left + border.right;
  if (frameWidth > draw.width && frameWidth > 0) {
    const float k = draw.width / frameWidth;
    border.left *= k;
    border.right *= k;
  }
  const float frameHeight = border.bottom + border.top;
  if (frameHeight > draw.height && frameHeight > 0) {
    const float k = draw.height / frameHeight;
    border.bottom *= k;
    border.top *= k;
  }

  const std::array<float, 4> xs{draw.XMin(), draw.XMin() + border.left, draw.XMax() - border.right, draw.XMax()};
  const std::array<float, 4> ys{draw.YMin(), draw.YMin() + border.bottom, draw.YMax() - border.top, draw.YMax()};
  const Rect& r = sprite->rect;
  const Rect innerUv = Uv(*sprite, r.XMin() + sprite->border.left, r.YMin() + sprite->border.bottom,
                          r.XMax() - sprite->border.right, r.YMax() - sprite->border.top);
  const std::array<float, 4> us{outerUv.XMin(), innerUv.XMin(), innerUv.XMax(), outerUv.XMax()};
  const std::array<float, 4> vs{outerUv.YMin(), innerUv.YMin(), innerUv.YMax(), outerUv.YMax()};
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) {
      if (!request.fillCenter && x == 1 && y == 1) continue;
      vertices.AddQuad(Rect::MinMaxRect(xs[x], ys[y], xs[x + 1], ys[y + 1]),
                       Rect::MinMaxRect(us[x], vs[y], us[x + 1], vs[y + 1]), request.color);
    }
}

void Image::SetSprite(std::shared_ptr<const Sprite> value) {
  if (sprite == value) return;
  sprite = std::move(value);
  SetAllDirty();
}

void Image::SetType(ImageType value) {
  if (type == value) return;
  type = value;
  SetAllDirty();
}

void Image::SetPreserveAspect(bool value) {
  if (preserveAspect == value) return;
  preserveAspect = value;
  SetVerticesDirty();
}

void Image::SetFillCenter(bool value) {
  if (fillCenter == value) return;
  fillCenter = value;
  SetVerticesDirty();
}

float Image::PreferredSize(int axis) const {
  if (!sprite) return 0;
  const float unitsPerPixel = UnitsPerPixel(*sprite);
  if (type == ImageType::Sliced && !sprite->border.IsZero()) {
    const SpriteBorder& b = sprite->border;
    return (axis == 0 ? b.left + b.right : b.bottom + b.top) * unitsPerPixel;
  }
  return sprite->rect.Size()[axis] * unitsPerPixel;
}

float Image::PreferredWidth() const { return PreferredSize(0); }
float Image::PreferredHeight() const { return PreferredSize(1); }

void Image::OnPopulateMesh(VertexHelper& vertices) {
  FillSpriteMesh(vertices, SpriteMeshRequest{sprite.get(), type, GetPixelAdjustedRect(), GetColor(),
                                             preserveAspect, fillCenter});
}

void RawImage::SetTexture(TextureRef value, Vector2 pixelSize) {
  if (texture == value && textureSize == pixelSize) return;
  texture = value;
  textureSize = pixelSize;
  SetAllDirty();
}

void RawImage::SetUvRect(Rect value) {
  if (uvRect == value) return;
  uvRect = value;
  SetAllDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& vertices) {
  vertices.AddQuad(GetPixelAdjustedRect(), uvRect, GetColor());
}

}  // namespace Engine::UI
