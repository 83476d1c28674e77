/*
 * Times a large fleet's attack on a defended colony in two ways, the simulator by itself and the
 * whole resolution, so that the two figures can be compared. Both benchmarks build the same
 * fixture, which composes the attacking colony, registers an in-memory defender with it and keeps
 * copies of the arrived slot and the garrison. The battle alone reuses one setup for every round.
 * The resolved attack works on live state, so Reset has to come before each Resolve. A fixture
 * that does not come out as planned ends in a skip instead of a figure.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "colony_attacks/colony_combat_registry.h"
#include "colony_attacks/colony_defense_force.h"
#include "colony_attacks/in_memory_colony_combat_source.h"
#include "colony_attacks/pvp_combat_resolver.h"
#include "combat/combat_setup.h"
#include "combat/combat_simulator.h"
#include "combat/pvp_combat_ruleset.h"
#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/save/fleet_save_data.h"
#include "core/save/garrison_save_data.h"
#include "core/save/plunder_ledger_save_data.h"
#include "defence/colony_defense_service.h"
#include "defence/garrison_service.h"
#include "defence/recovery_protection_service.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "economy/units/unit_production_service.h"
#include "engine/log/log.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_snapshot_builder.h"
#include "fleets/fleet_unit_request.h"
#include "mail/mailbox_service.h"
#include "session/session_test_support.h"
#include "testing/shipped_game_data.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"

namespace {

using namespace QuarnHalvane;

// The moment both sides share: the attacker's colony starts here, the march arrives here, and the
// resolver and the battle alone are both given it as the time of the fight.
constexpr int64_t Start = 1'800'000'000;
constexpr int32_t RaidersAboard = 90;
// An upper limit: a building whose definition stops at level 5 is created at 5, one that goes to
// 20 is created at 8.
constexpr int32_t StructureLevel = 8;

// A late-game attack: five groups from slot 0 of a colony composed by the session's tables against
// a colony held in memory with a full garrison, its command centre, barrier and four towers, the
// reports filed into the attacker's mailbox. Each round puts the slot, the garrison, the
// structures and the day's ledger back as they were, outside the timing.
class LateGameAttack {
 public:
  explicit LateGameAttack(const Core::GameDatabase& database) : attacker(database, Start) {
    Session::SessionServices& s = attacker.services;
    const Core::WorldCoordinate home = s.playerColony;
    // Nine squares along X in the direction of 500: a home at 100 gives 109, one at 700 gives 691.
    // The colony then takes the nearest free square, so the real distance can differ.
    const Core::WorldCoordinate target = Core::WorldCoordinate::At(home.X() + (home.X() < 500 ? 9 : -9), home.Y());
    World::MapObject* colony =
        s.world->AddObject(World::MapObjectKind::Colony, s.world->NearestFreeSquare(target), "player:b");
    // -1 marks a colony that the world did not add; Ready then answers false and the benchmarks
    // skip.
    objectId = colony != nullptr ? colony->ObjectId() : -1;
    defender.emplace("player:b", objectId, &database, &attacker.clock.Clock());
    ColonyAttacks::InMemoryColonyCombatSource& d = *defender;
    Economy::BuildingManager& buildings = *d.Buildings();
    for (const auto& [kind, count] :
         std::vector<std::pair<const char*, int>>{{"CommandCenter", 1}, {"VoidBarrier", 1}, {"SentinelTower", 4}})
      for (int i = 0; i < count; ++i) {
        // A kind that the database lacks is passed over here; the battle-alone benchmark notices
        // it by its count of nine groups.
        const Core::BuildingDefinition* definition = database.GetBuilding(kind);
        if (definition == nullptr) continue;
        buildings.Create(definition, Core::GridCell{-1 - i, -1}, std::min(definition->MaxLevel(), StructureLevel),
                         Core::ConstructionState::Idle);
      }
    d.Defense()->StartNew();
    for (const char* resource : {"Metal", "Ionex", "Water", "EnergyCrystal"})
      d.Resources()->ForceAdd(database.GetResource(resource), 1'000'000);
    const std::vector<Fleets::FleetUnitRequest> garrison{
        {"Unit_Raider", 1, 40}, {"Unit_Guardian", 1, 40}, {"Unit_Warship", 1, 40}, {"Unit_Robot", 1, 60}};
    for (const Fleets::FleetUnitRequest& line : garrison) d.Units()->AddReady(line.UnitId, line.Tier, line.Count);
    // The units have to be added as ready first, so that the composition has something to draw on.
    // The result is not read here; Ready checks the captured record for its four entries instead.
    d.Garrison()->TrySetComposition(garrison);
    s.colonies->Register(&d);

    // A late-game march, set aboard as the server's world would bring it: no tonnage check.
    Core::FleetSlotSaveData& slot = *s.fleetAllocation->Slot(0);
    for (const auto& [unitId, count] : std::vector<std::pair<const char*, int32_t>>{{"Unit_Raider", RaidersAboard},
                                                                                    {"Unit_Guardian", 90},
                                                                                    {"Unit_Warship", 90},
                                                                                    {"Unit_Hauler", 40},
                                                                                    {"Unit_Salvager", 10}}) {
      // Unit and healthy count are filled in and the other fields keep their defaults. The five
      // entries add up to 90 + 90 + 90 + 40 + 10 = 320 units.
      Core::FleetUnitEntry entry;
      entry.UnitId = unitId;
      entry.HealthyCount = count;
      slot.Entries.push_back(entry);
    }
    Core::FleetTravelSaveData leg;
    leg.Kind = Core::TargetKind::Colony;
    leg.TargetObjectId = objectId;
    leg.TargetOwnerId = "player:b";
    leg.TargetPacked = colony != nullptr ? colony->Coordinate().PackedIndex() : -1;
    leg.StartedAt = Start - 600;
    leg.ArrivesAt = Start;
    leg.FluxSpent = 10;
    slot.Travel = leg;
    slot.State = Core::FleetSlotState::AtTarget;
    // Copied after the units, the travel and the state are all set, because Reset writes this copy
    // over the whole slot; a field set later would be lost on the first Reset.
    arrivedSlot = slot;
    garrisonRecord = d.Garrison()->Capture();
  }

  // Whether the slot holds five groups and the colony is defended by its garrison and six structures.
  bool Ready() const { return objectId >= 0 && arrivedSlot.Entries.size() == 5 && garrisonRecord.Entries.size() == 4; }

  void Reset() {
    Session::SessionServices& s = attacker.services;
    *s.fleetAllocation->Slot(0) = arrivedSlot;
    defender->Garrison()->LoadFrom(&garrisonRecord, defender->Captains());
    Defence::ColonyDefenseService& defense = *defender->Defense();
    // The maxima are read from the service, so a change of StructureLevel needs no change here.
    defense.SetCommandCentreHealth(defense.CommandCentreMaxHealth());
    defense.SetBarrierHealth(defense.BarrierMaxHealth());
    for (int32_t i = 0; i < Defence::ColonyDefenseService::TowerCount; ++i)
      defense.SetTowerHealth(i, defense.TowerMaxHealth(i));
    // Recovery and the ledger start empty again, so that nothing one round recorded there carries
    // over into the next.
    defender->Recovery()->StartNew();
    s.plunderLedger->Entries.clear();
    if (freshMailbox) s.mail->StartNew();
  }

  // A full mailbox drops its oldest read message for each report: the mailbox's cost, measured
  // apart.
  bool freshMailbox = true;

  // Slot 0 is the one the constructor loads and Reset restores. The result comes back by
  // reference, so a caller that wants to keep it past the next call should copy it.
  const ColonyAttacks::PvpResolutionResult& Resolve() { return attacker.services.pvpCombat->Resolve(0, Start); }

  // The same two fleets the resolver builds, for the battle alone.
  Combat::CombatSetup Battle() const {
    // A side that cannot be built is left empty in the setup and the error text is dropped, so
    // callers test Attacker and Defender before they use them.
    Combat::CombatSetup setup;
    const Session::SessionServices& s = attacker.services;
    Core::ActiveFleetSaveData fleet;
    for (const Core::FleetUnitEntry& entry : arrivedSlot.Entries)
      fleet.Entries.push_back({entry.UnitId, entry.Tier, entry.HealthyCount});
    std::optional<std::string> error;
    Fleets::FleetSnapshotBuilder(s.database, &s.productionSystem->ModifierService(), s.captains.get(), false)
        .TryBuild(&fleet, "player:local", Start, setup.Attacker, error);
    ColonyAttacks::ColonyDefenseForce::TryBuild(&*defender, s.database, Start, setup.Defender, error);
    setup.Mode = Combat::CombatMode::Pvp;
    setup.Ruleset = &Combat::PvpCombatRuleset::Instance();
    // Attacker, defender and the value of Start, written out by hand: a change of Start has to be
    // made here too.
    setup.ReportId = "player:local:player:b:1800000000";
    setup.Timestamp = Start;
    return setup;
  }

  // Builds a whole setup just to count, so it belongs outside the timed loop. A defender that was
  // not built counts as 0.
  size_t DefenderGroups() const {
    const Combat::CombatSetup setup = Battle();
    return setup.Defender ? setup.Defender->Groups.size() : 0;
  }

  // Declared before the defender, which holds a pointer to this colony's clock: members are
  // destroyed in reverse order, so the clock outlives its user.
  Testing::SessionColony attacker;
  std::optional<ColonyAttacks::InMemoryColonyCombatSource> defender;

 private:
  int32_t objectId = -1;
  Core::FleetSlotSaveData arrivedSlot;
  Core::GarrisonSaveData garrisonRecord;
};

void BM_LateGameColonyBattleAlone(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  LateGameAttack attack(*database);
  const Combat::CombatSetup setup = attack.Battle();
  // Nine is three garrison groups plus 1 + 1 + 4 structures, although the garrison record itself
  // has four entries.
  if (!attack.Ready() || !setup.Attacker || attack.DefenderGroups() != 9) {
    state.SkipWithError("the attack is not five groups against a garrison of three and six structures");
    return;
  }
  // An untimed run that supplies the counters below.
  const Combat::CombatReport check = Combat::CombatSimulator::Run(setup);
  for (auto _ : state) {
    Combat::CombatReport report = Combat::CombatSimulator::Run(setup);
    benchmark::DoNotOptimize(report);
  }
  state.counters["turns"] = check.TurnCount;
  state.counters["attacker_outcome"] = static_cast<double>(check.Outcome);
}
BENCHMARK(BM_LateGameColonyBattleAlone);

// The goal: within 1.2 times the battle alone above.
void BM_LateGameColonyAttackResolved(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  LateGameAttack attack(*database);
  // Has to be set before the first Reset, which reads it. With argument 1 the mailbox is left
  // alone and the reports of earlier rounds stay in it.
  attack.freshMailbox = state.range(0) == 0;
  attack.Reset();
  // A trial attack that proves the fixture is fought at all; it is copied because the loop
  // resolves again.
  const ColonyAttacks::PvpResolutionResult check = attack.Resolve();
  if (!attack.Ready() || !check.IsResolved() || !check.Report || check.NoActiveDefenders) {
    state.SkipWithError(check.Error ? check.Error->c_str() : "the attack was not fought");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    attack.Reset();
    state.ResumeTiming();
    // Bound by reference, so that no copy of the report is timed.
    const ColonyAttacks::PvpResolutionResult& result = attack.Resolve();
    benchmark::DoNotOptimize(result);
  }
}
// Argument 0: an empty mailbox; 1: the mailbox full of its 200 messages.
BENCHMARK(BM_LateGameColonyAttackResolved)->Arg(0)->Arg(1);

}  // namespace
