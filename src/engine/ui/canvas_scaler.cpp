#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace Engine::UI {

namespace {
// Every scaler made and not yet freed, in the order made; touched on the main thread only.
std::vector<const CanvasScaler*>& LiveScalers() {
  static std::vector<const CanvasScaler*> live;
  return live;
}
}  // namespace

CanvasScaler::CanvasScaler() { LiveScalers().push_back(this); }

CanvasScaler::~CanvasScaler() { std::erase(LiveScalers(), this); }

CanvasScaler* CanvasScaler::InParent(const GameObject& object) {
  const std::vector<const CanvasScaler*>& live = LiveScalers();
  for (const GameObject* node = &object; node; node = node->Parent()) {
    if (node->IsDestroyPending()) continue;
    // A scaler is attached as soon as it is made, so its object is known here.
    const bool holds = std::any_of(live.begin(), live.end(),
                                   [node](const CanvasScaler* scaler) { return &scaler->GetGameObject() == node; });
    // The node itself decides which of its scalers counts, as a lookup of its components would.
    if (holds)
      if (CanvasScaler* found = node->GetComponent<CanvasScaler>()) return found;
  }
  return nullptr;
}

float CanvasScaler::ScaleFor(Vector2 screen, Vector2 reference, float match) {
  if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 1;
  const double t = std::clamp(static_cast<double>(match), 0.0, 1.0);
  const double logWidth = std::log2(static_cast<double>(screen.x) / reference.x);
  const double logHeight = std::log2(static_cast<double>(screen.y) / reference.y);
  return static_cast<float>(std::exp2(logWidth + (logHeight - logWidth) * t));
}

float CanvasScaler::ScaleFactor() const {
  return ScaleFor(Canvas::ScreenSize(), referenceResolution, matchWidthOrHeight);
}

void CanvasScaler::SetReferenceResolution(Vector2 value) {
  if (referenceResolution == value) return;
  referenceResolution = value;
  RefreshCanvas();
}

void CanvasScaler::SetMatchWidthOrHeight(float value) {
  value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  if (matchWidthOrHeight == value) return;
  matchWidthOrHeight = value;
  RefreshCanvas();
}

void CanvasScaler::OnEnable() { RefreshCanvas(); }

void CanvasScaler::OnDisable() { RefreshCanvas(); }

void CanvasScaler::RefreshCanvas() {
  for (Canvas* canvas : GetGameObject().GetComponents<Canvas>()) canvas->Refresh();
}

}  // namespace Engine::UI
