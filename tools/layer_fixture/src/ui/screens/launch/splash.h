#pragma once

namespace Launch {
int Splash();
}
