#include "ui/screens/building/plot.h"

#include "ui/hud/host.h"
#include "ui/kit/button.h"

namespace Building {
int Plot() { return Hud::Frame() + Kit::Width(); }
}  // namespace Building
