/*
 * The shift moves the second of two placements; the first stays put.
 */
#pragma once

namespace QuarnHalvane::UI {
int BaySheet(float shift);
}
