/*
 * Checks the validator through hand-built maps, a generated map and a rebuilt version-1 world,
 * comparing its problem texts word for word. A hand-built map of a few things breaks much of the
 * plan at once, so those tests look for the texts they care about and for the absence of others.
 * The whole list is counted only where a single problem is expected. A failed check mostly prints
 * the summary, which shows what the validator did report.
 */
#include "world_map/world_map_validator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "world_map/legacy_world_v1.h"
#include "world_map/world_map.h"
#include "world_map/world_map_generator.h"

namespace QuarnHalvane::World {
namespace {

// Compares whole strings, so a changed number, space or full stop in a message counts as a miss.
bool Has(const WorldMapValidationResult& result, const std::string& problem) {
  return std::find(result.Problems().begin(), result.Problems().end(), problem) != result.Problems().end();
}

// Ids are taken as given, so a test can leave a gap or repeat one. The 2 is the algorithm version,
// which keeps the version check quiet.
WorldMap Colonies(std::initializer_list<std::pair<int32_t, WorldCoordinate>> sites) {
  std::vector<MapObject> objects;
  for (const auto& [id, cell] : sites) objects.emplace_back(id, MapObjectKind::Colony, cell);
  return WorldMap(1, 2, std::move(objects));
}

// An absent list counts as no problems, so nullopt gives a valid result just as the default
// constructor does.
TEST(WorldMapValidationResultTest, SummaryListsEveryProblemOnItsOwnLine) {
  EXPECT_EQ(WorldMapValidationResult().Summary(), "World map is valid.");
  EXPECT_TRUE(WorldMapValidationResult(std::nullopt).IsValid());
  const WorldMapValidationResult two(std::vector<std::string>{"First.", "Second."});
  EXPECT_FALSE(two.IsValid());
  EXPECT_EQ(two.Summary(), "World map has 2 problem(s):\n  First.\n  Second.");
}

// The size is asserted, not just expected, because reading entry 0 of an empty list would be
// undefined.
TEST(WorldMapValidatorTest, AbsentMapHasOneProblem) {
  const WorldMapValidationResult result = WorldMapValidator::Validate(nullptr);
  ASSERT_EQ(result.Problems().size(), 1u);
  EXPECT_EQ(result.Problems()[0], "No map at all.");
}

// The lone colony lies in the Core, so it is out of place itself while nearly every count falls
// short. The texts are a sample of band totals, sector counts and fixed structures. The site
// figures agree with each other: 30 in each of 8 × 8 sectors make the 1920 outposts.
TEST(WorldMapValidatorTest, OneColonyInTheCoreBreaksThePlanEverywhere) {
  const WorldMap map = Colonies({{0, WorldCoordinate::At(500, 500)}});
  const WorldMapValidationResult result = WorldMapValidator::Validate(map);
  EXPECT_FALSE(result.IsValid());
  for (const char* problem : {
           "Map holds 0 Outpost(s), plan asks for 1920.",
           "Map holds 0 Facility(s), plan asks for 120.",
           "Outer holds 0 Facility(s), plan asks for 60.",
           "Core holds 0 Facility(s), plan asks for 6.",
           "Sector (0,0) holds 0 settlement sites, expected 30.",
           "Sector (7,7) holds 0 settlement sites, expected 30.",
           "Map holds 1 Colony(s), plan asks for 1500.",
           "#0 Colony (500, 500) is a colony outside Bölge 1.",
           "S(1,3) holds 0 Station(s); it must hold exactly one.",
           "S(2,2) holds 0 Fortress(s); it must hold exactly one.",
           "S(4,4) holds 0 Temple(s); it must hold exactly one.",
           "Map holds 0 creature slots, plan asks for 600.",
           "Outer holds 0 level 1 slots, plan asks for 155.",
           "Core holds 0 level 10 slots, plan asks for 5.",
       }) {
    EXPECT_TRUE(Has(result, problem)) << problem << "\n" << result.Summary();
  }
  // Nothing wrong with its ids, cells, provenance or the fixed geometry.
  for (const std::string& problem : result.Problems()) {
    // These fragments are the fixed parts of the messages, so they match whatever ids, cells or
    // numbers a message carries. A single thing with id 0 is already a contiguous run and has
    // nothing to share a cell with.
    EXPECT_EQ(problem.find("Ids run"), std::string::npos);
    EXPECT_EQ(problem.find("shares"), std::string::npos);
    EXPECT_EQ(problem.find("sectors, expected"), std::string::npos);
    EXPECT_EQ(problem.find("spans more than one band"), std::string::npos);
    EXPECT_EQ(problem.find("Algorithm version"), std::string::npos);
  }
}

// Three things need ids 0..2, so 0, 1, 3 leaves a gap, while 0, 0, 1 is reported as a repeat and
// not as a gap as well. The colonies stand 20 cells apart, so the spacing rule of 8 stays out of
// it.
TEST(WorldMapValidatorTest, IdsMustBeContiguousAndUnique) {
  const WorldMapValidationResult gap = WorldMapValidator::Validate(
      Colonies({{0, WorldCoordinate::At(10, 10)}, {1, WorldCoordinate::At(30, 10)}, {3, WorldCoordinate::At(50, 10)}}));
  EXPECT_TRUE(Has(gap,
                  "Ids run to 3 across 3 things; they must be contiguous from 0. "
                  "A gap means a save can point at nothing."))
      << gap.Summary();

  const WorldMapValidationResult repeat = WorldMapValidator::Validate(
      Colonies({{0, WorldCoordinate::At(10, 10)}, {0, WorldCoordinate::At(30, 10)}, {1, WorldCoordinate::At(50, 10)}}));
  EXPECT_TRUE(Has(repeat, "Object id 0 is used more than once.")) << repeat.Summary();
  for (const std::string& problem : repeat.Problems()) {
    EXPECT_EQ(problem.find("Ids run"), std::string::npos) << problem;
    EXPECT_EQ(problem.find("Object id 1 "), std::string::npos) << problem;
  }
}

// Four things are enough for several faults: the station stands on the second colony, the slot on
// the first, and the colonies are √(3² + 4²) = 5 apart. In a shared cell the later thing is the
// one reported, with the earlier one named after it.
TEST(WorldMapValidatorTest, ReportsSharedCellsCloseColoniesAndTheVersion) {
  std::vector<MapObject> objects;
  objects.emplace_back(0, MapObjectKind::Colony, WorldCoordinate::At(10, 10));
  objects.emplace_back(1, MapObjectKind::Colony, WorldCoordinate::At(13, 14));
  objects.emplace_back(2, MapObjectKind::Station, WorldCoordinate::At(13, 14));
  std::vector<CreatureSlot> slots;
  // The slot takes id 3, following object ids 0..2, so the ids stay contiguous.
  slots.emplace_back(3, WorldCoordinate::At(10, 10), 5, CreatureVariant::Raider);
  const WorldMap map(9, 0, std::move(objects), std::move(slots));
  const WorldMapValidationResult result = WorldMapValidator::Validate(map);
  for (const char* problem : {
           "Algorithm version is 0; a generated map must record one.",
           "#2 Station (13, 14) shares (13, 14) with #1 Colony (13, 14).",
           "#3 Slot Lv5 Raider (10, 10) ton1239 shares (10, 10) with #0 Colony (10, 10).",
           "Colonies at (10, 10) and (13, 14) are 5 apart; the rule is 8.",
           "#2 Station (13, 14) sits in S(0,0), which is not one of the Station sectors.",
           "Outer holds 1 level 5 slots, plan asks for 0.",
       }) {
    EXPECT_TRUE(Has(result, problem)) << problem << "\n" << result.Summary();
  }
  // Order matters here as well: the version problem comes before those about cells and counts.
  EXPECT_EQ(result.Problems().front(), "Algorithm version is 0; a generated map must record one.");
}

// The offsets 5 and 6 give √61 = 7.8102…, written as 7.81. Rounding to a whole number would print
// 8 apart against a rule of 8; a whole distance such as 5 is written without decimals.
TEST(WorldMapValidatorTest, ColonyDistanceKeepsTwoDecimals) {
  const WorldMapValidationResult result =
      WorldMapValidator::Validate(Colonies({{0, WorldCoordinate::At(100, 100)}, {1, WorldCoordinate::At(105, 106)}}));
  EXPECT_TRUE(Has(result, "Colonies at (100, 100) and (105, 106) are 7.81 apart; the rule is 8.")) << result.Summary();
}

// Moving one site within its sector leaves all ids and counts as they were, so the empty lattice
// cell must be the only problem. The assertion on the sector guards that: a site pushed into a
// neighbouring sector would upset two sector counts too.
TEST(WorldMapValidatorTest, MovedSettlementSiteLeavesItsLatticeCellEmpty) {
  WorldMap map = WorldMapGenerator::Generate(77);
  MapObject* site = map.FindObject(0);  // (10, 12) of sector (0, 0)
  const WorldCoordinate beside = map.NearestFreeSquare(site->Coordinate());
  ASSERT_TRUE(WorldSector::At(0, 0).Contains(beside));
  ASSERT_TRUE(map.RelocateObject(site, beside));
  const WorldMapValidationResult result = WorldMapValidator::Validate(map);
  ASSERT_EQ(result.Problems().size(), 1u) << result.Summary();
  EXPECT_EQ(result.Problems()[0], "Sector (0,0) has no settlement site at (10, 12), which the lattice puts there.");
}

// The old world must fail on its outposts, 10 short of the plan, yet still pass on colony spacing
// and on the total of creature slots.
TEST(WorldMapValidatorTest, VersionOneWorldFailsTheLattice) {
  const WorldMapValidationResult result = WorldMapValidator::Validate(LegacyWorldV1::BuildWorld(3));
  EXPECT_TRUE(Has(result, "Map holds 1910 Outpost(s), plan asks for 1920.")) << result.Summary();
  for (const std::string& problem : result.Problems()) {
    EXPECT_EQ(problem.find("Colonies at"), std::string::npos) << problem;
    // This fragment covers the slot total only; the messages per level say "level 1 slots" and
    // would not match it.
    EXPECT_EQ(problem.find("creature slots"), std::string::npos) << problem;
  }
}

}  // namespace
}  // namespace QuarnHalvane::World
