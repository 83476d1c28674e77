#pragma once

namespace Building {
int Plot();
}
