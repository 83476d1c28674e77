#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math/math_types.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_id.h"

namespace Engine {
class Font;
class GameObject;
class GlyphAtlas;
class Renderer;
}  // namespace Engine

namespace Engine::UI {

class Canvas;
class CanvasGroup;
class Graphic;
class Text;

// Draws the UI through the renderer: lays out what is pending, then every root canvas by
// sorting order (nested canvases that override sorting as canvases of their own), each in
// hierarchy order. A graphic draws in screen pixels, its vertex colours times its renderer
// colour and its canvas groups' alpha, cut to its masks. Texts draw from glyph atlases kept
// per font for this renderer, so the pass must not outlive the renderer.
class CanvasRenderPass {
 public:
  explicit CanvasRenderPass(Renderer& renderer);
  ~CanvasRenderPass();
  CanvasRenderPass(const CanvasRenderPass&) = delete;
  CanvasRenderPass& operator=(const CanvasRenderPass&) = delete;

  // Draws into the renderer's current target; the frame (BeginFrame/EndFrame) is the caller's.
  void Draw();

  // What the last Draw did, for tests and benchmarks.
  struct Stats {
    int canvases = 0;
    int graphics = 0;
    int drawCalls = 0;
  };
  const Stats& LastStats() const { return stats; }

  // The atlas of a font on this renderer, made on first use.
  GlyphAtlas& AtlasFor(const std::shared_ptr<Font>& font);

 private:
  struct Group {
    const Canvas* canvas;
    int order;
  };
  const Canvas* CanvasOn(const GameObject& object) const;
  void CollectGroups(const GameObject& object, const Canvas& owner, std::vector<Group>& groups) const;
  void DrawTree(const GameObject& object, const Canvas& owner);
  // Adds the object's live canvas groups and masks to the path, when it has any.
  bool Enter(const GameObject& object);
  // The alpha and clip of the groups and masks on the path, for the graphics at its end.
  float PathAlpha() const;
  std::optional<Rect> PathClip() const;
  void DrawGraphic(Graphic& graphic);
  void DrawText(Text& text, Color tint, const std::optional<Rect>& clip);
  // The renderer's texture for a graphic's texture: a texture made from pixels is created on
  // this renderer the first time it is drawn.
  TextureId RendererTexture(TextureId texture);

  Renderer& renderer;
  struct Atlas;
  std::vector<std::unique_ptr<Atlas>> atlases;
  std::unordered_map<TextureId, TextureId> uploaded;  // pixel texture id → renderer texture
  uint64_t removalsSeen = 0;
  Stats stats;
  std::unordered_map<const GameObject*, const Canvas*> canvasesByObject;
  std::unordered_map<const GameObject*, std::vector<Graphic*>> graphicsByObject;
  // The groups and masks from the top of the hierarchy to the object being drawn, looked up
  // once per object rather than once per graphic and ancestor.
  struct Level {
    std::vector<const CanvasGroup*> groups;  // enabled, in component order
    std::vector<Rect> masks;                 // screen rectangles of the live masks
  };
  std::vector<Level> path;
  std::unordered_set<const GameObject*> framing;  // objects with a live group or mask
  // A graphic's screen vertices, kept between graphics for their room.
  std::vector<Vertex> scratchVertices;
  std::vector<int> scratchIndices;
};

}  // namespace Engine::UI
