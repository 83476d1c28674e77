/*
 * The result is 0 unless `sheet` equals Modal().
 */
#pragma once

namespace QuarnHalvane::UI {
int DockList(int sheet);
}
