#include "core/build_info.h"

#include <cstdio>

int main() {
  std::printf("%s %s\n", QuarnHalvane::Core::BuildInfo::ProductName(), QuarnHalvane::Core::BuildInfo::Version());
  return 0;
}
