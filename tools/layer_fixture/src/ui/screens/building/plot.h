/*
 * Declares one of the three screen values that Compose() adds up.
 */
#pragma once

namespace QuarnHalvane::UI {
int Plot();
}
