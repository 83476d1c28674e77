#pragma once

#include <functional>
#include <string>

namespace QuarnHalvane::Core {
struct BuildingDefinition;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::UI {

class ColonyActionRoad;
class HudContext;
class HudEditGates;

// What pressing a building dock's main button does, the same on every sheet that builds or raises
// a building: a busy building opens its speed-up sheet; otherwise, while edits are allowed, the
// colony action road gets "upgrade" or "build", and when the road does not take it the local
// rule starts the work, the game is saved when it started and the sheet is reopened.
struct BuildingPress {
  // An empty `buildingId` builds the definition. A building that is no longer placed runs
  // `gone` instead.
  static void Press(HudContext& context, const HudEditGates& gates, ColonyActionRoad& road,
                    const Core::BuildingDefinition& definition, const std::string& buildingId,
                    const std::function<void()>& gone, const std::function<void()>& reopen);
};

}  // namespace QuarnHalvane::UI
