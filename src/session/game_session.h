#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/world_geometry.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/json/json_value.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Testing {
struct ArenaRemoteSeam;
struct CrateOwnersSeam;
struct DeviceClockSeam;
struct ServerColonyEconomySeam;
}  // namespace QuarnHalvane::Testing

namespace QuarnHalvane::Core {
class ColonyCellMap;
class ColonyGrid;
class GameClock;
class GameDatabase;
class ITimeProvider;
struct ArenaConnection;
struct ArenaRemoteView;
struct CaptainRosterSaveData;
struct ConvoySave;
struct DssaProgressState;
struct FleetSaveData;
struct GameSaveData;
struct PlayerProgressionData;
struct PlunderLedgerSaveData;
struct PopulationSaveData;
struct QuestProgressSave;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::ColonyAttacks {
class ColonyCombatRegistry;
class ProtectedReserve;
class LocalPvpReportRouter;
class PvpAttackService;
class PvpCombatResolver;
class PvpPlunderService;
}  // namespace QuarnHalvane::ColonyAttacks

namespace QuarnHalvane::Session {
class ColonyEconomySessionPort;
class FileSaveStorage;
class SaveService;
class SessionSpeedupPort;
class SessionVipPort;
class SessionSlots;
struct SessionServices;
}  // namespace QuarnHalvane::Session

namespace QuarnHalvane::World {
class MapObject;
class WorldMap;
struct WorldMapRestoreResult;
}  // namespace QuarnHalvane::World

namespace QuarnHalvane::Economy {
class BuildingManager;
class DiamondWallet;
class EnergyAutomation;
class EnergyGrid;
class FluxService;
class ISpeedupSession;
class IVipSession;
class MightCalculator;
class OfflineReport;
class PopulationAllocation;
class PopulationService;
class ProductionSystem;
class PrologueSupport;
class ResearchManager;
class ResourceCrates;
class ResourceEnergyAllocations;
class ResourceInventory;
class ResourceSpending;
class UnitProductionService;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Mail {
class MailboxService;
}  // namespace QuarnHalvane::Mail

namespace QuarnHalvane::Quests {
class QuestRuntime;
class QuestService;
}  // namespace QuarnHalvane::Quests

namespace QuarnHalvane::Captains {
class CaptainAllocationService;
}  // namespace QuarnHalvane::Captains

namespace QuarnHalvane::Defence {
class ColonyDefenseService;
class DefenseRepairService;
class GarrisonService;
class RecoveryProtectionService;
class ShieldService;
}  // namespace QuarnHalvane::Defence

namespace QuarnHalvane::Alliance {
class AllianceService;
class TerritoryAssaultService;
}  // namespace QuarnHalvane::Alliance

namespace QuarnHalvane::Arsenal {
class ArsenalService;
}  // namespace QuarnHalvane::Arsenal

namespace QuarnHalvane::Exploration {
class ExplorationManager;
}  // namespace QuarnHalvane::Exploration

namespace QuarnHalvane::Settlements {
class ColonisationService;
class ColonyFoundingService;
class SettlementConstruction;
class SettlementLogistics;
class SettlementRegistry;
struct SettlementReconciliation;
}  // namespace QuarnHalvane::Settlements

namespace QuarnHalvane::Server {
class ArenaRemoteClient;
struct AccountLoginReply;
}  // namespace QuarnHalvane::Server

namespace QuarnHalvane::Arena {
class ArenaSession;
}  // namespace QuarnHalvane::Arena

namespace QuarnHalvane::Committee {
class CommitteeRuntime;
}  // namespace QuarnHalvane::Committee

namespace QuarnHalvane::ColonyLink {
class ColonyWorldLink;
}  // namespace QuarnHalvane::ColonyLink

namespace QuarnHalvane::Fleets {
class CreatureCombatResolver;
class CreatureHuntService;
class DebrisFieldStore;
class FleetAllocationService;
class FleetTravelService;
class SalvageService;
class WorldGathering;
}  // namespace QuarnHalvane::Fleets

namespace QuarnHalvane::Session {

// The one owner of the game's services, the clock, the save key and the readiness flag; one
// per loaded scene. Screens, the server client and the developer tools reach every service
// through it. Services are built once (EnsureBuilt) and driven by three repeating timers; what
// is built, restored, settled and saved, and in which order, are the session tables
// (session_tables.h), which the session walks.
class GameSession final : public Engine::Behaviour {
 public:
  static constexpr const char* ObjectName = "GameSession";
  static constexpr const char* DefaultSaveKey = "profile";
  // The server poll is not configurable: first after 3 s, then every second.
  static constexpr double PollFirstDelaySeconds = 3;
  static constexpr double PollPeriodSeconds = 1;
  // The save storage's folder inside the data folder.
  static constexpr const char* SavesFolder = "saves";
  // Saves of this resource model or older are set aside and a new colony starts.
  static constexpr int32_t OldResourceModelVersion = 78;
  static constexpr const char* OldResourceModelInfix = "-before-resource079-";
  // Before a new colony replaces an older resource model, what else the key holds is set aside
  // under the key followed by one of these and the time in ticks: a current file that could not
  // be loaded beside the older backup that did, or the backup beside an older current file.
  static constexpr const char* DamagedInfix = "-damaged-";
  static constexpr const char* BackupInfix = "-backup-";
  static constexpr const char* LocalOwnerId = "player:local";

  GameSession();
  ~GameSession() override;

  // Makes the object "GameSession", keeps it inactive while the database, the clock mode and
  // the key are set (a null or empty key keeps "profile"), then activates it so that the
  // creation hook builds with them. Not kept across scene loads.
  static GameSession* Create(std::shared_ptr<const GameDatabase> database, bool useFakeClock, std::string_view saveKey);
  // How many sessions exist, in any scene and state: one that keeps a session it found knows
  // no other can come before it in a walk of the scene while this is 1. Main thread only.
  static int LiveCount();

  // Builds the services once: without a database it logs, disables itself and stays not ready.
  void EnsureBuilt();

  // Fields an editor would set; they only matter before the session is built.
  void SetDatabase(std::shared_ptr<const GameDatabase> value) { database = std::move(value); }
  void SetUseFakeClock(bool value) { useFakeClock = value; }
  void SetSaveKey(std::string value) { saveKey = std::move(value); }
  void SetSimulationIntervalSeconds(float value) { simulationIntervalSeconds = value; }
  void SetAutoSaveIntervalSeconds(float value) { autoSaveIntervalSeconds = value; }
  float CellSize() const { return cellSize; }

  // Readiness and identity.
  bool IsReady() const { return ready; }
  // Why the session could not start (no game data, or building threw); none while it has not
  // tried or it started. A session that could not start stays not ready.
  const std::optional<std::string>& CouldNotStartReason() const { return couldNotStart; }
  bool CouldNotStart() const { return couldNotStart.has_value(); }
  const GameDatabase* Database() const { return database.get(); }
  const std::shared_ptr<const GameDatabase>& SharedDatabase() const { return database; }
  ITimeProvider* TimeProvider() const { return timeProvider.get(); }
  GameClock* Clock() const { return clock.get(); }
  const std::string& SaveProfileKey() const { return saveKey; }
  bool UsesFakeClock() const;
  // The colony's services, built in their fixed order; null until the session is built.
  Economy::ResourceInventory* Inventory() const;
  Economy::ProductionSystem* ProductionSystem() const;
  Economy::EnergyGrid* EnergyGrid() const;
  Economy::ResourceEnergyAllocations* EnergyAllocations() const;
  Economy::EnergyAutomation* EnergyAutomation() const;
  ColonyGrid* Grid() const;
  Economy::BuildingManager* Buildings() const;
  Economy::MightCalculator* Might() const;
  // The HUD's population caption reads the current population and the capacity here.
  Economy::PopulationService* PopulationService() const;
  Economy::PopulationAllocation* PopulationAllocation() const;
  Economy::ResearchManager* Research() const;
  Economy::FluxService* Flux() const;
  // The player's mailbox; null until the session is built.
  Mail::MailboxService* Mail() const;
  // The save's quest progress; null until the session is restored or started.
  QuarnHalvane::Quests::QuestService* Quests() const;
  // The quests fed by the colony's events, their day upkeep and the player's claims; null until
  // the session is built.
  QuarnHalvane::Quests::QuestRuntime* QuestRuntime() const;
  Economy::UnitProductionService* UnitProduction() const;
  // The premium currency; the HUD's balance of "diamond" is this wallet's.
  Economy::DiamondWallet* Diamond() const;
  ColonyCellMap* Cells() const;
  Economy::PrologueSupport* Prologue() const;
  // What a colony command costs and its local start; a new one per use, once the session is built.
  Economy::ResourceSpending Spending() const;
  // The player's resource crates now (none until their holders exist), for one offer, quote or
  // execution; once the session is built.
  Economy::ResourceCrates Crates() const;
  // The kept save service; null until the session is built.
  SaveService* Saves() const { return saveService.get(); }
  // The live records the save writes as they are; null until the session is built.
  PlayerProgressionData* Progression() const;
  PopulationSaveData* Population() const;
  FleetSaveData* Fleet() const;
  CaptainRosterSaveData* Captains() const;
  // The one authority on where a captain serves.
  Captains::CaptainAllocationService* CaptainAllocation() const;
  // The five march slots and their travel.
  Fleets::FleetAllocationService* Fleets() const;
  Fleets::FleetTravelService* Travel() const;
  // Creature hunts and their battles, the debris fields of the local map, and the unloading of
  // cargo at home.
  Fleets::CreatureHuntService* Hunts() const;
  Fleets::CreatureCombatResolver* CreatureCombat() const;
  Fleets::DebrisFieldStore* DebrisFields() const;
  Fleets::SalvageService* Salvage() const;
  // The colony's defence: garrison, structures, their repair and the protections.
  Defence::GarrisonService* Garrison() const;
  Defence::ColonyDefenseService* Defense() const;
  Defence::DefenseRepairService* DefenseRepair() const;
  Defence::ShieldService* Shield() const;
  Defence::RecoveryProtectionService* Recovery() const;
  // Ore Processing's equipment and its craft lane.
  QuarnHalvane::Arsenal::ArsenalService* Arsenal() const;
  // The colonies an attack can reach (the local one as "player:local"), plunder, and the day's
  // live plunder ledger; null until the session is built (the ledger until it is restored or
  // started).
  ColonyAttacks::ColonyCombatRegistry* Colonies() const;
  ColonyAttacks::PvpPlunderService* PvpPlunder() const;
  // Colony attacks from the march slots, their battles, and where the battles' reports go.
  ColonyAttacks::PvpAttackService* PvpAttacks() const;
  ColonyAttacks::PvpCombatResolver* PvpCombat() const;
  ColonyAttacks::LocalPvpReportRouter* PvpReports() const;
  PlunderLedgerSaveData* PlunderLedger() const;
  // The DSSA ladder's progress record; null until the colony is restored or started.
  DssaProgressState* Dssa() const;
  // The player's live convoy account: the open order holds its source in the inventory and its
  // fee in the wallet. Null until the session is built.
  ConvoySave* Convoy() const;
  // What a raid may never take of the colony now, by resource; empty until the session is built.
  ColonyAttacks::ProtectedReserve ProtectedReserve() const;
  // The exploration service: the live section, the retired stage runs and the signal network.
  QuarnHalvane::Exploration::ExplorationManager* Exploration() const;
  // The progression's deepest region reached; 0 without a progression record.
  int32_t DeepestRegionReached() const;

  // Whether the server owns the colony economy.
  bool ServerColonyEconomy() const;
  // Copies of the server's raw sections as the save holds them; null for an absent section or
  // one that is not a JSON object.
  Engine::Json::Value ServerResourceRewards208() const;
  Engine::Json::Value ServerSalvage207() const;
  Engine::Json::Value ServerArk207() const;
  Engine::Json::Value ServerShipment207() const;

  // Gathering at the local world's resource nodes; null until the session is built.
  Fleets::WorldGathering* WorldGathering() const;
  // The colony's link to the shared world; null until the session is built.
  QuarnHalvane::ColonyLink::ColonyWorldLink* ColonyLink() const;

  // The one arena session: the local arena, its reward inventory and the server client; null
  // until the session is restored or started.
  QuarnHalvane::Arena::ArenaSession* Arena() const;
  // The weekly committee event; null until the session is built.
  QuarnHalvane::Committee::CommitteeRuntime* Committee() const;
  // The game's server client: the one a HUD test set, else the arena session's; none in the
  // desktop game. One set is not owned: it must outlive the session or be set back to none.
  Server::ArenaRemoteClient* Remote() const;
  void SetRemote(Server::ArenaRemoteClient* client) { remote = client; }
  // The session as the speed-up items and quick finish see it; commands to the server start on
  // this object.
  Economy::ISpeedupSession& Speedups();
  // The session as the premium shop's and VIP's local operations see it.
  Economy::IVipSession& Vip();

  // A one-way latch: once set, nothing in the session clears it and every later save refuses.
  const std::optional<std::string>& SaveBlockedReason() const { return saveBlockedReason; }
  void SetSaveBlockedReason(std::optional<std::string> reason) { saveBlockedReason = std::move(reason); }
  bool IsSaveBlocked() const { return saveBlockedReason.has_value(); }

  // Raised once, when the services are built; handlers see IsReady true.
  Engine::Event<> Ready;
  // Raised by the absence settlement when time away credited anything.
  Engine::Event<const Economy::OfflineReport&> OfflineProgressApplied;

  // What the timers and the app hooks run.
  void SimulationTick();
  void AutoSave();
  void PollColonyEconomy();
  // Settles, marks the clock seen and writes the save. A save conflict latches its reason
  // (every later save refuses) and is rethrown; other errors are rethrown and latch nothing.
  void SaveNow();
  // The record of the live colony; sections of services this build does not have, and members
  // it does not know, are the ones loaded, unchanged.
  GameSaveData BuildSaveData();
  // Saves, then the live colony as the server reads it: the save record with its
  // "ColonyPvpEconomy" at now and the colony link in the server's form; not written to the phone.
  GameSaveData CaptureForAccountMigration();
  // Stages the save of another account (or server) that just signed in, so that the next
  // scene load opens it: saves, finds or builds the account's save (AccountProfileSlots::Stage),
  // selects it under this key's root and ends the session. Refusals throw
  // Engine::InvalidOperationError with the player's text and leave the colony open and running.
  static constexpr const char* SwitchRefusedText = "Mevcut kayıt korunuyor; hesap değiştirilemedi.";
  void StageAccountSwitch(std::string_view url, const Server::AccountLoginReply* login,
                          const Core::ArenaRemoteView* view);
  // Applies a merged server world to the live services (the previous checkpoint is not read);
  // false, with nothing applied, when the world's shipment or reward section fails its check.
  bool ApplyServerColonyEconomy(const Engine::Json::Value* previousCheckpoint, const Engine::Json::Value& merged);
  // The convoy account, the stock, the production buffer, the Velix and the mailbox of a merged
  // alliance world; a wallet or mailbox section the world lacks leaves the live one as it is.
  void ApplyConvoyEconomy(const Engine::Json::Value& merged);
  // Replaces the save by a server world and ends the session (the next one opens it): false,
  // with nothing written, when saving is blocked, the revision is not newer than the applied
  // one, the world is of an older resource model, fails the shipment check, holds no colony or
  // map, or (unless `freshColony`) is older than the colony's shared-world link. The old save is
  // kept under the key, CloudInfix and the time in ticks; `checkpoint` (the world itself when
  // none) is recorded as the merge base with `revision`. Storage errors propagate.
  bool StageCloudWorld(const std::string& json, int64_t revision, const Engine::Json::Value* checkpoint,
                       bool resolvePvp, bool freshColony);
  static constexpr const char* CloudInfix = "-before-cloud-";
  static constexpr const char* NewerLinkWarning =
      "Ortak dünya filo/teslim kaydı daha yeni; eski bulut kaydı uygulanmadı.";
  // Builds the server colony's save document of a view: (view, the arena's state as JSON, the
  // connection's player id); raises when the reply cannot be used.
  using PrepareServerEntry = std::function<Engine::Json::Value(
      const Core::ArenaRemoteView& view, const Engine::Json::Value& localArena, const std::string& owner)>;
  // Writes the server colony's save in place of this one and ends the session: false when
  // saving is blocked or the shared-world link is busy. The old save is kept under the key,
  // EntryInfix and the time in ticks; a document that does not read back as written raises
  // SaveIoException(EntryWriteFailedText) and the session goes on. Errors of `prepare` pass.
  bool StageServerEntry208(const Core::ArenaRemoteView& view, const PrepareServerEntry& prepare);
  static constexpr const char* EntryInfix = "-before-entry-";
  static constexpr const char* EntryWriteFailedText = "Koloni kaydı yazılamadı.";
  // While the server owns the colony economy, its quest journal and events replace the local
  // ones (the committee record stays); otherwise nothing.
  void ApplyServerColonyQuests(const Core::QuestProgressSave& data);
  // Time away: production for at most the offline cap, constructions that ended meanwhile
  // complete; raises OfflineProgressApplied when anything was credited.
  void SettleAbsence();

  // The colony chain, boundary by boundary from its cursor; never moved backwards.
  void SettleColonyChain(int64_t timestamp);
  void SettleColonyChainAt(int64_t timestamp);
  // INT64_MAX while nothing in the chain is pending.
  int64_t NextColonyBoundaryAfter(int64_t after) const;

  // The player's settlements, and what the last restore's reconciliation repaired.
  Settlements::SettlementRegistry* SettlementRegistry() const;
  // The founding rights, the ark expeditions and the settlements' raises.
  Settlements::ColonyFoundingService* ColonyFounding() const;
  Settlements::ColonisationService* Colonisation() const;
  // The colony's alliance model (membership, territory, research) and the assaults its march
  // slots make on rival territory; null until the session is built.
  QuarnHalvane::Alliance::AllianceService* Alliances() const;
  QuarnHalvane::Alliance::TerritoryAssaultService* TerritoryAssaults() const;
  Settlements::SettlementConstruction* SettlementConstruction() const;
  // The hauler shipments from the settlements to the colony.
  Settlements::SettlementLogistics* Logistics() const;
  const Settlements::SettlementReconciliation& SettlementReconciliation() const;
  // The world the colony lives in; null when there is none.
  World::WorldMap* World() const;
  // What the load did with the save's world state; null until the session is built.
  const World::WorldMapRestoreResult* WorldRestore() const;
  // The world loaded for this session (the world loading hands it over before the colony).
  void SetWorldMap(std::unique_ptr<World::WorldMap> value);
  // The player's colony site; invalid without one.
  const WorldCoordinate& PlayerColony() const;
  // The services that joined through their wiring alone; only that wiring's accessor reads one
  // (ArsenalOf in session/wiring/arsenal_wiring.h).
  const SessionSlots& Slots() const;
  // The world's objects owned by the local player, by ascending id; none without a world.
  std::vector<World::MapObject*> OwnedMapObjects() const;
  // Of those, the settlement sites (Outposts).
  std::vector<World::MapObject*> Settlements() const;
  // Claims a free colony site for the local player; without one the colony has no position.
  void ClaimWorldColony();
  // The world's settlement site on the cell; null without a world or for an invalid cell.
  const World::MapObject* FindSettlementSite(const WorldCoordinate& coordinate) const;
  bool IsSettlementSite(const WorldCoordinate& coordinate) const;
  // The site exists and nobody has claimed it.
  bool IsSettlementSiteFree(const WorldCoordinate& coordinate) const;

  // The building manager's name for a flexible consumer of the kind; the kind's id before the
  // buildings exist.
  std::string FlexibleConsumerId(std::string_view definitionId) const;

  // Developer tools: winds a fake clock to the later of the device time and the mark, then
  // settles the absence. False on a device clock or before readiness.
  bool ResetFakeClockToNow();

  // Ends this session after another save was staged: the next session loads `stagedKey`.
  // Readiness is cleared and the timers cancelled, so late timer runs do nothing.
  void EndForStaging(std::string stagedKey);
  // A save key handed from a staging to the next session of the process.
  static std::optional<std::string>& PendingCloudProfile();

  // Simulation ticks run since the session became ready (diagnostics and tests).
  int64_t SimulationTicks() const { return simulationTicks; }

 protected:
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  friend struct Testing::ArenaRemoteSeam;
  friend struct Testing::CrateOwnersSeam;
  friend struct Testing::DeviceClockSeam;
  friend struct Testing::ServerColonyEconomySeam;
  // The device's clock, which a test may stand in for.
  static std::shared_ptr<ITimeProvider> DeviceClock();
  static inline std::shared_ptr<ITimeProvider> deviceClockOfTest;
  // What makes the arena session's server client in a test; the game has none yet.
  static inline std::function<std::unique_ptr<Server::ArenaRemoteClient>(Core::ArenaConnection&)> remoteFactoryOfTest;
  void BuildServices();
  void BindQuestRuntime();
  // Probes the save under the key; a save of an older resource model is set aside. Returns
  // the record to restore, if any.
  std::optional<GameSaveData> ProbeSave();
  // Leaves the key no file for the new colony's saves to replace; when that fails, saving is
  // blocked for the run.
  void SetAsideBeforeNewColony(bool loadedFromBackup);
  void ChooseClock(const GameSaveData* restored);

  std::shared_ptr<const GameDatabase> database;
  float simulationIntervalSeconds = 1;
  float autoSaveIntervalSeconds = 60;
  std::string saveKey = DefaultSaveKey;
  float cellSize = 4;
  bool useFakeClock = false;

  bool ready = false;
  // The probe found the backup must stay as it is at every save (see SaveService::KeepsBackup).
  bool probeKeptBackup = false;
  std::optional<std::string> couldNotStart;
  std::optional<std::string> saveBlockedReason;
  std::unique_ptr<FileSaveStorage> storage;
  std::unique_ptr<SaveService> saveService;
  std::shared_ptr<ITimeProvider> timeProvider;
  std::unique_ptr<GameClock> clock;
  // After the clock, which the services use to the end.
  std::unique_ptr<SessionServices> services;
  int64_t simulationTicks = 0;
  Server::ArenaRemoteClient* remote = nullptr;
  std::unique_ptr<SessionSpeedupPort> speedups;
  std::unique_ptr<SessionVipPort> vip;
  std::unique_ptr<ColonyEconomySessionPort> colonyEconomy;
};

}  // namespace QuarnHalvane::Session
