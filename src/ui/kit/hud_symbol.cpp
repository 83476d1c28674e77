/*
 * Puts the symbol drawings on screen as UI graphics. A setter stores the new value and marks the
 * vertices dirty; when the mesh is populated, a drawing object fills a temporary SymbolMesh from
 * the pixel rectangle and colour, and CopyInto moves it into the UI's vertex helper.
 */
#include "ui/kit/hud_symbol.h"

#include "engine/render/sprite_mesh.h"
#include "ui/kit/hud_symbol_drawing.h"
#include "ui/kit/quarn_hud_art.h"
#include "ui/kit/resource_symbol_drawing.h"

namespace QuarnHalvane::UI {
namespace {

void CopyInto(const SymbolMesh& mesh, Engine::UI::VertexHelper& vertices) {
  vertices.Clear();
  // Vertices go in first and in order, so the mesh's indices stay right for the cleared helper.
  for (const SymbolVertex& vertex : mesh.vertices) vertices.AddVert({vertex.position, vertex.color, vertex.uv});
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
    vertices.AddTriangle(mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]);
}

}  // namespace

void HudSymbol::SetSymbol(std::string name) {
  if (name == symbol) return;
  symbol = std::move(name);
  SetVerticesDirty();
}

Engine::TextureId HudSymbol::MainTexture() const {
  // The same lookup as in OnPopulateMesh, so the texture matches the UVs written there.
  const auto picture = QuarnHudArt::Get(symbol);
  return picture ? picture->texture : Engine::NoTexture;
}

void HudSymbol::OnPopulateMesh(Engine::UI::VertexHelper& vertices) {
  const auto sprite = QuarnHudArt::Get(symbol);
  SymbolPicture picture;
  // A sprite without a texture counts as no picture; its quad would otherwise be drawn untextured
  // instead of the line drawing.
  if (sprite && sprite->texture != Engine::NoTexture) {
    picture.pixelSize = {sprite->rect.width, sprite->rect.height};
    picture.uv = sprite->OuterUv();
  }
  SymbolMesh mesh;
  HudSymbolDrawing(symbol).PopulateMesh(mesh, GetPixelAdjustedRect(), GetColor(),
                                        sprite && sprite->texture != Engine::NoTexture ? &picture : nullptr);
  CopyInto(mesh, vertices);
}

void ResourceSymbol::SetWater(bool value) {
  if (value == water) return;
  water = value;
  SetVerticesDirty();
}

void ResourceSymbol::OnPopulateMesh(Engine::UI::VertexHelper& vertices) {
  SymbolMesh mesh;
  ResourceSymbolDrawing(water).PopulateMesh(mesh, GetPixelAdjustedRect(), GetColor());
  CopyInto(mesh, vertices);
}

}  // namespace QuarnHalvane::UI
