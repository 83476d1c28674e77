/*
 * Drives GarrisonService through its public calls and reads the results back from three places
 * that must agree: the garrison's own entries and captains, the colony's ready stock, and the
 * captain allocation. Units enter by way of the ready stock, then TrySetComposition moves them
 * into the garrison; captains can follow only after that. The fixture wires a second captain
 * holder in ahead of the garrison, so that conflicts over one captain can be tested. Later steps
 * in a test often build on the counts that earlier steps left behind.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "captains/captain_allocation_service.h"
#include "captains/captain_allocation_source.h"
#include "defence/defence_test_support.h"
#include "defence/garrison_rules.h"
#include "defence/garrison_service.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::Defence {
namespace {

using Fleets::FleetUnitRequest;

// A march slot 2 led by one captain.
class MarchSlotTwo final : public Captains::ICaptainAllocationSource {
 public:
  explicit MarchSlotTwo(std::string captain) : captain(std::move(captain)) {}
  // A kind other than Garrison, so that an allocation found here can be told from one held by the
  // garrison under test.
  Captains::CaptainOwnerKind OwnerKind() const override { return Captains::CaptainOwnerKind::Fleet; }
  // Writes ownerId only on a match; for another captain the caller's string stays as it was.
  bool TryFindHolder(std::string_view captainId, std::string& ownerId) const override {
    if (captainId != captain) return false;
    ownerId = "2";
    return true;
  }

 private:
  std::string captain;
};

// The rules throw for level 0, while GarrisonService::Capacity raises the level to at least 1
// before asking, so the same colony state gives 1,000 through the service.
TEST(GarrisonRulesTest, CapacityIsAMarchAndOnlyCombatHullsServe) {
  EXPECT_EQ(GarrisonRules::Capacity(1), 1'000);
  EXPECT_EQ(GarrisonRules::Capacity(5), 1'680);
  EXPECT_THROW(GarrisonRules::Capacity(0), Engine::ArgumentOutOfRangeError);
  DefenceGameData data;
  struct Case {
    const char* unitId;
    bool eligible;
  };
  const Case cases[] = {{"Unit_Raider", true}, {"Unit_Guardian", true}, {"Unit_Warship", true},
                        {"Unit_Robot", true},  {"Unit_Hauler", false},  {"Unit_Anchor", false}};
  for (const Case& c : cases)
    EXPECT_EQ(GarrisonRules::IsEligible(data.Database().GetUnit(c.unitId)), c.eligible) << c.unitId;
  // A null unit counts as not eligible and must not be dereferenced.
  EXPECT_FALSE(GarrisonRules::IsEligible(nullptr));
}

// Five captains are owned, but each stands for a different case. CAP_A to CAP_C are free and on
// the active roster, CAP_D is on it but leads slot two, and CAP_E is owned without being on it.
// Tests use CAP_X for a captain who is not owned at all.
class GarrisonTest : public ::testing::Test {
 protected:
  GarrisonTest() {
    for (const char* id : {"CAP_A", "CAP_B", "CAP_C", "CAP_D", "CAP_E"}) {
      Core::CaptainSaveData captain;
      captain.CaptainId = id;
      roster.Owned.push_back(captain);
    }
    roster.ActiveRoster = {"CAP_A", "CAP_B", "CAP_C", "CAP_D"};
    // Slot two is added before the garrison. On loading, the garrison gives way to duties asked
    // earlier, so swapping these two lines would change who keeps CAP_D.
    allocations.AddSource(&slotTwo);
    allocations.AddSource(&garrison);
    // Hands over the address of the fixture's roster, not a copy. Until this call the service
    // reads its own empty roster and would know no captain.
    garrison.StartNew(&roster);
  }

  // Replaces the whole garrison with this many raiders, so a second call does not add to the
  // first: the earlier units go back to the ready stock. The ASSERT leaves only this helper when
  // it fails; the calling test goes on.
  void Man(int32_t raiders) {
    // The stock is filled first because a composition can draw only on units that are ready or
    // already garrisoned.
    colony.units->AddReady("Unit_Raider", 1, raiders);
    const std::vector<FleetUnitRequest> request{{"Unit_Raider", 1, raiders}};
    ASSERT_EQ(garrison.TrySetComposition(request), GarrisonResult::Success);
  }

  // Members are built in the order declared. The colony has to come before the garrison, whose
  // initialiser calls into it for the database and the unit service.
  DefenceColony colony;
  Core::CaptainRosterSaveData roster;
  Captains::CaptainAllocationService allocations;
  MarchSlotTwo slotTwo{"CAP_D"};
  GarrisonService garrison{&colony.data.Database(), colony.units.get(), &colony.manager, &allocations};
};

TEST_F(GarrisonTest, ConstructionNamesTheMissingCollaborator) {
  // Builds one service and returns the parameter name from the error. The fallback text matches no
  // parameter, so a missing null check fails the comparison; an error of another type escapes and
  // fails the test.
  const auto nameOf = [](auto build) {
    try {
      build();
    } catch (const Engine::ArgumentNullError& e) {
      return e.ParamName();
    }
    return std::string("nothing thrown");
  };
  auto* database = &colony.data.Database();
  auto* units = colony.units.get();
  EXPECT_EQ(nameOf([&] { GarrisonService(nullptr, units, &colony.manager, &allocations); }), "database");
  EXPECT_EQ(nameOf([&] { GarrisonService(database, nullptr, &colony.manager, &allocations); }), "units");
  EXPECT_EQ(nameOf([&] { GarrisonService(database, units, nullptr, &allocations); }), "buildings");
  EXPECT_EQ(nameOf([&] { GarrisonService(database, units, &colony.manager, nullptr); }), "captainAllocations");
}

TEST_F(GarrisonTest, RequestsAreRefusedByTheirFirstFailingLine) {
  colony.units->AddReady("Unit_Raider", 1, 10);
  struct Case {
    const char* name;
    std::vector<FleetUnitRequest> request;
    GarrisonResult result;
  };
  // The zero line names an unknown unit at tier 0 and still passes, so the count is looked at
  // before the rest. The last row asks for INT32_MAX + 1 raiders with 10 ready and gets
  // InvalidQuantity, not NotEnoughReady: merging comes before the stock is compared.
  const Case cases[] = {
      {"a zero line is skipped before any test",
       {{"Unit_Nothing", 0, 0}, {"Unit_Raider", 1, 2}},
       GarrisonResult::Success},
      {"negative count", {{"Unit_Raider", 1, -1}}, GarrisonResult::InvalidQuantity},
      {"unknown unit", {{"Unit_Nothing", 1, 1}}, GarrisonResult::UnknownUnit},
      {"tier 0", {{"Unit_Raider", 0, 1}}, GarrisonResult::InvalidTier},
      {"tier beyond the unit's", {{"Unit_Raider", 4, 1}}, GarrisonResult::InvalidTier},
      {"civilian among valid lines", {{"Unit_Raider", 1, 1}, {"Unit_Hauler", 1, 1}}, GarrisonResult::UnitNotEligible},
      {"structure", {{"Unit_Anchor", 1, 1}}, GarrisonResult::UnitNotEligible},
      {"first failure decides", {{"Unit_Hauler", 1, 1}, {"Unit_Raider", 1, -1}}, GarrisonResult::UnitNotEligible},
      {"more than ready", {{"Unit_Raider", 1, 11}}, GarrisonResult::NotEnoughReady},
      {"merged counts past 32 bits",
       {{"Unit_Raider", 1, INT32_MAX}, {"Unit_Raider", 1, 1}},
       GarrisonResult::InvalidQuantity},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts back the 2 raiders of a row that succeeded, so that each row starts from 10 ready. Its
    // result is ignored because the garrison is often empty here.
    garrison.TryRelease();
    EXPECT_EQ(garrison.TrySetComposition(c.request), c.result);
    EXPECT_EQ(garrison.UnitCount(), c.result == GarrisonResult::Success ? 2 : 0);
    // A refusal has to leave all 10 in stock; success takes 2 and leaves 8.
    EXPECT_EQ(colony.units->ReadyOf("Unit_Raider", 1), c.result == GarrisonResult::Success ? 8 : 10);
  }
}

TEST_F(GarrisonTest, CompositionCountsGarrisonedUnitsAsAvailableAndMergesLines) {
  colony.units->AddReady("Unit_Raider", 2, 9);
  const std::vector<FleetUnitRequest> four{{"Unit_Raider", 2, 4}};
  ASSERT_EQ(garrison.TrySetComposition(four), GarrisonResult::Success);
  // 4 garrisoned and 5 ready are not 10.
  const std::vector<FleetUnitRequest> ten{{"Unit_Raider", 2, 10}};
  EXPECT_EQ(garrison.TrySetComposition(ten), GarrisonResult::NotEnoughReady);
  EXPECT_EQ(garrison.CountOf("Unit_Raider", 2), 4);
  EXPECT_EQ(colony.units->ReadyOf("Unit_Raider", 2), 5);
  // Now 4 garrisoned and 6 ready make exactly 10, which empties the stock.
  colony.units->AddReady("Unit_Raider", 2, 1);
  ASSERT_EQ(garrison.TrySetComposition(ten), GarrisonResult::Success);
  EXPECT_EQ(colony.units->ReadyOf("Unit_Raider", 2), 0);

  colony.units->AddReady("Unit_Guardian", 1, 7);
  // The two guardian lines merge to 3 + 4 = 7 and keep the place of the first one, ahead of the
  // raider. Of the 10 raiders garrisoned before, 1 stays and 9 return to stock.
  const std::vector<FleetUnitRequest> split{{"Unit_Guardian", 1, 3}, {"Unit_Raider", 2, 1}, {"Unit_Guardian", 1, 4}};
  ASSERT_EQ(garrison.TrySetComposition(split), GarrisonResult::Success);
  ASSERT_EQ(garrison.Entries().size(), 2u);
  EXPECT_EQ(garrison.Entries()[0].UnitId, "Unit_Guardian");
  EXPECT_EQ(garrison.Entries()[0].Count, 7);
  EXPECT_EQ(garrison.Entries()[1].Count, 1);
  EXPECT_EQ(colony.units->ReadyOf("Unit_Raider", 2), 9);
  // A guardian weighs 20 and a raider 10, so 7 guardians and 1 raider come to 150.
  EXPECT_EQ(garrison.Tonnage(), 7 * 20 + 10);
  EXPECT_EQ(garrison.RemainingCapacity(), 1'000 - 150);
}

// A composition change is all or nothing: the ready stock, which clamps at 32 bits, never takes
// back more than it can hold, and a loaded garrison listing a unit twice counts both rows.
TEST_F(GarrisonTest, CompositionChangesMoveOnlyWhatTheStockCanHold) {
  Man(10);
  colony.units->AddReady("Unit_Raider", 1, INT32_MAX - 5);
  const std::vector<FleetUnitRequest> three{{"Unit_Raider", 1, 3}};
  // Going from 10 to 3 would return 7 raiders to a stock with room for 5, so the change is refused
  // whole and not cut down to fit.
  EXPECT_EQ(garrison.TrySetComposition(three), GarrisonResult::InvalidQuantity);
  EXPECT_EQ(garrison.CountOf("Unit_Raider", 1), 10);
  EXPECT_EQ(colony.units->ReadyOf("Unit_Raider", 1), INT32_MAX - 5);
  const std::vector<FleetUnitRequest> five{{"Unit_Raider", 1, 5}};
  // Keeping 5 returns exactly 5, which brings the stock to INT32_MAX. The limit itself is allowed.
  ASSERT_EQ(garrison.TrySetComposition(five), GarrisonResult::Success);
  EXPECT_EQ(colony.units->ReadyOf("Unit_Raider", 1), INT32_MAX);

  Core::GarrisonSaveData twice;
  twice.Entries = {Core::GarrisonUnitEntry{"Unit_Guardian", 1, 4}, Core::GarrisonUnitEntry{"Unit_Guardian", 1, 3}};
  // Loading keeps the two rows apart, as 4 and 3, without merging them.
  garrison.LoadFrom(&twice, &roster);
  const std::vector<FleetUnitRequest> seven{{"Unit_Guardian", 1, 7}};
  // No guardian is ready, so all 7 must come from the garrison. Counting only one of the loaded
  // rows would give 4 or 3 and end in NotEnoughReady.
  ASSERT_EQ(garrison.TrySetComposition(seven), GarrisonResult::Success);
  ASSERT_EQ(garrison.Entries().size(), 1u);
  EXPECT_EQ(garrison.CountOf("Unit_Guardian", 1), 7);
  EXPECT_EQ(colony.units->ReadyOf("Unit_Guardian", 1), 0);
  const std::vector<FleetUnitRequest> two{{"Unit_Guardian", 1, 2}};
  ASSERT_EQ(garrison.TrySetComposition(two), GarrisonResult::Success);
  EXPECT_EQ(colony.units->ReadyOf("Unit_Guardian", 1), 5);
}

TEST_F(GarrisonTest, TonnageIsBoundByTheCommandCentre) {
  colony.units->AddReady("Unit_Raider", 1, 200);
  const std::vector<FleetUnitRequest> fits{{"Unit_Raider", 1, 100}};
  const std::vector<FleetUnitRequest> over{{"Unit_Raider", 1, 101}};
  // With 200 raiders ready, stock is not the limit. At 10 each, 101 weigh 1,010 against a capacity
  // of 1,000, while 100 fill it exactly and are accepted.
  EXPECT_EQ(garrison.TrySetComposition(over), GarrisonResult::ExceedsCapacity);
  EXPECT_EQ(garrison.TrySetComposition(fits), GarrisonResult::Success);
  colony.SetCentreLevel(5);
  EXPECT_EQ(garrison.Capacity(), 1'680);
  EXPECT_EQ(garrison.TrySetComposition(over), GarrisonResult::Success);
  colony.SetCentreLevel(0);
  EXPECT_EQ(garrison.Capacity(), 1'000);
}

TEST_F(GarrisonTest, CaptainsJoinAMannedGarrisonInOrderOfTheirChecks) {
  // CAP_A would be accepted otherwise, so this shows that the empty garrison is what refuses him.
  EXPECT_EQ(garrison.TryAssignCaptain("CAP_A"), GarrisonResult::GarrisonEmpty);
  Man(5);
  struct Case {
    const char* captain;
    GarrisonResult result;
  };
  // The rows share one garrison and depend on their order. CAP_X is unknown while a slot is free,
  // but gets NoCaptainSlot once A, B and C fill all three: the slot check runs before the captain
  // is looked up.
  const Case cases[] = {
      {"", GarrisonResult::UnknownCaptain},
      {"CAP_A", GarrisonResult::Success},
      {"CAP_A", GarrisonResult::CaptainAlreadyInGarrison},
      {"CAP_X", GarrisonResult::UnknownCaptain},
      {"CAP_E", GarrisonResult::CaptainNotOnRoster},
      {"CAP_D", GarrisonResult::CaptainAlreadyAllocated},
      {"CAP_B", GarrisonResult::Success},
      {"CAP_C", GarrisonResult::Success},
      {"CAP_X", GarrisonResult::NoCaptainSlot},
  };
  for (const Case& c : cases) EXPECT_EQ(garrison.TryAssignCaptain(c.captain), c.result) << c.captain;
  EXPECT_EQ(garrison.LeaderCaptainId(), "CAP_A");
  EXPECT_EQ(garrison.SupportCaptainIds(), (std::vector<std::string>{"CAP_B", "CAP_C"}));
  EXPECT_EQ(allocations.Find("CAP_B"), (Captains::CaptainAllocation{Captains::CaptainOwnerKind::Garrison, "garrison"}));

  // CAP_D does hold a duty, but in slot two, and the garrison removes only its own captains.
  EXPECT_EQ(garrison.TryRemoveCaptain("CAP_D"), GarrisonResult::CaptainNotAssigned);
  EXPECT_EQ(garrison.TryRemoveCaptain(""), GarrisonResult::CaptainNotAssigned);
  EXPECT_EQ(garrison.TryRemoveCaptain("CAP_A"), GarrisonResult::Success);
  // The leader is whoever stands first, so removing CAP_A moves CAP_B up from support.
  EXPECT_EQ(garrison.LeaderCaptainId(), "CAP_B");
  EXPECT_TRUE(allocations.IsFree("CAP_A"));
}

TEST_F(GarrisonTest, EmptyingTheGarrisonDismissesItsCaptains) {
  Man(5);
  ASSERT_EQ(garrison.TryAssignCaptain("CAP_A"), GarrisonResult::Success);
  // An empty request is valid and acts as a release: the 5 raiders go back to stock and the
  // captain is dismissed.
  EXPECT_EQ(garrison.TrySetComposition({}), GarrisonResult::Success);
  EXPECT_TRUE(garrison.IsEmpty());
  EXPECT_TRUE(garrison.Captains().empty());
  EXPECT_EQ(colony.units->ReadyOf("Unit_Raider", 1), 5);
  Man(3);
  ASSERT_EQ(garrison.TryAssignCaptain("CAP_B"), GarrisonResult::Success);
  EXPECT_EQ(garrison.TryRelease(), GarrisonResult::Success);
  EXPECT_TRUE(garrison.Captains().empty());
  // Stock was 5, Man(3) added 3 and took 3, and the release returned them: 8.
  EXPECT_EQ(colony.units->ReadyOf("Unit_Raider", 1), 8);
}

TEST_F(GarrisonTest, LoadKeepsWhatTheRulesAllowAndRoundTrips) {
  Core::GarrisonSaveData saved;
  saved.Entries = {Core::GarrisonUnitEntry{"Unit_Raider", 0, 4}, std::nullopt, Core::GarrisonUnitEntry{"", 1, 2},
                   Core::GarrisonUnitEntry{"Unit_Gone", 2, 3}, Core::GarrisonUnitEntry{"Unit_Guardian", 1, 0}};
  // CAP_D comes after three accepted captains and is also held by slot two, yet he accounts for
  // just one of the eight warnings.
  saved.AssignedCaptainIds = {"CAP_A", std::nullopt, "CAP_A", "", "CAP_B", "CAP_C", "CAP_D"};
  Engine::LogCapture log;
  garrison.LoadFrom(&saved, &roster);
  // Rows: the raised tier, the null, the one without an id and the empty one; captains: the
  // null, the repeated, the empty and the fourth.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 8);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "loads as tier 1"), 1);
  ASSERT_EQ(garrison.Entries().size(), 2u);
  EXPECT_EQ(garrison.Entries()[0].Tier, 1);
  EXPECT_EQ(garrison.Entries()[1].UnitId, "Unit_Gone");
  // Only the 4 raiders weigh anything. Unit_Gone stays in the garrison, but the database does not
  // define it.
  EXPECT_EQ(garrison.Tonnage(), 40);
  EXPECT_EQ(garrison.Captains(), (std::vector<std::string>{"CAP_A", "CAP_B", "CAP_C"}));
  // Loading takes nothing from the ready stock.
  EXPECT_EQ(colony.units->ReadyOf("Unit_Raider", 1), 0);

  // Its own captains are no other duty's: a reload keeps them.
  const Core::GarrisonSaveData captured = garrison.Capture();
  log.Clear();
  garrison.LoadFrom(&captured, &roster);
  // What was repaired once is saved in its repaired form, so loading it again changes nothing and
  // warns of nothing.
  EXPECT_EQ(garrison.Capture(), captured);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);

  // Slot two, restored before the garrison, leads with CAP_D.
  Core::GarrisonSaveData heldElsewhere;
  heldElsewhere.Entries = {Core::GarrisonUnitEntry{"Unit_Raider", 1, 2}};
  heldElsewhere.AssignedCaptainIds = {"CAP_D", "CAP_A"};
  log.Clear();
  garrison.LoadFrom(&heldElsewhere, &roster);
  // Dropping CAP_D leaves no gap: CAP_A, saved second, now leads.
  EXPECT_EQ(garrison.Captains(), (std::vector<std::string>{"CAP_A"}));
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "CAP_D"), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
  EXPECT_EQ(allocations.Find("CAP_D").OwnerId, "2");

  // Captains without units cannot stay, since an empty garrison has none.
  Core::GarrisonSaveData captainsOnly;
  captainsOnly.AssignedCaptainIds = {"CAP_A"};
  garrison.LoadFrom(&captainsOnly, nullptr);
  EXPECT_TRUE(garrison.IsEmpty());
  EXPECT_TRUE(garrison.Captains().empty());
  // Without a roster no captain is known.
  Man(1);
  // The null roster replaced the fixture's, so even CAP_A, who is owned there, is not found.
  EXPECT_EQ(garrison.TryAssignCaptain("CAP_A"), GarrisonResult::UnknownCaptain);
}

}  // namespace
}  // namespace QuarnHalvane::Defence
