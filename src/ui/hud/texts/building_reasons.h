#pragma once

#include <cstdint>
#include <string>

#include "economy/buildings/building_action_result.h"

namespace QuarnHalvane::Core {
struct BuildingDefinition;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::UI {

class HudContext;

// Why a building cannot be built or raised, in the HUD's language: the texts every building dock
// shows under its button.
struct BuildingReasons {
  static std::string BuildReason(const HudContext& context, Economy::BuildingActionResult result);
  // Every specific line that explains the refusal, then at most one closing line.
  static std::string ConstructionReason(const HudContext& context, const Core::BuildingDefinition& definition,
                                        int32_t target, Economy::BuildingActionResult result);
};

}  // namespace QuarnHalvane::UI
