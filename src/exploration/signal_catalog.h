#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "exploration/signal_reference.h"

namespace QuarnHalvane::Exploration {

// The signal reference catalogue: one reference row per Command Centre level. Empty until the
// game data builds one.
struct SignalCatalog {
  std::string Version;
  std::map<int32_t, SignalReference> References;

  // Null for a level without a row.
  const SignalReference* For(int32_t level) const {
    const auto found = References.find(level);
    return found == References.end() ? nullptr : &found->second;
  }
};

}  // namespace QuarnHalvane::Exploration
