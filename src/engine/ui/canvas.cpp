/*
 * Keeps root canvases covering the screen and tracks the live ones in a shared list. Enabling adds
 * a canvas, disabling or destruction removes it, and a new screen size refreshes each listed
 * canvas. These events also raise a shared version number, by which a holder of a looked-up root
 * canvas can tell that it may be stale.
 */
#include "engine/ui/canvas.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {

namespace {
Vector2 screenSize;
uint64_t treeVersion = 1;

// The live canvases of every runtime: each leaves as it goes, so the list empties with them.
std::vector<Canvas*>& Live() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

bool Counts(const Canvas& canvas) { return canvas.Enabled() && !canvas.IsDestroyPending(); }
}  // namespace

Canvas::~Canvas() {
  // Does nothing if OnDisable has already removed the canvas.
  std::erase(Live(), this);
  TreeChanged();
}

uint64_t Canvas::TreeVersion() { return treeVersion; }

void Canvas::TreeChanged() { ++treeVersion; }

void Canvas::SetScreenSize(Vector2 pixels) {
  if (screenSize == pixels) return;
  // Stored before the refreshes, which read it through CanvasSize.
  screenSize = pixels;
  TreeChanged();
  const std::vector<Canvas*> canvases = Live();  // a refresh may enable or disable canvases
  for (Canvas* canvas : canvases) canvas->Refresh();
}

Vector2 Canvas::ScreenSize() { return screenSize; }

const std::vector<Canvas*>& Canvas::LiveCanvases() { return Live(); }

Canvas* Canvas::FindRootCanvas(const GameObject& object) {
  Canvas* found = nullptr;
  // Climbs to the top without stopping, so the last match, the outermost, wins.
  for (const GameObject* node = &object; node; node = node->Parent())
    for (Canvas* canvas : node->GetComponents<Canvas>())
      if (Counts(*canvas)) found = canvas;
  return found;
}

Canvas* Canvas::ParentCanvas() const {
  // Starts above the own object, so another canvas on the same object is not a parent.
  for (const GameObject* node = GetGameObject().Parent(); node; node = node->Parent())
    for (Canvas* canvas : node->GetComponents<Canvas>())
      if (Counts(*canvas)) return canvas;
  return nullptr;
}

Canvas& Canvas::RootCanvas() {
  Canvas* root = this;
  while (Canvas* parent = root->ParentCanvas()) root = parent;
  return *root;
}

int Canvas::ResolvedSortingOrder() const {
  const Canvas* parent = ParentCanvas();
  // Climbs until a canvas overrides sorting or has no parent.
  return parent && !overrideSorting ? parent->ResolvedSortingOrder() : sortingOrder;
}

float Canvas::ScaleFactor() const {
  // A scaler or factor set on a nested canvas has no effect while it is nested.
  if (Canvas* parent = ParentCanvas()) return parent->RootCanvas().ScaleFactor();
  const auto* scaler = GetGameObject().GetComponent<CanvasScaler>();
  return scaler && scaler->Enabled() ? scaler->ScaleFactor() : scaleFactor;
}

void Canvas::SetScaleFactor(float value) {
  // NaN would slip past the comparison alone, and CanvasSize divides by this factor.
  if (!std::isfinite(value) || value <= 0) {
    Log::Warning(fmt::format("[Canvas] Scale factor {} of '{}' refused: it must be above 0.", value, Name()), Name());
    return;
  }
  scaleFactor = value;
  Refresh();
}

Vector2 Canvas::CanvasSize() const { return screenSize / ScaleFactor(); }

void Canvas::Refresh() {
  // Comes before the early returns, so changes on nested or inactive canvases count too.
  TreeChanged();  // a scaler or the scale factor may have changed
  if (!IsActiveAndEnabled() || !IsRootCanvas()) return;
  RectTransform* rect = GetRectTransform();
  if (!rect) return;
  const Vector2 size = CanvasSize();
  rect->SetAnchorMin(Vector2::Zero());
  rect->SetAnchorMax(Vector2::Zero());
  rect->SetLocalScale(1);
  rect->SetSizeDelta(size);
  // With zero anchors the position is that of the pivot: a 960 × 540 canvas with a central pivot
  // goes to (480, 270).
  rect->SetAnchoredPosition(Vector2::Scale(size, rect->Pivot()));
}

void Canvas::OnEnable() {
  UIBehaviour::OnEnable();
  Live().push_back(this);
  Refresh();
}

void Canvas::OnDisable() {
  UIBehaviour::OnDisable();
  std::erase(Live(), this);
  TreeChanged();
}

// A canvas that has just become a root takes the screen's size here; one that became nested keeps
// its rect.
void Canvas::OnParentChanged() { Refresh(); }

void Canvas::OnDestroy() {
  UIBehaviour::OnDestroy();
  TreeChanged();
}

}  // namespace Engine::UI
