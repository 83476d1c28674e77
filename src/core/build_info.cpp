#include "core/build_info.h"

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

}  // namespace QuarnHalvane::Core
