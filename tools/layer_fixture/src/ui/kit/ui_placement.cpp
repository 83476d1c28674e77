/*
 * Adds the offsets to the id, dropping any fraction: 5 + 112 = 117.
 */
#include "ui/kit/ui_placement.h"

namespace QuarnHalvane::UI {
int Placed(int id, const UiPlacement& placement) {
  return id + static_cast<int>(placement.left + placement.top + placement.height);
}
}  // namespace QuarnHalvane::UI
