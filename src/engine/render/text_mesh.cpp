/*
 * Turns laid-out glyphs into textured quads and puts shadow or outline copies beneath them.
 * AppendTextMeshes looks each glyph up in the atlas and adds its quad to the mesh of the matching
 * texture. The effects then work on finished meshes through one shared copying routine. Drawing
 * order is carried by index order within a mesh and by mesh order within a vector, so copies come
 * first in both.
 */
#include "engine/render/text_mesh.h"

#include <array>
#include <cmath>
#include <span>

#include "engine/render/glyph_atlas.h"

namespace Engine {

namespace {

// Appends copies of `original` moved by each offset, in the effect colour.
void AppendCopies(Mesh& into, const Mesh& original, std::span<const Vector2> offsets, Color effectColor,
                  bool useGraphicAlpha) {
  for (Vector2 offset : offsets) {
    // Indices count from the start of the target mesh, so each copy is shifted by the vertices
    // already there: the second copy of a quad uses 4 to 7.
    const int base = static_cast<int>(into.vertices.size());
    for (const Vertex& vertex : original.vertices) {
      Vertex moved = vertex;
      moved.position += offset;
      moved.color = effectColor;
      // Multiplied per vertex, so half-transparent text (0.5) with an effect alpha of 0.8 gets a
      // shadow of 0.4.
      if (useGraphicAlpha) moved.color.a *= vertex.color.a;
      into.vertices.push_back(moved);
    }
    for (int index : original.indices) into.indices.push_back(base + index);
  }
}

void PrependCopies(Mesh& mesh, std::span<const Vector2> offsets, Color effectColor, bool useGraphicAlpha) {
  // Built apart from the mesh, because the copies are read from its vertices and must precede
  // them.
  Mesh result;
  result.texture = mesh.texture;
  AppendCopies(result, mesh, offsets, effectColor, useGraphicAlpha);
  // The originals follow all copies, so their indices move too: after four copies of one quad they
  // start at 16.
  const int base = static_cast<int>(result.vertices.size());
  result.vertices.insert(result.vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
  for (int index : mesh.indices) result.indices.push_back(base + index);
  mesh = std::move(result);
}

void PrependCopies(std::vector<Mesh>& meshes, std::span<const Vector2> offsets, Color effectColor,
                   bool useGraphicAlpha) {
  std::vector<Mesh> result;
  result.reserve(meshes.size() * 2);
  for (const Mesh& mesh : meshes) {
    Mesh copies;
    copies.texture = mesh.texture;
    AppendCopies(copies, mesh, offsets, effectColor, useGraphicAlpha);
    result.push_back(std::move(copies));
  }
  // The originals may be moved only now, after the loop above has read them all.
  for (Mesh& mesh : meshes) result.push_back(std::move(mesh));
  meshes = std::move(result);
}

// The four diagonal corners; for (1, 2) they are (1, 2), (1, −2), (−1, 2) and (−1, −2).
std::array<Vector2, 4> OutlineOffsets(Vector2 d) {
  return {Vector2(d.x, d.y), Vector2(d.x, -d.y), Vector2(-d.x, d.y), Vector2(-d.x, -d.y)};
}

}  // namespace

void AppendTextMeshes(std::vector<Mesh>& meshes, const TextLayoutResult& layout, GlyphAtlas& atlas, float scaleFactor) {
  // A scale of zero or less counts as 1, which keeps the divisions below valid.
  const float scale = scaleFactor > 0 ? scaleFactor : 1;
  for (const PositionedGlyph& glyph : layout.glyphs) {
    const AtlasGlyph* found = atlas.Find(glyph.codePoint, glyph.pixelSize, glyph.style);
    // A glyph the atlas does not return is left out; the others keep their positions, which the
    // layout has already fixed.
    if (!found) continue;
    // Searched anew for each glyph, since adding a mesh can move the vector's storage. With
    // several meshes of one texture the last one is taken.
    Mesh* mesh = nullptr;
    for (Mesh& candidate : meshes)
      if (candidate.texture == found->texture) mesh = &candidate;
    if (!mesh) {
      meshes.emplace_back();
      mesh = &meshes.back();
      mesh->texture = found->texture;
      // Room for every glyph at once: most texts draw from one page.
      mesh->vertices.reserve(layout.glyphs.size() * 4);
      mesh->indices.reserve(layout.glyphs.size() * 6);
    }
    const float width = found->size.x / scale;
    const float height = found->size.y / scale;
    // Glyph corners on whole screen pixels keep linear filtering from blurring the strokes.
    const float left = std::round(glyph.origin.x * scale + found->left) / scale;
    // With scale 2, an origin at 10.3 and a top offset of 16, this rounds 36.6 to 37 pixels, or
    // 18.5 canvas units.
    const float top = std::round(glyph.origin.y * scale + found->top) / scale;
    mesh->AddQuad(Rect(left, top - height, width, height), found->uv, glyph.color);
  }
}

void ApplyShadow(Mesh& mesh, Vector2 distance, Color effectColor, bool useGraphicAlpha) {
  // The span views the by-value parameter itself, which lasts for the whole call.
  PrependCopies(mesh, std::span<const Vector2>(&distance, 1), effectColor, useGraphicAlpha);
}

void ApplyOutline(Mesh& mesh, Vector2 distance, Color effectColor, bool useGraphicAlpha) {
  PrependCopies(mesh, OutlineOffsets(distance), effectColor, useGraphicAlpha);
}

void ApplyShadow(std::vector<Mesh>& meshes, Vector2 distance, Color effectColor, bool useGraphicAlpha) {
  PrependCopies(meshes, std::span<const Vector2>(&distance, 1), effectColor, useGraphicAlpha);
}

void ApplyOutline(std::vector<Mesh>& meshes, Vector2 distance, Color effectColor, bool useGraphicAlpha) {
  PrependCopies(meshes, OutlineOffsets(distance), effectColor, useGraphicAlpha);
}

}  // namespace Engine
