#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/world_geometry.h"
#include "engine/json/json_fwd.h"
#include "session/session_slots.h"
#include "session/session_vocabulary.h"
#include "settlements/settlement_reconciliation.h"

namespace Engine {
class Routine;
}  // namespace Engine

namespace QuarnHalvane::Core {
class ColonyCellMap;
class ColonyGrid;
class GameClock;
class GameDatabase;
struct CaptainRosterSaveData;
struct FleetSaveData;
struct ArenaRemoteView;
struct GameSaveData;
struct PlayerProgressionData;
struct PlunderLedgerSaveData;
struct PopulationSaveData;
struct WorldMapSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::World {
struct WorldAtlas;
class WorldMap;
struct WorldMapRestoreResult;
}  // namespace QuarnHalvane::World

namespace QuarnHalvane::Economy {
class BuildingManager;
class DiamondWallet;
class FluxService;
class MightCalculator;
class PopulationAllocation;
class PopulationService;
class EnergyAutomation;
class EnergyGrid;
class ProductionSystem;
class PrologueSupport;
class IResourceCrateOwner;
class ResourceCrates;
class ResourceEnergyAllocations;
class ResearchManager;
class ResourceInventory;
class ResourceSpending;
class UnitProductionService;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Mail {
class MailboxService;
}  // namespace QuarnHalvane::Mail

namespace QuarnHalvane::Captains {
class CaptainAllocationService;
}  // namespace QuarnHalvane::Captains

namespace QuarnHalvane::Exploration {
class ExplorationCaptainSource;
class ExplorationManager;
}  // namespace QuarnHalvane::Exploration

namespace QuarnHalvane::Fleets {
class CreatureCombatResolver;
class CreatureHuntService;
class DebrisFieldStore;
class FleetAllocationService;
class FleetTravelService;
class SalvageService;
}  // namespace QuarnHalvane::Fleets

namespace QuarnHalvane::Defence {
class ColonyDefenseService;
class DefenseRepairService;
class GarrisonService;
class RecoveryProtectionService;
class ShieldService;
}  // namespace QuarnHalvane::Defence

namespace QuarnHalvane::ColonyAttacks {
class ColonyCombatRegistry;
class LocalPvpReportRouter;
class PvpAttackService;
class PvpCombatResolver;
class PvpPlunderService;
}  // namespace QuarnHalvane::ColonyAttacks

namespace QuarnHalvane::Quests {
class QuestPackCrates;
class QuestService;
class QuestSpeedupStocks;
}  // namespace QuarnHalvane::Quests
namespace QuarnHalvane::Settlements {
class ColonisationService;
class ColonyFoundingService;
class SettlementConstruction;
class SettlementRegistry;
}  // namespace QuarnHalvane::Settlements

namespace QuarnHalvane::Server {
class ArenaRemoteClient;
struct AccountLoginReply;
class IColonyEconomySession;
}  // namespace QuarnHalvane::Server

namespace QuarnHalvane::Core {
struct ArenaConnection;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Session {

class LocalColonyCombatSource;

// What the session composes: the colony's services, the live records they share and the world.
// The session tables (session_tables.h) build, restore, settle and save it; a GameSession owns
// one for the life of its scene, and tests of the composition build one without the engine.
// Members are declared in construction order, so that each service goes before those it serves;
// a service that joins through its wiring alone is held in the wiring's slot instead.
struct SessionServices {
  SessionServices();
  ~SessionServices();
  SessionServices(const SessionServices&) = delete;
  SessionServices& operator=(const SessionServices&) = delete;

  // Given before the construction table runs; both outlive the services.
  const GameDatabase* database = nullptr;
  GameClock* clock = nullptr;
  float cellSize = 4;
  // The owner's save latch, which a restore across world rules this build cannot read sets.
  std::optional<std::string>* saveBlockedReason = nullptr;
  // Whether the game's server client is configured; empty (no client) answers false.
  std::function<bool()> serverClientConfigured;
  // The owner's save, for an order that must be on disk at once rather than at the next
  // autosave; empty (a composition without an owner) saves nothing. It never throws.
  std::function<void()> saveNow;
  // The same save for a caller that undoes its order when the save fails: what the save raises
  // reaches it. Empty saves nothing.
  std::function<void()> saveNowRaising;
  // The owner's staging of a server world as the save the next session opens; empty refuses.
  std::function<bool(const std::string& json, int64_t revision, const Engine::Json::Value* checkpoint, bool resolvePvp,
                     bool freshColony)>
      stageCloudWorld;
  // Whether the owner is built and ready, and where it runs a routine between frames; empty (a
  // composition without an owner) is never ready and runs none.
  std::function<bool()> sessionReady;
  std::function<void(Engine::Routine)> startRoutine;
  // The owner's account switch (GameSession::StageAccountSwitch, which throws its refusals);
  // empty without an owner.
  std::function<void(std::string_view url, const Server::AccountLoginReply& login, const Core::ArenaRemoteView& view)>
      stageAccountSwitch;
  // The owner's server entry (GameSession::StageServerEntry208 over ServerEntrySnapshot208);
  // empty without an owner.
  std::function<bool(const Core::ArenaRemoteView& view)> stageServerEntry208;
  // The owner as the colony economy merge reaches it; null in a composition without an owner,
  // whose server client then merges nothing.
  Server::IColonyEconomySession* colonyEconomySession = nullptr;
  // Makes the game's server client over the arena section's connection record, which outlives
  // it; empty while the game has none (tests give theirs).
  std::function<std::unique_ptr<Server::ArenaRemoteClient>(Core::ArenaConnection& connection)> arenaRemoteFactory;

  // Whether the server owns the colony economy: the arena session's server client exists and
  // its connection record says so. The desktop game has no server client, so its colony economy
  // is always its own.
  bool ServerColonyEconomy() const;
  // The server decides: it owns the colony economy, or the game's client is configured.
  bool ServerDecides() const { return ServerColonyEconomy() || (serverClientConfigured && serverClientConfigured()); }
  // The connection of a save set aside for an older resource model, which the new colony's arena
  // session takes over; none otherwise, and none once taken.
  std::unique_ptr<Core::ArenaConnection> carriedConnection;

  // The save's sections that no service of this build owns, as loaded (or new); the save writes
  // them back as they are.
  std::unique_ptr<GameSaveData> carried;
  // The repairs the services reported (Engine::ReportRepair) while the construction table
  // restored them from a save: a save that needed any is not one to replace the backup with.
  int restoreRepairs = 0;
  // Live records that services share and the save writes as they are.
  std::unique_ptr<PlayerProgressionData> progression;
  std::unique_ptr<PopulationSaveData> population;
  std::unique_ptr<FleetSaveData> fleet;
  std::unique_ptr<CaptainRosterSaveData> captains;

  std::unique_ptr<Economy::ResourceInventory> inventory;
  std::unique_ptr<Economy::EnergyGrid> energyGrid;
  std::unique_ptr<Economy::ResourceEnergyAllocations> energyAllocations;
  std::unique_ptr<Economy::PrologueSupport> prologue;
  std::unique_ptr<Economy::ProductionSystem> productionSystem;
  std::unique_ptr<Economy::EnergyAutomation> energyAutomation;
  std::unique_ptr<ColonyGrid> grid;
  std::unique_ptr<Economy::BuildingManager> buildings;
  std::unique_ptr<Economy::MightCalculator> might;
  std::unique_ptr<ColonyCellMap> cells;
  std::unique_ptr<Economy::PopulationService> populationService;
  // Holds the fleet record above as its stock.
  std::unique_ptr<Economy::UnitProductionService> unitProduction;
  std::unique_ptr<Economy::FluxService> flux;
  std::unique_ptr<Mail::MailboxService> mail;
  std::unique_ptr<Economy::DiamondWallet> wallet;
  // The live "Exploration" section and the signal network; its captain source is asked after
  // the march slots.
  std::unique_ptr<Exploration::ExplorationManager> exploration;
  std::unique_ptr<Exploration::ExplorationCaptainSource> explorationCaptains;
  // Where captains serve; the duties register with it as they are built.
  std::unique_ptr<Captains::CaptainAllocationService> captainAllocation;
  // The march slots, over the fleet record's Slots, and their travel.
  std::unique_ptr<Fleets::FleetAllocationService> fleetAllocation;
  // The colony's defence: the garrison, the structures and their repair, the protections.
  std::unique_ptr<Defence::GarrisonService> garrison;
  std::unique_ptr<Defence::ColonyDefenseService> colonyDefense;
  std::unique_ptr<Defence::DefenseRepairService> defenseRepair;
  std::unique_ptr<Defence::ShieldService> shield;
  std::unique_ptr<Defence::RecoveryProtectionService> recoveryProtection;
  std::unique_ptr<Fleets::FleetTravelService> fleetTravel;
  // Hunts, the debris of every battle, the hunts' battles, and the unloading of cargo at home.
  std::unique_ptr<Fleets::CreatureHuntService> hunts;
  std::unique_ptr<Fleets::DebrisFieldStore> debrisFields;
  std::unique_ptr<Fleets::CreatureCombatResolver> creatureCombat;
  std::unique_ptr<Fleets::SalvageService> salvage;
  // The colonies an attack can reach, the local one registered as "player:local", and plunder
  // over the day's ledger, which the session keeps live from the restore or the new colony on.
  std::unique_ptr<ColonyAttacks::ColonyCombatRegistry> colonies;
  std::unique_ptr<LocalColonyCombatSource> localColony;
  // Attacks from the march slots; the battles, reported to the local mailbox.
  std::unique_ptr<ColonyAttacks::PvpAttackService> pvpAttacks;
  std::unique_ptr<PlunderLedgerSaveData> plunderLedger;
  std::unique_ptr<ColonyAttacks::PvpPlunderService> plunder;
  std::unique_ptr<ColonyAttacks::LocalPvpReportRouter> pvpReports;
  std::unique_ptr<ColonyAttacks::PvpCombatResolver> pvpCombat;
  std::unique_ptr<Economy::ResearchManager> research;
  std::unique_ptr<Economy::PopulationAllocation> populationAllocation;
  std::unique_ptr<World::WorldMap> world;
  // What the world load did with the save's world state, and the section it read.
  std::unique_ptr<World::WorldMapRestoreResult> worldRestore;
  std::unique_ptr<WorldMapSaveData> savedWorld;
  // The atlas the world load read, until the gathering has placed its nodes from it.
  std::shared_ptr<const World::WorldAtlas> loadedAtlas;
  // The player's settlements on the world's Outposts, and what the last restore repaired.
  std::unique_ptr<Settlements::SettlementRegistry> settlementRegistry;
  Settlements::SettlementReconciliation settlementReconciliation;
  // The founding rights, the ark expeditions on the march slots, and the settlements' raises.
  std::unique_ptr<Settlements::ColonyFoundingService> colonyFounding;
  std::unique_ptr<Settlements::ColonisationService> colonisation;
  std::unique_ptr<Settlements::SettlementConstruction> settlementConstruction;
  // The player's colony site; invalid without one.
  WorldCoordinate playerColony;
  // The save's quest progress, its packs as the quest crates below, and its speed-up items as
  // the speed-up port's journal stock.
  std::unique_ptr<Quests::QuestService> quests;
  std::unique_ptr<Quests::QuestPackCrates> questPacks;
  std::unique_ptr<Quests::QuestSpeedupStocks> questSpeedups;
  // The holders of the player's resource crates: the quest journal's packs, the committee
  // event's and the shop's choice packs. None until those services exist; not owned.
  Economy::IResourceCrateOwner* questCrates = nullptr;
  Economy::IResourceCrateOwner* eventCrates = nullptr;
  Economy::IResourceCrateOwner* choiceCrates = nullptr;
  // The services whose wiring holds them (ArsenalWiring's arsenal, ...), read through their
  // wiring's accessors (ArsenalOf). Last, so that they go before every member above.
  SessionSlots slots;

  // What a colony command costs and its local start, over the built services; a new one per use.
  Economy::ResourceSpending Spending() const;
  // The crates owned now, over the inventory and the holders above, with production settled to
  // now before any crate opens; a new one per offer, quote and execution.
  Economy::ResourceCrates Crates() const;
};

}  // namespace QuarnHalvane::Session
