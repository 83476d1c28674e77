/*
 * Tests the alliance service through its public calls: membership, research, tower limits,
 * placement, support, sieges, expiry and saving. Most tests set up a state on the colony fixture,
 * either through the service's checked calls or directly on a territory or the research record,
 * then settle to a chosen moment and compare stock, results and cancellation lines. Times are
 * offsets from one start moment, so the second before a deadline and the deadline itself can both
 * be tried. Case tables build a new service for each row, so no row sees what an earlier one left.
 */
#include "alliance/alliance_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game_database.h"
#include "core/resource_definition.h"
#include "engine/log/repair_tally.h"
#include "fleets/fleets_test_support.h"

namespace QuarnHalvane::Alliance {
namespace {

using Core::TerritoryStructureState;
using Core::WorldSector;
using Rank = AllianceRank;
using Research = AllianceResearchResult;

constexpr int64_t Never = std::numeric_limits<int64_t>::max();
constexpr int64_t T = Fleets::FleetStart;
constexpr auto Building = TerritoryStructureState::UnderConstruction;
constexpr auto Active = TerritoryStructureState::Active;

WorldSector S(int32_t column, int32_t row) { return WorldSector::At(column, row); }

Core::FleetUnitEntry Entry(const char* unit, int32_t healthy, int32_t damaged = 0, int32_t tier = 1) {
  Core::FleetUnitEntry entry;
  entry.UnitId = unit;
  entry.Tier = tier;
  entry.HealthyCount = healthy;
  entry.DamagedCount = damaged;
  return entry;
}

// The alliance model over a small colony's game data, stock and clock, with EnergyCrystal added.
struct AllianceColony {
  AllianceColony() {
    auto definition = std::make_unique<Core::ResourceDefinition>();
    definition->id = "EnergyCrystal";
    crystal = colony.data.Database().AddResource(std::move(definition));
    // Built after the resources are, so that it tracks all three.
    inventory = std::make_unique<Economy::ResourceInventory>(&colony.data.Database(), &colony.clock.Clock());
    service = std::make_unique<AllianceService>(&colony.data.Database(), inventory.get(), &colony.clock.Clock());
    // The callback keeps a pointer to this fixture, so the fixture has to stay at the address
    // where it was built; the tests hold it as a local and do not move it.
    service->SiteCancelled().Subscribe(
        [this](const AllianceService::Structure& structure, const std::vector<Core::ResourceAmount>& rubble) {
          // One cancellation becomes one line: kind, anchor, then the amounts in the order the
          // service lists them. The cast to whole numbers keeps to_string from adding six
          // decimals, giving 4200000 and not 4200000.000000.
          std::string line = (structure.IsHeadquarters() ? "hq " : "tower ") + structure.Anchor().ToString();
          for (const Core::ResourceAmount& amount : rubble) line += " " + std::to_string(int64_t(amount.amount));
          cancelled.push_back(line);
        });
  }
  const Core::ResourceDefinition* Metal() const { return colony.data.Metal(); }
  const Core::ResourceDefinition* Ionex() const { return colony.ionex; }
  void Fund(double metal, double ionex, double energy) {
    inventory->ForceAdd(Metal(), metal);
    inventory->ForceAdd(Ionex(), ionex);
    inventory->ForceAdd(crystal, energy);
  }
  std::vector<double> Stock() const {
    return {inventory->Get(Metal()), inventory->Get(Ionex()), inventory->Get(crystal)};
  }
  // Puts research straight into the research record, past the rank, order and cost checks. The own
  // territory's tower limit is not touched by this, which the tower limit test relies on.
  void LoadResearch(int32_t level, int32_t active, int64_t completesAt) {
    const Core::AllianceResearchSaveData saved{level, active, completesAt};
    service->Research().LoadFrom(&saved);
  }

  // Members are destroyed in reverse order, so the service goes before the inventory it points to,
  // and the colony with the database and clock goes last. Reordering these declarations would
  // break that.
  Fleets::FleetColony colony;
  const Core::ResourceDefinition* crystal = nullptr;
  std::unique_ptr<Economy::ResourceInventory> inventory;
  std::unique_ptr<AllianceService> service;
  std::vector<std::string> cancelled;
};

TEST(AllianceServiceTest, MembershipFollowsJoinLeaveAndRank) {
  struct Case {
    const char* name;
    std::function<void(AllianceService&)> act;
    std::string membership;
    std::optional<std::string> displayName;
    // Whether the own territory read afterwards is the one "a" had before.
    bool sameTerritory;
  };
  const std::vector<Case> cases = {
      {"an empty id leaves and clears the name", [](AllianceService& s) { s.Join(std::string(), Rank::R4); },
       "(no alliance)", std::nullopt, false},
      {"no id leaves too", [](AllianceService& s) { s.Join(std::nullopt, Rank::R4); }, "(no alliance)", std::nullopt,
       false},
      {"the same id with a new rank keeps name and territory", [](AllianceService& s) { s.Join("a", Rank::R2); },
       "a (R2)", "Halvane", true},
      {"SetRank None ends the membership", [](AllianceService& s) { s.SetRank(Rank::None); }, "(no alliance)",
       "Halvane", false},
      {"SetRank keeps the alliance", [](AllianceService& s) { s.SetRank(Rank::R5); }, "a (R5)", "Halvane", true},
      {"leaving keeps the name", [](AllianceService& s) { s.Leave(); }, "(no alliance)", "Halvane", false},
      // From no alliance to one is a change of alliance: the name goes.
      {"rejoining finds the same territory",
       [](AllianceService& s) {
         s.Leave();
         s.Join("a", Rank::R1);
       },
       "a (R1)", std::nullopt, true},
      {"another alliance clears the name and switches", [](AllianceService& s) { s.Join("b", Rank::R4); }, "b (R4)",
       std::nullopt, false},
      {"a joining rank of None is no membership", [](AllianceService& s) { s.Join("b", Rank::None); }, "(no alliance)",
       std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Membership, names and territory lookup need no database, inventory or clock, so null
    // pointers are enough for these calls.
    AllianceService service(nullptr, nullptr, nullptr);
    service.Join("a", Rank::R4);
    service.LocalDisplayName = "Halvane";
    // Kept as a pointer because the check below is about identity: after leaving and rejoining "a"
    // the service must hand back this very object, so leaving may not destroy the territory.
    const AllianceTerritory* before = service.Territory();
    ASSERT_NE(before, nullptr);
    c.act(service);
    EXPECT_EQ(service.Membership().ToString(), c.membership);
    EXPECT_EQ(service.IsMember(), c.membership != "(no alliance)");
    EXPECT_EQ(service.LocalDisplayName, c.displayName);
    EXPECT_EQ(service.Territory() == before, c.sameTerritory);
    EXPECT_EQ(service.Territory() == nullptr, !service.IsMember());
  }
  // SetRank does nothing for a player without an alliance.
  AllianceService outsider(nullptr, nullptr, nullptr);
  outsider.SetRank(Rank::R5);
  EXPECT_FALSE(outsider.IsMember());
}

TEST(AllianceServiceTest, ResearchIsRefusedInOrderAndPaidAllOrNothing) {
  constexpr double M = 2'000'000, I = 800'000, C = 200'000;
  struct Case {
    const char* name;
    Rank rank;
    int32_t level, active;
    int32_t start;
    std::vector<double> funds;
    Research expected;
  };
  // Rows with empty stock show that an earlier reason wins over CannotAfford, and rows with 1e9 of
  // each resource rule out cost as the cause of the refusal.
  const std::vector<Case> cases = {
      {"no alliance", Rank::None, 0, 0, 1, {M, I, C}, Research::NotAMember},
      {"R3 before any cost", Rank::R3, 0, 0, 1, {0, 0, 0}, Research::RankTooLow},
      {"level 4 is final", Rank::R4, 4, 0, 5, {0, 0, 0}, Research::AlreadyAtMaxLevel},
      {"one at a time", Rank::R5, 1, 2, 2, {0, 0, 0}, Research::AlreadyResearching},
      {"level 3 at level 1", Rank::R4, 1, 0, 3, {1e9, 1e9, 1e9}, Research::OutOfOrder},
      {"a level again", Rank::R4, 1, 0, 1, {1e9, 1e9, 1e9}, Research::OutOfOrder},
      {"short of crystal", Rank::R4, 0, 0, 1, {M, I, C - 1}, Research::CannotAfford},
      {"paid", Rank::R5, 0, 0, 1, {M + 5, I, C}, Research::Success},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AllianceColony a;
    if (c.rank != Rank::None) a.service->Join("a", c.rank);
    a.LoadResearch(c.level, c.active, c.active > 0 ? T + 100 : 0);
    a.Fund(c.funds[0], c.funds[1], c.funds[2]);
    // CanResearch runs on the same stock just before StartResearch, so it has to give the same
    // verdict without spending or starting anything.
    EXPECT_EQ(a.service->CanResearch(c.start), c.expected);
    EXPECT_EQ(a.service->StartResearch(c.start), c.expected);
    if (c.expected != Research::Success) {
      // With one crystal missing, metal and Ionex would still cover their share, so unchanged
      // stock shows that nothing is taken before the whole price is known to be there.
      EXPECT_EQ(a.Stock(), c.funds);
      EXPECT_EQ(a.service->Research().ActiveLevel(), c.active);
      continue;
    }
    EXPECT_EQ(a.Stock(), (std::vector<double>{5, 0, 0}));
    EXPECT_EQ(a.service->Research().ActiveLevel(), 1);
    EXPECT_EQ(a.service->Research().CompletesAt(), T + 43'200);
  }
}

TEST(AllianceServiceTest, EachCompletedLevelRaisesTheOwnTowerLimit) {
  struct Case {
    int32_t level;
    int32_t limit;
  };
  // Each level adds two towers to the starting two: level 3 gives 2 + 3 * 2 = 8.
  for (const Case& c : std::vector<Case>{{1, 4}, {2, 6}, {3, 8}, {4, 10}}) {
    SCOPED_TRACE(c.level);
    AllianceColony a;
    a.service->Join("a", Rank::R4);
    a.LoadResearch(c.level - 1, c.level, T + 50);
    EXPECT_EQ(a.service->NextBoundaryAfter(T), T + 50);
    a.service->SettleUpTo(T + 49);
    // One second early the territory still has its starting limit of 2, even where the research
    // record already holds level 3: the limit reaches the territory when a level completes, not
    // when LoadResearch fills the record.
    EXPECT_EQ(a.service->Territory()->TowerLimit(), 2);
    a.service->SettleUpTo(T + 50);
    EXPECT_EQ(a.service->Research().Level(), c.level);
    EXPECT_FALSE(a.service->Research().IsResearching());
    EXPECT_EQ(a.service->Territory()->TowerLimit(), c.limit);
  }
}

TEST(AllianceServiceTest, BadSavedResearchRestoresIdle) {
  struct Case {
    Core::AllianceResearchSaveData saved;
    Core::AllianceResearchSaveData restored;
  };
  // The fields are level, running level and completion time. A running level is kept only if it is
  // the held one plus one and at most 4; otherwise both running fields go to 0. The held level is
  // clamped to 0 to 4, so 9 becomes 4 and -3 becomes 0.
  const std::vector<Case> cases = {
      {{1, 2, T + 9}, {1, 2, T + 9}},  // the next level runs on
      {{1, 1, T + 9}, {1, 0, 0}},      // the level already held
      {{1, 3, T + 9}, {1, 0, 0}},      // a level skipped
      {{4, 5, T + 9}, {4, 0, 0}},      // past the last level
      {{9, 0, 0}, {4, 0, 0}},         {{-3, -2, T + 9}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Core::AllianceSaveData saved;
    saved.AllianceId = "a";
    saved.Rank = 4;
    saved.Research = c.saved;
    AllianceColony a;
    a.service->LoadFrom(&saved);
    EXPECT_EQ(a.service->Research().Capture(), c.restored) << c.saved.Level << "/" << c.saved.ActiveLevel;
    // Unlike filling the research record alone, loading a whole save also brings the own
    // territory's limit in line with the restored level.
    EXPECT_EQ(a.service->Territory()->TowerLimit(), a.service->Research().TowerLimit());
  }
}

TEST(AllianceServiceTest, SettlingNotPastSettledToDoesNothing) {
  AllianceColony a;
  a.service->Join("a", Rank::R4);
  // With settled time at T + 100, the research due at T + 40 lies in the past already settled, so
  // a call for T or T + 100 must neither complete it nor move settled time back.
  a.service->RestoreSettledTo(T + 100);
  a.LoadResearch(0, 1, T + 40);
  a.service->Rival("b").PlaceHeadquarters(S(2, 2), T, Building);
  for (int64_t at : {T, T + 100}) a.service->SettleUpTo(at);
  EXPECT_TRUE(a.service->Research().IsResearching());
  EXPECT_TRUE(a.cancelled.empty());
  EXPECT_EQ(a.service->SettledTo(), T + 100);
  a.service->SettleUpTo(T + 1'800);
  EXPECT_EQ(a.service->Research().Level(), 1);
  EXPECT_EQ(a.cancelled.size(), 1u);
}

TEST(AllianceServiceTest, ExpiryAndSiegeBothCancelWithSeventyPercentRubble) {
  struct Case {
    const char* name;
    bool headquarters;
    bool siege;
    std::string cancelled;
  };
  // A headquarters costs 6,000,000 metal, 2,400,000 Ionex and 600,000 crystal, and 70 percent of
  // that is 4,200,000, 1,680,000 and 420,000. How the structure ended makes no difference to the
  // rubble.
  const std::vector<Case> cases = {
      {"a lapsed headquarters", true, false, "hq S(2,2) 4200000 1680000 420000"},
      {"a demolished headquarters", true, true, "hq S(2,2) 4200000 1680000 420000"},
      {"a lapsed tower", false, false, "tower S(1,2) 1050000 420000 105000"},
      {"a demolished tower", false, true, "tower S(1,2) 1050000 420000 105000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AllianceColony a;
    AllianceTerritory& rival = a.service->Rival("b");
    AllianceTerritory::Structure& structure =
        c.headquarters ? rival.PlaceHeadquarters(S(2, 2), T, Building) : rival.PlaceTower(S(1, 2), T, Building);
    // Completing the structure first rules out expiry, so only the siege can bring it down. At 1e9
    // t the demolition points are reached well within 1,800 seconds.
    if (c.siege) {
      structure.ForceComplete();
      structure.BeginSiege(1e9, T);
    }
    // Exactly 1,800 seconds after placing is already late enough, since the expiry check accepts
    // the limit itself.
    a.service->SettleUpTo(T + 1'800);
    EXPECT_EQ(a.cancelled, (std::vector<std::string>{c.cancelled}));
    a.service->SettleUpTo(T + 10'000);
    EXPECT_EQ(a.cancelled.size(), 1u) << "reported once";
  }
  AllianceColony a;
  EXPECT_TRUE(a.service->RubbleFor(nullptr).empty());
}

TEST(AllianceServiceTest, NextBoundaryIsTheEarliestDueMoment) {
  AllianceColony idle;
  EXPECT_EQ(idle.service->NextBoundaryAfter(T), Never);
  idle.service->Rival("b").PlaceHeadquarters(S(2, 2), T - 50, Active);
  EXPECT_EQ(idle.service->NextBoundaryAfter(T), Never) << "an active structure never lapses";

  AllianceColony a;
  AllianceTerritory& rival = a.service->Rival("b");
  rival.PlaceTower(S(1, 2), T, Building);  // unsupported: lapses at placement + 1,800
  EXPECT_EQ(a.service->NextBoundaryAfter(T), T + 1'800);
  EXPECT_EQ(a.service->NextBoundaryAfter(T + 1'800), Never) << "strictly after";

  // A supported headquarters finishes, a research ends, a siege brings a tower down.
  const Core::FleetUnitEntry line = Entry("Unit_Raider", 1);
  // The tower's lapse is still due at T + 1,800, so the headquarters must not finish before that.
  // The steps below each add something due sooner, and the answer has to drop to it.
  ASSERT_TRUE(rival.PlaceHeadquarters(S(2, 2), T, Building).AddSupport(std::span(&line, 1), 40'000));
  EXPECT_EQ(a.service->NextBoundaryAfter(T), T + 1'800);
  a.LoadResearch(0, 1, T + 900);
  EXPECT_EQ(a.service->NextBoundaryAfter(T), T + 900);
  rival.PlaceTower(S(2, 1), T, Active).BeginSiege(600'000, T);  // 300,000 points in 30 s
  EXPECT_EQ(a.service->NextBoundaryAfter(T), T + 30);
}

TEST(AllianceServiceTest, PlacementIsCheckedThenPaidAndSupportIsCappedAndWithdrawn) {
  constexpr double M = 6'000'000, I = 2'400'000, C = 600'000;
  struct Case {
    const char* name;
    std::optional<Rank> rank;
    bool headquarters;
    std::vector<double> funds;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"outsider", std::nullopt, true, {M, I, C}, "NotAMember"},
      {"R3", Rank::R3, true, {M, I, C}, "RankTooLow"},
      {"a tower before the headquarters", Rank::R4, false, {M, I, C}, "BadPlacement:NoHeadquarters"},
      {"one Ionex short", Rank::R5, true, {M, I - 1, C}, "CannotAfford"},
      {"paid", Rank::R4, true, {M + 1, I, C}, "Success"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AllianceColony a;
    if (c.rank) a.service->Join("a", *c.rank);
    a.Fund(c.funds[0], c.funds[1], c.funds[2]);
    EXPECT_EQ(c.headquarters ? a.service->CanPlaceHeadquarters(S(2, 2)).ToString()
                             : a.service->CanPlaceTower(S(1, 2)).ToString(),
              c.expected);
    const AllianceOrder order = c.headquarters ? a.service->PlaceHeadquarters(S(2, 2)) : a.service->PlaceTower(S(1, 2));
    EXPECT_EQ(order.ToString(), c.expected);
    if (!order.IsSuccess()) {
      EXPECT_EQ(a.Stock(), c.funds);
      continue;
    }
    EXPECT_EQ(a.Stock(), (std::vector<double>{1, 0, 0}));
    const AllianceTerritory::Structure* placed = a.service->Territory()->Headquarters();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->State(), Building);
    EXPECT_EQ(placed->PlacedAt(), T);
  }

  // Support: known units on the own structure only, within its cap; work so far at the old
  // tonnage first.
  AllianceColony a;
  a.service->Join("a", Rank::R4);
  a.service->Territory()->PlaceHeadquarters(S(2, 2), T, Building);
  EXPECT_FALSE(a.service->AddSupport(S(5, 5), "Unit_Raider", 1, 10)) << "nothing there";
  EXPECT_FALSE(a.service->AddSupport(S(2, 2), "Unit_Ghost", 1, 10));
  EXPECT_FALSE(a.service->AddSupport(S(2, 2), "Unit_Raider", 1, 0));
  // One tonne above the cap of 40,000 t, as a Raider weighs 1 t. A refused call must leave no
  // support behind, or the exact fill to 40,000 t below would fail.
  EXPECT_FALSE(a.service->AddSupport(S(2, 2), "Unit_Raider", 1, 40'001)) << "over the cap";
  EXPECT_TRUE(a.service->AddSupport(S(2, 2), "Unit_Guardian", 2, 6'000));  // 12,000 t
  a.colony.clock.Advance(600);
  // 12,000 t plus 28,000 t lands exactly on the cap, which is still allowed. The ten minutes so
  // far have to be credited before the new units count; at 40,000 t they would give 400,000 points
  // instead of 120,000.
  EXPECT_TRUE(a.service->AddSupport(S(2, 2), "Unit_Raider", 1, 28'000));
  const AllianceTerritory::Structure* site = a.service->Territory()->Headquarters();
  EXPECT_EQ(site->PointsAccrued(), 120'000);  // ten minutes at 12,000 t
  EXPECT_EQ(site->SupportTonnage(), 40'000);
  a.colony.clock.Advance(60);
  // Withdrawing settles first as well: one more minute at 40,000 t adds 40,000 points, so 120,000
  // becomes 160,000 before the tonnage drops to 0. The units come back as separate entries in the
  // order they were added.
  const std::vector<Core::FleetUnitEntry> withdrawn = a.service->WithdrawSupport(S(2, 2));
  ASSERT_EQ(withdrawn.size(), 2u);
  EXPECT_EQ(withdrawn[0].UnitId, "Unit_Guardian");
  EXPECT_EQ(withdrawn[0].Tier, 2);
  EXPECT_EQ(site->PointsAccrued(), 160'000);
  EXPECT_EQ(site->SupportTonnage(), 0);
  EXPECT_TRUE(a.service->WithdrawSupport(S(2, 2)).empty());
}

TEST(AllianceServiceTest, ASaveRestoresTerritoryMembershipAndSupportButNoSiege) {
  AllianceColony a;
  a.service->Join("a", Rank::R5);
  a.service->LocalDisplayName = "Halvane";
  a.LoadResearch(2, 3, T + 500);
  a.service->Territory()->SetTowerLimit(6);
  a.service->Territory()->PlaceHeadquarters(S(2, 2), T, Active);
  AllianceTerritory& rival = a.service->Rival("b");
  rival.PlaceHeadquarters(S(5, 5), T, Active).BeginSiege(1'000, T);
  AllianceTerritory::Structure& tower = rival.PlaceTower(S(5, 4), T, Building);
  const std::vector<Core::FleetUnitEntry> support = {Entry("Unit_Warship", 3, 2), Entry("Unit_Ghost", 100)};
  // SetSupport takes the tonnage as given, without matching it to the units. That keeps the two
  // apart: 99,999 drives the work until the save, and loading has to weigh the units anew.
  tower.SetSupport(support, 99'999);
  tower.SetPointsAccrued(1'234);
  a.service->SettleUpTo(T + 60);
  const Core::AllianceSaveData saved = a.service->Capture();
  EXPECT_EQ(saved.SettledTo, T + 60);
  ASSERT_EQ(saved.Territories.size(), 2u);
  EXPECT_EQ(saved.Territories[1].Structures.size(), 2u);
  EXPECT_TRUE(saved.Territories[1].Structures[0].IsHeadquarters);

  AllianceColony b;
  b.service->Rival("stale");
  Engine::RepairTally repairs;
  b.service->LoadFrom(&saved);
  EXPECT_EQ(repairs.Count(), 0);
  EXPECT_EQ(b.service->Membership().ToString(), "a (R5)");
  EXPECT_EQ(b.service->LocalDisplayName, "Halvane");
  EXPECT_EQ(b.service->SettledTo(), T + 60);
  EXPECT_EQ(b.service->Research().Capture(), (Core::AllianceResearchSaveData{2, 3, T + 500}));
  ASSERT_EQ(b.service->Rivals().size(), 2u);
  // Despite its name, the list holds the own territory too, here at index 0 as in the save, with
  // "b" after it.
  EXPECT_EQ(b.service->Territory(), b.service->Rivals()[0].get());
  EXPECT_EQ(b.service->Territory()->TowerLimit(), 6);
  const AllianceTerritory& restored = *b.service->Rivals()[1];
  EXPECT_FALSE(restored.Headquarters()->IsUnderSiege());
  ASSERT_EQ(restored.Towers().size(), 1u);
  EXPECT_EQ(restored.Towers()[0]->SupportTonnage(), 15)
      << "3 healthy and 2 damaged of 3 t; unknown units weigh nothing";
  EXPECT_EQ(restored.Towers()[0]->PointsAccrued(), 1'234 + 99'999) << "a minute at the tonnage it had";
  // The siege is gone, and 15 t finish the tower later than this, so the end of the research at T
  // + 500 is what comes next.
  EXPECT_EQ(b.service->NextBoundaryAfter(T + 60), T + 500);

  // No save: the territories go, research and settled time stay.
  b.service->LoadFrom(nullptr);
  EXPECT_TRUE(b.service->Rivals().empty());
  EXPECT_FALSE(b.service->IsMember());
  EXPECT_EQ(b.service->SettledTo(), T + 60);
}

}  // namespace
}  // namespace QuarnHalvane::Alliance
