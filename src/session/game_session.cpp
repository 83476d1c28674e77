#include "session/game_session.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <utility>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "account/account_entry_gate.h"
#include "arena/arena_session.h"
#include "colony_attacks/protected_reserve.h"
#include "colony_attacks/protected_reserve_rules.h"
#include "colony_link/colony_world_link.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/game_save_data.h"
#include "core/time_provider.h"
#include "economy/buildings/building_manager.h"
#include "economy/items/resource_crates.h"
#include "economy/items/resource_spending.h"
#include "economy/production/offline_report.h"
#include "engine/core/argument_error.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/io/file_system.h"
#include "engine/log/log.h"
#include "server/arena_remote_client.h"
#include "server/arena_server_client.h"
#include "server/server_entry_snapshot_208.h"
#include "session/account_profile_slots.h"
#include "session/file_save_storage.h"
#include "session/local_colony_combat_source.h"
#include "session/local_playtest_tools.h"
#include "session/save_service.h"
#include "session/save_storage_offer.h"
#include "session/session_services.h"
#include "session/session_speedup_port.h"
#include "session/session_tables.h"
#include "session/session_vip_port.h"
#include "session/session_vocabulary.h"
#include "session/wiring/alliance_wiring.h"
#include "session/wiring/arena_wiring.h"
#include "session/wiring/arsenal_wiring.h"
#include "session/wiring/colony_economy_session_port.h"
#include "session/wiring/colony_link_wiring.h"
#include "session/wiring/committee_wiring.h"
#include "session/wiring/convoy_wiring.h"
#include "session/wiring/dssa_wiring.h"
#include "session/wiring/quests_wiring.h"
#include "session/wiring/server_economy_wiring.h"
#include "session/wiring/settlements_wiring.h"
#include "session/wiring/world_gathering_wiring.h"
#include "session/wiring/world_wiring.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Session {

namespace {
int liveSessions = 0;
}  // namespace

GameSession::GameSession() : services(std::make_unique<SessionServices>()) { ++liveSessions; }
GameSession::~GameSession() { --liveSessions; }

int GameSession::LiveCount() { return liveSessions; }

// The getters are here, out of line, so that the header does not carry the composition every
// screen would rebuild with; each is one load through the services.
Economy::ResourceInventory* GameSession::Inventory() const { return services->inventory.get(); }
Economy::ProductionSystem* GameSession::ProductionSystem() const { return services->productionSystem.get(); }
Economy::EnergyGrid* GameSession::EnergyGrid() const { return services->energyGrid.get(); }
Economy::ResourceEnergyAllocations* GameSession::EnergyAllocations() const { return services->energyAllocations.get(); }
Economy::EnergyAutomation* GameSession::EnergyAutomation() const { return services->energyAutomation.get(); }
ColonyGrid* GameSession::Grid() const { return services->grid.get(); }
Economy::BuildingManager* GameSession::Buildings() const { return services->buildings.get(); }
Economy::MightCalculator* GameSession::Might() const { return services->might.get(); }
Economy::PopulationService* GameSession::PopulationService() const { return services->populationService.get(); }
Economy::PopulationAllocation* GameSession::PopulationAllocation() const {
  return services->populationAllocation.get();
}
Economy::ResearchManager* GameSession::Research() const { return services->research.get(); }
Economy::FluxService* GameSession::Flux() const { return services->flux.get(); }
Mail::MailboxService* GameSession::Mail() const { return services->mail.get(); }
QuarnHalvane::Quests::QuestService* GameSession::Quests() const { return services->quests.get(); }
Economy::UnitProductionService* GameSession::UnitProduction() const { return services->unitProduction.get(); }
Economy::DiamondWallet* GameSession::Diamond() const { return services->wallet.get(); }
ColonyCellMap* GameSession::Cells() const { return services->cells.get(); }
Economy::PrologueSupport* GameSession::Prologue() const { return services->prologue.get(); }
PlayerProgressionData* GameSession::Progression() const { return services->progression.get(); }
PopulationSaveData* GameSession::Population() const { return services->population.get(); }
FleetSaveData* GameSession::Fleet() const { return services->fleet.get(); }
CaptainRosterSaveData* GameSession::Captains() const { return services->captains.get(); }
Captains::CaptainAllocationService* GameSession::CaptainAllocation() const { return services->captainAllocation.get(); }
Fleets::FleetAllocationService* GameSession::Fleets() const { return services->fleetAllocation.get(); }
Fleets::FleetTravelService* GameSession::Travel() const { return services->fleetTravel.get(); }
Fleets::CreatureHuntService* GameSession::Hunts() const { return services->hunts.get(); }
Fleets::CreatureCombatResolver* GameSession::CreatureCombat() const { return services->creatureCombat.get(); }
Fleets::DebrisFieldStore* GameSession::DebrisFields() const { return services->debrisFields.get(); }
Fleets::SalvageService* GameSession::Salvage() const { return services->salvage.get(); }
Defence::GarrisonService* GameSession::Garrison() const { return services->garrison.get(); }
Defence::ColonyDefenseService* GameSession::Defense() const { return services->colonyDefense.get(); }
Defence::DefenseRepairService* GameSession::DefenseRepair() const { return services->defenseRepair.get(); }
Defence::ShieldService* GameSession::Shield() const { return services->shield.get(); }
Defence::RecoveryProtectionService* GameSession::Recovery() const { return services->recoveryProtection.get(); }
QuarnHalvane::Arsenal::ArsenalService* GameSession::Arsenal() const { return ArsenalOf(*services); }

ConvoySave* GameSession::Convoy() const { return ConvoyOf(*services); }
ColonyAttacks::ColonyCombatRegistry* GameSession::Colonies() const { return services->colonies.get(); }
ColonyAttacks::PvpPlunderService* GameSession::PvpPlunder() const { return services->plunder.get(); }
ColonyAttacks::PvpAttackService* GameSession::PvpAttacks() const { return services->pvpAttacks.get(); }
ColonyAttacks::PvpCombatResolver* GameSession::PvpCombat() const { return services->pvpCombat.get(); }
ColonyAttacks::LocalPvpReportRouter* GameSession::PvpReports() const { return services->pvpReports.get(); }
PlunderLedgerSaveData* GameSession::PlunderLedger() const { return services->plunderLedger.get(); }
DssaProgressState* GameSession::Dssa() const { return DssaOf(*services); }
QuarnHalvane::Exploration::ExplorationManager* GameSession::Exploration() const { return services->exploration.get(); }
Fleets::WorldGathering* GameSession::WorldGathering() const { return WorldGatheringOf(*services); }
QuarnHalvane::Arena::ArenaSession* GameSession::Arena() const { return ArenaOf(*services); }
QuarnHalvane::Quests::QuestRuntime* GameSession::QuestRuntime() const { return QuestRuntimeOf(*services); }

QuarnHalvane::Committee::CommitteeRuntime* GameSession::Committee() const { return CommitteeOf(*services); }

Server::ArenaRemoteClient* GameSession::Remote() const {
  if (remote != nullptr) return remote;
  QuarnHalvane::Arena::ArenaSession* arena = services ? ArenaOf(*services) : nullptr;
  return arena != nullptr ? arena->Remote() : nullptr;
}

bool GameSession::ServerColonyEconomy() const { return services->ServerColonyEconomy(); }
Settlements::SettlementRegistry* GameSession::SettlementRegistry() const { return services->settlementRegistry.get(); }
Settlements::ColonyFoundingService* GameSession::ColonyFounding() const { return services->colonyFounding.get(); }
Settlements::ColonisationService* GameSession::Colonisation() const { return services->colonisation.get(); }
QuarnHalvane::Alliance::AllianceService* GameSession::Alliances() const { return AlliancesOf(*services); }
QuarnHalvane::Alliance::TerritoryAssaultService* GameSession::TerritoryAssaults() const {
  return TerritoryAssaultsOf(*services);
}
Settlements::SettlementConstruction* GameSession::SettlementConstruction() const {
  return services->settlementConstruction.get();
}
Settlements::SettlementLogistics* GameSession::Logistics() const { return LogisticsOf(*services); }
World::WorldMap* GameSession::World() const { return services->world.get(); }
const World::WorldMapRestoreResult* GameSession::WorldRestore() const { return services->worldRestore.get(); }
const WorldCoordinate& GameSession::PlayerColony() const { return services->playerColony; }
const SessionSlots& GameSession::Slots() const { return services->slots; }
const Settlements::SettlementReconciliation& GameSession::SettlementReconciliation() const {
  return services->settlementReconciliation;
}

Economy::ISpeedupSession& GameSession::Speedups() {
  if (!speedups) {
    SessionSpeedupPort::Hooks hooks;
    hooks.remote = [this] { return Remote(); };
    hooks.startRoutine = [this](Engine::Routine routine) { StartRoutine(std::move(routine)); };
    hooks.save = [this]() -> std::optional<std::string> {
      try {
        SaveNow();
      } catch (const std::exception& error) {
        // A speed-up already applied stays; the player learns why it was not written.
        return saveBlockedReason.value_or(error.what());
      }
      return saveBlockedReason;
    };
    hooks.playtestAvailable = [this] { return LocalPlaytestTools::IsAvailable(*this); };
    speedups = std::make_unique<SessionSpeedupPort>(*services, std::move(hooks));
  }
  return *speedups;
}

// The quest claims tick, save and send as the session does, and spend speed-ups through the
// session's own port.
void GameSession::BindQuestRuntime() {
  QuestsWiring::RuntimeHooks hooks;
  hooks.startRoutine = [this](Engine::Routine routine) { StartRoutine(std::move(routine)); };
  hooks.save = [this] { SaveNow(); };
  hooks.tick = [this] { SimulationTick(); };
  hooks.speedups = [this]() -> Economy::ISpeedupSession* { return &Speedups(); };
  QuestsWiring::BindRuntime(*services, std::move(hooks));
}

Economy::IVipSession& GameSession::Vip() {
  if (!vip) {
    SessionVipPort::Hooks hooks;
    hooks.save = [this]() -> std::optional<std::string> {
      try {
        SaveNow();
      } catch (const std::exception& error) {
        // What was granted stays; the player learns why it was not written.
        return saveBlockedReason.value_or(error.what());
      }
      return saveBlockedReason;
    };
    hooks.playtestAvailable = [this] { return LocalPlaytestTools::IsAvailable(*this); };
    hooks.tick = [this] { SimulationTick(); };
    vip = std::make_unique<SessionVipPort>(*services, std::move(hooks));
  }
  return *vip;
}

std::optional<std::string>& GameSession::PendingCloudProfile() {
  static std::optional<std::string> pending;
  return pending;
}

GameSession* GameSession::Create(std::shared_ptr<const GameDatabase> database, bool useFakeClock,
                                 std::string_view saveKey) {
  auto* object = Engine::GameObject::Create(ObjectName);
  // Inactive while the fields are set, so that Awake builds with them.
  object->SetActive(false);
  auto* session = object->AddComponent<GameSession>();
  session->database = std::move(database);
  session->useFakeClock = useFakeClock;
  if (!saveKey.empty()) session->saveKey = std::string(saveKey);
  object->SetActive(true);
  // Builds when activation did not wake it (an inactive parent); a session that disabled itself
  // for want of a database has said so once already.
  if (session->Enabled()) session->EnsureBuilt();
  return session;
}

bool GameSession::UsesFakeClock() const { return dynamic_cast<const FakeTimeProvider*>(timeProvider.get()) != nullptr; }

void GameSession::Awake() { EnsureBuilt(); }

void GameSession::EnsureBuilt() {
  if (ready) return;
  if (!database) {
    Engine::Log::Error("[GameSession] No GameDatabase assigned. The simulation cannot start.", ObjectName);
    couldNotStart = "No GameDatabase assigned.";
    SetEnabled(false);
    return;
  }
  // An error while building propagates and leaves the session not ready, Ready unraised; the
  // launch screen reads the reason to say the game could not open instead of waiting for it.
  try {
    BuildServices();
  } catch (const std::exception& error) {
    couldNotStart = error.what();
    throw;
  } catch (...) {
    couldNotStart = "Building the services failed.";
    throw;
  }
  couldNotStart.reset();
  ready = true;
  Ready.Raise();
}

void GameSession::BuildServices() {
  auto& pending = PendingCloudProfile();
  if (pending) {
    saveKey = *pending;
    pending.reset();
  }

  storage = std::make_unique<FileSaveStorage>(SavesFolder);
  if (std::unique_ptr<FileSaveStorage> ahead = SaveStorageOffer::Take();
      ahead && ahead->RootPath() == storage->RootPath())
    storage = std::move(ahead);
  std::optional<GameSaveData> restored = ProbeSave();
  ChooseClock(restored ? &*restored : nullptr);
  saveService = std::make_unique<SaveService>(storage.get(), database.get(), clock.get(), saveKey);
  if (probeKeptBackup) saveService->KeepBackup();

  services->database = database.get();
  services->clock = clock.get();
  services->cellSize = cellSize;
  services->saveBlockedReason = &saveBlockedReason;
  services->serverClientConfigured = [this] {
    const Server::ArenaRemoteClient* client = Remote();
    return client != nullptr && client->Configured();
  };
  services->arenaRemoteFactory = remoteFactoryOfTest;
  colonyEconomy = std::make_unique<ColonyEconomySessionPort>(*this);
  services->colonyEconomySession = colonyEconomy.get();
  // The order that asked stands whatever the save does: a conflict is latched (every later save
  // refuses and says why), any other failure is logged and the next save writes the order.
  services->saveNow = [this] {
    try {
      SaveNow();
    } catch (const SaveConflictException&) {
    } catch (const std::exception& error) {
      Engine::Log::Error(fmt::format("[GameSession] A requested save failed: {0}", error.what()), ObjectName);
    }
  };
  services->saveNowRaising = [this] { SaveNow(); };
  services->stageCloudWorld = [this](const std::string& json, int64_t revision, const Engine::Json::Value* checkpoint,
                                     bool resolvePvp, bool freshColony) {
    return StageCloudWorld(json, revision, checkpoint, resolvePvp, freshColony);
  };
  services->sessionReady = [this] { return ready; };
  services->startRoutine = [this](Engine::Routine routine) { StartRoutine(std::move(routine)); };
  services->stageAccountSwitch = [this](std::string_view url, const Server::AccountLoginReply& login,
                                        const Core::ArenaRemoteView& view) { StageAccountSwitch(url, &login, &view); };
  services->stageServerEntry208 = [this](const Core::ArenaRemoteView& view) {
    return StageServerEntry208(view, &Server::ServerEntrySnapshot208::Prepare);
  };
  SessionTables::Build(*services, restored ? &*restored : nullptr);
  BindQuestRuntime();
  saveService->CountRestoreRepairs(services->restoreRepairs);
  // The save's text, its parsed document and the records read from it (copied into the
  // services) are gone now, leaving holes between the services' memory: their pages go back to
  // the system instead of staying with the process as free heap until it quits. Not earlier, so
  // that the services are built in the document's pages rather than in fresh ones.
  restored.reset();
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

std::shared_ptr<ITimeProvider> GameSession::DeviceClock() {
  return deviceClockOfTest ? deviceClockOfTest : std::make_shared<DeviceTimeProvider>();
}

std::optional<GameSaveData> GameSession::ProbeSave() {
  auto probeClock = std::make_unique<GameClock>(DeviceClock(), 0);
  SaveService probe(storage.get(), database.get(), probeClock.get(), saveKey);
  std::optional<GameSaveData> loaded;
  probe.TryLoad(loaded);
  probeKeptBackup = probe.KeepsBackup();
  saveBlockedReason = probe.LoadBlockedReason();
  if (saveBlockedReason && saveBlockedReason->empty()) saveBlockedReason.reset();
  if (!loaded || loaded->ResourceModelVersion > OldResourceModelVersion) return loaded;

  // An older resource model cannot be read into this one: keep the text exactly as read under
  // a key of its own and start a new colony. The current file is moved, not copied, so that the
  // new colony's first save finds no current file to copy over the backup: the backup stays
  // until a save of the new colony replaces it. A text that came from the backup is copied,
  // and the backup is kept by the service's recovery mark.
  const std::string asideKey = saveKey + OldResourceModelInfix + std::to_string(FileSaveStorage::UtcTicksNow());
  if (probe.LoadedFromBackup())
    storage->Write(asideKey, probe.LoadedJson().value_or(std::string()));
  else
    storage->MoveCurrentAside(saveKey, asideKey);
  const bool fromBackup = probe.LoadedFromBackup();
  Engine::Log::Warning(fmt::format("[GameSession] The save of profile '{0}' is of resource model {1} (older than {2}); "
                                   "it was set aside as '{3}'.",
                                   saveKey, loaded->ResourceModelVersion, OldResourceModelVersion + 1, asideKey),
                       ObjectName);
  // The backup may still hold the colony in this model: it plays, and is kept, before a new
  // colony is started. Whatever it holds otherwise stays as it is.
  if (!fromBackup) {
    SaveService second(storage.get(), database.get(), probeClock.get(), saveKey);
    std::optional<GameSaveData> backup;
    if (second.TryLoad(backup) && second.LoadedFromBackup() && backup->ResourceModelVersion > OldResourceModelVersion) {
      probeKeptBackup = true;
      return backup;
    }
  }
  SetAsideBeforeNewColony(fromBackup);
  // The new colony's saves keep the backup only as the storage's recovery mark says.
  probeKeptBackup = false;
  Engine::Log::Warning(fmt::format("[GameSession] No save of profile '{0}' is of this resource model; a new colony "
                                   "starts.",
                                   saveKey),
                       ObjectName);
  // The old save's server connection goes on with the new colony's arena session: the player
  // stays signed in to the same account.
  if (loaded->Arena)
    services->carriedConnection = std::make_unique<Core::ArenaConnection>(std::move(loaded->Arena->Connection));
  return std::nullopt;
}

// The new colony's first save replaces the current file, its second the backup. A damaged
// current file beside the older backup that played, or the backup (damaged, older or newer)
// beside an older current file, would be gone unseen: it is moved to a key of its own first.
void GameSession::SetAsideBeforeNewColony(bool loadedFromBackup) {
  const std::string asideKey =
      saveKey + (loadedFromBackup ? DamagedInfix : BackupInfix) + std::to_string(FileSaveStorage::UtcTicksNow());
  try {
    bool moved = false;
    if (loadedFromBackup) {
      // Only a plain file holds anything; a link or a FIFO in its place is replaced, not its target.
      const Engine::StatusResult current =
          Engine::FileSystem::Status(storage->PathFor(saveKey, FileSaveStorage::MainExtension));
      if (current.ok && current.kind == Engine::FileKind::File) {
        storage->MoveCurrentAside(saveKey, asideKey);
        moved = true;
      }
    } else {
      moved = storage->MoveBackupAside(saveKey, asideKey);
    }
    if (moved)
      Engine::Log::Warning(
          fmt::format("[GameSession] Profile '{0}': the {1} was set aside as '{2}' before a new "
                      "colony starts, so that no save of the new colony replaces it.",
                      saveKey, loadedFromBackup ? "save that could not be loaded" : "backup", asideKey),
          ObjectName);
  } catch (const std::exception& error) {
    saveBlockedReason = dynamic_cast<const SaveConflictException*>(&error) != nullptr
                            ? std::string(error.what())
                            : std::string(SaveService::UnusableBlockedReason);
    Engine::Log::Error(
        fmt::format("[GameSession] Profile '{0}': the {1} could not be set aside ({2}); the new "
                    "colony is not saved, so that it replaces nothing.",
                    saveKey, loadedFromBackup ? "save that could not be loaded" : "backup", error.what()),
        ObjectName);
  }
}

void GameSession::ChooseClock(const GameSaveData* restored) {
  const int64_t mark = restored ? restored->LastSeenTimestamp : 0;
  if (useFakeClock) {
    const int64_t seed = mark >= 1 ? mark : DeviceClock()->NowUnixSeconds();
    timeProvider = std::make_shared<FakeTimeProvider>(seed);
    Engine::Log::Warning(fmt::format("[GameSession] Running on a fake clock seeded at {0}. Debug builds only.", seed),
                         ObjectName);
  } else {
    timeProvider = DeviceClock();
  }
  clock = std::make_unique<GameClock>(timeProvider, mark);
}

Economy::ResourceSpending GameSession::Spending() const { return services->Spending(); }

Economy::ResourceCrates GameSession::Crates() const { return services->Crates(); }

ColonyAttacks::ProtectedReserve GameSession::ProtectedReserve() const {
  const LocalColonyCombatSource* colony = services->localColony.get();
  if (colony == nullptr) return {};
  return ColonyAttacks::ProtectedReserveRules::Compute(
      database.get(), colony->NetProductionPerHour(), colony->Resources(), colony->Defense(),
      colony->CommandCentreLevel(), colony->Modifiers(), colony->ProductionBuffer());
}

int32_t GameSession::DeepestRegionReached() const {
  return services->progression ? services->progression->DeepestRegionReached : 0;
}

ColonyLink::ColonyWorldLink* GameSession::ColonyLink() const { return ColonyLinkOf(*this); }

Engine::Json::Value GameSession::ServerResourceRewards208() const {
  return ServerEconomyWiring::ResourceRewards208(*services);
}
Engine::Json::Value GameSession::ServerSalvage207() const { return ServerEconomyWiring::Salvage207(*services); }
Engine::Json::Value GameSession::ServerArk207() const { return ServerEconomyWiring::Ark207(*services); }
Engine::Json::Value GameSession::ServerShipment207() const { return ServerEconomyWiring::Shipment207(*services); }

std::vector<World::MapObject*> GameSession::OwnedMapObjects() const {
  if (!services->world) return {};
  return services->world->OwnedBy(LocalOwnerId);
}

std::vector<World::MapObject*> GameSession::Settlements() const {
  if (!services->world) return {};
  return services->world->OwnedBy(LocalOwnerId, MapObjectKind::Outpost);
}

void GameSession::ClaimWorldColony() { WorldWiring::ClaimWorldColony(*services); }

const World::MapObject* GameSession::FindSettlementSite(const WorldCoordinate& coordinate) const {
  return services->world ? services->world->FindSettlementSite(coordinate) : nullptr;
}

bool GameSession::IsSettlementSite(const WorldCoordinate& coordinate) const {
  return FindSettlementSite(coordinate) != nullptr;
}

bool GameSession::IsSettlementSiteFree(const WorldCoordinate& coordinate) const {
  const World::MapObject* site = FindSettlementSite(coordinate);
  return site && !site->IsClaimed();
}

std::string GameSession::FlexibleConsumerId(std::string_view definitionId) const {
  return services->buildings ? services->buildings->FlexibleConsumerId(definitionId) : std::string(definitionId);
}

void GameSession::SetWorldMap(std::unique_ptr<World::WorldMap> value) { services->world = std::move(value); }

void GameSession::Start() {
  // A cold start after a quit is time away like a resume: the span since the save is credited
  // through the same capped path and reported once, before the first tick.
  SettleAbsence();
  InvokeRepeating("SimulationTick", simulationIntervalSeconds, simulationIntervalSeconds, [this] { SimulationTick(); });
  InvokeRepeating("AutoSave", autoSaveIntervalSeconds, autoSaveIntervalSeconds, [this] { AutoSave(); });
  InvokeRepeating("PollColonyEconomy", PollFirstDelaySeconds, PollPeriodSeconds, [this] { PollColonyEconomy(); });
}

void GameSession::OnApplicationPause(bool paused) {
  if (!ready) return;
  if (paused)
    SaveNow();
  else
    SettleAbsence();
}

void GameSession::OnApplicationQuit() {
  if (!ready) return;
  SaveNow();
  // A refused last save is as much a failure as one that threw: the app exits with an error.
  if (saveBlockedReason) throw SaveRefusedException("The colony was not saved at quit: " + *saveBlockedReason);
}

void GameSession::SimulationTick() {
  if (!ready) return;
  SessionTables::RunTick(*services, clock->Now());
  ++simulationTicks;
}

void GameSession::SettleColonyChain(int64_t timestamp) { SessionTables::ColonyChain().Settle(*services, timestamp); }

void GameSession::SettleColonyChainAt(int64_t timestamp) {
  SessionTables::ColonyChain().SettleAt(*services, timestamp);
}

int64_t GameSession::NextColonyBoundaryAfter(int64_t after) const {
  return SessionTables::ColonyChain().NextBoundaryAfter(*services, after);
}

void GameSession::AutoSave() {
  if (Account::AccountEntryGate::Blocking()) return;
  // A save that throws ends the run before the upload.
  SaveNow();
  if (!ready) return;
  Arena::ArenaSession* arena = Arena();
  auto* client = arena ? dynamic_cast<Server::ArenaServerClient*>(arena->Remote()) : nullptr;
  if (!client || !client->CanUploadWorld() || !client->CanStartBackground()) return;
  StartRoutine(client->UploadWorld({}));
}

void GameSession::PollColonyEconomy() {
  // The poll only runs while the server owns the colony economy and nothing of the player's is
  // in flight or waiting; without a server client every run ends here.
  if (Account::AccountEntryGate::Blocking()) return;
  if (!ready) return;
  if (!ServerColonyEconomy()) return;
  Arena::ArenaSession* arena = Arena();
  auto* client = arena ? dynamic_cast<Server::ArenaServerClient*>(arena->Remote()) : nullptr;
  if (!client) return;
  if (!client->PollDue140() || !client->CanStartBackground() || !client->Configured()) return;
  if (const ColonyLink::ColonyWorldLink* link = ColonyLink(); link && link->NetworkBusy()) return;
  if (client->HasPendingPvp()) return;
  const Server::ArenaConnection& connection = client->Connection();
  if (connection.PendingAlliance || connection.PendingCommittee) return;
  StartRoutine(client->RefreshColony({}));
}

void GameSession::SaveNow() {
  if (!ready) return;
  if (saveBlockedReason) {
    Engine::Log::Error(
        "[GameSession] Refusing to save: " + *saveBlockedReason + " The profile on disk is left exactly as it was.",
        ObjectName);
    return;
  }
  SessionTables::SettleForSave(*services, clock->Now());
  GameSaveData data = BuildSaveData();
  try {
    saveService->Save(data);
  } catch (const SaveConflictException& conflict) {
    saveBlockedReason = conflict.what();
    throw;
  }
}

GameSaveData GameSession::BuildSaveData() { return SessionTables::BuildSaveData(*services); }

void GameSession::ApplyServerColonyQuests(const Core::QuestProgressSave& data) {
  QuestsWiring::ApplyServerColonyQuests(*services, data);
}

bool GameSession::ApplyServerColonyEconomy(const Engine::Json::Value*, const Engine::Json::Value& merged) {
  return ServerEconomyWiring::ApplyServerColonyEconomy(*services, merged);
}

void GameSession::ApplyConvoyEconomy(const Engine::Json::Value& merged) {
  ServerEconomyWiring::ApplyConvoyEconomy(*services, merged);
}

GameSaveData GameSession::CaptureForAccountMigration() {
  return ServerEconomyWiring::SaveAndCapture(*services, ServerEconomyWiring::SaveFailure::Raise);
}

void GameSession::SettleAbsence() {
  if (!ready) return;
  const Economy::OfflineReport report = SessionTables::SettleAbsence(*services, clock->Now());
  if (report.CreditedSeconds() > 0 || report.HasGains()) OfflineProgressApplied.Raise(report);
}

bool GameSession::ResetFakeClockToNow() {
  if (!ready) return false;
  auto* fake = dynamic_cast<FakeTimeProvider*>(timeProvider.get());
  if (!fake) return false;
  const int64_t now = std::max(DeviceTimeProvider().NowUnixSeconds(), clock->LastSeenTimestamp());
  fake->SetNowUnixSeconds(now);
  Engine::Log::Warning(fmt::format("[GameSession] Fake clock reset to {0}.", now), ObjectName);
  SettleAbsence();
  return true;
}

void GameSession::StageAccountSwitch(std::string_view url, const Server::AccountLoginReply* login,
                                     const Core::ArenaRemoteView* view) {
  const auto linkBusy = [this] {
    const ColonyLink::ColonyWorldLink* link = ColonyLink();
    return link != nullptr && link->NetworkBusy();
  };
  if (!ready || IsSaveBlocked() || linkBusy()) throw Engine::InvalidOperationError(SwitchRefusedText);
  // The open colony is on disk before another save is chosen; a save that could not be made
  // keeps it open.
  SaveNow();
  if (IsSaveBlocked()) throw Engine::InvalidOperationError(SwitchRefusedText);
  const std::string target = AccountProfileSlots::Stage(*storage, *storage, saveKey, url, login, view);
  AccountProfileSlots::Select(saveKey, target);
  EndForStaging(target);
}

void GameSession::EndForStaging(std::string stagedKey) {
  PendingCloudProfile() = std::move(stagedKey);
  ready = false;
  CancelInvoke();
}

}  // namespace QuarnHalvane::Session
