/*
 * Keeps the shared list of enabled graphics and gives each one a cached mesh, a colour fade and a
 * rectangle hit test. Enabling a graphic lists it and marks it dirty; disabling or destroying it
 * takes it off. Mesh rebuilds only when the vertices are dirty or the pixel-snapped rectangle has
 * changed, then lets the object's modifiers edit the result. The vertex colour is part of that
 * mesh, while the renderer colour is separate, so a fade runs from Update without a rebuild.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {

namespace {
// The live graphics of every runtime: each leaves as it goes, so the list empties with them.
// The live graphics in the order they became so. A graphic leaving frees its slot at once and
// the list closes up when next read: a sheet of a thousand graphics going away would otherwise
// shift the list a thousand times.
struct LiveList {
  // Holds null where a graphic has left, until the list closes up. Each listed graphic stores its
  // own index here in liveSlot.
  std::vector<Graphic*> graphics;
  size_t holes = 0;
};
LiveList& Live() {
  static LiveList live;
  return live;
}

// Screen pixels added around a kept mesh's bounds: a pixel for the snapping and one to spare.
constexpr float kSnapSlack = 2;

std::optional<Rect> BoundsOf(std::span<const UIVertex> vertices) {
  // No vertices means no bounds, rather than an empty rectangle at the origin. The search starts
  // from the first vertex for the same reason: zero would pull the origin in.
  if (vertices.empty()) return std::nullopt;
  Vector2 min = vertices[0].position, max = min;
  for (const UIVertex& vertex : vertices) {
    min = {std::min(min.x, vertex.position.x), std::min(min.y, vertex.position.y)};
    max = {std::max(max.x, vertex.position.x), std::max(max.y, vertex.position.y)};
  }
  return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}
}  // namespace

void VertexHelper::Clear() {
  mesh.vertices.clear();
  mesh.indices.clear();
}

void VertexHelper::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  mesh.indices.push_back(a);
  mesh.indices.push_back(b);
  mesh.indices.push_back(c);
}

void VertexHelper::AddQuad(Rect position, Rect uv, Color color) {
  // Read before the vertices are added, so quads can follow one another: with 4 vertices present,
  // the indices are 4, 5, 6 and 6, 7, 4.
  const auto start = static_cast<uint32_t>(mesh.vertices.size());
  AddVert({{position.XMin(), position.YMin()}, color, {uv.XMin(), uv.YMin()}});
  AddVert({{position.XMin(), position.YMax()}, color, {uv.XMin(), uv.YMax()}});
  AddVert({{position.XMax(), position.YMax()}, color, {uv.XMax(), uv.YMax()}});
  AddVert({{position.XMax(), position.YMin()}, color, {uv.XMax(), uv.YMin()}});
  AddTriangle(start, start + 1, start + 2);
  AddTriangle(start + 2, start + 3, start);
}

Rect ScreenRectOf(const RectTransform& rect) {
  const Rect local = rect.Rect();
  const Vector2 min = rect.LocalToScreenPoint(local.Min());
  const Vector2 max = rect.LocalToScreenPoint(local.Max());
  // Sorting the corners keeps the size positive when the transform flips an axis.
  return Rect::MinMaxRect(std::min(min.x, max.x), std::min(min.y, max.y), std::max(min.x, max.x),
                          std::max(min.y, max.y));
}

Graphic::~Graphic() { Unlist(); }

void Graphic::Unlist() {
  // liveSlot means something only while listed, and this makes a second call, such as the
  // destructor's after OnDisable, do nothing.
  if (!listed) return;
  LiveList& live = Live();
  live.graphics[liveSlot] = nullptr;
  ++live.holes;
  listed = false;
}

void Graphic::CloseLiveList() {
  LiveList& live = Live();
  if (live.holes == 0) return;
  std::erase(live.graphics, nullptr);
  // Erasing keeps the order but shifts indices: in A, null, C the last graphic moves from slot 2
  // to 1, and a stale slot would make Unlist clear another graphic's entry.
  for (size_t i = 0; i < live.graphics.size(); ++i) live.graphics[i]->liveSlot = i;
  live.holes = 0;
}

// Returns the shared list itself: a graphic disabled during a walk leaves a null in it, and one
// enabled may move its storage.
const std::vector<Graphic*>& Graphic::LiveGraphics() {
  CloseLiveList();
  return Live().graphics;
}

void Graphic::OnEnable() {
  UIBehaviour::OnEnable();
  if (!listed) {
    LiveList& live = Live();
    // Unread for long (no drawing, no touch), the list closes up once half of it is holes.
    if (live.holes > 64 && live.holes * 2 > live.graphics.size()) CloseLiveList();
    // Taken after the possible close above, which shortens the list.
    liveSlot = live.graphics.size();
    live.graphics.push_back(this);
    listed = true;
  }
  SetAllDirty();
}

void Graphic::OnDisable() {
  UIBehaviour::OnDisable();
  Unlist();
}

void Graphic::SetColor(Color value) {
  // An equal colour keeps the built mesh.
  if (color == value) return;
  color = value;
  SetVerticesDirty();
}

void Graphic::SetAllDirty() {
  SetVerticesDirty();
  SetLayoutDirty();
}

void Graphic::SetRendererColor(Color value) {
  rendererColor = value;
  // Otherwise the next Update of a running fade would overwrite the colour just set.
  fading = false;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
  if (!useAlpha) target.a = rendererColor.a;
  // Written as a negation so that NaN takes this path along with zero and negative values; Update
  // divides by the duration.
  if (!(duration > 0)) {
    SetRendererColor(target);
    return;
  }
  if (rendererColor == target) {
    // Already at the target, so a fade still heading elsewhere is stopped here.
    fading = false;
    return;
  }
  fadeFrom = rendererColor;
  fadeTo = target;
  fadeDuration = duration;
  fadeElapsed = 0;
  fadeUnscaled = ignoreTimeScale;
  fadeStartFrame = GetRuntime().Time().FrameCount();
  fading = true;
}

void Graphic::Update() {
  if (!fading) return;
  const FrameTime& time = GetRuntime().Time();
  // The frame that started the fade adds no time, so the fade begins from its full starting
  // colour. With a duration of 0.5 and frames of 0.125, the next frame gives t = 0.25 and the
  // fourth ends it.
  if (time.FrameCount() == fadeStartFrame) return;
  fadeElapsed += fadeUnscaled ? time.UnscaledDeltaTime() : time.DeltaTime();
  const double t = fadeElapsed / fadeDuration;
  rendererColor = Color::Lerp(fadeFrom, fadeTo, static_cast<float>(t));
  if (t >= 1) fading = false;
}

const UIMesh& Graphic::Mesh() {
  // Snapping depends on the screen position too, so a moved graphic rebuilds.
  const Rect current = GetPixelAdjustedRect();
  if (verticesDirty || !(current == builtFor)) {
    helper.Clear();
    builtFor = current;
    OnPopulateMesh(helper);
    // Modifiers run in turn on the same helper, each seeing the previous one's result; disabled
    // ones are skipped.
    for (IMeshModifier* modifier : GetGameObject().GetComponents<IMeshModifier>()) {
      const auto* behaviour = dynamic_cast<const Behaviour*>(modifier);
      if (behaviour && !behaviour->IsActiveAndEnabled()) continue;
      modifier->ModifyMesh(helper);
    }
    verticesDirty = false;
    const RectTransform* rect = GetRectTransform();
    // The unsnapped local rectangle, unlike builtFor, so KeptScreenBounds can tell a resize from a
    // mere move.
    builtInside = rect ? rect->Rect() : Rect();
    builtBounds = BoundsOf(helper.Mesh().vertices);
  }
  return helper.Mesh();
}

std::optional<Rect> Graphic::KeptScreenBounds() const {
  const RectTransform* rect = GetRectTransform();
  // The kept bounds are local, so they survive a move and are placed with the current transform,
  // but not a resize or a pending rebuild.
  if (verticesDirty || !builtBounds || !rect || !(rect->Rect() == builtInside)) return std::nullopt;
  // Snapping moves each corner by at most half a pixel, and the mesh's vertices with it.
  const Vector2 a = rect->LocalToScreenPoint(builtBounds->Min());
  const Vector2 b = rect->LocalToScreenPoint(builtBounds->Max());
  return Rect::MinMaxRect(std::min(a.x, b.x) - kSnapSlack, std::min(a.y, b.y) - kSnapSlack,
                          std::max(a.x, b.x) + kSnapSlack, std::max(a.y, b.y) + kSnapSlack);
}

void Graphic::OnPopulateMesh(VertexHelper& vertices) {
  vertices.AddQuad(GetPixelAdjustedRect(), Rect(0, 0, 1, 1), color);
}

Rect Graphic::GetPixelAdjustedRect() const {
  const RectTransform* rect = GetRectTransform();
  if (!rect) return {};
  const Rect local = rect->Rect();
  const Vector2 min = rect->LocalToScreenPoint(local.Min());
  const Vector2 max = rect->LocalToScreenPoint(local.Max());
  // Rounds in screen space and converts back: at scale 1 an edge at 10.4 px moves to 10. A point
  // that cannot be converted keeps its unsnapped corner.
  const auto back = [&](Vector2 screen, Vector2 fallback) {
    const auto point = rect->ScreenToLocalPoint({std::round(screen.x), std::round(screen.y)});
    return point ? *point : fallback;
  };
  const Vector2 snappedMin = back(min, local.Min());
  const Vector2 snappedMax = back(max, local.Max());
  return Rect::MinMaxRect(snappedMin.x, snappedMin.y, snappedMax.x, snappedMax.y);
}

Canvas* Graphic::GetCanvas() const {
  const RectTransform* rect = GetRectTransform();
  return rect ? rect->RootCanvas() : Canvas::FindRootCanvas(GetGameObject());
}

bool Graphic::Raycast(Vector2 screenPoint) const {
  const RectTransform* rect = GetRectTransform();
  // Tests the unsnapped rectangle, not the mesh; without a rect transform nothing is hit.
  return rect && ScreenRectOf(*rect).Contains(screenPoint);
}

}  // namespace Engine::UI
