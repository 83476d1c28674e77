// Hauler shipments between the settlements and the main colony, over a small colony built in
// code: a hauler hull whose tier-n hold is 500 × n (at VIP 0) and twelve of which fill a march at
// Command Centre level 1, a settlement 30 squares east of the colony (a leg of 330 s) and the
// colony's real stock, unit stock and Flux.
#include "settlements/settlement_logistics.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/save/wallet_save_data.h"
#include "core/unit_definition.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/resource_inventory.h"
#include "economy/units/unit_production_service.h"
#include "economy/wallet/flux_service.h"
#include "engine/log/log.h"
#include "settlements/settlement_registry.h"
#include "settlements/settlement_test_support.h"
#include "testing/fake_building_production.h"
#include "testing/fake_clock.h"
#include "world_map/map_object.h"

namespace QuarnHalvane::Settlements {
namespace {

using Automation = SettlementLogistics::AutomationState;
using Core::WorldCoordinate;

// The fake clock stands at this second in all the tests; none of them moves it. Time passes
// through the arguments of SettleUpTo, ChainAt and the registry calls instead.
constexpr int64_t Start = 1'800'000'000;
constexpr int64_t Leg = 330;
// The largest int64_t stands both for "no boundary ahead" and for a leg without an end, so sums of
// times have to stop at it instead of overflowing.
constexpr int64_t Never = std::numeric_limits<int64_t>::max();
const WorldCoordinate Home = WorldCoordinate::At(100, 100);
const WorldCoordinate Site = WorldCoordinate::At(130, 100);

// The members are built in the order they are declared, and several constructors take pointers to
// earlier ones, so logistics has to stay last. Its callbacks capture this, which ties them to this
// object's address: build one per test and don't copy or move it. Tests change colony,
// commandCentre, vip and ownsSite directly, and the callbacks read the new value at the next call.
class LogisticsColony {
 public:
  LogisticsColony() {
    Engine::Log::SetEchoToStderr(false);
    Core::GameDatabase& database = data.Mutable();
    for (const char* id : {"Unit_Hauler", "Unit_Warship"}) {
      auto unit = std::make_unique<Core::UnitDefinition>();
      unit->id = id;
      unit->shipClass = std::string(id) == "Unit_Hauler" ? Core::ShipClass::Civilian : Core::ShipClass::Warship;
      unit->tonnage = 80;
      unit->travelSpeed = 10;
      // Tiers are stored from index 0, so tier n sits at index n - 1. The quotes and the saved
      // breakdowns count the same way.
      for (int32_t tier = 1; tier <= 10; ++tier) {
        Core::UnitTierData tierData;
        // The reference warship: 200 × n of Metal and Ionex, so a hauler holds 500 × n.
        if (std::string(id) == "Unit_Warship")
          tierData.cost = {{database.GetResource("Metal"), 100.0 * tier},
                           {database.GetResource("Ionex"), 100.0 * tier}};
        unit->tiers.push_back(tierData);
      }
      // The database takes ownership of the unit. The raw pointer is kept so that a test can set
      // the hauler's speed to 0 later and take the route away.
      Core::UnitDefinition* added = database.AddUnit(std::move(unit));
      if (std::string(id) == "Unit_Hauler") hauler = added;
    }
    Core::FluxSaveData wallet;
    wallet.Current = 100;
    // Regeneration counts from Start, where the clock also stands, so the balance stays at exactly
    // 100 until a shipment is paid for.
    wallet.LastRegenAt = Start;
    flux.LoadFrom(&wallet, Start);
    Settlement first("col_first", 7, Site);
    first.RestoreLevel(ColonyBuildingKind::Headquarters, 5);
    first.RestoreLevel(ColonyBuildingKind::MetalMine, 1);
    // Production counts from Start. Settling the registry to Start therefore adds nothing to the
    // stock a test has put in the store.
    first.RestoreProducedUpTo(Start);
    settlement = registry.Restore(std::move(first));
    // Ownership is asked through a callback, so a test can lose the site in the middle of a trip
    // by clearing ownsSite.
    logistics.BindSettlements(&registry, [this](const Settlement&) { return ownsSite; });
  }

  const Core::ResourceDefinition* Resource(const char* id) const { return data.Database()->GetResource(id); }
  double Stock(const char* id) const { return inventory.Get(Resource(id)); }
  // Adds to the haulers already ready; a second call for the same tier doesn't replace the first.
  void Haulers(int32_t tier, int32_t count) { units.AddReady("Unit_Hauler", tier, count); }
  int32_t Ready(int32_t tier) const { return units.ReadyOf("Unit_Hauler", tier); }
  // The colony chain's three steps at a time, as the session runs them.
  void ChainAt(int64_t at) {
    // The order matters. Production up to this moment has to be in the store before a load is
    // measured, and the trips have to be settled before the dispatch so that haulers just home can
    // leave again. The over-capacity marks are looked at after the deliveries that may set them.
    registry.SettleUpTo(at);
    logistics.SettleUpTo(at);
    logistics.ReleaseWhereThereIsRoom();
    logistics.DispatchAutomaticAt(at);
  }

  SettlementTestData data;
  Core::UnitDefinition* hauler = nullptr;
  Testing::FakeClock clock{Start};
  Economy::ResourceInventory inventory{data.Database(), &clock.Clock()};
  Testing::FakeBuildingProduction production{&clock.Clock()};
  Economy::BuildingManager buildings{data.Database(), &clock.Clock(), &inventory, &production, nullptr};
  Economy::UnitProductionService units{&clock.Clock(), data.Database(), &inventory, &buildings};
  Economy::FluxService flux{&clock.Clock()};
  SettlementRegistry registry{"player:local", data.Database()};
  Settlement* settlement = nullptr;
  WorldCoordinate colony = Home;
  int32_t commandCentre = 1;
  int32_t vip = 0;
  bool ownsSite = true;
  SettlementLogistics logistics{data.Database(),
                                &inventory,
                                &units,
                                &flux,
                                &clock.Clock(),
                                [this] { return colony; },
                                [this] { return commandCentre; },
                                [this] { return vip; }};
};

TEST(SettlementLogisticsTest, TheColonyItsHaulersAndTheRoute) {
  LogisticsColony c;
  EXPECT_EQ(c.logistics.MarchHaulerCeiling(), 12);
  EXPECT_DOUBLE_EQ(c.logistics.HoldPerHauler(1), 500);
  EXPECT_DOUBLE_EQ(c.logistics.HoldPerHauler(10), 5'000);
  // VIP 7 adds a tenth to the hold: 3 × 500 × 1.1 = 1,650.
  c.vip = 7;
  EXPECT_DOUBLE_EQ(c.logistics.HoldPerHauler(3), 1'650);
  EXPECT_EQ(c.logistics.LegSeconds(*c.settlement), Leg);
  EXPECT_TRUE(c.logistics.HasRoute(*c.settlement));
  // Without a Command Centre no hauler can march, whatever number is ready.
  c.commandCentre = 0;
  EXPECT_EQ(c.logistics.MarchHaulerCeiling(), 0);
}

// The checks in their order, one refusal at a time; the store holds 1,000 Metal, six tier-1
// haulers are ready and 100 Flux is held unless a case says otherwise.
TEST(SettlementLogisticsTest, ManualShipmentChecksInOrder) {
  // The arrange step is a plain function pointer, so its lambdas can't capture and work on the
  // colony they are given. Null leaves the colony as the loop set it up.
  struct Case {
    const char* name;
    int32_t haulers;
    int32_t tier;
    void (*arrange)(LogisticsColony&);
    ShipmentResult expected;
  };
  const Case cases[] = {
      {"0 haulers", 0, 1, nullptr, ShipmentResult::NotEnoughHaulers},
      {"tier 0", 1, 0, nullptr, ShipmentResult::NotEnoughHaulers},
      {"tier 11", 1, 11, nullptr, ShipmentResult::NotEnoughHaulers},
      {"more than ready", 7, 1, nullptr, ShipmentResult::NotEnoughHaulers},
      {"the ceiling before the tier", 13, 0, nullptr, ShipmentResult::ExceedsMarchCapacity},
      {"the ceiling before the haulers", 13, 1, nullptr, ShipmentResult::ExceedsMarchCapacity},
      {"an empty store before the route and the Flux", 2, 1,
       [](LogisticsColony& c) {
         // Three refusals hold at once here: an empty store, no colony square and no Flux. Getting
         // NothingToCarry shows that the store is checked before the other two.
         c.settlement->RestoreStored("Metal", 0);
         c.colony = WorldCoordinate::Invalid();
         Core::FluxSaveData none;
         none.LastRegenAt = Start;
         c.flux.LoadFrom(&none, Start);
       },
       ShipmentResult::NothingToCarry},
      {"a store of a resource the game does not know", 2, 1,
       [](LogisticsColony& c) {
         // The 500 Gold stays in the store but has no resource definition, so it doesn't count as
         // cargo and the store is treated as empty.
         c.settlement->RestoreStored("Metal", 0);
         c.settlement->RestoreStored("Gold", 500);
       },
       ShipmentResult::NothingToCarry},
      {"a colony without a square", 2, 1, [](LogisticsColony& c) { c.colony = WorldCoordinate::Invalid(); },
       ShipmentResult::NoPlayerColony},
      {"haulers that never arrive", 2, 1, [](LogisticsColony& c) { c.hauler->travelSpeed = 0; },
       ShipmentResult::NoPlayerColony},
      {"4 Flux", 2, 1,
       [](LogisticsColony& c) {
         Core::FluxSaveData four;
         // One less than the 5 Flux a shipment sent by hand costs.
         four.Current = 4;
         four.LastRegenAt = Start;
         c.flux.LoadFrom(&four, Start);
       },
       ShipmentResult::CannotAffordFlux},
      {"a settlement the map no longer gives us", 2, 1, [](LogisticsColony& c) { c.ownsSite = false; },
       ShipmentResult::SettlementUnavailable},
      {"a packed settlement", 2, 1, [](LogisticsColony& c) { c.registry.Pack(c.settlement, nullptr, Start); },
       ShipmentResult::SettlementUnavailable},
      {"the server decides", 2, 1, [](LogisticsColony& c) { c.logistics.RemoteAuthority = [] { return true; }; },
       ShipmentResult::ServerAuthorityRequired},
      {"all in order", 2, 1, nullptr, ShipmentResult::Success},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    LogisticsColony c;
    c.settlement->RestoreStored("Metal", 1'000);
    c.Haulers(1, 6);
    if (test.arrange) test.arrange(c);
    // Read after the arrange step, since some cases load another wallet. The check below compares
    // with what the case really started from.
    const int32_t flux = c.flux.Balance();
    EXPECT_EQ(c.logistics.TryShip(c.settlement, test.haulers, test.tier, false), test.expected);
    const bool sent = test.expected == ShipmentResult::Success;
    // A refusal must leave nothing half done: no shipment, all six haulers still ready and the
    // Flux untouched. The one success takes 2 haulers and 5 Flux.
    EXPECT_EQ(c.logistics.Shipments().size(), sent ? 1u : 0u);
    EXPECT_EQ(c.Ready(1), sent ? 4 : 6);
    EXPECT_EQ(c.flux.Balance(), sent ? flux - 5 : flux);
  }
}

TEST(SettlementLogisticsTest, TheSecondShipmentOfASettlementWaitsForTheFirst) {
  LogisticsColony c;
  // The first hauler takes 500 of the 2,000, so 1,500 Metal and three haulers remain. The second
  // shipment can then be refused for the busy slot and not for want of cargo or ships.
  c.settlement->RestoreStored("Metal", 2'000);
  c.Haulers(1, 4);
  ASSERT_EQ(c.logistics.TryShip(c.settlement, 1, 1, false), ShipmentResult::Success);
  EXPECT_EQ(c.logistics.CanShip(c.settlement, 1, 1, false), ShipmentResult::SlotBusy);
  // At VIP 0 the quote names the missing VIP level although the slot is busy too; the slot shows
  // once the level is reached.
  EXPECT_EQ(c.logistics.AutomationFor(c.settlement).State, Automation::VipRequired);
  c.vip = 10;
  EXPECT_EQ(c.logistics.AutomationFor(c.settlement).State, Automation::SlotBusy);
}

// From VIP 10 an automatic shipment is free; below, or sent by hand, it costs 5 Flux.
TEST(SettlementLogisticsTest, WhatAShipmentCosts) {
  struct Case {
    int32_t vip;
    bool automatic;
    int32_t cost;
  };
  for (const Case& test : {Case{10, true, 0}, Case{9, true, 5}, Case{10, false, 5}, Case{0, false, 5}}) {
    SCOPED_TRACE(::testing::Message() << "VIP " << test.vip << (test.automatic ? " automatic" : " by hand"));
    LogisticsColony c;
    c.vip = test.vip;
    c.settlement->RestoreStored("Metal", 500);
    c.Haulers(2, 1);
    EXPECT_EQ(c.logistics.FluxCostFor(test.automatic), test.cost);
    // TryShip accepts an automatic shipment at VIP 9 as well and charges for it. The VIP level
    // decides the price here, not whether the shipment may leave.
    ASSERT_EQ(c.logistics.TryShip(c.settlement, 1, 2, test.automatic), ShipmentResult::Success);
    EXPECT_EQ(c.flux.Balance(), 100 - test.cost);
  }
}

TEST(SettlementLogisticsTest, APartialLoadTakesTheSameShareOfEveryResource) {
  LogisticsColony c;
  c.settlement->RestoreStored("Metal", 1'000);
  c.settlement->RestoreStored("Ionex", 1'000);
  // Gold is unknown to the database. It is left out of the total that the share is taken from and
  // stays behind in full.
  c.settlement->RestoreStored("Gold", 300);
  c.Haulers(1, 1);
  ASSERT_EQ(c.logistics.TryShip(c.settlement, 1, 1, false), ShipmentResult::Success);
  const SettlementShipment& shipment = *c.logistics.ShipmentFor("col_first");
  // The hold of 500 against 2,000 known goods gives a share of a quarter, so 250 of each leaves
  // and 750 of each stays.
  EXPECT_DOUBLE_EQ(shipment.CargoOf("Metal"), 250);
  EXPECT_DOUBLE_EQ(shipment.CargoOf("Ionex"), 250);
  EXPECT_DOUBLE_EQ(shipment.CargoOf("Gold"), 0);
  EXPECT_DOUBLE_EQ(c.settlement->StoredOf("Metal"), 750);
  EXPECT_DOUBLE_EQ(c.settlement->StoredOf("Ionex"), 750);
  EXPECT_DOUBLE_EQ(c.settlement->StoredOf("Gold"), 300);
  EXPECT_EQ(shipment.DepartedAt(), Start);
  EXPECT_EQ(shipment.ArrivesAt(), Start + Leg);
  EXPECT_EQ(shipment.SourceCoordinate, Site.PackedIndex());
  // The text shows the settlement, the haulers and their tier, the leg, the arrival second of that
  // leg and, in brackets, the cargo on board.
  EXPECT_EQ(shipment.ToString(), "col_first 1xT1 Outbound @1800000330 (500)");
}

// A load that fits whole empties the store.
TEST(SettlementLogisticsTest, AWholeLoadEmptiesTheStore) {
  LogisticsColony c;
  c.settlement->RestoreStored("Metal", 300.25);
  c.settlement->RestoreStored("Water", 120);
  c.Haulers(1, 1);
  ASSERT_EQ(c.logistics.TryShip(c.settlement, 1, 1, false), ShipmentResult::Success);
  // 300.25 + 120 = 420.25 fits into the hold of 500. The entries are removed and not left at zero,
  // so the map itself is empty.
  EXPECT_TRUE(c.settlement->Stored().empty());
  EXPECT_DOUBLE_EQ(c.logistics.Shipments()[0]->TotalCargo(), 420.25);
}

// A settle step far beyond the departure runs every leg at once; the events come in order.
TEST(SettlementLogisticsTest, ASettleFarBeyondTheDepartureRunsEveryLeg) {
  LogisticsColony c;
  c.settlement->RestoreStored("Metal", 800);
  c.Haulers(3, 2);
  std::vector<std::string> events;
  c.logistics.Dispatched().Subscribe(
      [&events](const SettlementShipment& s) { events.push_back("out " + s.ToString()); });
  // The delivered amounts come as an argument of their own, because the shipment no longer carries
  // them once it has turned round. at() throws if Metal is missing, so a wrong delivery can't pass
  // as 0.
  c.logistics.Delivered().Subscribe([&events](const SettlementShipment&, const std::map<std::string, double>& amounts) {
    events.push_back("delivered Metal " + std::to_string(static_cast<int>(amounts.at("Metal"))));
  });
  c.logistics.Returned().Subscribe(
      [&events](const SettlementShipment& s) { events.push_back("back " + s.ToString()); });
  ASSERT_EQ(c.logistics.TryShip(c.settlement, 2, 3, false), ShipmentResult::Success);
  // The haulers leave the ready stock at dispatch, not at the first settle step.
  EXPECT_EQ(c.Ready(3), 0);
  // One call crosses both boundaries, the delivery at Start + 330 and the return at Start + 660.
  // Each event shows the time of its own boundary and not the time settled to.
  c.logistics.SettleUpTo(Start + 100 * Leg);
  EXPECT_TRUE(c.logistics.Shipments().empty());
  EXPECT_EQ(c.Ready(3), 2);
  EXPECT_DOUBLE_EQ(c.Stock("Metal"), 800);
  EXPECT_EQ(events, (std::vector<std::string>{"out col_first 2xT3 Outbound @1800000330 (800)", "delivered Metal 800",
                                              "back col_first 2xT3 Returning @1800000660 (0)"}));
  EXPECT_EQ(c.logistics.SettledTo(), Start + 100 * Leg);
}

// Leg by leg: the cargo arrives after one leg; the haulers are home after a second leg when the
// settlement still stands where they left it, else they fly on to the main colony for one more.
TEST(SettlementLogisticsTest, TheHaulersComeHomeOneLegLaterWhenTheirSettlementIsGone) {
  struct Case {
    const char* name;
    // Applied once the cargo is delivered and the haulers are on their way back. Where they end up
    // is thus decided when the return leg ends, not when it begins.
    void (*change)(LogisticsColony&);
    bool backAtTheSettlement;
  };
  const Case cases[] = {
      {"still in place", [](LogisticsColony&) {}, true},
      {"packed", [](LogisticsColony& c) { c.registry.Pack(c.settlement, nullptr, Start + Leg); }, false},
      {"abandoned", [](LogisticsColony& c) { c.registry.Abandon(c.settlement, nullptr); }, false},
      {"moved",
       [](LogisticsColony& c) {
         c.registry.Pack(c.settlement, nullptr, Start + Leg);
         // The settlement stands again, but on another square than the one the shipment left from.
         // Having the same settlement on the map is not enough to land there.
         World::MapObject other(9, Core::MapObjectKind::Outpost, WorldCoordinate::At(140, 100));
         c.registry.Deploy(c.settlement, &other, Start + Leg);
       },
       false},
      {"lost to another owner", [](LogisticsColony& c) { c.ownsSite = false; }, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    LogisticsColony c;
    c.settlement->RestoreStored("Metal", 400);
    c.Haulers(1, 3);
    ASSERT_EQ(c.logistics.TryShip(c.settlement, 3, 1, false), ShipmentResult::Success);
    // One second short of the arrival nothing is delivered; the boundary itself belongs to the
    // step that reaches it.
    c.logistics.SettleUpTo(Start + Leg - 1);
    EXPECT_DOUBLE_EQ(c.Stock("Metal"), 0);
    c.logistics.SettleUpTo(Start + Leg);
    EXPECT_DOUBLE_EQ(c.Stock("Metal"), 400);
    ASSERT_EQ(c.logistics.Shipments().size(), 1u);
    EXPECT_EQ(c.logistics.Shipments()[0]->Leg(), ShipmentLeg::Returning);
    EXPECT_EQ(c.logistics.Shipments()[0]->TotalCargo(), 0);
    test.change(c);
    c.logistics.SettleUpTo(Start + 2 * Leg);
    // With the settlement in place all three haulers are ready after 660 s. Otherwise none is, and
    // the same shipment goes on with a third leg.
    EXPECT_EQ(c.Ready(1), test.backAtTheSettlement ? 3 : 0);
    if (test.backAtTheSettlement) continue;
    ASSERT_EQ(c.logistics.Shipments().size(), 1u);
    EXPECT_EQ(c.logistics.Shipments()[0]->Leg(), ShipmentLeg::ReturningToMain);
    // The extra leg lasts 330 s like the others, so it ends at Start + 990. That holds for the
    // settlement moved to another square as well.
    EXPECT_EQ(c.logistics.NextBoundaryAfter(Start + 2 * Leg), Start + 3 * Leg);
    c.logistics.SettleUpTo(Start + 3 * Leg - 1);
    EXPECT_EQ(c.Ready(1), 0);
    c.logistics.SettleUpTo(Start + 3 * Leg);
    EXPECT_EQ(c.Ready(1), 3);
    EXPECT_TRUE(c.logistics.Shipments().empty());
  }
}

// A delivery into a full store is added beyond the capacity and marks the resource; the mark
// goes once the stock is back at or below the capacity, and a later delivery that fits clears it.
TEST(SettlementLogisticsTest, ADeliveryBeyondCapacityIsKeptAndMarked) {
  LogisticsColony c;
  const Core::ResourceDefinition* metal = c.Resource("Metal");
  const double capacity = c.inventory.GetCapacity(metal);
  // Fills the store to the brim, so that all of the 1,000 Metal arriving later lies above the
  // capacity.
  c.inventory.Add(metal, capacity);
  c.settlement->RestoreStored("Metal", 1'000);
  c.settlement->RestoreStored("Water", 200);
  c.Haulers(1, 4);
  ASSERT_EQ(c.logistics.TryShip(c.settlement, 4, 1, false), ShipmentResult::Success);
  c.ChainAt(Start + Leg);
  EXPECT_DOUBLE_EQ(c.Stock("Metal"), capacity + 1'000);
  EXPECT_DOUBLE_EQ(c.Stock("Water"), 200);
  EXPECT_TRUE(c.logistics.IsOverCapacity("Metal"));
  EXPECT_FALSE(c.logistics.IsOverCapacity("Water"));
  // A missing id is answered with false instead of being looked up.
  EXPECT_FALSE(c.logistics.IsOverCapacity(std::nullopt));

  // Spending 999 of the 1,000 surplus leaves the stock one above the capacity, and the mark stays.
  // One more Metal brings it to exactly the capacity, which is enough to clear it.
  const std::vector<Core::ResourceAmount> spend{{metal, 999}};
  ASSERT_TRUE(c.inventory.TrySpend(spend));
  // The mark is lifted by the chain step, not by the spending, so the chain has to run before each
  // check. The haulers are still on their way back at these times.
  c.ChainAt(Start + Leg + 1);
  EXPECT_TRUE(c.logistics.IsOverCapacity("Metal"));
  const std::vector<Core::ResourceAmount> more{{metal, 1}};
  ASSERT_TRUE(c.inventory.TrySpend(more));
  c.ChainAt(Start + Leg + 2);
  EXPECT_FALSE(c.logistics.IsOverCapacity("Metal"));
  EXPECT_TRUE(c.logistics.OverCapacityResources().empty());
}

// At VIP 10, with a 5,760 Metal store filling at 144 an hour and a round trip of 660 s.
TEST(SettlementLogisticsTest, WhenAnAutomaticConvoyLeaves) {
  struct Case {
    const char* name;
    double metal;
    int32_t haulers;
    Automation state;
    double seconds;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The mine gives 144 / 3,600 = 0.04 Metal a second, so 26.4 in a round trip of 660 s, and a
  // store of 5,733.6 or more is ready. Four haulers hold 2,200: (2,200 - 1,000) / 0.04 = 30,000 s.
  // Twelve hold 6,600, more than the store, so the other limit comes first: (5,733.6 - 1,000) /
  // 0.04 = 118,340 s.
  const Case cases[] = {
      {"a full store", 5'760, 1, Automation::Ready, 0},
      {"a store that fills within a round trip", 5'750, 1, Automation::Ready, 0},
      {"the convoy's holds full first", 1'000, 4, Automation::Waiting, 30'000},
      {"the store full less a round trip first", 1'000, 12, Automation::Waiting, 118'340},
      {"stock enough for the holds", 2'200, 4, Automation::Ready, 0},
      {"nothing stored yet", 0, 4, Automation::NoCargo, 55'000},
      {"no haulers", 1'000, 0, Automation::NoShips, inf},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    LogisticsColony c;
    c.vip = 10;
    c.settlement->RestoreStored("Metal", test.metal);
    c.Haulers(1, test.haulers);
    const SettlementLogistics::AutomationQuote quote = c.logistics.AutomationFor(c.settlement);
    EXPECT_EQ(quote.State, test.state);
    // Infinity is compared for equality, as EXPECT_NEAR would subtract infinity from infinity and
    // fail on the resulting NaN.
    if (test.haulers == 0) {
      EXPECT_EQ(quote.SecondsUntilTrigger, inf);
      continue;
    }
    EXPECT_NEAR(quote.SecondsUntilTrigger, test.seconds, 1e-6);
    EXPECT_EQ(quote.Count, test.haulers);
    // A tier-1 hold is 550 at VIP 10, a tenth above the base of 500.
    EXPECT_DOUBLE_EQ(quote.Capacity, 550.0 * test.haulers);
    EXPECT_EQ(quote.RoundTripSeconds, 2 * Leg);
  }
}

TEST(SettlementLogisticsTest, AQuoteWithoutProductionOrStockHasNoTrigger) {
  LogisticsColony c;
  c.vip = 10;
  c.Haulers(1, 1);
  // With the mine at level 0 and nothing stored, no amount of waiting fills a hold. The trigger is
  // infinitely far away and the chain gets no boundary.
  c.settlement->RestoreLevel(ColonyBuildingKind::MetalMine, 0);
  const auto quote = c.logistics.AutomationFor(c.settlement);
  EXPECT_EQ(quote.State, Automation::NoCargo);
  EXPECT_EQ(quote.SecondsUntilTrigger, std::numeric_limits<double>::infinity());
  EXPECT_EQ(c.logistics.NextBoundaryAfter(Start), Never);
  // The obstacles pile up from here and none is taken away again, so each new answer shows which
  // check comes first: VIP before packed, packed before the route, the route before the cargo.
  c.hauler->travelSpeed = 0;
  EXPECT_EQ(c.logistics.AutomationFor(c.settlement).State, Automation::NoRoute);
  c.registry.Pack(c.settlement, nullptr, Start);
  EXPECT_EQ(c.logistics.AutomationFor(c.settlement).State, Automation::Packed);
  c.vip = 9;
  EXPECT_EQ(c.logistics.AutomationFor(c.settlement).State, Automation::VipRequired);
}

// A ceiling of 12 with 8 ready at tier 10 and 10 at tier 3: the convoy takes the best first.
TEST(SettlementLogisticsTest, AnAutomaticConvoyTakesTheHighestTiersUpToTheCeiling) {
  LogisticsColony c;
  c.vip = 10;
  c.Haulers(10, 8);
  c.Haulers(3, 10);
  c.Haulers(1, 5);
  c.settlement->RestoreStored("Metal", 5'760);
  // The quote only plans. The haulers are still ready afterwards, and the dispatch in ChainAt
  // below takes them.
  const auto quote = c.logistics.AutomationFor(c.settlement);
  EXPECT_EQ(quote.Ships[9], 8);
  // Eight of tier 10 leave four places under the ceiling of 12. Tier 3 fills them, and tier 1 gets
  // none.
  EXPECT_EQ(quote.Ships[2], 4);
  EXPECT_EQ(quote.Ships[0], 0);
  EXPECT_EQ(quote.Count, 12);
  EXPECT_DOUBLE_EQ(quote.Capacity, 8 * 5'500.0 + 4 * 1'650.0);

  c.ChainAt(Start);
  ASSERT_EQ(c.logistics.Shipments().size(), 1u);
  const SettlementShipment& convoy = *c.logistics.Shipments()[0];
  // A convoy of mixed tiers carries tier 0, since no single tier describes it; the breakdown by
  // tier tells which haulers come home.
  EXPECT_EQ(convoy.Tier(), 0);
  EXPECT_EQ(convoy.Haulers(), 12);
  EXPECT_EQ(convoy.ArrivesAt(), Start + Leg);
  EXPECT_DOUBLE_EQ(convoy.CargoOf("Metal"), 5'760);
  EXPECT_EQ(c.flux.Balance(), 100);
  EXPECT_EQ(c.Ready(10), 0);
  EXPECT_EQ(c.Ready(3), 6);
  EXPECT_EQ(c.Ready(1), 5);
  // Both legs are settled in one step and each hauler returns to its own tier. No new convoy takes
  // them at once, because the mine has made just 26.4 Metal in 660 s and the store is far from its
  // trigger.
  c.ChainAt(Start + 2 * Leg);
  EXPECT_EQ(c.Ready(10), 8);
  EXPECT_EQ(c.Ready(3), 10);
  EXPECT_DOUBLE_EQ(c.Stock("Metal"), 5'760);
}

// The chain is told when a waiting settlement's convoy is due, and sends it then: walked boundary
// by boundary as the session walks it, it leaves within a second of the holds being full.
TEST(SettlementLogisticsTest, AWaitingConvoyLeavesAtItsBoundary) {
  LogisticsColony c;
  c.vip = 10;
  c.Haulers(1, 4);
  c.settlement->RestoreStored("Metal", 1'000);
  c.ChainAt(Start);
  EXPECT_TRUE(c.logistics.Shipments().empty());
  // The holds lack 2,200 - 1,000 = 1,200 Metal, which takes 30,000 s at 0.04 a second.
  const int64_t due = c.logistics.NextBoundaryAfter(Start);
  EXPECT_EQ(due, Start + 30'000);
  c.ChainAt(due - 1);
  EXPECT_TRUE(c.logistics.Shipments().empty());
  int64_t at = due - 1;
  // Rounding may leave the store a hair short of the holds at the due second. The chain then names
  // a further boundary, and the limit on the steps keeps a boundary that never leads to a dispatch
  // from looping for ever.
  for (int step = 0; step < 3 && c.logistics.Shipments().empty(); ++step) {
    at = c.logistics.NextBoundaryAfter(at);
    c.ChainAt(at);
  }
  ASSERT_EQ(c.logistics.Shipments().size(), 1u);
  EXPECT_LE(at, due + 1);
  // The tolerance covers a little more than one second of production, 0.04 Metal.
  EXPECT_NEAR(c.logistics.Shipments()[0]->CargoOf("Metal"), 2'200, 0.05);
  // With the convoy under way, the next thing to happen is its arrival one leg later.
  EXPECT_EQ(c.logistics.NextBoundaryAfter(at), at + Leg);
}

TEST(SettlementLogisticsTest, WhileTheServerDecidesNothingMoves) {
  LogisticsColony c;
  c.vip = 10;
  c.settlement->RestoreStored("Metal", 5'760);
  c.Haulers(1, 2);
  // Sent while the colony still decides for itself, so there is a trip under way that must stand
  // still afterwards. One more hauler stays ready for a convoy that must not leave.
  ASSERT_EQ(c.logistics.TryShip(c.settlement, 1, 1, false), ShipmentResult::Success);
  c.logistics.RemoteAuthority = [] { return true; };
  EXPECT_FALSE(c.logistics.MayDispatchAutomatically());
  // The quote answers VipRequired although the level is 10: under a remote authority no automatic
  // dispatch is open to the player.
  EXPECT_EQ(c.logistics.AutomationFor(c.settlement).State, Automation::VipRequired);
  EXPECT_EQ(c.logistics.NextBoundaryAfter(Start), Never);
  // Ten legs would be enough to deliver and come home. The shipment stays, no cargo arrives and
  // the settled time doesn't advance, so these seconds are not counted as done.
  c.ChainAt(Start + 10 * Leg);
  EXPECT_EQ(c.logistics.Shipments().size(), 1u);
  EXPECT_DOUBLE_EQ(c.Stock("Metal"), 0);
  EXPECT_EQ(c.logistics.SettledTo(), Start);
}

// A save mid-way restores the trip to the second; a breakdown by tier not of ten entries puts
// every hauler at the shipment's tier.
TEST(SettlementLogisticsTest, ASavedTripResumesWhereItWas) {
  LogisticsColony c;
  c.settlement->RestoreStored("Metal", 600);
  c.settlement->RestoreStored("Ionex", 200);
  c.Haulers(2, 2);
  ASSERT_EQ(c.logistics.TryShip(c.settlement, 2, 2, false), ShipmentResult::Success);
  // Ten seconds into the way back: the cargo is delivered, and the saved leg is 1, the returning
  // one, with its arrival at Start + 660.
  c.logistics.SettleUpTo(Start + Leg + 10);
  Core::ColonyLogisticsSaveData saved = c.logistics.Capture();
  ASSERT_EQ(saved.Shipments.size(), 1u);
  EXPECT_EQ(saved.SettledTo, Start + Leg + 10);
  EXPECT_EQ(saved.Shipments[0].Leg, 1);
  EXPECT_EQ(saved.Shipments[0].ArrivesAt, Start + 2 * Leg);
  EXPECT_EQ(saved.Shipments[0].HaulersByTier, (std::vector<int32_t>{0, 2, 0, 0, 0, 0, 0, 0, 0, 0}));

  struct Case {
    const char* name;
    std::optional<std::vector<int32_t>> tiers;
    int32_t backAtTier2;
    int32_t backAtTier5;
  };
  const Case cases[] = {
      {"as saved", saved.Shipments[0].HaulersByTier, 2, 0},
      {"a breakdown moved to tier 5", std::vector<int32_t>{0, 0, 0, 0, 2, 0, 0, 0, 0, 0}, 0, 2},
      {"a breakdown of nine", std::vector<int32_t>{0, 0, 0, 0, 2, 0, 0, 0, 0}, 2, 0},
      {"no breakdown", std::nullopt, 2, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // A fresh colony with no haulers of its own. The ones ready at the end can only come from the
    // restored shipment.
    LogisticsColony r;
    r.settlement->RestoreStored("Metal", 1);
    Core::ColonyLogisticsSaveData record = saved;
    record.Shipments[0].HaulersByTier = test.tiers;
    r.logistics.LoadFrom(&record);
    EXPECT_EQ(r.logistics.SettledTo(), Start + Leg + 10);
    // The whole record is compared just for the case that leaves it as it was saved; the others
    // changed the breakdown.
    if (test.tiers == saved.Shipments[0].HaulersByTier) {
      EXPECT_EQ(r.logistics.Capture(), saved);
    }
    // This colony has no ready haulers, yet the answer is SlotBusy, so the restored trip holds the
    // slot and that check comes before the haulers.
    EXPECT_EQ(r.logistics.CanShip(r.settlement, 1, 1, false), ShipmentResult::SlotBusy);
    r.logistics.SettleUpTo(Start + 2 * Leg);
    EXPECT_EQ(r.Ready(2), test.backAtTier2);
    EXPECT_EQ(r.Ready(5), test.backAtTier5);
  }
}

TEST(SettlementLogisticsTest, ARestoreKeepsCargoMarksAndOnlyAPositiveSettledTime) {
  LogisticsColony c;
  Core::ColonyLogisticsSaveData record;
  // A settled time of 0 is not taken over. The clock's present time is used, which keeps the next
  // settle step from starting at the beginning of time.
  record.SettledTo = 0;
  Core::ShipmentSaveData row;
  row.Id = "srv-1";
  row.SettlementId = "col_first";
  row.Haulers = 1;
  row.Tier = 4;
  row.DepartedAt = Start - 100;
  row.ArrivesAt = Start + 230;
  // No leg has this number, so the shipment is restored as outbound and still delivers its cargo.
  row.Leg = 7;
  // The row without an id and the one with a negative amount are dropped, and the two Metal rows
  // are added: 300 + 20 = 320.
  row.Cargo = {{"Metal", 300}, {"", 50}, {"Water", -2}, {"Metal", 20}};
  record.Shipments.push_back(row);
  record.OverCapacity = {"Ionex", ""};
  c.logistics.LoadFrom(&record);
  EXPECT_EQ(c.logistics.SettledTo(), Start);
  ASSERT_EQ(c.logistics.Shipments().size(), 1u);
  const SettlementShipment& shipment = *c.logistics.Shipments()[0];
  EXPECT_EQ(shipment.Id, "srv-1");
  EXPECT_EQ(shipment.Leg(), ShipmentLeg::Outbound);
  EXPECT_EQ(shipment.Cargo(), (std::map<std::string, double>{{"Metal", 320}}));
  EXPECT_TRUE(c.logistics.IsOverCapacity("Ionex"));
  EXPECT_EQ(c.logistics.OverCapacityResources().size(), 1u);
  // The cargo arrives at Start + 230, and the way back takes the settlement's leg of 330 s.
  // Without a breakdown by tier the hauler comes back at the shipment's tier 4.
  c.logistics.SettleUpTo(Start + 230 + 330);
  EXPECT_DOUBLE_EQ(c.Stock("Metal"), 320);
  EXPECT_EQ(c.Ready(4), 1);

  // Loading nothing clears the shipments and the marks instead of keeping the old ones.
  c.logistics.LoadFrom(nullptr);
  EXPECT_TRUE(c.logistics.Shipments().empty());
  EXPECT_TRUE(c.logistics.OverCapacityResources().empty());
}

// Times near the end of the clock stick to it rather than wrapping round into the past.
TEST(SettlementLogisticsTest, TimeSumsSaturate) {
  {
    SCOPED_TRACE("the return leg of a shipment arriving near the end of time");
    LogisticsColony c;
    Core::ColonyLogisticsSaveData record;
    Core::ShipmentSaveData row;
    row.SettlementId = "col_first";
    row.Haulers = 1;
    row.Tier = 1;
    row.DepartedAt = 1;
    // The return leg would end at Never - 10 + 330, beyond the range of int64_t. A wrapped sum
    // would be negative and count as long past, and the hauler would be home at once.
    row.ArrivesAt = Never - 10;
    row.Cargo = {{"Metal", 5}};
    record.Shipments.push_back(row);
    c.logistics.LoadFrom(&record);
    c.logistics.SettleUpTo(Never - 5);
    ASSERT_EQ(c.logistics.Shipments().size(), 1u);
    EXPECT_EQ(c.logistics.Shipments()[0]->Leg(), ShipmentLeg::Returning);
    EXPECT_EQ(c.logistics.Shipments()[0]->ArrivesAt(), Never);
    EXPECT_EQ(c.Ready(1), 0);
  }
  {
    SCOPED_TRACE("a leg that lasts almost for ever");
    LogisticsColony c;
    // One second below Never still counts as a route. The arrival at Start + Never - 1 and the
    // round trip of twice the leg both have to stop at Never.
    c.logistics.TravelSeconds = [](const Settlement&) { return Never - 1; };
    c.settlement->RestoreStored("Metal", 5);
    c.Haulers(1, 1);
    ASSERT_EQ(c.logistics.TryShip(c.settlement, 1, 1, false), ShipmentResult::Success);
    EXPECT_EQ(c.logistics.Shipments()[0]->ArrivesAt(), Never);
    c.vip = 10;
    // Frees the settlement's slot for the quote. The hauler under way is dropped with its
    // shipment, so another one is added below.
    c.logistics.LoadFrom(nullptr);
    c.Haulers(1, 1);
    EXPECT_EQ(c.logistics.AutomationFor(c.settlement).RoundTripSeconds, Never);
    EXPECT_EQ(c.logistics.NextBoundaryAfter(Never - 1), Never);
  }
  {
    SCOPED_TRACE("a leg that never ends is no route");
    LogisticsColony c;
    c.logistics.TravelSeconds = [](const Settlement&) { return Never; };
    c.settlement->RestoreStored("Metal", 5);
    c.Haulers(1, 1);
    // A leg of exactly Never means that the haulers don't arrive, and the shipment is refused as
    // if the colony had no square.
    EXPECT_FALSE(c.logistics.HasRoute(*c.settlement));
    EXPECT_EQ(c.logistics.CanShip(c.settlement, 1, 1, false), ShipmentResult::NoPlayerColony);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Settlements
