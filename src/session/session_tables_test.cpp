/*
 * Pins the order of the session's step tables by comparing row names with literal lists, then
 * checks how the walks over such tables behave. The order tests read names and run no step, so
 * they need no services. The walk tests bring small tables of their own, whose steps append to a
 * log, and the log is compared as a whole so that extra, missing and misplaced calls all show. The
 * chain tests share one constant table, while the cursor, boundaries and log live in a FakeChain
 * that each case or test makes afresh.
 */
#include "session/session_tables.h"
#include "session/wiring/alliance_wiring.h"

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

using Rows = std::vector<std::string>;

// The names of a table's rows in the table's order, to hold against the game's own. A row's name
// says what it is; when it runs is its place in the table alone.
template <class Row>
Rows Names(std::span<const Row> rows) {
  // Reads nothing from a row but its name, which is why one template serves session, boundary and
  // chain steps alike. A row without an action is listed like any other, so a service that is not
  // built yet still holds its place in the expected lists. The name must not be null, as a
  // std::string is made from it.
  Rows names;
  for (const Row& row : rows) names.emplace_back(row.name);
  return names;
}

// Each list is compared whole, so adding, removing, renaming or moving a row in a settle table has
// to be matched here. The three tables share row names but not places: the clock's mark is missing
// from the tick, stands in the middle of the save and comes last in the absence.
TEST(SessionTablesTest, TheSettleTablesRunTheGamesOrder) {
  // The tick has 22 rows. The save drops three of them and adds the clock's mark and a second
  // salvage row, which makes 21. A step added to both tables therefore needs its name in both
  // lists, at the place it has in each.
  EXPECT_EQ(Names(SessionTables::Tick()), (Rows{"BuildingManager.CompleteFinishedConstructions",
                                                "ProductionSystem.Tick",
                                                "PopulationService.Tick",
                                                "ResearchManager.SettleUpTo now, then CompleteFinished",
                                                "exploration settles with the progression's VIP level",
                                                "UnitProductionService.Settle",
                                                "arsenal settles",
                                                "EnergyAutomation.RetainOnly the grid's active job ids",
                                                "fleet travel settles",
                                                "SettleColonyChain to now",
                                                "creature hunts settle",
                                                "world gathering settles",
                                                "the colony's world link pours unloaded cargo into the inventory",
                                                "creature battles settle",
                                                "FluxService.Settle",
                                                "debris fields settle",
                                                "salvage settles",
                                                "colony battles settle",
                                                "colony attacks settle",
                                                "defence repair settles",
                                                "quest runtime refreshes",
                                                "committee event runtime refreshes"}));
  // The save leaves out colony battles, colony attacks and defence repair, settles world
  // gathering and the world link after the mark, and salvage once more.
  EXPECT_EQ(Names(SessionTables::Save()), (Rows{"BuildingManager.CompleteFinishedConstructions",
                                                "ProductionSystem.Tick",
                                                "PopulationService.Tick",
                                                "ResearchManager.SettleUpTo now, then CompleteFinished",
                                                "exploration settles with the progression's VIP level",
                                                "UnitProductionService.Settle",
                                                "arsenal settles",
                                                "EnergyAutomation.RetainOnly the grid's active job ids",
                                                "fleet travel settles",
                                                "SettleColonyChain to now",
                                                "creature hunts settle",
                                                "creature battles settle",
                                                "FluxService.Settle",
                                                "debris fields settle",
                                                "salvage settles",
                                                "GameClock.MarkSeen",
                                                "quest runtime refreshes",
                                                "committee event runtime refreshes",
                                                "world gathering settles",
                                                "the colony's world link pours unloaded cargo into the inventory",
                                                "salvage settles"}));
  // The chain row here differs from the one in the tick and the save: it goes to the last
  // production time, not to now, and it follows the building manager's offline reconciliation.
  // Research and exploration settle after it under the same names as in the other two tables.
  EXPECT_EQ(Names(SessionTables::Absence()),
            (Rows{"BuildingManager.ReconcileOfflineProgress", "SettleColonyChain to the last production time",
                  "ResearchManager.SettleUpTo now, then CompleteFinished",
                  "exploration settles with the progression's VIP level", "GameClock.MarkSeen"}));
}

// Place matters here beyond the list itself, because participants and energy sources settle in the
// order in which they were registered. The population service, for example, registers before unit
// production; swapping the two construction rows would swap their settlement too.
TEST(SessionTablesTest, ConstructionRestoreAndNewColonyRunTheGamesOrder) {
  // Long names are split over two source lines as adjacent string literals, which the language
  // joins into one: the arsenal's row is a single name. For the same reason a comma left out
  // between two rows would merge them into one longer name and fail the comparison.
  EXPECT_EQ(Names(SessionTables::Construction()),
            (Rows{"ResourceInventory",
                  "convoy record: the inventory's ReservedAmount, PreservedOverflowFloor and ResourceChanged",
                  "EnergyGrid",
                  "ResourceEnergyAllocations",
                  "PrologueSupport",
                  "ProductionSystem: RemoteAuthority",
                  "the energy grid's AttachModifiers and allocations",
                  "EnergyAutomation: ConsumerIdOf; the grid's automation, fuel balance and net rates",
                  "colony grid",
                  "BuildingManager: RemoteAuthority, Prologue, CommandCentreFiveReached",
                  "MightCalculator",
                  "colony cell map",
                  "PopulationService: settle participant, two BuildingChanged handlers",
                  "UnitProductionService: energy commitment source and job provider, settle participant",
                  "FluxService",
                  "mailbox",
                  "DiamondWallet: ReservedAmount",
                  "exploration manager",
                  "captain allocation service",
                  "fleet allocation: research tonnage bonus",
                  "garrison",
                  "colony defence",
                  "defence repair: settle participant, energy commitment source and job provider",
                  "arsenal: energy commitment source and job provider, settle participant, its energy walked before "
                  "every settlement",
                  "shield",
                  "recovery protection",
                  "captain allocation sources: fleet allocation, exploration captains, garrison",
                  "fleet travel: settle participant",
                  "creature hunts: settle participant",
                  "debris field store",
                  "creature battles: settle participant",
                  "salvage: settle participants flux, debris store, salvage",
                  "colony combat registry with the local colony combat source",
                  "colony attacks",
                  "plunder",
                  "battle report router",
                  "colony battles: settle participants colony battles, colony attacks",
                  "ResearchManager: SecondLaneAvailable, ResearchChanged, energy commitment source and job provider, "
                  "settle participant",
                  "PopulationAllocation: the research port, the simulation tick as its settle action",
                  "world map: LoadWorld, then ReportWorld",
                  "alliance model: SiteCancelled",
                  "settlement registry: ResearchBonus",
                  "colony founding: IsSettlementSite, IsSettlementSiteFree",
                  "colonisation: RemoteAuthority",
                  "settlement logistics: BindSettlements",
                  "settlement construction: the settlement building catalogue",
                  "production's outside boundary: ExternalNextBoundary, ExternalBoundaryCompleted handlers; the colony "
                  "chain's cursor at the last time seen",
                  "territory assaults: UnitsLost",
                  "the colony: RestoreFrom the save, else StartNewColony",
                  "arena session over the connection carried from a set-aside old save",
                  "VIP: Migrate and Publish; unit production and arsenal VipLevel",
                  "exploration network: AttachNetwork",
                  "world gathering",
                  "colony world link: world gathering becomes a settle participant",
                  "fleet travel flags: ExplorationHasEventCoordinator, ServerOwnsExploration",
                  "quest runtime and committee runtime"}));
  // Research is restored before the population, whose capacity its bonuses raise; the capacity
  // is recomputed under the saved-stock floor.
  EXPECT_EQ(Names(SessionTables::Restore()),
            (Rows{"progression and population records; the sections no service owns, as loaded",
                  "raw server sections ResourceRewards208, Ark207, Shipment207",
                  "restored-stock floor",
                  "PopulationAllocation.Load",
                  "production buffer",
                  "might calculator: research might",
                  "captain roster; CaptainAcquisition.ApplyCommandCentre; CaptainModifierPublisher.Republish",
                  "fleet record",
                  "DSSA record, or a fresh state",
                  "arena session from the save's Arena, the defaults without one",
                  "quest service",
                  "UnitProductionService.LoadFrom",
                  "the fleet allocation loads; FleetTargetNormalizer.Normalize",
                  "player colony coordinate",
                  "world rules mismatch without a legacy world: saving blocked",
                  "world rules mismatch: FleetTargetNormalizer.Migrate; marches aimed at what moved sent home",
                  "exploration",
                  "debris",
                  "flux, with now",
                  "mailbox",
                  "wallet",
                  "garrison, with the save's Captains",
                  "colony defence",
                  "shield",
                  "recovery protection",
                  "plunder ledger",
                  "defence repair",
                  "settlement registry",
                  "alliance model",
                  "colonisation",
                  "raw server section Salvage207",
                  "settlement logistics",
                  "territory assaults",
                  "SettlementRegistry.Reconcile against the world",
                  "ResourceEnergyAllocations.LoadFrom",
                  "EnergyAutomation.LoadFrom, then RetainOnly the grid's active job ids",
                  "building manager's SecondBuilderOwned",
                  "PrologueSupport.LoadFrom"}));
  // The restore table shows this whole group as the single row "restored-stock floor", so the
  // group's own order has to be held separately. The stock is loaded first and the capacity is
  // refreshed last, after the buildings, modifiers, arsenal, research and population that come
  // between.
  EXPECT_EQ(Names(SessionTables::RestoreUnderStockFloor()),
            (Rows{"ResourceInventory.LoadFromSnapshot", "BuildingManager.LoadFromSnapshot",
                  "modifiers, research entries excepted", "arsenal, settled at the save's LastProductionTimestamp",
                  "ResearchManager.LoadFromSnapshot, then ReapplyAllModifiers", "PopulationService.Restore",
                  "BuildingManager.RefreshStorageCapacity"}));
  // The last rows depend on their order: the command centre is seeded and the world colony claimed
  // before the storage capacity is refreshed, and the starting resources are granted only after
  // that refresh. The closing arena row carries the same name as one in the construction table, so
  // a rename touches both lists.
  EXPECT_EQ(Names(SessionTables::NewColony()),
            (Rows{"new progression and population records; every section new",
                  "captain roster, then CaptainDevelopment.Migrate and CaptainModifierPublisher.Republish",
                  "fleet record",
                  "plunder ledger",
                  "DSSA record: a fresh state",
                  "arena session without saved state",
                  "quest service without progress or catalogue",
                  "UnitProductionService.LoadFrom a new record",
                  "the fleet allocation loads",
                  "flux starts new, with now",
                  "mailbox starts new",
                  "wallet starts new",
                  "garrison starts new, with the captains",
                  "colony defence starts new",
                  "resource energy allocations start new",
                  "energy automation starts new",
                  "prologue support starts new",
                  "AccountCreatedTimestamp is now",
                  "shield: the new-player shield from now",
                  "recovery protection starts new",
                  "defence repair starts new",
                  "arsenal starts new",
                  "SeedCommandCentre",
                  "ClaimWorldColony",
                  "BuildingManager.RefreshStorageCapacity",
                  "GrantStartingResources",
                  "arena session over the connection carried from a set-aside old save"}));
}

// Covers the tables that a save record and the production boundary are built from. The chain's
// steps are included, since the colony chain is itself one of the boundary sources and one of the
// handlers.
TEST(SessionTablesTest, TheSaveAndTheOutsideBoundaryListTheirSources) {
  // The first rows update the live progression and population records, and "Progression,
  // Population" comes later. With the section moved ahead of them, the save would take those
  // records before they were brought up to date.
  EXPECT_EQ(Names(SessionTables::SaveSections()), (Rows{"progression: Command Centre level and second builder",
                                                        "population record from the population service",
                                                        "ResourceModelVersion and SchemaVersion",
                                                        "LastProductionTimestamp",
                                                        "LastSeenTimestamp",
                                                        "Resources",
                                                        "ProductionBuffer",
                                                        "Buildings",
                                                        "Progression, Population",
                                                        "Modifiers, research entries excepted",
                                                        "Arsenal",
                                                        "Research",
                                                        "Captains",
                                                        "Fleet",
                                                        "Dssa",
                                                        "Arena: the arena session's Capture",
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
                                                        "EnergyAllocation: CaptureEnergyAllocation",
                                                        "Settlements",
                                                        "Alliance",
                                                        "Colonisation",
                                                        "Ark207, ResourceRewards208, Shipment207, Salvage207",
                                                        "Logistics, Assaults",
                                                        "PrologueSupport"}));
  // The earliest of these wins, so the result does not hang on their order; the comparison is
  // still exact, and a new source has to be added at its place.
  EXPECT_EQ(Names(SessionTables::ExternalBoundaries()),
            (Rows{"salvage's next boundary", "the next UTC midnight", "the colony chain's next boundary",
                  "the exploration network's next signal boundary"}));
  // The chain settles before the exploration network when a window ends at an outside boundary.
  EXPECT_EQ(Names(SessionTables::ExternalBoundaryCompleted()),
            (Rows{"SettleColonyChain", "the exploration network's SettleNetwork"}));
  // Only the steps are compared; the chain's cursor is not a row and is exercised by the next
  // test. The order also applies within a single moment: at one time t the assaults settle first,
  // and region progress is recorded after every service has settled.
  EXPECT_EQ(
      Names(SessionTables::ColonyChain().steps),
      (Rows{"territory assaults settle up to t", "the alliance model settles up to t", "colonisation settles up to t",
            "the settlement registry settles up to t", "settlement construction settles its automatic work at t",
            "settlement logistics settles up to t, releases shipments where storage has room, dispatches at t",
            "RecordRegionProgress"}));
}

// Of the chain's services only the settlement registry and the alliance model are built here:
// without settlements or territory the outside boundary is the next midnight alone. The alliance
// model keeps the chain's cursor, moved on by every settle and never back; before it is built the
// chain does not move.
TEST(SessionTablesTest, WithoutTheChainsServicesTheOutsideBoundaryIsMidnight) {
  // Starts with every service absent, so the test can build exactly the ones it needs.
  SessionServices services;
  services.settlementRegistry = std::make_unique<Settlements::SettlementRegistry>(World::LocalOwnerId, nullptr);
  // With no alliance model there is no settled-to time, and the accessor answers NoBoundary. As a
  // cursor that lies beyond the target, it leaves the chain nothing to settle.
  EXPECT_EQ(AllianceWiring::SettledTo(services), ChainTable<SessionServices>::NoBoundary);
  // No expectation follows directly: the walk only has to return while the model that keeps the
  // cursor is absent.
  SessionTables::ColonyChain().Settle(services, 1'800'000'600);
  // The null save stands for a new colony. The cursor is then set by hand on the next line, so the
  // walk starts from a known time.
  AllianceWiring::BuildAlliance(services, nullptr);
  AllianceWiring::RestoreSettledTo(services, 1'800'000'000);
  // Moves the cursor forward by 600, from 1'800'000'000 to 1'800'000'600.
  SessionTables::ColonyChain().Settle(services, 1'800'000'600);
  EXPECT_EQ(AllianceWiring::SettledTo(services), 1'800'000'600);
  // The target now lies 600 before the cursor. The value expected next is unchanged, which shows
  // that an earlier target does not pull the cursor back.
  SessionTables::ColonyChain().Settle(services, 1'800'000'000);
  EXPECT_EQ(AllianceWiring::SettledTo(services), 1'800'000'600);
  // The times lie before, at and after the times settled above. The answer depends on the time
  // asked about, not on where the cursor stands.
  for (int64_t at : {int64_t{0}, int64_t{1'800'000'000}, int64_t{1'800'006'399}}) {
    EXPECT_EQ(SessionTables::ColonyChain().NextBoundaryAfter(services, at), ChainTable<SessionServices>::NoBoundary);
    // The chain contributes NoBoundary, and the salvage and exploration network rows have no
    // service behind them, so taking the earliest leaves the calendar's reset.
    EXPECT_EQ(SessionTables::ExternalNextBoundary(services, at), GameResetCalendar::NextReset(at));
  }
}

// A walk runs the rows that have an action, in table order, and passes over the places of
// services not built yet.
TEST(SessionTablesTest, AWalkRunsTheBuiltRowsInOrder) {
  // Takes the place of the session services: the steps capture nothing and can leave a trace only
  // through the argument they are handed.
  struct Walk {
    std::vector<std::string> log;
  };
  using Step = SessionStep<Walk&, int>;
  // The row without an action stands between two that have one, so a walk that stopped at the gap
  // instead of passing over it would lose "second".
  static constexpr Step rows[] = {
      {"first", [](Walk& walk, int n) { walk.log.push_back("first:" + std::to_string(n)); }},
      {"not built"},
      {"second", [](Walk& walk, int n) { walk.log.push_back("second:" + std::to_string(n)); }},
  };
  Walk walk;
  // The 7 is handed unchanged to each row that runs, and both log entries end in it.
  RunSteps(std::span<const Step>(rows), walk, 7);
  EXPECT_EQ(walk.log, (std::vector<std::string>{"first:7", "second:7"}));
  // A row given only a name reports itself as not built, which is how its place can be kept in a
  // table.
  EXPECT_FALSE(rows[1].Built());
}

// One service that throws must not keep the services after it from settling. The exception ends
// only its own row, and what remains of it is an error line in the log.
TEST(SessionTablesTest, AGuardedWalkLogsARowThatThrowsAndGoesOn) {
  struct Walk {
    std::vector<std::string> log;
  };
  using Step = SessionStep<Walk&>;
  // The throwing row stands in the middle: "first" shows that the walk began and "second" that it
  // went on after the exception.
  static constexpr Step rows[] = {
      {"first", [](Walk& walk) { walk.log.push_back("first"); }},
      {"creature battles settle", [](Walk&) { throw std::invalid_argument("Group health must be positive."); }},
      {"second", [](Walk& walk) { walk.log.push_back("second"); }},
  };
  // Has to exist before the walk starts, or the line logged during the walk would not be captured.
  Engine::LogCapture capture;
  Walk walk;
  RunStepsGuarded(std::span<const Step>(rows), SessionTables::LogContext, walk);
  EXPECT_EQ(walk.log, (std::vector<std::string>{"first", "second"}));
  // The line is put together from the log context in brackets, the row's name and the exception's
  // own text. Row names therefore reach the log, and renaming a row changes its error line. The
  // count of 1 also rules out the same failure being logged twice.
  EXPECT_EQ(capture.Count(Engine::LogLevel::Error,
                          "[GameSession] creature battles settle threw: Group health must be positive."),
            1);
}

// A chain of fake services: each settles into a shared log ("name@time") and reports the first of
// its own boundaries after a time.
struct FakeChain {
  // Read by the chain table but never moved by the fake steps, unlike the alliance model's cursor.
  // A walk must therefore keep its own position: one that read the cursor again after each
  // boundary would find 100 each time and never get past 110 in the merged case.
  int64_t cursor = 0;
  // Need not be sorted, as the search looks at every entry.
  std::vector<int64_t> alphaBoundaries;
  std::vector<int64_t> betaBoundaries;
  // A beta that answers this whatever it is asked.
  std::optional<int64_t> betaStale;
  // Shared by both participants, which are given its address. That puts their calls into one
  // sequence, so the order between alpha and beta can be checked as well as the times.
  std::vector<std::string> log;
  Testing::RecordingSettleParticipant alpha{"alpha", &log};
  Testing::RecordingSettleParticipant beta{"beta", &log};

  // The comparison is strict: a boundary equal to the given time is already behind it. For {40,
  // 90}, asking after 39 gives 40, asking after 40 gives 90, and asking after 90 gives NoBoundary.
  // If equal times counted, a walk standing on a boundary would be sent to the same one again.
  static int64_t FirstAfter(const std::vector<int64_t>& boundaries, int64_t after) {
    // Starts from the value that means none, which is also what an empty list returns. This works
    // because NoBoundary is larger than the real times it is compared with.
    int64_t next = ChainTable<FakeChain>::NoBoundary;
    for (int64_t boundary : boundaries)
      if (boundary > after) next = std::min(next, boundary);
    return next;
  }
};

// Besides the two logging rows, the table holds one with no action at all and one that settles but
// has no boundary function. The walk and the boundary search must get past both kinds. Alpha
// stands before beta, which fixes their order at every settled time.
constexpr ChainStep<FakeChain> FakeChainSteps[] = {
    {"alpha", [](FakeChain& chain, int64_t at) { chain.alpha.SettleUpTo(at); },
     [](const FakeChain& chain, int64_t after) { return FakeChain::FirstAfter(chain.alphaBoundaries, after); }},
    {"not built"},
    {"beta", [](FakeChain& chain, int64_t at) { chain.beta.SettleUpTo(at); },
     [](const FakeChain& chain, int64_t after) {
       // The stale answer ignores the time asked about, so it can lie at or before the point the
       // chain has reached, which FirstAfter cannot produce.
       return chain.betaStale ? *chain.betaStale : FakeChain::FirstAfter(chain.betaBoundaries, after);
     }},
    // Settles and reports nothing, like settlement construction.
    {"quiet", [](FakeChain&, int64_t) {}},
};
// The cursor is reached through a function, so the table itself holds no state and can be constant
// and shared between tests.
constexpr ChainTable<FakeChain> FakeChainTable{"the fake cursor", [](const FakeChain& chain) { return chain.cursor; },
                                               FakeChainSteps};

// Every time settled, each as "alpha@t" then "beta@t".
std::vector<std::string> SettledAt(std::initializer_list<int64_t> times) {
  std::vector<std::string> log;
  // Times are kept as given, repeats included: {100, 100} makes four entries. Two entries per time
  // are the full record, since the other rows of the fake table log nothing.
  for (int64_t t : times) {
    log.push_back("alpha@" + std::to_string(t));
    log.push_back("beta@" + std::to_string(t));
  }
  return log;
}

// A walk settles at the cursor, at each boundary strictly between cursor and target, and at the
// target. Stopping at the boundaries lets every service reach such a moment before any of them
// goes beyond it.
TEST(SessionColonyChainTest, TheChainSettlesAtTheCursorEachBoundaryBetweenAndTheTarget) {
  struct Case {
    const char* name;
    int64_t cursor;
    std::vector<int64_t> alpha;
    std::vector<int64_t> beta;
    std::optional<int64_t> betaStale;
    int64_t target;
    // An empty list means that no service may be called at all.
    std::vector<std::string> settled;
  };
  // In the merged case the walk stands at 100 and hears 120 from alpha and 110 from beta, so it
  // goes to 110, then 120, then 150. After 150 only 300 is left, which is past the target, so it
  // finishes at 200. In the stale case beta's 90 is the earliest answer and not after 100, so the
  // walk goes straight to 200 and alpha's 150 gets no stop of its own.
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
    // Made anew for every case, so that each log starts empty.
    FakeChain chain;
    chain.cursor = c.cursor;
    chain.alphaBoundaries = c.alpha;
    chain.betaBoundaries = c.beta;
    chain.betaStale = c.betaStale;
    // A target equal to the cursor still settles twice, once as the cursor and once as the target,
    // while a target one less, 99 against 100, settles nothing.
    FakeChainTable.Settle(chain, c.target);
    EXPECT_EQ(chain.log, c.settled);
  }
}

TEST(SessionColonyChainTest, TheNextBoundaryIsTheEarliestOfTheServicesAndWithoutACursorNothingMoves) {
  // The two lists interleave, so the answer changes hands: 40 from alpha, 60 from beta, then 90
  // from alpha again. After 60 beta has nothing left, and its NoBoundary must not hide alpha's 90.
  FakeChain chain;
  chain.alphaBoundaries = {40, 90};
  chain.betaBoundaries = {60};
  EXPECT_EQ(FakeChainTable.NextBoundaryAfter(chain, 0), 40);
  EXPECT_EQ(FakeChainTable.NextBoundaryAfter(chain, 40), 60);
  EXPECT_EQ(FakeChainTable.NextBoundaryAfter(chain, 60), 90);
  EXPECT_EQ(FakeChainTable.NextBoundaryAfter(chain, 90), ChainTable<FakeChain>::NoBoundary);

  // Settles every service once, at the given time only. With the cursor at 0, Settle would have
  // settled at 0 before reaching 7.
  FakeChainTable.SettleAt(chain, 7);
  EXPECT_EQ(chain.log, SettledAt({7}));

  // The steps are the same as before, and only the function that reads the cursor is missing, so
  // an empty log can be put down to that alone.
  const ChainTable<FakeChain> noCursor{"not built", nullptr, FakeChainSteps};
  // Removes the entries left by the single settlement at 7, which would otherwise make the check
  // for an empty log fail.
  chain.log.clear();
  // With a cursor at 0 this target would take the chain through 40, 60 and 90; without one there
  // is no starting point, and no service is called.
  noCursor.Settle(chain, 500);
  EXPECT_TRUE(chain.log.empty());
}

}  // namespace
}  // namespace QuarnHalvane::Session
