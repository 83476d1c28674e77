/*
 * Declares the width that both the frame and the plot read.
 */
#pragma once

namespace QuarnHalvane::UI {
int Width();
}
