#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/fleet_snapshot.h"

namespace QuarnHalvane::Core {
class GameDatabase;
struct ActiveFleetSaveData;
struct CaptainRosterSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class ModifierService;
}

namespace QuarnHalvane::Fleets {

class ICaptainBonuses;

// The one way a colony fleet becomes a battle snapshot: its lines resolved against the game data,
// the colony's modifiers, the captain's bonuses and the classes' tier passives applied, robots
// folded into one pool and the captain's windows laid onto the groups.
//
// A failure is an English text for logs and developer reports, never an exception, and leaves the
// snapshot empty. Any share or multiplier that is not a finite number reads as neutral, so that a
// built snapshot always passes the battle's validation.
class FleetSnapshotBuilder {
 public:
  // Throws Engine::ArgumentNullError without a modifier service. A builder for the colony's
  // defending fleet reads defence as the colony's unit defence.
  FleetSnapshotBuilder(const Core::GameDatabase* database, const Economy::ModifierService* modifiers,
                       const Core::CaptainRosterSaveData* roster, bool defendingColony);

  // The captain is resolved from the fleet's assigned captain.
  bool TryBuild(const Core::ActiveFleetSaveData* fleet, std::string_view ownerId, int64_t time,
                std::optional<Combat::FleetSnapshot>& snapshot, std::optional<std::string>& error) const;
  // Given bonuses replace the assigned captain's; given ids are the snapshot's captains.
  bool TryBuild(const Core::ActiveFleetSaveData* fleet, std::string_view ownerId, int64_t time,
                const ICaptainBonuses* captains, const std::vector<std::string>* captainIds,
                std::optional<Combat::FleetSnapshot>& snapshot, std::optional<std::string>& error) const;

  static constexpr double CoreStatCaptainCap = 1.25;
  static constexpr double MaxDamageReduction = 0.3;

 private:
  const Core::GameDatabase* database;
  const Economy::ModifierService* modifiers;
  const Core::CaptainRosterSaveData* roster;
  bool defendingColony;
};

}  // namespace QuarnHalvane::Fleets
