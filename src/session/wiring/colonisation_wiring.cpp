/*
 * Ties the founding rules and the expeditions to live session state, and gives the colony chain
 * its settle step and next boundary. The founding service is built from functions alone, each
 * reading the session when called, so progression, territory and world may appear or change later
 * without a rebuild. The colonisation service instead takes raw pointers to the fleet services,
 * the founding service and the settlement registry, so those have to be built before it.
 */
#include "session/wiring/colonisation_wiring.h"

#include <algorithm>
#include <memory>

#include "alliance/alliance_territory.h"
#include "core/game_clock.h"
#include "core/save/game_save_data.h"
#include "core/save/player_progression_data.h"
#include "economy/buildings/building_manager.h"
#include "session/session_services.h"
#include "session/wiring/alliance_wiring.h"
#include "settlements/colonisation_service.h"
#include "settlements/colony_founding_service.h"
#include "settlements/settlement_registry.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Session {
namespace {

// Null stands alike for no world, an invalid square and no site found, so callers need a single
// check.
const World::MapObject* SiteOn(const SessionServices& s, const WorldCoordinate& square) {
  return s.world == nullptr || !square.IsValid() ? nullptr : s.world->FindSettlementSite(square);
}

}  // namespace

void ColonisationWiring::BuildFounding(SessionServices& s, const GameSaveData*) {
  s.colonyFounding = std::make_unique<Settlements::ColonyFoundingService>(
      [&s] { return s.buildings->CommandCenterLevel(); }, [&s] { return s.settlementRegistry->SlotsHeld(); },
      [&s] {
        // Without a progression there is no region to derive rights from, and Invalid says so.
        return s.progression ? Settlements::ColonyRights::RegionOf(s.progression->DeepestRegionReached)
                             : WorldRegion::Invalid;
      },
      // No territory, no founding: outside an alliance every site is outside.
      [&s](const WorldCoordinate& square) {
        const Alliance::AllianceTerritory* territory = OwnTerritoryOf(s);
        return territory != nullptr && territory->Controls(square);
      },
      [&s](const WorldCoordinate& square) { return SiteOn(s, square) != nullptr; },
      [&s](const WorldCoordinate& square) {
        // A missing site is not an unclaimed one: no site and a claimed site both answer false.
        const World::MapObject* site = SiteOn(s, square);
        return site != nullptr && !site->IsClaimed();
      });
}

void ColonisationWiring::BuildColonisation(SessionServices& s, const GameSaveData*) {
  s.colonisation = std::make_unique<Settlements::ColonisationService>(
      s.fleetAllocation.get(), s.fleetTravel.get(), s.colonyFounding.get(), s.settlementRegistry.get(),
      [&s] { return s.world.get(); }, s.clock);
  s.colonisation->RemoteAuthority = [&s] { return s.ServerDecides(); };
}

void ColonisationWiring::Restore(SessionServices& s, const GameSaveData& data) {
  s.colonisation->LoadFrom(&data.Colonisation);
}

void ColonisationWiring::Save(SessionServices& s, GameSaveData& data) { data.Colonisation = s.colonisation->Capture(); }

// The chain's rows also run over compositions that build only part of it.
void ColonisationWiring::SettleAt(SessionServices& s, int64_t at) {
  if (s.colonisation) s.colonisation->SettleUpTo(at);
}

int64_t ColonisationWiring::NextBoundaryAfter(const SessionServices& s, int64_t after) {
  // NoBoundary stands in when the service was not built, so this row adds no stop to the chain.
  return s.colonisation ? s.colonisation->NextBoundaryAfter(after) : SessionTables::ColonyChainTable::NoBoundary;
}

void ColonisationWiring::RecordRegionProgress(SessionServices& s, int64_t) {
  const Alliance::AllianceTerritory* territory = OwnTerritoryOf(s);
  // With no territory to read, the recorded region stays as it is.
  if (s.progression == nullptr || territory == nullptr) return;
  const auto deepest = static_cast<int32_t>(territory->DeepestActiveRegion());
  // Regions are compared by their numeric value: with 3 recorded, a territory at 2 leaves 3, while
  // one at 4 raises it to 4.
  s.progression->DeepestRegionReached = std::max(s.progression->DeepestRegionReached, deepest);
}

}  // namespace QuarnHalvane::Session
