/*
 * Turns a colony's garrison into a defending fleet snapshot. The colony overload reads the
 * garrison's lines and posted captains and hands them to the second overload, which assembles a
 * temporary fleet, combines the captains' bonuses and passes both to the fleet snapshot builder.
 * The order of the posted ids matters throughout: the first is the leader and the rest are
 * supports. Both overloads clear the two outputs first, so a caller can reuse them.
 */
#include "colony_attacks/garrison_snapshot_builder.h"

#include "colony_attacks/i_colony_combat_source.h"
#include "defence/garrison_service.h"
#include "fleets/captain_bonuses.h"
#include "fleets/fleet_composition.h"
#include "fleets/fleet_snapshot_builder.h"

namespace QuarnHalvane::ColonyAttacks {

bool GarrisonSnapshotBuilder::TryBuild(const IColonyCombatSource* colony, const Core::GameDatabase* database,
                                       int64_t timestamp, std::optional<Combat::FleetSnapshot>& snapshot,
                                       std::optional<std::string>& error) {
  snapshot.reset();
  error.reset();
  // A null colony and a colony without a garrison service take the same path and give the same
  // text.
  const Defence::GarrisonService* garrison = colony != nullptr ? colony->Garrison() : nullptr;
  if (garrison == nullptr) {
    error = "No colony to defend with.";
    return false;
  }
  const std::vector<Core::FleetInventoryEntry> entries = EntriesOf(garrison);
  return TryBuild(colony->OwnerId(), &entries, &garrison->Captains(), database, colony->Modifiers(), colony->Captains(),
                  timestamp, snapshot, error);
}

bool GarrisonSnapshotBuilder::TryBuild(std::string_view ownerId, const std::vector<Core::FleetInventoryEntry>* entries,
                                       const std::vector<std::string>* posted, const Core::GameDatabase* database,
                                       const Economy::ModifierService* modifiers,
                                       const Core::CaptainRosterSaveData* roster, int64_t timestamp,
                                       std::optional<Combat::FleetSnapshot>& snapshot,
                                       std::optional<std::string>& error) {
  snapshot.reset();
  error.reset();
  // A static empty list gives the reference below something that outlives the call when no
  // captains are passed.
  static const std::vector<std::string> nobody;
  const std::vector<std::string>& captains = posted != nullptr ? *posted : nobody;
  Core::ActiveFleetSaveData fleet;
  if (entries != nullptr) fleet.Entries = *entries;
  if (!captains.empty()) fleet.AssignedCaptainId = captains.front();
  // Checked before the modifiers, so an empty garrison without a modifier service reports that it
  // holds nothing.
  if (fleet.Entries.empty()) {
    error = "The garrison holds nothing.";
    return false;
  }
  // The snapshot builder insists on a modifier model; a colony without one has nothing to field.
  if (modifiers == nullptr) {
    error = "No colony to defend with.";
    return false;
  }
  const Fleets::FleetSnapshotBuilder builder(database, modifiers, roster, true);
  // The fleet's entries must be filled by now, because the captains' bonuses are resolved against
  // its composition.
  const Fleets::GarrisonCaptainBonuses bonuses = Bridge(captains, roster, database, fleet);
  return builder.TryBuild(&fleet, ownerId, timestamp, &bonuses, &captains, snapshot, error);
}

std::vector<Core::FleetInventoryEntry> GarrisonSnapshotBuilder::EntriesOf(const Defence::GarrisonService* garrison) {
  std::vector<Core::FleetInventoryEntry> entries;
  // No garrison gives an empty list, which the build then reports as holding nothing.
  if (garrison == nullptr) return entries;
  for (const Core::GarrisonUnitEntry& line : garrison->Entries())
    if (line.Count > 0) entries.push_back(Core::FleetInventoryEntry{line.UnitId, line.Tier, line.Count});
  return entries;
}

Fleets::GarrisonCaptainBonuses GarrisonSnapshotBuilder::Bridge(const std::vector<std::string>& posted,
                                                               const Core::CaptainRosterSaveData* roster,
                                                               const Core::GameDatabase* database,
                                                               const Core::ActiveFleetSaveData& composition) {
  // The composition is worked out once and shared, so leader and supports are resolved against the
  // same mix of units.
  const Fleets::FleetComposition mix = Fleets::FleetComposition::Of(&composition, database);
  std::vector<Fleets::CaptainBonuses> resolved;
  resolved.reserve(posted.size());
  for (const std::string& captain : posted)
    resolved.push_back(Fleets::CaptainBonuses::Resolve(captain, database, roster, mix));
  // Pointers into the resolved list are taken only after it has stopped growing, since a
  // reallocation would leave them dangling.
  const Fleets::CaptainBonuses* leader = resolved.empty() ? nullptr : &resolved.front();
  std::vector<const Fleets::CaptainBonuses*> supports;
  // Starts at 1 to leave the leader out: three posted captains give one leader and two supports,
  // while a single captain gives no supports.
  for (std::size_t i = 1; i < resolved.size(); ++i) supports.push_back(&resolved[i]);
  return Fleets::GarrisonCaptainBonuses(leader, supports, SupportShare);
}

}  // namespace QuarnHalvane::ColonyAttacks
