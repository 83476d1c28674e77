/*
 * Drives a registry with real settlements on a small map and checks claims, slots, production over
 * time, saving and loading, and repairs against a rebuilt map. The fixture supplies a fresh map
 * and registry to each test; tests that vary the map or the database build their own. Times are
 * offsets from Start, and the first settle only sets where production begins. Amounts follow from
 * one figure: a level 1 Metal Mine on these squares yields 144 an hour with the fixture's data.
 */
#include "settlements/settlement_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "engine/log/log.h"
#include "settlements/settlement_rules.h"
#include "settlements/settlement_test_support.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Settlements {
namespace {

using Core::MapObjectKind;
using Core::SettlementSaveData;
using Core::WorldCoordinate;
using Kind = ColonyBuildingKind;

// A fixed moment, so that expected times are plain sums and don't depend on the clock.
constexpr int64_t Start = 1'800'000'000;
constexpr const char* Owner = "player:local";

// All squares lie in row 10, so x alone tells the sites apart.
WorldCoordinate Square(int32_t x) { return WorldCoordinate::At(x, 10); }

// Outposts 1..4 at (10..40, 10), a colony site at (90, 10) and an outpost 5 held by another.
World::WorldMap SmallWorld() {
  std::vector<World::MapObject> objects;
  for (int32_t id = 1; id <= 4; ++id) objects.emplace_back(id, MapObjectKind::Outpost, Square(id * 10));
  objects.emplace_back(9, MapObjectKind::Colony, Square(90));
  objects.emplace_back(5, MapObjectKind::Outpost, Square(50), "player:other");
  return World::WorldMap(1, 2, std::move(objects));
}

// Members are built in this order and destroyed in reverse, so the database exists before the
// registry that points to it and outlives it.
class SettlementRegistryTest : public ::testing::Test {
 protected:
  SettlementTestData data;
  World::WorldMap world = SmallWorld();
  SettlementRegistry registry{Owner, data.Database()};

  World::MapObject* Object(int32_t id) { return world.FindObject(id); }
};

// The first three attempts fail for different reasons: no site, a site of another kind, and an
// Outpost held by someone else, whose claim must survive the attempt.
TEST_F(SettlementRegistryTest, FoundingClaimsAFreeOutpostForAtMostThree) {
  EXPECT_EQ(registry.Found(nullptr), nullptr);
  EXPECT_EQ(registry.Found(Object(9)), nullptr);
  EXPECT_EQ(registry.Found(Object(5)), nullptr);
  EXPECT_EQ(Object(5)->OwnerId(), "player:other");

  Settlement* first = registry.Found(Object(1));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Object(1)->OwnerId(), Owner);
  EXPECT_EQ(first->SiteObjectId(), 1);
  EXPECT_EQ(first->Coordinate(), Square(10));
  EXPECT_EQ(first->BuildingsStanding(), 5);
  // The player's own claim makes an Outpost just as unavailable as a stranger's.
  EXPECT_EQ(registry.Found(Object(1)), nullptr);
  ASSERT_NE(registry.Found(Object(2)), nullptr);
  // Packing frees Outpost 1 but not the slot, so the next founding is the third and last.
  ASSERT_TRUE(registry.Pack(first, &world, Start));
  ASSERT_NE(registry.Found(Object(3)), nullptr);

  // The packed one still holds a slot.
  EXPECT_FALSE(registry.HasRoom());
  EXPECT_EQ(registry.Found(Object(4)), nullptr);
  // A founding refused for lack of room must not leave a claim behind.
  EXPECT_FALSE(Object(4)->IsClaimed());
  EXPECT_EQ(registry.SlotsHeld(), 3);
  // The second founded sits at index 1, as the list keeps founding order.
  EXPECT_EQ(registry.BySiteObjectId(2), registry.Settlements()[1].get());
  // A packed settlement can't be found by site or square any more, but still can by its id.
  EXPECT_EQ(registry.BySiteObjectId(1), nullptr);
  EXPECT_TRUE(registry.Occupies(Square(20)));
  EXPECT_FALSE(registry.Occupies(Square(10)));
  EXPECT_EQ(registry.ById(first->SettlementId()), first);
}

TEST_F(SettlementRegistryTest, PackingReleasesOnlyItsOwnClaimAndSettlesFirst) {
  Settlement* mine = registry.Found(Object(1));
  Settlement* taken = registry.Found(Object(2));
  // Starts production for both at Start, so the hour up to packing can be measured.
  registry.SettleUpTo(Start);
  // Another owner took the second site meanwhile.
  Object(2)->Claim("player:other");

  ASSERT_TRUE(registry.Pack(mine, &world, Start + 3600));
  EXPECT_FALSE(Object(1)->IsClaimed());
  EXPECT_EQ(mine->ProducedUpTo(), Start + 3600);
  // One hour at 144, credited although the settlement was last settled at Start: packing settles
  // before it packs.
  EXPECT_DOUBLE_EQ(mine->StoredOf("Metal"), 144.0);
  // Packing succeeds even though the site is lost; only the release is skipped.
  ASSERT_TRUE(registry.Pack(taken, &world, Start + 3600));
  EXPECT_EQ(Object(2)->OwnerId(), "player:other");

  // The three refusals below are an already packed settlement, one that was never in this
  // registry, and null.
  Settlement stranger = Settlement::FoundedByArk(3, Square(30));
  EXPECT_FALSE(registry.Pack(mine, &world, Start));
  EXPECT_FALSE(registry.Pack(&stranger, &world, Start));
  EXPECT_FALSE(registry.Pack(nullptr, &world, Start));
}

TEST_F(SettlementRegistryTest, DeployingNeedsOurPackedSettlementAndAFreeOutpost) {
  Settlement* settlement = registry.Found(Object(1));
  Settlement* established = registry.Found(Object(2));
  registry.Pack(settlement, &world, Start);
  // Claimed for the player without any settlement on it, to show that deploying wants a free
  // Outpost and not merely one that isn't foreign.
  Object(3)->Claim(Owner);

  // Refused because this settlement is still deployed.
  EXPECT_FALSE(registry.Deploy(established, Object(4), Start));
  EXPECT_FALSE(registry.Deploy(settlement, Object(3), Start));  // any owner refuses
  EXPECT_FALSE(registry.Deploy(settlement, Object(5), Start));
  EXPECT_FALSE(registry.Deploy(settlement, Object(9), Start));
  EXPECT_FALSE(registry.Deploy(settlement, nullptr, Start));
  // Packed, and offered a free Outpost, so that not belonging to the registry is the only reason
  // left to refuse it.
  Settlement stranger = Settlement::FoundedByArk(4, Square(40));
  stranger.Pack();
  EXPECT_FALSE(registry.Deploy(&stranger, Object(4), Start));
  // After all the refusals both the settlement and the one free Outpost are unchanged, which the
  // successful deployment below needs.
  EXPECT_TRUE(settlement->IsPacked());
  EXPECT_FALSE(Object(4)->IsClaimed());

  ASSERT_TRUE(registry.Deploy(settlement, Object(4), Start + 100));
  EXPECT_EQ(Object(4)->OwnerId(), Owner);
  EXPECT_EQ(settlement->SiteObjectId(), 4);
  EXPECT_EQ(settlement->Coordinate(), Square(40));
  // Production resumes from the deployment, so the 100 s spent packed are not made up for.
  EXPECT_EQ(settlement->ProducedUpTo(), Start + 100);
}

TEST_F(SettlementRegistryTest, AbandoningRemovesTheSettlementAndItsClaim) {
  Settlement* settlement = registry.Found(Object(1));
  Settlement* other = registry.Found(Object(2));
  ASSERT_TRUE(registry.Abandon(settlement, &world));
  EXPECT_FALSE(Object(1)->IsClaimed());
  EXPECT_EQ(registry.SlotsHeld(), 1);
  // The list closes up, but the remaining settlement keeps its address.
  EXPECT_EQ(registry.Settlements()[0].get(), other);
  // The settlement is gone by now; the registry only compares the pointer with those it holds.
  EXPECT_FALSE(registry.Abandon(settlement, &world));
  // Without a map the claim stays as it was.
  ASSERT_TRUE(registry.Abandon(other, nullptr));
  EXPECT_EQ(Object(2)->OwnerId(), Owner);
}

TEST_F(SettlementRegistryTest, BoundariesAndSettlingFollowEverySettlement) {
  Settlement* building = registry.Found(Object(1));
  Settlement* packed = registry.Found(Object(2));
  registry.SettleUpTo(Start);
  // Every store fills 8 h after the first settle.
  EXPECT_EQ(registry.NextBoundaryAfter(Start), Start + 28'800);
  building->BeginRaise(Kind::MetalMine, Start + 600);
  // This would be the earliest boundary of all, at 300 s, if packing didn't take it out of the
  // search.
  packed->BeginRaise(Kind::MetalMine, Start + 300);
  registry.Pack(packed, &world, Start);
  // The smallest of the raise at 600 s and the stores at 28,800 s.
  EXPECT_EQ(registry.NextBoundaryAfter(Start), Start + 600);
  // The stores are judged as last settled: still empty.
  EXPECT_EQ(registry.NextBoundaryAfter(Start + 600), Start + 600 + 28'800);

  // The raise completing at T leaves the production up to T at the old level.
  registry.SettleUpTo(Start + 600);
  EXPECT_EQ(building->LevelOf(Kind::MetalMine), 2);
  // 600 s are a sixth of an hour, so 144 / 6 = 24, still at level 1 although the mine is now at 2.
  EXPECT_DOUBLE_EQ(building->StoredOf("Metal"), 144.0 / 6);
  // The packed raise stands still, although its completion time of Start + 300 has passed.
  EXPECT_EQ(packed->LevelOf(Kind::MetalMine), 1);
  EXPECT_TRUE(packed->Stored().empty());

  SettlementRegistry empty(Owner, data.Database());
  // With no settlement there is no boundary, which the largest time stands for.
  EXPECT_EQ(empty.NextBoundaryAfter(Start), std::numeric_limits<int64_t>::max());
}

TEST_F(SettlementRegistryTest, BonusIsAskedOfTheRegistryEachTime) {
  Settlement* settlement = registry.Found(Object(1));
  // No bonus function is set yet, so the multiplier is neutral.
  EXPECT_EQ(settlement->ResearchProductionMultiplier(), 1.0);
  // Set after the settlement was founded, and still seen by it, because it asks the registry
  // instead of keeping a copy.
  registry.SetResearchBonus(
      [](Core::ModifierTarget target) { return target == Core::ModifierTarget::ColonyProduction ? 0.25 : 0.0; });
  EXPECT_DOUBLE_EQ(settlement->ResearchProductionMultiplier(), 1.25);
  EXPECT_DOUBLE_EQ(registry.Bonus(Core::ModifierTarget::ColonyProduction), 0.25);
  // A restored settlement is wired to the registry in the same way as a founded one.
  const Settlement* restored = registry.Restore(Settlement("col_r", 2, Square(20)));
  EXPECT_DOUBLE_EQ(restored->ResearchProductionMultiplier(), 1.25);

  // A settle asks each bonus once, and the next settle asks again.
  registry.SettleUpTo(Start);
  registry.SettleUpTo(Start + 3600);
  // One hour at 144 * 1.25 = 180.
  EXPECT_DOUBLE_EQ(settlement->StoredOf("Metal"), 144.0 * 1.25);
  registry.SetResearchBonus(
      [](Core::ModifierTarget target) { return target == Core::ModifierTarget::ColonyProduction ? 0.5 : 0.0; });
  registry.SettleUpTo(Start + 7200);
  // The first hour keeps its 180 and the second adds 144 * 1.5 = 216, together 396. A bonus
  // remembered from the earlier settle would give 360.
  EXPECT_DOUBLE_EQ(settlement->StoredOf("Metal"), 144.0 * 1.25 + 144.0 * 1.5);
}

// The registry reads the bonuses once for a settle or a boundary and hands them down: each must
// land where a settlement's own asks put it (saving, production, network, storage).
TEST_F(SettlementRegistryTest, SettleAndBoundaryUseEachBonusAsTheSettlementsOwnAsks) {
  // Four different values, so that two bonuses swapped on the way down change the result, and a
  // large one for other targets, so that asking for the wrong one stands out.
  registry.SetResearchBonus([](Core::ModifierTarget target) {
    switch (target) {
      case Core::ModifierTarget::ColonyEnergySaving:
        return 0.1;
      case Core::ModifierTarget::ColonyProduction:
        return 0.25;
      case Core::ModifierTarget::ColonyNetwork:
        return 0.125;
      case Core::ModifierTarget::ColonyStorage:
        return 0.5;
      default:
        return 9.0;
    }
  });
  Settlement* settlement = registry.Found(Object(1));
  settlement->SetEnergy({8, 10});
  settlement->RestoreLevel(Kind::IonexExtractor, 2);
  settlement->RestoreLevel(Kind::Warehouse, 1);
  // A packed settlement beside it must not add a boundary of its own.
  registry.Found(Object(2))->Pack();
  registry.SettleUpTo(Start);

  const SettlementReferences& references = registry.References();
  // The expected boundary is worked out from the settlement's own answers, without the bonuses the
  // registry hands down, and is the earliest over the four stores.
  int64_t expected = std::numeric_limits<int64_t>::max();
  for (Kind kind : SettlementRules::ResourceBuildings) {
    const double seconds =
        settlement->CapacityFor(references, kind) * 3600.0 / settlement->PotentialPerHour(references, kind);
    // Rounded up, as a store that needs 100.2 s is full only at second 101.
    expected = std::min(expected, Start + static_cast<int64_t>(std::ceil(seconds)));
  }
  EXPECT_EQ(registry.NextBoundaryAfter(Start), expected);

  // Half an hour after the first settle, hence half of the hourly rate in each store.
  registry.SettleUpTo(Start + 1800);
  for (Kind kind : SettlementRules::ResourceBuildings) {
    const Core::ResourceDefinition* resource = nullptr;
    references.BaseProduction(kind, resource);
    // Guards the loop: without a resource the id below could not be read.
    ASSERT_NE(resource, nullptr);
    EXPECT_DOUBLE_EQ(settlement->StoredOf(resource->id), settlement->PotentialPerHour(references, kind) / 2)
        << resource->id;
  }
}

// A database whose Metal Mine yields `top` an hour at its tenth and last level.
void FillWithMine(Core::GameDatabase& database, double top) {
  auto metal = std::make_unique<Core::ResourceDefinition>();
  metal->id = "Metal";
  // The resource goes in first, since every level of the mine refers to it by the pointer that
  // comes back.
  const Core::ResourceDefinition* yields = database.AddResource(std::move(metal));
  auto mine = std::make_unique<Core::BuildingDefinition>();
  mine->id = "MetalMine";
  for (int32_t level = 1; level <= 10; ++level) {
    Core::BuildingLevelData data;
    // Rises evenly: with a top of 3600, level 1 yields 360 and level 10 the full 3600.
    data.productionPerHour = {{yields, top * level / 10}};
    mine->levels.push_back(data);
  }
  database.AddBuilding(std::move(mine));
}

// The reference figures live with their registry: a database made where an earlier one stood
// (as a game started twice in one process makes it) is read for itself.
TEST_F(SettlementRegistryTest, EachDatabaseIsReadForItselfEvenAtTheSameAddress) {
  std::optional<Core::GameDatabase> database;
  double stored[2] = {};
  const double tops[2] = {3600, 7200};
  for (int run = 0; run < 2; ++run) {
    // The optional builds each database in its own storage, so both runs have one at the same
    // address. Figures kept by address would carry over from the first run to the second.
    database.emplace();
    FillWithMine(*database, tops[run]);
    SettlementRegistry fresh(Owner, &*database);
    // Each run takes another Outpost, as both share the fixture's map.
    Settlement* settlement = fresh.Found(Object(1 + run));
    fresh.SettleUpTo(Start);
    fresh.SettleUpTo(Start + 3600);
    // Read before the settlement is abandoned, which destroys it.
    stored[run] = settlement->StoredOf("Metal");
    EXPECT_EQ(fresh.References().Database(), &*database);
    fresh.Abandon(settlement, &world);
    database.reset();
  }
  // Level 1 in the Outer region: 0.04 of each mine's own top level.
  EXPECT_DOUBLE_EQ(stored[0], 3600 * 0.04);
  // 288; figures left over from the first database would give 144 again.
  EXPECT_DOUBLE_EQ(stored[1], 7200 * 0.04);
}

// Kind 0 is the headquarters and kind 1 the Metal Mine. What a test doesn't set stays at the
// defaults of the save record.
SettlementSaveData Record(const std::string& id, int32_t site, WorldCoordinate square) {
  SettlementSaveData record;
  record.SettlementId = id;
  record.SiteObjectId = site;
  record.Coordinate = square.PackedIndex();
  record.Levels = {{0, 2}, {1, 3}, {5, 1}};
  return record;
}

// Whole records are compared, so a field left out by either Capture or LoadFrom fails the test.
// One record is deployed and one packed, as they restore their queue differently.
TEST_F(SettlementRegistryTest, CaptureAndLoadRoundTripEveryField) {
  std::vector<SettlementSaveData> saved = {Record("col_aaaaaaaaaaaa", 1, Square(10)),
                                           Record("col_bbbbbbbbbbbb", -1, WorldCoordinate::Invalid())};
  saved[0].QueuedKind = 1;
  saved[0].QueueCompletesAt = Start + 900;
  saved[0].QueueJobId = std::string(32, 'a');
  saved[0].PendingHelpJobId = std::string(32, 'a');
  saved[0].AutoUpgradeEnabled = true;
  saved[0].ProducedUpTo = Start;
  saved[0].Stored = {{"Ionex", 7.5}, {"Metal", 12.25}};
  saved[1].State = 1;
  saved[1].QueuedKind = 5;
  saved[1].QueueCompletesAt = Start + 50;
  // Not the 60 s that completion less ProducedUpTo would give, so it shows that a saved pause wins
  // over the one worked out while packing.
  saved[1].PausedQueueSeconds = 420;
  saved[1].QueueJobId = std::string(32, 'b');
  saved[1].ProducedUpTo = Start - 10;

  registry.LoadFrom(&saved);
  ASSERT_EQ(registry.SlotsHeld(), 2);
  EXPECT_EQ(registry.Capture(), saved);
  EXPECT_EQ(registry.Settlements()[1]->PausedQueueSeconds(), 420);

  // Loading null empties the list instead of leaving the earlier settlements.
  registry.LoadFrom(nullptr);
  EXPECT_EQ(registry.SlotsHeld(), 0);
}

TEST_F(SettlementRegistryTest, LoadRepairsWhatASaveGotWrong) {
  Engine::LogCapture log;
  std::vector<SettlementSaveData> saved;
  // Packed without paused seconds: the rest is taken against ProducedUpTo.
  saved.push_back(Record("col_packed", -1, WorldCoordinate::Invalid()));
  saved.back().State = 1;
  saved.back().QueuedKind = 0;
  // Completion less ProducedUpTo leaves 250 s, the pause expected below.
  saved.back().QueueCompletesAt = Start + 250;
  saved.back().ProducedUpTo = Start;
  // Has no id to restore and is skipped, so five records give four settlements.
  saved.push_back(Record("", 2, Square(20)));
  // An undefined queued kind never reaches the levels.
  saved.push_back(Record("col_undefined", 2, Square(20)));
  saved.back().QueuedKind = 42;
  saved.back().QueueCompletesAt = Start;
  // Levels above the top are held to it; a raise of a kind at its top is dropped.
  saved.push_back(Record("col_high", 3, Square(30)));
  // The headquarters is held to 5 and the mine to 10. That puts the headquarters at its top, so
  // the raise queued for it has nowhere to go.
  saved.back().Levels = {{0, 9}, {1, 12}};
  saved.back().QueuedKind = 0;
  saved.back().QueueCompletesAt = Start;
  // A repeated id gets a new one.
  saved.push_back(Record("col_high", 4, Square(40)));

  registry.LoadFrom(&saved);
  ASSERT_EQ(registry.SlotsHeld(), 4);
  const auto& loaded = registry.Settlements();
  EXPECT_EQ(loaded[0]->PausedQueueSeconds(), 250);
  EXPECT_TRUE(loaded[0]->IsPacked());
  // The record names no job for its raise, so one with a 32-character id is made.
  EXPECT_EQ(loaded[0]->QueueJobId()->size(), 32u);
  EXPECT_EQ(loaded[1]->SettlementId(), "col_undefined");
  EXPECT_FALSE(loaded[1]->IsBusy());
  // Passes the completion time of the undefined raise: had it been kept, it would complete here
  // and add a fourth building.
  registry.SettleUpTo(Start + 10);
  EXPECT_EQ(loaded[1]->Levels().size(), 3u);
  EXPECT_EQ(loaded[2]->HeadquartersLevel(), 5);
  EXPECT_EQ(loaded[2]->LevelOf(Kind::MetalMine), 10);
  EXPECT_FALSE(loaded[2]->IsBusy());
  EXPECT_NE(loaded[3]->SettlementId(), "col_high");
  // Searching backwards from position 0 can match only there, so this checks that the id starts
  // with the prefix.
  EXPECT_EQ(loaded[3]->SettlementId().rfind("col_", 0), 0u);
  // Only the id was changed; the later settlement keeps its own site.
  EXPECT_EQ(loaded[3]->SiteObjectId(), 4);
  // More than three all load, and none can be founded.
  EXPECT_FALSE(registry.HasRoom());
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "undefined building kind 42"), 1);
  // Two, one for each building of the first "col_high" record that was above its top.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "is held to"), 2);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "the raise is dropped"), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "saved twice"), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "more than 3"), 1);
}

TEST_F(SettlementRegistryTest, ReconcileRepairsSettlementsAgainstARebuiltMap) {
  struct Case {
    const char* name;
    // Where the saved settlement stands and which site id it remembers.
    WorldCoordinate square;
    int32_t siteId;
    std::optional<std::string> siteOwner;  // of the Outpost at (20, 10), id 2
    bool packed;
    SettlementReconciliation expected;
  };
  // Square 20 holds Outpost 2 and square 70 holds nothing. Id 12 stands for the number the Outpost
  // had before the rebuild, so the settlement can be matched only by its square.
  const Case cases[] = {
      {"consistent", Square(20), 2, Owner, false, {}},
      {"claim lost", Square(20), 2, std::nullopt, false, {.ClaimsRestored = 1}},
      {"site missing", Square(70), 7, std::nullopt, true, {.SiteMissing = 1}},
      {"renumbered", Square(20), 12, Owner, false, {.SitesRenumbered = 1}},
      {"taken", Square(20), 2, "player:other", true, {.SiteTakenByAnother = 1}},
      {"renumbered and taken", Square(20), 12, "player:other", true, {.SiteTakenByAnother = 1, .SitesRenumbered = 1}},
  };
  for (const Case& c : cases) {
    World::WorldMap map = SmallWorld();
    // No owner leaves the Outpost unclaimed, which is the lost claim of the second case.
    map.FindObject(2)->Claim(c.siteOwner);
    SettlementRegistry reconciled(Owner, data.Database());
    Settlement* settlement = reconciled.Restore(Settlement("col_s", c.siteId, c.square));
    EXPECT_EQ(reconciled.Reconcile(&map, true), c.expected) << c.name;
    EXPECT_EQ(settlement->IsPacked(), c.packed) << c.name;
    if (!c.packed) {
      // Whichever id the save remembered, a settlement that stays deployed ends up bound to
      // Outpost 2 and holding its claim.
      EXPECT_EQ(settlement->SiteObjectId(), 2) << c.name;
      EXPECT_EQ(map.FindObject(2)->OwnerId(), Owner) << c.name;
    }
  }
  // A single repair prints all six counts, zeros included; the shared sites are added only when
  // there are some, as the next text shows.
  EXPECT_EQ((SettlementReconciliation{.SiteMissing = 1}).ToString(),
            "settlements reconciled: 0 claim(s) restored, 0 orphan claim(s) released, 1 site(s) missing, 0 site(s) "
            "taken, 0 site(s) renumbered, 0 legacy holding(s) kept");
  EXPECT_EQ((SettlementReconciliation{.SitesShared = 1}).ToString(),
            "settlements reconciled: 0 claim(s) restored, 0 orphan claim(s) released, 0 site(s) missing, 0 site(s) "
            "taken, 0 site(s) renumbered, 0 legacy holding(s) kept, 1 site(s) shared");
  EXPECT_EQ(SettlementReconciliation{}.ToString(), "settlements consistent");
  EXPECT_EQ(registry.Reconcile(nullptr, true), SettlementReconciliation{});
}

// Reconciling visits the settlements last to first, which decides between two that a damaged
// save stands on one Outpost: the later one keeps it, the earlier is packed with what it has.
TEST_F(SettlementRegistryTest, OfTwoSettlementsOnOneOutpostTheLastKeepsIt) {
  // Without a claim the later settlement restores it first, so the earlier one meets a site that
  // is already ours. It must then count as shared, not as taken or restored a second time.
  for (const bool claimed : {false, true}) {
    Engine::LogCapture log;
    World::WorldMap map = SmallWorld();
    if (claimed) map.FindObject(2)->Claim(Owner);
    SettlementRegistry reconciled(Owner, data.Database());
    Settlement* earlier = reconciled.Restore(Settlement("col_earlier", 2, Square(20)));
    earlier->RestoreStored("Metal", 50);
    earlier->RestoreProducedUpTo(Start);
    // Production is settled to Start, so packing without a time leaves 120 s of this raise.
    earlier->BeginRaise(Kind::MetalMine, Start + 120);
    Settlement* later = reconciled.Restore(Settlement("col_later", 2, Square(20)));
    const SettlementReconciliation result = reconciled.Reconcile(&map, true);

    EXPECT_FALSE(later->IsPacked());
    EXPECT_EQ(later->SiteObjectId(), 2);
    // Packing the earlier settlement must not release the claim the later one stands on.
    EXPECT_EQ(map.FindObject(2)->OwnerId(), Owner);
    EXPECT_EQ(reconciled.BySiteObjectId(2), later);
    ASSERT_TRUE(earlier->IsPacked());
    EXPECT_EQ(earlier->StoredOf("Metal"), 50.0);
    EXPECT_EQ(earlier->PausedQueueSeconds(), 120);
    // The claim is restored once at most, although two settlements stand on the site.
    EXPECT_EQ(result, (SettlementReconciliation{.ClaimsRestored = claimed ? 0 : 1, .SitesShared = 1}));
    EXPECT_FALSE(result.IsClean());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning,
                        "[SettlementRegistry] Settlements col_earlier and col_later stand on Outpost 2; col_later "
                        "keeps it and col_earlier is packed."),
              1);
  }
}

TEST_F(SettlementRegistryTest, OrphanClaimsAreReleasedOrKeptAfterAMigration) {
  for (const bool release : {true, false}) {
    // Three Outposts are claimed for the player: 1 has no settlement, 3 has a deployed one, and 4
    // is where the packed one used to stand.
    World::WorldMap map = SmallWorld();
    map.FindObject(1)->Claim(Owner);
    map.FindObject(3)->Claim(Owner);
    map.FindObject(4)->Claim(Owner);
    SettlementRegistry reconciled(Owner, data.Database());
    reconciled.Restore(Settlement("col_s", 3, Square(30)));
    Settlement packed("col_p", 4, Square(40));
    packed.Pack();
    reconciled.Restore(std::move(packed));
    const SettlementReconciliation result = reconciled.Reconcile(&map, release);
    // Outposts 1 and 4 are the two orphans; a packed settlement doesn't justify a claim.
    EXPECT_EQ(result.OrphanClaimsReleased, release ? 2 : 0);
    EXPECT_EQ(result.LegacyHoldingsKept, release ? 0 : 2);
    EXPECT_EQ(map.FindObject(1)->IsClaimed(), !release);
    EXPECT_EQ(map.FindObject(4)->IsClaimed(), !release);
    EXPECT_EQ(map.FindObject(3)->OwnerId(), Owner);
    // Another owner's Outpost is neither released nor counted, whatever the setting.
    EXPECT_EQ(map.FindObject(5)->OwnerId(), "player:other");
  }
}

TEST_F(SettlementRegistryTest, OutpostAtFindsOnlyOutposts) {
  EXPECT_EQ(SettlementRegistry::OutpostAt(&world, Square(20)), Object(2));
  // An object does stand on this square, but it is a colony site.
  EXPECT_EQ(SettlementRegistry::OutpostAt(&world, Square(90)), nullptr);
  EXPECT_EQ(SettlementRegistry::OutpostAt(&world, WorldCoordinate::Invalid()), nullptr);
  EXPECT_EQ(SettlementRegistry::OutpostAt(nullptr, Square(20)), nullptr);
}

}  // namespace
}  // namespace QuarnHalvane::Settlements
