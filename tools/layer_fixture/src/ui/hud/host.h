#pragma once

namespace QuarnHalvane::UI {
int Frame();
}  // namespace QuarnHalvane::UI
