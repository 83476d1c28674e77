#include "ui/hud/host.h"

#include "ui/kit/button.h"

namespace Hud {
int Frame() { return Kit::Width(); }
}  // namespace Hud
