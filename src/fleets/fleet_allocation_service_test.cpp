/*
 * Exercises the allocation service against a small colony with real pools, a roster and a captain
 * allocation service. Refusals are driven by tables whose rows often break two rules at once, so
 * the expected answer also fixes the order of the checks. Successful edits are judged by the slot,
 * by the ready and damaged pools and by the number of Changed events. Some tests write slot fields
 * directly through Slot to reach states that the edits do not produce, such as a fleet that is
 * away or carries cargo.
 */
#include "fleets/fleet_allocation_service.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/argument_error.h"
#include "fleets/fleets_test_support.h"

namespace QuarnHalvane::Fleets {
namespace {

using Core::FleetSlotState;
using Result = FleetAllocationResult;

// A duty elsewhere that holds one captain.
class FakeDuty final : public Captains::ICaptainAllocationSource {
 public:
  FakeDuty(Captains::CaptainOwnerKind kind, std::string captain) : kind(kind), captain(std::move(captain)) {}
  Captains::CaptainOwnerKind OwnerKind() const override { return kind; }
  // Leaves the owner untouched on a miss.
  bool TryFindHolder(std::string_view id, std::string& owner) const override {
    if (id != captain) return false;
    owner = "elsewhere";
    return true;
  }

 private:
  Captains::CaptainOwnerKind kind;
  std::string captain;
};

// What an edit could have changed: the slot, the pools and how often Changed was raised.
struct Observed {
  Core::FleetSlotSaveData slot;
  int32_t ready = 0;
  int32_t damaged = 0;
  int32_t changes = 0;
};

// The counter starts at 0 for each test and grows with each Changed event of the shared colony.
// Tests that build a FleetColony of their own do not feed it.
class FleetAllocationServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    colony.fleets->Changed().Subscribe([this] { ++changes; });
  }
  // Copies the slot by value, so a later edit cannot alter the earlier observation. For an index
  // outside the slots it keeps a default slot, which lets refused indexes go through the same
  // comparison.
  Observed Observe(int32_t slot, const char* unit = "Unit_Raider") {
    Observed now;
    if (const Core::FleetSlotSaveData* live = colony.fleets->Slot(slot)) now.slot = *live;
    now.ready = colony.units->ReadyOf(unit, 1);
    now.damaged = colony.units->DamagedOf(unit, 1);
    now.changes = changes;
    return now;
  }
  // Entries are compared by number only; hulls of the observed unit that moved to or from the
  // colony show up in the ready and damaged figures.
  static void ExpectSame(const Observed& before, const Observed& after) {
    EXPECT_EQ(after.slot.State, before.slot.State);
    EXPECT_EQ(after.slot.Entries.size(), before.slot.Entries.size());
    EXPECT_EQ(after.slot.AssignedCaptainId, before.slot.AssignedCaptainId);
    EXPECT_EQ(after.ready, before.ready);
    EXPECT_EQ(after.damaged, before.damaged);
    EXPECT_EQ(after.changes, before.changes);
  }

  FleetColony colony;
  int32_t changes = 0;
};

// Every row gets a fresh colony with 40 raiders and 500 guardians ready, so no row depends on the
// one before it.
TEST_F(FleetAllocationServiceTest, CompositionRefusalsComeInCheckOrderAndChangeNothing) {
  constexpr int32_t Max = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* name;
    int32_t slot;
    // Set on slot 0 before the request.
    std::optional<FleetSlotState> state;
    bool cargo;
    std::vector<FleetUnitRequest> request;
    Result expected;
  };
  // The rows that break two rules show which check answers first. An Outbound slot with cargo
  // gives FleetStillLoaded, an unknown unit with a count of -1 gives InvalidQuantity, and the sum
  // past 32 bits is refused before anyone asks whether that many hulls are ready. Counts of 2 and
  // -1 would add up to 1, yet the negative line is refused on its own. The last row weighs 500
  // times 2 t plus 1 t, or 1,001 t against 1,000 t.
  const std::vector<Case> cases = {
      {"below the slots", -1, {}, false, {{"Unit_Raider", 1, 1}}, Result::InvalidSlot},
      {"past the slots", 5, {}, false, {{"Unit_Raider", 1, 1}}, Result::InvalidSlot},
      {"cargo aboard comes before departure", 0, FleetSlotState::Outbound, true, {}, Result::FleetStillLoaded},
      {"unloading with cargo", 0, FleetSlotState::Unloading, true, {}, Result::FleetStillLoaded},
      {"away", 0, FleetSlotState::AtTarget, false, {{"Unit_Raider", 1, 1}}, Result::FleetHasDeparted},
      {"handed to the shared world", 0, FleetSlotState::SharedWorld, false, {}, Result::FleetHasDeparted},
      {"a count of -1", 0, {}, false, {{"Unit_Raider", 1, 2}, {"Unit_Raider", 1, -1}}, Result::InvalidQuantity},
      {"the count before the unit", 0, {}, false, {{"Unit_Nobody", 1, -1}}, Result::InvalidQuantity},
      {"an unknown unit", 0, {}, false, {{"Unit_Nobody", 1, 1}}, Result::UnknownUnit},
      {"tier 0", 0, {}, false, {{"Unit_Raider", 0, 1}}, Result::InvalidTier},
      {"a tier past the unit's", 0, {}, false, {{"Unit_Raider", 4, 1}}, Result::InvalidTier},
      {"a sum past 32 bits", 0, {}, false, {{"Unit_Raider", 1, Max}, {"Unit_Raider", 1, 1}}, Result::InvalidQuantity},
      {"more than is ready", 0, {}, false, {{"Unit_Raider", 1, 41}}, Result::NotEnoughReady},
      // Tier 1 raiders weigh 1 t and a level-1 march carries 1,000 t.
      {"one hull over the capacity",
       0,
       {},
       false,
       {{"Unit_Guardian", 1, 500}, {"Unit_Raider", 1, 1}},
       Result::ExceedsMarchCapacity},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FleetColony fresh;
    fresh.units->AddReady("Unit_Raider", 1, 40);
    fresh.units->AddReady("Unit_Guardian", 1, 500);
    int32_t raised = 0;
    fresh.fleets->Changed().Subscribe([&raised] { ++raised; });
    // Slot 0 is watched even in the rows that address slot -1 or 5, so an edit that landed there
    // by mistake would be seen.
    Core::FleetSlotSaveData& slot = *fresh.fleets->Slot(0);
    if (c.state) slot.State = *c.state;
    if (c.cargo) slot.Cargo = Core::FleetCargo{5, 0, 0, 0};
    EXPECT_EQ(fresh.fleets->TrySetComposition(c.slot, c.request), c.expected);
    EXPECT_TRUE(slot.Entries.empty());
    EXPECT_EQ(fresh.units->ReadyOf("Unit_Raider", 1), 40);
    // The full pools show that a late refusal, such as the one for capacity, comes before any hull
    // is taken.
    EXPECT_EQ(fresh.units->ReadyOf("Unit_Guardian", 1), 500);
    EXPECT_EQ(raised, 0);
  }
}

// Pins the boundary: 500 guardians of 2 t weigh exactly 1,000 t, and only a load above the
// capacity is refused.
TEST_F(FleetAllocationServiceTest, ExactlyTheCapacityIsAccepted) {
  colony.units->AddReady("Unit_Guardian", 1, 500);
  std::vector<FleetUnitRequest> full{{"Unit_Guardian", 1, 500}};
  EXPECT_DOUBLE_EQ(colony.fleets->MarchCapacity(), 1000);
  EXPECT_EQ(colony.fleets->TrySetComposition(0, full), Result::Success);
  EXPECT_DOUBLE_EQ(colony.fleets->TonnageOf(0), 1000);
  EXPECT_EQ(colony.units->ReadyOf("Unit_Guardian", 1), 0);
}

// Covers the merging in Normalise. The guardian line of 0 is dropped and does not claim the first
// place, and the unknown unit passes because its count is 0.
TEST_F(FleetAllocationServiceTest, ZeroLinesAreDroppedAndRepeatedLinesMergeWhereTheyFirstStood) {
  colony.units->AddReady("Unit_Raider", 1, 10);
  colony.units->AddReady("Unit_Raider", 2, 10);
  colony.units->AddReady("Unit_Guardian", 1, 10);
  std::vector<FleetUnitRequest> request{{"Unit_Guardian", 1, 0}, {"Unit_Raider", 1, 3}, {"Unit_Guardian", 1, 2},
                                        {"Unit_Raider", 2, 1},   {"Unit_Nobody", 1, 0}, {"Unit_Raider", 1, 4}};
  ASSERT_EQ(colony.fleets->TrySetComposition(1, request), Result::Success);
  const Core::FleetSlotSaveData& slot = *colony.fleets->Slot(1);
  // Six lines become three entries: raiders of tier 1 with 3 + 4 = 7, then the 2 guardians, then
  // the single raider of tier 2. Tiers of one unit stay apart.
  ASSERT_EQ(slot.Entries.size(), 3u);
  EXPECT_EQ(*slot.Entries[0].UnitId, "Unit_Raider");
  EXPECT_EQ(slot.Entries[0].Tier, 1);
  EXPECT_EQ(slot.Entries[0].HealthyCount, 7);
  EXPECT_EQ(*slot.Entries[1].UnitId, "Unit_Guardian");
  EXPECT_EQ(slot.Entries[1].HealthyCount, 2);
  EXPECT_EQ(slot.Entries[2].Tier, 2);
  EXPECT_EQ(slot.State, FleetSlotState::Allocated);
  // 10 ready less the 7 taken.
  EXPECT_EQ(colony.units->ReadyOf("Unit_Raider", 1), 3);
  // One event for the whole edit, however many lines it had.
  EXPECT_EQ(changes, 1);
}

// Shows that a new composition may reuse what the slot already holds.
TEST_F(FleetAllocationServiceTest, RecomposingCountsTheHullsAboardAndSendsTheDamagedToRepair) {
  // The slot is filled by hand, so these hulls never came out of the ready pool. The tier is left
  // at its default, which has to be 1 for the request below to match.
  Core::FleetSlotSaveData& slot = *colony.fleets->Slot(2);
  slot.State = FleetSlotState::Allocated;
  slot.Entries.resize(1);
  slot.Entries[0].UnitId = "Unit_Raider";
  slot.Entries[0].HealthyCount = 10;
  slot.Entries[0].DamagedCount = 2;
  // With the 10 healthy hulls aboard, 2 ready ones make exactly the 12 requested; the 2 damaged
  // hulls do not count towards them.
  colony.units->AddReady("Unit_Raider", 1, 2);
  std::vector<FleetUnitRequest> twelve{{"Unit_Raider", 1, 12}};
  ASSERT_EQ(colony.fleets->TrySetComposition(2, twelve), Result::Success);
  ASSERT_EQ(slot.Entries.size(), 1u);
  EXPECT_EQ(slot.Entries[0].HealthyCount, 12);
  EXPECT_EQ(slot.Entries[0].DamagedCount, 0);
  EXPECT_EQ(colony.units->ReadyOf("Unit_Raider", 1), 0);
  // The damaged pair left the slot for the damaged pool instead of staying in the new entry.
  EXPECT_EQ(colony.units->DamagedOf("Unit_Raider", 1), 2);
  // Thirteen is one more than the slot and the colony hold together.
  std::vector<FleetUnitRequest> thirteen{{"Unit_Raider", 1, 13}};
  const Observed before = Observe(2);
  // Now 12 are aboard and none is ready, so 13 is refused, and the 12 must still be aboard
  // afterwards.
  EXPECT_EQ(colony.fleets->TrySetComposition(2, thirteen), Result::NotEnoughReady);
  ExpectSame(before, Observe(2));
}

// An empty request is valid and sends the units home. What remains of the slot depends on the
// captain alone.
TEST_F(FleetAllocationServiceTest, AnEmptyCompositionKeepsTheCaptainOrEmptiesTheSlot) {
  for (bool captain : {true, false}) {
    SCOPED_TRACE(captain ? "with a captain" : "without");
    FleetColony fresh;
    fresh.Compose(0, "Unit_Raider", 5);
    if (captain) {
      ASSERT_EQ(fresh.fleets->TryAssignCaptain(0, "CAP_A"), Result::Success);
    }
    EXPECT_EQ(fresh.fleets->TrySetComposition(0, {}), Result::Success);
    const Core::FleetSlotSaveData& slot = *fresh.fleets->Slot(0);
    EXPECT_TRUE(slot.Entries.empty());
    EXPECT_EQ(slot.State, captain ? FleetSlotState::Allocated : FleetSlotState::Empty);
    EXPECT_EQ(slot.AssignedCaptainId.has_value(), captain);
    EXPECT_EQ(fresh.units->ReadyOf("Unit_Raider", 1), 5);
  }
}

// The rows share one colony, in which CAP_A sits on slot 1 and CAP_B is held by another duty. Slot
// 3 starts empty and takes most of the refusals.
TEST_F(FleetAllocationServiceTest, CaptainRefusalsInCheckOrder) {
  FakeDuty exploration(Captains::CaptainOwnerKind::Exploration, "CAP_B");
  struct Case {
    const char* name;
    int32_t slot;
    std::optional<FleetSlotState> state;
    const char* captain;
    Result expected;
  };
  // Unloading refuses even an empty id, so a captain cannot be taken off in that state. The last
  // row succeeds because the captain's present holder is the very slot that asks.
  const std::vector<Case> cases = {
      {"below the slots", -1, {}, "CAP_A", Result::InvalidSlot},
      {"unloading, even to clear", 3, FleetSlotState::Unloading, "", Result::FleetStillLoaded},
      {"away", 3, FleetSlotState::Returning, "CAP_A", Result::FleetHasDeparted},
      {"not owned", 3, {}, "CAP_Z", Result::UnknownCaptain},
      {"owned, not on the active roster", 3, {}, "CAP_C", Result::CaptainNotOnRoster},
      {"on another slot", 3, {}, "CAP_A", Result::CaptainAlreadyAllocated},
      {"in exploration", 3, {}, "CAP_B", Result::CaptainAlreadyAllocated},
      {"already on this slot", 1, {}, "CAP_A", Result::Success},
  };
  colony.allocations.AddSource(&exploration);
  colony.Compose(1, "Unit_Raider", 1);
  ASSERT_EQ(colony.fleets->TryAssignCaptain(1, "CAP_A"), Result::Success);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Core::FleetSlotSaveData* slot = colony.fleets->Slot(c.slot);
    // The state is remembered and put back below; otherwise a forced Returning would answer for
    // every later row on slot 3.
    const FleetSlotState was = slot ? slot->State : FleetSlotState::Empty;
    if (slot && c.state) slot->State = *c.state;
    const Observed before = Observe(c.slot);
    EXPECT_EQ(colony.fleets->TryAssignCaptain(c.slot, c.captain), c.expected);
    // The successful row is left out because assigning the same captain again still raises
    // Changed.
    if (c.expected != Result::Success) ExpectSame(before, Observe(c.slot));
    if (slot) slot->State = was;
  }
  EXPECT_EQ(colony.fleets->Slot(3)->AssignedCaptainId, std::nullopt);
  EXPECT_EQ(colony.fleets->Slot(1)->AssignedCaptainId, "CAP_A");
}

// Follows the slot's state as its captain comes and goes, first without units and then with them.
TEST_F(FleetAllocationServiceTest, ACaptainAloneAllocatesAndClearingEmptiesOnlyASlotWithoutUnits) {
  EXPECT_EQ(colony.fleets->TryAssignCaptain(4, "CAP_B"), Result::Success);
  EXPECT_EQ(colony.fleets->Slot(4)->State, FleetSlotState::Allocated);
  std::string owner;
  EXPECT_TRUE(colony.fleets->TryFindHolder("CAP_B", owner));
  EXPECT_EQ(owner, "4");
  // The allocation service reaches the same answer by asking the fleet service as one of its
  // sources.
  EXPECT_EQ(colony.allocations.Find("CAP_B"), (Captains::CaptainAllocation{Captains::CaptainOwnerKind::Fleet, "4"}));
  EXPECT_EQ(colony.fleets->TryAssignCaptain(4, ""), Result::Success);
  EXPECT_EQ(colony.fleets->Slot(4)->State, FleetSlotState::Empty);
  EXPECT_FALSE(colony.fleets->TryFindHolder("CAP_B", owner));
  // The string held "4" from the earlier hit, so this shows that a miss clears it.
  EXPECT_TRUE(owner.empty());

  colony.Compose(0, "Unit_Raider", 2);
  ASSERT_EQ(colony.fleets->TryAssignCaptain(0, "CAP_A"), Result::Success);
  EXPECT_EQ(colony.fleets->TryAssignCaptain(0, ""), Result::Success);
  EXPECT_EQ(colony.fleets->Slot(0)->State, FleetSlotState::Allocated);
  // Assigning and clearing on slot 4 make two events; composing, assigning and clearing on slot 0
  // make three more.
  EXPECT_EQ(changes, 5);
}

// Blocks the release in one way at a time, then lifts each obstacle and checks where everything
// went.
TEST_F(FleetAllocationServiceTest, ReleaseRefusalsAndWhatItGivesBack) {
  EXPECT_EQ(colony.fleets->TryRelease(5), Result::InvalidSlot);
  EXPECT_EQ(colony.fleets->TryRelease(0), Result::SlotEmpty);
  colony.Compose(0, "Unit_Raider", 6);
  // Set directly, because a composition only ever takes healthy hulls.
  colony.fleets->Slot(0)->Entries[0].DamagedCount = 3;
  ASSERT_EQ(colony.fleets->TryAssignCaptain(0, "CAP_A"), Result::Success);

  // A single unit of cargo is enough, and the slot is still Allocated here, so the cargo alone
  // causes the refusal.
  colony.fleets->Slot(0)->Cargo = Core::FleetCargo{0, 0, 1, 0};
  EXPECT_EQ(colony.fleets->TryRelease(0), Result::FleetStillLoaded);
  // The cargo record stays present but totals 0, which counts as unloaded; the next refusal
  // therefore comes from the state.
  colony.fleets->Slot(0)->Cargo = Core::FleetCargo{};
  colony.fleets->Slot(0)->State = FleetSlotState::Outbound;
  EXPECT_EQ(colony.fleets->TryRelease(0), Result::FleetHasDeparted);
  colony.fleets->Slot(0)->State = FleetSlotState::Allocated;

  EXPECT_EQ(colony.fleets->TryRelease(0), Result::Success);
  const Core::FleetSlotSaveData& slot = *colony.fleets->Slot(0);
  EXPECT_EQ(slot.State, FleetSlotState::Empty);
  EXPECT_TRUE(slot.Entries.empty());
  EXPECT_FALSE(slot.AssignedCaptainId);
  // The 6 healthy hulls return to the ready pool and the 3 damaged ones to the damaged pool.
  EXPECT_EQ(colony.units->ReadyOf("Unit_Raider", 1), 6);
  EXPECT_EQ(colony.units->DamagedOf("Unit_Raider", 1), 3);
  EXPECT_TRUE(colony.allocations.IsFree("CAP_A"));
}

TEST_F(FleetAllocationServiceTest, MarchCapacityByCommandCentreAndResearch) {
  struct Case {
    int32_t level;
    double bonus;
    double capacity;
  };
  // Level 0 carries as much as level 1. At level 3 a bonus of 0.05 turns 1,340 into 1,407, while
  // 0.5 at level 1 lifts 1,000 only to 1,100 and a negative bonus takes nothing away.
  for (const Case& c : {Case{0, 0, 1000}, Case{1, 0, 1000}, Case{3, 0, 1340}, Case{3, 0.05, 1407}, Case{1, 0.5, 1100},
                        Case{1, -0.2, 1000}}) {
    SCOPED_TRACE(c.level);
    colony.SetCentreLevel(c.level);
    colony.researchBonus = c.bonus;
    EXPECT_DOUBLE_EQ(colony.fleets->MarchCapacity(), c.capacity);
  }
  FleetColony noResearch;
  // Built without the research callback; the capacity must then be computed without calling the
  // empty function.
  FleetAllocationService plain(&noResearch.data.Database(), noResearch.units.get(), &noResearch.manager,
                               &noResearch.allocations);
  EXPECT_DOUBLE_EQ(plain.MarchCapacity(), 1000);
}

// The guardians weigh (2 + 3) times 2 t, damaged ones included, the robots 4 times 1 t, and the 50
// hulls of the unknown unit nothing, which makes 14 t.
TEST_F(FleetAllocationServiceTest, TonnageCountsEveryHullOfKnownUnits) {
  std::vector<Core::FleetUnitEntry> lines(3);
  lines[0].UnitId = "Unit_Guardian";
  lines[0].HealthyCount = 2;
  lines[0].DamagedCount = 3;
  lines[1].UnitId = "Unit_Nobody";
  lines[1].HealthyCount = 50;
  lines[2].UnitId = "Unit_Robot";
  lines[2].HealthyCount = 4;
  EXPECT_DOUBLE_EQ(colony.fleets->TonnageOf(lines), 14);
  EXPECT_DOUBLE_EQ(colony.fleets->TonnageOf(-1), 0);
  EXPECT_DOUBLE_EQ(colony.fleets->TonnageOf(5), 0);
  EXPECT_EQ(colony.fleets->Slot(-1), nullptr);
  EXPECT_EQ(colony.fleets->Slot(5), nullptr);
}

// Three saved slots must gain two empty ones, and seven must lose the last two.
TEST_F(FleetAllocationServiceTest, LoadingFitsTheSavedSlotsToFiveAndSharesThem) {
  for (size_t saved : {size_t{3}, size_t{7}}) {
    SCOPED_TRACE(saved);
    Core::FleetSaveData record;
    record.Slots.resize(saved);
    for (size_t i = 0; i < saved; ++i) {
      // The same wrong number in every slot, so that the renumbering by position becomes visible.
      record.Slots[i].SlotIndex = 9;
      record.Slots[i].State = FleetSlotState::Allocated;
      record.Slots[i].AssignedCaptainId = "CAP_" + std::to_string(i);
    }
    colony.fleets->LoadFrom(&record, &colony.roster);
    ASSERT_EQ(record.Slots.size(), 5u);
    for (int32_t i = 0; i < 5; ++i) {
      // Compares addresses: the service works on the record's own slots and not on copies.
      EXPECT_EQ(colony.fleets->Slot(i), &record.Slots[static_cast<size_t>(i)]);
      EXPECT_EQ(record.Slots[static_cast<size_t>(i)].SlotIndex, i);
      const bool kept = static_cast<size_t>(i) < saved;
      EXPECT_EQ(record.Slots[static_cast<size_t>(i)].State, kept ? FleetSlotState::Allocated : FleetSlotState::Empty);
    }
    std::string owner;
    // With seven saved slots this captain sat in the sixth, which was dropped; with three there
    // never was one.
    EXPECT_EQ(colony.fleets->TryFindHolder("CAP_5", owner), false);
  }
  EXPECT_EQ(changes, 0);
}

// Both services are loaded from the same record, and the edits are then read back from that record
// directly.
TEST_F(FleetAllocationServiceTest, AnEditAfterALoadIsInTheRecordItWasLoadedFrom) {
  Core::FleetSaveData record;
  Core::CaptainRosterSaveData roster = colony.roster;
  // The passed roster differs from the colony's in its active list alone, so the refusal of CAP_A
  // proves that the new roster is the one consulted.
  roster.ActiveRoster = {"CAP_C"};
  colony.units->LoadFrom(&record, nullptr);
  colony.fleets->LoadFrom(&record, &roster);
  colony.Compose(2, "Unit_Raider", 4);
  EXPECT_EQ(colony.fleets->TryAssignCaptain(2, "CAP_A"), Result::CaptainNotOnRoster);
  EXPECT_EQ(colony.fleets->TryAssignCaptain(2, "CAP_C"), Result::Success);
  EXPECT_EQ(record.Slots[2].Entries.size(), 1u);
  EXPECT_EQ(record.Slots[2].AssignedCaptainId, "CAP_C");
  EXPECT_EQ(&colony.fleets->Roster(), &roster);

  // Without a record or roster: five empty slots of its own and nobody to assign.
  colony.fleets->LoadFrom(nullptr, nullptr);
  EXPECT_EQ(colony.fleets->Slots().size(), 5u);
  for (const Core::FleetSlotSaveData& slot : colony.fleets->Slots()) EXPECT_EQ(slot.State, FleetSlotState::Empty);
  // UnknownCaptain and not CaptainNotOnRoster, since the service's own roster has no owned
  // captains at all.
  EXPECT_EQ(colony.fleets->TryAssignCaptain(0, "CAP_C"), Result::UnknownCaptain);
  // Letting go of a record leaves its contents as the last edit left them.
  EXPECT_EQ(record.Slots[2].AssignedCaptainId, "CAP_C");
}

// Each call supplies one more collaborator and leaves the rest null, so the reported name shows
// which check comes first.
TEST_F(FleetAllocationServiceTest, MissingCollaboratorsAreNamedInOrder) {
  auto name = [](auto make) -> std::string {
    try {
      make();
    } catch (const Engine::ArgumentNullError& error) {
      return error.ParamName();
    }
    // Reached when nothing was thrown; the empty name matches none of the expected ones, so the
    // test fails.
    return "";
  };
  const Core::GameDatabase* database = &colony.data.Database();
  EXPECT_EQ(name([&] { FleetAllocationService(nullptr, nullptr, nullptr, nullptr); }), "database");
  EXPECT_EQ(name([&] { FleetAllocationService(database, nullptr, nullptr, nullptr); }), "units");
  EXPECT_EQ(name([&] { FleetAllocationService(database, colony.units.get(), nullptr, nullptr); }), "buildings");
  EXPECT_EQ(name([&] { FleetAllocationService(database, colony.units.get(), &colony.manager, nullptr); }),
            "captainAllocations");
}

}  // namespace
}  // namespace QuarnHalvane::Fleets
