#pragma once

#include <cstdint>
#include <string>

namespace QuarnHalvane::Testing {

// The one way to aim the LAN test server's pin at a server of the test's own: the game names no
// such server, neither by a flag nor by a setting.
struct InternalTestTlsSeam {
  static void Aim(std::string host, int32_t port, std::string pin);
  static void Clear();
};

}  // namespace QuarnHalvane::Testing
