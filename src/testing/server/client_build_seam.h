#pragma once

#include <optional>
#include <string>

namespace QuarnHalvane::Testing {

// Sets the build number the transport read for this run, as if this build had been configured
// with it.
struct ClientBuildSeam {
  static void SetCachedBuild(std::optional<std::string> build);
};

}  // namespace QuarnHalvane::Testing
