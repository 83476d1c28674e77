/*
 * Counts the width twice, since Frame() returns it too: 5 + 5 = 10.
 */
#include "ui/screens/building/plot.h"

#include "ui/hud/host.h"
#include "ui/kit/button.h"

namespace QuarnHalvane::UI {
int Plot() { return Frame() + Width(); }
}  // namespace QuarnHalvane::UI
