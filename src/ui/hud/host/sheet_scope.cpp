/*
 * Ties live values to one open sheet: each Bind call sets its widget at once, then queues a step
 * in the single refresh function that repeats the update. Destroying the scope expires the tickets
 * before the refresh and the kept drawings are released.
 */
#include "ui/hud/host/sheet_scope.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

SheetScope::SheetScope(Engine::GameObject& sheet, Engine::UI::RectTransform& rows) : sheet(&sheet), rows(&rows) {}

SheetScope::~SheetScope() {
  // Tickets and guards go dark before the drawings they might reach are freed.
  life.reset();
  refresh = nullptr;
  held.clear();
}

Engine::UI::RectTransform* SheetScope::Panel() const {
  Engine::GameObject* open = sheet.Get();
  return open ? open->GetComponent<Engine::UI::RectTransform>() : nullptr;
}

void SheetScope::AddRefresh(std::function<void()> step) {
  if (!step) return;
  if (!refresh) {
    refresh = std::move(step);
    return;
  }
  // The right side is built first, so the old chain moves into the closure before `refresh` is
  // assigned. Adding A, B and C nests as ((A, B), C) and runs A, B, C.
  refresh = [before = std::move(refresh), after = std::move(step)] {
    before();
    after();
  };
}

void SheetScope::BindText(Engine::UI::Text& text, std::function<std::string()> value) {
  if (!value) return;
  text.SetText(value());
  // The handle, not the reference, is captured because the step can run after the widget was
  // freed; the getter is then not called either.
  AddRefresh([handle = Engine::Handle<Engine::UI::Text>(&text), value = std::move(value)] {
    if (Engine::UI::Text* live = handle.Get()) live->SetText(value());
  });
}

void SheetScope::BindInteractable(Engine::UI::Button& button, std::function<bool()> available) {
  if (!available) return;
  button.SetInteractable(available());
  AddRefresh([handle = Engine::Handle<Engine::UI::Button>(&button), available = std::move(available)] {
    if (Engine::UI::Button* live = handle.Get()) live->SetInteractable(available());
  });
}

void SheetScope::BindFill(Engine::UI::Image& fill, std::function<double()> fraction) {
  if (!fraction) return;
  SetFillShare(fill, fraction());
  AddRefresh([handle = Engine::Handle<Engine::UI::Image>(&fill), fraction = std::move(fraction)] {
    if (Engine::UI::Image* live = handle.Get()) SetFillShare(*live, fraction());
  });
}

}  // namespace QuarnHalvane::UI
