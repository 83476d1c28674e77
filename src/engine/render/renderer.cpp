/*
 * Supplies the parts of the drawing interface that need no back end: quads appended as two
 * triangles, an eager upload-then-draw for pixel sources, and bounds-checked pixel reads.
 */
#include "engine/render/renderer.h"

namespace Engine {

void Mesh::AddQuad(Rect rect, Rect uvRect, Color color) {
  // Read before the vertices are pushed: a second quad starts at 4 and gets indices 4, 5, 6, 6, 7,
  // 4.
  const int start = static_cast<int>(vertices.size());
  vertices.push_back(Vertex{rect.Min(), color, uvRect.Min()});
  vertices.push_back(Vertex{Vector2(rect.XMin(), rect.YMax()), color, Vector2(uvRect.XMin(), uvRect.YMax())});
  vertices.push_back(Vertex{rect.Max(), color, uvRect.Max()});
  vertices.push_back(Vertex{Vector2(rect.XMax(), rect.YMin()), color, Vector2(uvRect.XMax(), uvRect.YMin())});
  for (int offset : {0, 1, 2, 2, 3, 0}) indices.push_back(start + offset);
}

void Mesh::Clear() {
  vertices.clear();
  indices.clear();
}

void Renderer::DrawTexture(TextureId texture, Vector2 at, PixelSource& pixels) {
  const Vector2 size = TextureSize(texture);
  if (size.x <= 0 || size.y <= 0) return;
  // Asks for the pixels even if the copy ends up covered.
  UpdateTexture(texture, 0, 0, static_cast<int>(size.x), static_cast<int>(size.y), pixels.Pixels());
  DrawTexture(texture, at);
}

Color32 Image::At(int x, int row) const {
  if (x < 0 || row < 0 || x >= width || row >= height) return Color32{0, 0, 0, 0};
  const size_t at = (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return Color32{rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

}  // namespace Engine
