#pragma once

namespace QuarnHalvane::Core {

// Version and build facts shown by --version and sent as the client build.
struct BuildInfo {
  static const char* Version();
  static const char* ProductName();
};

}  // namespace QuarnHalvane::Core
