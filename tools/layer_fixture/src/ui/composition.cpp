#include "ui/screens/building/plot.h"
#include "ui/screens/launch/splash.h"

namespace Ui {
int Compose() { return Building::Plot() + Launch::Splash(); }
}  // namespace Ui
