/*
 * Declares the splash value, the plainest of Compose()'s three terms.
 */
#pragma once

namespace QuarnHalvane::UI {
int Splash();
}
