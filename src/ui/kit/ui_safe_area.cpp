/*
 * Turns the safe area into anchor fractions of the screen with zero offsets, on enable and again
 * when the per-frame check finds the area or the screen different from the values last applied.
 */
#include "ui/kit/ui_safe_area.h"

#include "engine/ui/input_events.h"
#include "engine/ui/rect_transform.h"

namespace QuarnHalvane::UI {

namespace {
bool Near(Engine::Vector2 a, Engine::Vector2 b) {
  const Engine::Vector2 d = a - b;
  // Compares the squared length, so 1e-10 means a distance under 0.00001.
  return d.x * d.x + d.y * d.y < 1e-10f;
}
}  // namespace

void UiSafeArea::Apply() {
  Engine::UI::RectTransform* rect = GetRectTransform();
  const Engine::Vector2 screen = Engine::UI::Screen::Size();
  // Returning here leaves `last` and `size` at the values last applied and keeps a zero screen out
  // of the divisions below.
  if (!rect || screen.x < 1 || screen.y < 1) return;
  const Engine::Rect area = Engine::UI::Screen::SafeArea();
  last = area;
  size = screen;
  rect->SetAnchorMin({area.x / screen.x, area.y / screen.y});
  rect->SetAnchorMax({(area.x + area.width) / screen.x, (area.y + area.height) / screen.y});
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
}

void UiSafeArea::OnEnable() {
  UIBehaviour::OnEnable();
  Apply();
}

void UiSafeArea::Update() {
  const Engine::Rect area = Engine::UI::Screen::SafeArea();
  if (Near(area.Position(), last.Position()) && Near(area.Size(), last.Size()) &&
      Near(Engine::UI::Screen::Size(), size))
    return;
  Apply();
}

}  // namespace QuarnHalvane::UI
