/*
 * These tests pin the hunt service's refusal order, its Flux spending, its search ranking and the
 * way fleets come home when their creature is gone. Each case builds a fresh HuntColony, arranges
 * slots, creatures and Flux on it, then asks the service and reads back the slot, the Flux balance
 * and the mailbox. Creatures are named by id: 7004 stands on the colony's cell, 7001 and 7003 are
 * ten cells off, and 7002 is the level 12 one. Times are offsets from FleetStart, where the clock
 * begins.
 */
#include "fleets/creature_hunt_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/argument_error.h"
#include "fleets/hunt_test_support.h"

namespace QuarnHalvane::Fleets {
namespace {

using Result = CreatureHuntResult;

// Keeps the order of the search result, so comparing the ids checks the ranking as well as the
// membership.
std::vector<int32_t> IdsOf(const std::vector<const World::CreatureSlot*>& creatures) {
  std::vector<int32_t> ids;
  for (const World::CreatureSlot* creature : creatures) ids.push_back(creature->ObjectId());
  return ids;
}

// The rows follow the order of the checks, and several break a later rule on purpose to prove
// which check speaks first. The empty slot, for example, also has only 9 Flux, yet must answer
// SlotEmpty.
TEST(CreatureHuntServiceTest, RefusalsComeInTheirOrderAndChangeNothing) {
  struct Case {
    const char* name;
    int32_t commandCentre;
    // Runs on the finished colony before the baselines are read, so whatever it spends or sends
    // does not count as a change made by the refused order.
    std::function<void(HuntColony&)> arrange;
    int32_t creature;
    Result expected;
  };
  const auto raiders = [](HuntColony& c) { c.Compose(0, "Unit_Raider", 10); };
  const Case cases[] = {
      {"the server decides hunts", 12,
       [&](HuntColony& c) {
         raiders(c);
         // Creature 9999 does not exist either, so this row passes only if the authority check
         // comes before the lookup of the creature.
         c.hunts->SetRemoteAuthority([] { return true; });
       },
       9999, Result::ServerAuthorityRequired},
      {"no such creature", 12, raiders, 9999, Result::UnknownCreature},
      {"level 12 at Command Centre 11", 11, raiders, 7002, Result::CreatureOutOfReach},
      {"level 12 at Command Centre 12", 12, raiders, 7002, Result::Success},
      {"respawning", 12,
       [&](HuntColony& c) {
         raiders(c);
         // Beaten 10 s before the start and back 2,700 s after that, the creature is absent until
         // FleetStart + 2690.
         c.Creature(7001).MarkKilled(FleetStart - 10);
       },
       7001, Result::CreatureNotPresent},
      {"another slot hunts it", 12,
       [&](HuntColony& c) {
         c.Compose(1, "Unit_Raider", 5);
         // Slot 1 has to leave first for the creature to be taken when slot 0 asks. A failing
         // ASSERT here ends only this lambda, not the test body.
         ASSERT_EQ(c.hunts->TryHunt(1, 7001), Result::Success);
         raiders(c);
       },
       7001, Result::CreatureAlreadyHunted},
      // Before any travel check: without a colony the travel check would refuse.
      {"a hauler aboard", 12,
       [](HuntColony& c) {
         c.units->AddReady("Unit_Raider", 1, 5);
         c.units->AddReady("Unit_Hauler", 1, 1);
         const std::vector<FleetUnitRequest> request{{"Unit_Raider", 1, 5}, {"Unit_Hauler", 1, 1}};
         ASSERT_EQ(c.fleets->TrySetComposition(0, request), FleetAllocationResult::Success);
         c.colony = Core::WorldCoordinate::Invalid();
       },
       7001, Result::MissionHullNotAllowed},
      {"an empty slot, with 9 Flux", 12, [](HuntColony& c) { c.SetFlux(9); }, 7001, Result::SlotEmpty},
      {"robots cannot fly", 12, [](HuntColony& c) { c.Compose(0, "Unit_Robot", 5); }, 7001, Result::NoPropulsiveHull},
      {"the creature on the colony's cell", 12, raiders, 7004, Result::CreatureIsOrigin},
      {"still loaded", 12,
       [&](HuntColony& c) {
         raiders(c);
         // The slot holds raiders as well as cargo, so it is the 5 Metal and not an empty slot
         // that causes the refusal.
         c.fleets->Slot(0)->Cargo = Core::FleetCargo{.Metal = 5};
       },
       7001, Result::FleetStillLoaded},
      {"9 Flux, everything else passing", 12,
       [&](HuntColony& c) {
         raiders(c);
         // One below the FluxCost of 10, the largest whole balance that must still be refused.
         c.SetFlux(9);
       },
       7001, Result::NotEnoughFlux},
  };
  for (const Case& c : cases) {
    HuntColony colony(c.commandCentre);
    c.arrange(colony);
    // Balance and state are read after the arrangement, because the row with two slots has already
    // paid for a hunt by then.
    const int32_t flux = colony.flux.Balance();
    const Core::FleetSlotState state = colony.fleets->Slot(0)->State;
    int changes = 0;
    colony.hunts->Changed().Subscribe([&changes] { ++changes; });
    EXPECT_EQ(colony.hunts->CanHunt(0, c.creature), c.expected) << c.name;
    // A row expected to succeed stops at the query, since TryHunt would really spend Flux and send
    // the slot, and the checks below demand that nothing moved.
    if (c.expected == Result::Success) continue;
    // The order must give the same answer as the query before it, which also shows that CanHunt
    // itself left the colony as it was.
    EXPECT_EQ(colony.hunts->TryHunt(0, c.creature), c.expected) << c.name;
    EXPECT_EQ(colony.flux.Balance(), flux) << c.name;
    EXPECT_EQ(colony.fleets->Slot(0)->State, state) << c.name;
    EXPECT_EQ(changes, 0) << c.name;
  }
}

TEST(CreatureHuntServiceTest, AHuntSpendsTenFluxAndReservesItsCreature) {
  HuntColony colony;
  colony.Compose(0, "Unit_Raider", 10);
  colony.Compose(1, "Unit_Raider", 10);
  int changes = 0;
  colony.hunts->Changed().Subscribe([&changes] { ++changes; });
  ASSERT_EQ(colony.hunts->TryHunt(0, 7001), Result::Success);
  // The colony starts with 500 Flux, and one hunt costs 10.
  EXPECT_EQ(colony.flux.Balance(), 490);
  EXPECT_EQ(changes, 1);
  const Core::FleetSlotSaveData& slot = *colony.fleets->Slot(0);
  EXPECT_EQ(slot.State, Core::FleetSlotState::Outbound);
  EXPECT_EQ(slot.Travel->Kind, Core::TargetKind::Creature);
  EXPECT_EQ(slot.Travel->TargetObjectId, 7001);
  EXPECT_EQ(slot.Travel->FluxSpent, 10);
  EXPECT_EQ(colony.hunts->HuntTargetOf(0), 7001);
  EXPECT_EQ(colony.hunts->FleetHunting(7001), 0);
  EXPECT_TRUE(colony.hunts->IsReserved(7001));
  // HuntTargetOf uses 0 for no target, and slot 1 is idle. Asking who hunts creature 0 must
  // therefore not match the idle slot.
  EXPECT_EQ(colony.hunts->FleetHunting(0), -1);
  // Two slots cannot hunt one creature; the one hunting it passes that check and meets the next.
  EXPECT_EQ(colony.hunts->CanHunt(1, 7001), Result::CreatureAlreadyHunted);
  EXPECT_EQ(colony.hunts->CanHunt(0, 7001), Result::FleetHasDeparted);
  // A travel refusal no hunt can meet is a programming error.
  EXPECT_THROW(CreatureHuntService::Translate(FleetTravelResult::InsufficientDiamond), Engine::ArgumentOutOfRangeError);
}

TEST(CreatureHuntServiceTest, SearchListsWhatIsVisibleAndPresentNearestFirst) {
  HuntColony colony;
  // 7004 stands on the colony; 7001 and 7003 are both 10 cells off, the lower id first.
  EXPECT_EQ(IdsOf(colony.hunts->Search(0)), (std::vector<int32_t>{7004, 7001, 7003, 7002}));
  // The limit cuts the list after sorting: the two nearest remain, and of the pair at equal
  // distance the lower id wins.
  EXPECT_EQ(IdsOf(colony.hunts->Search(2)), (std::vector<int32_t>{7004, 7001}));
  // The kill hides 7001 until it respawns, and Command Centre 11 hides the level 12 creature 7002,
  // so presence and visibility each remove one entry.
  colony.Creature(7001).MarkKilled(FleetStart);
  colony.SetCentreLevel(11);
  // A negative limit means no limit, just as 0 does.
  EXPECT_EQ(IdsOf(colony.hunts->Search(-1)), (std::vector<int32_t>{7004, 7003}));
  colony.colony = Core::WorldCoordinate::Invalid();
  EXPECT_TRUE(colony.hunts->Search(0).empty());
}

// The service compares the creature's return time with the start of the leg. A creature due back
// after the fleet left was beaten during the flight, so the fleet turns home; one due back at or
// before departure is still the target it was sent at.
TEST(CreatureHuntServiceTest, AFleetWhoseCreatureIsGoneTurnsHomeRefundedWithOneNotice) {
  // `killedAgo`: how long before departure the creature the fleet is sent at was last beaten; it
  // stands again 2,700 s after that.
  struct Case {
    const char* name;
    // With 3000 the creature is back at FleetStart - 300, well before departure; with 2700 it is
    // back at FleetStart exactly, the edge where the leg must still count as valid.
    int64_t killedAgo;
    std::function<void(HuntColony&)> whileFlying;
    bool gone;
  };
  const Case cases[] = {
      {"killed while the fleet flies out", 3000, [](HuntColony& c) { c.Creature(7001).MarkKilled(FleetStart + 5); },
       true},
      {"removed from the map", 3000,
       [](HuntColony& c) {
         // The new map has neither objects nor creatures, so looking up 7001 finds nothing at all.
         c.world = std::make_unique<World::WorldMap>(1, 2, std::vector<World::MapObject>{},
                                                     std::vector<World::CreatureSlot>{});
       },
       true},
      // Beaten and back before the fleet set out: the leg began after its ReadyAtTimestamp.
      {"respawned before departure", 3000, [](HuntColony&) {}, false},
      // Back at the very second the fleet set out: the leg did not begin before it.
      {"respawned at the second of departure", 2700, [](HuntColony&) {}, false},
  };
  for (const Case& c : cases) {
    HuntColony colony;
    colony.Compose(0, "Unit_Raider", 10);
    // Has to come before the order: the creature must be standing again at FleetStart or TryHunt
    // would refuse it.
    colony.Creature(7001).MarkKilled(FleetStart - c.killedAgo);
    ASSERT_EQ(colony.hunts->TryHunt(0, 7001), Result::Success) << c.name;
    c.whileFlying(colony);
    // Two seconds leave the fleet still on its way out, so the turn happens in flight and not on
    // arrival.
    colony.clock.Advance(2);
    colony.Settle();
    // The second settle must find nothing left to do; a repeated refund or notice would show in
    // the balance of 500 or the mail count of 1.
    colony.Settle();
    const Core::FleetSlotSaveData& slot = *colony.fleets->Slot(0);
    if (!c.gone) {
      EXPECT_EQ(slot.State, Core::FleetSlotState::Outbound) << c.name;
      EXPECT_EQ(colony.mail.Count(), 0) << c.name;
      continue;
    }
    EXPECT_EQ(slot.State, Core::FleetSlotState::Returning) << c.name;
    EXPECT_EQ(slot.Travel->Disposition, Core::ReturnDisposition::PreserveAllocation) << c.name;
    // The leg no longer carries the 10 Flux once they are paid back, which brings the balance from
    // 490 to 500.
    EXPECT_EQ(slot.Travel->FluxSpent, 0) << c.name;
    EXPECT_EQ(colony.flux.Balance(), 500) << c.name;
    ASSERT_EQ(colony.mail.Count(), 1) << c.name;
    const Core::MailMessageSaveData& notice = colony.mail.Messages()[0];
    // The notice bears the time of the settle that turned the fleet, not the time of the kill at
    // FleetStart + 5.
    EXPECT_EQ(notice.Timestamp, FleetStart + 2) << c.name;
    EXPECT_EQ(notice.Missing, (Core::TargetMissingSaveData{Core::TargetKind::Creature, 7001,
                                                           Core::WorldCoordinate::At(110, 100).PackedIndex(), 10}))
        << c.name;
    EXPECT_TRUE(colony.results.empty()) << c.name;
  }
}

}  // namespace
}  // namespace QuarnHalvane::Fleets
