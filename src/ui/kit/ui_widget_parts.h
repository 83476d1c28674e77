#pragma once

#include "engine/math/math_types.h"
#include "ui/kit/ui_placement.h"

namespace Engine::UI {
class Button;
class Text;
enum class TextAnchor;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

// Small steps every screen takes on the kit's buttons and texts.

// The button's "Caption" text; null without one or without a button.
Engine::UI::Text* CaptionOf(Engine::UI::Button& button);
Engine::UI::Text* CaptionOf(Engine::UI::Button* button);
// Colours the button's face, the image on its own object; nothing without one.
void SetBackground(Engine::UI::Button& button, Engine::Color colour);
// Lets the text shrink from `maximum` down to `minimum` so that it fits its rectangle.
void BestFit(Engine::UI::Text& text, int minimum, int maximum);
// Aligns the text and places its rectangle; returns the text.
Engine::UI::Text& Placed(Engine::UI::Text& text, Engine::UI::TextAnchor alignment, const UiPlacement& placement);

}  // namespace QuarnHalvane::UI
