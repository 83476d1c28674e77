/*
 * Builds the one fleet snapshot that defends a colony, out of its garrison and its defence
 * structures. The first overload gathers the parts from a combat source and passes them to the
 * second, which does the work. The garrison's groups come first and the structures are added
 * behind them as further groups. Both overloads clear the two outputs at the start, and the
 * snapshot is filled only when a force was built.
 */
#include "colony_attacks/colony_defense_force.h"

#include <vector>

#include "colony_attacks/garrison_snapshot_builder.h"
#include "colony_attacks/i_colony_combat_source.h"
#include "core/modifiers/modifier_target.h"
#include "core/save/garrison_save_data.h"
#include "defence/colony_defense_snapshot.h"
#include "defence/garrison_service.h"
#include "economy/production/modifier_service.h"

namespace QuarnHalvane::ColonyAttacks {

bool ColonyDefenseForce::TryBuild(const IColonyCombatSource* colony, const Core::GameDatabase* database,
                                  int64_t timestamp, std::optional<Combat::FleetSnapshot>& snapshot,
                                  std::optional<std::string>& error) {
  snapshot.reset();
  error.reset();
  if (colony == nullptr) {
    error = "No colony to defend.";
    return false;
  }
  const Defence::GarrisonService* garrison = colony->Garrison();
  // Held in a local so that the pointer passed on stays valid during the call; without a garrison
  // the record is null and the structures may defend alone.
  const std::optional<Core::GarrisonSaveData> record =
      garrison != nullptr ? std::optional<Core::GarrisonSaveData>(garrison->Capture()) : std::nullopt;
  return TryBuild(colony->OwnerId(), record ? &*record : nullptr, colony->Captains(), colony->Defense(),
                  colony->Modifiers(), database, timestamp, snapshot, error);
}

bool ColonyDefenseForce::TryBuild(std::string_view ownerId, const Core::GarrisonSaveData* garrison,
                                  const Core::CaptainRosterSaveData* captains,
                                  const Defence::ColonyDefenseService* defense,
                                  const Economy::ModifierService* modifiers, const Core::GameDatabase* database,
                                  int64_t timestamp, std::optional<Combat::FleetSnapshot>& snapshot,
                                  std::optional<std::string>& error) {
  snapshot.reset();
  error.reset();
  if (defense == nullptr || modifiers == nullptr) {
    error = "No colony to defend.";
    return false;
  }
  std::vector<Core::FleetInventoryEntry> entries;
  std::vector<std::string> posted;
  if (garrison != nullptr) {
    // Unset lines and counts of zero or less are dropped, so a garrison of such lines counts as
    // empty below.
    for (const std::optional<Core::GarrisonUnitEntry>& line : garrison->Entries)
      if (line && line->Count > 0) entries.push_back(Core::FleetInventoryEntry{line->UnitId, line->Tier, line->Count});
    for (const std::optional<std::string>& captain : garrison->AssignedCaptainIds)
      if (captain && !captain->empty()) posted.push_back(*captain);
  }

  Combat::FleetSnapshot force;
  force.OwnerId = std::string(ownerId);
  // With no units the garrison builder is not called, so its refusal cannot stop a colony that has
  // only structures; morale saving and formation efficiency then keep their defaults.
  if (!entries.empty()) {
    std::optional<Combat::FleetSnapshot> garrisonFleet;
    if (!GarrisonSnapshotBuilder::TryBuild(ownerId, &entries, &posted, database, modifiers, captains, timestamp,
                                           garrisonFleet, error))
      return false;
    force.Groups = std::move(garrisonFleet->Groups);
    force.Robots = std::move(garrisonFleet->Robots);
    force.MoraleLossSaving = garrisonFleet->MoraleLossSaving;
    force.FormationEfficiency = garrisonFleet->FormationEfficiency;
  }
  const double colonyDefense =
      static_cast<double>(modifiers->GetMultiplier(Core::ModifierTarget::ColonyDefense, timestamp));
  for (Combat::ShipGroupSnapshot& structure : Defence::ColonyDefenseSnapshot::Build(defense)) {
    // The multiplier for the given timestamp is applied here to the structures only: at 1.2, a
    // defence of 50 becomes 60. The garrison's groups were added before and are not touched.
    structure.Defense *= colonyDefense;
    force.Groups.push_back(std::move(structure));
  }
  if (force.Groups.empty()) {
    error = NothingToDefendWith;
    return false;
  }
  // Moved only now because the garrison builder reads the same list by pointer. Posted captains
  // are named even when no unit stands with them.
  force.CaptainIds = std::move(posted);
  snapshot = std::move(force);
  return true;
}

}  // namespace QuarnHalvane::ColonyAttacks
