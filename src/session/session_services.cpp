#include "session/session_services.h"

#include "captains/captain_allocation_service.h"
#include "core/colony_cell_map.h"
#include "core/colony_grid.h"
#include "core/save/game_save_data.h"
#include "core/save/world_map_save_data.h"
#include "economy/building_manager.h"
#include "economy/diamond_wallet.h"
#include "economy/flux_service.h"
#include "economy/might_calculator.h"
#include "economy/population_allocation.h"
#include "economy/population_service.h"
#include "economy/energy_automation.h"
#include "economy/energy_grid.h"
#include "economy/production_system.h"
#include "economy/prologue_support.h"
#include "economy/research_manager.h"
#include "economy/resource_crates.h"
#include "economy/resource_energy_allocations.h"
#include "economy/resource_inventory.h"
#include "economy/resource_spending.h"
#include "economy/unit_production_service.h"
#include "world_map/world_map.h"
#include "world_map/world_map_persistence.h"

namespace QuarnHalvane::Core {

SessionServices::SessionServices() = default;
SessionServices::~SessionServices() = default;

Economy::ResourceSpending SessionServices::Spending() const {
  // The arsenal and the defence repair join when they are built.
  return Economy::ResourceSpending(database, buildings.get(), research.get(), unitProduction.get(), nullptr, nullptr);
}

Economy::ResourceCrates SessionServices::Crates() const {
  Economy::ResourceCrates crates(inventory.get(), questCrates, eventCrates, choiceCrates);
  Economy::ProductionSystem* production = productionSystem.get();
  // The command settles production itself; a rollback restoring stock from before that would
  // take credited production back.
  crates.SetSettleProduction([production] {
    if (production != nullptr) production->Tick();
  });
  return crates;
}

}  // namespace QuarnHalvane::Core
