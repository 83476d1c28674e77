#include "engine/render/text_mesh.h"

#include <cmath>
#include <initializer_list>

#include "engine/render/glyph_atlas.h"

namespace Engine {

namespace {

void PrependCopies(Mesh& mesh, std::initializer_list<Vector2> offsets, Color effectColor, bool useGraphicAlpha) {
  const std::vector<Vertex> original = mesh.vertices;
  const std::vector<int> originalIndices = mesh.indices;
  mesh.vertices.clear();
  mesh.indices.clear();
  int base = 0;
  auto append = [&](Vector2 offset, bool copy) {
    for (const Vertex& vertex : original) {
      Vertex moved = vertex;
      moved.position += offset;
      if (copy) {
        moved.color = effectColor;
        if (useGraphicAlpha) moved.color.a *= vertex.color.a;
      }
      mesh.vertices.push_back(moved);
    }
    for (int index : originalIndices) mesh.indices.push_back(base + index);
    base += static_cast<int>(original.size());
  };
  for (Vector2 offset : offsets) append(offset, true);
  append(Vector2::Zero(), false);
}

}  // namespace

void AppendTextMeshes(std::vector<Mesh>& meshes, const TextLayoutResult& layout, GlyphAtlas& atlas,
                      float scaleFactor) {
  const float scale = scaleFactor > 0 ? scaleFactor : 1;
  for (const PositionedGlyph& glyph : layout.glyphs) {
    const AtlasGlyph* found = atlas.Find(glyph.codePoint, glyph.pixelSize, glyph.style);
    if (!found) continue;
    Mesh* mesh = nullptr;
    for (Mesh& candidate : meshes)
      if (candidate.texture == found->texture) mesh = &candidate;
    if (!mesh) {
      meshes.emplace_back();
      mesh = &meshes.back();
      mesh->texture = found->texture;
    }
    const float width = found->size.x / scale;
    const float height = found->size.y / scale;
    // Glyph corners on whole screen pixels keep linear filtering from blurring the strokes.
    const float left = std::round(glyph.origin.x * scale + found->left) / scale;
    const float top = std::round(glyph.origin.y * scale + found->top) / scale;
    mesh->AddQuad(Rect(left, top - height, width, height), found->uv, glyph.color);
  }
}

void ApplyShadow(Mesh& mesh, Vector2 distance, Color effectColor, bool useGraphicAlpha) {
  PrependCopies(mesh, {distance}, effectColor, useGraphicAlpha);
}

void ApplyOutline(Mesh& mesh, Vector2 distance, Color effectColor, bool useGraphicAlpha) {
  PrependCopies(mesh,
                {Vector2(distance.x, distance.y), Vector2(distance.x, -distance.y), Vector2(-distance.x, distance.y),
                 Vector2(-distance.x, -distance.y)},
                effectColor, useGraphicAlpha);
}

}  // namespace Engine
