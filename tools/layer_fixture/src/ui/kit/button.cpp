/*
 * Takes the session score as the width, so Width() is 5.
 */
#include "ui/kit/button.h"

#include "session/game.h"

namespace QuarnHalvane::UI {
int Width() { return Session::Score(); }
}  // namespace QuarnHalvane::UI
