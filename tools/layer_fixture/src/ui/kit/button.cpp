#include "ui/kit/button.h"

#include "session/game.h"

namespace Kit {
int Width() { return Session::Score(); }
}  // namespace Kit
