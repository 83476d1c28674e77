/*
 * Creates the arsenal, hooks it into the buildings and the energy grid, and moves its state
 * between save and session. Build has to run first, since the steps after it use the slot's
 * service without a null check. The callbacks hold the session services by reference or the
 * arsenal by raw pointer, so both must outlive any call from the buildings or the grid.
 */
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
#include "session/game_session.h"
#include "session/session_services.h"
#include "session/session_slots.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

namespace {
const SessionSlot<Arsenal::ArsenalService> ArsenalSlot;
}  // namespace

Arsenal::ArsenalService* ArsenalOf(const SessionServices& s) { return ArsenalSlot.Get(s.slots); }

Arsenal::ArsenalService* ArsenalOf(const GameSession& session) { return ArsenalSlot.Get(session.Slots()); }

void ArsenalWiring::Build(SessionServices& s, const GameSaveData*) {
  Arsenal::ArsenalService* arsenal = &ArsenalSlot.Fill(
      s.slots, std::make_unique<Arsenal::ArsenalService>(s.database, s.buildings.get(), s.inventory.get(), s.clock));
  // Evaluated whenever the arsenal asks, so a change of who owns the colony economy needs no
  // rebuild.
  arsenal->SetRemoteAuthority([&s] { return s.ServerColonyEconomy(); });
  // The walk judges a span by the distribution at its end, so it runs before any participant
  // finishes a job at the boundary and so changes the draw.
  s.buildings->BeforeSettlement().Subscribe([arsenal](int64_t at) { arsenal->SettleEnergyUpTo(at); });
  s.buildings->AddSettleParticipant(arsenal);
  // The grid pulls commitment and jobs through callbacks, so it gets the arsenal's state as of the
  // moment it asks.
  s.energyGrid->RegisterCommitmentSource(Arsenal::ArsenalService::EnergySourceName,
                                         [arsenal] { return arsenal->CommittedEnergy(); });
  s.energyGrid->RegisterJobProvider(
      Arsenal::ArsenalService::EnergySourceName,
      [arsenal](std::vector<Economy::EnergyConsumer>& jobs) { arsenal->AppendEnergyJobs(jobs); });
  arsenal->AttachEnergy(s.energyGrid.get());
}

void ArsenalWiring::FollowVipLevel(SessionServices& s, const GameSaveData*) {
  // Progression is looked up at each call; while there is none, the level counts as 0.
  ArsenalOf(s)->SetVipLevel([&s] { return s.progression ? s.progression->VipLevel : 0; });
}

void ArsenalWiring::Restore(SessionServices& s, const GameSaveData& data) {
  // A save without an arsenal record passes null but still hands over its production time.
  ArsenalOf(s)->LoadFrom(data.Arsenal ? &*data.Arsenal : nullptr, data.LastProductionTimestamp);
}

void ArsenalWiring::StartNew(SessionServices& s) { ArsenalOf(s)->StartNew(); }

void ArsenalWiring::Settle(SessionServices& s, Run& run) { ArsenalOf(s)->SettleUpTo(run.now); }

void ArsenalWiring::Save(SessionServices& s, GameSaveData& data) { data.Arsenal = ArsenalOf(s)->Capture(); }

}  // namespace QuarnHalvane::Session
