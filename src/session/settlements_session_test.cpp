// The settlement registry as the session wires it, over the shipped game data and its
// generated world: two settlements, one packed with a paused raise, through a save file and a
// reload; saved settlements producing as the session ticks; a reloaded map without the Outpost a
// settlement stood on; two saved on one Outpost; the network bonus; and a settlement raise at the
// end of the speed-up list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/modifiers/production_modifier.h"
#include "core/save/game_save_data.h"
#include "economy/production/modifier_service.h"
#include "economy/production/production_system.h"
#include "engine/json/json_record.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"
#include "session/session_speedup_port.h"
#include "session/session_tables.h"
#include "session/session_test_support.h"
#include "session/session_vocabulary.h"
#include "settlements/settlement_registry.h"
#include "testing/shipped_game_data.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Session {
namespace {

using Settlements::Settlement;
using Settlements::SettlementRegistry;

// Game time in seconds. The colonies start here, and the expected times are offsets from it, such
// as Start + 3600 for an hour later.
constexpr int64_t Start = 1'800'000'000;

// The colonies of a test share just the constant database. A reloaded colony has its own world and
// registry, so whatever it knows of the settlements must have come through the save.
class SettlementsSessionTest : public ::testing::Test {
 protected:
  // The tests provoke warnings on purpose, so the echo to stderr is turned off. A fatal failure
  // here keeps the test body from running, which matters because the tests dereference the
  // database without asking again.
  void SetUp() override {
    Engine::Log::SetEchoToStderr(false);
    ASSERT_NE(database, nullptr);
  }

  // Takes the first unclaimed Outposts in the world's own object order, and returns fewer than
  // asked when the map runs out, so callers check the size or use at(). The pointers belong to the
  // world and are valid only while that colony lives. Nothing is claimed here: a second call
  // before founding would return the same ones.
  static std::vector<World::MapObject*> FreeOutposts(World::WorldMap& world, size_t count) {
    std::vector<World::MapObject*> found;
    for (const auto& object : world.Objects()) {
      if (object->Kind() == MapObjectKind::Outpost && !object->IsClaimed()) found.push_back(object.get());
      if (found.size() == count) break;
    }
    return found;
  }

  // Turns the record into the save profile's JSON and reads it back into a fresh one, without
  // touching the disk. A field that is not written or not read shows up as a difference in the
  // caller's comparison, and a reading issue fails the test here.
  static GameSaveData ThroughTheFile(const GameSaveData& save) {
    GameSaveData read;
    Engine::Json::ReadContext context;
    EXPECT_TRUE(read.ReadFrom(save.ToJson(Engine::Json::Profile::Save), context));
    EXPECT_TRUE(context.Issues().empty());
    return read;
  }

  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
};

TEST_F(SettlementsSessionTest, TwoSettlementsOnePackedWithAPausedRaiseReloadFieldByField) {
  Testing::SessionColony colony(*database, Start);
  SessionServices& s = colony.services;
  ASSERT_NE(s.settlementRegistry, nullptr);
  ASSERT_NE(s.world, nullptr);
  const auto sites = FreeOutposts(*s.world, 2);
  ASSERT_EQ(sites.size(), 2u);
  Settlement* deployed = s.settlementRegistry->Found(sites[0]);
  Settlement* packed = s.settlementRegistry->Found(sites[1]);
  ASSERT_NE(deployed, nullptr);
  ASSERT_NE(packed, nullptr);
  // Settling to Start first fixes where the counted time begins; the second call then covers
  // exactly one hour, so the deployed settlement has something in store to carry through the save.
  s.settlementRegistry->SettleUpTo(Start);
  s.settlementRegistry->SettleUpTo(Start + 3600);
  deployed->SetAutoUpgradeEnabled(true);
  // The raise would end at Start + 3900 and the settlement is packed at Start + 3600, so 300
  // seconds are left. That remainder is what the reloaded settlement must report as paused.
  packed->BeginRaise(ColonyBuildingKind::Headquarters, Start + 3900);
  ASSERT_TRUE(s.settlementRegistry->Pack(packed, s.world.get(), Start + 3600));
  ASSERT_GT(deployed->StoredOf("Metal"), 0.0);
  const int32_t packedSite = sites[1]->ObjectId();

  const GameSaveData saved = ThroughTheFile(colony.Save());
  const std::vector<SettlementSaveData> before = s.settlementRegistry->Capture();
  // Comparing the file's records with the live capture first separates a loss in the JSON from a
  // loss in the restoring, which the same comparison on the reloaded registry checks below.
  ASSERT_EQ(saved.Settlements, before);

  // The capture must exist before the reloaded colony does, because the reconciliation and its
  // warning happen while that colony is built.
  Engine::LogCapture log;
  // The clock resumes at the moment of the last settling, so no time passes between save and
  // reload that could change a store or a settled time.
  Testing::SessionColony reloaded(*database, Start + 3600, saved);
  SessionServices& r = reloaded.services;
  EXPECT_EQ(r.settlementRegistry->Capture(), before);
  EXPECT_TRUE(r.settlementReconciliation.IsClean()) << r.settlementReconciliation.ToString();
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "settlements reconciled"), 0);
  const Settlement* again = r.settlementRegistry->Settlements()[1].get();
  EXPECT_TRUE(again->IsPacked());
  EXPECT_EQ(again->PausedQueueSeconds(), 300);
  // The claims on the map must agree with the registry: the deployed settlement's Outpost is the
  // local player's again, while the packed one's stays free for others.
  EXPECT_EQ(r.world->FindObject(sites[0]->ObjectId())->OwnerId(), World::LocalOwnerId);
  EXPECT_FALSE(r.world->FindObject(packedSite)->IsClaimed());
}

// The session's tick settles saved settlements through the colony chain, boundary by boundary: a
// raise that completes within the hour yields at its new level from then on. A packed settlement
// only moves its settled time.
TEST_F(SettlementsSessionTest, SavedSettlementsProduceAsTheSessionTicks) {
  Testing::SessionColony colony(*database, Start);
  SessionServices& s = colony.services;
  const auto sites = FreeOutposts(*s.world, 2);
  ASSERT_EQ(sites.size(), 2u);
  ASSERT_NE(s.settlementRegistry->Found(sites[0]), nullptr);
  ASSERT_NE(s.settlementRegistry->Found(sites[1]), nullptr);
  // Settled no further than Start, so both stores are still empty in the save and all that is
  // found later comes from the reloaded colony's tick.
  s.settlementRegistry->SettleUpTo(Start);
  s.settlementRegistry->Settlements()[0]->BeginRaise(ColonyBuildingKind::MetalMine, Start + 1800);
  ASSERT_TRUE(s.settlementRegistry->Pack(s.settlementRegistry->Settlements()[1].get(), s.world.get(), Start));
  const GameSaveData saved = ThroughTheFile(colony.Save());

  Testing::SessionColony reloaded(*database, Start, saved);
  SessionServices& r = reloaded.services;
  const Settlement& deployed = *r.settlementRegistry->Settlements()[0];
  const Settlement& packed = *r.settlementRegistry->Settlements()[1];
  ASSERT_TRUE(deployed.Stored().empty());
  // Moving the clock settles nothing by itself; the single tick afterwards has to cover the whole
  // hour, including the raise that ends in the middle of it.
  reloaded.clock.Advance(3600);
  reloaded.Tick();

  EXPECT_EQ(deployed.LevelOf(ColonyBuildingKind::MetalMine), 2);
  EXPECT_EQ(deployed.ProducedUpTo(), Start + 3600);
  // Half an hour at level 1, half an hour at level 2.
  const double levelTwo = deployed.PotentialPerHour(r.settlementRegistry->References(), ColonyBuildingKind::MetalMine);
  // The rate is read after the tick, when the mine stands at level 2. Were it zero, the next
  // comparison would hold for an empty store and prove nothing.
  ASSERT_GT(levelTwo, 0.0);
  // Level 1 is taken to yield half of level 2, so a level 2 rate of 100 per hour gives 25 for the
  // first half hour and 50 for the second, 75 in all. The tolerance scales with the rate.
  EXPECT_NEAR(deployed.StoredOf("Metal"), 0.5 * levelTwo / 2 + 0.5 * levelTwo, 1e-6 * levelTwo);
  EXPECT_TRUE(packed.Stored().empty());
  EXPECT_EQ(packed.ProducedUpTo(), Start + 3600);
}

// A settlement whose square holds no Outpost is not lost on loading: it stays in the registry,
// packed, and the claim left behind on the map is given up.
TEST_F(SettlementsSessionTest, AMapWithoutTheSettlementsOutpostPacksItAndWarns) {
  Testing::SessionColony colony(*database, Start);
  SessionServices& s = colony.services;
  World::MapObject* site = FreeOutposts(*s.world, 1).at(0);
  ASSERT_NE(s.settlementRegistry->Found(site), nullptr);
  GameSaveData saved = ThroughTheFile(colony.Save());
  // As if the map had moved the Outpost: the settlement's square no longer holds one.
  WorldCoordinate empty = WorldCoordinate::Invalid();
  // Walks along one row of the map and stops at the first square without an object. The check
  // after the loop catches a row that is full.
  for (int32_t x = 0; x < 1000 && !empty.IsValid(); ++x) {
    const WorldCoordinate square = WorldCoordinate::At(x, 3);
    if (!s.world->IsOccupied(square)) empty = square;
  }
  ASSERT_TRUE(empty.IsValid());
  // Only the square is changed. SiteObjectId still names the old Outpost, and yet the site counts
  // as missing, so the id alone does not keep a settlement on its site.
  saved.Settlements.at(0).Coordinate = empty.PackedIndex();

  Engine::LogCapture log;
  Testing::SessionColony reloaded(*database, Start, saved);
  const SessionServices& r = reloaded.services;
  EXPECT_TRUE(r.settlementRegistry->Settlements()[0]->IsPacked());
  EXPECT_EQ(r.settlementReconciliation.SiteMissing, 1);
  // The Outpost still claimed for it has no settlement now, and is released.
  EXPECT_EQ(r.settlementReconciliation.OrphanClaimsReleased, 1);
  EXPECT_FALSE(r.world->FindObject(site->ObjectId())->IsClaimed());
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning,
                      "[GameSession] settlements reconciled: 0 claim(s) restored, 1 orphan claim(s) released, 1 "
                      "site(s) missing, 0 site(s) taken, 0 site(s) renumbered, 0 legacy holding(s) kept"),
            1);
}

// A damaged save that stands both settlements on the first one's Outpost: after the reload one
// holds it (the later, which the reconciliation visits first), the other is packed with its store
// and counted, and the session warns even when nothing else was repaired. An Outpost the save
// still claims for nobody is released.
TEST_F(SettlementsSessionTest, TwoSettlementsSavedOnOneOutpostLeaveItToOne) {
  // The first pass has two repairs to report, the shared site and the orphan claim. The second
  // leaves the shared site as the only one, which shows that it is enough to raise the warning.
  for (const bool secondClaimKept : {true, false}) {
    SCOPED_TRACE(secondClaimKept ? "the second Outpost still claimed" : "the second Outpost released");
    Testing::SessionColony colony(*database, Start);
    SessionServices& s = colony.services;
    const auto sites = FreeOutposts(*s.world, 2);
    ASSERT_EQ(sites.size(), 2u);
    ASSERT_NE(s.settlementRegistry->Found(sites[0]), nullptr);
    ASSERT_NE(s.settlementRegistry->Found(sites[1]), nullptr);
    s.settlementRegistry->SettleUpTo(Start);
    s.settlementRegistry->SettleUpTo(Start + 3600);
    const double metal = s.settlementRegistry->Settlements()[0]->StoredOf("Metal");
    ASSERT_GT(metal, 0.0);
    // Released before saving, so the save holds no claim on the second Outpost and the reload
    // finds no orphan there.
    if (!secondClaimKept) sites[1]->Release();
    GameSaveData saved = ThroughTheFile(colony.Save());
    // Both the object id and the square are copied, so the two records name the same site in full
    // and neither can be told apart as the misplaced one.
    saved.Settlements.at(1).SiteObjectId = saved.Settlements.at(0).SiteObjectId;
    saved.Settlements.at(1).Coordinate = saved.Settlements.at(0).Coordinate;

    Engine::LogCapture log;
    Testing::SessionColony reloaded(*database, Start + 3600, saved);
    const SessionServices& r = reloaded.services;
    const Settlement& earlier = *r.settlementRegistry->Settlements()[0];
    const Settlement& later = *r.settlementRegistry->Settlements()[1];
    EXPECT_TRUE(earlier.IsPacked());
    // Losing the site must not cost the settlement its goods: the store is compared with the
    // amount read before the save.
    EXPECT_DOUBLE_EQ(earlier.StoredOf("Metal"), metal);
    EXPECT_FALSE(later.IsPacked());
    EXPECT_EQ(later.SiteObjectId(), sites[0]->ObjectId());
    EXPECT_EQ(r.world->FindObject(sites[0]->ObjectId())->OwnerId(), World::LocalOwnerId);
    EXPECT_FALSE(r.world->FindObject(sites[1]->ObjectId())->IsClaimed());
    EXPECT_EQ(r.settlementReconciliation.SitesShared, 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[SettlementRegistry] Settlements " + earlier.SettlementId() +
                                                       " and " + later.SettlementId() + " stand on Outpost"),
              1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning,
                        std::string("[GameSession] settlements reconciled: 0 claim(s) restored, ") +
                            (secondClaimKept ? "1" : "0") +
                            " orphan claim(s) released, 0 site(s) missing, 0 site(s) taken, 0 site(s) renumbered, 0 "
                            "legacy holding(s) kept, 1 site(s) shared"),
              1);
  }
}

TEST_F(SettlementsSessionTest, TheNetworkBonusCountsOnlyWithTwoSettlementsDeployed) {
  Testing::SessionColony colony(*database, Start);
  SessionServices& s = colony.services;
  s.productionSystem->ModifierService().Add(
      ProductionModifier::Permanent("test", 1.08f, ModifierTarget::ColonyNetwork, "", ModifierOperation::Additive));
  s.productionSystem->ModifierService().Add(
      ProductionModifier::Permanent("test", 1.05f, ModifierTarget::ColonyProduction, "", ModifierOperation::Additive));
  // The expected values are read back from the service instead of being written as numbers, so
  // they carry the same rounding of 1.08f and 1.05f and whatever else the service already counts.
  const double network = s.productionSystem->ModifierService().GetAdditive(ModifierTarget::ColonyNetwork, Start);
  const double production = s.productionSystem->ModifierService().GetAdditive(ModifierTarget::ColonyProduction, Start);
  ASSERT_GT(network, 0.0);
  const auto sites = FreeOutposts(*s.world, 2);
  Settlement* first = s.settlementRegistry->Found(sites[0]);
  // With one settlement deployed the network bonus is exactly zero, while the production bonus
  // already applies in full, as the multiplier on the next line shows.
  EXPECT_EQ(s.settlementRegistry->Bonus(ModifierTarget::ColonyNetwork), 0.0);
  EXPECT_DOUBLE_EQ(first->ResearchProductionMultiplier(), 1.0 + production);
  Settlement* second = s.settlementRegistry->Found(sites[1]);
  EXPECT_DOUBLE_EQ(s.settlementRegistry->Bonus(ModifierTarget::ColonyNetwork), network);
  // Packing brings the deployed count from two back to one, and the remaining settlement loses the
  // network bonus at once, without a tick.
  s.settlementRegistry->Pack(second, s.world.get(), Start);
  EXPECT_EQ(first->Bonus(ModifierTarget::ColonyNetwork), 0.0);

  // The bonus follows a change of the modifiers at the same now, and the end of a timed one.
  s.productionSystem->ModifierService().Add(ProductionModifier(
      "timed", 1.25f, Start + 60, ModifierTarget::ColonyProduction, "", ModifierOperation::Additive, {}, Start));
  // Read at Start, while the timed modifier still runs; it ends at Start + 60. The larger value
  // proves that the modifier counts before the settlement is asked for it.
  const double timed = s.productionSystem->ModifierService().GetAdditive(ModifierTarget::ColonyProduction, Start);
  ASSERT_GT(timed, production);
  EXPECT_DOUBLE_EQ(first->Bonus(ModifierTarget::ColonyProduction), timed);
  // Now is Start + 120, a minute past the modifier's end. No tick runs in between, so the
  // settlement has to notice the end from the clock when it is asked.
  colony.clock.Advance(120);
  EXPECT_DOUBLE_EQ(first->Bonus(ModifierTarget::ColonyProduction), production);
}

TEST_F(SettlementsSessionTest, ASettlementRaiseEndsTheSpeedUpList) {
  Testing::SessionColony colony(*database, Start);
  SessionServices& s = colony.services;
  Settlement* settlement = s.settlementRegistry->Found(FreeOutposts(*s.world, 1).at(0));
  settlement->BeginRaise(ColonyBuildingKind::MetalMine, Start + 600);
  SessionSpeedupPort port(s, {});
  const std::vector<Economy::ArenaSpeedupJob> jobs = port.SpeedupTargets();
  ASSERT_FALSE(jobs.empty());
  // The job id is read while the raise is still queued, because the speed-up below finishes it. A
  // settlement's entry carries the prefix "settlement:" before that id and comes last in the list.
  EXPECT_EQ(jobs.back().Id, "settlement:" + *settlement->QueueJobId());
  // The raise has 600 seconds left and 1000 are applied, so it completes on the spot: the mine
  // reaches level 2 though the clock never moves and no tick runs.
  EXPECT_TRUE(jobs.back().Apply(1000));
  EXPECT_EQ(settlement->LevelOf(ColonyBuildingKind::MetalMine), 2);
}

}  // namespace
}  // namespace QuarnHalvane::Session
