/*
 * Tests the prefix, then requires the id to end there or continue with ':'.
 */
#include "core/frontier_effects.h"

namespace QuarnHalvane::Core {

bool FrontierEffects::Owns(std::string_view sourceId) {
  if (!sourceId.starts_with(SourceId)) return false;
  return sourceId.size() == SourceId.size() || sourceId[SourceId.size()] == ':';
}

}  // namespace QuarnHalvane::Core
