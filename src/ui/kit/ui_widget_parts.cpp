/*
 * Small helpers that screens call on widgets they already hold. Those taking a pointer accept null
 * and then do nothing, or answer null or false; those taking a reference need a live widget. None
 * of them keeps state.
 */
#include "ui/kit/ui_widget_parts.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/text_anchor.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace QuarnHalvane::UI {

Engine::UI::Text* CaptionOf(Engine::UI::Button& button) {
  // The lookup goes by object name, so renaming the "Caption" child makes this return null.
  Engine::GameObject* caption = button.GetGameObject().FindChild("Caption");
  return caption ? caption->GetComponent<Engine::UI::Text>() : nullptr;
}

Engine::UI::Text* CaptionOf(Engine::UI::Button* button) { return button ? CaptionOf(*button) : nullptr; }

void SetBackground(Engine::UI::Button& button, Engine::Color colour) {
  if (auto* face = button.GetGameObject().GetComponent<Engine::UI::Image>()) face->SetColor(colour);
}

void BestFit(Engine::UI::Text& text, int minimum, int maximum) {
  text.SetResizeTextForBestFit(true);
  text.SetResizeTextMinSize(minimum);
  text.SetResizeTextMaxSize(maximum);
}

void SetText(Engine::UI::Text* text, const std::string& value) {
  if (text) text->SetText(value);
}

void SetInteractable(Engine::UI::Selectable* control, bool on) {
  if (control) control->SetInteractable(on);
}

bool IsInteractable(const Engine::UI::Selectable* control) { return control && control->IsInteractable(); }

void Show(Engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetFillShare(Engine::UI::Image& fill, double fraction) {
  // Not-a-number fails `fraction > 0` and so lands on 0 with the negatives; 1.4 is cut to 1 and
  // 0.25 stays 0.25.
  const float shown = fraction > 0 ? static_cast<float>(std::min(1.0, fraction)) : 0.0f;
  // Only the upper-right anchor moves, so the fill's left edge and its offsets stay as they were
  // built.
  fill.GetRectTransform()->SetAnchorMax({shown, 1});
}

Engine::UI::Text& Placed(Engine::UI::Text& text, Engine::UI::TextAnchor alignment, const UiPlacement& placement) {
  text.SetAlignment(alignment);
  placement.ApplyTo(*text.GetRectTransform());
  return text;
}

}  // namespace QuarnHalvane::UI
