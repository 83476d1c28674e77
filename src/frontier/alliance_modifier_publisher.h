#pragma once

#include <cstdint>
#include <span>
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
  // The current list with both alliance sources replaced: every other entry kept in order (a
  // later one of the same source, target, resource and scope replacing an earlier), then the
  // technologies of `levels`, then the frontier rows.
  static std::vector<Core::ProductionModifier> Replace(std::span<const Core::ProductionModifier> current,
                                                       const Levels* levels,
                                                       std::span<const Core::ProductionModifier> frontier);
};

}  // namespace QuarnHalvane::Frontier
