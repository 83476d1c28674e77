#include "session/wiring/arsenal_wiring.h"

#include <memory>
#include <vector>

#include "arsenal/arsenal_service.h"
#include "core/game_clock.h"
#include "core/save/game_save_data.h"
#include "core/save/player_progression_data.h"
#include "economy/buildings/building_manager.h"
#include "economy/energy/energy_grid.h"
#include "economy/production/resource_inventory.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

void ArsenalWiring::Build(SessionServices& s, const GameSaveData*) {
  s.arsenal = std::make_unique<Arsenal::ArsenalService>(s.database, s.buildings.get(), s.inventory.get(), s.clock);
  s.arsenal->SetRemoteAuthority([&s] { return s.ServerColonyEconomy(); });
  // The walk judges a span by the distribution at its end, so it runs before any participant
  // finishes a job at the boundary and so changes the draw.
  s.buildings->BeforeSettlement().Subscribe([&s](int64_t at) { s.arsenal->SettleEnergyUpTo(at); });
  s.buildings->AddSettleParticipant(s.arsenal.get());
  s.energyGrid->RegisterCommitmentSource(Arsenal::ArsenalService::EnergySourceName,
                                         [&s] { return s.arsenal->CommittedEnergy(); });
  s.energyGrid->RegisterJobProvider(
      Arsenal::ArsenalService::EnergySourceName,
      [&s](std::vector<Economy::EnergyConsumer>& jobs) { s.arsenal->AppendEnergyJobs(jobs); });
  s.arsenal->AttachEnergy(s.energyGrid.get());
}

void ArsenalWiring::FollowVipLevel(SessionServices& s, const GameSaveData*) {
  s.arsenal->SetVipLevel([&s] { return s.progression ? s.progression->VipLevel : 0; });
}

void ArsenalWiring::Restore(SessionServices& s, const GameSaveData& data) {
  s.arsenal->LoadFrom(data.Arsenal ? &*data.Arsenal : nullptr, data.LastProductionTimestamp);
}

void ArsenalWiring::StartNew(SessionServices& s) { s.arsenal->StartNew(); }

void ArsenalWiring::Settle(SessionServices& s, Run& run) { s.arsenal->SettleUpTo(run.now); }

void ArsenalWiring::Save(SessionServices& s, GameSaveData& data) { data.Arsenal = s.arsenal->Capture(); }

}  // namespace QuarnHalvane::Session
