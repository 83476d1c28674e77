#pragma once

#include <string>

#include "engine/math/math_types.h"
#include "ui/kit/ui_placement.h"

namespace Engine {
class GameObject;
}  // namespace Engine
namespace Engine::UI {
class Button;
class Image;
class Selectable;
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
// A live value's steps on a widget a sheet may already have let go: nothing without one.
void SetText(Engine::UI::Text* text, const std::string& value);
void SetInteractable(Engine::UI::Selectable* control, bool on);
bool IsInteractable(const Engine::UI::Selectable* control);
void Show(Engine::GameObject* object, bool shown);
// Sizes a track's fill (anchored from the left) to `fraction` of the track, held to 0..1; a
// fraction that is not a number shows an empty track.
void SetFillShare(Engine::UI::Image& fill, double fraction);
// Aligns the text and places its rectangle; returns the text.
Engine::UI::Text& Placed(Engine::UI::Text& text, Engine::UI::TextAnchor alignment, const UiPlacement& placement);

}  // namespace QuarnHalvane::UI
