#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace QuarnHalvane::Core {

// Who this build is: the package id, whether it is a debug build and whether it runs inside
// the engine's editor. These decide whether the entry gate is installed.
struct BuildIdentity {
  std::string packageId;
  bool development = false;
  bool editor = false;
};

// Version and build facts shown by --version and sent as the client build.
struct BuildInfo {
  // The desktop game's package id: neither the production nor the integration id, so no
  // entry gate is installed for it.
  static constexpr const char* DesktopPackageId = "com.tolmane.quarnhalvane.desktop";

  static const char* Version();
  static const char* ProductName();
  // This build: the desktop package, the debug flag of the build type, never the editor.
  static BuildIdentity Identity();
  // The installed build number, given at configure time (-DQUARN_INSTALLED_BUILD=N); none by
  // default, and none for a value that is no decimal integer.
  static std::optional<int64_t> InstalledBuild();
};

}  // namespace QuarnHalvane::Core
