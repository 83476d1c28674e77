#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_interfaces.h"

namespace Engine {
class Font;
class GlyphAtlas;
}  // namespace Engine

namespace Engine::UI {

// A component that rewrites its object's text's glyph meshes (screen pixels, one mesh per atlas
// texture) after the text built them; several run in component order. Shadows and outlines.
class ITextMeshModifier {
 public:
  // `pixelsPerUnit` turns the modifier's canvas-unit distances into the meshes' pixels.
  virtual void ModifyTextMeshes(std::vector<Engine::Mesh>& meshes, float pixelsPerUnit) = 0;

 protected:
  ~ITextMeshModifier() = default;
};

// A text drawn in its rectangle: rich text, wrapping, alignment, truncation, best fit and line
// spacing, in the graphic's colour. Its glyphs are set at the pixel size they have on screen
// (font size × canvas scale), so they draw crisp at any scale. In layout it prefers its
// unwrapped width and, for the width it was given, the height of its wrapped lines.
class Text final : public Graphic, public ILayoutElement {
 public:
  // DejaVu Sans, loaded on first use and shared by the process; null (logged once) when the
  // font files are missing.
  static std::shared_ptr<Font> DefaultFont();

  const std::string& GetText() const { return text; }
  void SetText(std::string value);
  // The characters as shown: the text with its markup taken out when rich text is on.
  std::string VisibleText() const;

  // The font; null means the default font.
  const std::shared_ptr<Font>& GetFont() const { return font; }
  void SetFont(std::shared_ptr<Font> value);
  int FontSize() const { return fontSize; }
  void SetFontSize(int value);
  FontStyle GetFontStyle() const { return fontStyle; }
  void SetFontStyle(FontStyle value);
  TextAnchor Alignment() const { return alignment; }
  void SetAlignment(TextAnchor value);
  HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow; }
  void SetHorizontalOverflow(HorizontalWrapMode value);
  VerticalWrapMode VerticalOverflow() const { return verticalOverflow; }
  void SetVerticalOverflow(VerticalWrapMode value);
  bool SupportRichText() const { return richText; }
  void SetSupportRichText(bool value);
  bool ResizeTextForBestFit() const { return bestFit; }
  void SetResizeTextForBestFit(bool value);
  int ResizeTextMinSize() const { return bestFitMin; }
  void SetResizeTextMinSize(int value);
  int ResizeTextMaxSize() const { return bestFitMax; }
  void SetResizeTextMaxSize(int value);
  float LineSpacing() const { return lineSpacing; }
  void SetLineSpacing(float value);

  // Screen pixels per local unit: the root canvas's scale factor times the object's scale.
  float PixelsPerUnit() const;
  // The settings the text is set with now (colour, scale included).
  TextSettings Settings() const;
  // The glyphs placed in the pixel-adjusted rectangle, local units; empty without a font.
  TextLayoutResult LayoutGlyphs() const;
  // The glyph meshes in screen pixels, through the text mesh modifiers; rebuilt when the text,
  // its look, its place on screen or the atlas changed. Colours are the glyphs' own (the
  // renderer colour and canvas alpha are the canvas pass's to apply).
  const std::vector<Engine::Mesh>& GlyphMeshes(GlyphAtlas& atlas);
  // The glyph meshes' bounds as last built, moved to where the rectangle is now, while the
  // glyphs are set for the size the rectangle snaps to now.
  std::optional<Rect> KeptScreenBounds() const override;

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float MinWidth() const override { return 0; }
  float PreferredWidth() const override;
  float FlexibleWidth() const override { return -1; }
  float MinHeight() const override { return 0; }
  float PreferredHeight() const override;
  float FlexibleHeight() const override { return -1; }
  int LayoutPriority() const override { return 0; }

 protected:
  // The text's quads are glyph meshes, not the graphic's one-texture mesh.
  void OnPopulateMesh(VertexHelper&) override {}

 private:
  Font* UsedFont() const;
  template <class T>
  void SetLook(T& field, const T& value) {
    if (field == value) return;
    field = value;
    SetAllDirty();
  }

  std::string text;
  std::shared_ptr<Font> font;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool richText = true;
  bool bestFit = false;
  int bestFitMin = 10;
  int bestFitMax = 40;
  float lineSpacing = 1;

  std::vector<Engine::Mesh> glyphMeshes;
  // The glyphs set in a rectangle of setSize with its corner at the origin, for that scale and font.
  TextLayoutResult setGlyphs;
  Vector2 setSize;
  float setScale = 0;
  const Font* setFont = nullptr;
  // The bounds of the glyph meshes as built from setGlyphs, screen pixels from the snapped
  // rectangle's corner; empty when nothing was built.
  std::optional<Rect> builtBounds;
  uint64_t builtWith = 0;  // the atlas serial
  Rect builtForScreen;
  Color builtColor;
};

// A copy of the text's glyphs under it, moved by the distance (canvas units, y up), in the
// effect colour; its alpha times the text's when useGraphicAlpha. On an object whose graphic
// is not a text, the same copy of that graphic's mesh.
class Shadow : public Behaviour, public ITextMeshModifier, public IMeshModifier {
 public:
  Color EffectColor() const { return effectColor; }
  void SetEffectColor(Color value);
  Vector2 EffectDistance() const { return effectDistance; }
  void SetEffectDistance(Vector2 value);
  bool UseGraphicAlpha() const { return useGraphicAlpha; }
  void SetUseGraphicAlpha(bool value);

  void ModifyTextMeshes(std::vector<Engine::Mesh>& meshes, float pixelsPerUnit) override;
  void ModifyMesh(VertexHelper& vertices) override;

 protected:
  void OnEnable() override { Touch(); }
  void OnDisable() override { Touch(); }
  // Marks the object's graphic for a rebuild.
  void Touch();
  // The copies of a graphic's mesh at the offsets, before the original; nothing for a text.
  void PrependGraphicCopies(VertexHelper& vertices, std::span<const Vector2> offsets) const;

 private:
  Color effectColor{0, 0, 0, 0.5f};
  Vector2 effectDistance{1, -1};
  bool useGraphicAlpha = true;
};

// Four copies of the glyphs moved by ±x and ±y, under the text.
class Outline final : public Shadow {
 public:
  void ModifyTextMeshes(std::vector<Engine::Mesh>& meshes, float pixelsPerUnit) override;
  void ModifyMesh(VertexHelper& vertices) override;
};

}  // namespace Engine::UI
