#include "session/wiring/research_wiring.h"

#include <memory>
#include <optional>
#include <vector>

#include "core/save/game_save_data.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/might_calculator.h"
#include "economy/energy/energy_automation.h"
#include "economy/energy/energy_grid.h"
#include "economy/production/production_system.h"
#include "economy/research/research_manager.h"
#include "session/session_services.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// The second lane needs the alliance's signals, which only a server client reports; the desktop
// game has none, so one lane is open. The special currency's hooks belong to the committee
// runtime: without them a level with a special cost cannot start here.
void ResearchWiring::Build(SessionServices& s, const GameSaveData*) {
  s.research = std::make_unique<Economy::ResearchManager>(s.database, s.clock, s.inventory.get(),
                                                          s.productionSystem.get(), s.buildings.get());
  Economy::ResearchManager& research = *s.research;
  research.SetRemoteAuthority([&s] { return s.ServerColonyEconomy(); });
  research.SetSecondLaneAvailable([] { return false; });
  research.AttachEnergy([&s] { return s.energyGrid->Distribute(); });
  research.AttachAutomation(s.energyAutomation.get());
  research.ResearchChanged().Subscribe([&s] { s.might->SetResearchMight(s.research->GetResearchMight()); });
  s.energyGrid->RegisterCommitmentSource(Economy::ResearchManager::EnergyJobId,
                                         [&s] { return s.research->CommittedEnergy(); });
  s.energyGrid->RegisterJobProvider(Economy::ResearchManager::EnergyJobId,
                                    [&s](std::vector<Economy::EnergyConsumer>& jobs) { s.research->EnergyJobs(jobs); });
  s.buildings->AddSettleParticipant(s.research.get());
}

// Settled from the last production time, so that a stall is counted from where production
// stopped; a save without one settles from now.
void ResearchWiring::Restore(SessionServices& s, const GameSaveData& data) {
  const std::optional<int64_t> settledAt =
      data.LastProductionTimestamp > 0 ? std::optional<int64_t>(data.LastProductionTimestamp) : std::nullopt;
  s.research->LoadFromSnapshot(&data.Research, settledAt);
  s.research->ReapplyAllModifiers();
}

void ResearchWiring::SettleToNow(SessionServices& s, Run& run) {
  s.research->SettleUpTo(run.now);
  s.research->CompleteFinished();
}

void ResearchWiring::Save(SessionServices& s, GameSaveData& data) { data.Research = s.research->ToSnapshot(); }

}  // namespace QuarnHalvane::Session
