/*
 * Adds the clock to the cell count: 2 + 1 = 3.
 */
#include "economy/bank.h"

namespace QuarnHalvane::Economy {
int Balance() { return World::Cells() + Core::Now(); }
}  // namespace QuarnHalvane::Economy
