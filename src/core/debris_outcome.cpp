#include "core/debris_outcome.h"

#include <fmt/format.h>

namespace QuarnHalvane::Core {

std::string DebrisOutcome::ToString() const {
  return fmt::format("Debris {0}M/{1}I/{2}C = {3}", Metal, Ionex, Crystal, RecoverableTotal()) +
         (MeetsSpawnThreshold ? " (spawns)" : " (discarded)");
}

}  // namespace QuarnHalvane::Core
