#pragma once

#include "combat/ship_class.h"

namespace QuarnHalvane::Core {

// The battle library owns the class triangle; the game's definitions use the same type.
using ShipClass = Combat::ShipClass;

}  // namespace QuarnHalvane::Core
