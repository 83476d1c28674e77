#pragma once

#include <cstdint>
#include <vector>

#include "engine/json/insertion_ordered_map.h"

namespace QuarnHalvane::Core {
class ProductionModifier;
}  // namespace QuarnHalvane::Core
namespace QuarnHalvane::Economy {
class ModifierService;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Frontier {

// Turns the alliance's technology levels into the colony's modifiers, all under one source.
struct AllianceModifierPublisher {
  static constexpr const char* Source = "alliance:technology";
  using Levels = Engine::Json::InsertionOrderedMap<int32_t>;

  // The levels' modifiers in place of every earlier one of the source; none, or none that
  // publishes, removes them. Levels are held to each technology's most; an unknown technology or
  // a level below 1 publishes nothing.
  static void Publish(Economy::ModifierService& modifiers, const Levels* levels);
  // The modifiers of one level map, in catalogue order.
  static std::vector<Core::ProductionModifier> Build(const Levels* levels);
};

}  // namespace QuarnHalvane::Frontier
