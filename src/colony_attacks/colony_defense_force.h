#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "combat/fleet_snapshot.h"

namespace QuarnHalvane::Core {
class GameDatabase;
struct CaptainRosterSaveData;
struct GarrisonSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class ModifierService;
}

namespace QuarnHalvane::Defence {
class ColonyDefenseService;
}

namespace QuarnHalvane::ColonyAttacks {

class IColonyCombatSource;

// A defending colony as one fleet: its garrison's groups first, then its standing structures,
// whose defence the colony-defence multiplier raises. No captain window fires for a defending
// colony; its posted captains still shape the garrison groups. A failure returns false with an
// English text and never throws.
class ColonyDefenseForce {
 public:
  // The text of a colony that can field nothing: an undefended colony, not a failure.
  static constexpr const char* NothingToDefendWith = "The colony has nothing to defend itself with.";

  static bool TryBuild(const IColonyCombatSource* colony, const Core::GameDatabase* database, int64_t timestamp,
                       std::optional<Combat::FleetSnapshot>& snapshot, std::optional<std::string>& error);
  // A missing garrison record is an empty garrison.
  static bool TryBuild(std::string_view ownerId, const Core::GarrisonSaveData* garrison,
                       const Core::CaptainRosterSaveData* captains, const Defence::ColonyDefenseService* defense,
                       const Economy::ModifierService* modifiers, const Core::GameDatabase* database, int64_t timestamp,
                       std::optional<Combat::FleetSnapshot>& snapshot, std::optional<std::string>& error);
};

}  // namespace QuarnHalvane::ColonyAttacks
