/*
 * Passes the frame on unchanged, so Splash() is 5.
 */
#include "ui/screens/launch/splash.h"

#include "ui/hud/host.h"

namespace QuarnHalvane::UI {
int Splash() { return Frame(); }
}  // namespace QuarnHalvane::UI
