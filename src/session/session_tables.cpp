/*
 * Keeps the order in which a session's services are built, restored or started new, settled and
 * saved, as constant tables of named rows, together with the functions that walk them. A row
 * points at a wiring function, and the rows of a walk work on the same SessionServices, so a later
 * row can rely on what earlier rows left there. Build comes first, and filling the colony is
 * itself one of its rows. After that the settling walks move the services to a given time, and
 * BuildSaveData lays their sections over a copy of the carried record without settling anything
 * itself.
 */
#include "session/session_tables.h"

#include <algorithm>
#include <stdexcept>

#include "committee/committee_runtime.h"
#include "core/save/game_save_data.h"
#include "engine/log/repair_tally.h"
#include "session/session_services.h"
#include "session/session_vocabulary.h"
#include "session/wiring/alliance_wiring.h"
#include "session/wiring/arena_wiring.h"
#include "session/wiring/arsenal_wiring.h"
#include "session/wiring/buildings_wiring.h"
#include "session/wiring/captains_wiring.h"
#include "session/wiring/colonisation_wiring.h"
#include "session/wiring/colony_attacks_wiring.h"
#include "session/wiring/colony_chain_wiring.h"
#include "session/wiring/colony_link_wiring.h"
#include "session/wiring/colony_records_wiring.h"
#include "session/wiring/committee_wiring.h"
#include "session/wiring/convoy_wiring.h"
#include "session/wiring/debris_wiring.h"
#include "session/wiring/defence_wiring.h"
#include "session/wiring/dssa_wiring.h"
#include "session/wiring/energy_wiring.h"
#include "session/wiring/exploration_wiring.h"
#include "session/wiring/fleets_wiring.h"
#include "session/wiring/hunts_wiring.h"
#include "session/wiring/mail_wiring.h"
#include "session/wiring/population_wiring.h"
#include "session/wiring/production_wiring.h"
#include "session/wiring/quests_wiring.h"
#include "session/wiring/research_wiring.h"
#include "session/wiring/salvage_wiring.h"
#include "session/wiring/server_economy_wiring.h"
#include "session/wiring/settlement_construction_wiring.h"
#include "session/wiring/settlements_wiring.h"
#include "session/wiring/unit_production_wiring.h"
#include "session/wiring/vip_wiring.h"
#include "session/wiring/wallet_wiring.h"
#include "session/wiring/world_gathering_wiring.h"
#include "session/wiring/world_wiring.h"

namespace QuarnHalvane::Session {

namespace {

using BuildStep = SessionTables::BuildStep;
using RestoreStep = SessionTables::RestoreStep;
using NewColonyStep = SessionTables::NewColonyStep;
using SettleStep = SessionTables::SettleStep;
using SaveStep = SessionTables::SaveStep;
using BoundaryStep = SessionTables::BoundaryStep;
using BoundaryHandlerStep = SessionTables::BoundaryHandlerStep;
using ColonyChainStep = SessionTables::ColonyChainStep;

// ---------------------------------------------------------------------------------------------
// Construction, in order. A row's action builds its service and sets the hooks and
// registrations that follow it at once. The buildings settle their participants, and the energy
// grid asks its commitment sources and job providers, in the order these rows register them.

// The link is built, then the gathering becomes the last settle participant.
void BuildColonyLink(SessionServices& s, const GameSaveData* save) {
  ColonyLinkWiring::Build(s, save);
  // Participants settle in the order they were registered, and this row stands near the end of the
  // construction table, after the rows for population, unit production, fleets, hunts, salvage,
  // colony battles and research. Joining from an earlier row would let the gathering settle ahead
  // of services registered after it.
  WorldGatheringWiring::JoinSettling(s, save);
}

// The quest runtime first: the committee's runtime reads the quests it feeds, and the quests'
// own committee facts (shared-world hunts, signal returns) go to it.
void BuildEventRuntimes(SessionServices& s, const GameSaveData* save) {
  QuestsWiring::BuildRuntime(s, save);
  CommitteeWiring::Build(s, save);
  QuestsWiring::RuntimeHooks facts;
  // The hook looks the committee up again on each call instead of keeping a pointer to it, and a
  // fact that arrives while there is no committee is dropped without an error. The lambda holds
  // the services by reference, so the SessionServices object must stay where it is for as long as
  // the quest runtime can call the hook.
  facts.committee = [&s](const std::string& factId, const std::string& kind, int64_t at, double amount) {
    if (Committee::CommitteeRuntime* committee = CommitteeOf(s)) committee->Record(factId, kind, at, amount);
  };
  // Bound only after both runtimes are built, so the first fact reported through the hook can
  // already find the committee. The hooks are moved out here and must not be used afterwards.
  QuestsWiring::BindRuntime(s, std::move(facts));
}

// The row that restores or starts the colony divides this table. Services above it exist when the
// restore rows or the new-colony rows run, while those below it, such as world gathering, the
// world link and the quest runtime, are built on a colony that is already filled. Every row is
// handed the save, or null for a new colony, and that is how convoy, world gathering and the world
// link can read their saved sections although the restore table has no rows for them. A service
// moved across the divide needs its loading moved too.
constexpr BuildStep ConstructionSteps[] = {
    {"ResourceInventory", &ProductionWiring::BuildInventory},
    {"convoy record: the inventory's ReservedAmount, PreservedOverflowFloor and ResourceChanged", &ConvoyWiring::Build},
    {"EnergyGrid", &EnergyWiring::BuildGrid},
    {"ResourceEnergyAllocations", &EnergyWiring::BuildAllocations},
    {"PrologueSupport", &BuildingsWiring::BuildPrologue},
    {"ProductionSystem: RemoteAuthority", &ProductionWiring::BuildProductionSystem},
    {"the energy grid's AttachModifiers and allocations", &EnergyWiring::AttachGrid},
    {"EnergyAutomation: ConsumerIdOf; the grid's automation, fuel balance and net rates",
     &EnergyWiring::BuildAutomation},
    {"colony grid", &BuildingsWiring::BuildColonyGrid},
    {"BuildingManager: RemoteAuthority, Prologue, CommandCentreFiveReached", &BuildingsWiring::BuildBuildingManager},
    {"MightCalculator", &BuildingsWiring::BuildMight},
    {"colony cell map", &BuildingsWiring::BuildCellMap},
    // The second BuildingChanged handler is the captains'.
    {"PopulationService: settle participant, two BuildingChanged handlers", &PopulationWiring::BuildService},
    // Research is built later; until it is, no tier-10 stage is completed.
    {"UnitProductionService: energy commitment source and job provider, settle participant",
     &UnitProductionWiring::Build},
    {"FluxService", &WalletWiring::BuildFlux},
    {"mailbox", &MailWiring::BuildMailbox},
    {"DiamondWallet: ReservedAmount", &WalletWiring::BuildWallet},
    {"exploration manager", &ExplorationWiring::Build},
    {"captain allocation service", &CaptainsWiring::BuildAllocation},
    {"fleet allocation: research tonnage bonus", &FleetsWiring::BuildAllocation},
    {"garrison", &DefenceWiring::BuildGarrison},
    {"colony defence", &DefenceWiring::BuildColonyDefense},
    {"defence repair: settle participant, energy commitment source and job provider",
     &DefenceWiring::BuildDefenseRepair},
    {"arsenal: energy commitment source and job provider, settle participant, its energy walked before every "
     "settlement",
     &ArsenalWiring::Build},
    {"shield", &DefenceWiring::BuildShield},
    {"recovery protection", &DefenceWiring::BuildRecovery},
    // The slots are asked first; exploration and the garrison join as they are built.
    {"captain allocation sources: fleet allocation, exploration captains, garrison",
     &FleetsWiring::RegisterCaptainSource},
    {"fleet travel: settle participant", &FleetsWiring::BuildTravel},
    {"creature hunts: settle participant", &HuntsWiring::BuildHunts},
    {"debris field store", &DebrisWiring::BuildStore},
    {"creature battles: settle participant", &HuntsWiring::BuildBattles},
    // Flux settles here, among the services whose missions it pays for.
    {"salvage: settle participants flux, debris store, salvage", &SalvageWiring::BuildWithFluxAndDebris},
    {"colony combat registry with the local colony combat source", &ColonyAttacksWiring::BuildRegistry},
    {"colony attacks", &ColonyAttacksWiring::BuildAttacks},
    {"plunder", &ColonyAttacksWiring::BuildPlunder},
    {"battle report router", &ColonyAttacksWiring::BuildReportRouter},
    {"colony battles: settle participants colony battles, colony attacks", &ColonyAttacksWiring::BuildBattles},
    {"ResearchManager: SecondLaneAvailable, ResearchChanged, energy commitment source and job provider, settle "
     "participant",
     &ResearchWiring::Build},
    {"PopulationAllocation: the research port, the simulation tick as its settle action",
     &PopulationWiring::BuildAllocation},
    {"world map: LoadWorld, then ReportWorld", &WorldWiring::LoadWorld},
    {"alliance model: SiteCancelled", &AllianceWiring::BuildAlliance},
    {"settlement registry: ResearchBonus", &SettlementsWiring::BuildRegistry},
    {"colony founding: IsSettlementSite, IsSettlementSiteFree", &ColonisationWiring::BuildFounding},
    {"colonisation: RemoteAuthority", &ColonisationWiring::BuildColonisation},
    {"settlement logistics: BindSettlements", &SettlementsWiring::BuildLogistics},
    {"settlement construction: the settlement building catalogue", &SettlementConstructionWiring::Build},
    {"production's outside boundary: ExternalNextBoundary, ExternalBoundaryCompleted handlers; the colony chain's "
     "cursor at the last time seen",
     &ColonyChainWiring::AttachOutsideBoundary},
    {"territory assaults: UnitsLost", &AllianceWiring::BuildAssaults},
    {"the colony: RestoreFrom the save, else StartNewColony", &ColonyRecordsWiring::RestoreOrStartColony},
    {"arena session over the connection carried from a set-aside old save"},
    // The arsenal's VIP level joins with the arsenal.
    {"VIP: Migrate and Publish; unit production and arsenal VipLevel", &VipWiring::MigrateAndPublish},
    {"exploration network: AttachNetwork", &ExplorationWiring::AttachNetwork},
    {"world gathering", &WorldGatheringWiring::Build},
    {"colony world link: world gathering becomes a settle participant", &BuildColonyLink},
    // After the exploration link: the coordinator flag reads whether the network is attached.
    {"fleet travel flags: ExplorationHasEventCoordinator, ServerOwnsExploration", &FleetsWiring::SetTravelFlags},
    {"quest runtime and committee runtime", &BuildEventRuntimes},
};

// The production system's outside boundary and what settles at it.
constexpr BoundaryStep ExternalBoundarySteps[] = {
    {"salvage's next boundary", &SalvageWiring::NextBoundary},
    {"the next UTC midnight", &ColonyChainWiring::NextMidnight},
    {"the colony chain's next boundary", &ColonyChainWiring::NextChainBoundary},
    {"the exploration network's next signal boundary", &ExplorationWiring::NextSignalBoundary},
};

// At one boundary time the colony chain is settled before the exploration network, so the
// network's handler runs with the chain already at that time. A source that adds a boundary to the
// table above does not need a row here: salvage is registered as a settle participant in its
// construction row.
constexpr BoundaryHandlerStep ExternalBoundaryCompletedSteps[] = {
    {"SettleColonyChain", &ColonyChainWiring::SettleChainAt},
    {"the exploration network's SettleNetwork", &ExplorationWiring::SettleNetworkAt},
};

// ---------------------------------------------------------------------------------------------
// Restore.

constexpr RestoreStep RestoreSteps[] = {
    {"progression and population records; the sections no service owns, as loaded",
     &ColonyRecordsWiring::RestoreRecords},
    {"raw server sections ResourceRewards208, Ark207, Shipment207", &ServerEconomyWiring::RestoreSections},
    {"restored-stock floor", &ProductionWiring::UnderSavedStockFloor},
    {"PopulationAllocation.Load", &PopulationWiring::RestoreAllocation},
    {"production buffer", &ProductionWiring::RestoreBuffer},
    {"might calculator: research might", &BuildingsWiring::RestoreResearchMight},
    {"captain roster; CaptainAcquisition.ApplyCommandCentre; CaptainModifierPublisher.Republish",
     &CaptainsWiring::RestoreRoster},
    {"fleet record", &UnitProductionWiring::RestoreFleet},
    {"DSSA record, or a fresh state", &DssaWiring::Restore},
    {"arena session from the save's Arena, the defaults without one", &ArenaWiring::Restore},
    {"quest service", &QuestsWiring::Restore},
    {"UnitProductionService.LoadFrom", &UnitProductionWiring::Restore},
    {"the fleet allocation loads; FleetTargetNormalizer.Normalize", &FleetsWiring::Restore},
    {"player colony coordinate", &WorldWiring::RestorePlayerColony},
    {"world rules mismatch without a legacy world: saving blocked", &WorldWiring::BlockSavingOnRulesMismatch},
    {"world rules mismatch: FleetTargetNormalizer.Migrate; marches aimed at what moved sent home",
     &FleetsWiring::MigrateTargets},
    {"exploration", &ExplorationWiring::Restore},
    {"debris", &DebrisWiring::Restore},
    {"flux, with now", &WalletWiring::RestoreFlux},
    {"mailbox", &MailWiring::RestoreMailbox},
    {"wallet", &WalletWiring::RestoreWallet},
    {"garrison, with the save's Captains", &DefenceWiring::RestoreGarrison},
    {"colony defence", &DefenceWiring::RestoreColonyDefense},
    {"shield", &DefenceWiring::RestoreShield},
    {"recovery protection", &DefenceWiring::RestoreRecovery},
    {"plunder ledger", &ColonyAttacksWiring::RestoreLedger},
    {"defence repair", &DefenceWiring::RestoreDefenseRepair},
    {"settlement registry", &SettlementsWiring::Restore},
    {"alliance model", &AllianceWiring::RestoreAlliance},
    {"colonisation", &ColonisationWiring::Restore},
    {"raw server section Salvage207", &ServerEconomyWiring::RestoreSalvage},
    {"settlement logistics", &SettlementsWiring::RestoreLogistics},
    {"territory assaults", &AllianceWiring::RestoreAssaults},
    {"SettlementRegistry.Reconcile against the world", &SettlementsWiring::Reconcile},
    {"ResourceEnergyAllocations.LoadFrom", &EnergyWiring::RestoreAllocations},
    {"EnergyAutomation.LoadFrom, then RetainOnly the grid's active job ids", &EnergyWiring::RestoreAutomation},
    {"building manager's SecondBuilderOwned", &BuildingsWiring::RestoreSecondBuilder},
    {"PrologueSupport.LoadFrom", &BuildingsWiring::RestorePrologue},
};

// Stock saved above a capacity that is only recomputed later must not be cut while loading.
constexpr RestoreStep RestoreUnderStockFloorSteps[] = {
    {"ResourceInventory.LoadFromSnapshot", &ProductionWiring::RestoreInventory},
    {"BuildingManager.LoadFromSnapshot", &BuildingsWiring::RestoreBuildings},
    {"modifiers, research entries excepted", &ProductionWiring::RestoreModifiers},
    {"arsenal, settled at the save's LastProductionTimestamp", &ArsenalWiring::Restore},
    // Research comes before the population: its bonuses raise the population capacity, and a
    // restore clamped before them would cut population that the bonuses re-add, so a save and
    // reload would lose it.
    {"ResearchManager.LoadFromSnapshot, then ReapplyAllModifiers", &ResearchWiring::Restore},
    {"PopulationService.Restore", &PopulationWiring::RestoreService},
    // The capacity is recomputed while the floor still stands, so that the restore cuts nothing.
    {"BuildingManager.RefreshStorageCapacity", &BuildingsWiring::RefreshStorageCapacity},
};

// ---------------------------------------------------------------------------------------------
// New colony.

constexpr NewColonyStep NewColonySteps[] = {
    {"new progression and population records; every section new", &ColonyRecordsWiring::StartRecords},
    {"captain roster, then CaptainDevelopment.Migrate and CaptainModifierPublisher.Republish",
     &CaptainsWiring::StartRoster},
    {"fleet record", &UnitProductionWiring::StartFleet},
    {"plunder ledger", &ColonyAttacksWiring::StartLedger},
    {"DSSA record: a fresh state", &DssaWiring::StartNew},
    {"arena session without saved state", &ArenaWiring::StartNew},
    {"quest service without progress or catalogue", &QuestsWiring::StartNew},
    {"UnitProductionService.LoadFrom a new record", &UnitProductionWiring::StartNew},
    {"the fleet allocation loads", &FleetsWiring::StartNew},
    {"flux starts new, with now", &WalletWiring::StartFlux},
    {"mailbox starts new", &MailWiring::StartMailbox},
    {"wallet starts new", &WalletWiring::StartWallet},
    {"garrison starts new, with the captains", &DefenceWiring::StartGarrison},
    {"colony defence starts new", &DefenceWiring::StartColonyDefense},
    {"resource energy allocations start new", &EnergyWiring::StartAllocations},
    {"energy automation starts new", &EnergyWiring::StartAutomation},
    {"prologue support starts new", &BuildingsWiring::StartPrologue},
    {"AccountCreatedTimestamp is now", &ColonyRecordsWiring::StartAccountClock},
    {"shield: the new-player shield from now", &DefenceWiring::StartShield},
    {"recovery protection starts new", &DefenceWiring::StartRecovery},
    {"defence repair starts new", &DefenceWiring::StartDefenseRepair},
    {"arsenal starts new", &ArsenalWiring::StartNew},
    {"SeedCommandCentre", &BuildingsWiring::SeedCommandCentre},
    {"ClaimWorldColony", &WorldWiring::ClaimWorldColony},
    {"BuildingManager.RefreshStorageCapacity", &BuildingsWiring::RefreshStorageCapacity},
    {"GrantStartingResources", &ProductionWiring::GrantStartingResources},
    {"arena session over the connection carried from a set-aside old save", &ArenaWiring::CarryConnection},
};

// ---------------------------------------------------------------------------------------------
// Settling. Each step is named once; the tick, the save and the absence list the ones they run.

constexpr SettleStep CompleteConstructions{"BuildingManager.CompleteFinishedConstructions",
                                           &BuildingsWiring::CompleteConstructions};
// Follows CompleteConstructions in both the tick and the save, so a building whose time has run
// out is completed before production moves on. The absence list uses ReconcileOffline in place of
// the two.
constexpr SettleStep ProductionTick{"ProductionSystem.Tick", &ProductionWiring::Tick};
constexpr SettleStep PopulationTick{"PopulationService.Tick", &PopulationWiring::Tick};
// Time away does not stop at a research's end: what ended meanwhile completes at now.
constexpr SettleStep ResearchToNow{"ResearchManager.SettleUpTo now, then CompleteFinished",
                                   &ResearchWiring::SettleToNow};
// Follows ResearchToNow in the tick, the save and the absence alike, so research that ended by now
// is already completed when exploration settles.
constexpr SettleStep ExplorationSettles{"exploration settles with the progression's VIP level",
                                        &ExplorationWiring::Settle};
constexpr SettleStep UnitProductionSettles{"UnitProductionService.Settle", &UnitProductionWiring::Settle};
constexpr SettleStep ArsenalSettles{"arsenal settles", &ArsenalWiring::Settle};
// Placed after research, unit production and the arsenal, which are job providers of the energy
// grid. Jobs that end while those settle are then no longer active, and the automation can let go
// of their ids in the same walk. Ahead of them, it would keep such ids until the next walk.
constexpr SettleStep RetainActiveJobs{"EnergyAutomation.RetainOnly the grid's active job ids",
                                      &EnergyWiring::RetainActiveJobs};
constexpr SettleStep FleetTravelSettles{"fleet travel settles", &FleetsWiring::Settle};
// Brings the chain the whole way to the walk's now. The tick and the save can do so because
// ProductionTick has already run in the same walk; the absence list has to use
// ColonyChainToProduction instead.
constexpr SettleStep ColonyChainToNow{"SettleColonyChain to now", &ColonyChainWiring::SettleChainToNow};
constexpr SettleStep HuntsSettle{"creature hunts settle", &HuntsWiring::SettleHunts};
// Stands directly before WorldLinkUnloads in both lists that run it, so cargo that becomes ready
// while the gathering settles can reach the inventory in the same walk.
constexpr SettleStep WorldGatheringSettles{"world gathering settles", &WorldGatheringWiring::Settle};
constexpr SettleStep WorldLinkUnloads{"the colony's world link pours unloaded cargo into the inventory",
                                      &ColonyLinkWiring::Unload};
constexpr SettleStep CreatureBattlesSettle{"creature battles settle", &HuntsWiring::SettleBattles};
// Flux, debris and salvage keep this order in the tick and the save, the same order in which their
// construction row registers them as settle participants. Flux goes first because it pays for the
// missions of the services around it.
constexpr SettleStep FluxSettles{"FluxService.Settle", &WalletWiring::SettleFlux};
constexpr SettleStep DebrisSettles{"debris fields settle", &DebrisWiring::Settle};
constexpr SettleStep SalvageSettles{"salvage settles", &SalvageWiring::Settle};
// Battles come before attacks, as in the construction row that registers the two. Only the tick
// runs them, so a record built after SettleForSave holds both as the last tick or participant
// settlement left them.
constexpr SettleStep ColonyBattlesSettle{"colony battles settle", &ColonyAttacksWiring::SettleBattles};
constexpr SettleStep ColonyAttacksSettle{"colony attacks settle", &ColonyAttacksWiring::SettleAttacks};
constexpr SettleStep DefenceRepairSettles{"defence repair settles", &DefenceWiring::SettleRepair};
// Runs before CommitteeRefreshes in both lists, since the committee's runtime reads the quests. In
// the tick the pair comes last and sees the results of all the other steps; in the save the
// gathering, the world link and the second salvage pass still follow it.
constexpr SettleStep QuestsRefresh{"quest runtime refreshes", &QuestsWiring::Refresh};
constexpr SettleStep CommitteeRefreshes{"committee event runtime refreshes", &CommitteeWiring::Refresh};
// Belongs to the save and the absence but not to the tick, so ticking alone does not run it. In
// the save it comes before the sections are written, and the LastSeenTimestamp row then finds the
// mark already made.
constexpr SettleStep MarkSeen{"GameClock.MarkSeen", &ColonyRecordsWiring::MarkSeen};
// Production for at most the offline cap, with every construction that ended meanwhile.
constexpr SettleStep ReconcileOffline{"BuildingManager.ReconcileOfflineProgress", &BuildingsWiring::ReconcileOffline};
// Runs straight after ReconcileOffline because it needs the production time which that step leaves
// behind. The chain never moves backwards, so settling it to now here would carry its cursor past
// a time production has yet to reach. With production standing at 500 and now at 900, the chain
// stops at 500, and the next tick takes production and then the chain onwards.
constexpr SettleStep ColonyChainToProduction{"SettleColonyChain to the last production time",
                                             &ColonyChainWiring::SettleChainToLastProduction};

// The entries are copies of the step constants above, so a new service needs its constant and then
// a decided place in each list that should run it; defining the constant alone runs nothing.
// Production and the population lead, the services that act on their results follow, and the quest
// and committee refreshes close the walk.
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

// One row holds both sections; each service writes its own.
void SaveLogisticsAndAssaults(SessionServices& s, GameSaveData& data) {
  // A save row holds a single function pointer, so two sections written by different services need
  // a function like this to share a row. Both calls write into the same record, and a throw from
  // the first leaves the second section as it was loaded.
  SettlementsWiring::SaveLogistics(s, data);
  AllianceWiring::SaveAssaults(s, data);
}

// The rows for the Command Centre level, the second builder and the population record stand at the
// top, ahead of the row that writes Progression and Population, so those two sections are written
// from records already brought up to date. Moving that row above them would save the previous
// values.
constexpr SaveStep SaveSectionSteps[] = {
    {"progression: Command Centre level and second builder", &BuildingsWiring::SaveProgression},
    {"population record from the population service", &PopulationWiring::SaveRecord},
    {"ResourceModelVersion and SchemaVersion", &ColonyRecordsWiring::SaveVersions},
    {"LastProductionTimestamp", &ProductionWiring::SaveLastProductionTimestamp},
    {"LastSeenTimestamp", &ColonyRecordsWiring::SaveLastSeen},
    {"Resources", &ProductionWiring::SaveResources},
    {"ProductionBuffer", &ProductionWiring::SaveBuffer},
    {"Buildings", &BuildingsWiring::SaveBuildings},
    {"Progression, Population", &ColonyRecordsWiring::SaveProgressionAndPopulation},
    {"Modifiers, research entries excepted", &ProductionWiring::SaveModifiers},
    {"Arsenal", &ArsenalWiring::Save},
    {"Research", &ResearchWiring::Save},
    {"Captains", &CaptainsWiring::SaveRoster},
    {"Fleet", &UnitProductionWiring::SaveFleet},
    {"Dssa", &DssaWiring::Save},
    {"Arena: the arena session's Capture", &ArenaWiring::Save},
    {"Quests", &QuestsWiring::Save},
    {"UnitProduction", &UnitProductionWiring::Save},
    {"Exploration", &ExplorationWiring::Save},
    {"WorldMap", &WorldWiring::SaveWorldMap},
    {"WorldGathering", &WorldGatheringWiring::Save},
    {"Convoy", &ConvoyWiring::Save},
    {"ColonyLink", &ColonyLinkWiring::Save},
    {"Debris", &DebrisWiring::Save},
    {"Flux", &WalletWiring::SaveFlux},
    {"Mail", &MailWiring::SaveMailbox},
    {"Diamond", &WalletWiring::SaveWallet},
    {"Garrison, Defense, Shield, Recovery", &DefenceWiring::SaveProtection},
    {"PlunderLedger", &ColonyAttacksWiring::SaveLedger},
    {"DefenseRepair", &DefenceWiring::SaveDefenseRepair},
    {"EnergyAllocation: CaptureEnergyAllocation", &EnergyWiring::SaveAllocation},
    {"Settlements", &SettlementsWiring::Save},
    {"Alliance", &AllianceWiring::SaveAlliance},
    {"Colonisation", &ColonisationWiring::Save},
    {"Ark207, ResourceRewards208, Shipment207, Salvage207", &ServerEconomyWiring::SaveSections},
    {"Logistics, Assaults", &SaveLogisticsAndAssaults},
    {"PrologueSupport", &BuildingsWiring::SavePrologue},
};

// ---------------------------------------------------------------------------------------------
// The colony chain, settled at each time in this order.

constexpr ColonyChainStep ColonyChainSteps[] = {
    {"territory assaults settle up to t", &AllianceWiring::SettleAssaultsAt, &AllianceWiring::NextAssaultBoundaryAfter},
    {"the alliance model settles up to t", &AllianceWiring::SettleAllianceAt,
     &AllianceWiring::NextAllianceBoundaryAfter},
    {"colonisation settles up to t", &ColonisationWiring::SettleAt, &ColonisationWiring::NextBoundaryAfter},
    {"the settlement registry settles up to t", &SettlementsWiring::SettleAt, &SettlementsWiring::NextBoundaryAfter},
    {"settlement construction settles its automatic work at t", &SettlementConstructionWiring::SettleAt},
    {"settlement logistics settles up to t, releases shipments where storage has room, dispatches at t",
     &SettlementsWiring::SettleLogisticsAt, &SettlementsWiring::LogisticsNextBoundaryAfter},
    {"RecordRegionProgress", &ColonisationWiring::RecordRegionProgress},
};

// The alliance model keeps the cursor: the chain stands where the model was settled to.
constexpr SessionTables::ColonyChainTable ColonyChainRows{"the alliance model's SettledTo, RestoreSettledTo",
                                                          &AllianceWiring::SettledTo, ColonyChainSteps,
                                                          &AllianceWiring::RestoreSettledTo};

}  // namespace

// The tables have static storage, so the spans returned here stay valid for the whole run of the
// program and can be kept by a caller. Their length comes from the array, and adding a row needs
// no count changed elsewhere.
std::span<const SessionTables::BuildStep> SessionTables::Construction() { return ConstructionSteps; }
// The order carries dependencies between services. The energy automation, for example, comes near
// the end because it keeps only the ids of jobs the grid reports as active. Research, the arsenal,
// unit production and defence repair must have their jobs loaded by then, or the saved choices for
// those jobs would be discarded.
std::span<const SessionTables::RestoreStep> SessionTables::Restore() { return RestoreSteps; }
// Kept apart from Restore() because these rows need the stock floor to be standing while they run;
// the "restored-stock floor" row marks their place in the restore order. Put directly into
// Restore(), they would load stock against a capacity that is not yet recomputed.
std::span<const SessionTables::RestoreStep> SessionTables::RestoreUnderStockFloor() {
  return RestoreUnderStockFloorSteps;
}
// A colony is filled by this table or by Restore(), so a service that needs a starting state
// usually needs a row in both. Near the end the order matters most: the Command Centre is seeded,
// then the storage capacity is refreshed, and only then are the starting resources granted, so
// that the grant meets the capacity of the seeded colony.
std::span<const SessionTables::NewColonyStep> SessionTables::NewColony() { return NewColonySteps; }
std::span<const SessionTables::SettleStep> SessionTables::Tick() { return TickSteps; }
// These rows settle services before a save and write nothing into the record; the rows that write
// it are in SaveSections().
std::span<const SessionTables::SettleStep> SessionTables::Save() { return SaveSteps; }
std::span<const SessionTables::SettleStep> SessionTables::Absence() { return AbsenceSteps; }
std::span<const SessionTables::SaveStep> SessionTables::SaveSections() { return SaveSectionSteps; }
std::span<const SessionTables::BoundaryStep> SessionTables::ExternalBoundaries() { return ExternalBoundarySteps; }
std::span<const SessionTables::BoundaryHandlerStep> SessionTables::ExternalBoundaryCompleted() {
  return ExternalBoundaryCompletedSteps;
}
// Returned whole and not as a span, because settling needs the cursor and its mover as well as the
// steps. With the cursor at 100, a target of 250 and boundaries at 150 and 250, Settle runs the
// steps at 100, 150 and 250, then moves the cursor to 250; the boundary at 250 is not strictly
// before the target and so adds no extra pass. When the target equals the cursor the steps run
// twice at that same time, so a step must bear being settled again at a time it has already
// reached.
const SessionTables::ColonyChainTable& SessionTables::ColonyChain() { return ColonyChainRows; }

// Takes null for a new colony. The rows run unguarded: an exception leaves Build at once, the rows
// after it do not run, and the services stay partly built, so the caller must not go on to use
// them as a session.
void SessionTables::Build(SessionServices& services, const GameSaveData* save) {
  // Created before the first row and read after the last, so the count spans the whole walk,
  // including the restore that happens inside one of the rows.
  Engine::RepairTally tally;
  RunSteps(Construction(), services, save);
  // Stored only when there was a save to repair; for a new colony the field keeps the value it
  // had.
  if (save != nullptr) services.restoreRepairs = tally.Count();
}

// Needs the services that the construction rows above the colony's own row have built, which is
// why it belongs inside that walk and not before it. It is unguarded, so a section that throws
// stops the restore and the error reaches the caller, instead of play going on with a colony that
// is only partly loaded.
void SessionTables::RestoreFrom(SessionServices& services, const GameSaveData& data) {
  RunSteps(Restore(), services, data);
}

// The rows receive the services and nothing else, so those that start something "from now", such
// as the shield and the account's creation time, have to get the time through the services.
void SessionTables::StartNewColony(SessionServices& services) { RunSteps(NewColony(), services); }

void SessionTables::RunTick(SessionServices& services, int64_t now) {
  // One run object is handed to every row, so all of them settle to the same now however long the
  // walk takes. Whatever the rows put into its report is dropped at the end of a tick.
  SettleRun run{now, {}};
  // One service's bad data must not stop the colony's clock.
  RunStepsGuarded(Tick(), LogContext, services, run);
}

// Call this before BuildSaveData, which does not settle anything. Unlike the tick it is unguarded:
// a service that throws ends the walk and the caller gets the exception, so a failed settlement is
// not passed over silently on the way to a save.
void SessionTables::SettleForSave(SessionServices& services, int64_t now) {
  SettleRun run{now, {}};
  RunSteps(Save(), services, run);
}

// Settles the time the player was away, and must run before the first tick does: a tick would move
// production to now with ProductionTick, leaving ReconcileOffline no absence to account for.
Economy::OfflineReport SessionTables::SettleAbsence(SessionServices& services, int64_t now) {
  SettleRun run{now, {}};
  RunSteps(Absence(), services, run);
  // The report starts empty and is filled by rows through the shared run, so the caller receives
  // an empty one if no row had anything to add.
  return run.report;
}

GameSaveData SessionTables::BuildSaveData(SessionServices& services) {
  // The carried sections are the base of the record. Without them, sections that no service owns
  // would be missing from the save, so a call made too early is refused as a programming error
  // before any row runs.
  if (!services.carried) throw std::logic_error("[GameSession] BuildSaveData needs the built services.");
  // A copy, so the rows write into the new record and not into the carried one. A section whose
  // row has no action, or which has no row, goes into the save exactly as it was carried. If a row
  // throws, the copy is discarded and no half-written record is returned.
  GameSaveData data = *services.carried;
  RunSteps(SaveSections(), services, data);
  return data;
}

// Gives the earliest boundary among the outside sources. With answers of 1400, 5000, NoBoundary
// and 1250 for a time of 1000, the result is 1250. A source's answer is taken as it is and not
// checked against the given time, so each source must itself answer with a time after it.
int64_t SessionTables::ExternalNextBoundary(const SessionServices& services, int64_t at) {
  // The largest int64_t value, so any real boundary replaces it in the minimum. If it comes back
  // unchanged, nothing is pending. A source with nothing to report must therefore return this
  // value and not zero, which would win over every real boundary.
  int64_t next = ColonyChainTable::NoBoundary;
  for (const BoundaryStep& source : ExternalBoundaries())
    if (source.nextAfter != nullptr) next = std::min(next, source.nextAfter(services, at));
  return next;
}

// Nothing is settled before the question is passed on, so the answer describes the services as the
// last walk left them.
double SessionTables::FullDrawOfFlexible(const SessionServices& services, std::string_view definitionId) {
  return EnergyWiring::FullDrawOfFlexible(services, definitionId);
}

}  // namespace QuarnHalvane::Session
