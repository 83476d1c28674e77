/*
 * Runs the service with a fleet colony, its travel service and an alliance model, on a clock the
 * tests set. AssaultColony builds that world and walks time through it: each step settles travel,
 * then assaults, then alliances, and SettleTo stops at every boundary on the way. The tests follow
 * an assault through refusal, march, battle, siege and return, and then through saving and
 * loading. Expected times are taken from the march's own arrival, so they do not depend on travel
 * speeds.
 */
#include "alliance/territory_assault_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "alliance/alliance_service.h"
#include "engine/log/repair_tally.h"
#include "fleets/fleets_test_support.h"

namespace QuarnHalvane::Alliance {
namespace {

using Core::FleetSlotState;
using Core::FleetUnitEntry;
using Core::TerritoryAssaultSaveData;
using Core::WorldSector;

constexpr int64_t Never = std::numeric_limits<int64_t>::max();
constexpr int64_t T = Fleets::FleetStart;
constexpr auto Active = Core::TerritoryStructureState::Active;
const WorldSector Tower = WorldSector::At(1, 2);

// Sets healthy hulls only; a test that wants damaged ones changes the line afterwards.
FleetUnitEntry Line(const char* unit, int32_t count, int32_t tier = 1) {
  FleetUnitEntry line;
  line.UnitId = unit;
  line.Tier = tier;
  line.HealthyCount = count;
  return line;
}

// Rival "b" holds a headquarters and an active tower at S(1,2); the colony's hulls fight with
// attack, defence and health by tier. The chain's order is kept: assaults, then the alliance.
struct AssaultColony {
  AssaultColony() {
    // Every tier of every hull gets figures in proportion to its tier: tier 3 has attack 30,
    // defence 6 and health 300. That lets the tests settle a battle by numbers and tier alone.
    for (Core::UnitDefinition* hull : colony.hulls)
      for (int32_t tier = 1; tier <= hull->TierCount(); ++tier) {
        Core::UnitTierData& figures = hull->tiers[static_cast<size_t>(tier - 1)];
        figures.attack = 10.0 * tier;
        figures.defense = 2.0 * tier;
        figures.health = 100.0 * tier;
      }
    AllianceTerritory& rival = alliances.Rival("b");
    rival.PlaceHeadquarters(WorldSector::At(2, 2), T, Active);
    rival.PlaceTower(Tower, T, Active);
    Rebuild();
  }
  void Rebuild() {
    // The old service goes first, so its handler is off the alliance model before the new one
    // subscribes. The colony and the alliances stay as they are, which lets a test load a save
    // into a fresh service.
    service.reset();
    service = std::make_unique<TerritoryAssaultService>(&colony.data.Database(), &alliances, colony.fleets.get(),
                                                        colony.travel.get(), &colony.Modifiers(), &colony.clock.Clock(),
                                                        "player:local");
    // The event belongs to the service, so each rebuilt one needs the subscription again.
    service->UnitsLost().Subscribe(
        [this](const Core::WorldCoordinate& where, const Core::DebrisOutcome&) { debrisAt.push_back(where); });
  }
  AllianceTerritory::Structure* TowerStructure() { return alliances.Rival("b").StructureAt(Tower); }
  Core::FleetSlotSaveData& Slot(int32_t index) { return *colony.fleets->Slot(index); }
  int64_t ArrivesAt(int32_t index) { return Slot(index).Travel->ArrivesAt; }
  // Travel goes first, so a fleet due now has arrived when its assault resolves. The alliances go
  // last: their window ends at this time, so a siege laid in this step earns nothing yet.
  void SettleAt(int64_t at) {
    // The maximum keeps the clock from running backwards when a test has already set it ahead.
    colony.clock.SetNow(std::max(at, colony.clock.Clock().Now()));
    colony.travel->SettleUpTo(at);
    service->SettleUpTo(at);
    alliances.SettleUpTo(at);
  }
  // Boundary by boundary, as the session walks the chain.
  void SettleTo(int64_t to) {
    // The alliances settle last in a step, so their time tells how far the whole chain has come.
    int64_t at = alliances.SettledTo();
    for (;;) {
      const int64_t next = std::min(service->NextBoundaryAfter(at), alliances.NextBoundaryAfter(at));
      // Only boundaries before the end are stepped to here; the end itself is settled once, after
      // the loop. With an arrival at 100, a fall at 160 and an end of 200, the steps are 100, 160
      // and 200.
      if (!(next < to)) break;
      SettleAt(next);
      at = next;
    }
    SettleAt(to);
  }
  // One "slot:outcome" string per report, in the order of resolution, such as "1:DemolitionBegun".
  std::vector<std::string> Outcomes() const {
    std::vector<std::string> names;
    for (const AssaultReport& report : service->Reports())
      names.push_back(std::to_string(report.SlotIndex) + ":" + AssaultOutcomeName(report.Outcome));
    return names;
  }

  // The alliances are built from the colony's database and clock, so the colony comes first. The
  // service follows both and is destroyed before them, which its destructor needs in order to
  // unsubscribe.
  Fleets::FleetColony colony{12};
  AllianceService alliances{&colony.data.Database(), nullptr, &colony.clock.Clock()};
  std::unique_ptr<TerritoryAssaultService> service;
  std::vector<Core::WorldCoordinate> debrisAt;
};

TEST(TerritoryAssaultServiceTest, OrdersAreRefusedInCheckOrderAndChangeNothing) {
  struct Case {
    const char* name;
    std::function<void(AssaultColony&)> arrange;
    int32_t slot;
    WorldSector sector;
    std::string expected;
  };
  // Cases with two reasons to refuse pin the order of the checks. The first also aims at an empty
  // sector, and the last has lost its target, yet the server's authority and the busy slot are
  // what is reported.
  const std::vector<Case> cases = {
      {"the server decides first",
       [](AssaultColony& a) {
         a.service->RemoteAuthority = [] { return true; };
         a.colony.Compose(1, "Unit_Raider", 5);
       },
       1, WorldSector::At(6, 6), "ServerAuthorityRequired"},
      {"an empty sector", [](AssaultColony& a) { a.colony.Compose(1, "Unit_Raider", 5); }, 1, WorldSector::At(6, 6),
       "NoStructureThere"},
      {"no sector", [](AssaultColony& a) { a.colony.Compose(1, "Unit_Raider", 5); }, 1, WorldSector::Invalid(),
       "NoStructureThere"},
      {"the own alliance's tower",
       [](AssaultColony& a) {
         // Joining the holder makes its tower the player's own.
         a.alliances.Join("b", AllianceRank::R1);
         a.colony.Compose(1, "Unit_Raider", 5);
       },
       1, Tower, "OwnAlliance"},
      {"a slot without units", [](AssaultColony&) {}, 1, Tower, "TravelRefused:SlotEmpty"},
      {"a busy slot whose target is gone",
       [](AssaultColony& a) { ASSERT_TRUE(a.alliances.Rival("b").RemoveTower(Tower)); }, 0, Tower, "SlotBusy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AssaultColony a;
    a.colony.Compose(0, "Unit_Raider", 5);
    // Slot 0 is already marching in every case, so the later comparison of pending would show an
    // entry lost as well as one added.
    ASSERT_TRUE(a.service->Order(0, Tower).IsSuccess());
    c.arrange(a);
    const std::vector<TerritoryAssaultSaveData> before = a.service->Pending();
    const FleetSlotState state = a.Slot(c.slot).State;
    EXPECT_EQ(a.service->Order(c.slot, c.sector).ToString(), c.expected);
    EXPECT_EQ(a.service->Pending(), before);
    EXPECT_EQ(a.Slot(c.slot).State, state);
  }
}

TEST(TerritoryAssaultServiceTest, AnOrderMarchesOnTheRubbleSquareAndIsDueAtItsArrival) {
  AssaultColony a;
  a.colony.Compose(2, "Unit_Raider", 5);
  ASSERT_TRUE(a.service->Order(2, Tower).IsSuccess());
  ASSERT_EQ(a.service->Pending().size(), 1u);
  const TerritoryAssaultSaveData& assault = a.service->Pending()[0];
  // In order: slot 2, column 1, row 2, the holder, and the arrival copied from the march.
  EXPECT_EQ(assault, (TerritoryAssaultSaveData{2, 1, 2, "b", a.ArrivesAt(2)}));
  EXPECT_EQ(a.Slot(2).Travel->TargetPacked, a.TowerStructure()->RubbleCoordinate().PackedIndex());
  EXPECT_TRUE(a.service->IsAssaulting(2));
  EXPECT_EQ(a.service->NextBoundaryAfter(T), a.ArrivesAt(2));
  EXPECT_EQ(a.service->NextBoundaryAfter(a.ArrivesAt(2)), Never) << "strictly after";
}

TEST(TerritoryAssaultServiceTest, ArrivalsFightTheSupportThenBesiegeOrGoHome) {
  struct Case {
    const char* name;
    std::vector<FleetUnitEntry> attackers;
    std::vector<FleetUnitEntry> support;
    std::string outcome;
    bool undefended;
    bool staysAtTarget;
  };
  const std::vector<Case> cases = {
      {"undefended: healthy known hulls only", {Line("Unit_Warship", 10)}, {}, "0:DemolitionBegun", true, true},
      {"the support is beaten",
       {Line("Unit_Warship", 400, 3)},
       {Line("Unit_Warship", 20)},
       "0:DemolitionBegun",
       false,
       true},
      {"the support holds", {Line("Unit_Raider", 2)}, {Line("Unit_Warship", 400, 3)}, "0:Repulsed", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AssaultColony a;
    for (const FleetUnitEntry& line : c.attackers) a.colony.Compose(0, *line.UnitId, line.HealthyCount, line.Tier);
    // The tonnage of 1 is arbitrary: an assault asks only for the units, and a battle replaces the
    // figure with a computed one.
    if (!c.support.empty()) a.TowerStructure()->SetSupport(c.support, 1);
    ASSERT_TRUE(a.service->Order(0, Tower).IsSuccess());
    // Changed after the order, so the dispatch sees a plain fleet and the arrival reads the
    // altered lines.
    if (c.undefended) {
      // Damaged hulls and units the game data lacks add nothing to the siege.
      a.Slot(0).Entries[0].DamagedCount = 7;
      a.Slot(0).Entries.push_back(Line("Unit_Ghost", 50));
    }
    const int64_t arrival = a.ArrivesAt(0);
    // Settling exactly to the arrival shows that an assault is due at that second, not after it.
    a.SettleTo(arrival);
    ASSERT_EQ(a.Outcomes(), (std::vector<std::string>{c.outcome}));
    const AssaultReport& report = a.service->Reports()[0];
    EXPECT_EQ(report.ArrivedAt, arrival);
    EXPECT_EQ(report.TargetAllianceId, "b");
    EXPECT_EQ(report.Undefended, c.undefended);
    EXPECT_TRUE(a.service->Pending().empty());
    EXPECT_EQ(a.Slot(0).State, c.staysAtTarget ? FleetSlotState::AtTarget : FleetSlotState::Returning);
    EXPECT_EQ(a.service->Besieging().size(), c.staysAtTarget ? 1u : 0u);
    if (!c.staysAtTarget) {
      // The way home starts at the arrival itself.
      EXPECT_EQ(a.Slot(0).Travel->StartedAt, arrival);
      EXPECT_FALSE(a.TowerStructure()->IsUnderSiege());
      continue;
    }
    ASSERT_TRUE(a.TowerStructure()->IsUnderSiege());
    EXPECT_EQ(a.TowerStructure()->Siege()->AttackerTonnage(), report.SurvivingTonnage);
    if (c.undefended) {
      EXPECT_EQ(report.SurvivingTonnage, 30);  // ten warships of 3 t
    } else {
      EXPECT_GT(report.SurvivingTonnage, 0);
      EXPECT_EQ(report.SurvivingTonnage, a.service->TonnageOf(a.Slot(0).Entries));
      // Twenty warships of 3 t weigh 60, so anything less means that hulls were lost and the
      // tonnage was written back.
      EXPECT_LT(a.TowerStructure()->SupportTonnage(), 60) << "the support's losses are kept";
      ASSERT_FALSE(a.debrisAt.empty());
      EXPECT_EQ(a.debrisAt[0], a.TowerStructure()->RubbleCoordinate());
    }
  }
}

// The fleet outnumbers a single raider 350 to 1 with tier 3 hulls, so the refusal is meant to come
// from the propulsion check after the battle and not from a defeat.
TEST(TerritoryAssaultServiceTest, AWonBattleWithoutPropulsionIsRepulsedAndSentHome) {
  AssaultColony a;
  a.TowerStructure()->SetSupport(std::vector<FleetUnitEntry>{Line("Unit_Raider", 1)}, 1);
  // Hulls that cannot fly, already on their way: a saved march.
  Core::FleetSlotSaveData& slot = a.Slot(0);
  slot.Entries = {Line("Unit_Anchor", 300, 3), Line("Unit_Robot", 50, 3)};
  slot.State = FleetSlotState::Outbound;
  slot.Travel.emplace();
  slot.Travel->TargetPacked = a.TowerStructure()->RubbleCoordinate().PackedIndex();
  slot.Travel->StartedAt = T;
  slot.Travel->ArrivesAt = T + 60;
  Core::TerritoryAssaultsSaveData saved{T, {{0, 1, 2, "b", T + 60}}, std::nullopt};
  // The load creates the entry without an order, so no dispatch is asked to accept hulls that
  // cannot fly.
  a.service->LoadFrom(&saved);
  a.SettleTo(T + 60);
  EXPECT_EQ(a.Outcomes(), (std::vector<std::string>{"0:Repulsed"}));
  // Attempt returns before it copies any tonnage into the report.
  EXPECT_EQ(a.service->Reports()[0].SurvivingTonnage, 0);
  EXPECT_FALSE(a.TowerStructure()->IsUnderSiege());
  EXPECT_EQ(a.Slot(0).State, FleetSlotState::Returning);
}

TEST(TerritoryAssaultServiceTest, AnAssaultWhoseTargetWentOrChangedHandsGoesHome) {
  struct Case {
    const char* name;
    std::function<void(AssaultColony&)> meanwhile;
    std::string outcome;
    FleetSlotState state = FleetSlotState::Returning;
  };
  const std::vector<Case> cases = {
      {"the tower is gone", [](AssaultColony& a) { a.alliances.Rival("b").RemoveTower(Tower); }, "0:NoTarget"},
      {"the player joined its holder", [](AssaultColony& a) { a.alliances.Join("b", AllianceRank::R2); },
       "0:NoLongerHostile"},
      {"the fleet was recalled",
       [](AssaultColony& a) { ASSERT_EQ(a.colony.travel->TryRecall(0), Fleets::FleetTravelResult::Success); },
       "0:NoTarget", FleetSlotState::Allocated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AssaultColony a;
    a.colony.Compose(0, "Unit_Warship", 10);
    ASSERT_TRUE(a.service->Order(0, Tower).IsSuccess());
    const int64_t arrival = a.ArrivesAt(0);
    // Moves the clock into the march, so a recall happens on the way and not at the start.
    a.colony.clock.SetNow(T + 30);
    c.meanwhile(a);
    a.SettleTo(arrival);
    EXPECT_EQ(a.Outcomes(), (std::vector<std::string>{c.outcome}));
    // The recalled fleet is already home when its assault falls due, so its case also shows that
    // the return sent then leaves an Allocated slot as it is.
    EXPECT_EQ(a.Slot(0).State, c.state);
    EXPECT_TRUE(a.service->Besieging().empty());
    // In the first case no tower is left to ask.
    if (a.TowerStructure() != nullptr) {
      EXPECT_FALSE(a.TowerStructure()->IsUnderSiege());
    }
  }
}

// Due assaults resolve earliest arrival first: the later one reinforces the siege the earlier
// one laid, rather than the earlier one reinforcing a siege dated at the later arrival.
TEST(TerritoryAssaultServiceTest, AssaultsDueInOneWindowResolveEarliestFirst) {
  AssaultColony a;
  a.colony.Compose(3, "Unit_Warship", 10);  // slower
  a.colony.Compose(1, "Unit_Raider", 20);
  // The slower fleet is ordered first, so pending starts out in the wrong order and only the sort
  // puts it right.
  ASSERT_TRUE(a.service->Order(3, Tower).IsSuccess());
  ASSERT_TRUE(a.service->Order(1, Tower).IsSuccess());
  const int64_t first = a.ArrivesAt(1), second = a.ArrivesAt(3);
  ASSERT_LT(first, second);
  // The steps are made by hand because SettleTo would stop at each arrival, and the two assaults
  // would never be due in the same call.
  a.colony.clock.SetNow(second);
  a.colony.travel->SettleUpTo(second);
  a.service->SettleUpTo(second);
  EXPECT_EQ(a.Outcomes(), (std::vector<std::string>{"1:DemolitionBegun", "3:DemolitionBegun"}));
  const TerritorySiege& siege = *a.TowerStructure()->Siege();
  EXPECT_EQ(siege.BeganAt(), first);
  // Twenty raiders bring 20 t and ten warships of 3 t bring 30 t; the second arrival adds to the
  // siege and does not restart it.
  EXPECT_EQ(siege.AttackerTonnage(), 20 + 30);
}

// A siege laid at a step's time earns nothing over the alliance's window that ends there, falls
// at its own second, and the besieging fleet turns home at that second.
TEST(TerritoryAssaultServiceTest, ASiegeCountsFromArrivalAndItsFleetGoesHomeWhenTheTowerFalls) {
  AssaultColony a;
  a.colony.Compose(0, "Unit_Warship", 100);  // 300 t: 300,000 points in 60,000 s
  ASSERT_TRUE(a.service->Order(0, Tower).IsSuccess());
  const int64_t arrival = a.ArrivesAt(0);
  a.SettleTo(arrival);
  ASSERT_EQ(a.Outcomes(), (std::vector<std::string>{"0:DemolitionBegun"}));
  ASSERT_TRUE(a.TowerStructure()->IsUnderSiege());
  // The alliance window of this step ended at the arrival, so the new siege has had no time to
  // earn points.
  EXPECT_EQ(a.TowerStructure()->Siege()->PointsAccrued(), 0);
  // 300,000 points in 60,000 seconds is 5 a second for 300 t, which puts the fall exactly 60,000
  // seconds after the arrival.
  EXPECT_EQ(a.alliances.NextBoundaryAfter(arrival), arrival + 60'000);

  std::vector<std::string> cancelled;
  a.alliances.SiteCancelled().Subscribe(
      [&](const AllianceTerritory::Structure& s, const auto&) { cancelled.push_back(s.Anchor().ToString()); });
  // One second short, the siege stands at 299,995 points and the fleet has to be there still.
  a.SettleTo(arrival + 59'999);
  EXPECT_EQ(a.Slot(0).State, FleetSlotState::AtTarget);
  a.SettleTo(arrival + 60'000);
  EXPECT_EQ(cancelled, (std::vector<std::string>{"S(1,2)"}));
  EXPECT_EQ(a.TowerStructure(), nullptr);
  EXPECT_TRUE(a.service->Besieging().empty());
  EXPECT_EQ(a.Slot(0).State, FleetSlotState::Returning);
  ASSERT_TRUE(a.Slot(0).Travel.has_value());
  EXPECT_EQ(a.Slot(0).Travel->StartedAt, arrival + 60'000);
  // Leaves 10,000 seconds for the way home.
  a.SettleTo(arrival + 70'000);
  EXPECT_EQ(a.Slot(0).State, FleetSlotState::Allocated) << "home";
}

TEST(TerritoryAssaultServiceTest, ARestoreKeepsPendingDropsReportsAndSendsBesiegersHome) {
  AssaultColony a;
  a.colony.Compose(0, "Unit_Raider", 20);
  a.colony.Compose(4, "Unit_Warship", 10);
  ASSERT_TRUE(a.service->Order(0, Tower).IsSuccess());
  const int64_t arrival = a.ArrivesAt(0);
  a.SettleTo(arrival);
  // Slot 4 marches on the rival's headquarters while slot 0 besieges the tower, so the save holds
  // one pending and one besieging entry.
  ASSERT_TRUE(a.service->Order(4, WorldSector::At(2, 2)).IsSuccess());
  ASSERT_EQ(a.service->Besieging().size(), 1u);
  const Core::TerritoryAssaultsSaveData saved = a.service->Capture();
  EXPECT_EQ(saved.SettledTo, arrival);
  ASSERT_TRUE(saved.Besieging.has_value());

  // Nothing besieges in a fresh service: the section writes no list.
  AssaultColony idle;
  EXPECT_FALSE(idle.service->Capture().Besieging.has_value());

  // The clock runs 100 seconds past the save, so a time restored from it can be told apart from
  // the one the new service takes from the clock.
  a.colony.clock.SetNow(arrival + 100);
  a.Rebuild();
  a.service->LoadFrom(&saved);
  EXPECT_TRUE(a.service->Reports().empty());
  EXPECT_EQ(a.service->Pending(), saved.Pending);
  EXPECT_TRUE(a.service->Besieging().empty());
  EXPECT_EQ(a.service->SettledTo(), arrival);
  EXPECT_EQ(a.Slot(0).State, FleetSlotState::Returning);
  // The return is dated at the saved time, although the load happens 100 seconds later.
  EXPECT_EQ(a.Slot(0).Travel->StartedAt, arrival);
  EXPECT_EQ(a.Slot(4).State, FleetSlotState::Outbound);

  // A saved time of 0 keeps the constructor's.
  a.Rebuild();
  // Default data carries a settled time of 0 and no assaults.
  const Core::TerritoryAssaultsSaveData unsettled;
  a.service->LoadFrom(&unsettled);
  EXPECT_EQ(a.service->SettledTo(), arrival + 100);
}

TEST(TerritoryAssaultServiceTest, BadSavedAssaultsAreDroppedOneWarningEach) {
  struct Case {
    const char* name;
    TerritoryAssaultSaveData entry;
  };
  // Each entry has a single fault. The duplicate aims at a different sector from the first entry
  // for slot 0, which shows that the slot alone decides.
  const std::vector<Case> cases = {
      {"below the march slots", {-1, 1, 2, "b", T}}, {"past the march slots", {5, 1, 2, "b", T}},
      {"a slot named twice", {0, 2, 2, "b", T + 5}}, {"no sector", {2, 8, 0, "b", T}},
      {"a negative arrival", {3, 1, 2, "b", -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AssaultColony a;
    // The bad entry sits between two good ones, so the check also shows that reading goes on after
    // a drop.
    Core::TerritoryAssaultsSaveData saved{T, {{0, 1, 2, "b", T + 9}, c.entry, {1, 2, 2, "b", T + 7}}, std::nullopt};
    // Created before the load, so that it is there to count the repairs the load reports.
    Engine::RepairTally repairs;
    a.service->LoadFrom(&saved);
    EXPECT_EQ(repairs.Count(), 1);
    EXPECT_EQ(a.service->Pending(),
              (std::vector<TerritoryAssaultSaveData>{{0, 1, 2, "b", T + 9}, {1, 2, 2, "b", T + 7}}));
  }
  // A slot both pending and besieging keeps its pending march.
  AssaultColony a;
  Core::TerritoryAssaultsSaveData both{
      T, {{0, 1, 2, "b", T + 9}}, std::vector<TerritoryAssaultSaveData>{{0, 1, 2, "b", T}}};
  Engine::RepairTally repairs;
  a.service->LoadFrom(&both);
  // The one repair is the besieging entry, since the pending list is read first and takes the
  // slot.
  EXPECT_EQ(repairs.Count(), 1);
  EXPECT_EQ(a.service->Pending().size(), 1u);
}

}  // namespace
}  // namespace QuarnHalvane::Alliance
