#include "engine/render/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace Engine {

namespace {

// The face files of one style: the styled face first, then the fallbacks (the font's own names,
// looked up for every glyph and kerning pair, so not copied).
struct StyleFaces {
  const std::string* styled = nullptr;
  const std::vector<std::string>* fallbacks = nullptr;
  size_t Count() const { return 1 + fallbacks->size(); }
  const std::string& File(size_t i) const { return i == 0 ? *styled : (*fallbacks)[i - 1]; }
  int syntheticStyle = TTF_STYLE_NORMAL;  // applied when the family has no file for the style
};

uint64_t GlyphKey(char32_t codePoint, int pixelSize, FontStyle style) {
  return (static_cast<uint64_t>(codePoint) << 32) | (static_cast<uint64_t>(static_cast<uint32_t>(pixelSize)) << 2) |
         static_cast<uint64_t>(style);
}

GlyphBitmap Draw(TTF_Font* font, char32_t codePoint) {
  GlyphBitmap bitmap;
  if (!font) return bitmap;
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  TTF_GlyphMetrics32(font, codePoint, &minX, &maxX, &minY, &maxY, &advance);
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255});
  if (!rendered) return bitmap;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!converted) return bitmap;
  bitmap.width = converted->w;
  bitmap.height = converted->h;
  // SDL_ttf draws a glyph as a one-letter line: the line's top at the ascent, or at the glyph's
  // top where it reaches higher (an accented capital at some sizes), the pen at the left edge
  // unless the glyph reaches left of it.
  bitmap.left = static_cast<float>(std::min(0, minX));
  bitmap.top = static_cast<float>(std::max(TTF_FontAscent(font), maxY));
  bitmap.rgba.resize(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height) * 4);
  SDL_LockSurface(converted);
  for (int row = 0; row < bitmap.height; ++row) {
    const auto* source = static_cast<const uint8_t*>(converted->pixels) + row * converted->pitch;
    std::copy_n(source, bitmap.width * 4, bitmap.rgba.begin() + static_cast<ptrdiff_t>(row) * bitmap.width * 4);
  }
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  return bitmap;
}

}  // namespace

struct Font::Parts {
  FontFaces faces;
  std::map<std::tuple<std::string, int, int>, TTF_Font*, std::less<>> open;  // by file, pixel size and style

  // What a glyph's measures are, by code point, pixel size and style: layout asks for each
  // character of every text it sets.
  struct Known {
    GlyphMetrics metrics;
    TTF_Font* font = nullptr;  // the face that draws it
  };
  std::unordered_map<uint64_t, Known> known;

  ~Parts() {
    for (auto& [key, font] : open) TTF_CloseFont(font);
    TTF_Quit();
  }

  StyleFaces For(FontStyle style) const {
    StyleFaces result;
    const std::string* file = &faces.regular;
    if (style == FontStyle::BoldAndItalic && !faces.boldItalic.empty()) {
      file = &faces.boldItalic;
    } else if (IsBold(style) && !faces.bold.empty()) {
      file = &faces.bold;
      if (IsItalic(style)) result.syntheticStyle = TTF_STYLE_ITALIC;
    } else if (IsItalic(style) && !faces.italic.empty()) {
      file = &faces.italic;
      if (IsBold(style)) result.syntheticStyle = TTF_STYLE_BOLD;
    } else {
      result.syntheticStyle = (IsBold(style) ? TTF_STYLE_BOLD : 0) | (IsItalic(style) ? TTF_STYLE_ITALIC : 0);
    }
    result.styled = file;
    result.fallbacks = &faces.fallbacks;
    return result;
  }

  TTF_Font* Open(const std::string& file, int pixelSize, int style) {
    auto found = open.find(std::tie(file, pixelSize, style));
    TTF_Font* font = nullptr;
    if (found != open.end()) {
      font = found->second;
    } else {
      font = TTF_OpenFont(file.c_str(), pixelSize);
      open[std::make_tuple(file, pixelSize, style)] = font;  // a file that does not open is remembered as missing
      if (font) TTF_SetFontStyle(font, style);
    }
    return font;
  }

  // The face (index and open font) that draws the glyph; the styled face when none has it.
  std::pair<int, TTF_Font*> FaceFor(char32_t codePoint, int pixelSize, FontStyle style, bool* provided) {
    const StyleFaces styleFaces = For(style);
    for (size_t i = 0; i < styleFaces.Count(); ++i) {
      TTF_Font* font = Open(styleFaces.File(i), pixelSize, i == 0 ? styleFaces.syntheticStyle : 0);
      if (font && TTF_GlyphIsProvided32(font, codePoint)) {
        if (provided) *provided = true;
        return {static_cast<int>(i), font};
      }
    }
    if (provided) *provided = false;
    return {0, Open(styleFaces.File(0), pixelSize, styleFaces.syntheticStyle)};
  }

  // pixelSize at least 1.
  Known& Learn(char32_t codePoint, int pixelSize, FontStyle style) {
    auto [found, added] = known.try_emplace(GlyphKey(codePoint, pixelSize, style));
    Known& glyph = found->second;
    if (!added) return glyph;
    auto [face, font] = FaceFor(codePoint, pixelSize, style, &glyph.metrics.provided);
    glyph.metrics.face = face;
    glyph.font = font;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (font && TTF_GlyphMetrics32(font, codePoint, &minX, &maxX, &minY, &maxY, &advance) == 0)
      glyph.metrics.advance = static_cast<float>(advance);
    return glyph;
  }
};

FontFaces FontFaces::DejaVuSans(const std::string& folder) {
  FontFaces faces;
  faces.regular = folder + "/DejaVuSans.ttf";
  faces.bold = folder + "/DejaVuSans-Bold.ttf";
  faces.italic = folder + "/DejaVuSans-Oblique.ttf";
  faces.boldItalic = folder + "/DejaVuSans-BoldOblique.ttf";
  // Sans has the arrows, shapes and dingbats the captions use; these cover the rest of what
  // DejaVu has (mathematical and technical symbols).
  faces.fallbacks = {folder + "/DejaVuSans.ttf", folder + "/DejaVuSansMono.ttf", folder + "/DejaVuSerif.ttf",
                     folder + "/DejaVuMathTeXGyre.ttf"};
  return faces;
}

FontLoadResult Font::Load(const FontFaces& faces) {
  if (TTF_Init() != 0)
    return FontLoadResult{false, std::string("the font system did not start (") + TTF_GetError() + ")", nullptr};
  auto parts = std::make_unique<Parts>();  // from here on its destructor balances TTF_Init
  parts->faces = faces;
  if (!parts->Open(faces.regular, 16, TTF_STYLE_NORMAL))
    return FontLoadResult{false, "could not open the font " + faces.regular + " (" + TTF_GetError() + ")", nullptr};
  return FontLoadResult{true, {}, std::unique_ptr<Font>(new Font(std::move(parts)))};
}

Font::Font(std::unique_ptr<Parts> parts) : parts(std::move(parts)) {}

Font::~Font() = default;

LineMetrics Font::Line(int pixelSize, FontStyle style) {
  const StyleFaces styleFaces = parts->For(style);
  TTF_Font* font = parts->Open(styleFaces.File(0), std::max(1, pixelSize), styleFaces.syntheticStyle);
  if (!font) font = parts->Open(parts->faces.regular, std::max(1, pixelSize), styleFaces.syntheticStyle);
  if (!font) return LineMetrics{};
  return LineMetrics{static_cast<float>(TTF_FontAscent(font)), static_cast<float>(TTF_FontDescent(font)),
                     static_cast<float>(TTF_FontLineSkip(font))};
}

GlyphMetrics Font::Glyph(char32_t codePoint, int pixelSize, FontStyle style) {
  return parts->Learn(codePoint, std::max(1, pixelSize), style).metrics;
}

float Font::Kerning(char32_t previous, char32_t current, int pixelSize, FontStyle style) {
  const int size = std::max(1, pixelSize);
  TTF_Font* previousFont = parts->Learn(previous, size, style).font;
  TTF_Font* currentFont = parts->Learn(current, size, style).font;
  if (!currentFont || previousFont != currentFont) return 0;
  return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(currentFont, previous, current));
}

bool Font::HasGlyph(char32_t codePoint, FontStyle style) {
  bool provided = false;
  parts->FaceFor(codePoint, 16, style, &provided);
  return provided;
}

GlyphBitmap Font::RenderGlyph(char32_t codePoint, int pixelSize, FontStyle style) {
  return Draw(parts->Learn(codePoint, std::max(1, pixelSize), style).font, codePoint);
}

}  // namespace Engine
