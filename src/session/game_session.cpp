#include "session/game_session.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "account/account_entry_gate.h"
#include "core/colony_cell_map.h"
#include "core/colony_grid.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/game_reset_calendar.h"
#include "core/modifiers/production_modifier.h"
#include "core/save/game_save_data.h"
#include "core/save/prologue_support_save_data.h"
#include "core/save/world_map_save_data.h"
#include "core/time_provider.h"
#include "engine/core/game_object.h"
#include "economy/building_instance.h"
#include "economy/building_manager.h"
#include "economy/offline_report.h"
#include "economy/production_system.h"
#include "economy/prologue_support.h"
#include "economy/resource_inventory.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "session/file_save_storage.h"
#include "session/save_service.h"
#include "session/world_loading.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"
#include "world_map/world_map_persistence.h"

namespace QuarnHalvane::Core {

GameSession::GameSession() = default;
GameSession::~GameSession() = default;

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

bool GameSession::UsesFakeClock() const {
  return dynamic_cast<const FakeTimeProvider*>(timeProvider.get()) != nullptr;
}

void GameSession::Awake() { EnsureBuilt(); }

void GameSession::EnsureBuilt() {
  if (ready) return;
  if (!database) {
    Engine::Log::Error("[GameSession] No GameDatabase assigned. The simulation cannot start.", ObjectName);
    SetEnabled(false);
    return;
  }
  // An error while building propagates and leaves the session not ready, Ready unraised.
  BuildServices();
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
  std::optional<GameSaveData> restored = ProbeSave();
  ChooseClock(restored ? &*restored : nullptr);
  saveService = std::make_unique<SaveService>(storage.get(), database.get(), clock.get(), saveKey);
  const int64_t lastProduction = restored ? restored->LastProductionTimestamp : 0;

  // The services, in their fixed order: each gets the ones built before it, participants settle
  // in the order they register, and handlers run in the order they subscribe. A service that a
  // later subsystem adds has its place marked; until then its save section is carried as loaded.
  inventory = std::make_unique<Economy::ResourceInventory>(database.get(), clock.get());
  // Convoy record (shared world): the inventory's ReservedAmount, PreservedOverflowFloor, ResourceChanged.
  // EnergyGrid and ResourceEnergyAllocations (energy grid); without a grid production runs at full power.
  prologue = std::make_unique<Economy::PrologueSupport>();
  productionSystem =
      std::make_unique<Economy::ProductionSystem>(inventory.get(), nullptr, clock.get(), lastProduction);
  productionSystem->SetRemoteAuthority([this] { return ServerColonyEconomy(); });
  // EnergyAutomation (energy automation), with the grid's automation, fuel balance and net rates.
  grid = std::make_unique<ColonyGrid>(ColonyGrid::DefaultSize, cellSize);
  buildings = std::make_unique<Economy::BuildingManager>(database.get(), clock.get(), inventory.get(),
                                                         productionSystem.get(), grid.get());
  buildings->SetRemoteAuthority([this] { return ServerColonyEconomy(); });
  buildings->SetPrologue(prologue.get());
  buildings->SetCommandCentreFiveReached([this](int64_t at) {
    if (progression && progression->FirstReachedCommandCentreFiveTimestamp < 1)
      progression->FirstReachedCommandCentreFiveTimestamp = at;
  });
  // MightCalculator (flux, wallet and might).
  cells = std::make_unique<ColonyCellMap>(grid.get(), buildings.get());
  // PopulationService (population): settle participant 1 and the two BuildingChanged handlers.
  // UnitProductionService (unit production lanes): settle participant 2, energy source and jobs 1.
  // FluxService (flux, wallet and might).
  // Mailbox (mail).
  // DiamondWallet (flux, wallet and might), with the convoy's reservation.
  // Exploration manager (fleets and missions).
  // Captain allocation service (captains).
  // Fleet allocation (fleets), with the research tonnage bonus.
  // Garrison (colony defence).
  // Colony defence (colony defence).
  // Defence repair (colony defence): settle participant 3, energy source and jobs 2.
  // Arsenal (captains' arsenal): energy source and jobs 3, settle participant 4.
  // Shield (colony defence).
  // Recovery protection (colony defence).
  // Captain allocation sources: fleet allocation, exploration captains, garrison (captains).
  // Fleet travel (fleets): settle participant 5.
  // Creature hunts (fleets): settle participant 6.
  // Debris field store (colony defence).
  // Creature battles (fleets): settle participant 7.
  // Salvage (colony defence): settle participants 8 flux, 9 debris store, 10 salvage.
  // Colony combat registry with the local colony combat source (PvP).
  // Colony attacks (PvP).
  // Plunder (PvP), with the plunder ledger.
  // Battle report router (PvP).
  // Colony battles (PvP): settle participants 11 colony battles, 12 colony attacks.
  // ResearchManager (research): energy source and jobs 4, settle participant 13.
  // PopulationAllocation (population), with SimulationTick as its settle action.
  {
    LoadedWorld loaded =
        WorldLoading::LoadWorld(database.get(), restored ? &*restored : nullptr, clock->Now(), true);
    world = std::move(loaded.world);
    worldRestore = std::make_unique<World::WorldMapRestoreResult>(std::move(loaded.restore));
    savedWorld = std::make_unique<WorldMapSaveData>(std::move(loaded.section));
    WorldLoading::ReportWorld(world.get(), *worldRestore);
  }
  // Alliance model (shared world), with the SiteCancelled handler.
  // Settlement registry (settlements), with its ResearchBonus.
  // Colony founding (settlements), with IsSettlementSite and IsSettlementSiteFree.
  // Colonisation (settlements).
  // Settlement logistics (settlements), bound to the registry.
  // Settlement construction (settlements), registered with the settlement building catalogue.
  productionSystem->SetExternalNextBoundary([this](int64_t at) {
    // The salvage and exploration signal boundaries join this minimum with their services.
    return std::min(GameResetCalendar::NextReset(at), NextColonyBoundaryAfter(at));
  });
  productionSystem->ExternalBoundaryCompleted().Subscribe([this](int64_t at) { SettleColonyChain(at); });
  // The exploration network's SettleNetwork subscribes second (exploration).
  // Territory assaults (shared world), with the UnitsLost handler.

  if (restored)
    RestoreFrom(*restored);
  else
    StartNewColony();
  // VIP migration and publication (VIP), with the unit production and arsenal VIP level hooks.
  // Exploration network attachment (exploration).
  // World gathering (world map), from the save's WorldGathering.
  // Colony world link (shared world), from the save's ColonyLink; world gathering becomes settle participant 14.
  // Fleet travel flags (fleets).
  // Quest runtime and committee runtime (quests and events).
  Engine::Log::Info(fmt::format("[GameSession] Session built on profile '{0}' with the {1}.", saveKey,
                                useFakeClock ? "fake clock" : "device clock"),
                    ObjectName);
}

std::optional<GameSaveData> GameSession::ProbeSave() {
  auto probeClock = std::make_unique<GameClock>(std::make_shared<DeviceTimeProvider>(), 0);
  SaveService probe(storage.get(), database.get(), probeClock.get(), saveKey);
  std::optional<GameSaveData> loaded;
  probe.TryLoad(loaded);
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
  Engine::Log::Warning(fmt::format("[GameSession] The save of profile '{0}' is of resource model {1} (older than {2}); "
                                   "it was set aside as '{3}' and a new colony starts.",
                                   saveKey, loaded->ResourceModelVersion, OldResourceModelVersion + 1, asideKey),
                       ObjectName);
  // The arena connection of the old save (Url, PlayerId, ProtectedBearer, ProtectedDeletionReceipt,
  // DeletionState, ColonyEconomy) is carried to the new colony with the arena session.
  return std::nullopt;
}

void GameSession::ChooseClock(const GameSaveData* restored) {
  const int64_t mark = restored ? restored->LastSeenTimestamp : 0;
  if (useFakeClock) {
    const int64_t seed = mark >= 1 ? mark : DeviceTimeProvider().NowUnixSeconds();
    timeProvider = std::make_shared<FakeTimeProvider>(seed);
    Engine::Log::Warning(fmt::format("[GameSession] Running on a fake clock seeded at {0}. Debug builds only.", seed),
                         ObjectName);
  } else {
    timeProvider = std::make_shared<DeviceTimeProvider>();
  }
  clock = std::make_unique<GameClock>(timeProvider, mark);
}

void GameSession::RestoreFrom(const GameSaveData& data) {
  carried = std::make_unique<GameSaveData>(data);
  progression = std::make_unique<PlayerProgressionData>(data.Progression);
  population = std::make_unique<PopulationSaveData>(data.Population);
  // The raw server sections ResourceRewards208, Ark207 and Shipment207 travel in `carried`.

  // Stock saved above a capacity that is only recomputed later must not be cut while loading:
  // the saved amounts are a floor until the capacity stands again.
  auto previousFloor = inventory->PreservedOverflowFloor();
  const ResourceInventorySnapshot savedStock = data.Resources;
  inventory->SetPreservedOverflowFloor([previousFloor, savedStock](const std::string& id) {
    const double kept = previousFloor ? previousFloor(id) : 0.0;
    const auto saved = savedStock.Amounts.find(id);
    return std::max(kept, saved == savedStock.Amounts.end() ? 0.0 : saved->second);
  });
  try {
    inventory->LoadFromSnapshot(data.Resources);
    buildings->LoadFromSnapshot(data.Buildings);
    // Research entries come back from the research levels, not from the save; the save never
    // holds captain-scoped entries, which the captains publish again themselves.
    for (const ProductionModifier& modifier : ProductionModifierSaveData::ToModifiers(data.Modifiers))
      productionSystem->AddModifier(modifier);
    // Arsenal (captains' arsenal): its section, settled at the save's LastProductionTimestamp.
    // ResearchManager.LoadFromSnapshot and ReapplyAllModifiers (research) come before the population:
    // research bonuses raise the population capacity, and a restore clamped before them would cut
    // population that the bonuses re-add, so a save and reload would lose it.
    // PopulationService.Restore (population), from the population record, after research.
    // The capacity is recomputed while the floor still stands, so that the restore cuts nothing.
    buildings->RefreshStorageCapacity();
  } catch (...) {
    inventory->SetPreservedOverflowFloor(std::move(previousFloor));
    throw;
  }
  inventory->SetPreservedOverflowFloor(std::move(previousFloor));
  // PopulationAllocation.Load (population), from the population's RoleAllocation.
  productionSystem->Buffer().LoadFromSnapshot(data.ProductionBuffer ? &*data.ProductionBuffer : nullptr);
  // EnergyAutomation.RetainOnly (energy automation), to the grid's active job ids.
  // Might calculator's research might (flux, wallet and might).
  // Captains and CaptainAcquisition.ApplyCommandCentre (captains).
  // Fleet and DSSA records (fleets, arena).
  // Arena session over the save's Arena (arena).
  // Quest service over the save's Quests (quests).
  // UnitProductionService.LoadFrom, the fleet allocation and FleetTargetNormalizer.Normalize (fleets).
  RestoreWorldPosition(data);
  // Exploration (fleets and missions).
  // Debris (colony defence).
  // Flux, with now (flux, wallet and might).
  // Mailbox (mail).
  // Wallet (flux, wallet and might).
  // Garrison, with the save's Captains (colony defence).
  // Colony defence (colony defence).
  // Shield (colony defence).
  // Recovery protection (colony defence).
  // Plunder ledger (PvP).
  // Defence repair (colony defence).
  // Settlement registry (settlements).
  // Alliance model (shared world).
  // Colonisation (settlements).
  // The raw Salvage207 section travels in `carried`.
  // Settlement logistics (settlements).
  // Territory assaults (shared world).
  // SettlementRegistry.Reconcile against the world, logging a warning when not clean (settlements).
  // ResourceEnergyAllocations.LoadFrom and EnergyAutomation.LoadFrom (energy automation).
  buildings->SetSecondBuilderOwned(progression->SecondBuilderOwned);
  prologue->LoadFrom(data.PrologueSupport ? &*data.PrologueSupport : nullptr);
}

void GameSession::RestoreWorldPosition(const GameSaveData& data) {
  const WorldMapSaveData& section = *savedWorld;
  playerColony = World::WorldMapPersistence::PlayerColony(&section);
  if (!world || worldRestore->Outcome != World::WorldMapRestoreOutcome::VersionMismatch) return;
  if (!worldRestore->LegacyWorld) {
    const std::string savedVersion = data.WorldMap.IsNull() ? std::string() : std::to_string(section.AlgorithmVersion);
    saveBlockedReason = WorldLoading::VersionMismatchBlockedReason(savedVersion, world->AlgorithmVersion());
  }
  // FleetTargetNormalizer.Migrate re-aims the save's fleet legs, and the march slots whose targets
  // moved are sent home keeping their allocation (fleets).
}

void GameSession::StartNewColony() {
  carried = std::make_unique<GameSaveData>();
  progression = std::make_unique<PlayerProgressionData>();
  population = std::make_unique<PopulationSaveData>();
  // Captain roster and CaptainDevelopment.Migrate (captains).
  // Fleet record and plunder ledger (fleets, PvP); DSSA = DssaProgressState.Fresh (arena).
  // Arena session without saved state (arena); quest service without progress (quests).
  // UnitProductionService.LoadFrom a new record and the fleet allocation (fleets).
  // Flux, with now (flux, wallet and might).
  // Mailbox (mail).
  // Wallet (flux, wallet and might).
  // Garrison and colony defence (colony defence).
  // Resource energy allocations and energy automation (energy automation).
  prologue->StartNew();
  progression->AccountCreatedTimestamp = clock->Now();
  // Shield: the new-player shield from now (colony defence).
  // Recovery protection and defence repair (colony defence).
  SeedCommandCentre();
  ClaimWorldColony();
  buildings->RefreshStorageCapacity();
  GrantStartingResources();
}

void GameSession::SeedCommandCentre() {
  const BuildingDefinition* centre = database->CommandCenter();
  if (!centre) {
    Engine::Log::Error("[GameSession] No Command Center in the database, so a new colony has nothing to start from.",
                       ObjectName);
    return;
  }
  const auto cell = buildings->NextFixedSlot(centre);
  if (!cell) {
    Engine::Log::Error("[GameSession] '" + centre->id +
                           "' has no free authored slot, so a new colony cannot be seeded. Run Tools > Quarn Halvane "
                           "> Validate Layout.",
                       ObjectName);
    return;
  }
  buildings->Create(centre, *cell, 1, ConstructionState::Idle);
}

void GameSession::GrantStartingResources() {
  for (const ResourceAmount& grant : database->StartingResources()) {
    if (!grant.IsValid() || !(grant.amount > 0)) continue;
    const double excess = inventory->Add(grant.resource, grant.amount);
    if (excess > 0)
      Engine::Log::Warning(fmt::format("[GameSession] Starting grant of {0} {1} exceeded storage ", grant.amount,
                                       grant.resource->id) +
                               fmt::format("by {0}. Raise the resource's base capacity or lower the grant.", excess),
                           ObjectName);
  }
}

void GameSession::ClaimWorldColony() {
  if (const World::MapObject* site = World::PlayerColonySpawn::TryClaimForLocalPlayer(world.get())) {
    playerColony = site->Coordinate();
    return;
  }
  playerColony = WorldCoordinate::Invalid();
  // Without any world the world report has said so already; "every site is taken" would be untrue.
  if (!world) return;
  Engine::Log::Error(
      "[GameSession] No unclaimed colony site on the world map, so this colony has no world position. Every one of "
      "the generated sites is taken.",
      ObjectName);
}

const World::MapObject* GameSession::FindSettlementSite(const WorldCoordinate& coordinate) const {
  if (!world || !coordinate.IsValid()) return nullptr;
  for (const auto& object : world->Objects())
    if (object->Kind() == MapObjectKind::Outpost && object->Coordinate() == coordinate) return object.get();
  return nullptr;
}

bool GameSession::IsSettlementSite(const WorldCoordinate& coordinate) const {
  return FindSettlementSite(coordinate) != nullptr;
}

bool GameSession::IsSettlementSiteFree(const WorldCoordinate& coordinate) const {
  const World::MapObject* site = FindSettlementSite(coordinate);
  return site && !site->IsClaimed();
}

std::string GameSession::FlexibleConsumerId(std::string_view definitionId) const {
  if (buildings) {
    for (const Economy::BuildingInstance* building : buildings->GetAll()) {
      if (building->Definition().id == definitionId) return building->UniqueId();
    }
  }
  return std::string(definitionId);
}

void GameSession::SetWorldMap(std::unique_ptr<World::WorldMap> value) { world = std::move(value); }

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
  SettleThroughColonyChain(clock->Now());
  // Creature hunts settle (fleets).
  // World gathering settles (world map).
  // The colony world link pours unloaded cargo into the inventory (shared world).
  // Creature battles settle (fleets).
  // FluxService.Settle (flux, wallet and might).
  // Debris fields settle (colony defence).
  // Salvage settles (colony defence).
  // Colony battles settle (PvP).
  // Colony attacks settle (PvP).
  // Defence repair settles (colony defence).
  // Quest runtime refreshes (quests).
  // Committee event runtime refreshes (events).
  ++simulationTicks;
}

void GameSession::SettleThroughColonyChain(int64_t now) {
  buildings->CompleteFinishedConstructions();
  productionSystem->Tick();
  // PopulationService.Tick (population).
  // ResearchManager.SettleUpTo now, then CompleteFinished (research).
  // Exploration settles with the progression's VIP level (fleets and missions).
  // UnitProductionService.Settle (unit production lanes).
  // Arsenal settles (captains' arsenal).
  // EnergyAutomation.RetainOnly the grid's active job ids (energy automation).
  // Fleet travel settles (fleets).
  SettleColonyChain(now);
}

void GameSession::SettleColonyChain(int64_t timestamp) {
  // The chain's cursor is the alliance model's settled-to time; without the chain's services
  // (alliance, colonisation, settlements, logistics, assaults) there is nothing to move.
  (void)timestamp;
}

void GameSession::SettleColonyChainAt(int64_t timestamp) {
  // Territory assaults, the alliance model, colonisation, the settlement registry, settlement
  // construction and settlement logistics settle to the time here, then the region progress is
  // recorded.
  (void)timestamp;
}

int64_t GameSession::NextColonyBoundaryAfter(int64_t after) const {
  // The minimum of the chain services' next boundaries after `after`.
  (void)after;
  return std::numeric_limits<int64_t>::max();
}

void GameSession::AutoSave() {
  if (Account::AccountEntryGate::Blocking()) return;
  SaveNow();
  // The world upload through the server client follows the save.
}

void GameSession::PollColonyEconomy() {
  // The poll only runs while the server owns the colony economy; without a server client every
  // run ends there.
  if (Account::AccountEntryGate::Blocking()) return;
  if (!ready) return;
  if (!ServerColonyEconomy()) return;
}

void GameSession::SaveNow() {
  if (!ready) return;
  if (saveBlockedReason) {
    Engine::Log::Error(
        "[GameSession] Refusing to save: " + *saveBlockedReason + " The profile on disk is left exactly as it was.",
        ObjectName);
    return;
  }
  SettleThroughColonyChain(clock->Now());
  // Creature hunts, creature battles, flux, debris fields and salvage settle (their subsystems).
  clock->MarkSeen();
  // Quest and committee refresh, world gathering, the world link, salvage again (their subsystems).
  GameSaveData data = BuildSaveData();
  try {
    saveService->Save(data);
  } catch (const SaveConflictException& conflict) {
    saveBlockedReason = conflict.what();
    throw;
  }
}

GameSaveData GameSession::BuildSaveData() {
  if (!carried) throw std::logic_error("[GameSession] BuildSaveData needs the built services.");
  progression->CommandCenterLevel = buildings->CommandCenterLevel();
  progression->SecondBuilderOwned = buildings->SecondBuilderOwned();
  // The population service copies its state into the population record here.

  GameSaveData data = *carried;
  data.ResourceModelVersion = GameSaveData::CurrentResourceModelVersion;
  data.SchemaVersion = GameSaveData::CurrentSchemaVersion;
  data.LastProductionTimestamp = productionSystem->LastProductionTimestamp();
  data.LastSeenTimestamp = clock->LastSeenTimestamp();
  data.Resources = inventory->ToSnapshot();
  data.ProductionBuffer = productionSystem->Buffer().ToSnapshot();
  data.Buildings = buildings->ToSnapshot();
  data.Progression = *progression;
  data.Population = *population;
  data.Modifiers = ProductionModifierSaveData::FromModifiers(productionSystem->Modifiers());
  data.PrologueSupport = prologue->Capture();
  // Without a world (the game data lost its map) the loaded section is kept rather than emptied.
  if (world) {
    data.WorldMap = Engine::Json::ToJson(World::WorldMapPersistence::Capture(world.get(), playerColony),
                                         Engine::Json::Profile::Save);
  }
  return data;
}

void GameSession::SettleAbsence() {
  if (!ready) return;
  // Production for at most the offline cap, with every construction that ended meanwhile.
  const Economy::OfflineReport report = buildings->ReconcileOfflineProgress();
  SettleColonyChain(productionSystem->LastProductionTimestamp());
  // ResearchManager.SettleUpTo now, then CompleteFinished (research).
  // Exploration settles with the progression's VIP level (fleets and missions).
  clock->MarkSeen();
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

void GameSession::EndForStaging(std::string stagedKey) {
  PendingCloudProfile() = std::move(stagedKey);
  ready = false;
  CancelInvoke();
}

}  // namespace QuarnHalvane::Core
