#include "session/session_tables.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "captains/captain_acquisition.h"
#include "captains/captain_allocation_service.h"
#include "captains/captain_development.h"
#include "core/building_definition.h"
#include "core/colony_cell_map.h"
#include "core/colony_grid.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/game_reset_calendar.h"
#include "core/modifiers/production_modifier.h"
#include "core/resource_definition.h"
#include "core/save/game_save_data.h"
#include "core/save/world_map_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/might_calculator.h"
#include "economy/buildings/prologue_support.h"
#include "economy/energy/energy_automation.h"
#include "economy/energy/energy_grid.h"
#include "economy/energy/resource_energy_allocations.h"
#include "economy/population/population_allocation.h"
#include "economy/population/population_service.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "economy/research/research_manager.h"
#include "economy/units/unit_production_service.h"
#include "economy/wallet/diamond_wallet.h"
#include "economy/wallet/flux_service.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "session/world_loading.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"
#include "world_map/world_map_persistence.h"

namespace QuarnHalvane::Core {

namespace {

using S = SessionServices;
using Run = SessionTables::SettleRun;
using Data = GameSaveData;
using BuildStep = SessionTables::BuildStep;
using RestoreStep = SessionTables::RestoreStep;
using NewColonyStep = SessionTables::NewColonyStep;
using SettleStep = SessionTables::SettleStep;
using SaveStep = SessionTables::SaveStep;
using BoundaryStep = SessionTables::BoundaryStep;
using BoundaryHandlerStep = SessionTables::BoundaryHandlerStep;
using ColonyChainStep = SessionTables::ColonyChainStep;

constexpr const char* LogContext = "GameSession";

// ---------------------------------------------------------------------------------------------
// Construction, in order. A row's action builds its service and sets the hooks and
// registrations that follow it at once.

constexpr BuildStep ConstructionSteps[] = {
    {"ResourceInventory",
     [](S& s, const Data*) { s.inventory = std::make_unique<Economy::ResourceInventory>(s.database, s.clock); }},
    {"convoy record: the inventory's ReservedAmount, PreservedOverflowFloor and ResourceChanged"},
    {"EnergyGrid", [](S& s, const Data*) { s.energyGrid = std::make_unique<Economy::EnergyGrid>(); }},
    {"ResourceEnergyAllocations",
     [](S& s, const Data*) { s.energyAllocations = std::make_unique<Economy::ResourceEnergyAllocations>(); }},
    {"PrologueSupport", [](S& s, const Data*) { s.prologue = std::make_unique<Economy::PrologueSupport>(); }},
    {"ProductionSystem: RemoteAuthority",
     [](S& s, const Data* save) {
       s.productionSystem = std::make_unique<Economy::ProductionSystem>(s.inventory.get(), s.energyGrid.get(), s.clock,
                                                                        save ? save->LastProductionTimestamp : 0);
       s.productionSystem->SetRemoteAuthority([&s] { return s.ServerColonyEconomy(); });
     }},
    {"the energy grid's AttachModifiers and allocations",
     [](S& s, const Data*) {
       s.energyGrid->AttachModifiers(&s.productionSystem->ModifierService(), s.clock);
       s.energyGrid->AttachAllocations(s.energyAllocations.get());
     }},
    {"EnergyAutomation: ConsumerIdOf; the grid's automation, fuel balance and net rates",
     [](S& s, const Data*) {
       s.energyAutomation = std::make_unique<Economy::EnergyAutomation>(
           s.energyAllocations.get(), [&s] { return s.progression ? s.progression->VipLevel : 0; },
           [&s] { return s.energyGrid->Distribute(); },
           [&s](std::string_view kind) { return SessionTables::FullDrawOfFlexible(s, kind); },
           [&s] { return static_cast<double>(s.energyGrid->Shortfall()); });
       s.energyAutomation->SetConsumerIdOf([&s](std::string_view kind) {
         return s.buildings ? s.buildings->FlexibleConsumerId(kind) : std::string(kind);
       });
       s.energyGrid->AttachAutomation(s.energyAutomation.get());
       s.energyGrid->AttachFuelStore([&s](const ResourceDefinition* fuel) { return s.inventory->Available(fuel); });
       s.energyGrid->AttachFuelInflow(
           [&s](const ResourceDefinition* fuel) { return s.productionSystem->NetPerHourFor(fuel); });
     }},
    {"colony grid",
     [](S& s, const Data*) { s.grid = std::make_unique<ColonyGrid>(ColonyGrid::DefaultSize, s.cellSize); }},
    {"BuildingManager: RemoteAuthority, Prologue, CommandCentreFiveReached",
     [](S& s, const Data*) {
       s.buildings = std::make_unique<Economy::BuildingManager>(s.database, s.clock, s.inventory.get(),
                                                                s.productionSystem.get(), s.grid.get());
       s.buildings->SetRemoteAuthority([&s] { return s.ServerColonyEconomy(); });
       s.buildings->SetPrologue(s.prologue.get());
       s.buildings->SetFlexibleResourceKind(
           [](const std::string& kind) { return Economy::ResourceEnergyAllocations::IsFlexible(kind); });
       s.buildings->SetCommandCentreFiveReached([&s](int64_t at) {
         if (s.progression && s.progression->FirstReachedCommandCentreFiveTimestamp < 1)
           s.progression->FirstReachedCommandCentreFiveTimestamp = at;
       });
     }},
    {"MightCalculator",
     [](S& s, const Data*) { s.might = std::make_unique<Economy::MightCalculator>(s.buildings.get()); }},
    {"colony cell map",
     [](S& s, const Data*) { s.cells = std::make_unique<ColonyCellMap>(s.grid.get(), s.buildings.get()); }},
    // The second BuildingChanged handler gives the captains the Command Centre's level (the
    // roster is there once the colony is restored or started; changes before that are met by
    // the restore's own milestone check).
    {"PopulationService: settle participant 1, two BuildingChanged handlers",
     [](S& s, const Data* save) {
       s.populationService = std::make_unique<Economy::PopulationService>(
           s.clock, s.buildings.get(), s.inventory.get(), s.database->PopulationResource(),
           save ? save->Population.LastSettledTimestamp : 0, &s.productionSystem->ModifierService());
       s.populationService->SetRemoteAuthority([&s] { return s.ServerColonyEconomy(); });
       s.buildings->AddSettleParticipant(s.populationService.get());
       s.buildings->BuildingChanged().Subscribe(
           [&s](Economy::BuildingInstance&) { s.populationService->RefreshCapacity(); });
       s.buildings->BuildingChanged().Subscribe([&s](Economy::BuildingInstance&) {
         Captains::CaptainAcquisition::ApplyCommandCentre(s.captains.get(), s.buildings->CommandCenterLevel());
       });
     }},
    // Research is built later; until it is, no tier-10 stage is completed.
    {"UnitProductionService: energy commitment source and job provider 1, settle participant 2",
     [](S& s, const Data*) {
       s.unitProduction = std::make_unique<Economy::UnitProductionService>(
           s.clock, s.database, s.inventory.get(), s.buildings.get(), &s.productionSystem->ModifierService(),
           [&s] { return s.research ? s.research->T10ProtocolStage() : 0; });
       s.energyGrid->RegisterCommitmentSource("UnitProduction", [&s] { return s.unitProduction->CommittedEnergy(); });
       s.energyGrid->RegisterJobProvider("UnitProduction", [&s](std::vector<Economy::EnergyConsumer>& jobs) {
         s.unitProduction->AppendEnergyJobs(jobs);
       });
       s.unitProduction->AttachEnergy(s.energyGrid.get());
       s.unitProduction->AttachAutomation(s.energyAutomation.get());
       s.buildings->AddSettleParticipant(s.unitProduction.get());
     }},
    {"FluxService", [](S& s, const Data*) { s.flux = std::make_unique<Economy::FluxService>(s.clock); }},
    {"mailbox"},
    // Without a convoy record nothing of the balance is reserved.
    {"DiamondWallet: ReservedAmount",
     [](S& s, const Data*) { s.wallet = std::make_unique<Economy::DiamondWallet>(0); }},
    {"exploration manager"},
    {"captain allocation service",
     [](S& s, const Data*) { s.captainAllocation = std::make_unique<Captains::CaptainAllocationService>(); }},
    {"fleet allocation: research tonnage bonus"},
    {"garrison"},
    {"colony defence"},
    {"defence repair: settle participant 3, energy commitment source and job provider 2"},
    {"arsenal: energy commitment source and job provider 3, settle participant 4"},
    {"shield"},
    {"recovery protection"},
    {"captain allocation sources: fleet allocation, exploration captains, garrison"},
    {"fleet travel: settle participant 5"},
    {"creature hunts: settle participant 6"},
    {"debris field store"},
    {"creature battles: settle participant 7"},
    // Flux settles here, among the services whose missions it pays for.
    {"salvage: settle participants 8 flux, 9 debris store, 10 salvage",
     [](S& s, const Data*) { s.buildings->AddSettleParticipant(s.flux.get()); }},
    {"colony combat registry with the local colony combat source"},
    {"colony attacks"},
    {"plunder"},
    {"battle report router"},
    {"colony battles: settle participants 11 colony battles, 12 colony attacks"},
    // The second lane needs the alliance's signals, which only a server client reports; the
    // desktop game has none, so one lane is open. The special currency's hooks belong to the
    // committee runtime: without them a level with a special cost cannot start here.
    {"ResearchManager: SecondLaneAvailable, ResearchChanged, energy commitment source and job provider 4, "
     "settle participant 13",
     [](S& s, const Data*) {
       s.research = std::make_unique<Economy::ResearchManager>(s.database, s.clock, s.inventory.get(),
                                                               s.productionSystem.get(), s.buildings.get());
       Economy::ResearchManager& research = *s.research;
       research.SetRemoteAuthority([&s] { return s.ServerColonyEconomy(); });
       research.SetSecondLaneAvailable([] { return false; });
       research.AttachEnergy([&s] { return s.energyGrid->Distribute(); });
       research.AttachAutomation(s.energyAutomation.get());
       research.ResearchChanged().Subscribe([&s] { s.might->SetResearchMight(s.research->GetResearchMight()); });
       s.energyGrid->RegisterCommitmentSource("research", [&s] { return s.research->CommittedEnergy(); });
       s.energyGrid->RegisterJobProvider(
           "research", [&s](std::vector<Economy::EnergyConsumer>& jobs) { s.research->EnergyJobs(jobs); });
       s.buildings->AddSettleParticipant(s.research.get());
     }},
    {"PopulationAllocation: the research port, the simulation tick as its settle action",
     [](S& s, const Data*) {
       s.populationAllocation = std::make_unique<Economy::PopulationAllocation>(
           s.clock, s.buildings.get(), s.productionSystem.get(), s.research.get(),
           [&s] { SessionTables::RunTick(s, s.clock->Now()); });
     }},
    {"world map: LoadWorld, then ReportWorld",
     [](S& s, const Data* save) {
       LoadedWorld loaded = WorldLoading::LoadWorld(s.database, save, s.clock->Now(), true);
       s.world = std::move(loaded.world);
       s.worldRestore = std::make_unique<World::WorldMapRestoreResult>(std::move(loaded.restore));
       s.savedWorld = std::make_unique<WorldMapSaveData>(std::move(loaded.section));
       WorldLoading::ReportWorld(s.world.get(), *s.worldRestore);
     }},
    {"alliance model: SiteCancelled"},
    {"settlement registry: ResearchBonus"},
    {"colony founding: IsSettlementSite, IsSettlementSiteFree"},
    {"colonisation"},
    {"settlement logistics: BindSettlements"},
    {"settlement construction: the settlement building catalogue"},
    {"production's outside boundary: ExternalNextBoundary, ExternalBoundaryCompleted handlers",
     [](S& s, const Data*) {
       s.productionSystem->SetExternalNextBoundary(
           [&s](int64_t at) { return SessionTables::ExternalNextBoundary(s, at); });
       for (const BoundaryHandlerStep& handler : SessionTables::ExternalBoundaryCompleted()) {
         if (!handler.Built()) continue;
         s.productionSystem->ExternalBoundaryCompleted().Subscribe([&s, run = handler.run](int64_t at) { run(s, at); });
       }
     }},
    {"territory assaults: UnitsLost"},
    {"the colony: RestoreFrom the save, else StartNewColony",
     [](S& s, const Data* save) {
       if (save)
         SessionTables::RestoreFrom(s, *save);
       else
         SessionTables::StartNewColony(s);
     }},
    {"arena session over the connection carried from a set-aside old save"},
    // Migrate and Publish join with the VIP ladder, the arsenal's level with the arsenal.
    {"VIP: Migrate and Publish; unit production and arsenal VipLevel",
     [](S& s, const Data*) {
       s.unitProduction->SetVipLevel([&s] { return s.progression ? s.progression->VipLevel : 0; });
     }},
    {"exploration network: AttachNetwork"},
    {"world gathering"},
    {"colony world link: world gathering becomes settle participant 14"},
    {"fleet travel flags: ExplorationHasEventCoordinator, ServerOwnsExploration"},
    {"quest runtime and committee runtime"},
};

// The production system's outside boundary and what settles at it.
constexpr BoundaryStep ExternalBoundarySteps[] = {
    {"salvage's next boundary"},
    {"the next UTC midnight", [](const S&, int64_t at) { return GameResetCalendar::NextReset(at); }},
    {"the colony chain's next boundary",
     [](const S& s, int64_t at) { return SessionTables::ColonyChain().NextBoundaryAfter(s, at); }},
    {"the exploration network's next signal boundary"},
};

constexpr BoundaryHandlerStep ExternalBoundaryCompletedSteps[] = {
    {"SettleColonyChain", [](S& s, int64_t at) { SessionTables::ColonyChain().Settle(s, at); }},
    {"the exploration network's SettleNetwork"},
};

// ---------------------------------------------------------------------------------------------
// Restore.

// Stock saved above a capacity that is only recomputed later must not be cut while loading: the
// saved amounts are a floor until the capacity stands again. The previous floor comes back also
// when a step fails.
void UnderSavedStockFloor(S& s, const Data& data) {
  auto previousFloor = s.inventory->PreservedOverflowFloor();
  const ResourceInventorySnapshot savedStock = data.Resources;
  s.inventory->SetPreservedOverflowFloor([previousFloor, savedStock](const std::string& id) {
    const double kept = previousFloor ? previousFloor(id) : 0.0;
    const auto saved = savedStock.Amounts.find(id);
    return std::max(kept, saved == savedStock.Amounts.end() ? 0.0 : saved->second);
  });
  try {
    RunSteps(SessionTables::RestoreUnderStockFloor(), s, data);
  } catch (...) {
    s.inventory->SetPreservedOverflowFloor(std::move(previousFloor));
    throw;
  }
  s.inventory->SetPreservedOverflowFloor(std::move(previousFloor));
}

constexpr RestoreStep RestoreSteps[] = {
    {"progression and population records; the sections no service owns, as loaded",
     [](S& s, const Data& data) {
       s.carried = std::make_unique<Data>(data);
       s.progression = std::make_unique<PlayerProgressionData>(data.Progression);
       s.population = std::make_unique<PopulationSaveData>(data.Population);
     }},
    {"raw server sections ResourceRewards208, Ark207, Shipment207"},
    {"restored-stock floor", UnderSavedStockFloor},
    {"PopulationAllocation.Load",
     [](S& s, const Data&) { s.populationAllocation->Load(&s.population->RoleAllocation); }},
    {"production buffer",
     [](S& s, const Data& data) {
       s.productionSystem->Buffer().LoadFromSnapshot(data.ProductionBuffer ? &*data.ProductionBuffer : nullptr);
     }},
    {"might calculator: research might",
     [](S& s, const Data&) { s.might->SetResearchMight(s.research->GetResearchMight()); }},
    {"captain roster; CaptainAcquisition.ApplyCommandCentre",
     [](S& s, const Data& data) {
       s.captains = std::make_unique<CaptainRosterSaveData>(data.Captains);
       Captains::CaptainAcquisition::ApplyCommandCentre(s.captains.get(), s.buildings->CommandCenterLevel());
     }},
    {"fleet record", [](S& s, const Data& data) { s.fleet = std::make_unique<FleetSaveData>(data.Fleet); }},
    {"DSSA record, or a fresh state"},
    {"arena session"},
    {"quest service"},
    {"UnitProductionService.LoadFrom; the fleet allocation loads; FleetTargetNormalizer.Normalize",
     [](S& s, const Data& data) {
       s.unitProduction->LoadFrom(s.fleet.get(), &data.UnitProduction, data.LastProductionTimestamp);
     }},
    {"player colony coordinate",
     [](S& s, const Data&) { s.playerColony = World::WorldMapPersistence::PlayerColony(s.savedWorld.get()); }},
    // The colony stays playable but is never saved: what could not be read would be lost.
    {"world rules mismatch without a legacy world: saving blocked",
     [](S& s, const Data& data) {
       if (!s.world || s.worldRestore->Outcome != World::WorldMapRestoreOutcome::VersionMismatch) return;
       if (s.worldRestore->LegacyWorld || s.saveBlockedReason == nullptr) return;
       const std::string savedVersion =
           data.WorldMap.IsNull() ? std::string() : std::to_string(s.savedWorld->AlgorithmVersion);
       *s.saveBlockedReason = WorldLoading::VersionMismatchBlockedReason(savedVersion, s.world->AlgorithmVersion());
     }},
    {"world rules mismatch: FleetTargetNormalizer.Migrate; marches aimed at what moved sent home"},
    {"exploration",
     [](S& s, const Data& data) { s.exploration = std::make_unique<ExplorationSaveData>(data.Exploration); }},
    {"debris"},
    {"flux, with now",
     [](S& s, const Data& data) { s.flux->LoadFrom(data.Flux ? &*data.Flux : nullptr, s.clock->Now()); }},
    {"mailbox",
     [](S& s, const Data& data) {
       s.mail = std::make_unique<MailboxSaveData>(data.Mail);
       s.mail->Restore();
     }},
    {"wallet", [](S& s, const Data& data) { s.wallet->LoadFrom(data.Diamond ? &*data.Diamond : nullptr); }},
    {"garrison, with the save's Captains"},
    {"colony defence"},
    {"shield"},
    {"recovery protection"},
    {"plunder ledger"},
    {"defence repair"},
    {"settlement registry"},
    {"alliance model"},
    {"colonisation"},
    {"raw server section Salvage207"},
    {"settlement logistics"},
    {"territory assaults"},
    {"SettlementRegistry.Reconcile against the world"},
    {"ResourceEnergyAllocations.LoadFrom",
     [](S& s, const Data& data) { s.energyAllocations->LoadFrom(&data.EnergyAllocation); }},
    {"EnergyAutomation.LoadFrom, then RetainOnly the grid's active job ids",
     [](S& s, const Data& data) {
       if (data.EnergyAllocation.AutomationHolds) s.energyAutomation->LoadFrom(*data.EnergyAllocation.AutomationHolds);
       s.energyAutomation->RetainOnly(s.energyGrid->ActiveJobIds());
     }},
    {"building manager's SecondBuilderOwned",
     [](S& s, const Data&) { s.buildings->SetSecondBuilderOwned(s.progression->SecondBuilderOwned); }},
    {"PrologueSupport.LoadFrom",
     [](S& s, const Data& data) { s.prologue->LoadFrom(data.PrologueSupport ? &*data.PrologueSupport : nullptr); }},
};

constexpr RestoreStep RestoreUnderStockFloorSteps[] = {
    {"ResourceInventory.LoadFromSnapshot",
     [](S& s, const Data& data) { s.inventory->LoadFromSnapshot(data.Resources); }},
    {"BuildingManager.LoadFromSnapshot", [](S& s, const Data& data) { s.buildings->LoadFromSnapshot(data.Buildings); }},
    // Research entries come back from the research levels, not from the save; the save never
    // holds captain-scoped entries, which the captains publish again themselves.
    {"modifiers, research entries excepted",
     [](S& s, const Data& data) {
       for (const ProductionModifier& modifier : ProductionModifierSaveData::ToModifiers(data.Modifiers))
         s.productionSystem->AddModifier(modifier);
     }},
    {"arsenal, settled at the save's LastProductionTimestamp"},
    // Research comes before the population: its bonuses raise the population capacity, and a
    // restore clamped before them would cut population that the bonuses re-add, so a save and
    // reload would lose it.
    // Settled from the last production time, so that a stall is counted from where production
    // stopped; a save without one settles from now.
    {"ResearchManager.LoadFromSnapshot, then ReapplyAllModifiers",
     [](S& s, const Data& data) {
       const std::optional<int64_t> settledAt =
           data.LastProductionTimestamp > 0 ? std::optional<int64_t>(data.LastProductionTimestamp) : std::nullopt;
       s.research->LoadFromSnapshot(&data.Research, settledAt);
       s.research->ReapplyAllModifiers();
     }},
    {"PopulationService.Restore",
     [](S& s, const Data&) {
       const PopulationSaveData& saved = *s.population;
       s.populationService->Restore(saved.Population, saved.Workers, saved.Engineers, saved.Scientists, saved.Military);
     }},
    // The capacity is recomputed while the floor still stands, so that the restore cuts nothing.
    {"BuildingManager.RefreshStorageCapacity", [](S& s, const Data&) { s.buildings->RefreshStorageCapacity(); }},
};

// ---------------------------------------------------------------------------------------------
// New colony.

constexpr NewColonyStep NewColonySteps[] = {
    {"new progression and population records; every section new",
     [](S& s) {
       s.carried = std::make_unique<Data>();
       s.progression = std::make_unique<PlayerProgressionData>();
       s.population = std::make_unique<PopulationSaveData>();
       s.exploration = std::make_unique<ExplorationSaveData>();
     }},
    {"captain roster, then CaptainDevelopment.Migrate",
     [](S& s) {
       s.captains = std::make_unique<CaptainRosterSaveData>(CaptainRosterSaveData::New());
       Captains::CaptainDevelopment::Migrate(*s.captains);
     }},
    {"fleet record", [](S& s) { s.fleet = std::make_unique<FleetSaveData>(); }},
    {"plunder ledger"},
    {"DSSA record: a fresh state"},
    {"arena session without saved state"},
    {"quest service without progress or catalogue"},
    {"UnitProductionService.LoadFrom a new record; the fleet allocation loads",
     [](S& s) { s.unitProduction->LoadFrom(s.fleet.get(), nullptr); }},
    {"flux starts new, with now", [](S& s) { s.flux->StartNew(s.clock->Now()); }},
    {"mailbox starts new", [](S& s) { s.mail = std::make_unique<MailboxSaveData>(); }},
    {"wallet starts new", [](S& s) { s.wallet->StartNew(); }},
    {"garrison starts new, with the captains"},
    {"colony defence starts new"},
    {"resource energy allocations start new", [](S& s) { s.energyAllocations->StartNew(); }},
    {"energy automation starts new", [](S& s) { s.energyAutomation->StartNew(); }},
    {"prologue support starts new", [](S& s) { s.prologue->StartNew(); }},
    {"AccountCreatedTimestamp is now", [](S& s) { s.progression->AccountCreatedTimestamp = s.clock->Now(); }},
    {"shield: the new-player shield from now"},
    {"recovery protection starts new"},
    {"defence repair starts new"},
    {"SeedCommandCentre", &SessionTables::SeedCommandCentre},
    {"ClaimWorldColony", &SessionTables::ClaimWorldColony},
    {"BuildingManager.RefreshStorageCapacity", [](S& s) { s.buildings->RefreshStorageCapacity(); }},
    {"GrantStartingResources", &SessionTables::GrantStartingResources},
};

// ---------------------------------------------------------------------------------------------
// Settling. Each step is named once; the tick, the save and the absence list the ones they run.

constexpr SettleStep CompleteConstructions{"BuildingManager.CompleteFinishedConstructions",
                                           [](S& s, Run&) { s.buildings->CompleteFinishedConstructions(); }};
constexpr SettleStep ProductionTick{"ProductionSystem.Tick", [](S& s, Run&) { s.productionSystem->Tick(); }};
constexpr SettleStep PopulationTick{"PopulationService.Tick", [](S& s, Run&) { s.populationService->Tick(); }};
// Time away does not stop at a research's end: what ended meanwhile completes at now.
constexpr SettleStep ResearchToNow{"ResearchManager.SettleUpTo now, then CompleteFinished", [](S& s, Run& run) {
                                     s.research->SettleUpTo(run.now);
                                     s.research->CompleteFinished();
                                   }};
constexpr SettleStep ExplorationSettles{"exploration settles with the progression's VIP level"};
constexpr SettleStep UnitProductionSettles{"UnitProductionService.Settle",
                                           [](S& s, Run&) { s.unitProduction->Settle(); }};
constexpr SettleStep ArsenalSettles{"arsenal settles"};
constexpr SettleStep RetainActiveJobs{"EnergyAutomation.RetainOnly the grid's active job ids",
                                      [](S& s, Run&) { s.energyAutomation->RetainOnly(s.energyGrid->ActiveJobIds()); }};
constexpr SettleStep FleetTravelSettles{"fleet travel settles"};
constexpr SettleStep ColonyChainToNow{"SettleColonyChain to now",
                                      [](S& s, Run& run) { SessionTables::ColonyChain().Settle(s, run.now); }};
constexpr SettleStep HuntsSettle{"creature hunts settle"};
constexpr SettleStep WorldGatheringSettles{"world gathering settles"};
constexpr SettleStep WorldLinkUnloads{"the colony's world link pours unloaded cargo into the inventory"};
constexpr SettleStep CreatureBattlesSettle{"creature battles settle"};
constexpr SettleStep FluxSettles{"FluxService.Settle", [](S& s, Run&) { s.flux->Settle(); }};
constexpr SettleStep DebrisSettles{"debris fields settle"};
constexpr SettleStep SalvageSettles{"salvage settles"};
constexpr SettleStep ColonyBattlesSettle{"colony battles settle"};
constexpr SettleStep ColonyAttacksSettle{"colony attacks settle"};
constexpr SettleStep DefenceRepairSettles{"defence repair settles"};
constexpr SettleStep QuestsRefresh{"quest runtime refreshes"};
constexpr SettleStep CommitteeRefreshes{"committee event runtime refreshes"};
constexpr SettleStep MarkSeen{"GameClock.MarkSeen", [](S& s, Run&) { s.clock->MarkSeen(); }};
// Production for at most the offline cap, with every construction that ended meanwhile.
constexpr SettleStep ReconcileOffline{"BuildingManager.ReconcileOfflineProgress",
                                      [](S& s, Run& run) { run.report = s.buildings->ReconcileOfflineProgress(); }};
constexpr SettleStep ColonyChainToProduction{
    "SettleColonyChain to the last production time",
    [](S& s, Run&) { SessionTables::ColonyChain().Settle(s, s.productionSystem->LastProductionTimestamp()); }};

constexpr SettleStep TickSteps[] = {
    CompleteConstructions, ProductionTick,        PopulationTick,      ResearchToNow,         ExplorationSettles,
    UnitProductionSettles, ArsenalSettles,        RetainActiveJobs,    FleetTravelSettles,    ColonyChainToNow,
    HuntsSettle,           WorldGatheringSettles, WorldLinkUnloads,    CreatureBattlesSettle, FluxSettles,
    DebrisSettles,         SalvageSettles,        ColonyBattlesSettle, ColonyAttacksSettle,   DefenceRepairSettles,
    QuestsRefresh,         CommitteeRefreshes,
};

// No colony battles, colony attacks or defence repair; world gathering and the world link after
// the mark, and salvage once more after them.
constexpr SettleStep SaveSteps[] = {
    CompleteConstructions, ProductionTick,        PopulationTick,        ResearchToNow,
    ExplorationSettles,    UnitProductionSettles, ArsenalSettles,        RetainActiveJobs,
    FleetTravelSettles,    ColonyChainToNow,      HuntsSettle,           CreatureBattlesSettle,
    FluxSettles,           DebrisSettles,         SalvageSettles,        MarkSeen,
    QuestsRefresh,         CommitteeRefreshes,    WorldGatheringSettles, WorldLinkUnloads,
    SalvageSettles,
};

// The other services catch up by themselves at the next tick.
constexpr SettleStep AbsenceSteps[] = {
    ReconcileOffline, ColonyChainToProduction, ResearchToNow, ExplorationSettles, MarkSeen,
};

// ---------------------------------------------------------------------------------------------
// The save record. The record starts as the loaded sections; a row without an action leaves its
// section as loaded (or new).

constexpr SaveStep SaveSectionSteps[] = {
    {"progression: Command Centre level and second builder",
     [](S& s, Data&) {
       s.progression->CommandCenterLevel = s.buildings->CommandCenterLevel();
       s.progression->SecondBuilderOwned = s.buildings->SecondBuilderOwned();
     }},
    {"population record from the population service",
     [](S& s, Data&) {
       PopulationSaveData& record = *s.population;
       const Economy::PopulationService& population = *s.populationService;
       record.Population = population.CurrentPopulation();
       record.Capacity = population.Capacity();
       record.LastSettledTimestamp = population.LastSettledTimestamp();
       record.Workers = population.Workers();
       record.Engineers = population.Engineers();
       record.Scientists = population.Scientists();
       record.Military = population.Military();
       record.RoleAllocation = s.populationAllocation->Capture();
     }},
    {"ResourceModelVersion and SchemaVersion",
     [](S&, Data& data) {
       data.ResourceModelVersion = Data::CurrentResourceModelVersion;
       data.SchemaVersion = Data::CurrentSchemaVersion;
     }},
    {"LastProductionTimestamp",
     [](S& s, Data& data) { data.LastProductionTimestamp = s.productionSystem->LastProductionTimestamp(); }},
    {"LastSeenTimestamp", [](S& s, Data& data) { data.LastSeenTimestamp = s.clock->LastSeenTimestamp(); }},
    {"Resources", [](S& s, Data& data) { data.Resources = s.inventory->ToSnapshot(); }},
    {"ProductionBuffer", [](S& s, Data& data) { data.ProductionBuffer = s.productionSystem->Buffer().ToSnapshot(); }},
    {"Buildings", [](S& s, Data& data) { data.Buildings = s.buildings->ToSnapshot(); }},
    {"Progression, Population",
     [](S& s, Data& data) {
       data.Progression = *s.progression;
       data.Population = *s.population;
     }},
    {"Modifiers, research entries excepted",
     [](S& s, Data& data) {
       data.Modifiers = ProductionModifierSaveData::FromModifiers(s.productionSystem->Modifiers());
     }},
    {"Arsenal"},
    {"Research", [](S& s, Data& data) { data.Research = s.research->ToSnapshot(); }},
    {"Captains", [](S& s, Data& data) { data.Captains = *s.captains; }},
    {"Fleet", [](S& s, Data& data) { data.Fleet = s.unitProduction->Fleet(); }},
    {"Dssa"},
    {"Arena"},
    {"Quests"},
    {"UnitProduction", [](S& s, Data& data) { data.UnitProduction = s.unitProduction->ToSnapshot(); }},
    {"Exploration", [](S& s, Data& data) { data.Exploration = *s.exploration; }},
    // Without a world (the game data lost its map) the loaded section is kept rather than emptied.
    {"WorldMap",
     [](S& s, Data& data) {
       if (!s.world) return;
       data.WorldMap = Engine::Json::ToJson(World::WorldMapPersistence::Capture(s.world.get(), s.playerColony),
                                            Engine::Json::Profile::Save);
     }},
    {"WorldGathering"},
    {"Convoy"},
    {"ColonyLink"},
    {"Debris"},
    {"Flux", [](S& s, Data& data) { data.Flux = s.flux->Capture(); }},
    {"Mail", [](S& s, Data& data) { data.Mail = *s.mail; }},
    {"Diamond", [](S& s, Data& data) { data.Diamond = s.wallet->Capture(); }},
    {"Garrison, Defense, Shield, Recovery"},
    {"PlunderLedger"},
    {"DefenseRepair"},
    {"EnergyAllocation: CaptureEnergyAllocation",
     [](S& s, Data& data) { data.EnergyAllocation = SessionTables::CaptureEnergyAllocation(s); }},
    {"Settlements, Alliance, Colonisation"},
    {"Ark207, ResourceRewards208, Shipment207, Salvage207"},
    {"Logistics, Assaults"},
    {"PrologueSupport", [](S& s, Data& data) { data.PrologueSupport = s.prologue->Capture(); }},
};

// ---------------------------------------------------------------------------------------------
// The colony chain, settled at each time in this order.

constexpr ColonyChainStep ColonyChainSteps[] = {
    {"territory assaults settle up to t"},
    {"the alliance model settles up to t"},
    {"colonisation settles up to t"},
    {"the settlement registry settles up to t"},
    {"settlement construction settles its automatic work at t"},
    {"settlement logistics settles up to t, releases shipments where storage has room, dispatches at t"},
    {"RecordRegionProgress"},
};

constexpr SessionTables::ColonyChainTable ColonyChainRows{"the alliance model's settled-to time", nullptr,
                                                          ColonyChainSteps};

}  // namespace

std::span<const SessionTables::BuildStep> SessionTables::Construction() { return ConstructionSteps; }
std::span<const SessionTables::RestoreStep> SessionTables::Restore() { return RestoreSteps; }
std::span<const SessionTables::RestoreStep> SessionTables::RestoreUnderStockFloor() {
  return RestoreUnderStockFloorSteps;
}
std::span<const SessionTables::NewColonyStep> SessionTables::NewColony() { return NewColonySteps; }
std::span<const SessionTables::SettleStep> SessionTables::Tick() { return TickSteps; }
std::span<const SessionTables::SettleStep> SessionTables::Save() { return SaveSteps; }
std::span<const SessionTables::SettleStep> SessionTables::Absence() { return AbsenceSteps; }
std::span<const SessionTables::SaveStep> SessionTables::SaveSections() { return SaveSectionSteps; }
std::span<const SessionTables::BoundaryStep> SessionTables::ExternalBoundaries() { return ExternalBoundarySteps; }
std::span<const SessionTables::BoundaryHandlerStep> SessionTables::ExternalBoundaryCompleted() {
  return ExternalBoundaryCompletedSteps;
}
const SessionTables::ColonyChainTable& SessionTables::ColonyChain() { return ColonyChainRows; }

void SessionTables::Build(SessionServices& services, const GameSaveData* save) {
  RunSteps(Construction(), services, save);
}

void SessionTables::RestoreFrom(SessionServices& services, const GameSaveData& data) {
  RunSteps(Restore(), services, data);
}

void SessionTables::StartNewColony(SessionServices& services) { RunSteps(NewColony(), services); }

void SessionTables::RunTick(SessionServices& services, int64_t now) {
  SettleRun run{now, {}};
  RunSteps(Tick(), services, run);
}

void SessionTables::SettleForSave(SessionServices& services, int64_t now) {
  SettleRun run{now, {}};
  RunSteps(Save(), services, run);
}

Economy::OfflineReport SessionTables::SettleAbsence(SessionServices& services, int64_t now) {
  SettleRun run{now, {}};
  RunSteps(Absence(), services, run);
  return run.report;
}

GameSaveData SessionTables::BuildSaveData(SessionServices& services) {
  if (!services.carried) throw std::logic_error("[GameSession] BuildSaveData needs the built services.");
  GameSaveData data = *services.carried;
  RunSteps(SaveSections(), services, data);
  return data;
}

int64_t SessionTables::ExternalNextBoundary(const SessionServices& services, int64_t at) {
  int64_t next = ColonyChainTable::NoBoundary;
  for (const BoundaryStep& source : ExternalBoundaries())
    if (source.nextAfter != nullptr) next = std::min(next, source.nextAfter(services, at));
  return next;
}

double SessionTables::FullDrawOfFlexible(const SessionServices& s, std::string_view definitionId) {
  if (!s.buildings || !s.energyGrid) return 0.0;
  for (const Economy::BuildingInstance* building : s.buildings->GetAll())
    if (building->Definition().id == definitionId) return static_cast<double>(s.energyGrid->EffectiveDraw(building));
  return 0.0;
}

EnergyAllocationSaveData SessionTables::CaptureEnergyAllocation(const SessionServices& s) {
  EnergyAllocationSaveData data = s.energyAllocations->Capture();
  data.AutomationHolds = s.energyAutomation->Capture();
  return data;
}

void SessionTables::SeedCommandCentre(SessionServices& s) {
  const BuildingDefinition* centre = s.database->CommandCenter();
  if (!centre) {
    Engine::Log::Error("[GameSession] No Command Center in the database, so a new colony has nothing to start from.",
                       LogContext);
    return;
  }
  const auto cell = s.buildings->NextFixedSlot(centre);
  if (!cell) {
    Engine::Log::Error("[GameSession] '" + centre->id +
                           "' has no free authored slot, so a new colony cannot be seeded. Run Tools > Quarn Halvane "
                           "> Validate Layout.",
                       LogContext);
    return;
  }
  s.buildings->Create(centre, *cell, 1, ConstructionState::Idle);
}

void SessionTables::ClaimWorldColony(SessionServices& s) {
  if (const World::MapObject* site = World::PlayerColonySpawn::TryClaimForLocalPlayer(s.world.get())) {
    s.playerColony = site->Coordinate();
    return;
  }
  s.playerColony = WorldCoordinate::Invalid();
  Engine::Log::Error(
      "[GameSession] No unclaimed colony site on the world map, so this colony has no world position. Every one of "
      "the generated sites is taken.",
      LogContext);
}

void SessionTables::GrantStartingResources(SessionServices& s) {
  for (const ResourceAmount& grant : s.database->StartingResources()) {
    if (!grant.IsValid() || !(grant.amount > 0)) continue;
    const double excess = s.inventory->Add(grant.resource, grant.amount);
    if (excess > 0)
      Engine::Log::Warning(
          fmt::format("[GameSession] Starting grant of {0} {1} exceeded storage ", grant.amount, grant.resource->id) +
              fmt::format("by {0}. Raise the resource's base capacity or lower the grant.", excess),
          LogContext);
  }
}

}  // namespace QuarnHalvane::Core
