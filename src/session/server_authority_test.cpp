// While the server owns the colony economy, some services stand still and wait for its documents;
// others keep following the local state. One row per economy service says which: each probe sets
// its service up, and the row says whether an hour of local ticks moves it while the server owns
// the economy. Without the server every probe moves. A new service adds its probe and one row.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alliance/alliance_service.h"
#include "alliance/alliance_territory.h"
#include "alliance/territory_assault_service.h"
#include "arsenal/arsenal_service.h"
#include "colony_attacks/colony_combat_registry.h"
#include "colony_attacks/pvp_attack_service.h"
#include "colony_link/colony_world_link.h"
#include "committee/committee_ledger.h"
#include "committee/committee_runtime.h"
#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/modifiers/production_modifier.h"
#include "core/resource_definition.h"
#include "core/save/colony_link_save.h"
#include "core/save/energy_allocation_save_data.h"
#include "core/save/unit_production_save_data.h"
#include "core/save/wallet_save_data.h"
#include "core/world_distance.h"
#include "defence/colony_defense_service.h"
#include "defence/defense_repair_service.h"
#include "defence/garrison_service.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/energy/energy_automation.h"
#include "economy/energy/energy_grid.h"
#include "economy/items/quick_finish.h"
#include "economy/items/speedup_inventory.h"
#include "economy/population/population_service.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "economy/research/research_manager.h"
#include "economy/units/unit_production_service.h"
#include "economy/wallet/diamond_wallet.h"
#include "economy/wallet/flux_service.h"
#include "engine/core/routine.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"
#include "exploration/exploration_manager.h"
#include "exploration/signal_network.h"
#include "fleets/creature_hunt_service.h"
#include "fleets/debris_field_store.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_travel_service.h"
#include "fleets/salvage_service.h"
#include "fleets/world_gathering.h"
#include "mail/mailbox_service.h"
#include "server/arena_remote_client.h"
#include "server/colony_economy_snapshot.h"
#include "session/session_speedup_port.h"
#include "session/session_tables.h"
#include "session/session_test_support.h"
#include "session/session_vocabulary.h"
#include "session/wiring/alliance_wiring.h"
#include "session/wiring/arsenal_wiring.h"
#include "session/wiring/colony_link_wiring.h"
#include "session/wiring/committee_wiring.h"
#include "session/wiring/server_economy_wiring.h"
#include "session/wiring/settlements_wiring.h"
#include "session/wiring/world_gathering_wiring.h"
#include "settlements/colonisation_service.h"
#include "settlements/settlement_construction.h"
#include "settlements/settlement_logistics.h"
#include "settlements/settlement_registry.h"
#include "testing/defending_colony.h"
#include "testing/fake_arena_remote_client.h"
#include "testing/local_playtest_tools_seam.h"
#include "testing/server_colony_economy_seam.h"
#include "testing/shipped_game_data.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Session {
namespace {

using Colony = Testing::SessionColony;

constexpr int64_t Start = 1'800'000'000;
constexpr int64_t Hour = 3'600;

// What a probe reads grows when its service advanced. The hour passes by local ticks unless the
// probe names another way for it to pass. The server takes the service over by the colony
// economy's switch unless the probe names the service's own.
struct Probe {
  void (*arrange)(Colony& colony, const GameDatabase& database);
  double (*read)(Colony& colony, const GameDatabase& database);
  void (*passHour)(Colony& colony) = nullptr;
  void (*handOver)(Colony& colony, bool serverOwns) = nullptr;
};

enum class WhileServerOwns { Stops, Advances };

Economy::BuildingInstance& Place(Colony& colony, const GameDatabase& database, const char* kind) {
  const BuildingDefinition* definition = database.GetBuilding(kind);
  return colony.Buildings().Create(definition, colony.Buildings().NextFixedSlot(definition).value(), 1,
                                   ConstructionState::Idle);
}

// A powered Metal mine at level 1; the Metal stock.
constexpr Probe Production{
    [](Colony& colony, const GameDatabase& database) {
      Place(colony, database, "VoidReactor");
      Place(colony, database, "MetalMine");
    },
    [](Colony& colony, const GameDatabase& database) { return colony.Inventory().Get(database.GetResource("Metal")); },
};

// A Metal mine under construction; the buildings' levels.
constexpr Probe ConstructionCompletions{
    [](Colony& colony, const GameDatabase& database) {
      ASSERT_NE(colony.Buildings().TryStartConstruction(database.GetBuilding("MetalMine")), nullptr);
    },
    [](Colony& colony, const GameDatabase&) {
      double levels = 0;
      for (const Economy::BuildingInstance* building : colony.Buildings().GetAll()) levels += building->Level();
      return levels;
    },
};

// A reactor and an output bonus that starts within the hour; the grid's supply at now.
constexpr Probe EnergyGrid{
    [](Colony& colony, const GameDatabase& database) {
      Place(colony, database, "VoidReactor");
      colony.Production().AddModifier(
          ProductionModifier("test:output", 1.5f, ProductionModifier::Never, ModifierTarget::EnergyOutput, "",
                             ModifierOperation::Multiplicative, ModifierScope::None(), Start + Hour / 2));
    },
    [](Colony& colony, const GameDatabase&) { return static_cast<double>(colony.services.energyGrid->TotalSupply()); },
};

// A hold of a job that does not run; how many holds the tick released.
constexpr Probe EnergyAutomation{
    [](Colony& colony, const GameDatabase&) {
      colony.services.energyAutomation->LoadFrom(
          std::vector<EnergyAutomationHoldSaveData>{{"research", "MetalMine", 0.5}});
    },
    [](Colony& colony, const GameDatabase&) {
      return -static_cast<double>(colony.services.energyAutomation->HeldJobs().size());
    },
};

// A new colony's people; they grow while water is left.
constexpr Probe PopulationGrowth{
    [](Colony&, const GameDatabase&) {},
    [](Colony& colony, const GameDatabase&) { return colony.services.populationService->CurrentPopulation(); },
};

// The same people, settled only at the economy's boundaries, as a time away settles them.
constexpr Probe PopulationSettling{
    [](Colony&, const GameDatabase&) {},
    [](Colony& colony, const GameDatabase&) { return colony.services.populationService->CurrentPopulation(); },
    [](Colony& colony) {
      colony.clock.Advance(Hour);
      colony.Buildings().SettleParticipants(colony.clock.Clock().Now());
      colony.services.populationService->SettleUpTo(colony.clock.Clock().Now());
    },
};

// Flux spent below its cap; the balance.
constexpr Probe FluxRegeneration{
    [](Colony& colony, const GameDatabase&) { ASSERT_TRUE(colony.services.flux->TrySpend(100)); },
    [](Colony& colony, const GameDatabase&) { return static_cast<double>(colony.services.flux->Balance()); },
};

// A raider batch on a powered shipyard and a lane the server owns; whether the raiders are done.
// The server's lane stands still whoever owns the economy.
constexpr Probe UnitProduction{
    [](Colony& colony, const GameDatabase& database) {
      Place(colony, database, "VoidReactor");
      Place(colony, database, "SpaceShipyard");
      for (const char* resource : {"Metal", "Ionex", "Water"})
        colony.Inventory().Add(database.GetResource(resource), 6'000);
      Economy::UnitProductionService& units = *colony.services.unitProduction;
      ASSERT_EQ(units.TryStartProduction("Unit_Raider", 1, 200), Economy::UnitProductionResult::Success);
      ProductionLaneSaveData order;
      order.LaneId = "SpaceShipyard:Guardian:Production";
      order.ServerOwned = true;
      order.UnitId = "Unit_Guardian";
      order.Quantity = 5;
      order.State = ProductionLaneState::Active;
      order.StartedAt = Start;
      order.CompletesAt = Start + 60;
      order.JobId = "server-job";
      ASSERT_TRUE(units.AcceptServerOrder(&order));
    },
    [](Colony& colony, const GameDatabase&) {
      return colony.services.unitProduction->FindLane("SpaceShipyard:Raider:Production")->AwaitsCollection() ? 1.0
                                                                                                             : 0.0;
    },
    [](Colony& colony) {
      for (int tick = 0; tick < 4; ++tick) {
        colony.clock.Advance(Hour / 4);
        colony.Tick();
      }
      const Economy::ProductionLane& server =
          *colony.services.unitProduction->FindLane("SpaceShipyard:Guardian:Production");
      EXPECT_TRUE(server.IsActive());
      EXPECT_EQ(server.CompletesAt(), Start + 60);
    },
};

// A powered Research Centre studying the first level of Metal production; its stored level.
constexpr Probe ResearchCompletion{
    [](Colony& colony, const GameDatabase& database) {
      Place(colony, database, "VoidReactor");
      Place(colony, database, "ResearchCenter");
      ASSERT_TRUE(colony.services.research->TryStartResearch(database.GetResearch("R2_MetalProduction")));
    },
    [](Colony& colony, const GameDatabase& database) {
      return static_cast<double>(colony.services.research->StoredLevel(database.GetResearch("R2_MetalProduction")));
    },
};

// Starting and speeding up act on the local lanes: a start moves the reading by a half, a
// completion by one.
constexpr Probe ResearchStartAndSpeedUp{
    [](Colony& colony, const GameDatabase& database) {
      Place(colony, database, "VoidReactor");
      Place(colony, database, "ResearchCenter");
    },
    [](Colony& colony, const GameDatabase& database) {
      const Economy::ResearchManager& research = *colony.services.research;
      return research.StoredLevel(database.GetResearch("R2_MetalProduction")) + (research.IsResearching() ? 0.5 : 0.0);
    },
    [](Colony& colony) {
      Economy::ResearchManager& research = *colony.services.research;
      const ResearchDefinition* metal = colony.services.database->GetResearch("R2_MetalProduction");
      if (!research.TryStartResearch(metal)) return;
      const Economy::ResearchJob& job = research.Jobs()[0];
      research.TrySpeedUp(metal->id, job.TargetLevel, job.Countdown.StartTimestamp(), Hour);
    },
};

// The shipped mines produce on their levels; sub-units are the rule of this fixture kind, the
// Metal mine with three areas. Kinds are kept for the whole run: the colonies point at them.
const BuildingDefinition& AreaMine(const GameDatabase& database) {
  static std::deque<BuildingDefinition> kinds;
  BuildingDefinition& mine = kinds.emplace_back(*database.GetBuilding("MetalMine"));
  mine.usesSubUnits = true;
  mine.subUnitUnlocks = {{1, 3}};
  Core::SubUnitLevelData area;
  area.constructionTimeSeconds = 10;
  area.productionPerHour = {{database.GetResource("Metal"), 60}};
  area.energyConsumption = 12;
  mine.subUnitLevels = {area, area};
  return mine;
}

// A Metal mine adding its first area; the areas' levels.
constexpr Probe SubUnitCompletions{
    [](Colony& colony, const GameDatabase& database) {
      const BuildingDefinition& kind = AreaMine(database);
      Economy::BuildingInstance& mine =
          colony.Buildings().Create(&kind, colony.Buildings().NextFixedSlot(&kind).value(), 1, ConstructionState::Idle);
      ASSERT_TRUE(colony.Buildings().TryAddSubUnit(&mine));
    },
    [](Colony& colony, const GameDatabase&) {
      double levels = 0;
      for (const Economy::BuildingInstance* building : colony.Buildings().GetAll())
        for (const Economy::SubUnitInstance& subUnit : building->SubUnits()) levels += subUnit.Level();
      return levels;
    },
};

// The server client the speed-up probes see, and the routines its commands started.
Testing::FakeArenaRemoteClient& Client() {
  static Testing::FakeArenaRemoteClient client;
  return client;
}

SessionSpeedupPort Port(Colony& colony) {
  SessionSpeedupPort::Hooks hooks;
  hooks.remote = [] { return Client().configured ? &Client() : nullptr; };
  hooks.startRoutine = [](Engine::Routine) {};
  // The playtest gate, open for these probes: whether the server owns the economy decides.
  hooks.playtestAvailable = [] { return true; };
  return SessionSpeedupPort(colony.services, std::move(hooks));
}

// A Metal mine under construction and Velix to finish it at once, without a server; its level.
constexpr Probe LocalQuickFinish{
    [](Colony& colony, const GameDatabase& database) {
      Client() = Testing::FakeArenaRemoteClient();
      Client().configured = false;
      colony.services.wallet->Grant(100'000);
      ASSERT_NE(colony.Buildings().TryStartConstruction(database.GetBuilding("MetalMine")), nullptr);
    },
    ConstructionCompletions.read,
    [](Colony& colony) {
      SessionSpeedupPort port = Port(colony);
      const std::vector<Economy::ArenaSpeedupJob> jobs = port.SpeedupTargets();
      ASSERT_EQ(jobs.size(), 1u);
      Economy::QuickFinish::Velix(port, jobs[0].Id);
    },
};

// A Metal mine under construction and a configured server holding a construction item; the
// colony commands sent. The job itself is the server's to shorten.
constexpr Probe ItemUseWithAServer{
    [](Colony& colony, const GameDatabase& database) {
      Client() = Testing::FakeArenaRemoteClient();
      Client().view = Server::ArenaRemoteView{};
      Client().view->Items = Economy::ServerItemCounts{{"ConstructionSpeedup5Minutes", 1}};
      ASSERT_NE(colony.Buildings().TryStartConstruction(database.GetBuilding("MetalMine")), nullptr);
    },
    [](Colony&, const GameDatabase&) { return static_cast<double>(Client().colonyCommands.size()); },
    [](Colony& colony) {
      SessionSpeedupPort port = Port(colony);
      const std::vector<Economy::ArenaSpeedupJob> jobs = port.SpeedupTargets();
      ASSERT_EQ(jobs.size(), 1u);
      EXPECT_TRUE(Economy::SpeedupInventory::Use(port, Economy::SpeedupKind::Construction, 5, jobs[0].Id));
      ASSERT_EQ(Client().colonyCommands.size(), 1u);
      EXPECT_EQ(Client().colonyCommands[0].action, "speedup");
    },
};

// Raiders flying to a cell a few minutes away; the slot's state (Outbound, then AtTarget). The
// server's "Fleet" section replaces the slots when it arrives; until then travel follows the clock.
constexpr Probe FleetTravel{
    [](Colony& colony, const GameDatabase&) {
      colony.services.unitProduction->AddReady("Unit_Raider", 1, 5);
      const std::vector<Fleets::FleetUnitRequest> raiders{{"Unit_Raider", 1, 5}};
      ASSERT_EQ(colony.services.fleetAllocation->TrySetComposition(0, raiders), Fleets::FleetAllocationResult::Success);
      const WorldCoordinate home = colony.services.playerColony;
      const WorldCoordinate target = WorldCoordinate::At(home.X() + (home.X() < 500 ? 12 : -12), home.Y());
      ASSERT_EQ(colony.services.fleetTravel->TryDispatch(0, target), Fleets::FleetTravelResult::Success);
    },
    [](Colony& colony, const GameDatabase&) {
      return static_cast<double>(colony.services.fleetAllocation->Slot(0)->State);
    },
};

// A hunt ordered at the nearest creature; the slot's state (Allocated, then Outbound). The server
// decides hunts: the order is refused.
constexpr Probe CreatureHunts{
    [](Colony& colony, const GameDatabase&) {
      colony.services.unitProduction->AddReady("Unit_Raider", 1, 5);
      const std::vector<Fleets::FleetUnitRequest> raiders{{"Unit_Raider", 1, 5}};
      ASSERT_EQ(colony.services.fleetAllocation->TrySetComposition(0, raiders), Fleets::FleetAllocationResult::Success);
    },
    [](Colony& colony, const GameDatabase&) {
      return static_cast<double>(colony.services.fleetAllocation->Slot(0)->State);
    },
    [](Colony& colony) {
      const std::vector<const World::CreatureSlot*> nearest = colony.services.hunts->Search(1);
      ASSERT_FALSE(nearest.empty());
      colony.services.hunts->TryHunt(0, nearest.front()->ObjectId());
      colony.clock.Advance(1);
      colony.Tick();
    },
};

// A battle's debris field, three hours on; fewer fields read higher. The store has no server check:
// the server keeps fields of its own, and the local ones expire on the local clock.
constexpr Probe DebrisExpiry{
    [](Colony& colony, const GameDatabase&) {
      const WorldCoordinate home = colony.services.playerColony;
      ASSERT_NE(
          colony.services.debrisFields->Contribute(WorldCoordinate::At(home.X() + (home.X() < 500 ? 5 : -5), home.Y()),
                                                   DebrisOutcome{800, 0, 0, true}, colony.clock.Clock().Now()),
          nullptr);
    },
    [](Colony& colony, const GameDatabase&) {
      return -static_cast<double>(colony.services.debrisFields->Fields().size());
    },
    [](Colony& colony) {
      for (int tick = 0; tick < 3; ++tick) {
        colony.clock.Advance(Hour);
        colony.Tick();
      }
    },
};

// A debris field seven cells from home and salvagers for it; the slot's state (Allocated, then
// Outbound). The server decides salvage: the order is refused.
constexpr Probe SalvageOrders{
    [](Colony& colony, const GameDatabase&) {
      const WorldCoordinate home = colony.services.playerColony;
      ASSERT_NE(
          colony.services.debrisFields->Contribute(WorldCoordinate::At(home.X() + (home.X() < 500 ? 7 : -7), home.Y()),
                                                   DebrisOutcome{900, 0, 0, true}, colony.clock.Clock().Now()),
          nullptr);
      colony.services.unitProduction->AddReady("Unit_Salvager", 1, 2);
      const std::vector<Fleets::FleetUnitRequest> salvagers{{"Unit_Salvager", 1, 2}};
      ASSERT_EQ(colony.services.fleetAllocation->TrySetComposition(0, salvagers),
                Fleets::FleetAllocationResult::Success);
    },
    [](Colony& colony, const GameDatabase&) {
      return static_cast<double>(colony.services.fleetAllocation->Slot(0)->State);
    },
    [](Colony& colony) {
      const std::vector<const Fleets::DebrisField*> nearest = colony.services.salvage->Search(1);
      ASSERT_FALSE(nearest.empty());
      colony.services.salvage->TrySalvage(0, nearest.front()->Id());
      colony.clock.Advance(1);
      colony.Tick();
    },
};

// Salvagers sent at a field before the hour; what is left of the field, less reading higher. The
// fleet arrives either way, and collects only while the colony decides.
constexpr Probe SalvageCollection{
    [](Colony& colony, const GameDatabase& database) {
      SalvageOrders.arrange(colony, database);
      const std::vector<const Fleets::DebrisField*> nearest = colony.services.salvage->Search(1);
      ASSERT_FALSE(nearest.empty());
      ASSERT_EQ(colony.services.salvage->TrySalvage(0, nearest.front()->Id()), Fleets::SalvageResult::Success);
    },
    [](Colony& colony, const GameDatabase&) {
      const std::vector<Fleets::DebrisField>& fields = colony.services.debrisFields->Fields();
      return fields.empty() ? 0.0 : -static_cast<double>(fields.front().RemainingTotal());
    },
};

// Loot aboard a slot that is home; less aboard reads higher. Salvage's unloading waits for the
// server's documents.
constexpr Probe Unloading{
    [](Colony& colony, const GameDatabase&) {
      FleetSlotSaveData& slot = *colony.services.fleetAllocation->Slot(0);
      slot.State = FleetSlotState::Unloading;
      slot.Cargo = FleetCargo{.Metal = 100, .Ionex = 40};
    },
    [](Colony& colony, const GameDatabase&) {
      const FleetSlotSaveData& slot = *colony.services.fleetAllocation->Slot(0);
      return slot.Cargo ? -static_cast<double>(slot.Cargo->Total()) : 0.0;
    },
};

// A colony attack from slot 0 at the nearest free colony site, held by an established colony
// in memory (its command centre down) or by nobody registered; raiders and 600 Flux, above what
// regeneration reaches.
int32_t SendColonyAttack(Colony& colony, const char* ownerId) {
  const World::MapObject* nearest = nullptr;
  for (const auto& object : colony.services.world->Objects())
    if (object->Kind() == MapObjectKind::Colony && !object->OwnerId() &&
        (nearest == nullptr ||
         Core::WorldDistance::Between(colony.services.playerColony.Centre(), object->Coordinate().Centre()) <
             Core::WorldDistance::Between(colony.services.playerColony.Centre(), nearest->Coordinate().Centre())))
      nearest = object.get();
  EXPECT_NE(nearest, nullptr);
  if (nearest == nullptr) return -1;
  colony.services.world->FindObject(nearest->ObjectId())->Claim(ownerId);
  colony.services.unitProduction->AddReady("Unit_Raider", 1, 5);
  const std::vector<Fleets::FleetUnitRequest> raiders{{"Unit_Raider", 1, 5}};
  EXPECT_EQ(colony.services.fleetAllocation->TrySetComposition(0, raiders), Fleets::FleetAllocationResult::Success);
  FluxSaveData flux = FluxSaveData::Fresh(colony.clock.Clock().Now());
  flux.Current = 600;
  colony.services.flux->LoadFrom(&flux, colony.clock.Clock().Now());
  EXPECT_EQ(colony.services.pvpAttacks->TryAttack(0, nearest->ObjectId()), ColonyAttacks::PvpAttackResult::Success);
  return nearest->ObjectId();
}

// An attack whose target changes hands on the way; the Flux, refunded when it turns home. Online
// the server sends it home and refunds it.
constexpr Probe ColonyAttackRefunds{
    [](Colony& colony, const GameDatabase&) {
      const int32_t target = SendColonyAttack(colony, "player:b");
      colony.services.world->FindObject(target)->Claim("player:c");
    },
    [](Colony& colony, const GameDatabase&) { return static_cast<double>(colony.services.flux->Balance()); },
};

// An attack at an undefended colony held in memory; the reports mailed. Online the server fights.
constexpr Probe ColonyBattles{
    [](Colony& colony, const GameDatabase& database) {
      static std::unique_ptr<Testing::DefendingColony> defender;
      defender.reset();
      const int32_t target = SendColonyAttack(colony, "player:b");
      defender = std::make_unique<Testing::DefendingColony>("player:b", target, &database, &colony.clock.Clock());
      defender->Colony().Defense()->SetCommandCentreHealth(0);
      colony.services.colonies->Register(&defender->Colony());
    },
    [](Colony& colony, const GameDatabase&) { return static_cast<double>(colony.services.mail->Count()); },
};

// A command centre 100 below its maximum under repair, with a reactor for the job's energy; the
// command centre's health.
constexpr Probe DefenceRepair{
    [](Colony& colony, const GameDatabase& database) {
      Place(colony, database, "VoidReactor");
      Place(colony, database, "DefenseControl");
      Defence::ColonyDefenseService& defense = *colony.services.colonyDefense;
      defense.SetCommandCentreHealth(defense.CommandCentreMaxHealth() - 100);
      for (const ResourceDefinition* resource : colony.Inventory().TrackedResources())
        colony.Inventory().ForceAdd(resource, 1e6);
      ASSERT_EQ(colony.services.defenseRepair->TryStart(DefenseRepairTarget::CommandCentre, 0),
                Defence::DefenseRepairResult::Success);
    },
    [](Colony& colony, const GameDatabase&) { return colony.services.colonyDefense->CommandCentreCurrentHealth(); },
};

// A Blue craft ten minutes from its end at an open, powered arsenal; the pieces made.
constexpr Probe ArsenalCraft{
    [](Colony& colony, const GameDatabase& database) {
      Economy::BuildingInstance* seeded = colony.Buildings().CommandCenterInstance();
      const GridCell slot = seeded->SlotPosition();
      ASSERT_TRUE(colony.Buildings().Remove(seeded));
      colony.Buildings().Create(database.CommandCenter(), slot, 10, ConstructionState::Idle);
      Place(colony, database, Arsenal::ArsenalService::ArsenalBuildingId);
      Place(colony, database, "VoidReactor");
      for (const ResourceDefinition* resource : colony.Inventory().TrackedResources())
        colony.Inventory().ForceAdd(resource, 1e6);
      Core::ArsenalSaveData record;
      record.Craft = Core::ArsenalJobSaveData{};
      record.Craft->IsActive = true;
      record.Craft->EnergyCommitment = 150;
      record.Craft->StartedAt = Start - 10'200;
      record.Craft->CompletesAt = Start + 600;
      ArsenalOf(colony.services)->LoadFrom(&record, Start);
    },
    [](Colony& colony, const GameDatabase&) { return static_cast<double>(ArsenalOf(colony.services)->Items().size()); },
};

// Raiders in the ready stock; the garrison's units. Garrison edits are the client's alone (the
// server's "Garrison" section replaces them when it arrives), so they stay allowed.
constexpr Probe GarrisonEdits{
    [](Colony& colony, const GameDatabase&) { colony.services.unitProduction->AddReady("Unit_Raider", 1, 5); },
    [](Colony& colony, const GameDatabase&) { return static_cast<double>(colony.services.garrison->UnitCount()); },
    [](Colony& colony) {
      const std::vector<Fleets::FleetUnitRequest> raiders{{"Unit_Raider", 1, 5}};
      EXPECT_EQ(colony.services.garrison->TrySetComposition(raiders), Defence::GarrisonResult::Success);
    },
};

// A migrated stage run that has half an hour to go; booked reads 1. The booking is the
// colony's own: the server sends no stage runs.
constexpr Probe ExplorationBooking{
    [](Colony& colony, const GameDatabase&) {
      ExplorationSaveData section;
      section.Network.LegacyMigrated = true;
      section.Active =
          ExplorationMissionSaveData{"CAP_A01", "Unit_Raider", 1, 2, colony.clock.Clock().Now() - 14'400 + 1'800, 1.1};
      colony.services.exploration->LoadFromSnapshot(&section);
    },
    [](Colony& colony, const GameDatabase&) { return colony.services.exploration->IsRunning() ? 0.0 : 1.0; },
};

// A solar signal flown by raiders; how far its mission has come (out, at the signal, home,
// resolved). The server runs the network whenever its client is configured, economy or not.
constexpr Probe SignalMissions{
    [](Colony& colony, const GameDatabase&) {
      SessionServices& s = colony.services;
      s.unitProduction->AddReady("Unit_Raider", 1, 5);
      const std::vector<Fleets::FleetUnitRequest> raiders{{"Unit_Raider", 1, 5}};
      ASSERT_EQ(s.fleetAllocation->TrySetComposition(0, raiders), Fleets::FleetAllocationResult::Success);
      Exploration::SignalNetwork network = s.exploration->Signals();
      const std::string id = network
                                 .Add(Exploration::SignalNetwork::Day(s.clock->Now()), SignalKind::Solar, true, "local",
                                      {}, [&s](SignalMission& m) { s.exploration->PrepareSignal(m); })
                                 .Id;
      ASSERT_EQ(s.exploration->DispatchSignal(id, 0, SignalRoute::Safe, "probe"), std::nullopt);
    },
    [](Colony& colony, const GameDatabase&) {
      return static_cast<double>(colony.services.exploration->ToSnapshot().Network.Missions.back().Phase);
    },
    nullptr,
    [](Colony& colony, bool serverOwns) {
      colony.services.serverClientConfigured = [serverOwns] { return serverOwns; };
    },
};

// A settlement founded on the map's first free Outpost; its Metal store. The session's ticks
// settle it through the colony chain over ten hours, which fill a new settlement's stores to
// capacity.
Settlements::Settlement* ProbedSettlement(Colony& colony) {
  return colony.services.settlementRegistry->Settlements().front().get();
}
constexpr Probe SettlementStores{
    [](Colony& colony, const GameDatabase&) {
      for (const auto& object : colony.services.world->Objects()) {
        if (object->Kind() != MapObjectKind::Outpost || object->IsClaimed()) continue;
        ASSERT_NE(colony.services.settlementRegistry->Found(object.get()), nullptr);
        break;
      }
      colony.Tick();
    },
    [](Colony& colony, const GameDatabase&) { return ProbedSettlement(colony)->StoredOf("Metal"); },
    [](Colony& colony) {
      for (int quarter = 0; quarter < 40; ++quarter) {
        colony.clock.Advance(Hour / 4);
        colony.Tick();
      }
      const Settlements::Settlement* settlement = ProbedSettlement(colony);
      EXPECT_DOUBLE_EQ(
          settlement->StoredOf("Metal"),
          settlement->CapacityFor(colony.services.settlementRegistry->References(), ColonyBuildingKind::MetalMine));
    },
};

// A packed settlement redeployed by an ark on the Outpost nearest the colony, inside a territory
// over that Outpost (a redeployment needs no Command Centre); the expeditions resolved. The server
// decides expeditions, so they stand still while it owns the economy.
const World::MapObject* NearestFreeOutpost(const SessionServices& s) {
  const World::MapObject* nearest = nullptr;
  double best = 0;
  for (const auto& object : s.world->Objects()) {
    if (object->Kind() != MapObjectKind::Outpost || object->IsClaimed()) continue;
    const double distance = WorldDistance::Between(s.playerColony.Centre(), object->Coordinate().Centre());
    if (nearest == nullptr || distance < best) {
      best = distance;
      nearest = object.get();
    }
  }
  return nearest;
}
constexpr Probe ArkExpeditions{
    [](Colony& colony, const GameDatabase&) {
      SessionServices& s = colony.services;
      const World::MapObject* target = NearestFreeOutpost(s);
      ASSERT_NE(target, nullptr);
      const WorldCoordinate square = target->Coordinate();
      Alliance::AllianceService& alliances = *AlliancesOf(s);
      alliances.Join("alliance:probe", Alliance::AllianceRank::R4);
      alliances.Territory()->PlaceHeadquarters(
          WorldSector::At(std::min(square.X() / 125, 6), std::min(square.Y() / 125, 6)), colony.clock.Clock().Now(),
          TerritoryStructureState::Active);
      Settlements::Settlement* packed = nullptr;
      for (const auto& object : s.world->Objects()) {
        if (object->Kind() != MapObjectKind::Outpost || object->IsClaimed() || object.get() == target) continue;
        packed = s.settlementRegistry->Found(object.get());
        break;
      }
      ASSERT_NE(packed, nullptr);
      ASSERT_TRUE(s.settlementRegistry->Pack(packed, s.world.get(), colony.clock.Clock().Now()));
      s.unitProduction->AddReady("Unit_Ark", 1, 1);
      const std::vector<Fleets::FleetUnitRequest> ark{{"Unit_Ark", 1, 1}};
      ASSERT_EQ(s.fleetAllocation->TrySetComposition(0, ark), Fleets::FleetAllocationResult::Success);
      const Settlements::ColonyDispatch sent = s.colonisation->Dispatch(0, square, packed->SettlementId());
      ASSERT_TRUE(sent.IsSuccess()) << sent.ToString();
      ASSERT_LT(s.colonisation->Pending().front().ArrivesAt, colony.clock.Clock().Now() + Hour);
    },
    [](Colony& colony, const GameDatabase&) {
      return static_cast<double>(colony.services.colonisation->Reports().size());
    },
};

// A settlement with the Metal Mine's next raise in store; its level. The raise is started while
// the server owns the economy: settlement raises are the colony's own.
constexpr Probe SettlementRaises{
    [](Colony& colony, const GameDatabase&) {
      for (const auto& object : colony.services.world->Objects()) {
        if (object->Kind() != MapObjectKind::Outpost || object->IsClaimed()) continue;
        Settlements::Settlement* settlement = colony.services.settlementRegistry->Found(object.get());
        ASSERT_NE(settlement, nullptr);
        settlement->RestoreStored("Metal", 13'484);
        settlement->RestoreStored("Ionex", 6'742);
        settlement->RestoreStored("Water", 2'697);
        break;
      }
    },
    [](Colony& colony, const GameDatabase&) {
      return static_cast<double>(ProbedSettlement(colony)->LevelOf(ColonyBuildingKind::MetalMine));
    },
    [](Colony& colony) {
      EXPECT_EQ(
          colony.services.settlementConstruction->TryRaise(ProbedSettlement(colony), ColonyBuildingKind::MetalMine),
          Settlements::SettlementBuildResult::Success);
      for (int tick = 0; tick < 4; ++tick) {
        colony.clock.Advance(Hour / 4);
        colony.Tick();
      }
    },
};

// A manual shipment of Metal from a settlement on the Outpost nearest the colony, sent before the
// server takes over; how far it has come (out 0, back 1, home 3). The server decides shipments
// whenever it owns the colony economy or a client is configured.
constexpr Probe SettlementShipments{
    [](Colony& colony, const GameDatabase&) {
      SessionServices& s = colony.services;
      Settlements::Settlement* settlement =
          s.settlementRegistry->Found(s.world->FindObject(NearestFreeOutpost(s)->ObjectId()));
      ASSERT_NE(settlement, nullptr);
      settlement->RestoreStored("Metal", 500);
      s.unitProduction->AddReady(Settlements::SettlementLogistics::HaulerUnitId, 1, 2);
      ASSERT_EQ(LogisticsOf(s)->TryShip(settlement, 2, 1, false), Settlements::ShipmentResult::Success);
      ASSERT_LT(LogisticsOf(s)->Shipments()[0]->ArrivesAt(), colony.clock.Clock().Now() + Hour / 2);
    },
    [](Colony& colony, const GameDatabase&) {
      const Settlements::SettlementLogistics& logistics = *LogisticsOf(colony.services);
      return logistics.Shipments().empty() ? 3.0 : static_cast<double>(logistics.Shipments()[0]->Leg());
    },
};

// The shipped atlas's Metal node nearest to the colony.
int32_t NearestMetalNode(Colony& colony) {
  int32_t nearest = -1;
  double best = 1e300;
  for (const World::AtlasEntry& node : WorldGatheringOf(colony.services)->Nodes()) {
    const double distance = WorldDistance::Between(colony.services.playerColony, node.Coordinate());
    if (node.ResourceId == "Metal" && distance < best) {
      best = distance;
      nearest = node.RuntimeId;
    }
  }
  return nearest;
}

void HaulersOnSlotZero(Colony& colony) {
  colony.services.unitProduction->AddReady("Unit_Hauler", 1, 1);
  const std::vector<Fleets::FleetUnitRequest> haulers{{"Unit_Hauler", 1, 1}};
  ASSERT_EQ(colony.services.fleetAllocation->TrySetComposition(0, haulers), Fleets::FleetAllocationResult::Success);
}

// How far slot 0's gathering has come: out, at the node, home with the load, ended.
double GatheringPhase(Colony& colony) {
  const FleetSlotSaveData& slot = *colony.services.fleetAllocation->Slot(0);
  if (WorldGatheringOf(colony.services)->State().Missions.empty()) return slot.Travel ? 0.0 : 4.0;
  if (slot.State == FleetSlotState::AtTarget) return 2.0;
  return slot.State == FleetSlotState::Returning ? 3.0 : 1.0;
}

// A gathering sent before the server took over; the local profile's missions follow the clock.
constexpr Probe WorldGatheringMission{
    [](Colony& colony, const GameDatabase&) {
      HaulersOnSlotZero(colony);
      ASSERT_EQ(WorldGatheringOf(colony.services)->Send(0, NearestMetalNode(colony)), std::nullopt);
    },
    [](Colony& colony, const GameDatabase&) { return GatheringPhase(colony); },
};

// Haulers ready at home; a new dispatch is the local profile's only, refused while a client is
// configured (the shared world gathers then).
constexpr Probe WorldGatheringDispatch{
    [](Colony& colony, const GameDatabase&) { HaulersOnSlotZero(colony); },
    [](Colony& colony, const GameDatabase&) {
      return static_cast<double>(colony.services.fleetAllocation->Slot(0)->State);
    },
    [](Colony& colony) {
      WorldGatheringOf(colony.services)->Send(0, NearestMetalNode(colony));
      colony.clock.Advance(1);
      colony.Tick();
    },
    [](Colony& colony, bool serverOwns) {
      colony.services.serverClientConfigured = [serverOwns] { return serverOwns; };
    },
};

// A rival's tower on the colony's own sector and raiders ready on slot 0; the assaults resolved.
// The order is given once the server has taken over.
constexpr Probe TerritoryAssaultOrders{
    [](Colony& colony, const GameDatabase&) {
      SessionServices& s = colony.services;
      const WorldSector sector = WorldSector::At(s.playerColony.X() / 125, s.playerColony.Y() / 125);
      AlliancesOf(s)
          ->Rival("alliance:rival")
          .PlaceTower(sector, colony.clock.Clock().Now(), TerritoryStructureState::Active);
      s.unitProduction->AddReady("Unit_Raider", 1, 10);
      const std::vector<Fleets::FleetUnitRequest> raiders{{"Unit_Raider", 1, 10}};
      ASSERT_EQ(s.fleetAllocation->TrySetComposition(0, raiders), Fleets::FleetAllocationResult::Success);
    },
    [](Colony& colony, const GameDatabase&) {
      return static_cast<double>(TerritoryAssaultsOf(colony.services)->Reports().size());
    },
    [](Colony& colony) {
      SessionServices& s = colony.services;
      const WorldSector sector = WorldSector::At(s.playerColony.X() / 125, s.playerColony.Y() / 125);
      const Alliance::AssaultOrder order = TerritoryAssaultsOf(s)->Order(0, sector);
      EXPECT_EQ(order.IsSuccess(), !s.ServerColonyEconomy()) << order.ToString();
      for (int tick = 0; tick < 4; ++tick) {
        colony.clock.Advance(Hour / 4);
        colony.Tick();
      }
    },
};

// The alliance model's settled-to time: rival sites lapse and sieges run on whoever decides
// orders.
constexpr Probe AllianceSettling{
    [](Colony& colony, const GameDatabase&) {
      AlliancesOf(colony.services)
          ->Rival("alliance:rival")
          .PlaceHeadquarters(WorldSector::At(3, 3), colony.clock.Clock().Now(),
                             TerritoryStructureState::UnderConstruction);
    },
    [](Colony& colony, const GameDatabase&) {
      const Alliance::AllianceService& alliances = *AlliancesOf(colony.services);
      return static_cast<double>(alliances.SettledTo() + (alliances.Rivals()[0]->Headquarters() ? 0 : 1));
    },
};

// A configured client and a ready session; the job checkpoints started as research changes.
int committeeCheckpoints = 0;
constexpr Probe CommitteeCheckpoints{
    [](Colony& colony, const GameDatabase&) {
      committeeCheckpoints = 0;
      colony.services.serverClientConfigured = [] { return true; };
      colony.services.sessionReady = [] { return true; };
      colony.services.startRoutine = [](Engine::Routine) { ++committeeCheckpoints; };
    },
    [](Colony&, const GameDatabase&) { return static_cast<double>(committeeCheckpoints); },
    [](Colony& colony) {
      colony.services.research->ResearchChanged().Raise();
      colony.clock.Advance(Hour);
      colony.Tick();
    },
};

// The event open and a construction running; what the device's ledger scored. The switch is the
// local playtest gate rather than the server: without local play the device keeps no score.
constexpr Probe CommitteeLocalScoring{
    [](Colony& colony, const GameDatabase& database) {
      Economy::BuildingInstance* seeded = colony.Buildings().CommandCenterInstance();
      const GridCell slot = seeded->SlotPosition();
      ASSERT_TRUE(colony.Buildings().Remove(seeded));
      colony.Buildings().Create(database.CommandCenter(), slot, 5, ConstructionState::Idle);
      colony.Prologue().Finish(Start);
    },
    [](Colony& colony, const GameDatabase&) {
      const Committee::CommitteeLedger& ledger = CommitteeOf(colony.services)->LocalLedger();
      return ledger.Counter(Committee::CommitteeLedger::Day(Start), "BuildComplete").ToDouble() +
             static_cast<double>(ledger.State().Jobs.size());
    },
    [](Colony& colony) {
      ASSERT_NE(colony.Buildings().TryStartConstruction(colony.services.database->GetBuilding("MetalMine")), nullptr);
      for (int tick = 0; tick < 4; ++tick) {
        colony.clock.Advance(Hour / 4);
        colony.Tick();
      }
    },
    [](Colony&, bool serverOwns) { Testing::LocalPlaytestToolsSeam::Open(!serverOwns); },
};

// Returned cargo waiting in the world link's ledger; the Metal stock.
constexpr Probe WorldLinkUnloading{
    [](Colony& colony, const GameDatabase&) {
      ColonyLink::ColonyWorldLink& link = *ColonyLinkOf(colony.services);
      Core::ColonyLinkSave state = link.State();
      state.Unloaded->insert_or_assign("Metal", 100.0);
      link.Adopt(state);
    },
    [](Colony& colony, const GameDatabase& database) { return colony.Inventory().Get(database.GetResource("Metal")); },
};

// A world-server reply with a claimed reward of 7 Velix; the wallet.
constexpr Probe WorldLinkRewards{
    [](Colony&, const GameDatabase&) {},
    [](Colony& colony, const GameDatabase&) { return static_cast<double>(colony.services.wallet->Balance()); },
    [](Colony& colony) {
      Core::ColonyLinkReply reply;
      reply.Account = "acct-1";
      reply.Rewards.push_back({"reward-1", "Diamond", 7, 0, true});
      ColonyLinkOf(colony.services)->Apply(&reply, std::nullopt);
    },
};

struct Row {
  const char* service;
  WhileServerOwns whileServerOwns;
  Probe probe;
};

constexpr Row Rows[] = {
    {"production", WhileServerOwns::Stops, Production},
    {"construction completions", WhileServerOwns::Stops, ConstructionCompletions},
    {"energy grid", WhileServerOwns::Advances, EnergyGrid},
    {"energy automation", WhileServerOwns::Advances, EnergyAutomation},
    {"population: the tick", WhileServerOwns::Advances, PopulationGrowth},
    {"population: settling at the economy's boundaries", WhileServerOwns::Stops, PopulationSettling},
    {"flux regeneration", WhileServerOwns::Advances, FluxRegeneration},
    {"unit production: local lanes, while server-owned lanes stand still", WhileServerOwns::Advances, UnitProduction},
    {"research: settling and completion", WhileServerOwns::Stops, ResearchCompletion},
    {"research: start and speed-up on the local lanes", WhileServerOwns::Advances, ResearchStartAndSpeedUp},
    {"sub-unit completions", WhileServerOwns::Stops, SubUnitCompletions},
    {"quick finish: the local finish", WhileServerOwns::Stops, LocalQuickFinish},
    {"speed-up items: the server's command when one is configured", WhileServerOwns::Advances, ItemUseWithAServer},
    {"fleet travel", WhileServerOwns::Advances, FleetTravel},
    {"exploration: the booking of a stage run", WhileServerOwns::Advances, ExplorationBooking},
    {"exploration: signal missions, while a server client is configured", WhileServerOwns::Stops, SignalMissions},
    {"creature hunts: the order", WhileServerOwns::Stops, CreatureHunts},
    {"debris fields: expiry", WhileServerOwns::Advances, DebrisExpiry},
    {"salvage: the order", WhileServerOwns::Stops, SalvageOrders},
    {"salvage: collecting at the field", WhileServerOwns::Stops, SalvageCollection},
    {"salvage: unloading cargo at home", WhileServerOwns::Stops, Unloading},
    {"colony attacks: a lost target's fleet sent home, refunded", WhileServerOwns::Stops, ColonyAttackRefunds},
    {"colony battles", WhileServerOwns::Stops, ColonyBattles},
    {"defence repair", WhileServerOwns::Stops, DefenceRepair},
    {"arsenal: the craft", WhileServerOwns::Stops, ArsenalCraft},
    {"garrison edits", WhileServerOwns::Advances, GarrisonEdits},
    {"settlements: production into their stores, up to capacity", WhileServerOwns::Advances, SettlementStores},
    {"colonisation: ark expeditions", WhileServerOwns::Stops, ArkExpeditions},
    {"settlement construction: raises from the settlement's store", WhileServerOwns::Advances, SettlementRaises},
    {"settlement logistics: hauler shipments", WhileServerOwns::Stops, SettlementShipments},
    {"world gathering: a running mission", WhileServerOwns::Advances, WorldGatheringMission},
    {"world gathering: new dispatches, while a server client is configured", WhileServerOwns::Stops,
     WorldGatheringDispatch},
    {"territory assaults: the order", WhileServerOwns::Stops, TerritoryAssaultOrders},
    {"alliance model: settling", WhileServerOwns::Advances, AllianceSettling},
    {"committee event: job checkpoints", WhileServerOwns::Stops, CommitteeCheckpoints},
    {"committee event: the device's scoring, without local play", WhileServerOwns::Stops, CommitteeLocalScoring},
    {"colony world link: unloading returned cargo", WhileServerOwns::Stops, WorldLinkUnloading},
    {"colony world link: claimed rewards, only recorded", WhileServerOwns::Stops, WorldLinkRewards},
};

TEST(ServerAuthorityTest, WhatAdvancesAndWhatStopsWhileTheServerOwnsTheColonyEconomy) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  ASSERT_NE(database, nullptr);
  for (const Row& row : Rows) {
    for (const bool serverOwns : {false, true}) {
      SCOPED_TRACE(::testing::Message() << row.service << (serverOwns ? ", server owns the economy" : ", local"));
      Colony colony(*database, Start);
      row.probe.arrange(colony, *database);
      if (row.probe.handOver)
        row.probe.handOver(colony, serverOwns);
      else
        Testing::ServerColonyEconomySeam::Set(colony.services, serverOwns);
      const double before = row.probe.read(colony, *database);
      if (row.probe.passHour) {
        row.probe.passHour(colony);
      } else {
        for (int tick = 0; tick < 4; ++tick) {
          colony.clock.Advance(Hour / 4);
          colony.Tick();
        }
      }
      const bool advanced = row.probe.read(colony, *database) > before;
      EXPECT_EQ(advanced, !serverOwns || row.whileServerOwns == WhileServerOwns::Advances);
    }
  }
}

// The server's world applied over the colony hands every service its section again: what stands
// still while the server owns the economy must not start moving locally from there.
TEST(ServerAuthorityTest, AfterTheServersWorldIsAppliedWhatStopsStaysStill) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  ASSERT_NE(database, nullptr);
  for (const Row& row : Rows) {
    if (row.whileServerOwns != WhileServerOwns::Stops) continue;
    SCOPED_TRACE(row.service);
    Colony colony(*database, Start);
    row.probe.arrange(colony, *database);
    if (row.probe.handOver)
      row.probe.handOver(colony, true);
    else
      Testing::ServerColonyEconomySeam::Set(colony.services, true);
    const Engine::Json::Value world = Server::ColonyEconomySnapshot::ServerDocument(
        ServerEconomyWiring::CaptureForServer(colony.services, colony.clock.Clock().Now()));
    ASSERT_TRUE(ServerEconomyWiring::ApplyServerColonyEconomy(colony.services, world));
    const double before = row.probe.read(colony, *database);
    if (row.probe.passHour) {
      row.probe.passHour(colony);
    } else {
      for (int tick = 0; tick < 4; ++tick) {
        colony.clock.Advance(Hour / 4);
        colony.Tick();
      }
    }
    EXPECT_FALSE(row.probe.read(colony, *database) > before);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Session
