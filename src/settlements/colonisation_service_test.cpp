/*
 * Drives ark expeditions through the fleet, registry and founding services over a small in-memory
 * map, checking refusals, arrival outcomes and saved state. A typical case composes a slot with
 * Load, sends it with Dispatch, reads the arrival from the pending list and hands that time to
 * SettleUpTo, which leaves a report. Between sending and settling a case may change the facts the
 * fixture shares, such as the map, the territory test or the registry, because the rights are
 * judged again on arrival. Tables whose rows settle build a new fixture per row, since a founding
 * claims the Outpost and takes a settlement slot.
 */
#include "settlements/colonisation_service.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/argument_error.h"
#include "engine/log/log.h"
#include "settlements/colonisation_test_support.h"

namespace QuarnHalvane::Settlements {
namespace {

using Core::ColonyExpeditionOutcome;
using Core::FleetSlotState;
using Core::WorldCoordinate;
using Core::WorldRegion;
using Outcome = ColonyExpeditionOutcome;
using Result = ColonyDispatchResult;

// What NextBoundaryAfter answers when no arrival lies ahead, so a caller can take the minimum of
// several boundaries without a special case.
constexpr int64_t EndOfTime = std::numeric_limits<int64_t>::max();

// The fixture is a base class, so each TEST_F body reaches its services and facts directly and
// starts from fresh ones.
class ColonisationServiceTest : public ::testing::Test, protected ColonisationFixture {
 protected:
  // The slot must have been composed with Load first if the send is meant to succeed; without a
  // packed id this asks for a new founding.
  ColonyDispatch Send(int32_t slot, const WorldCoordinate& target, std::optional<std::string> packed = std::nullopt) {
    return colonisation.Dispatch(slot, target, packed);
  }
  // The one expedition's arrival.
  int64_t Arrival() const { return colonisation.Pending().front().ArrivesAt; }
  // Needs at least one resolved report, as back() on an empty vector is undefined. The reference
  // lasts until the report list next changes.
  const Core::ColonyExpeditionReport& Last() const { return colonisation.Reports().back(); }
};

// Each slot is set up to fail for one reason: 0 carries a healthy ark, 1 raiders alone, 2 damaged
// arks alone, and 3 is already under way.
TEST_F(ColonisationServiceTest, RefusalsComeInOrderAndChangeNothing) {
  Load(0, 1, 3);
  Load(1, 0, 3);
  Load(2, 2);
  // The healthy count is copied before it is cleared; the other way round the line would hold no
  // arks of either kind, and the damaged case would not be tested.
  Slot(2).Entries[0].DamagedCount = Slot(2).Entries[0].HealthyCount;
  Slot(2).Entries[0].HealthyCount = 0;
  Load(3, 1);
  // Sent while no settlement is held, so the first settlement's rights are enough. West stays
  // unclaimed afterwards because this expedition is not settled here.
  ASSERT_TRUE(Send(3, West).IsSuccess());
  Settlement* deployed = registry.Found(Site(FarWest));
  ASSERT_NE(deployed, nullptr);
  // The second settlement's rights, so that only the site rules refuse.
  commandCentre = 18;
  // FarWest is now held, so NextSlot() is 2 and the progress check has to pass for that slot
  // before a site rule can be the one that refuses.
  deepest = WorldRegion::Middle;

  // Expected is the ToString form, which shows the refusal behind the overall result as well as
  // the result itself.
  struct Case {
    const char* name;
    int32_t slot;
    WorldCoordinate target;
    std::optional<std::string> packed;
    std::string expected;
  };
  // The rows vary one thing at a time: those for slot 0 have an ark and differ in target or packed
  // id, while the ark rows aim at East, which is free. Slot 7 was not composed, and it is refused
  // like a slot without arks.
  const Case cases[] = {
      {"no Outpost on the square", 0, Empty, std::nullopt, "CannotFound:NotASettlementSite"},
      {"a colony site is no Outpost", 0, ColonySite, std::nullopt, "CannotFound:NotASettlementSite"},
      {"an Outpost with an owner", 0, Foreign, std::nullopt, "CannotFound:TargetOccupied"},
      {"an Outpost we hold already", 0, FarWest, std::nullopt, "CannotFound:TargetOccupied"},
      {"no ark aboard", 1, East, std::nullopt, "NoArkAboard"},
      {"only damaged arks", 2, East, std::nullopt, "NoArkAboard"},
      {"a slot already colonising", 3, East, std::nullopt, "AlreadyColonising"},
      {"a packed id naming nothing", 0, East, "col_nothing", "CannotFound:TargetOccupied"},
      {"a packed id naming a deployed one", 0, East, deployed->SettlementId(), "CannotFound:TargetOccupied"},
      {"no such slot", 7, East, std::nullopt, "NoArkAboard"},
  };
  // The rows share one fixture on purpose: a refusal that left something behind would show up in a
  // later row or in the checks at the end.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Send(c.slot, c.target, c.packed).ToString(), c.expected);
  }
  // Controls the eastern half alone, so West at X 70 is refused while its Outpost is still free.
  controls = [](const WorldCoordinate& square) { return square.X() > 100; };
  EXPECT_EQ(Send(0, West).ToString(), "CannotFound:OutsideAllianceTerritory");
  // With no territory function the fixture's test answers false for every square, so even East at
  // X 130 is now refused.
  controls = nullptr;
  EXPECT_EQ(Send(0, East).ToString(), "CannotFound:OutsideAllianceTerritory");
  // Territory has to be granted again before the colony is taken away, or the site rules would
  // refuse first and the travel refusal would not be reached.
  controls = [](const WorldCoordinate&) { return true; };
  fleet.colony = WorldCoordinate::Invalid();
  EXPECT_EQ(Send(0, East).ToString(), "TravelRefused:NoPlayerColony");

  // The one pending expedition is slot 3's from the setup; slot 0 was refused each time and still
  // stands in the colony without a travel leg.
  EXPECT_EQ(colonisation.Pending().size(), 1u);
  EXPECT_EQ(Slot(0).State, FleetSlotState::Allocated);
  EXPECT_FALSE(Slot(0).Travel.has_value());
}

// Follows one expedition through its whole life: sent, not yet due, resolved late, and the rest of
// the fleet back home.
TEST_F(ColonisationServiceTest, AnArkFoundsOnArrivalSpendsOneArkAndTheFleetTurnsHome) {
  Load(0, 2, 3);
  std::vector<Core::ColonyExpeditionReport> raised;
  colonisation.ExpeditionResolved().Subscribe([&raised](const auto& report) { raised.push_back(report); });
  const ColonyDispatch sent = Send(0, East);
  ASSERT_TRUE(sent.IsSuccess()) << sent.ToString();
  ASSERT_EQ(colonisation.Pending().size(), 1u);
  const int64_t arrival = Arrival();
  // The expedition takes its arrival from the fleet's own leg, so the two services agree on the
  // second.
  EXPECT_EQ(arrival, Slot(0).Travel->ArrivesAt);
  EXPECT_GT(arrival, Fleets::FleetStart);
  EXPECT_EQ(colonisation.Pending().front().TargetObjectId, 11);
  EXPECT_EQ(colonisation.Pending().front().TargetCoordinate, East.PackedIndex());
  EXPECT_TRUE(colonisation.IsColonising(0));
  EXPECT_EQ(colonisation.NextBoundaryAfter(Fleets::FleetStart), arrival);
  // The boundary is strictly after the given time. Were it inclusive, a caller stepping from
  // boundary to boundary would be handed the same second again.
  EXPECT_EQ(colonisation.NextBoundaryAfter(arrival), EndOfTime);

  // One second early is not due: no settlement, no event, and the expedition stays pending.
  colonisation.SettleUpTo(arrival - 1);
  EXPECT_TRUE(registry.Settlements().empty());
  EXPECT_TRUE(raised.empty());

  // Resolved late, it still founds at the arrival second.
  fleet.clock.SetNow(arrival + 500);
  // Travel is settled first, so the fleet already stands at the Outpost when the expedition
  // resolves. Other cases settle the expedition alone, with the fleet still recorded as flying;
  // both count as bound to the target.
  fleet.travel->SettleUpTo(arrival + 500);
  colonisation.SettleUpTo(arrival + 500);
  ASSERT_EQ(registry.SlotsHeld(), 1);
  const Settlement& founded = *registry.Settlements().front();
  EXPECT_EQ(founded.SiteObjectId(), 11);
  EXPECT_EQ(Site(East)->OwnerId(), "player:local");
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0], Last());
  EXPECT_EQ(Last().Outcome, Outcome::Founded);
  EXPECT_EQ(Last().SettlementId, founded.SettlementId());
  EXPECT_EQ(Last().ArrivedAt, arrival);
  EXPECT_TRUE(colonisation.Pending().empty());
  // SettledTo moves to the time asked for, not to the arrival, although the report keeps the
  // arrival.
  EXPECT_EQ(colonisation.SettledTo(), arrival + 500);

  // One ark spent; the rest turned home from the Outpost at the arrival second.
  EXPECT_EQ(colonisation.ArksAboard(0), 1);
  ASSERT_EQ(Slot(0).State, FleetSlotState::Returning);
  // The way home is counted from the arrival, not from the 500 seconds later at which it was
  // resolved, so late settling costs the fleet no time.
  EXPECT_EQ(Slot(0).Travel->StartedAt, arrival);
  EXPECT_EQ(Slot(0).Travel->Disposition, Core::ReturnDisposition::PreserveAllocation);
  // PreserveAllocation means the units left stay composed on the slot once home, which is why it
  // ends Allocated and not Empty.
  fleet.travel->SettleUpTo(Slot(0).Travel->ArrivesAt);
  EXPECT_EQ(Slot(0).State, FleetSlotState::Allocated);
}

// Arks of either tier found alike, and a founding spends one ark of the first line that has one.
TEST_F(ColonisationServiceTest, AFoundingSpendsExactlyOneArkWhateverTheTiersAboard) {
  // One ark line as tier and healthy count; the defaulted comparison lets whole vectors be
  // compared, order included.
  struct Arks {
    int32_t tier;
    int32_t healthy;
    bool operator==(const Arks&) const = default;
  };
  struct Case {
    const char* name;
    std::vector<Arks> aboard;
    std::vector<Arks> after;
  };
  const Case cases[] = {
      {"two of one tier", {{1, 2}}, {{1, 1}}},
      {"one of each tier", {{1, 1}, {2, 1}}, {{2, 1}}},
      {"one of each tier, the higher first", {{2, 1}, {1, 1}}, {{1, 1}}},
      {"two of each tier", {{1, 2}, {2, 2}}, {{1, 1}, {2, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColonisationFixture test;
    // Raiders alone compose the slot, and they also keep the fleet from emptying when an ark is
    // spent, so each row ends Returning.
    test.Load(0, 0, 3);
    std::vector<Core::FleetUnitEntry>& entries = test.Slot(0).Entries;
    // Walking the row backwards while inserting at the front keeps its order: for tiers 1 then 2,
    // tier 2 goes in first and tier 1 lands before it, ahead of the raiders.
    for (auto line = c.aboard.rbegin(); line != c.aboard.rend(); ++line) {
      Core::FleetUnitEntry ark;
      ark.UnitId = "Unit_Ark";
      ark.Tier = line->tier;
      ark.HealthyCount = line->healthy;
      entries.insert(entries.begin(), ark);
    }
    ASSERT_TRUE(test.colonisation.Dispatch(0, East, std::nullopt).IsSuccess());
    test.colonisation.SettleUpTo(test.colonisation.Pending().front().ArrivesAt);
    EXPECT_EQ(test.colonisation.Reports().back().Outcome, Outcome::Founded);
    std::vector<Arks> left;
    // A line used up must be gone, not left at zero: from one ark of each tier the expected rest
    // is {2, 1} alone, and a leftover {1, 0} would fail the comparison.
    for (const Core::FleetUnitEntry& entry : test.Slot(0).Entries)
      if (entry.UnitId == "Unit_Ark") left.push_back({entry.Tier, entry.HealthyCount});
    EXPECT_EQ(left, c.after);
    EXPECT_EQ(test.Slot(0).State, FleetSlotState::Returning);
  }
}

// Each row sends the same expedition, changes one fact during the flight and settles at the
// arrival. A failed founding spends no ark, so both are still aboard unless the row itself removed
// them.
TEST(ColonisationArrivalTest, OutcomesFollowTheWorldAsItStandsThen) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; what they change is
    // reached through the fixture passed in.
    void (*meanwhile)(ColonisationFixture& test);
    Outcome expected;
    int32_t arksLeft;
    FleetSlotState slotAfter;
  };
  const Case cases[] = {
      {"nothing changed", [](ColonisationFixture&) {}, Outcome::Founded, 1, FleetSlotState::Returning},
      {"claimed meanwhile", [](ColonisationFixture& t) { t.Site(East)->Claim("player:other"); }, Outcome::TargetTaken,
       2, FleetSlotState::Returning},
      {"territory lost", [](ColonisationFixture& t) { t.controls = nullptr; }, Outcome::TerritoryLost, 2,
       FleetSlotState::Returning},
      {"the Outpost gone", [](ColonisationFixture& t) { t.fleet.world = std::make_unique<World::WorldMap>(1, 2); },
       Outcome::NoSite, 2, FleetSlotState::Returning},
      {"three settlements held by then", [](ColonisationFixture& t) { t.Hold(3); }, Outcome::NotEligible, 2,
       FleetSlotState::Returning},
      {"the arks lost on the way",
       [](ColonisationFixture& t) {
         // Both arks become damaged, so the fleet still has its two hulls but ArksAboard counts
         // none, and the founding is refused.
         t.Slot(0).Entries[0].DamagedCount = 2;
         t.Slot(0).Entries[0].HealthyCount = 0;
       },
       Outcome::NotEligible, 0, FleetSlotState::Returning},
      // A fleet called back founds nothing when its old arrival comes.
      {"recalled by hand",
       [](ColonisationFixture& t) { EXPECT_EQ(t.fleet.travel->TryRecall(0), Fleets::FleetTravelResult::Success); },
       Outcome::NotEligible, 2, FleetSlotState::Returning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColonisationFixture test;
    test.Load(0, 2, 1);
    ASSERT_TRUE(test.colonisation.Dispatch(0, East, std::nullopt).IsSuccess());
    const int64_t arrival = test.colonisation.Pending().front().ArrivesAt;
    // Ten seconds pass before the change, so a recall starts its leg partway out, at a time that
    // differs from both the departure and the arrival.
    test.fleet.clock.Advance(10);
    c.meanwhile(test);
    // Read after the change and before settling. It matters for the recalled row, where it is the
    // homecoming the recall has set.
    const int64_t recalledHome = test.Slot(0).Travel->ArrivesAt;
    // Taken after the change so that the row holding three settlements counts them as already
    // there, and the growth measured is the founding's own.
    const int32_t heldBefore = test.registry.SlotsHeld();
    test.colonisation.SettleUpTo(arrival);
    const auto& report = test.colonisation.Reports().back();
    EXPECT_EQ(report.Outcome, c.expected);
    EXPECT_EQ(report.SettlementId.has_value(), c.expected == Outcome::Founded);
    EXPECT_EQ(test.registry.SlotsHeld(), heldBefore + (c.expected == Outcome::Founded ? 1 : 0));
    // Load asks for arks before raiders, so entry 0 is the ark line; one raider comes along and
    // keeps the slot occupied.
    EXPECT_EQ(test.Slot(0).Entries[0].HealthyCount, c.arksLeft);
    EXPECT_EQ(test.Slot(0).State, c.slotAfter);
    // The recalled fleet is already flying home, so settling must not start a second leg. In the
    // other rows the fleet turns around at the arrival second.
    if (std::string(c.name) == "recalled by hand") {
      EXPECT_EQ(test.Slot(0).Travel->ArrivesAt, recalledHome) << "the recall's own leg stands";
    } else {
      EXPECT_EQ(test.Slot(0).Travel->StartedAt, arrival);
    }
  }
}

TEST_F(ColonisationServiceTest, ARenumberedOutpostIsFoundedUnderItsNewId) {
  Load(0, 1, 1);
  ASSERT_TRUE(Send(0, East).IsSuccess());
  // The same squares get new ids, East becoming 41 instead of 11. The founding must find the
  // Outpost by its square, as the id stored at sending no longer names anything on the map.
  fleet.world = OutpostMap(41);
  colonisation.SettleUpTo(Arrival());
  EXPECT_EQ(Last().Outcome, Outcome::Founded);
  EXPECT_EQ(Last().TargetObjectId, 41);
  EXPECT_EQ(registry.Settlements().front()->SiteObjectId(), 41);
  EXPECT_EQ(Site(East)->OwnerId(), "player:local");
}

// With its one ark spent nothing is left to fly home, so the slot skips Returning: it is emptied,
// its travel leg dropped and its captain released in the same step.
TEST_F(ColonisationServiceTest, ALoneArkEmptiesItsSlotAtOnce) {
  Load(0, 1);
  ASSERT_EQ(fleet.fleets->TryAssignCaptain(0, "CAP_A"), Fleets::FleetAllocationResult::Success);
  ASSERT_TRUE(Send(0, East).IsSuccess());
  colonisation.SettleUpTo(Arrival());
  EXPECT_EQ(Last().Outcome, Outcome::Founded);
  EXPECT_EQ(Slot(0).State, FleetSlotState::Empty);
  EXPECT_TRUE(Slot(0).Entries.empty());
  EXPECT_FALSE(Slot(0).Travel.has_value());
  EXPECT_FALSE(Slot(0).AssignedCaptainId.has_value());
  EXPECT_FALSE(colonisation.IsColonising(0));
}

TEST_F(ColonisationServiceTest, APackedSettlementIsRedeployedWithThreeHeld) {
  // Packing does not free a settlement slot: three are still held, so a new founding would be the
  // fourth.
  Hold(3);
  Settlement* packed = registry.Settlements().front().get();
  ASSERT_TRUE(registry.Pack(packed, fleet.world.get(), Fleets::FleetStart));
  Load(0, 1, 1);
  Load(1, 1, 1);
  EXPECT_EQ(Send(0, East).ToString(), "CannotFound:SlotsExhausted");
  // The same slot and target pass once the packed id is given, because re-deploying adds no
  // settlement and skips the progress rules.
  ASSERT_TRUE(Send(0, East, packed->SettlementId()).IsSuccess());
  // Slot 1 is idle and West is free; the refusal is about the settlement, which is already on its
  // way with slot 0 and cannot go to two places.
  EXPECT_EQ(Send(1, West, packed->SettlementId()).ToString(), "AlreadyColonising");
  colonisation.SettleUpTo(Arrival());
  EXPECT_EQ(Last().Outcome, Outcome::Founded);
  EXPECT_EQ(Last().SettlementId, packed->SettlementId());
  EXPECT_FALSE(packed->IsPacked());
  EXPECT_EQ(packed->SiteObjectId(), 11);
  // The production mark starts at the arrival, so the time spent packed and in flight yields
  // nothing.
  EXPECT_EQ(packed->ProducedUpTo(), Last().ArrivedAt);
  EXPECT_EQ(registry.SlotsHeld(), 3);
}

// Two arks arriving in one settle step, the first filling the third settlement slot: the one
// sent first founds, whichever way round they were sent.
TEST(ColonisationArrivalTest, TwoArrivingTogetherResolveInTheOrderTheyWereSent) {
  // In the second round slot 1 is sent before slot 0, so an order that followed slot numbers
  // instead of sending would fail there.
  for (const bool eastFirst : {true, false}) {
    SCOPED_TRACE(eastFirst ? "east sent first" : "west sent first");
    ColonisationFixture test;
    test.commandCentre = 27;
    test.deepest = WorldRegion::Inner;
    // Two held leaves room for one more. Both sends pass, as neither has founded yet, and the
    // shortage shows on arrival alone.
    test.Hold(2);
    test.Load(0, 1, 1);
    test.Load(1, 1, 1);
    test.Load(2, 1, 1);
    // A later arrival sent first, so that the arrivals have an order to be sorted into.
    ASSERT_TRUE(test.colonisation.Dispatch(2, FarEast, std::nullopt).IsSuccess());
    ASSERT_TRUE(test.colonisation.Dispatch(eastFirst ? 0 : 1, eastFirst ? East : West, std::nullopt).IsSuccess());
    ASSERT_TRUE(test.colonisation.Dispatch(eastFirst ? 1 : 0, eastFirst ? West : East, std::nullopt).IsSuccess());
    const auto& pending = test.colonisation.Pending();
    // Pending keeps the sending order: index 0 is the fleet to FarEast, 60 squares out, and the
    // other two fly 30 squares each and land in the same second.
    ASSERT_EQ(pending[1].ArrivesAt, pending[2].ArrivesAt);
    ASSERT_GT(pending[0].ArrivesAt, pending[1].ArrivesAt);
    const int64_t together = pending[1].ArrivesAt;

    test.colonisation.SettleUpTo(together);
    const auto& reports = test.colonisation.Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].SlotIndex, eastFirst ? 0 : 1);
    EXPECT_EQ(reports[0].Outcome, Outcome::Founded);
    EXPECT_EQ(reports[1].SlotIndex, eastFirst ? 1 : 0);
    // The first founding raises the count from 2 to 3, so the second is judged as a fourth
    // settlement and refused. Its Outpost stays unclaimed.
    EXPECT_EQ(reports[1].Outcome, Outcome::NotEligible);
    EXPECT_EQ(test.Site(eastFirst ? East : West)->OwnerId(), "player:local");
    EXPECT_FALSE(test.Site(eastFirst ? West : East)->IsClaimed());
    ASSERT_EQ(test.colonisation.Pending().size(), 1u);
    EXPECT_EQ(test.colonisation.Pending().front().SlotIndex, 2);
  }
}

// The expedition is sent before the server takes over, so there is something due that must be held
// back.
TEST_F(ColonisationServiceTest, WhileTheServerDecidesNothingIsSentResolvedOrAnnounced) {
  Load(0, 1, 1);
  ASSERT_TRUE(Send(0, East).IsSuccess());
  const int64_t arrival = Arrival();
  bool serverDecides = true;
  colonisation.RemoteAuthority = [&serverDecides] { return serverDecides; };
  Load(1, 1, 1);
  EXPECT_EQ(Send(1, West).ToString(), "ServerAuthorityRequired");
  // An arrival is pending, yet no boundary is announced; otherwise a caller would keep stepping to
  // a second that SettleUpTo will not resolve.
  EXPECT_EQ(colonisation.NextBoundaryAfter(Fleets::FleetStart), EndOfTime);
  const int64_t settled = colonisation.SettledTo();
  colonisation.SettleUpTo(arrival + 3'600);
  // SettledTo must stand still too. The skipped hour is not marked as settled, and the arrival in
  // it can still be resolved later.
  EXPECT_EQ(colonisation.SettledTo(), settled);
  EXPECT_EQ(colonisation.Pending().size(), 1u);
  EXPECT_TRUE(colonisation.Reports().empty());

  serverDecides = false;
  EXPECT_EQ(colonisation.NextBoundaryAfter(Fleets::FleetStart), arrival);
  // Once the server no longer decides, the overdue expedition resolves under its own arrival time.
  colonisation.SettleUpTo(arrival + 3'600);
  EXPECT_EQ(Last().Outcome, Outcome::Founded);
  EXPECT_EQ(Last().ArrivedAt, arrival);
}

TEST_F(ColonisationServiceTest, CaptureAndLoadKeepTheExpeditionsAndTheLatestHundredReports) {
  Load(0, 1, 1);
  ASSERT_TRUE(Send(0, East).IsSuccess());
  Core::ColonisationSaveData saved = colonisation.Capture();
  EXPECT_EQ(saved.SettledTo, Fleets::FleetStart);
  ASSERT_EQ(saved.Pending.size(), 1u);
  // Arrival times 0 to 129 serve as labels: keeping the latest 100 of 130 drops the first 30, so
  // the list must run from 30 to 129.
  for (int32_t index = 0; index < 130; ++index) {
    Core::ColonyExpeditionReport report;
    report.SlotIndex = index % 5;
    report.ArrivedAt = index;
    report.Outcome = Outcome::NoSite;
    saved.Reports.push_back(report);
  }
  saved.SettledTo = 0;

  // A second service over the same fleets and registry, as after a restart; slot 0 is still
  // flying, so the loaded expedition can resolve.
  ColonisationService loaded(
      fleet.fleets.get(), fleet.travel.get(), &founding, &registry, [this] { return fleet.world.get(); },
      &fleet.clock.Clock());
  // The clock moves after construction, so keeping the service's own time can be told apart from
  // reading the clock again while loading.
  fleet.clock.Advance(10);
  loaded.LoadFrom(&saved);
  EXPECT_EQ(loaded.SettledTo(), Fleets::FleetStart) << "a saved time of 0 keeps the service's own";
  EXPECT_EQ(loaded.Pending(), saved.Pending);
  ASSERT_EQ(loaded.Reports().size(), ColonisationService::ReportLimit);
  EXPECT_EQ(loaded.Reports().front().ArrivedAt, 30);
  EXPECT_EQ(loaded.Reports().back().ArrivedAt, 129);

  // Each new report pushes the oldest out.
  loaded.SettleUpTo(loaded.Pending().front().ArrivesAt);
  // The limit holds for new reports as well as loaded ones: the founding is added at the end and
  // the report labelled 30 falls out.
  ASSERT_EQ(loaded.Reports().size(), ColonisationService::ReportLimit);
  EXPECT_EQ(loaded.Reports().front().ArrivedAt, 31);
  EXPECT_EQ(loaded.Reports().back().Outcome, Outcome::Founded);

  saved.SettledTo = Fleets::FleetStart + 77;
  loaded.LoadFrom(&saved);
  EXPECT_EQ(loaded.SettledTo(), Fleets::FleetStart + 77);
  // Loading null clears the lists and must not throw, as for a save without this data.
  loaded.LoadFrom(nullptr);
  EXPECT_TRUE(loaded.Pending().empty());
  EXPECT_TRUE(loaded.Reports().empty());
}

// Each throwing call leaves out exactly one collaborator, so no other missing one can account for
// the error.
TEST_F(ColonisationServiceTest, AMissingCollaboratorIsAWiringError) {
  const auto build = [this](bool withFleets, bool withTravel, bool withFounding, bool withRegistry) {
    ColonisationService service(withFleets ? fleet.fleets.get() : nullptr, withTravel ? fleet.travel.get() : nullptr,
                                withFounding ? &founding : nullptr, withRegistry ? &registry : nullptr, nullptr,
                                nullptr);
  };
  EXPECT_THROW(build(false, true, true, true), Engine::ArgumentNullError);
  EXPECT_THROW(build(true, false, true, true), Engine::ArgumentNullError);
  EXPECT_THROW(build(true, true, false, true), Engine::ArgumentNullError);
  EXPECT_THROW(build(true, true, true, false), Engine::ArgumentNullError);
  // The world source and the clock are null in every call, so this also shows that construction
  // does not require them.
  EXPECT_NO_THROW(build(true, true, true, true));
}

}  // namespace
}  // namespace QuarnHalvane::Settlements
