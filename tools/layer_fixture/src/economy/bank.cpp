#include "economy/bank.h"

namespace Economy {
int Balance() { return WorldMap::Cells() + Core::Now(); }
}  // namespace Economy
