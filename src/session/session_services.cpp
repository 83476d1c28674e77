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
#include "economy/resource_energy_allocations.h"
#include "economy/resource_inventory.h"
#include "economy/unit_production_service.h"
#include "world_map/world_map.h"
#include "world_map/world_map_persistence.h"

namespace QuarnHalvane::Core {

SessionServices::SessionServices() = default;
SessionServices::~SessionServices() = default;

}  // namespace QuarnHalvane::Core
