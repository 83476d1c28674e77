#pragma once

#include "economy/bank.h"

namespace Session {
int Score();
}
