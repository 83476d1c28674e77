/*
 * Passes the button width on as the frame: 5.
 */
#include "ui/hud/host.h"

#include "ui/kit/button.h"

namespace QuarnHalvane::UI {
int Frame() { return Width(); }
}  // namespace QuarnHalvane::UI
