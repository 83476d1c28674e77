#pragma once

#include <string>
#include <string_view>

#include "core/modifiers/modifier_target.h"

namespace QuarnHalvane::Core {
class GameDatabase;
struct CaptainRosterSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class ModifierService;
}

namespace QuarnHalvane::Fleets {

// Turns the economic passives of the captains on the active roster into permanent colony
// modifiers, one source per captain.
struct CaptainModifierPublisher {
  static constexpr const char* SourcePrefix = "captain:";

  // Every "captain:" entry goes first, whoever it belonged to: the save keeps these entries, so
  // one of a captain no longer owned or active would otherwise come back with every load.
  static void Republish(const Core::CaptainRosterSaveData* roster, const Core::GameDatabase* database,
                        Economy::ModifierService* modifiers);
  static std::string SourceIdFor(std::string_view captainId);
  static bool IsEconomyTarget(Core::ModifierTarget target);
  // The economic targets published today; plunder and mission rewards are not.
  static bool IsActiveInCurrentPhase(Core::ModifierTarget target);
};

}  // namespace QuarnHalvane::Fleets
