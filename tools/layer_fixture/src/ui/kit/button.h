#pragma once

namespace Kit {
int Width();
}
