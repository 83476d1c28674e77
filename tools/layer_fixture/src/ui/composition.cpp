/*
 * Sums the three screens: 10 + 5 + 234 = 249.
 */
#include "ui/screens/building/plot.h"
#include "ui/screens/hangar/bay_sheet.h"
#include "ui/screens/launch/splash.h"

namespace QuarnHalvane::UI {
int Compose() { return Plot() + Splash() + BaySheet(0); }
}  // namespace QuarnHalvane::UI
