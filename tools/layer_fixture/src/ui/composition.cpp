#include "ui/screens/building/plot.h"
#include "ui/screens/launch/splash.h"

namespace QuarnHalvane::UI {
int Compose() { return Plot() + Splash(); }
}  // namespace QuarnHalvane::UI
