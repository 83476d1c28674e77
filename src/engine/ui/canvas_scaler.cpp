#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace Engine::UI {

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
