/*
 * Lays out a text's glyphs, turns them into screen-space meshes, and adds shadow and outline
 * copies to texts and other graphics. Setters mark the text dirty, and GlyphMeshes then sets the
 * glyphs again, moves them onto the screen, passes the meshes through the object's modifiers and
 * records their bounds. The layout is kept apart from the finished meshes, so a mere move reuses
 * it. Shadow and Outline also go through ModifyMesh, which copies the mesh of a graphic that is
 * not a text.
 */
#include "engine/ui/text.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/render/font.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/rich_text.h"
#include "engine/render/text_mesh.h"
#include "engine/text/utf.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {

std::shared_ptr<Font> Text::DefaultFont() {
  // The static runs the loader once, on the first call. A failure is kept as well: later calls
  // return the same null without another try or log entry.
  static const std::shared_ptr<Font> font = [] {
    FontLoadResult loaded = Font::Load(FontFaces::DejaVuSans());
    if (!loaded.ok) {
      Log::Error("[Text] The default font could not be loaded: " + loaded.error);
      return std::shared_ptr<Font>();
    }
    return std::shared_ptr<Font>(std::move(loaded.font));
  }();
  return font;
}

// Like the setters below, does nothing for an equal value, so setting the same text every frame
// costs no rebuild.
void Text::SetText(std::string value) { SetLook(text, value); }

std::string Text::VisibleText() const {
  std::string visible;
  for (const StyledChar& c : ParseRichText(text, richText)) AppendUtf8(visible, c.codePoint);
  return visible;
}

void Text::SetFont(std::shared_ptr<Font> value) { SetLook(font, value); }
void Text::SetFontSize(int value) { SetLook(fontSize, value); }
void Text::SetFontStyle(FontStyle value) { SetLook(fontStyle, value); }
void Text::SetAlignment(TextAnchor value) { SetLook(alignment, value); }
void Text::SetHorizontalOverflow(HorizontalWrapMode value) { SetLook(horizontalOverflow, value); }
void Text::SetVerticalOverflow(VerticalWrapMode value) { SetLook(verticalOverflow, value); }
void Text::SetSupportRichText(bool value) { SetLook(richText, value); }
void Text::SetResizeTextForBestFit(bool value) { SetLook(bestFit, value); }
void Text::SetResizeTextMinSize(int value) { SetLook(bestFitMin, value); }
void Text::SetResizeTextMaxSize(int value) { SetLook(bestFitMax, value); }
void Text::SetLineSpacing(float value) { SetLook(lineSpacing, value); }

// The raw pointer stays valid because the member, or the static in DefaultFont, owns the font. It
// is null when no font is set and the default failed to load, so callers check it.
Font* Text::UsedFont() const { return font ? font.get() : DefaultFont().get(); }

float Text::PixelsPerUnit() const {
  // The rectangle keeps its root canvas's scale factor, which a scaler would work out anew.
  const RectTransform* rect = GetRectTransform();
  const Canvas* canvas = rect ? nullptr : GetCanvas();
  const float scale = rect ? rect->CanvasScaleFactor() * rect->WorldScale() : (canvas ? canvas->ScaleFactor() : 1.0f);
  // A zero, negative or NaN scale becomes 1, so the layout gets a positive scale. With a scale of
  // 2, a font size of 14 is set at 28 pixels.
  return scale > 0 ? scale : 1.0f;
}

TextSettings Text::Settings() const {
  TextSettings settings;
  settings.fontSize = fontSize;
  settings.fontStyle = fontStyle;
  settings.color = GetColor();
  settings.alignment = alignment;
  settings.horizontalOverflow = horizontalOverflow;
  settings.verticalOverflow = verticalOverflow;
  settings.richText = richText;
  settings.resizeTextForBestFit = bestFit;
  settings.resizeTextMinSize = bestFitMin;
  settings.resizeTextMaxSize = bestFitMax;
  settings.lineSpacing = lineSpacing;
  settings.scaleFactor = PixelsPerUnit();
  return settings;
}

TextLayoutResult Text::LayoutGlyphs() const {
  Font* used = UsedFont();
  if (!used || text.empty()) return {};
  // Includes the rectangle's corner, unlike the glyphs that GlyphMeshes keeps, which are set from
  // the origin.
  return TextLayout(*used).Layout(text, Settings(), GetPixelAdjustedRect());
}

const std::vector<Engine::Mesh>& Text::GlyphMeshes(GlyphAtlas& atlas) {
  const RectTransform* rect = GetRectTransform();
  const Rect screen = rect ? ScreenRectOf(*rect) : Rect();
  // Read before Graphic::Mesh() clears the mark, because the choice to lay out again further down
  // still needs it.
  const bool lookChanged = VerticesDirty();
  if (!lookChanged && builtWith == atlas.Serial() && builtForScreen == screen && builtColor == GetColor())
    return glyphMeshes;
  Graphic::Mesh();  // clears the graphic's dirty mark
  glyphMeshes.clear();
  // Taken before any glyphs are appended: should the serial change during this build, the next
  // call builds again.
  builtWith = atlas.Serial();
  builtForScreen = screen;
  builtColor = GetColor();
  // Cleared before the early return, so that bounds of an earlier build can't outlive its meshes.
  builtBounds.reset();
  if (!rect || &atlas.GetFont() != UsedFont()) return glyphMeshes;

  // Placed in local units at the screen's pixel size, then moved onto the screen, so that the
  // quads land on whole pixels there. The layout depends on the rectangle's size and not on its
  // corner, which it adds last: a text that only moves, as in a scrolling list, is not set again.
  const Rect adjusted = GetPixelAdjustedRect();
  const float scale = PixelsPerUnit();
  Font* used = UsedFont();
  // Position is not among these conditions. A change of size, scale, font or look sets the glyphs
  // again; a move only repeats the placing below.
  if (lookChanged || !(setSize == adjusted.Size()) || setScale != scale || setFont != used) {
    setGlyphs = used && !text.empty() ? TextLayout(*used).Layout(text, Settings(), Rect(Vector2(), adjusted.Size()))
                                      : TextLayoutResult{};
    setSize = adjusted.Size();
    setScale = scale;
    setFont = used;
  }
  // Works on a copy, since the loop overwrites the origins with screen points and setGlyphs must
  // stay in local units for the next move.
  TextLayoutResult layout = setGlyphs;
  for (PositionedGlyph& glyph : layout.glyphs)
    glyph.origin = rect->LocalToScreenPoint(Vector2(adjusted.x + glyph.origin.x, adjusted.y + glyph.origin.y));
  // The origins are already screen pixels, hence the factor of 1.
  AppendTextMeshes(glyphMeshes, layout, atlas, 1.0f);
  const float pixelsPerUnit = PixelsPerUnit();
  // Each modifier gets what the one before it left, so an outline placed after a shadow outlines
  // the shadow's glyphs too.
  for (ITextMeshModifier* modifier : GetGameObject().GetComponents<ITextMeshModifier>()) {
    // The interface does not derive from Behaviour, so the cast finds out whether the modifier can
    // be switched off; one that is no Behaviour always runs.
    const auto* behaviour = dynamic_cast<const Behaviour*>(modifier);
    if (behaviour && !behaviour->IsActiveAndEnabled()) continue;
    modifier->ModifyTextMeshes(glyphMeshes, pixelsPerUnit);
  }
  // Measured after the modifiers, so shadows and outlines count, and from the snapped corner, so
  // KeptScreenBounds can shift the result.
  const Vector2 corner = rect->LocalToScreenPoint(adjusted.Min());
  for (const Engine::Mesh& mesh : glyphMeshes)
    for (const Vertex& vertex : mesh.vertices) {
      const Vector2 at = vertex.position - corner;
      // The first vertex starts the bounds as an empty rectangle at its own place; starting from
      // zero would wrongly draw in the corner.
      builtBounds = builtBounds
                        ? Rect::MinMaxRect(std::min(builtBounds->XMin(), at.x), std::min(builtBounds->YMin(), at.y),
                                           std::max(builtBounds->XMax(), at.x), std::max(builtBounds->YMax(), at.y))
                        : Rect(at, Vector2());
    }
  return glyphMeshes;
}

std::optional<Rect> Text::KeptScreenBounds() const {
  const RectTransform* rect = GetRectTransform();
  if (VerticesDirty() || !builtBounds || !rect) return std::nullopt;
  // Set for the same size, scale and font, the glyphs only move with the snapped corner, each
  // rounded to the pixel on its own: two pixels spare.
  const Rect adjusted = GetPixelAdjustedRect();
  // Under another size, scale or font the glyphs would be set anew, and the old bounds would say
  // nothing about them.
  if (!(adjusted.Size() == setSize) || PixelsPerUnit() != setScale || UsedFont() != setFont) return std::nullopt;
  const Vector2 corner = rect->LocalToScreenPoint(adjusted.Min());
  constexpr float slack = 2;
  // With the corner at x 100 and built bounds of 3 … 80, the result spans x 101 … 182.
  return Rect::MinMaxRect(corner.x + builtBounds->XMin() - slack, corner.y + builtBounds->YMin() - slack,
                          corner.x + builtBounds->XMax() + slack, corner.y + builtBounds->YMax() + slack);
}

float Text::PreferredWidth() const {
  Font* used = UsedFont();
  if (!used || text.empty()) return 0;
  return TextLayout(*used).PreferredWidth(text, Settings());
}

float Text::PreferredHeight() const {
  Font* used = UsedFont();
  const RectTransform* rect = GetRectTransform();
  if (!used || text.empty() || !rect) return 0;
  // Lines wrap at the rectangle's present width, so the width has to be settled before the height
  // is asked for.
  return TextLayout(*used).PreferredHeight(text, Settings(), rect->Rect().width);
}

void Shadow::Touch() {
  // GlyphMeshes does not compare modifier settings, so this mark is what makes a text pick up a
  // changed, enabled or disabled effect.
  if (Graphic* graphic = GetGameObject().GetComponent<Graphic>()) graphic->SetVerticesDirty();
}

void Shadow::PrependGraphicCopies(VertexHelper& vertices, std::span<const Vector2> offsets) const {
  // A text draws its glyphs apart from its mesh; ModifyTextMeshes shades those.
  if (GetGameObject().GetComponent<Text>()) return;
  UIMesh& mesh = vertices.Mesh();
  // Copied because the mesh is emptied and refilled in place.
  const std::vector<UIVertex> originals = mesh.vertices;
  const std::vector<uint32_t> indices = mesh.indices;
  const auto count = static_cast<uint32_t>(originals.size());
  mesh.vertices.clear();
  mesh.indices.clear();
  uint32_t base = 0;
  for (const Vector2 offset : offsets) {
    for (UIVertex vertex : originals) {
      vertex.position += offset;
      // An effect alpha of 0.5 over a vertex alpha of 0.8 gives 0.4, so the copy fades along with
      // its graphic.
      vertex.color = Color(effectColor.r, effectColor.g, effectColor.b,
                           useGraphicAlpha ? effectColor.a * vertex.color.a : effectColor.a);
      mesh.vertices.push_back(vertex);
    }
    for (uint32_t index : indices) mesh.indices.push_back(base + index);
    // Each copy's indices must point at its own vertices. For a quad with four offsets the copies
    // start at 0, 4, 8 and 12.
    base += count;
  }
  // The originals go last, so they are drawn over the copies; in the quad's case their indices
  // start at 16.
  mesh.vertices.insert(mesh.vertices.end(), originals.begin(), originals.end());
  for (uint32_t index : indices) mesh.indices.push_back(base + index);
}

void Shadow::ModifyMesh(VertexHelper& vertices) {
  const Vector2 distance = EffectDistance();
  // The span points at a local, which is enough because it is used only during the call.
  PrependGraphicCopies(vertices, std::span<const Vector2>(&distance, 1));
}

void Outline::ModifyMesh(VertexHelper& vertices) {
  const Vector2 d = EffectDistance();
  // The four diagonals: a distance of (1, -1) gives (1, -1), (1, 1), (-1, -1) and (-1, 1).
  const Vector2 offsets[4] = {Vector2(d.x, d.y), Vector2(d.x, -d.y), Vector2(-d.x, d.y), Vector2(-d.x, -d.y)};
  PrependGraphicCopies(vertices, offsets);
}

void Shadow::SetEffectColor(Color value) {
  if (effectColor == value) return;
  effectColor = value;
  Touch();
}

void Shadow::SetEffectDistance(Vector2 value) {
  if (effectDistance == value) return;
  effectDistance = value;
  Touch();
}

void Shadow::SetUseGraphicAlpha(bool value) {
  if (useGraphicAlpha == value) return;
  useGraphicAlpha = value;
  Touch();
}

void Shadow::ModifyTextMeshes(std::vector<Engine::Mesh>& meshes, float pixelsPerUnit) {
  // Text meshes are in screen pixels, so the distance is scaled: (1, -1) at 2 pixels per unit
  // becomes (2, -2). ModifyMesh applies it unscaled.
  ApplyShadow(meshes, EffectDistance() * pixelsPerUnit, EffectColor(), UseGraphicAlpha());
}

void Outline::ModifyTextMeshes(std::vector<Engine::Mesh>& meshes, float pixelsPerUnit) {
  ApplyOutline(meshes, EffectDistance() * pixelsPerUnit, EffectColor(), UseGraphicAlpha());
}

}  // namespace Engine::UI
