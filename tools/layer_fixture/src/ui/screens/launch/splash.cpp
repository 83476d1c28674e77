#include "ui/screens/launch/splash.h"

#include "ui/hud/host.h"

namespace Launch {
int Splash() { return Hud::Frame(); }
}  // namespace Launch
