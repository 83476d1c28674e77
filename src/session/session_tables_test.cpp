#include "session/session_tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/game_reset_calendar.h"
#include "engine/log/log.h"
#include "session/session_services.h"
#include "session/session_vocabulary.h"
#include "settlements/settlement_registry.h"
#include "testing/recording_settle_participant.h"
#include "world_map/map_object.h"

namespace QuarnHalvane::Session {
namespace {

// The names of a table's rows, to hold against the game's own order.
template <class Row>
std::vector<std::string> Names(std::span<const Row> rows) {
  std::vector<std::string> names;
  for (const Row& row : rows) names.emplace_back(row.name);
  return names;
}

// Each row's name holds its key, one row per key and in the keys' order.
void ExpectOrder(const std::vector<std::string>& names, const std::vector<std::string>& keys) {
  ASSERT_EQ(names.size(), keys.size()) << ::testing::PrintToString(names);
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_NE(names[i].find(keys[i]), std::string::npos)
        << "row " << i << " is \"" << names[i] << "\", not " << keys[i];
}

TEST(SessionTablesTest, TheSettleTablesRunTheGamesOrder) {
  ExpectOrder(Names(SessionTables::Tick()), {"CompleteFinishedConstructions",
                                             "ProductionSystem.Tick",
                                             "PopulationService.Tick",
                                             "ResearchManager",
                                             "exploration",
                                             "UnitProductionService",
                                             "arsenal",
                                             "EnergyAutomation.RetainOnly",
                                             "fleet travel",
                                             "SettleColonyChain to now",
                                             "creature hunts",
                                             "world gathering",
                                             "world link",
                                             "creature battles",
                                             "FluxService",
                                             "debris",
                                             "salvage",
                                             "colony battles",
                                             "colony attacks",
                                             "defence repair",
                                             "quest",
                                             "committee"});
  // The save leaves out colony battles, colony attacks and defence repair, settles world
  // gathering and the world link after the mark, and salvage once more.
  ExpectOrder(Names(SessionTables::Save()), {"CompleteFinishedConstructions",
                                             "ProductionSystem.Tick",
                                             "PopulationService.Tick",
                                             "ResearchManager",
                                             "exploration",
                                             "UnitProductionService",
                                             "arsenal",
                                             "EnergyAutomation.RetainOnly",
                                             "fleet travel",
                                             "SettleColonyChain to now",
                                             "creature hunts",
                                             "creature battles",
                                             "FluxService",
                                             "debris",
                                             "salvage",
                                             "MarkSeen",
                                             "quest",
                                             "committee",
                                             "world gathering",
                                             "world link",
                                             "salvage"});
  ExpectOrder(Names(SessionTables::Absence()), {"ReconcileOfflineProgress", "SettleColonyChain to the last production",
                                                "ResearchManager", "exploration", "MarkSeen"});
}

TEST(SessionTablesTest, ConstructionRestoreAndNewColonyRunTheGamesOrder) {
  ExpectOrder(Names(SessionTables::Construction()),
              {"ResourceInventory",
               "convoy record",
               "EnergyGrid",
               "ResourceEnergyAllocations",
               "PrologueSupport",
               "ProductionSystem",
               "energy grid's AttachModifiers",
               "EnergyAutomation",
               "colony grid",
               "BuildingManager",
               "MightCalculator",
               "colony cell map",
               "PopulationService: settle participant 1",
               "UnitProductionService: energy commitment source and job provider 1, settle participant 2",
               "FluxService",
               "mailbox",
               "DiamondWallet",
               "exploration manager",
               "captain allocation service",
               "fleet allocation",
               "garrison",
               "colony defence",
               "defence repair: settle participant 3",
               "arsenal: energy commitment source and job provider 3, settle participant 4",
               "shield",
               "recovery protection",
               "captain allocation sources",
               "fleet travel: settle participant 5",
               "creature hunts: settle participant 6",
               "debris field store",
               "creature battles: settle participant 7",
               "salvage: settle participants 8 flux, 9 debris store, 10 salvage",
               "colony combat registry",
               "colony attacks",
               "plunder",
               "battle report router",
               "colony battles: settle participants 11 colony battles, 12 colony attacks",
               "ResearchManager: SecondLaneAvailable, ResearchChanged, energy commitment source and job provider 4",
               "PopulationAllocation",
               "world map",
               "alliance model",
               "settlement registry",
               "colony founding",
               "colonisation",
               "settlement logistics",
               "settlement construction",
               "production's outside boundary",
               "territory assaults",
               "the colony",
               "arena session over the connection carried",
               "VIP",
               "exploration network",
               "world gathering",
               "colony world link: world gathering becomes settle participant 14",
               "fleet travel flags",
               "quest runtime and committee runtime"});
  // Research is restored before the population, whose capacity its bonuses raise; the capacity
  // is recomputed under the saved-stock floor.
  ExpectOrder(Names(SessionTables::Restore()), {"progression and population records",
                                                "raw server sections",
                                                "restored-stock floor",
                                                "PopulationAllocation.Load",
                                                "production buffer",
                                                "might calculator",
                                                "captain roster",
                                                "fleet record",
                                                "DSSA",
                                                "arena session",
                                                "quest service",
                                                "UnitProductionService",
                                                "the fleet allocation loads; FleetTargetNormalizer.Normalize",
                                                "player colony coordinate",
                                                "saving blocked",
                                                "FleetTargetNormalizer.Migrate",
                                                "exploration",
                                                "debris",
                                                "flux",
                                                "mailbox",
                                                "wallet",
                                                "garrison",
                                                "colony defence",
                                                "shield",
                                                "recovery protection",
                                                "plunder ledger",
                                                "defence repair",
                                                "settlement registry",
                                                "alliance model",
                                                "colonisation",
                                                "Salvage207",
                                                "settlement logistics",
                                                "territory assaults",
                                                "SettlementRegistry.Reconcile",
                                                "ResourceEnergyAllocations.LoadFrom",
                                                "EnergyAutomation.LoadFrom, then RetainOnly",
                                                "SecondBuilderOwned",
                                                "PrologueSupport.LoadFrom"});
  ExpectOrder(Names(SessionTables::RestoreUnderStockFloor()),
              {"ResourceInventory.LoadFromSnapshot", "BuildingManager.LoadFromSnapshot", "modifiers", "arsenal",
               "ResearchManager.LoadFromSnapshot", "PopulationService.Restore", "RefreshStorageCapacity"});
  ExpectOrder(Names(SessionTables::NewColony()), {"progression and population records",
                                                  "captain roster",
                                                  "fleet record",
                                                  "plunder ledger",
                                                  "DSSA",
                                                  "arena session",
                                                  "quest service",
                                                  "UnitProductionService",
                                                  "the fleet allocation loads",
                                                  "flux",
                                                  "mailbox",
                                                  "wallet",
                                                  "garrison",
                                                  "colony defence",
                                                  "resource energy allocations",
                                                  "energy automation",
                                                  "prologue support",
                                                  "AccountCreatedTimestamp",
                                                  "shield",
                                                  "recovery protection",
                                                  "defence repair",
                                                  "arsenal",
                                                  "SeedCommandCentre",
                                                  "ClaimWorldColony",
                                                  "RefreshStorageCapacity",
                                                  "GrantStartingResources"});
}

TEST(SessionTablesTest, TheSaveAndTheOutsideBoundaryListTheirSources) {
  ExpectOrder(Names(SessionTables::SaveSections()), {"progression: Command Centre level",
                                                     "population record",
                                                     "ResourceModelVersion",
                                                     "LastProductionTimestamp",
                                                     "LastSeenTimestamp",
                                                     "Resources",
                                                     "ProductionBuffer",
                                                     "Buildings",
                                                     "Progression, Population",
                                                     "Modifiers",
                                                     "Arsenal",
                                                     "Research",
                                                     "Captains",
                                                     "Fleet",
                                                     "Dssa",
                                                     "Arena",
                                                     "Quests",
                                                     "UnitProduction",
                                                     "Exploration",
                                                     "WorldMap",
                                                     "WorldGathering",
                                                     "Convoy",
                                                     "ColonyLink",
                                                     "Debris",
                                                     "Flux",
                                                     "Mail",
                                                     "Diamond",
                                                     "Garrison, Defense, Shield, Recovery",
                                                     "PlunderLedger",
                                                     "DefenseRepair",
                                                     "EnergyAllocation",
                                                     "Settlements",
                                                     "Alliance",
                                                     "Colonisation",
                                                     "Ark207, ResourceRewards208, Shipment207, Salvage207",
                                                     "Logistics, Assaults",
                                                     "PrologueSupport"});
  ExpectOrder(Names(SessionTables::ExternalBoundaries()),
              {"salvage", "UTC midnight", "colony chain", "exploration network"});
  ExpectOrder(Names(SessionTables::ExternalBoundaryCompleted()), {"SettleColonyChain", "exploration network"});
  ExpectOrder(Names(SessionTables::ColonyChain().steps),
              {"territory assaults", "alliance model", "colonisation", "settlement registry", "settlement construction",
               "settlement logistics", "RecordRegionProgress"});
}

// Of the chain's services only the settlement registry is built here: without settlements the
// outside boundary is the next midnight alone. Until the alliance model keeps
// the chain's cursor the session does, moved on by every settle and never back.
TEST(SessionTablesTest, WithoutTheChainsServicesTheOutsideBoundaryIsMidnight) {
  SessionServices services;
  services.settlementRegistry = std::make_unique<Settlements::SettlementRegistry>(World::LocalOwnerId, nullptr);
  services.colonyChainSettledTo = 1'800'000'000;
  SessionTables::ColonyChain().Settle(services, 1'800'000'600);
  EXPECT_EQ(services.colonyChainSettledTo, 1'800'000'600);
  SessionTables::ColonyChain().Settle(services, 1'800'000'000);
  EXPECT_EQ(services.colonyChainSettledTo, 1'800'000'600);
  for (int64_t at : {int64_t{0}, int64_t{1'800'000'000}, int64_t{1'800'006'399}}) {
    EXPECT_EQ(SessionTables::ColonyChain().NextBoundaryAfter(services, at), ChainTable<SessionServices>::NoBoundary);
    EXPECT_EQ(SessionTables::ExternalNextBoundary(services, at), GameResetCalendar::NextReset(at));
  }
}

// A walk runs the rows that have an action, in table order, and passes over the places of
// services not built yet.
TEST(SessionTablesTest, AWalkRunsTheBuiltRowsInOrder) {
  struct Walk {
    std::vector<std::string> log;
  };
  using Step = SessionStep<Walk&, int>;
  static constexpr Step rows[] = {
      {"first", [](Walk& walk, int n) { walk.log.push_back("first:" + std::to_string(n)); }},
      {"not built"},
      {"second", [](Walk& walk, int n) { walk.log.push_back("second:" + std::to_string(n)); }},
  };
  Walk walk;
  RunSteps(std::span<const Step>(rows), walk, 7);
  EXPECT_EQ(walk.log, (std::vector<std::string>{"first:7", "second:7"}));
  EXPECT_FALSE(rows[1].Built());
}

TEST(SessionTablesTest, AGuardedWalkLogsARowThatThrowsAndGoesOn) {
  struct Walk {
    std::vector<std::string> log;
  };
  using Step = SessionStep<Walk&>;
  static constexpr Step rows[] = {
      {"first", [](Walk& walk) { walk.log.push_back("first"); }},
      {"creature battles settle", [](Walk&) { throw std::invalid_argument("Group health must be positive."); }},
      {"second", [](Walk& walk) { walk.log.push_back("second"); }},
  };
  Engine::LogCapture capture;
  Walk walk;
  RunStepsGuarded(std::span<const Step>(rows), SessionTables::LogContext, walk);
  EXPECT_EQ(walk.log, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(capture.Count(Engine::LogLevel::Error,
                          "[GameSession] creature battles settle threw: Group health must be positive."),
            1);
}

// A chain of fake services: each settles into a shared log ("name@time") and reports the first of
// its own boundaries after a time.
struct FakeChain {
  int64_t cursor = 0;
  std::vector<int64_t> alphaBoundaries;
  std::vector<int64_t> betaBoundaries;
  // A beta that answers this whatever it is asked.
  std::optional<int64_t> betaStale;
  std::vector<std::string> log;
  Testing::RecordingSettleParticipant alpha{"alpha", &log};
  Testing::RecordingSettleParticipant beta{"beta", &log};

  static int64_t FirstAfter(const std::vector<int64_t>& boundaries, int64_t after) {
    int64_t next = ChainTable<FakeChain>::NoBoundary;
    for (int64_t boundary : boundaries)
      if (boundary > after) next = std::min(next, boundary);
    return next;
  }
};

constexpr ChainStep<FakeChain> FakeChainSteps[] = {
    {"alpha", [](FakeChain& chain, int64_t at) { chain.alpha.SettleUpTo(at); },
     [](const FakeChain& chain, int64_t after) { return FakeChain::FirstAfter(chain.alphaBoundaries, after); }},
    {"not built"},
    {"beta", [](FakeChain& chain, int64_t at) { chain.beta.SettleUpTo(at); },
     [](const FakeChain& chain, int64_t after) {
       return chain.betaStale ? *chain.betaStale : FakeChain::FirstAfter(chain.betaBoundaries, after);
     }},
    // Settles and reports nothing, like settlement construction.
    {"quiet", [](FakeChain&, int64_t) {}},
};
constexpr ChainTable<FakeChain> FakeChainTable{"the fake cursor", [](const FakeChain& chain) { return chain.cursor; },
                                               FakeChainSteps};

// Every time settled, each as "alpha@t" then "beta@t".
std::vector<std::string> SettledAt(std::initializer_list<int64_t> times) {
  std::vector<std::string> log;
  for (int64_t t : times) {
    log.push_back("alpha@" + std::to_string(t));
    log.push_back("beta@" + std::to_string(t));
  }
  return log;
}

TEST(SessionColonyChainTest, TheChainSettlesAtTheCursorEachBoundaryBetweenAndTheTarget) {
  struct Case {
    const char* name;
    int64_t cursor;
    std::vector<int64_t> alpha;
    std::vector<int64_t> beta;
    std::optional<int64_t> betaStale;
    int64_t target;
    std::vector<std::string> settled;
  };
  const Case cases[] = {
      {"boundaries of two services, merged",
       100,
       {120, 300},
       {150, 110},
       {},
       200,
       SettledAt({100, 110, 120, 150, 200})},
      {"nothing pending", 100, {}, {}, {}, 200, SettledAt({100, 200})},
      {"a boundary at the target is the target", 100, {200}, {}, {}, 200, SettledAt({100, 200})},
      {"a boundary beyond the target", 100, {}, {500}, {}, 200, SettledAt({100, 200})},
      {"a boundary not after where the chain stands ends the walk", 100, {150}, {}, 90, 200, SettledAt({100, 200})},
      {"the target at the cursor", 100, {150}, {}, {}, 100, SettledAt({100, 100})},
      {"a target before the cursor moves nothing back", 100, {50}, {}, {}, 99, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeChain chain;
    chain.cursor = c.cursor;
    chain.alphaBoundaries = c.alpha;
    chain.betaBoundaries = c.beta;
    chain.betaStale = c.betaStale;
    FakeChainTable.Settle(chain, c.target);
    EXPECT_EQ(chain.log, c.settled);
  }
}

TEST(SessionColonyChainTest, TheNextBoundaryIsTheEarliestOfTheServicesAndWithoutACursorNothingMoves) {
  FakeChain chain;
  chain.alphaBoundaries = {40, 90};
  chain.betaBoundaries = {60};
  EXPECT_EQ(FakeChainTable.NextBoundaryAfter(chain, 0), 40);
  EXPECT_EQ(FakeChainTable.NextBoundaryAfter(chain, 40), 60);
  EXPECT_EQ(FakeChainTable.NextBoundaryAfter(chain, 60), 90);
  EXPECT_EQ(FakeChainTable.NextBoundaryAfter(chain, 90), ChainTable<FakeChain>::NoBoundary);

  FakeChainTable.SettleAt(chain, 7);
  EXPECT_EQ(chain.log, SettledAt({7}));

  const ChainTable<FakeChain> noCursor{"not built", nullptr, FakeChainSteps};
  chain.log.clear();
  noCursor.Settle(chain, 500);
  EXPECT_TRUE(chain.log.empty());
}

}  // namespace
}  // namespace QuarnHalvane::Session
