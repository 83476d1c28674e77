#pragma once

namespace Hud {
int Frame();
}
