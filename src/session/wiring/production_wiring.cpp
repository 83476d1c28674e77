/*
 * Creates the resource inventory and the production system, restores and captures their state, and
 * pays a new colony its starting grant. The inventory and the energy grid are handed to the
 * production system as raw pointers, so they are built first. During a restore the saved amounts
 * are held as a temporary floor around a table of steps, and the earlier floor is put back
 * afterwards.
 */
#include "session/wiring/production_wiring.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/game_database.h"
#include "core/modifiers/production_modifier.h"
#include "core/resource_definition.h"
#include "core/save/game_save_data.h"
#include "economy/energy/energy_grid.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "engine/log/log.h"
#include "session/session_services.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

void ProductionWiring::BuildInventory(SessionServices& s, const GameSaveData*) {
  s.inventory = std::make_unique<Economy::ResourceInventory>(s.database, s.clock);
}

void ProductionWiring::BuildProductionSystem(SessionServices& s, const GameSaveData* save) {
  s.productionSystem = std::make_unique<Economy::ProductionSystem>(s.inventory.get(), s.energyGrid.get(), s.clock,
                                                                   save ? save->LastProductionTimestamp : 0);
  s.productionSystem->SetRemoteAuthority([&s] { return s.ServerColonyEconomy(); });
}

// Stock saved above a capacity that is only recomputed later must not be cut while loading: the
// saved amounts are a floor until the capacity stands again. The previous floor comes back also
// when a step fails.
void ProductionWiring::UnderSavedStockFloor(SessionServices& s, const GameSaveData& data) {
  // This copy serves twice: the new floor consults it, and it is what gets reinstalled at the end.
  auto previousFloor = s.inventory->PreservedOverflowFloor();
  const ResourceInventorySnapshot savedStock = data.Resources;
  s.inventory->SetPreservedOverflowFloor([previousFloor, savedStock](const std::string& id) {
    const double kept = previousFloor ? previousFloor(id) : 0.0;
    const auto saved = savedStock.Amounts.find(id);
    // The higher floor wins. With 3000 kept by the earlier floor and 5000 in the save the result
    // is 5000; a resource absent from the save and without an earlier floor gets 0.
    return std::max(kept, saved == savedStock.Amounts.end() ? 0.0 : saved->second);
  });
  try {
    RunSteps(SessionTables::RestoreUnderStockFloor(), s, data);
  } catch (...) {
    s.inventory->SetPreservedOverflowFloor(std::move(previousFloor));
    // The same exception goes on to the caller, so a failed restore is not mistaken for a finished
    // one.
    throw;
  }
  s.inventory->SetPreservedOverflowFloor(std::move(previousFloor));
}

void ProductionWiring::RestoreInventory(SessionServices& s, const GameSaveData& data) {
  s.inventory->LoadFromSnapshot(data.Resources);
}

void ProductionWiring::RestoreBuffer(SessionServices& s, const GameSaveData& data) {
  // A save without a buffer section passes null, which LoadFromSnapshot has to accept.
  s.productionSystem->Buffer().LoadFromSnapshot(data.ProductionBuffer ? &*data.ProductionBuffer : nullptr);
}

// Research entries come back from the research levels, not from the save; the save never holds
// captain-scoped entries, which the captains publish again themselves.
void ProductionWiring::RestoreModifiers(SessionServices& s, const GameSaveData& data) {
  for (const ProductionModifier& modifier : ProductionModifierSaveData::ToModifiers(data.Modifiers))
    s.productionSystem->AddModifier(modifier);
}

void ProductionWiring::GrantStartingResources(SessionServices& s) {
  for (const ResourceAmount& grant : s.database->StartingResources()) {
    // Written as !(amount > 0) so that NaN is skipped along with zero and negative amounts; a test
    // for amount <= 0 would let NaN through.
    if (!grant.IsValid() || !(grant.amount > 0)) continue;
    const double excess = s.inventory->Add(grant.resource, grant.amount);
    // An excess does not stop the loop. A grant of 500 that comes back with an excess of 120 logs
    // both figures, and the next resource is granted as usual.
    if (excess > 0)
      Engine::Log::Warning(
          fmt::format("[GameSession] Starting grant of {0} {1} exceeded storage ", grant.amount, grant.resource->id) +
              fmt::format("by {0}. Raise the resource's base capacity or lower the grant.", excess),
          SessionTables::LogContext);
  }
}

void ProductionWiring::Tick(SessionServices& s, Run&) { s.productionSystem->Tick(); }

void ProductionWiring::SaveLastProductionTimestamp(SessionServices& s, GameSaveData& data) {
  // BuildProductionSystem hands this time to the production system when a session is built from
  // the save.
  data.LastProductionTimestamp = s.productionSystem->LastProductionTimestamp();
}

void ProductionWiring::SaveResources(SessionServices& s, GameSaveData& data) {
  data.Resources = s.inventory->ToSnapshot();
}

void ProductionWiring::SaveBuffer(SessionServices& s, GameSaveData& data) {
  data.ProductionBuffer = s.productionSystem->Buffer().ToSnapshot();
}

void ProductionWiring::SaveModifiers(SessionServices& s, GameSaveData& data) {
  data.Modifiers = ProductionModifierSaveData::FromModifiers(s.productionSystem->Modifiers());
}

}  // namespace QuarnHalvane::Session
