/*
 * Checks the prologue's funding from the table through consumption and release to its saved form.
 * Tests take a running prologue from Started, spend or return allowances, and then ask Covers,
 * SecondsFor and UsedCount, whose answers have to fit together. The later ones send the state
 * through Capture, JSON text and LoadFrom, or feed in damaged rows, and show that a loaded count
 * can use up an allowance but not add one.
 */
#include "economy/buildings/prologue_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/save/prologue_support_save_data.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"

namespace QuarnHalvane::Economy {
namespace {

using Core::PrologueSupportSaveData;
using Core::PrologueSupportUse;
using W = PrologueWork;

constexpr int64_t Now = 1'700'000'000;

// Writes with the Save profile, so comparing two texts compares everything that profile stores.
std::string SaveText(const PrologueSupportSaveData& data) {
  return Engine::Json::WriteCompact(Engine::Json::ToJson(data, Engine::Json::Profile::Save));
}

PrologueSupport Started() {
  PrologueSupport support;
  support.StartNew();
  return support;
}

TEST(PrologueSupportTest, TheTableFundsSixteenOperationsOnceEach) {
  struct Row {
    const char* key;
    int64_t seconds;
  };
  // Written out by hand and in the table's order, so a change to a funded operation or its time
  // has to be made here too.
  const std::vector<Row> expected = {
      {"VoidReactor:0:1", 20},   {"VoidReactor:0:2", 20},    {"MetalMine:0:1", 20},      {"MetalMine:0:2", 20},
      {"MetalMine:0:3", 20},     {"MetalMine:0:4", 20},      {"IonexExtractor:0:1", 20}, {"VoidBarrier:0:1", 30},
      {"VoidBarrier:0:2", 20},   {"VoidBarrier:0:3", 20},    {"VoidBarrier:0:4", 20},    {"CommandCenter:0:2", 60},
      {"CommandCenter:0:3", 90}, {"CommandCenter:0:4", 120}, {"CommandCenter:0:5", 180}, {"WaterFacility:0:1", 20},
  };
  const auto table = PrologueSupport::FundedOperations();
  // An assertion and not an expectation: the loop below indexes the table by the size of this
  // list.
  ASSERT_EQ(table.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].key);
    EXPECT_EQ(table[i].Key(), expected[i].key);
    EXPECT_EQ(table[i].Work, W::Building);
    EXPECT_EQ(table[i].Count, 1);
    EXPECT_EQ(table[i].Seconds, expected[i].seconds);
  }
  // The kind of work goes into the key as a number, 1 for a sub-unit and 0 for a building.
  EXPECT_EQ(PrologueSupport::KeyFor("Depot", W::SubUnit, 1), "Depot:1:1");
  EXPECT_EQ(PrologueSupport::EndsAtCommandCenterLevel, 5);
}

// A freshly constructed prologue already holds its allowances, so the refusals here come from the
// active flag alone.
TEST(PrologueSupportTest, AnInactivePrologueCoversNothing) {
  PrologueSupport support;
  EXPECT_FALSE(support.IsActive());
  for (const PrologueSupport::Entry& entry : PrologueSupport::FundedOperations()) {
    SCOPED_TRACE(entry.Key());
    EXPECT_FALSE(support.Covers(entry.BuildingId, entry.Work, entry.Level));
    EXPECT_EQ(support.SecondsFor(entry.BuildingId, entry.Work, entry.Level), -1);
    EXPECT_FALSE(support.TryConsume(entry.BuildingId, entry.Work, entry.Level));
  }
  // The refused attempts left no trace, and the list is present though empty.
  EXPECT_EQ(support.Capture().Used->size(), 0u);
}

TEST(PrologueSupportTest, AStartedPrologueCoversExactlyTheTable) {
  const PrologueSupport support = Started();
  for (const PrologueSupport::Entry& entry : PrologueSupport::FundedOperations()) {
    SCOPED_TRACE(entry.Key());
    EXPECT_TRUE(support.Covers(entry.BuildingId, entry.Work, entry.Level));
    // Covered and timed must go together: a covered operation reports its table time and not -1.
    EXPECT_EQ(support.SecondsFor(entry.BuildingId, entry.Work, entry.Level), entry.Seconds);
  }
  struct Case {
    const char* id;
    W work;
    int32_t level;
  };
  // Near misses of funded keys: the next level, the other kind of work, the case of the id.
  for (const Case& miss : std::vector<Case>{{"MetalMine", W::Building, 5},
                                            {"MetalMine", W::SubUnit, 1},
                                            {"metalmine", W::Building, 1},
                                            {"", W::Building, 1},
                                            {"VoidReactor", W::Building, 0},
                                            {"CommandCenter", W::Building, 1},
                                            {"SpaceShipyard", W::Building, 1}}) {
    // Names the id and level in a failure message, since the rows share the same two expectations.
    SCOPED_TRACE(std::string(miss.id) + " " + std::to_string(miss.level));
    EXPECT_FALSE(support.Covers(miss.id, miss.work, miss.level));
    EXPECT_EQ(support.SecondsFor(miss.id, miss.work, miss.level), -1);
  }
}

// Follows a single operation through consume, refuse, release and consume again. Its allowance is
// 1, so one use is enough to close it, and SecondsFor turns to -1 along with Covers.
TEST(PrologueSupportTest, AnAllowanceIsConsumedOnceAndCanBeGivenBack) {
  PrologueSupport support = Started();
  ASSERT_TRUE(support.TryConsume("MetalMine", W::Building, 3));
  EXPECT_EQ(support.UsedCount("MetalMine:0:3"), 1);
  EXPECT_FALSE(support.Covers("MetalMine", W::Building, 3));
  EXPECT_EQ(support.SecondsFor("MetalMine", W::Building, 3), -1);
  EXPECT_FALSE(support.TryConsume("MetalMine", W::Building, 3));
  // The refused second attempt did not raise the count.
  EXPECT_EQ(support.UsedCount("MetalMine:0:3"), 1);
  EXPECT_TRUE(support.Covers("MetalMine", W::Building, 4));  // its neighbours are untouched

  EXPECT_TRUE(support.Release("MetalMine", W::Building, 3));
  EXPECT_TRUE(support.Covers("MetalMine", W::Building, 3));
  EXPECT_FALSE(support.Release("MetalMine", W::Building, 3));  // nothing left to give back
  EXPECT_FALSE(support.Release("MetalMine", W::Building, 4));  // never consumed
  EXPECT_FALSE(support.Release("Depot", W::Building, 1));      // not in the table

  // Taken again so that a use exists when the prologue ends; otherwise the refusal below could
  // come from having nothing to give back.
  ASSERT_TRUE(support.TryConsume("MetalMine", W::Building, 3));
  support.Finish(Now);
  EXPECT_FALSE(support.Release("MetalMine", W::Building, 3));  // an ended prologue gives nothing back
  EXPECT_EQ(support.UsedCount("MetalMine:0:3"), 1);
}

// Pins that Finish works just once per run and that StartNew opens a new run, with the end time
// and the acknowledgement reset.
TEST(PrologueSupportTest, FinishEndsOnlyARunningPrologue) {
  PrologueSupport support;
  support.Finish(Now);
  EXPECT_FALSE(support.IsActive());
  EXPECT_EQ(support.CompletedAt(), 0);  // never started, so it never ended

  support.StartNew();
  support.Finish(Now);
  EXPECT_FALSE(support.IsActive());
  EXPECT_EQ(support.CompletedAt(), Now);
  support.Finish(Now + 50);
  EXPECT_EQ(support.CompletedAt(), Now);  // the first end stays
  EXPECT_FALSE(support.Covers("VoidReactor", W::Building, 1));

  support.AcknowledgeCompletion();
  EXPECT_TRUE(support.CompletionAcknowledged());
  support.StartNew();
  EXPECT_TRUE(support.IsActive());
  EXPECT_EQ(support.CompletedAt(), 0);
  EXPECT_FALSE(support.CompletionAcknowledged());

  // The negative time is raised to 0 and the prologue still ends, so an end time of 0 alone does
  // not tell whether it ran.
  support.Finish(-5);
  EXPECT_EQ(support.CompletedAt(), 0);
}

TEST(PrologueSupportTest, StartNewForgetsWhatWasUsed) {
  PrologueSupport support = Started();
  ASSERT_TRUE(support.TryConsume("VoidReactor", W::Building, 1));
  // Called while the prologue is still running: a restart clears the counts without needing a
  // Finish first.
  support.StartNew();
  EXPECT_EQ(support.UsedCount("VoidReactor:0:1"), 0);
  EXPECT_TRUE(support.Covers("VoidReactor", W::Building, 1));
}

// Sends a running and then an ended prologue through the saved form. The first goes through real
// JSON text, the second hands the captured data straight to LoadFrom.
TEST(PrologueSupportTest, CaptureAndLoadRoundTripThroughTheSaveText) {
  PrologueSupport support = Started();
  ASSERT_TRUE(support.TryConsume("VoidReactor", W::Building, 1));
  ASSERT_TRUE(support.TryConsume("MetalMine", W::Building, 1));
  ASSERT_TRUE(support.TryConsume("MetalMine", W::Building, 2));
  ASSERT_TRUE(support.Release("MetalMine", W::Building, 2));  // used 0 times now: no row

  const std::string written = SaveText(support.Capture());
  // Rows come in key order, so MetalMine stands before VoidReactor although it was consumed
  // second.
  EXPECT_EQ(written, R"({"Active":true,"CompletedAt":0,"CompletionAcknowledged":false,)"
                     R"("Used":[{"Key":"MetalMine:0:1","Count":1},{"Key":"VoidReactor:0:1","Count":1}]})");

  PrologueSupportSaveData read;
  ASSERT_TRUE(Engine::Json::FromJsonText(written, read).ok);
  PrologueSupport restored;
  restored.LoadFrom(&read);
  EXPECT_TRUE(restored.IsActive());
  // The loaded counts close the two consumed operations, while the released one is open again.
  EXPECT_FALSE(restored.Covers("VoidReactor", W::Building, 1));
  EXPECT_FALSE(restored.Covers("MetalMine", W::Building, 1));
  EXPECT_TRUE(restored.Covers("MetalMine", W::Building, 2));
  // Capturing the restored state gives the same text, so nothing was lost or added on the way.
  EXPECT_EQ(SaveText(restored.Capture()), written);

  // A restored prologue can be finished and acknowledged like one that was started here.
  restored.Finish(Now);
  restored.AcknowledgeCompletion();
  PrologueSupport ended;
  const PrologueSupportSaveData endedData = restored.Capture();
  ended.LoadFrom(&endedData);
  EXPECT_FALSE(ended.IsActive());
  EXPECT_EQ(ended.CompletedAt(), Now);
  EXPECT_TRUE(ended.CompletionAcknowledged());
  EXPECT_EQ(SaveText(ended.Capture()), SaveText(endedData));
}

TEST(PrologueSupportTest, LoadingNothingLeavesAnInactivePrologue) {
  PrologueSupport support = Started();
  // A use and an active flag are set up first, so the load of null has something to clear.
  ASSERT_TRUE(support.TryConsume("VoidReactor", W::Building, 1));
  support.LoadFrom(nullptr);
  EXPECT_FALSE(support.IsActive());
  EXPECT_EQ(support.CompletedAt(), 0);
  EXPECT_FALSE(support.CompletionAcknowledged());
  EXPECT_EQ(support.UsedCount("VoidReactor:0:1"), 0);
}

// Loads rows that each break one rule and checks both sides: which operations are still covered
// afterwards, and which rows a new capture writes back.
TEST(PrologueSupportTest, ADamagedSaveNeitherGrantsNorTakesAllowances) {
  PrologueSupportSaveData data;
  // Active, so the answers of Covers below depend on the rows and not on the flag.
  data.Active = true;
  data.CompletedAt = -1'000;
  data.Used = std::vector<PrologueSupportUse>{
      {std::nullopt, 4},                   // no key
      {std::string(), 2},                  // empty key
      {std::string("MetalMine:0:1"), 0},   // never used
      {std::string("MetalMine:0:2"), -3},  // a negative count must not add allowances
      {std::string("MetalMine:0:3"), 7},   // more than the table allows
      {std::string("Shipyard:0:9"), 2},    // names no funded operation
      {std::string("metalmine:0:4"), 1},   // keys are case-sensitive
  };
  PrologueSupport support = Started();
  // This use is missing from the loaded data, so it must be gone after the load.
  ASSERT_TRUE(support.TryConsume("VoidReactor", W::Building, 1));
  support.LoadFrom(&data);

  EXPECT_TRUE(support.IsActive());
  EXPECT_EQ(support.CompletedAt(), 0);
  EXPECT_TRUE(support.Covers("VoidReactor", W::Building, 1));  // the load replaced what was used
  EXPECT_TRUE(support.Covers("MetalMine", W::Building, 1));
  EXPECT_TRUE(support.Covers("MetalMine", W::Building, 2));
  // The row with -3 was dropped. Had it been kept, the count would start below 0 and the operation
  // could be consumed several times.
  EXPECT_TRUE(support.TryConsume("MetalMine", W::Building, 2));
  EXPECT_FALSE(support.TryConsume("MetalMine", W::Building, 2));  // still only once
  EXPECT_FALSE(support.Covers("MetalMine", W::Building, 3));
  // The stored 7 is not cut to the allowance of 1, so one release lowers it to 6 and the operation
  // stays closed.
  EXPECT_TRUE(support.Release("MetalMine", W::Building, 3));
  EXPECT_FALSE(support.Covers("MetalMine", W::Building, 3));  // 6 of 1 used is still none left
  EXPECT_TRUE(support.Covers("MetalMine", W::Building, 4));
  // The row is kept, but its key has no allowance, so it covers nothing.
  EXPECT_FALSE(support.Covers("Shipyard", W::Building, 9));

  std::set<std::string> written;
  const PrologueSupportSaveData captured = support.Capture();
  for (const PrologueSupportUse& row : *captured.Used) {
    EXPECT_GE(row.Count, 1) << *row.Key;
    written.insert(*row.Key);
  }
  // MetalMine:0:2 comes from the TryConsume above, as its loaded row was dropped. The other three
  // are loaded rows with a key and a positive count, kept whether or not the table knows them.
  EXPECT_EQ(written, (std::set<std::string>{"MetalMine:0:2", "MetalMine:0:3", "Shipyard:0:9", "metalmine:0:4"}));
}

}  // namespace
}  // namespace QuarnHalvane::Economy
