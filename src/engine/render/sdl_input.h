#pragma once

// Internal to the SDL back end: SDL's input events in the UI's terms. Includes SDL, so only
// the window and its tests include it.

#include <SDL.h>

#include <optional>

#include "engine/math/math_types.h"
#include "engine/render/input_event.h"

namespace Engine {

// The UI input an SDL event stands for, or none. Positions become pixels of the drawn screen
// (`screenSize`, which may differ from the window's size in points) with y up; wheel steps are
// notches (away from the user positive); mouse events that SDL made up from touches are left
// out, since the touches come themselves.
std::optional<UI::InputEvent> TranslateSdlInput(const SDL_Event& event, Vector2 windowSize, Vector2 screenSize);

}  // namespace Engine
