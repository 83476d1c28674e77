#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/fleet_snapshot.h"
#include "core/save/fleet_save_data.h"
#include "fleets/garrison_captain_bonuses.h"

namespace QuarnHalvane::Core {
class GameDatabase;
struct CaptainRosterSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class ModifierService;
}

namespace QuarnHalvane::Defence {
class GarrisonService;
}

namespace QuarnHalvane::ColonyAttacks {

class IColonyCombatSource;

// The garrison as a defending fleet: the colony's fleet snapshot built with the defending-colony
// rules, its captains' bonuses combined with the leader first. A failure returns false with an
// English text and never throws.
class GarrisonSnapshotBuilder {
 public:
  static constexpr double SupportShare = 0.25;

  static bool TryBuild(const IColonyCombatSource* colony, const Core::GameDatabase* database, int64_t timestamp,
                       std::optional<Combat::FleetSnapshot>& snapshot, std::optional<std::string>& error);
  // `posted` are the captain ids, leader first; missing entries or captains count as none.
  static bool TryBuild(std::string_view ownerId, const std::vector<Core::FleetInventoryEntry>* entries,
                       const std::vector<std::string>* posted, const Core::GameDatabase* database,
                       const Economy::ModifierService* modifiers, const Core::CaptainRosterSaveData* roster,
                       int64_t timestamp, std::optional<Combat::FleetSnapshot>& snapshot,
                       std::optional<std::string>& error);
  // The lines with units, in garrison order.
  static std::vector<Core::FleetInventoryEntry> EntriesOf(const Defence::GarrisonService* garrison);
  static Fleets::GarrisonCaptainBonuses Bridge(const std::vector<std::string>& posted,
                                               const Core::CaptainRosterSaveData* roster,
                                               const Core::GameDatabase* database,
                                               const Core::ActiveFleetSaveData& composition);
};

}  // namespace QuarnHalvane::ColonyAttacks
