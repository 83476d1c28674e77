#pragma once

namespace QuarnHalvane::UI {
int Frame();
// The open sheet.
int Modal();
}  // namespace QuarnHalvane::UI
