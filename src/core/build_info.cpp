#include "core/build_info.h"

namespace QuarnHalvane::Core {

const char* BuildInfo::Version() { return "0.1.0"; }
const char* BuildInfo::ProductName() { return "Quarn"; }

}  // namespace QuarnHalvane::Core
