#pragma once

#include <cstdint>

namespace QuarnHalvane::Core {

// The generation rules of the world map: a world is rebuilt from its seed under the rules of
// its version, so a saved world can only be read under rules this build can run.
struct WorldAlgorithmVersion {
  // The rules this build builds new worlds with (the authored atlas built from a seed).
  static constexpr int32_t Current = 3;
  // The older generator, which this build can still rebuild from a saved seed.
  static constexpr int32_t Legacy = 1;
};

}  // namespace QuarnHalvane::Core
