#pragma once

namespace QuarnHalvane::UI {
int Frame();
}
