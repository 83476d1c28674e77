/*
 * Renders each glyph on its first request, packs it into a square texture in rows (shelves) filled
 * left to right and top down, and remembers the outcome per code point. Glyphs of one style and
 * pixel size share a set of pages, of which only the last takes new glyphs. The destructor gives
 * the pages' textures back to the renderer.
 */
#include "engine/render/glyph_atlas.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <optional>
#include <tuple>

namespace Engine {

namespace {

constexpr int kPadding = 1;  // keeps linear filtering from picking up a neighbour

struct Page {
  TextureId texture = NoTexture;
  int side = 0;
  int shelfX = 0;
  int shelfY = 0;  // from the top
  int shelfHeight = 0;
};

struct PageSet {
  std::vector<Page> pages;
  // An entry holding nullopt records a glyph that is blank or got no page, so later calls return
  // null without rendering it again.
  std::map<char32_t, std::optional<AtlasGlyph>> glyphs;
};

}  // namespace

struct GlyphAtlas::Parts {
  std::map<std::pair<int, int>, PageSet> sets;  // by style and pixel size
};

namespace {
// Atomic, so atlases made on different threads still get different numbers.
uint64_t NextSerial() {
  static std::atomic<uint64_t> next{1};
  return next++;
}
}  // namespace

GlyphAtlas::GlyphAtlas(Renderer& renderer, Font& font)
    : renderer(renderer), font(font), serial(NextSerial()), parts(std::make_unique<Parts>()) {}

GlyphAtlas::~GlyphAtlas() {
  for (auto& [key, set] : parts->sets)
    for (const Page& page : set.pages) renderer.DestroyTexture(page.texture);
}

int GlyphAtlas::PageCount() const {
  int count = 0;
  for (const auto& [key, set] : parts->sets) count += static_cast<int>(set.pages.size());
  return count;
}

const AtlasGlyph* GlyphAtlas::Find(char32_t codePoint, int pixelSize, FontStyle style) {
  PageSet& set = parts->sets[{static_cast<int>(style), pixelSize}];
  if (auto found = set.glyphs.find(codePoint); found != set.glyphs.end())
    return found->second ? &*found->second : nullptr;

  GlyphBitmap bitmap = font.RenderGlyph(codePoint, pixelSize, style);
  bool blank = true;
  // Looks at alpha alone, every fourth byte from index 3; an empty bitmap counts as blank too.
  for (size_t i = 3; i < bitmap.rgba.size() && blank; i += 4) blank = bitmap.rgba[i] == 0;
  if (blank) {
    set.glyphs[codePoint] = std::nullopt;
    return nullptr;
  }
  const int cellWidth = bitmap.width + kPadding;
  const int cellHeight = bitmap.height + kPadding;
  Page* page = set.pages.empty() ? nullptr : &set.pages.back();
  // Must precede the height test below, which needs the new shelfY. With side 256 and shelfX 250,
  // a cell 12 wide reaches 262 and wraps.
  if (page && page->shelfX + cellWidth > page->side) {  // next shelf
    page->shelfY += page->shelfHeight;
    page->shelfX = 0;
    page->shelfHeight = 0;
  }
  if (!page || page->shelfY + cellHeight > page->side || cellWidth > page->side) {
    // A 71 by 91 cell wants 364, so the side doubles to 512; growth stops at 4096, and a larger
    // cell is refused.
    int side = 256;
    while (side < std::max(cellWidth, cellHeight) * 4 && side < 4096) side *= 2;
    TextureResult texture = renderer.CreateClearTexture(side, side, TextureFilter::Linear);
    if (!texture.ok || cellWidth > side || cellHeight > side) {
      if (texture.ok) renderer.DestroyTexture(texture.texture);
      set.glyphs[codePoint] = std::nullopt;
      return nullptr;
    }
    set.pages.push_back(Page{texture.texture, side, 0, 0, 0});
    page = &set.pages.back();
  }
  const int x = page->shelfX;
  const int row = page->shelfY;
  renderer.UpdateTexture(page->texture, x, row, bitmap.width, bitmap.height, bitmap.rgba);
  page->shelfX += cellWidth;
  page->shelfHeight = std::max(page->shelfHeight, cellHeight);

  const float side = static_cast<float>(page->side);
  AtlasGlyph glyph;
  glyph.texture = page->texture;
  // UVs are measured from the bottom; the page is filled from the top.
  glyph.uv = Rect::MinMaxRect(x / side, (side - static_cast<float>(row + bitmap.height)) / side,
                              static_cast<float>(x + bitmap.width) / side, (side - static_cast<float>(row)) / side);
  glyph.size = Vector2(static_cast<float>(bitmap.width), static_cast<float>(bitmap.height));
  glyph.left = bitmap.left;
  glyph.top = bitmap.top;
  set.glyphs[codePoint] = glyph;
  // Map nodes stay put and entries are not rewritten, so the pointer holds for the atlas's
  // lifetime.
  return &*set.glyphs[codePoint];
}

}  // namespace Engine
