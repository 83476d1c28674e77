#pragma once

#include <cstdint>
#include <string>

#include "live/minigames/mini_records.h"

namespace QuarnHalvane::Live {

// The hub's line on the week's best run of a game. Numbers are written in the HUD culture.
class MiniBestPresentation207 {
 public:
  // A missing account is a null pointer.
  static std::string Summary(const MiniAccount* account, MiniKind kind, std::int64_t now, bool english);
};

}  // namespace QuarnHalvane::Live
