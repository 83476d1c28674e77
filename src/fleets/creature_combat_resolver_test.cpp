/*
 * Plays creature battles through a whole test colony, then checks the building of the creature's
 * side alone. Where the fleet can fly, a test dispatches it with TryHunt, moves the clock to its
 * arrival or later and settles; where no dispatch would send it, PlaceAt writes the arrived slot
 * directly. The outcome is then read from several places that must agree: the mission result, the
 * slot, the creature, the debris store and the mailbox. Each test builds its own HuntColony, so no
 * battle sees what another one left.
 */
#include "fleets/creature_combat_resolver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log.h"
#include "fleets/creature_fleet_factory.h"
#include "fleets/hunt_test_support.h"
#include "fleets/salvage_service.h"

namespace QuarnHalvane::Fleets {
namespace {

using Combat::CombatOutcome;
using Core::FleetSlotState;

constexpr int64_t Hour = 3600;
// Creature 7001 stands here in the test colony, so a field opened by its battle is expected at
// this cell.
const Core::WorldCoordinate Nest = Core::WorldCoordinate::At(110, 100);

// A slot standing at a target without having flown there: for fleets no dispatch would send.
void PlaceAt(HuntColony& colony, int32_t slotIndex, Core::TargetKind kind, int32_t targetId,
             std::vector<Core::FleetUnitEntry> entries) {
  Core::FleetSlotSaveData& slot = *colony.fleets->Slot(slotIndex);
  slot.Entries = std::move(entries);
  // The resolver looks for arrived fleets, so the state and the leg below must agree: at the
  // target, with an arrival that is not in the future.
  slot.State = FleetSlotState::AtTarget;
  Core::FleetTravelSaveData leg;
  leg.Kind = kind;
  leg.TargetObjectId = targetId;
  leg.TargetPacked = Nest.PackedIndex();
  // The leg began a minute ago and ends now. A settle at this moment therefore dates the battle at
  // the present time, and the start identifies the leg for the once-per-leg warning.
  leg.StartedAt = colony.clock.Clock().Now() - 60;
  leg.ArrivesAt = colony.clock.Clock().Now();
  leg.FluxSpent = 10;
  slot.Travel = leg;
}

Core::FleetUnitEntry Line(const std::string& unit, int32_t count, int32_t tier = 1) {
  Core::FleetUnitEntry line;
  line.UnitId = unit;
  line.Tier = tier;
  line.HealthyCount = count;
  return line;
}

TEST(CreatureCombatResolverTest, AWonHuntSettledAnHourLateIsDatedAtArrivalAndBringsItsLootHome) {
  HuntColony colony;
  colony.Compose(0, "Unit_Warship", 400, 3);
  ASSERT_EQ(colony.hunts->TryHunt(0, 7001), CreatureHuntResult::Success);
  const int64_t arrival = colony.ArrivesAt(0);
  // The first settle comes 3600 seconds after the arrival, with none in between. Every time
  // checked below must still be the arrival; a date taken from the clock would be an hour out.
  colony.clock.SetNow(arrival + Hour);
  colony.Settle();

  ASSERT_EQ(colony.results.size(), 1u);
  const CreatureMissionResult& result = colony.results[0];
  ASSERT_TRUE(result.IsResolved()) << *result.Error;
  EXPECT_TRUE(result.IsNormalHunt);
  EXPECT_EQ(result.ResolvedAt, arrival);
  EXPECT_EQ(result.Outcome, CombatOutcome::Victory);
  EXPECT_TRUE(result.CreatureKilled);
  // The respawn is counted from the battle, so a late settle does not keep the nest empty an hour
  // longer.
  EXPECT_EQ(colony.Creature(7001).ReadyAtTimestamp(), arrival + World::CreatureSlot::RespawnSeconds);
  // The lost warships' wreckage opened a field at the nest, from the battle's time.
  EXPECT_TRUE(result.Debris.MeetsSpawnThreshold);
  const DebrisField* field = colony.debris.Find(result.DebrisFieldId);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->Coordinate(), Nest);
  EXPECT_EQ(field->SpawnedAt(), arrival);
  EXPECT_EQ(field->RemainingMetal(), result.Debris.Metal);

  // A reference to the live slot, not a copy: the checks after the second settle read the new
  // state through it.
  const Core::FleetSlotSaveData& slot = *colony.fleets->Slot(0);
  ASSERT_TRUE(result.Reward.has_value());
  EXPECT_GT(result.Reward->Metal, 0);
  EXPECT_EQ(slot.Cargo->Metal, result.Reward->Metal);
  EXPECT_EQ(slot.Cargo->Ionex, result.Reward->Ionex);
  EXPECT_TRUE(result.FleetReturning);
  EXPECT_EQ(slot.State, FleetSlotState::Returning);
  // The way home also starts at the arrival, so the fleet loses no time to the late settle.
  EXPECT_EQ(slot.Travel->StartedAt, arrival);
  EXPECT_EQ(slot.Travel->Disposition, Core::ReturnDisposition::DepositMissionOutcome);

  ASSERT_EQ(colony.mail.Count(), 1);
  const Core::BattleReportSaveData& mail = *colony.mail.Messages()[0].Battle;
  EXPECT_EQ(colony.mail.Messages()[0].Timestamp, arrival);
  EXPECT_EQ(mail.CreatureObjectId, 7001);
  EXPECT_EQ(mail.RewardMetal, result.Reward->Metal);
  EXPECT_EQ(mail.DebrisMetal, result.Debris.Metal);
  EXPECT_TRUE(mail.DebrisSpawned);
  // The hunt's price travels on the leg from TryHunt to the report. Nothing in this test sets the
  // 10 itself.
  EXPECT_EQ(mail.FluxSpent, 10);
  EXPECT_TRUE(mail.FleetReturning);

  // Home: the survivors back in stock, the loot aboard until it is unloaded into storage.
  int32_t survivors = 0;
  // Counted before the next settle, which hands the hulls back to stock. The count is the figure
  // the stock is compared with afterwards.
  for (const Core::FleetUnitEntry& line : slot.Entries) survivors += line.HealthyCount;
  colony.clock.SetNow(slot.Travel->ArrivesAt);
  colony.Settle();
  EXPECT_EQ(slot.State, FleetSlotState::Unloading);
  EXPECT_EQ(colony.record.ReadyOf("Unit_Warship", 3), survivors);
  // The homecoming is not a second battle: there is still one result and one report.
  EXPECT_TRUE(colony.results.size() == 1u && colony.mail.Count() == 1);
}

TEST(CreatureCombatResolverTest, WhatTheBattleLeavesDecidesTheSlot) {
  struct Case {
    const char* name;
    const char* unit;
    int32_t count, tier;
    CombatOutcome outcome;
    bool killed, returning, field;
  };
  // All three fleets meet creature 7001, so only hull count and tier decide the outcome. Between
  // them the rows cover a win, a beaten fleet that still flies home, and a fleet with nothing left
  // to send.
  const Case cases[] = {
      // Few losses: the debris stays below the threshold and opens nothing.
      {"a clear win", "Unit_Warship", 900, 3, CombatOutcome::Victory, true, true, false},
      {"a defeat with survivors", "Unit_Warship", 100, 1, CombatOutcome::Defeat, false, true, true},
      {"every hull lost", "Unit_Warship", 1, 1, CombatOutcome::Defeat, false, false, false},
  };
  for (const Case& c : cases) {
    HuntColony colony;
    colony.Compose(0, c.unit, c.count, c.tier);
    ASSERT_EQ(colony.hunts->TryHunt(0, 7001), CreatureHuntResult::Success);
    colony.clock.SetNow(colony.ArrivesAt(0));
    colony.Settle();
    ASSERT_EQ(colony.results.size(), 1u) << c.name;
    const CreatureMissionResult& result = colony.results[0];
    EXPECT_EQ(result.Outcome, c.outcome) << c.name;
    EXPECT_EQ(result.CreatureKilled, c.killed) << c.name;
    EXPECT_EQ(result.FleetReturning, c.returning) << c.name;
    // An id of 0 means that no field was opened.
    EXPECT_EQ(result.DebrisFieldId != 0, c.field) << c.name;
    EXPECT_EQ(result.Reward.has_value(), c.killed) << c.name;
    // Asked one second after the battle: a killed creature is away until its respawn time, while
    // one that won still holds the nest.
    EXPECT_EQ(colony.Creature(7001).IsOccupiedAt(result.ResolvedAt + 1), !c.killed) << c.name;
    const Core::FleetSlotSaveData& slot = *colony.fleets->Slot(0);
    EXPECT_EQ(slot.State, c.returning ? FleetSlotState::Returning : FleetSlotState::Empty) << c.name;
    if (!c.returning) {
      // A total loss must also free the captain and drop the leg, or the slot would look empty and
      // still hold both.
      EXPECT_TRUE(slot.Entries.empty() && !slot.Travel && !slot.AssignedCaptainId) << c.name;
    }
    // The report is mailed even when no ship comes home to tell of it.
    EXPECT_EQ(colony.mail.Count(), 1) << c.name;
  }
}

TEST(CreatureCombatResolverTest, AWinWithoutAHullThatCanFlyClearsTheSlotAndStillKillsTheCreature) {
  HuntColony colony;
  // Hulls without speed cannot be dispatched, so the slot is placed at the nest. They win, and are
  // lost with the robots aboard, as no hull can fly them home.
  PlaceAt(colony, 0, Core::TargetKind::Creature, 7003, {Line("Unit_Anchor", 300, 3), Line("Unit_Robot", 50, 3)});
  // The placed leg arrives exactly now, so this one call fights the battle without moving the
  // clock.
  colony.resolver->Settle();
  ASSERT_EQ(colony.results.size(), 1u);
  const CreatureMissionResult& result = colony.results[0];
  ASSERT_TRUE(result.IsResolved()) << *result.Error;
  EXPECT_EQ(result.Outcome, CombatOutcome::Victory);
  EXPECT_TRUE(result.CreatureKilled);
  // Loot needs a fleet to carry it home, so this win pays none although the creature is dead.
  EXPECT_FALSE(result.Reward.has_value());
  EXPECT_FALSE(result.FleetReturning);
  const Core::FleetSlotSaveData& slot = *colony.fleets->Slot(0);
  EXPECT_EQ(slot.State, FleetSlotState::Empty);
  EXPECT_TRUE(slot.Entries.empty());
  EXPECT_FALSE(slot.Cargo.has_value());
  EXPECT_EQ(colony.mail.Count(), 1);
}

TEST(CreatureCombatResolverTest, BadDataLeavesTheSlotAsItWasAndIsLoggedOncePerLeg) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, because the lambdas below capture nothing and get the
    // colony as their argument.
    void (*arrange)(HuntColony&);
    const char* error;
  };
  const Case cases[] = {
      // A level-30 creature fights at tier 10, which the test hulls do not have.
      {"a tier the hull lacks",
       [](HuntColony& c) {
         c.world = std::make_unique<World::WorldMap>(
             1, 2, std::vector<World::MapObject>{},
             std::vector<World::CreatureSlot>{World::CreatureSlot(7001, Nest, 30, Core::CreatureVariant::Raider)});
       },
       "'Unit_Raider' has no tier 10."},
      // Authored figures the battle's validation refuses throw inside the battle library.
      {"a creature hull without health", [](HuntColony& c) { c.hulls[0]->tiers[0].health = -1; }, nullptr},
  };
  for (const Case& c : cases) {
    HuntColony colony;
    c.arrange(colony);
    PlaceAt(colony, 0, Core::TargetKind::Creature, 7001, {Line("Unit_Warship", 50, 3)});
    // A copy taken before the first attempt. A reference would follow the live slot, and the
    // comparison below would prove nothing.
    const Core::FleetSlotSaveData before = *colony.fleets->Slot(0);
    Engine::LogCapture log;
    // Three settles of the same leg: the clock moves but the leg's start does not. That gives
    // three failed results and, as the start is what the warning is remembered by, a single log
    // line.
    for (int tick = 0; tick < 3; ++tick) {
      colony.clock.Advance(1);
      colony.resolver->Settle();
    }
    ASSERT_EQ(colony.results.size(), 3u) << c.name;
    for (const CreatureMissionResult& result : colony.results) {
      ASSERT_FALSE(result.IsResolved()) << c.name;
      if (c.error) {
        EXPECT_EQ(*result.Error, c.error) << c.name;
      }
    }
    const Core::FleetSlotSaveData& slot = *colony.fleets->Slot(0);
    EXPECT_EQ(slot.State, FleetSlotState::AtTarget) << c.name;
    EXPECT_EQ(slot.Entries.size(), 1u) << c.name;
    EXPECT_EQ(slot.Entries[0].HealthyCount, before.Entries[0].HealthyCount) << c.name;
    // A battle that could not be fought leaves the creature in place, sends no mail and opens no
    // field, so a later settle can try it again.
    EXPECT_TRUE(colony.Creature(7001).IsOccupiedAt(colony.clock.Clock().Now())) << c.name;
    EXPECT_EQ(colony.mail.Count(), 0) << c.name;
    EXPECT_TRUE(colony.debris.Fields().empty()) << c.name;
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[CreatureCombatResolver]"), 1) << c.name;
  }
}

TEST(CreatureCombatResolverTest, ASignalBattleFightsItsOwnCreatureCutToTheBudget) {
  HuntColony colony;
  // A level-1 creature's 684 t buy three hulls of 228 t.
  colony.hulls[2]->tonnage = 228;
  // This creature belongs to the test and is not put on the world map. The resolver gets it by
  // pointer, as it does for a signal's battle.
  World::CreatureSlot owned(9001, Nest, 1, Core::CreatureVariant::Warship);
  PlaceAt(colony, 0, Core::TargetKind::ExplorationSignal, 55, {Line("Unit_Raider", 50, 3)});
  // A quarter of three hulls is 0.75, less than one ship. The floor of one hull per group applies,
  // so the group checked below starts with 1.
  const CreatureMissionResult result = colony.resolver->ResolveOwned(0, colony.clock.Clock().Now(), &owned, 0.25);
  ASSERT_TRUE(result.IsResolved()) << *result.Error;
  EXPECT_FALSE(result.IsNormalHunt);
  // The order of the report's sides is not relied on; the creature's side is found by its owner
  // id.
  const Combat::CombatReportSide& creature =
      result.Report.Sides[0].PlayerId == "creature:9001" ? result.Report.Sides[0] : result.Report.Sides[1];
  ASSERT_EQ(creature.Groups.size(), 1u);
  EXPECT_EQ(creature.Groups[0].StartCount, 1);
  // A hunt's resolution refuses a signal leg, and the reverse.
  EXPECT_EQ(*colony.resolver->Resolve(1, 0).Error, "No arrived fleet in that slot.");
  PlaceAt(colony, 1, Core::TargetKind::Creature, 7001, {Line("Unit_Raider", 5)});
  EXPECT_EQ(*colony.resolver->ResolveOwned(1, 0, &owned, 1).Error, "That fleet is not on a creature hunt.");
  // A refusal replaces the last result too: the battle that was fought was in slot 0, the refused
  // calls were for slot 1.
  EXPECT_EQ(colony.resolver->LastResult()->SlotIndex, 1);
}

TEST(CreatureCombatResolverTest, LootIsAddedToTheCargoAndALevelThatPaysNothingLeavesItUntouched) {
  HuntColony colony;
  Core::FleetSlotSaveData slot;
  slot.Cargo = Core::FleetCargo{.Metal = 7, .Water = 3};
  // Load works on whatever slot it is handed, so a local one outside the colony will do. It
  // returns only what was added, not the new total.
  const std::optional<Core::FleetCargo> loot = colony.resolver->Load(slot, 1);
  ASSERT_TRUE(loot.has_value());
  EXPECT_GT(loot->Metal, 0);
  EXPECT_GT(loot->Ionex, 0);
  EXPECT_EQ(slot.Cargo->Metal, 7 + loot->Metal);
  // The cargo began without ionex, so here the total equals the loot, while metal keeps its
  // earlier 7 and water its 3.
  EXPECT_EQ(slot.Cargo->Ionex, loot->Ionex);
  EXPECT_EQ(slot.Cargo->Water, 3);
  // No level pays nothing but one outside the levels: no loot, and no cargo made for it.
  Core::FleetSlotSaveData empty;
  EXPECT_FALSE(colony.resolver->Load(empty, 0).has_value());
  EXPECT_FALSE(empty.Cargo.has_value());
}

TEST(CreatureFleetFactoryTest, TheCreaturesSideIsOneGroupOfItsClassOrTheReasonItCannotBe) {
  HuntColony colony;
  const Core::GameDatabase* database = &colony.data.Database();
  std::optional<Combat::FleetSnapshot> snapshot;
  std::optional<std::string> error;
  const World::CreatureSlot raider(7001, Nest, 1, Core::CreatureVariant::Raider);
  ASSERT_TRUE(CreatureFleetFactory::TryBuild(&raider, database, snapshot, error));
  EXPECT_EQ(snapshot->OwnerId, "creature:7001");
  ASSERT_EQ(snapshot->Groups.size(), 1u);
  EXPECT_EQ(snapshot->Groups[0].UnitId, "Unit_Raider");
  // The test raider weighs 1 t, so the hull count equals the creature's tonnage: 684 at level 1.
  EXPECT_EQ(snapshot->Groups[0].Count, raider.Tonnage());
  EXPECT_EQ(snapshot->Groups[0].Health, 100);
  EXPECT_FALSE(snapshot->Robots.has_value());

  struct Case {
    const char* name;
    void (*spoil)(HuntColony&);
    const char* error;
  };
  // Each row spoils one figure of the raider hull in a colony of its own. In the second, 684 /
  // 5000 is cut to 0 hulls, which is refused rather than rounded up to one.
  const Case cases[] = {
      {"no tonnage", [](HuntColony& c) { c.hulls[0]->tonnage = 0; },
       "'Unit_Raider' has no tonnage, so a hull count cannot be derived."},
      {"too heavy", [](HuntColony& c) { c.hulls[0]->tonnage = 5000; },
       "Tonnage 684 buys no Unit_Raider at 5000 per hull."},
      {"no tier", [](HuntColony& c) { c.hulls[0]->tiers.clear(); }, "'Unit_Raider' has no tier 1."},
  };
  for (const Case& c : cases) {
    HuntColony spoilt;
    c.spoil(spoilt);
    // The snapshot still holds the success from above when the first row runs, so finding it empty
    // afterwards proves that a failure clears an earlier result.
    EXPECT_FALSE(CreatureFleetFactory::TryBuild(&raider, &spoilt.data.Database(), snapshot, error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_FALSE(snapshot.has_value()) << c.name;
  }
  // The creature is tested before the database, and each missing one has its own text.
  EXPECT_FALSE(CreatureFleetFactory::TryBuild(nullptr, database, snapshot, error));
  EXPECT_EQ(error, "No creature slot.");
  EXPECT_FALSE(CreatureFleetFactory::TryBuild(&raider, nullptr, snapshot, error));
  EXPECT_EQ(error, "No unit database, so nothing can be resolved.");
}

}  // namespace
}  // namespace QuarnHalvane::Fleets
