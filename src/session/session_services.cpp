/*
 * Builds short-lived views over the composed services and tells whether the server owns the colony
 * economy. Spending and Crates return new objects that borrow raw pointers from this composition,
 * so they must not outlive the services they were made from. The arsenal and the arena session are
 * reached through their wiring's accessors, as they are not plain members.
 */
#include "session/session_services.h"

#include "arena/arena_session.h"
#include "arsenal/arsenal_service.h"
#include "captains/captain_allocation_service.h"
#include "colony_attacks/colony_combat_registry.h"
#include "colony_attacks/local_pvp_report_router.h"
#include "colony_attacks/pvp_attack_service.h"
#include "colony_attacks/pvp_combat_resolver.h"
#include "colony_attacks/pvp_plunder_service.h"
#include "core/colony_cell_map.h"
#include "core/colony_grid.h"
#include "core/save/game_save_data.h"
#include "core/save/plunder_ledger_save_data.h"
#include "core/save/world_map_save_data.h"
#include "defence/colony_defense_service.h"
#include "defence/defense_repair_service.h"
#include "defence/garrison_service.h"
#include "defence/recovery_protection_service.h"
#include "defence/shield_service.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/might_calculator.h"
#include "economy/buildings/prologue_support.h"
#include "economy/energy/energy_automation.h"
#include "economy/energy/energy_grid.h"
#include "economy/energy/resource_energy_allocations.h"
#include "economy/items/resource_crates.h"
#include "economy/items/resource_spending.h"
#include "economy/population/population_allocation.h"
#include "economy/population/population_service.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "economy/research/research_manager.h"
#include "economy/units/unit_production_service.h"
#include "economy/wallet/diamond_wallet.h"
#include "economy/wallet/flux_service.h"
#include "exploration/exploration_captain_source.h"
#include "exploration/exploration_manager.h"
#include "fleets/creature_combat_resolver.h"
#include "fleets/creature_hunt_service.h"
#include "fleets/debris_field_store.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_travel_service.h"
#include "fleets/salvage_service.h"
#include "mail/mailbox_service.h"
#include "quests/quest_pack_crates.h"
#include "quests/quest_service.h"
#include "quests/quest_speedup_stocks.h"
#include "server/arena_remote_client.h"
#include "session/local_colony_combat_source.h"
#include "session/session_vocabulary.h"
#include "session/wiring/arena_wiring.h"
#include "session/wiring/arsenal_wiring.h"
#include "settlements/colonisation_service.h"
#include "settlements/colony_founding_service.h"
#include "settlements/settlement_construction.h"
#include "settlements/settlement_registry.h"
#include "world_map/world_map.h"
#include "world_map/world_map_persistence.h"

namespace QuarnHalvane::Session {

// Both are defaulted here rather than in the header, where most services are only forward
// declared: a unique_ptr needs the complete type to delete what it holds.
SessionServices::SessionServices() = default;
SessionServices::~SessionServices() = default;

Economy::ResourceSpending SessionServices::Spending() const {
  Arsenal::ArsenalService* arsenal = ArsenalOf(*this);
  // Services not built yet go in as null pointers, so a view made early does not pick up a service
  // built later; make a new one instead.
  return Economy::ResourceSpending(database, buildings.get(), research.get(), unitProduction.get(),
                                   arsenal ? &arsenal->Spending() : nullptr, defenseRepair.get());
}

Economy::ResourceCrates SessionServices::Crates() const {
  // The three crate holders may be null, each until its own service exists.
  Economy::ResourceCrates crates(inventory.get(), questCrates, eventCrates, choiceCrates);
  // The lambda captures this pointer and not the composition, so the crates stay usable after
  // being returned by value, but only while the production system lives.
  Economy::ProductionSystem* production = productionSystem.get();
  // The command settles production itself; a rollback restoring stock from before that would
  // take credited production back.
  crates.SetSettleProduction([production] {
    // With 100 in stock and 20 produced since the last tick, settling first makes 120 the stock a
    // rollback returns to; settled later, a return to 100 would lose the 20.
    if (production != nullptr) production->Tick();
  });
  return crates;
}

bool SessionServices::ServerColonyEconomy() const {
  const Arena::ArenaSession* arena = ArenaOf(*this);
  const Server::ArenaRemoteClient* client = arena != nullptr ? arena->Remote() : nullptr;
  // True needs an arena session, a client in it and the flag on its connection; lacking any one of
  // them the colony runs its own economy. ServerDecides asks this first and turns to the
  // configured client only on false.
  return client != nullptr && client->Connection().ColonyEconomy;
}

}  // namespace QuarnHalvane::Session
