/*
 * Reports version, package and build type, and parses the build number given at compile time.
 */
#include "core/build_info.h"

#include <charconv>
#include <string_view>

#ifndef QUARN_INSTALLED_BUILD
// Without a configured number the text is empty, which InstalledBuild reports as none.
#define QUARN_INSTALLED_BUILD ""
#endif

namespace QuarnHalvane::Core {

const char* BuildInfo::Version() { return "0.1.0"; }
const char* BuildInfo::ProductName() { return "Quarn"; }

BuildIdentity BuildInfo::Identity() {
#ifdef NDEBUG
  constexpr bool development = false;
#else
  constexpr bool development = true;
#endif
  return BuildIdentity{DesktopPackageId, development, false};
}

std::optional<int64_t> BuildInfo::InstalledBuild() {
  constexpr std::string_view text = QUARN_INSTALLED_BUILD;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts a numeric prefix, so the end check is what rejects "12a".
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace QuarnHalvane::Core
