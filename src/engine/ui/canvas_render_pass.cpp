#include "engine/ui/canvas_render_pass.h"

#include <algorithm>
#include <optional>
#include <span>

#include "engine/core/game_object.h"
#include "engine/render/font.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/pixel_texture.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Engine::UI {

struct CanvasRenderPass::Atlas {
  std::shared_ptr<Font> font;  // kept alive as long as its atlas
  GlyphAtlas atlas;
  Atlas(Renderer& renderer, std::shared_ptr<Font> owned) : font(std::move(owned)), atlas(renderer, *font) {}
};

CanvasRenderPass::CanvasRenderPass(Renderer& renderer) : renderer(renderer) {}

CanvasRenderPass::~CanvasRenderPass() {
  for (const auto& [pixels, texture] : uploaded)
    if (texture != NoTexture) renderer.DestroyTexture(texture);
}

TextureId CanvasRenderPass::RendererTexture(TextureId texture) {
  // Before the pixels are asked for: a picture's may have been let go once uploaded.
  if (auto found = uploaded.find(texture); found != uploaded.end()) return found->second;
  const PixelTexture* pixels = PixelTextures::Find(texture);
  if (!pixels) return texture;
  // A failed upload is remembered as plain colour rather than retried every frame.
  const TextureResult made = renderer.CreateTexture(pixels->width, pixels->height, pixels->rgba, pixels->filter);
  uploaded.emplace(texture, made.ok ? made.texture : NoTexture);
  // The renderer holds its own copy now; a picture's file gives the pixels again if needed.
  if (made.ok) PixelTextures::ReleasePixels(texture);
  return made.ok ? made.texture : NoTexture;
}

GlyphAtlas& CanvasRenderPass::AtlasFor(const std::shared_ptr<Font>& font) {
  for (const auto& atlas : atlases)
    if (atlas->font == font) return atlas->atlas;
  atlases.push_back(std::make_unique<Atlas>(renderer, font));
  return atlases.back()->atlas;
}

namespace {

bool Drawable(const GameObject& object) { return object.ActiveInHierarchy() && !object.IsDestroyPending(); }

// A nested canvas that sorts on its own is drawn as a canvas of its own, not inside its parent.
bool SortsApart(const Canvas* canvas, const Canvas& owner) {
  return canvas && canvas != &owner && !canvas->IsRootCanvas() && canvas->OverrideSorting();
}

bool Overlaps(const Rect& a, const Rect& b) {
  return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
}

// Whether any vertex's bounds reach into the clip: rows scrolled out of their viewport are
// not sent to the renderer at all.
bool ReachesInto(std::span<const Vertex> vertices, const std::optional<Rect>& clip) {
  if (!clip || vertices.empty()) return true;
  float xMin = vertices[0].position.x, xMax = xMin, yMin = vertices[0].position.y, yMax = yMin;
  for (const Vertex& vertex : vertices) {
    xMin = std::min(xMin, vertex.position.x);
    xMax = std::max(xMax, vertex.position.x);
    yMin = std::min(yMin, vertex.position.y);
    yMax = std::max(yMax, vertex.position.y);
  }
  return xMin < clip->XMax() && clip->XMin() < xMax && yMin < clip->YMax() && clip->YMin() < yMax;
}

}  // namespace

const Canvas* CanvasRenderPass::CanvasOn(const GameObject& object) const {
  const auto found = canvasesByObject.find(&object);
  return found == canvasesByObject.end() ? nullptr : found->second;
}

void CanvasRenderPass::CollectGroups(const GameObject& object, const Canvas& owner, std::vector<Group>& groups) const {
  for (size_t i = 0; i < object.ChildCount(); ++i) {
    const GameObject* child = object.Child(i);
    if (!child || !Drawable(*child)) continue;
    const Canvas* canvas = CanvasOn(*child);
    if (SortsApart(canvas, owner)) {
      groups.push_back({canvas, canvas->ResolvedSortingOrder()});
      CollectGroups(*child, *canvas, groups);
    } else {
      CollectGroups(*child, owner, groups);
    }
  }
}

void CanvasRenderPass::Draw() {
  LayoutRebuilder::RebuildPending();
  // The upload of a removed pixel texture is never drawn again.
  if (const uint64_t removals = PixelTextures::RemovalCount(); removals != removalsSeen) {
    removalsSeen = removals;
    for (auto it = uploaded.begin(); it != uploaded.end();) {
      if (PixelTextures::Contains(it->first)) {
        ++it;
        continue;
      }
      if (it->second != NoTexture) renderer.DestroyTexture(it->second);
      it = uploaded.erase(it);
    }
  }
  stats = {};
  // Indexes of the live parts, so the walk does not search every object's components.
  canvasesByObject.clear();
  for (const Canvas* canvas : Canvas::LiveCanvases()) canvasesByObject.emplace(&canvas->GetGameObject(), canvas);
  graphicsByObject.clear();
  for (Graphic* graphic : Graphic::LiveGraphics()) graphicsByObject[&graphic->GetGameObject()].push_back(graphic);
  framing.clear();
  for (const CanvasGroup* group : CanvasGroup::LiveGroups()) framing.insert(&group->GetGameObject());
  for (const RectMask2D* mask : RectMask2D::LiveMasks()) framing.insert(&mask->GetGameObject());
  // Component order on an object, as the object lists them.
  for (auto& [object, graphics] : graphicsByObject)
    if (graphics.size() > 1) graphics = object->GetComponents<Graphic>();

  std::vector<Group> groups;
  for (const Canvas* canvas : Canvas::LiveCanvases()) {
    if (!canvas->IsRootCanvas() || !Drawable(canvas->GetGameObject())) continue;
    groups.push_back({canvas, canvas->ResolvedSortingOrder()});
    CollectGroups(canvas->GetGameObject(), *canvas, groups);
  }
  // Equal orders keep the order found: roots as they became live, nested ones after their root.
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.order < b.order; });
  for (const Group& group : groups) {
    ++stats.canvases;
    const GameObject& root = group.canvas->GetGameObject();
    path.clear();
    for (const GameObject* above = root.Parent(); above; above = above->Parent()) Enter(*above);
    std::reverse(path.begin(), path.end());
    DrawTree(root, *group.canvas);
  }
}

bool CanvasRenderPass::Enter(const GameObject& object) {
  if (!framing.contains(&object)) return false;
  Level level;
  for (const CanvasGroup* group : object.GetComponents<CanvasGroup>())
    if (group->Enabled()) level.groups.push_back(group);
  for (const RectMask2D* mask : object.GetComponents<RectMask2D>())
    if (const RectTransform* rect = mask->GetRectTransform(); rect && mask->IsActiveAndEnabled())
      level.masks.push_back(ScreenRectOf(*rect));
  if (level.groups.empty() && level.masks.empty()) return false;
  path.push_back(std::move(level));
  return true;
}

float CanvasRenderPass::PathAlpha() const {
  // As CanvasGroup::Resolve multiplies, nearest first, up to a group that ignores its parents.
  float alpha = 1;
  for (auto level = path.rbegin(); level != path.rend(); ++level) {
    bool stop = false;
    for (const CanvasGroup* group : level->groups) {
      alpha *= group->Alpha();
      stop = stop || group->IgnoreParentGroups();
    }
    if (stop) break;
  }
  return alpha;
}

std::optional<Rect> CanvasRenderPass::PathClip() const {
  // As RectMask2D::ClipRectFor cuts, nearest first.
  std::optional<Rect> clip;
  for (auto level = path.rbegin(); level != path.rend(); ++level)
    for (const Rect& own : level->masks) clip = clip ? clip->Intersection(own) : own;
  return clip;
}

void CanvasRenderPass::DrawTree(const GameObject& object, const Canvas& owner) {
  const bool entered = Enter(object);
  if (const auto found = graphicsByObject.find(&object); found != graphicsByObject.end())
    for (Graphic* graphic : found->second)
      if (graphic->IsActiveAndEnabled()) DrawGraphic(*graphic);
  for (size_t i = 0; i < object.ChildCount(); ++i) {
    const GameObject* child = object.Child(i);
    if (!child || !Drawable(*child) || SortsApart(CanvasOn(*child), owner)) continue;
    DrawTree(*child, owner);
  }
  if (entered) path.pop_back();
}

void CanvasRenderPass::DrawGraphic(Graphic& graphic) {
  const RectTransform* rect = graphic.GetRectTransform();
  if (!rect) return;
  const float alpha = PathAlpha();
  Color tint = graphic.RendererColor();
  tint.a *= alpha;
  if (!(tint.a > 0)) return;
  const std::optional<Rect> clip = PathClip();
  if (clip && (clip->width <= 0 || clip->height <= 0)) return;
  ++stats.graphics;
  // A row scrolled out of its mask is neither built again nor drawn; it builds when back.
  if (clip)
    if (const std::optional<Rect> kept = graphic.KeptScreenBounds(); kept && !Overlaps(*kept, *clip)) return;
  if (clip) renderer.PushClip(*clip);

  if (auto* text = dynamic_cast<Text*>(&graphic)) {
    DrawText(*text, tint, clip);
  } else {
    const UIMesh& mesh = graphic.Mesh();
    if (!mesh.indices.empty()) {
      std::vector<Vertex>& vertices = scratchVertices;
      vertices.clear();
      for (const UIVertex& vertex : mesh.vertices)
        vertices.push_back(Vertex{rect->LocalToScreenPoint(vertex.position), vertex.color * tint, vertex.uv});
      if (ReachesInto(vertices, clip)) {
        scratchIndices.assign(mesh.indices.begin(), mesh.indices.end());
        renderer.DrawTriangles(vertices, scratchIndices, RendererTexture(graphic.MainTexture()));
        ++stats.drawCalls;
      }
    }
  }

  if (clip) renderer.PopClip();
}

void CanvasRenderPass::DrawText(Text& text, Color tint, const std::optional<Rect>& clip) {
  const std::shared_ptr<Font> font = text.GetFont() ? text.GetFont() : Text::DefaultFont();
  if (!font) return;
  std::vector<Vertex>& vertices = scratchVertices;
  for (const Engine::Mesh& mesh : text.GlyphMeshes(AtlasFor(font))) {
    if (mesh.indices.empty() || !ReachesInto(mesh.vertices, clip)) continue;
    // A white tint leaves every colour as it is, so the glyphs go as they were built.
    if (tint == Color::White()) {
      renderer.DrawTriangles(mesh.vertices, mesh.indices, mesh.texture);
      ++stats.drawCalls;
      continue;
    }
    vertices.assign(mesh.vertices.begin(), mesh.vertices.end());
    for (Vertex& vertex : vertices) vertex.color = vertex.color * tint;
    renderer.DrawTriangles(vertices, mesh.indices, mesh.texture);
    ++stats.drawCalls;
  }
}

}  // namespace Engine::UI
