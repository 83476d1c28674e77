// The exploration manager in the session's own composition: its rows, the migration of an old
// save, and the captain a stage run holds against the march slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "captains/captain_allocation_service.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/game_save_data.h"
#include "core/save/research_save_data.h"
#include "core/world_distance.h"
#include "economy/buildings/building_manager.h"
#include "economy/population/population_service.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "economy/research/research_manager.h"
#include "economy/units/unit_production_service.h"
#include "economy/wallet/diamond_wallet.h"
#include "exploration/exploration_captain_source.h"
#include "exploration/exploration_manager.h"
#include "exploration/signal_network.h"
#include "fleets/cargo_capacity_rules.h"
#include "fleets/fleet_allocation_result.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_travel_service.h"
#include "fleets/fleet_unit_request.h"
#include "mail/mailbox_service.h"
#include "session/session_test_support.h"
#include "session/session_vocabulary.h"
#include "testing/shipped_game_data.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Session {
namespace {

constexpr int64_t Start = 1'800'000'000;
constexpr int64_t Hours4 = 14'400;
constexpr const char* Captain = "CAP_B01";

class ExplorationSessionTest : public ::testing::Test {
 protected:
  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
};

TEST_F(ExplorationSessionTest, ANewColonyIsMigratedAtOnceAndItsCaptainSourceFollowsTheSlots) {
  Testing::SessionColony colony(*database, Start);
  SessionServices& s = colony.services;
  ASSERT_NE(s.exploration, nullptr);
  const SignalNetworkSave& network = s.exploration->ToSnapshot().Network;
  EXPECT_TRUE(network.LegacyMigrated);
  EXPECT_TRUE(network.LegacyFinished);
  ASSERT_NE(s.world, nullptr);
  EXPECT_EQ(network.Seed, s.world->Seed());
  // Signals are paid from the game data's catalogue, the one the database built.
  EXPECT_EQ(s.exploration->Catalog().Version, "exploration-reference-2026-09-16-v1");
  EXPECT_EQ(s.exploration->Catalog().References.size(), 30u);
  ASSERT_NE(s.exploration->Catalog().For(1), nullptr);
  EXPECT_EQ(s.exploration->Catalog().For(1)->GatherPerHour, database->SignalReferences().For(1)->GatherPerHour);
  ASSERT_GE(s.captainAllocation->Sources().size(), 2u);
  EXPECT_EQ(s.captainAllocation->Sources()[0], s.fleetAllocation.get());
  EXPECT_EQ(s.captainAllocation->Sources()[1], s.explorationCaptains.get());
  // The save writes the manager's section.
  EXPECT_EQ(colony.Save().Exploration, s.exploration->ToSnapshot());
}

// An old save whose run banked two runs before the network existed.
TEST_F(ExplorationSessionTest, AnOldRunMigratesOnceHoldsItsCaptainAndIsBookedOnceWhenItEnds) {
  GameSaveData save;
  {
    Testing::SessionColony fresh(*database, Start);
    save = fresh.Save();
  }
  CaptainSaveData captain;
  captain.CaptainId = Captain;
  captain.Level = 5;
  save.Captains.Owned.push_back(captain);
  save.Captains.ActiveRoster.push_back(Captain);
  save.Exploration = ExplorationSaveData{};
  save.Exploration.HighestUnlockedStage = 3;
  const int64_t started = Start - 9 * 3'600;
  save.Exploration.Active = ExplorationMissionSaveData{Captain, "Unit_Raider", 1, 2, started, 1.3};
  save.Exploration.CompletedUncollected = 2;

  Testing::SessionColony colony(*database, Start, save);
  SessionServices& s = colony.services;
  const int64_t movedStart = started + 2 * Hours4;
  {
    const ExplorationSaveData& section = s.exploration->ToSnapshot();
    EXPECT_TRUE(section.Network.LegacyMigrated);
    EXPECT_FALSE(section.Network.LegacyFinished);
    EXPECT_EQ(section.Network.Seed, s.world->Seed());
    EXPECT_EQ(section.CompletedUncollected, 0);
    ASSERT_TRUE(section.Active.has_value());
    EXPECT_EQ(section.Active->StartedTimestamp, movedStart);
  }
  EXPECT_EQ(s.fleetAllocation->TryAssignCaptain(0, Captain), Fleets::FleetAllocationResult::CaptainAlreadyAllocated);

  // A save and reload before the run ends migrates nothing again.
  const GameSaveData midway = colony.Save();
  Testing::SessionColony reloaded(*database, Start, midway);
  EXPECT_EQ(reloaded.services.exploration->ToSnapshot(), s.exploration->ToSnapshot());

  colony.clock.SetNow(movedStart + Hours4 - 1);
  colony.Tick();
  EXPECT_TRUE(s.exploration->IsRunning());
  EXPECT_EQ(s.fleetAllocation->TryAssignCaptain(0, Captain), Fleets::FleetAllocationResult::CaptainAlreadyAllocated);
  colony.clock.Advance(1);
  colony.Tick();
  EXPECT_FALSE(s.exploration->IsRunning());
  EXPECT_TRUE(s.exploration->ToSnapshot().Network.LegacyFinished);
  EXPECT_EQ(s.fleetAllocation->TryAssignCaptain(0, Captain), Fleets::FleetAllocationResult::Success);

  // Booked once: neither more ticks nor a reload books it again; only the network's settled time
  // moves on.
  const GameSaveData booked = colony.Save();
  colony.clock.Advance(Hours4);
  colony.Tick();
  ExplorationSaveData later = booked.Exploration;
  later.Network.SettledAt = colony.clock.Clock().Now();
  EXPECT_EQ(colony.Save().Exploration, later);
  Testing::SessionColony again(*database, Start + 2 * Hours4, booked);
  EXPECT_EQ(again.services.exploration->ToSnapshot(), booked.Exploration);
  EXPECT_TRUE(again.services.captainAllocation->IsFreeFor(Captain, Captains::CaptainOwnerKind::Fleet, "0"));
}

}  // namespace
}  // namespace QuarnHalvane::Session

namespace QuarnHalvane::Session {
namespace {

// The signals' view of the colony: its haulers' cargo and the cells its signals lie on.
class SignalColonyTest : public ::testing::Test {
 protected:
  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  Testing::SessionColony colony{*database, Start};
  SessionServices& s = colony.services;

  double PerHauler(int32_t tier) const {
    return Fleets::CargoCapacityRules::HaulerPlunderCapacity(database.get(), tier);
  }
  int32_t HaulersPerSlot() const {
    return static_cast<int32_t>(
        std::floor(s.fleetAllocation->MarchCapacity() / database->GetUnit("Unit_Hauler")->tonnage));
  }
  // The march seconds from the colony to the cell at the given travel speed, without bonus.
  int64_t SecondsTo(const WorldCoordinate& cell, double speed) const {
    return WorldDistance::MarchSecondsAt(WorldDistance::Between(s.playerColony.Centre(), cell.Centre()), speed, 0);
  }
};

TEST_F(SignalColonyTest, CargoCountsTheBestHaulersOneSlotHoldsAtHomeOrInASlotNotOut) {
  Exploration::ExplorationManager& e = *s.exploration;
  EXPECT_EQ(e.AvailableCargo(), 0.0);
  const int32_t room = HaulersPerSlot();
  ASSERT_GE(room, 3);

  // The better tier fills the slot first; the rest of the room takes the lower tier.
  s.unitProduction->AddReady("Unit_Hauler", 2, room - 1);
  s.unitProduction->AddReady("Unit_Hauler", 1, 5);
  EXPECT_DOUBLE_EQ(e.AvailableCargo(), PerHauler(2) * (room - 1) + PerHauler(1));

  // Haulers loaded into a slot at home still count; the slot's own cargo is its healthy haulers.
  const std::vector<Fleets::FleetUnitRequest> two{{"Unit_Hauler", 2, 2}};
  ASSERT_EQ(s.fleetAllocation->TrySetComposition(1, two), Fleets::FleetAllocationResult::Success);
  EXPECT_DOUBLE_EQ(e.AvailableCargo(), PerHauler(2) * (room - 1) + PerHauler(1));
  EXPECT_DOUBLE_EQ(e.SignalCargo(1), PerHauler(2) * 2);
  EXPECT_EQ(e.SignalCargo(0), 0.0);
  EXPECT_EQ(e.SignalCargo(5), 0.0);
  EXPECT_EQ(e.SignalCargo(-1), 0.0);
  s.fleetAllocation->Slot(1)->Entries[0].DamagedCount = 1;
  s.fleetAllocation->Slot(1)->Entries[0].HealthyCount = 1;
  EXPECT_DOUBLE_EQ(e.SignalCargo(1), PerHauler(2));

  // A slot out on a march is not at hand.
  s.fleetAllocation->Slot(1)->State = FleetSlotState::Outbound;
  EXPECT_DOUBLE_EQ(e.AvailableCargo(), PerHauler(2) * (room - 3) + PerHauler(1) * 3);
}

TEST_F(SignalColonyTest, TheTargetWalkTurnsWithTheSequenceAndSkipsTakenCells) {
  Exploration::ExplorationManager& e = *s.exploration;
  const WorldCoordinate home = s.playerColony;
  ASSERT_TRUE(home.IsValid());
  SignalNetworkSave& network = e.Signals().State();
  const auto at = [&home](int32_t dx, int32_t dy) { return WorldCoordinate::At(home.X() + dx, home.Y() + dy); };
  const auto find = [&e] { return e.FindSignalTarget(SignalMission{}); };

  // With no ship ready the walk plans at speed 10: 180 s and 5 s a square, so the first cell at
  // 210 s or more is the diagonal of ring 5 (216 s; the straight ring 5 is 205 s). The fastest
  // ready ship sets the speed: a hauler (8) stops at ring 4's diagonal, a raider (12) at ring 5's
  // (210 s to the second).
  struct Case {
    const char* Name;
    int32_t Sequence;
    const char* ReadyUnit;
    WorldCoordinate Expected;
  };
  const Case cases[] = {
      {"sequence 0 turns east first", 0, nullptr, at(5, 5)},
      {"sequence 1 starts at the same diagonal", 1, nullptr, at(5, 5)},
      {"sequence 2 starts south", 2, nullptr, at(-5, 5)},
      {"sequence 8 is sequence 0", 8, nullptr, at(5, 5)},
      {"a negative sequence turns the other way", -2, nullptr, at(5, -5)},
      {"a slower ship stops nearer", 0, "Unit_Hauler", at(4, 4)},
      {"the fastest ready ship counts", 0, "Unit_Raider", at(5, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    network.Sequence = c.Sequence;
    if (c.ReadyUnit != nullptr) s.unitProduction->AddReady(c.ReadyUnit, 1, 1);
    const WorldCoordinate target = find();
    EXPECT_EQ(target, c.Expected) << target.ToString();
    if (!target.IsValid()) continue;
    EXPECT_FALSE(s.world->IsOccupied(target));
    EXPECT_EQ(target.Region(), home.Region());
  }
  EXPECT_EQ(SecondsTo(at(5, 5), 10), 216);
  EXPECT_EQ(SecondsTo(at(5, 5), 12), 210);
  EXPECT_EQ(SecondsTo(at(4, 4), 12), 204);

  // A cell offered, reserved or with its fleet on the way home is taken; a resolved one is free.
  network.Sequence = 0;
  SignalMission holder;
  holder.Id = "local:signal:1";
  holder.TargetPacked = at(5, 5).PackedIndex();
  const WorldCoordinate next = at(-5, 5);
  struct Hold {
    SignalPhase Phase;
    bool Reserved;
    bool Taken;
  };
  for (const Hold& h : {Hold{SignalPhase::Offered, false, true}, Hold{SignalPhase::Returning, false, true},
                        Hold{SignalPhase::Outbound, true, true}, Hold{SignalPhase::Resolved, false, false},
                        Hold{SignalPhase::Failed, false, false}}) {
    holder.Phase = h.Phase;
    holder.Reserved = h.Reserved;
    network.Missions = {holder};
    EXPECT_EQ(find(), h.Taken ? next : at(5, 5)) << static_cast<int>(h.Phase);
  }
  network.Missions.clear();

  s.playerColony = WorldCoordinate::Invalid();
  EXPECT_FALSE(find().IsValid());
}

// What the walk passes over beyond the cells it finds: the first cell off the map, holding an
// object or in another region sends it on to the next, and no cell past 360 s is ever chosen.
TEST_F(SignalColonyTest, TheTargetWalkPassesOverTheEdgeObjectsOtherRegionsAndFarCells) {
  Exploration::ExplorationManager& e = *s.exploration;
  ASSERT_EQ(s.fleetTravel->SpeedBonus(), 0.0);
  // An empty map of the same world, so that only the cells placed here are occupied.
  std::unique_ptr<World::WorldMap> shipped = std::move(s.world);
  s.world = std::make_unique<World::WorldMap>(shipped->Seed(), shipped->AlgorithmVersion());
  const WorldCoordinate colonyCell = s.playerColony;
  const auto find = [&e] { return e.FindSignalTarget(SignalMission{}); };
  const auto near = [](const WorldCoordinate& home, int32_t dx, int32_t dy) {
    return WorldCoordinate::At(home.X() + dx, home.Y() + dy);
  };

  // At speed 10 and sequence 0 the walk's first choice is ring 5's diagonal (5, 5) at 216 s;
  // ring 5's straight cells are 205 s away. Bands are 125 cells wide around (500, 500), so a
  // colony at x 745 is in the inner band and (750, y) in the middle one.
  const WorldCoordinate open = WorldCoordinate::At(300, 300);
  struct Case {
    const char* Name;
    WorldCoordinate Home;
    bool ObjectOnFirst;
    WorldCoordinate Expected;
  };
  const WorldCoordinate edge = WorldCoordinate::At(400, 996);
  const WorldCoordinate border = WorldCoordinate::At(745, 300);
  const Case cases[] = {
      {"an open field", open, false, near(open, 5, 5)},
      {"an object on the first cell", open, true, near(open, -5, 5)},
      {"the first cells off the map", edge, false, near(edge, -5, -5)},
      {"the first cell in the middle band", border, false, near(border, -5, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    s.world = std::make_unique<World::WorldMap>(shipped->Seed(), shipped->AlgorithmVersion());
    s.playerColony = c.Home;
    if (c.ObjectOnFirst) {
      ASSERT_NE(s.world->AddObject(MapObjectKind::Station, near(c.Home, 5, 5)), nullptr);
    }
    const WorldCoordinate target = find();
    EXPECT_EQ(target, c.Expected) << target.ToString();
    EXPECT_EQ(target.Region(), c.Home.Region());
  }
  EXPECT_EQ(border.Region(), WorldRegion::Inner);
  EXPECT_EQ(near(border, 5, 5).Region(), WorldRegion::Middle);

  // Every cell of the walk from 210 to 360 s is on offer already; the farther cells are free
  // and still none of them is chosen.
  s.world = std::make_unique<World::WorldMap>(shipped->Seed(), shipped->AlgorithmVersion());
  s.playerColony = open;
  SignalNetworkSave& network = e.Signals().State();
  std::vector<WorldCoordinate> window;
  int32_t beyond = 0;
  for (int32_t ring = 1; ring <= 30; ++ring) {
    for (const auto& [dx, dy] : {std::pair{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}) {
      const WorldCoordinate cell = near(open, ring * dx, ring * dy);
      const int64_t seconds = SecondsTo(cell, 10);
      if (seconds > 360) ++beyond;
      if (seconds < 210 || seconds > 360) continue;
      window.push_back(cell);
      SignalMission holder;
      holder.Id = "local:signal:" + std::to_string(window.size());
      holder.TargetPacked = cell.PackedIndex();
      network.Missions.push_back(holder);
    }
  }
  ASSERT_GT(beyond, 0);
  EXPECT_FALSE(find().IsValid()) << find().ToString();
  // The walk's last cell within the bound, once free, is the one it finds.
  network.Missions.back().Phase = SignalPhase::Resolved;
  EXPECT_EQ(find(), window.back());

  network.Missions.clear();
  s.playerColony = colonyCell;
  s.world = std::move(shipped);
}

TEST_F(SignalColonyTest, APreparedMineWithoutHaulersHasNoOreAndNoTarget) {
  Exploration::ExplorationManager& e = *s.exploration;
  SignalMission mine;
  mine.Kind = SignalKind::Mine;
  e.PrepareSignal(mine);
  EXPECT_EQ(mine.Resource, "Metal");
  EXPECT_EQ(mine.EnemyLevel, 1);
  EXPECT_EQ(mine.NodeAmount, 0);
  EXPECT_EQ(mine.TargetPacked, -1);

  // Any other kind has a target all the same.
  SignalMission solar;
  e.PrepareSignal(solar);
  EXPECT_GE(solar.TargetPacked, 0);

  // Forty minutes of the level's reference metal rate, or 80 % of one hauler's cargo if less.
  s.unitProduction->AddReady("Unit_Hauler", 1, 1);
  e.PrepareSignal(mine);
  const double rate = e.Catalog().For(s.buildings->CommandCenterLevel())->GatherPerHour;
  EXPECT_EQ(mine.NodeAmount, static_cast<int32_t>(std::floor(std::min(rate * 40 / 60, PerHauler(1) * 0.8))));
  EXPECT_GT(mine.NodeAmount, 0);
  // The hauler now sets the walk's speed.
  EXPECT_EQ(mine.TargetPacked, e.FindSignalTarget(mine).PackedIndex());
  EXPECT_NE(mine.TargetPacked, solar.TargetPacked);
}

// The tick prepares an offered mine without ore again from the colony as it stands at that
// tick: a preparation kept from an earlier tick would leave it unreachable after haulers came.
TEST_F(SignalColonyTest, TheTickPreparesAnOreLessMineFromTheHaulersOfThatTick) {
  Exploration::ExplorationManager& e = *s.exploration;
  std::vector<std::string> mines;
  for (int i = 0; i < 2; ++i)
    mines.push_back(e.Signals()
                        .Add(Exploration::SignalNetwork::Day(s.clock->Now()), SignalKind::Mine, true, "local", {},
                             [&e](SignalMission& m) { e.PrepareSignal(m); })
                        .Id);
  const auto mine = [&e](const std::string& id) { return *e.Signals().Find(id); };
  colony.clock.Advance(1);
  colony.Tick();
  for (const std::string& id : mines) {
    EXPECT_EQ(mine(id).NodeAmount, 0) << id;
    EXPECT_EQ(mine(id).TargetPacked, -1) << id;
  }

  // Haulers loaded into a slot at home are at hand from the next tick on; both mines take
  // their ore from them and each its own cell.
  s.unitProduction->AddReady("Unit_Hauler", 1, 1);
  const std::vector<Fleets::FleetUnitRequest> one{{"Unit_Hauler", 1, 1}};
  ASSERT_EQ(s.fleetAllocation->TrySetComposition(0, one), Fleets::FleetAllocationResult::Success);
  colony.clock.Advance(1);
  colony.Tick();
  const int32_t ore = Core::SignalCatalog::NodeAmount(e.Catalog().For(s.buildings->CommandCenterLevel()), PerHauler(1));
  ASSERT_GT(ore, 0);
  for (const std::string& id : mines) {
    EXPECT_EQ(mine(id).NodeAmount, ore) << id;
    EXPECT_GE(mine(id).TargetPacked, 0) << id;
  }
  EXPECT_NE(mine(mines[0]).TargetPacked, mine(mines[1]).TargetPacked);

  // A mine with its ore keeps it when the haulers go: only a mine without ore is prepared again.
  const SignalNetworkSave prepared = e.ToSnapshot().Network;
  ASSERT_EQ(s.fleetAllocation->TrySetComposition(0, {}), Fleets::FleetAllocationResult::Success);
  s.unitProduction->TakeReady("Unit_Hauler", 1, 1);
  EXPECT_EQ(e.AvailableCargo(), 0.0);
  colony.clock.Advance(1);
  colony.Tick();
  EXPECT_EQ(e.ToSnapshot().Network.Missions, prepared.Missions);
}

// The room one slot gives the haulers follows the tonnage research the moment it is done.
TEST_F(SignalColonyTest, CargoFollowsTheTonnageResearch) {
  Exploration::ExplorationManager& e = *s.exploration;
  const ResearchDefinition* tonnage = database->GetResearch("R2_Tonnage");
  ASSERT_NE(tonnage, nullptr);
  const int32_t room = HaulersPerSlot();
  s.unitProduction->AddReady("Unit_Hauler", 1, room * 3);
  EXPECT_DOUBLE_EQ(e.AvailableCargo(), PerHauler(1) * room);

  ResearchSaveData levels;
  levels.CompletedLevels[tonnage->id] = tonnage->MaxLevel();
  s.research->LoadFromSnapshot(&levels, std::nullopt);
  const int32_t raised = HaulersPerSlot();
  ASSERT_GT(raised, room);
  EXPECT_DOUBLE_EQ(e.AvailableCargo(), PerHauler(1) * raised);
}

}  // namespace
}  // namespace QuarnHalvane::Session

namespace QuarnHalvane::Session {
namespace {

// Signal orders against the session's slots, travel and wallet. The missions are put on the
// board directly: a new colony's Command Centre is below the level that generates any.
class SignalDispatchTest : public ::testing::Test {
 protected:
  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  Testing::SessionColony colony{*database, Start};
  SessionServices& s = colony.services;
  Exploration::ExplorationManager& e = *s.exploration;

  // The new signal's id; the list may move as it grows, so signals are found again by id.
  std::string Offer(SignalKind kind) {
    Exploration::SignalNetwork network = e.Signals();
    return network
        .Add(Exploration::SignalNetwork::Day(s.clock->Now()), kind, true, "local", {},
             [this](SignalMission& m) { e.PrepareSignal(m); })
        .Id;
  }
  SignalMission& Edit(const std::string& id) { return *e.Signals().Find(id); }
  void Load(int32_t slot, std::vector<Fleets::FleetUnitRequest> units) {
    for (const Fleets::FleetUnitRequest& line : units) s.unitProduction->AddReady(line.UnitId, line.Tier, line.Count);
    ASSERT_EQ(s.fleetAllocation->TrySetComposition(slot, units), Fleets::FleetAllocationResult::Success);
  }
};

TEST_F(SignalDispatchTest, RefusalsComeInOrderAndChangeNothing) {
  Exploration::ExplorationManager unlinked(*s.clock, *s.flux);
  EXPECT_EQ(unlinked.DispatchSignal("local:signal:1", 0, SignalRoute::Safe, "r-1"), "Keşif bağlantısı hazır değil.");

  Load(0, {{"Unit_Raider", 1, 5}});
  Load(1, {{"Unit_Raider", 1, 4}, {"Unit_Hauler", 1, 1}});
  Load(2, {{"Unit_Hauler", 1, 1}});
  // A tier-1 hauler carries two and a half times the 35 Metal and 10 Ionex of a tier-1 warship:
  // two carry 225.
  Load(4, {{"Unit_Hauler", 1, 2}});
  const std::string creature = Offer(SignalKind::Creature);
  const std::string lostId = Offer(SignalKind::Solar);
  Edit(lostId).TargetPacked = -1;
  const std::string colossalId = Offer(SignalKind::Colossal);
  const std::string richId = Offer(SignalKind::Mine);
  Edit(richId).NodeAmount = 100'000;
  const std::string fullId = Offer(SignalKind::Mine);
  Edit(fullId).NodeAmount = 225;
  const std::string overId = Offer(SignalKind::Mine);
  Edit(overId).NodeAmount = 226;
  const std::string rescue = Offer(SignalKind::Rescue);
  const std::string deep = Offer(SignalKind::Deep);
  const std::string takenId = Offer(SignalKind::Solar);
  Edit(takenId).Phase = SignalPhase::Resolved;

  struct Case {
    const char* Name;
    std::string Mission;
    int32_t Slot;
    std::string RequestId;
    const char* Refusal;
  };
  const Case cases[] = {
      {"a blank request id", creature, 0, "  ", "İşlem kimliği gerekli."},
      {"a request id of 129 characters", creature, 0, std::string(129, 'r'), "İşlem kimliği gerekli."},
      {"an unknown signal", "local:signal:99", 0, "r-1", "Sinyal uygun değil."},
      {"a signal already resolved", takenId, 0, "r-1", "Sinyal uygun değil."},
      {"no target", lostId, 0, "r-1", "Erişilebilir hedef bulunamadı."},
      {"a colossal signal", colossalId, 0, "r-1", "Rally bağlantısı gerekli."},
      {"an empty slot", creature, 3, "r-1", "SlotEmpty"},
      {"no slot", creature, 7, "r-1", "InvalidSlot"},
      {"a mine above the cargo", richId, 2, "r-1", "Uygun Hauler/kargo yetersiz."},
      {"a mine one unit above the cargo", overId, 4, "r-1", "Uygun Hauler/kargo yetersiz."},
      {"a rescue without haulers", rescue, 0, "r-1", "Uygun Hauler/kargo yetersiz."},
      {"a creature fleet with a hauler", creature, 1, "r-1", "Gerçek savaş filosu gerekli."},
      {"a creature fleet of haulers", creature, 2, "r-1", "Gerçek savaş filosu gerekli."},
      {"a deep fleet with a hauler", deep, 1, "r-1", "Gerçek savaş filosu gerekli."},
  };
  e.RefreshSignals();
  const SignalNetworkSave before = e.ToSnapshot().Network;
  for (const Case& c : cases) {
    EXPECT_EQ(e.DispatchSignal(c.Mission, c.Slot, SignalRoute::Balanced, c.RequestId), c.Refusal) << c.Name;
    EXPECT_EQ(e.ToSnapshot().Network, before) << c.Name;
  }
  for (int32_t slot : {0, 1, 2, 4}) EXPECT_EQ(s.fleetAllocation->Slot(slot)->State, FleetSlotState::Allocated);

  // Ore that exactly fills the haulers is carried.
  EXPECT_EQ(e.DispatchSignal(fullId, 4, SignalRoute::Safe, "r-full"), std::nullopt);
  EXPECT_EQ(s.fleetAllocation->Slot(4)->State, FleetSlotState::Outbound);

  // A refused order keeps no request id: the same id then carries a good one, of 128 characters.
  const std::string longest(128, 'r');
  EXPECT_EQ(e.DispatchSignal(creature, 0, SignalRoute::Balanced, longest), std::nullopt);
  EXPECT_EQ(e.ToSnapshot().Network.Commands.at(longest), creature + ":0:Balanced");
}

// A mine offered before any hauler could carry its ore gets the ore at the next refresh; a mine
// is refused while the catalogue has no row for the colony's level.
TEST_F(SignalDispatchTest, AMineWaitsForHaulersAndForItsCatalogueRow) {
  const std::string mine = Offer(SignalKind::Mine);
  EXPECT_EQ(Edit(mine).NodeAmount, 0);
  EXPECT_EQ(e.DispatchSignal(mine, 0, SignalRoute::Safe, "r-1"), "Erişilebilir hedef bulunamadı.");

  Load(0, {{"Unit_Hauler", 1, 2}});
  e.RefreshSignals();
  EXPECT_GT(Edit(mine).NodeAmount, 0);
  EXPECT_GE(Edit(mine).TargetPacked, 0);

  const Core::SignalCatalog catalogue = e.Catalog();
  e.AttachNetwork(s.world->Seed(), {});
  EXPECT_EQ(e.DispatchSignal(mine, 0, SignalRoute::Safe, "r-1"), "Toplama referans kataloğu eksik.");
  e.AttachNetwork(s.world->Seed(), catalogue);
  EXPECT_EQ(e.DispatchSignal(mine, 0, SignalRoute::Safe, "r-1"), std::nullopt);
  EXPECT_EQ(Edit(mine).Phase, SignalPhase::Outbound);
}

TEST_F(SignalDispatchTest, OneRequestSendsOneFleet) {
  Load(0, {{"Unit_Raider", 1, 5}});
  Load(1, {{"Unit_Raider", 1, 5}});
  const std::string id = Offer(SignalKind::Creature);

  ASSERT_EQ(e.DispatchSignal(id, 0, SignalRoute::Dangerous, "r-1"), std::nullopt);
  const SignalMission& mission = *e.Signals().Find(id);
  EXPECT_EQ(mission.Phase, SignalPhase::Outbound);
  EXPECT_TRUE(mission.Reserved);
  EXPECT_EQ(mission.Attempts, 1);
  EXPECT_EQ(mission.Slot, 0);
  EXPECT_EQ(mission.Route, SignalRoute::Dangerous);
  EXPECT_EQ(mission.CatalogVersion, "exploration-reference-2026-09-16-v1");
  EXPECT_EQ(mission.CommandCentre, s.buildings->CommandCenterLevel());
  ASSERT_TRUE(s.fleetAllocation->Slot(0)->Travel.has_value());
  EXPECT_EQ(s.fleetAllocation->Slot(0)->State, FleetSlotState::Outbound);
  EXPECT_EQ(mission.NextAt, s.fleetAllocation->Slot(0)->Travel->ArrivesAt);
  EXPECT_GT(mission.NextAt, s.clock->Now());
  EXPECT_EQ(s.fleetAllocation->Slot(0)->Travel->TargetPacked, mission.TargetPacked);
  EXPECT_EQ(e.ToSnapshot().Network.Commands.at("r-1"), id + ":0:Dangerous");

  // The same order again succeeds without effect; the same id for another slot is refused.
  const SignalNetworkSave sent = e.ToSnapshot().Network;
  EXPECT_EQ(e.DispatchSignal(id, 0, SignalRoute::Dangerous, "r-1"), std::nullopt);
  EXPECT_EQ(e.DispatchSignal(id, 1, SignalRoute::Dangerous, "r-1"), "İşlem kimliği başka emir için kullanılmış.");
  EXPECT_EQ(e.DispatchSignal(id, 0, SignalRoute::Safe, "r-1"), "İşlem kimliği başka emir için kullanılmış.");
  EXPECT_EQ(e.ToSnapshot().Network, sent);
  EXPECT_EQ(s.fleetAllocation->Slot(1)->State, FleetSlotState::Allocated);
  // A new id for the same signal meets the signal already under way.
  EXPECT_EQ(e.DispatchSignal(id, 1, SignalRoute::Dangerous, "r-2"), "Sinyal uygun değil.");
}

TEST_F(SignalDispatchTest, AbandoningCostsFiftyVelixAndTurnsTheFleetHome) {
  Load(0, {{"Unit_Raider", 1, 5}});
  const std::string id = Offer(SignalKind::Creature);
  EXPECT_EQ(e.AbandonSignal(id), "Etkin görev bulunamadı.");
  ASSERT_EQ(e.DispatchSignal(id, 0, SignalRoute::Safe, "r-1"), std::nullopt);
  EXPECT_EQ(e.AbandonSignal("local:signal:99"), "Etkin görev bulunamadı.");

  const int64_t balance = s.wallet->Balance();
  if (balance >= 50) {
    ASSERT_TRUE(s.wallet->TrySpend(balance));
  }
  const SignalNetworkSave sent = e.ToSnapshot().Network;
  EXPECT_EQ(e.AbandonSignal(id), "InsufficientDiamond");
  EXPECT_EQ(e.ToSnapshot().Network, sent);
  EXPECT_EQ(s.fleetAllocation->Slot(0)->State, FleetSlotState::Outbound);

  s.wallet->Grant(60);
  const int64_t funded = s.wallet->Balance();
  colony.clock.Advance(5);
  EXPECT_EQ(e.AbandonSignal(id), std::nullopt);
  EXPECT_EQ(s.wallet->Balance(), funded - 50);
  const SignalMission& mission = *e.Signals().Find(id);
  EXPECT_EQ(mission.Phase, SignalPhase::Returning);
  EXPECT_FALSE(mission.Reserved);
  EXPECT_EQ(mission.Failure, "Abandoned");
  EXPECT_EQ(s.fleetAllocation->Slot(0)->State, FleetSlotState::Returning);
  EXPECT_EQ(mission.NextAt, s.fleetAllocation->Slot(0)->Travel->ArrivesAt);
  EXPECT_EQ(e.AbandonSignal(id), "Etkin görev bulunamadı.");
}

}  // namespace
}  // namespace QuarnHalvane::Session

namespace QuarnHalvane::Session {
namespace {

// The missions stepping through time in the session: arrival, stay, payment, home.
class SignalSteppingTest : public SignalDispatchTest {
 protected:
  void RunTo(int64_t time) {
    colony.clock.SetNow(time);
    colony.Tick();
  }
  double Held(const char* resource) { return s.inventory->Get(database->GetResource(resource)); }
};

TEST_F(SignalSteppingTest, ASolarSignalStaysAMinuteIsPaidOnceAndComesHomeResolved) {
  Load(0, {{"Unit_Raider", 1, 5}});
  const std::string id = Offer(SignalKind::Solar);
  ASSERT_EQ(e.DispatchSignal(id, 0, SignalRoute::Safe, "r-1"), std::nullopt);
  const int64_t arrival = Edit(id).NextAt;
  EXPECT_EQ(e.NextSignalBoundaryAfter(s.clock->Now()), arrival);
  ASSERT_FALSE(Edit(id).Package.empty());
  const auto [resource, amount] = *Edit(id).Package.begin();
  ASSERT_GT(amount, 0);

  RunTo(arrival - 1);
  EXPECT_EQ(Edit(id).Phase, SignalPhase::Outbound);
  RunTo(arrival);
  EXPECT_EQ(Edit(id).Phase, SignalPhase::Interacting);
  EXPECT_EQ(Edit(id).NextAt, arrival + 60);
  EXPECT_EQ(Edit(id).InteractionSeconds, 60);

  const double before = Held(resource.c_str());
  RunTo(arrival + 60);
  const SignalMission& paid = Edit(id);
  EXPECT_TRUE(paid.Success);
  EXPECT_EQ(paid.Phase, SignalPhase::Returning);
  EXPECT_EQ(s.fleetAllocation->Slot(0)->State, FleetSlotState::Returning);
  EXPECT_EQ(paid.NextAt, s.fleetAllocation->Slot(0)->Travel->ArrivesAt);
  EXPECT_NEAR(Held(resource.c_str()), before + static_cast<double>(amount), 1e-6);

  // Settling again, at the same time or later, pays nothing more.
  const double once = Held(resource.c_str());
  e.SettleNetwork(arrival + 60);
  EXPECT_EQ(Held(resource.c_str()), once);

  int returned = 0;
  e.SignalReturned().Subscribe([&returned](const SignalMission&) { ++returned; });
  const int64_t home = Edit(id).NextAt;
  RunTo(home);
  EXPECT_EQ(Edit(id).Phase, SignalPhase::Resolved);
  EXPECT_EQ(Edit(id).ReturnedAt, home);
  EXPECT_EQ(Edit(id).NextAt, 0);
  EXPECT_EQ(returned, 1);
  EXPECT_EQ(e.NextSignalBoundaryAfter(home), std::numeric_limits<int64_t>::max());
  RunTo(home + 3600);
  EXPECT_EQ(Held(resource.c_str()), once);
  EXPECT_EQ(returned, 1);
}

// The exploration coordinates its fleets' legs: a settle of the fleets alone (a building's
// completion, the tick's travel step) moves every other leg but leaves a signal's to the
// signal's own stepping, in a new colony as after a reload.
TEST_F(SignalSteppingTest, TheExplorationCoordinatesItsLegsAndOtherLegsSettleAsEver) {
  EXPECT_TRUE(s.fleetTravel->ExplorationHasEventCoordinator());
  Load(0, {{"Unit_Raider", 1, 5}});
  Load(1, {{"Unit_Raider", 1, 5}});
  const std::string id = Offer(SignalKind::Solar);
  ASSERT_EQ(e.DispatchSignal(id, 0, SignalRoute::Safe, "r-1"), std::nullopt);
  const int64_t arrival = Edit(id).NextAt;
  const WorldCoordinate target = WorldCoordinate::FromPacked(Edit(id).TargetPacked);
  ASSERT_EQ(s.fleetTravel->TryDispatch(1, target), Fleets::FleetTravelResult::Success);
  const int64_t plainArrival = s.fleetAllocation->Slot(1)->Travel->ArrivesAt;
  const int64_t later = std::max(arrival, plainArrival) + 30;

  Testing::SessionColony reloaded(*database, s.clock->Now(), colony.Save());
  for (SessionServices* services : {&s, &reloaded.services}) {
    SCOPED_TRACE(services == &s ? "new colony" : "reloaded");
    EXPECT_TRUE(services->fleetTravel->ExplorationHasEventCoordinator());
    services->fleetTravel->SettleUpTo(later);
    EXPECT_EQ(services->fleetAllocation->Slot(0)->State, FleetSlotState::Outbound);
    EXPECT_EQ(services->fleetAllocation->Slot(1)->State, FleetSlotState::AtTarget);
  }

  // The signal's stepping brings its fleet there at its own second and on through its stay.
  RunTo(arrival);
  EXPECT_EQ(Edit(id).Phase, SignalPhase::Interacting);
  EXPECT_EQ(Edit(id).NextAt, arrival + 60);
  EXPECT_EQ(s.fleetAllocation->Slot(0)->State, FleetSlotState::AtTarget);
  RunTo(arrival + 60);
  EXPECT_TRUE(Edit(id).Success);
  const int64_t home = Edit(id).NextAt;
  ASSERT_EQ(s.fleetAllocation->Slot(0)->Travel->ArrivesAt, home);
  s.fleetTravel->SettleUpTo(home + 60);
  EXPECT_EQ(s.fleetAllocation->Slot(0)->State, FleetSlotState::Returning);
  RunTo(home);
  EXPECT_EQ(Edit(id).Phase, SignalPhase::Resolved);
  EXPECT_EQ(Edit(id).ReturnedAt, home);
  EXPECT_NE(s.fleetAllocation->Slot(0)->State, FleetSlotState::Returning);
}

TEST_F(SignalSteppingTest, AMineStaysForItsOreAndLoadsItsMetal) {
  Load(0, {{"Unit_Hauler", 1, 2}});
  const std::string id = Offer(SignalKind::Mine);
  ASSERT_GT(Edit(id).NodeAmount, 0);
  ASSERT_EQ(e.DispatchSignal(id, 0, SignalRoute::Safe, "r-1"), std::nullopt);
  const int64_t arrival = Edit(id).NextAt;
  RunTo(arrival);
  const SignalMission& mining = Edit(id);
  ASSERT_EQ(mining.Phase, SignalPhase::Interacting);
  const double rate =
      e.Catalog().For(mining.CommandCentre)->GatherPerHour *
      s.productionSystem->ModifierService().GetMultiplier(ModifierTarget::ResourceGathering, arrival, "Metal");
  const double stay = std::ceil(mining.NodeAmount / (8 * rate) * 3600);
  EXPECT_EQ(mining.InteractionSeconds, stay);
  EXPECT_EQ(mining.NextAt, arrival + std::max<int64_t>(1, static_cast<int64_t>(stay)));

  const int32_t ore = mining.NodeAmount;
  RunTo(mining.NextAt);
  ASSERT_TRUE(s.fleetAllocation->Slot(0)->Cargo.has_value());
  EXPECT_EQ(s.fleetAllocation->Slot(0)->Cargo->Metal, ore);
  EXPECT_TRUE(Edit(id).Success);
  EXPECT_EQ(Edit(id).Phase, SignalPhase::Returning);
}

TEST_F(SignalSteppingTest, DueMissionsStepInTimeOrderTiesByOrdinalId) {
  const int64_t now = s.clock->Now();
  SignalNetworkSave& network = e.Signals().State();
  for (const char* id : {"local:signal:9", "local:signal:10", "local:signal:8"}) {
    SignalMission mission;
    mission.Id = id;
    mission.Day = Exploration::SignalNetwork::Day(now);
    mission.Phase = SignalPhase::Returning;
    mission.Success = true;
    mission.Reserved = true;
    mission.NextAt = std::string(id) == "local:signal:8" ? now - 5 : now - 2;
    network.Missions.push_back(mission);
  }
  std::vector<std::string> order;
  e.SignalReturned().Subscribe([&order](const SignalMission& m) { order.push_back(m.Id); });
  EXPECT_EQ(e.NextSignalBoundaryAfter(now - 10), now - 5);
  EXPECT_EQ(e.NextSignalBoundaryAfter(now - 5), now - 2);
  e.SettleNetwork(now);
  EXPECT_EQ(order, (std::vector<std::string>{"local:signal:8", "local:signal:10", "local:signal:9"}));
  for (const SignalMission& m : network.Missions) EXPECT_EQ(m.Phase, SignalPhase::Resolved) << m.Id;
}

TEST_F(SignalSteppingTest, ALostAttemptIsOfferedAgainUntilTheThirdFails) {
  const int64_t now = s.clock->Now();
  struct Case {
    int32_t Attempts;
    SignalPhase Expected;
    bool Reserved;
  };
  for (const Case& c : {Case{1, SignalPhase::Offered, true}, Case{2, SignalPhase::Offered, true},
                        Case{3, SignalPhase::Failed, false}}) {
    SignalNetworkSave& network = e.Signals().State();
    SignalMission mission;
    mission.Id = "local:signal:" + std::to_string(100 + c.Attempts);
    mission.Kind = SignalKind::Creature;
    mission.Day = Exploration::SignalNetwork::Day(now);
    mission.Phase = SignalPhase::Returning;
    mission.Reserved = true;
    mission.Attempts = c.Attempts;
    mission.Failure = "Savaş kaybedildi.";
    mission.NextAt = now;
    network.Missions.push_back(mission);
    e.SettleNetwork(now);
    const SignalMission& after = *e.Signals().Find(mission.Id);
    EXPECT_EQ(after.Phase, c.Expected) << c.Attempts;
    EXPECT_EQ(after.Reserved, c.Reserved) << c.Attempts;
    EXPECT_EQ(after.Attempts, c.Attempts);
    EXPECT_FALSE(after.Success);
  }

  // A fleet that is not at the target when its signal arrives fails the signal for good.
  Load(0, {{"Unit_Raider", 1, 5}});
  const std::string id = Offer(SignalKind::Creature);
  ASSERT_EQ(e.DispatchSignal(id, 0, SignalRoute::Safe, "r-9"), std::nullopt);
  s.fleetAllocation->Slot(0)->State = FleetSlotState::Returning;
  e.SettleNetwork(Edit(id).NextAt);
  EXPECT_EQ(Edit(id).Phase, SignalPhase::Failed);
  EXPECT_EQ(Edit(id).Failure, "TargetUnavailable");
  EXPECT_FALSE(Edit(id).Reserved);
}

// A configured server client and a rewound clock hold every mission where it is.
TEST_F(SignalSteppingTest, NothingStepsForAServerOrOnARewoundClock) {
  Load(0, {{"Unit_Raider", 1, 5}});
  const std::string id = Offer(SignalKind::Solar);
  ASSERT_EQ(e.DispatchSignal(id, 0, SignalRoute::Safe, "r-1"), std::nullopt);
  const int64_t arrival = Edit(id).NextAt;

  bool configured = true;
  s.serverClientConfigured = [&configured] { return configured; };
  EXPECT_EQ(e.NextSignalBoundaryAfter(s.clock->Now()), std::numeric_limits<int64_t>::max());
  const SignalNetworkSave sent = e.ToSnapshot().Network;
  e.SettleNetwork(arrival + 3600);
  EXPECT_EQ(e.ToSnapshot().Network, sent);

  configured = false;
  colony.clock.SetNow(arrival + 10);
  s.clock->MarkSeen();
  colony.clock.SetNow(arrival + 5);
  ASSERT_TRUE(s.clock->IsClockRewound());
  e.SettleNetwork(arrival + 5);
  EXPECT_EQ(Edit(id).Phase, SignalPhase::Outbound);

  colony.clock.SetNow(arrival + 10);
  e.SettleNetwork(arrival + 10);
  EXPECT_EQ(Edit(id).Phase, SignalPhase::Interacting);
}

TEST_F(SignalSteppingTest, RescuedPeopleWaitForRoom) {
  SignalMission rescue;
  rescue.Id = "local:signal:50";
  rescue.Kind = SignalKind::Rescue;
  rescue.Phase = SignalPhase::Resolved;
  rescue.Success = true;
  rescue.ReturnedAt = s.clock->Now();
  rescue.RescuePopulation = 1'000'000;
  e.Signals().State().Missions.push_back(rescue);
  e.SettleNetwork(s.clock->Now());
  e.SettleNetwork(s.clock->Now() + 1);
  EXPECT_FALSE(e.Signals().Find(rescue.Id)->PopulationDelivered);
}

// The people of a rescue join the colony once its fleet is home, when they fit, and only once;
// a rescue that failed brings no one.
TEST_F(SignalSteppingTest, RescuedPeopleJoinOnceHomeWhenTheyFitAndOnlyOnce) {
  Economy::PopulationService& population = *s.populationService;
  const int32_t capacity = population.Capacity();
  ASSERT_GT(capacity, 2);
  const int64_t now = s.clock->Now();
  const int64_t home = now + 100;
  SignalNetworkSave& network = e.Signals().State();
  SignalMission rescue;
  rescue.Id = "local:signal:60";
  rescue.Kind = SignalKind::Rescue;
  rescue.Day = Exploration::SignalNetwork::Day(now);
  rescue.Phase = SignalPhase::Returning;
  rescue.Reserved = true;
  rescue.Success = true;
  rescue.RescuePopulation = 2;
  rescue.NextAt = home;
  SignalMission lost = rescue;
  lost.Id = "local:signal:61";
  lost.Success = false;
  lost.Phase = SignalPhase::Failed;
  lost.Reserved = false;
  lost.NextAt = 0;
  lost.ReturnedAt = now - 10;
  network.Missions = {rescue, lost};
  const auto delivered = [this](const char* id) { return e.Signals().Find(id)->PopulationDelivered; };

  // On the way home there is room, and nobody is delivered yet.
  population.Restore(capacity - 2, 0, 0, 0, 0);
  e.SettleNetwork(now);
  EXPECT_FALSE(delivered("local:signal:60"));
  EXPECT_EQ(population.CurrentPopulation(), capacity - 2);

  // Home with the colony full: the people wait.
  population.Restore(capacity, 0, 0, 0, 0);
  e.SettleNetwork(home);
  ASSERT_EQ(e.Signals().Find("local:signal:60")->Phase, SignalPhase::Resolved);
  EXPECT_FALSE(delivered("local:signal:60"));
  EXPECT_EQ(population.CurrentPopulation(), capacity);

  // Room at a later settle: exactly the rescued count joins, and never again.
  population.Restore(capacity - 2, 0, 0, 0, 0);
  e.SettleNetwork(home);
  EXPECT_TRUE(delivered("local:signal:60"));
  EXPECT_EQ(population.CurrentPopulation(), capacity);
  population.Restore(capacity - 4, 0, 0, 0, 0);
  e.SettleNetwork(home + 1);
  EXPECT_EQ(population.CurrentPopulation(), capacity - 4);
  EXPECT_FALSE(delivered("local:signal:61"));
}

// A rescue flown by a hauler: a minute at the signal, paid with its people, who join at home.
TEST_F(SignalSteppingTest, ARescueFlownByAHaulerBringsItsPeopleHome) {
  Load(0, {{"Unit_Hauler", 1, 1}});
  const std::string id = Offer(SignalKind::Rescue);
  ASSERT_EQ(e.DispatchSignal(id, 0, SignalRoute::Safe, "r-1"), std::nullopt);
  const int64_t arrival = Edit(id).NextAt;
  RunTo(arrival);
  ASSERT_EQ(Edit(id).Phase, SignalPhase::Interacting);
  RunTo(arrival + 60);
  ASSERT_TRUE(Edit(id).Success);
  EXPECT_EQ(Edit(id).RescuePopulation, 2);
  EXPECT_EQ(Edit(id).Phase, SignalPhase::Returning);
  EXPECT_FALSE(Edit(id).PopulationDelivered);

  const int64_t home = Edit(id).NextAt;
  Economy::PopulationService& population = *s.populationService;
  // Room for three, since the colony grows by a fraction on the way.
  RunTo(home - 1);
  population.Restore(population.Capacity() - 3, 0, 0, 0, 0);
  RunTo(home);
  EXPECT_EQ(Edit(id).Phase, SignalPhase::Resolved);
  EXPECT_TRUE(Edit(id).PopulationDelivered);
  EXPECT_GE(population.CurrentPopulation(), population.Capacity() - 1);
}

}  // namespace
}  // namespace QuarnHalvane::Session

namespace QuarnHalvane::Session {
namespace {

// Whole signals flown offline on the fake clock, across a reload and across time away.
class SignalScenarioTest : public ::testing::Test {
 protected:
  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();

  static std::string Offer(SessionServices& s, SignalKind kind) {
    Exploration::SignalNetwork network = s.exploration->Signals();
    return network
        .Add(Exploration::SignalNetwork::Day(s.clock->Now()), kind, true, "local", {},
             [&s](SignalMission& m) { s.exploration->PrepareSignal(m); })
        .Id;
  }
  static void Load(SessionServices& s, const char* unit, int32_t count, int32_t tier = 1) {
    s.unitProduction->AddReady(unit, tier, count);
    const std::vector<Fleets::FleetUnitRequest> units{{unit, tier, count}};
    ASSERT_EQ(s.fleetAllocation->TrySetComposition(0, units), Fleets::FleetAllocationResult::Success);
  }
  static const SignalMission& Mission(SessionServices& s, const std::string& id) {
    return *s.exploration->Signals().Find(id);
  }
};

TEST_F(SignalScenarioTest, ACreatureSignalFlownByWarshipsIsFoughtAfterAReloadPaidAndResolved) {
  Testing::SessionColony first(*database, Start);
  SessionServices& s = first.services;
  const int32_t fleet =
      static_cast<int32_t>(std::floor(s.fleetAllocation->MarchCapacity() / database->GetUnit("Unit_Warship")->tonnage));
  // A veteran tier, so that the battle is won however the creature is drawn.
  Load(s, "Unit_Warship", fleet, 6);
  const std::string id = Offer(s, SignalKind::Creature);
  ASSERT_EQ(s.exploration->DispatchSignal(id, 0, SignalRoute::Safe, "scenario-1"), std::nullopt);
  const int64_t arrival = Mission(s, id).NextAt;
  first.clock.SetNow(arrival - 30);
  first.Tick();
  const GameSaveData inFlight = first.Save();
  ASSERT_EQ(Mission(s, id).Phase, SignalPhase::Outbound);

  Testing::SessionColony reloaded(*database, arrival - 30, inFlight);
  SessionServices& r = reloaded.services;
  ASSERT_EQ(Mission(r, id).Phase, SignalPhase::Outbound);
  // The order is remembered: the same request again sends nothing.
  EXPECT_EQ(r.exploration->DispatchSignal(id, 0, SignalRoute::Safe, "scenario-1"), std::nullopt);
  const int32_t mails = r.mail->Count();
  ASSERT_FALSE(Mission(r, id).Package.empty());
  const auto [resource, amount] = *Mission(r, id).Package.begin();
  const double held = r.inventory->Get(database->GetResource(resource));

  reloaded.clock.SetNow(arrival);
  reloaded.Tick();
  const SignalMission& fought = Mission(r, id);
  EXPECT_TRUE(fought.Success) << fought.Failure.value_or("");
  EXPECT_EQ(fought.Phase, SignalPhase::Returning);
  EXPECT_GT(fought.BattleSeconds, 0);
  EXPECT_EQ(r.mail->Count(), mails + 1);
  EXPECT_GE(r.inventory->Get(database->GetResource(resource)), held + static_cast<double>(amount) - 1e-6);

  const int64_t home = fought.NextAt;
  ASSERT_GT(home, arrival);
  reloaded.clock.SetNow(home);
  reloaded.Tick();
  EXPECT_EQ(Mission(r, id).Phase, SignalPhase::Resolved);
  EXPECT_EQ(Mission(r, id).ReturnedAt, home);
  EXPECT_NE(r.fleetAllocation->Slot(0)->State, FleetSlotState::Returning);
}

TEST_F(SignalScenarioTest, AMineSignalsHaulersBringTheirMetalHomeAcrossTimeAway) {
  Testing::SessionColony first(*database, Start);
  SessionServices& s = first.services;
  Load(s, "Unit_Hauler", 2);
  const std::string id = Offer(s, SignalKind::Mine);
  ASSERT_EQ(s.exploration->DispatchSignal(id, 0, SignalRoute::Safe, "scenario-2"), std::nullopt);
  const int32_t ore = Mission(s, id).NodeAmount;
  ASSERT_GT(ore, 0);
  const GameSaveData away = first.Save();

  // Back six hours later: the whole trip is stepped in order on the way.
  Testing::SessionColony back(*database, Start + 6 * 3'600, away);
  SessionServices& b = back.services;
  back.Tick();
  const SignalMission& mission = Mission(b, id);
  EXPECT_EQ(mission.Phase, SignalPhase::Resolved);
  EXPECT_TRUE(mission.Success);
  EXPECT_GT(mission.ReturnedAt, 0);
  EXPECT_LT(mission.ReturnedAt, Start + 6 * 3'600);
  const FleetSlotSaveData& slot = *b.fleetAllocation->Slot(0);
  EXPECT_TRUE(!slot.Cargo || slot.Cargo->Metal == 0) << slot.Cargo->Metal;
  EXPECT_NE(slot.State, FleetSlotState::Returning);
}

}  // namespace
}  // namespace QuarnHalvane::Session
