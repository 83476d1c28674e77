#pragma once

#include "engine/log.h"

namespace Core {
int Now();
}
