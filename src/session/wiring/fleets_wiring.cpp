/*
 * Builds the fleet allocation and the travel service, registers the captain sources, and repairs
 * fleet targets after a load. Allocation and travel work on the live fleet and roster in the
 * services, which must be in place before Restore or StartNew. Travel is settled as a participant
 * of the buildings and also by Settle in the run.
 */
#include "session/wiring/fleets_wiring.h"

#include <memory>

#include "captains/captain_allocation_service.h"
#include "core/game_clock.h"
#include "core/modifiers/modifier_target.h"
#include "core/save/game_save_data.h"
#include "defence/garrison_service.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/production_system.h"
#include "economy/research/research_manager.h"
#include "economy/units/unit_production_service.h"
#include "exploration/exploration_captain_source.h"
#include "exploration/exploration_manager.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_target_normalizer.h"
#include "fleets/fleet_travel_service.h"
#include "session/session_services.h"
#include "session/session_vocabulary.h"
#include "world_map/world_map.h"
#include "world_map/world_map_persistence.h"

namespace QuarnHalvane::Session {

void FleetsWiring::BuildAllocation(SessionServices& s, const GameSaveData*) {
  s.fleetAllocation = std::make_unique<Fleets::FleetAllocationService>(
      s.database, s.unitProduction.get(), s.buildings.get(), s.captainAllocation.get(), [&s] {
        // The allocation takes a bonus, not a multiplier, so 1 is subtracted: a multiplier of 1.25
        // gives 0.25, and 1.0 gives 0. Without research the bonus is 0 as well.
        if (!s.research) return 0.0;
        return static_cast<double>(s.research->GetMultiplier(ModifierTarget::FleetTonnage, nullptr)) - 1.0;
      });
}

void FleetsWiring::RegisterCaptainSource(SessionServices& s, const GameSaveData*) {
  // The fleet allocation and the garrison are themselves built with a pointer to the captain
  // allocation, so they can be added as its sources only in this later step, once all three
  // sources exist.
  s.captainAllocation->AddSource(s.fleetAllocation.get());
  s.captainAllocation->AddSource(s.explorationCaptains.get());
  s.captainAllocation->AddSource(s.garrison.get());
}

void FleetsWiring::BuildTravel(SessionServices& s, const GameSaveData*) {
  s.fleetTravel = std::make_unique<Fleets::FleetTravelService>(
      s.clock, s.database, s.fleetAllocation.get(), &s.productionSystem->ModifierService(), s.unitProduction.get(),
      s.wallet.get(), [&s] { return s.playerColony; }, [&s]() -> const World::WorldMap* { return s.world.get(); });
  s.buildings->AddSettleParticipant(s.fleetTravel.get());
}

// The first flag is read once, so this step belongs after ExplorationWiring::AttachNetwork; run
// earlier, it could store false and keep it. The second is a callback, asked anew each time.
void FleetsWiring::SetTravelFlags(SessionServices& s, const GameSaveData*) {
  // Once linked to the signal network, the exploration steps its own legs at its boundaries.
  s.fleetTravel->SetExplorationHasEventCoordinator(s.exploration != nullptr && s.exploration->NetworkAttached());
  s.fleetTravel->SetServerOwnsExploration([&s] { return s.serverClientConfigured && s.serverClientConfigured(); });
}

void FleetsWiring::Restore(SessionServices& s, const GameSaveData&) {
  // The allocation loads first, then the targets of the same fleet are normalized against the
  // world.
  s.fleetAllocation->LoadFrom(s.fleet.get(), s.captains.get());
  Fleets::FleetTargetNormalizer::Normalize(s.fleet.get(), s.world.get());
}

void FleetsWiring::MigrateTargets(SessionServices& s, const GameSaveData&) {
  // Goes on only when the world was restored from a save of another version; in other cases the
  // targets are left to Restore.
  if (!s.world || !s.worldRestore || s.worldRestore->Outcome != World::WorldMapRestoreOutcome::VersionMismatch) return;
  const World::WorldMapRestoreResult& restore = *s.worldRestore;
  // The id map is optional and goes in as null when the restore made none. The result lists the
  // slots to be sent home.
  const std::vector<int32_t> sendHome = Fleets::FleetTargetNormalizer::Migrate(
      s.fleet.get(), s.world.get(), restore.RemappedObjectIds ? &*restore.RemappedObjectIds : nullptr,
      restore.LegacyWorld.get());
  // One clock reading serves the whole loop, so all the slots are ordered home at the same moment.
  const int64_t now = s.clock->Now();
  // A slot already on its way home refuses and flies on.
  for (int32_t slot : sendHome) s.fleetTravel->SendHomeAt(slot, now, ReturnDisposition::PreserveAllocation);
}

// The same load as in Restore, without the normalizing of targets.
void FleetsWiring::StartNew(SessionServices& s) { s.fleetAllocation->LoadFrom(s.fleet.get(), s.captains.get()); }

void FleetsWiring::Settle(SessionServices& s, Run& run) { s.fleetTravel->SettleUpTo(run.now); }

}  // namespace QuarnHalvane::Session
