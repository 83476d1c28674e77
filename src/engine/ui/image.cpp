/*
 * Turns a sprite or a texture into the vertices of a UI graphic and reports the size layout should
 * prefer for it. Setters store a changed value and mark the graphic dirty; the geometry comes
 * later, in OnPopulateMesh, from the pixel-adjusted rectangle. Image fills a render mesh and
 * copies it over, while RawImage adds its quad directly. A setter whose value can affect the
 * preferred size calls SetAllDirty; one that alters only geometry calls SetVerticesDirty.
 */
#include "engine/ui/image.h"

namespace Engine::UI {

namespace {

// A sprite without a density counts as the reference one.
float UnitsPerPixel(const Sprite& sprite) {
  // At 200 pixels per unit a sprite pixel covers 100 / 200 = 0.5 units, at 50 it covers 2.
  return sprite.pixelsPerUnit > 0 ? ReferencePixelsPerUnit / sprite.pixelsPerUnit : 1.0f;
}

// Copies a render mesh (built in the graphic's local space) into the graphic's vertices.
void AppendTo(VertexHelper& vertices, const Engine::Mesh& mesh) {
  // Read before any vertex is added: the mesh's indices count from its own first vertex and are
  // shifted past those already in the helper.
  const auto base = static_cast<uint32_t>(vertices.VertexCount());
  for (const Vertex& vertex : mesh.vertices) vertices.AddVert({vertex.position, vertex.color, vertex.uv});
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
    vertices.AddTriangle(base + static_cast<uint32_t>(mesh.indices[i]),
                         base + static_cast<uint32_t>(mesh.indices[i + 1]),
                         base + static_cast<uint32_t>(mesh.indices[i + 2]));
}

}  // namespace

void Image::SetSprite(std::shared_ptr<const Sprite> value) {
  // Compares pointers, so setting the same sprite object again rebuilds nothing, even if its
  // contents differ by now.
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
  // Must match the test in OnPopulateMesh, or the preferred size would belong to another way of
  // drawing. Borders of 9 and 9 at density 50 give 18 * 2 = 36.
  if (type == ImageType::Sliced && !sprite->border.IsZero()) {
    const SpriteBorder& b = sprite->border;
    return (axis == 0 ? b.left + b.right : b.bottom + b.top) * unitsPerPixel;
  }
  return sprite->rect.Size()[axis] * unitsPerPixel;
}

float Image::PreferredWidth() const { return PreferredSize(0); }
float Image::PreferredHeight() const { return PreferredSize(1); }

void Image::OnPopulateMesh(VertexHelper& vertices) {
  const Rect draw = GetPixelAdjustedRect();
  Engine::Mesh mesh;
  if (sprite && type == ImageType::Sliced && !sprite->border.IsZero()) {
    SlicedSpriteOptions options;
    options.referencePixelsPerUnit = ReferencePixelsPerUnit;
    options.fillCenter = fillCenter;
    AppendSlicedSpriteMesh(mesh, *sprite, draw, GetColor(), options);
  } else {
    // Kept where the pivot is, as the rectangle shrinks around it.
    const Vector2 pivot{draw.width != 0 ? -draw.x / draw.width : 0.5f, draw.height != 0 ? -draw.y / draw.height : 0.5f};
    // A missing sprite also comes here, as null. A rectangle from x = -100 with width 200 gives a
    // pivot of 0.5; an empty side uses 0.5 to avoid dividing by zero.
    AppendSimpleSpriteMesh(mesh, sprite.get(), draw, GetColor(), preserveAspect, pivot);
  }
  AppendTo(vertices, mesh);
}

void RawImage::SetTexture(TextureId value, Vector2 pixelSize) {
  // The size counts as a change of its own, since the preferred size is computed from it.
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

void RawImage::OnPopulateMesh(VertexHelper& vertices) { vertices.AddQuad(GetPixelAdjustedRect(), uvRect, GetColor()); }

}  // namespace Engine::UI
