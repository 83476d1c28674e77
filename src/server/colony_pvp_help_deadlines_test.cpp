/*
 * Checks what a merge does when the server has brought the end of a running job forward. The
 * helpers build small JSON documents, Merge gets them in the order baseline, local, server, and
 * the tests read the merged deadline or the refusal text from its MergeOutcome. Buildings are
 * covered by a table, while sub-units, research, unit lanes and the arsenal craft have tests of
 * their own. The last tests call WithoutDeadlines and HelpDeadlinesOnly directly, without a merge.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "server/colony_pvp_reconcile.h"
#include "server/colony_pvp_test_support.h"

namespace QuarnHalvane::Server {
namespace {

using namespace PvpTesting;

// Start and end are what the cases vary to describe the job. Raising the level from its default of
// 3 makes a difference that is not a deadline.
std::string Building(int64_t start, int64_t end, int level = 3, const char* id = "b1") {
  return "{\"Buildings\": [{\"UniqueId\": \"" + std::string(id) + "\", \"Level\": " + std::to_string(level) +
         ", \"ConstructionStartTimestamp\": " + std::to_string(start) +
         ", \"ConstructionEndTimestamp\": " + std::to_string(end) + "}]}";
}

// Reads the first building without null checks, so call it only on a merge that succeeded and kept
// its Buildings. A deadline that is no integer comes back as -1, which no successful row expects.
int64_t EndOf(const MergeOutcome& outcome) {
  return (*outcome.At("Buildings")->TryGetArray())[0].Find("ConstructionEndTimestamp")->TryGetInt64().value_or(-1);
}

// One row of the table: three documents and either the merged end or the refusal text. Error is
// compared only when MergedEnd is negative.
struct HelpCase {
  const char* Name;
  std::string Baseline;
  std::string Local;
  std::string Server;
  int64_t MergedEnd;  // -1 when refused
  const char* Error;
};

// GoogleTest finds this overload by the type's namespace and shows the row's name in its output;
// without it a failing row would be printed as raw bytes.
void PrintTo(const HelpCase& row, std::ostream* out) { *out << row.Name; }

class ConstructionHelp : public ::testing::TestWithParam<HelpCase> {};

TEST_P(ConstructionHelp, ShortensTheSameLocalJobAlike) {
  const HelpCase& row = GetParam();
  const MergeOutcome outcome = Merge(row.Baseline, row.Local, row.Server);
  // The sign of MergedEnd picks the branch, so a row cannot expect a negative end from a merge
  // that succeeds.
  if (row.MergedEnd < 0) {
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, row.Error);
  } else {
    // ASSERT rather than EXPECT: after a refusal there may be no Buildings for EndOf to read.
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(EndOf(outcome), row.MergedEnd);
  }
}

// The expected end is the local end less the help (baseline end minus server end), but not before
// the local start. Row one: 10,000 - 9,400 = 600, so 10,000 becomes 9,400. Row three: the help is
// 2,000, and 9,500 - 2,000 = 7,500 lies before the start, so 9,000 is expected. A local job with
// another start and level keeps its 12,000. A later or unreadable server deadline is refused under
// the help label, while a level changed along with the deadline is refused under the section's
// name.
INSTANTIATE_TEST_SUITE_P(
    Table, ConstructionHelp,
    ::testing::Values(
        HelpCase{"600 s of help", Building(9'000, 10'000), Building(9'000, 10'000), Building(9'000, 9'400), 9'400, ""},
        // The phone's job sped up on its own (its end is already 9,800): it still gains the 600 s.
        HelpCase{"a locally shortened job", Building(9'000, 10'000), Building(9'000, 9'800), Building(9'000, 9'400),
                 9'200, ""},
        HelpCase{"help beyond the remaining time", Building(9'000, 10'000), Building(9'000, 9'500),
                 Building(9'000, 8'000), 9'000, ""},
        // The local building is another job now (an upgrade started since): no shortening.
        HelpCase{"another local job", Building(9'000, 10'000), Building(9'900, 12'000, 4), Building(9'000, 9'400),
                 12'000, ""},
        HelpCase{"a later server deadline", Building(9'000, 10'000), Building(9'000, 10'000), Building(9'000, 10'500),
                 -1, "Yerel ve sunucu değişikliği çakışıyor: yardım süresi. İki kayıt da korunuyor."},
        HelpCase{"a server change beyond deadlines", Building(9'000, 10'000), Building(9'000, 10'000),
                 Building(9'000, 9'400, 4), -1,
                 "Yerel ve sunucu değişikliği çakışıyor: Buildings. İki kayıt da korunuyor."},
        HelpCase{"a deadline that is no time", Building(9'000, 10'000), Building(9'000, 10'000),
                 R"({"Buildings": [{"UniqueId": "b1", "Level": 3, "ConstructionStartTimestamp": 9000,
                     "ConstructionEndTimestamp": "soon"}]})",
                 -1, "Yerel ve sunucu değişikliği çakışıyor: yardım süresi. İki kayıt da korunuyor."}));

// The outer building has 0 for both of its times, so the 300 taken off (1,000 to 700) can only
// come from the nested entry.
TEST(ColonyPvpHelp, SubUnitsAreShortenedLikeTheirBuildings) {
  auto doc = [](int64_t end) {
    return R"({"Buildings": [{"UniqueId": "m1", "Level": 2, "ConstructionStartTimestamp": 0, "ConstructionEndTimestamp": 0,
               "SubUnits": [{"Index": 0, "Level": 1, "ConstructionStartTimestamp": 100, "ConstructionEndTimestamp": )" +
           std::to_string(end) + "}]}]}";
  };
  const MergeOutcome outcome = Merge(doc(1'000), doc(1'000), doc(700));
  ASSERT_TRUE(outcome.ok) << outcome.error;
  // Comparing the whole text also proves that the outer zeros, the levels and the order of the
  // members came through unchanged.
  EXPECT_EQ(Text(outcome.At("Buildings")),
            R"([{"UniqueId":"m1","Level":2,"ConstructionStartTimestamp":0,"ConstructionEndTimestamp":0,)"
            R"("SubUnits":[{"Index":0,"Level":1,"ConstructionStartTimestamp":100,"ConstructionEndTimestamp":700}]}])");
}

// The completed argument is pasted in as raw JSON, so it must be a valid object text; the id is
// put between quotes here.
std::string Research(const char* id, int64_t start, int64_t end, const char* completed = "{}") {
  return "{\"Research\": {\"CompletedLevels\": " + std::string(completed) + ", \"ActiveResearchId\": \"" + id +
         "\", \"ActiveStartTimestamp\": " + std::to_string(start) + ", \"ActiveEndTimestamp\": " + std::to_string(end) +
         ", \"SecondaryResearch\": {\"ActiveResearchId\": \"\", \"ActiveStartTimestamp\": 0, \"ActiveEndTimestamp\": "
         "0}}}";
}

// Covers both ways the server can touch research: an earlier end for the same job (5,000 to
// 4,000), and a new job that is taken over as a block when the local section still equals the
// baseline.
TEST(ColonyPvpHelp, ResearchHelpAndAServerStartedResearch) {
  MergeOutcome helped = Merge(Research("r1", 100, 5'000), Research("r1", 100, 5'000), Research("r1", 100, 4'000));
  ASSERT_TRUE(helped.ok) << helped.error;
  // TryGetInt64 gives an optional, so an end that is not an integer fails the comparison instead
  // of passing as some default.
  EXPECT_EQ(helped.At("Research")->Find("ActiveEndTimestamp")->TryGetInt64(), 4'000);

  // The server started one where the baseline had none: the server's research is taken whole...
  const MergeOutcome started = Merge(Research("", 0, 0), Research("", 0, 0), Research("r2", 50, 900));
  ASSERT_TRUE(started.ok) << started.error;
  // Both sides go through Text, so the spacing of the helper's literal does not matter; id, start,
  // end and the secondary research must all be the server's.
  EXPECT_EQ(Text(started.At("Research")), Text(Json(Research("r2", 50, 900)).Find("Research")));
  // ...unless the phone changed its research meanwhile.
  EXPECT_EQ(Merge(Research("", 0, 0), Research("r3", 60, 800), Research("r2", 50, 900)).error,
            Conflict("araştırma başlangıcı"));
  // A start that came with a completion is no help: the deadline rule refuses it.
  EXPECT_EQ(Merge(Research("", 0, 0), Research("", 0, 0), Research("r2", 50, 900, R"({"r1": 1})")).error,
            Conflict("Research"));
}

// Lanes and the craft name their deadline CompletesAt, unlike buildings and research, yet the same
// arithmetic is expected of them.
TEST(ColonyPvpHelp, UnitLanesAndTheArsenalCraft) {
  auto lanes = [](const char* job, int64_t end) {
    return R"({"UnitProduction": {"Lanes": [{"LaneId": "l1", "JobId": ")" + std::string(job) +
           R"(", "State": 1, "StartedAt": 10, "CompletesAt": )" + std::to_string(end) + "}]}}";
  };
  MergeOutcome outcome = Merge(lanes("j1", 500), lanes("j1", 500), lanes("j1", 300));
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ((*outcome.At("UnitProduction")->Find("Lanes")->TryGetArray())[0].Find("CompletesAt")->TryGetInt64(), 300);
  // The phone's lane now runs j2 while the help was given to j1. Start and end are the same, so
  // the job id alone must keep the 200 from being taken off, and the end stays 500.
  outcome = Merge(lanes("j1", 500), lanes("j2", 500), lanes("j1", 300));
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ((*outcome.At("UnitProduction")->Find("Lanes")->TryGetArray())[0].Find("CompletesAt")->TryGetInt64(), 500);

  auto craft = [](int64_t end) {
    return R"({"Arsenal": {"Craft": {"ItemId": "a", "StartedAt": 100, "CompletesAt": )" + std::to_string(end) + "}}}";
  };
  // The help is 900 - 50 = 850, which would put the end at 50, before the start at 100. The
  // expected end is therefore the start itself.
  outcome = Merge(craft(900), craft(900), craft(50));
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.At("Arsenal")->Find("Craft")->Find("CompletesAt")->TryGetInt64(), 100);
}

TEST(ColonyPvpHelp, WithoutDeadlinesStripsEveryDepth) {
  // One deadline name sits at each of three depths, the second inside an array. The neighbours c
  // and d must survive, d although its value is null.
  const Engine::Json::Value value = Json(
      R"({"CompletesAt": 1, "a": [{"ActiveEndTimestamp": 2, "b": {"ConstructionEndTimestamp": 3, "c": 4}}], "d": null})");
  const std::optional<Engine::Json::Value> stripped = ColonyPvpReconcile::WithoutDeadlines(&value);
  ASSERT_TRUE(stripped);
  EXPECT_EQ(Text(&*stripped), R"({"a":[{"b":{"c":4}}],"d":null})");
  // A null pointer gives no value at all, which differs from a value that was stripped down to
  // nothing.
  EXPECT_FALSE(ColonyPvpReconcile::WithoutDeadlines(nullptr));
}

// One row: the document before, the document after, and whether the difference may pass as help.
struct HelpOnlyCase {
  std::string Before;
  std::string After;
  bool HelpOnly;
};

// Shows just the later document, so rows with the same After text look alike in the test output.
void PrintTo(const HelpOnlyCase& row, std::ostream* out) { *out << row.After; }

class HelpOnly : public ::testing::TestWithParam<HelpOnlyCase> {};

// The check takes two documents, not three: it judges one change by itself, with no local side to
// merge into.
TEST_P(HelpOnly, AcceptsOnlyDeadlinesThatStayedOrCameEarlier) {
  const HelpOnlyCase& row = GetParam();
  EXPECT_EQ(ColonyPvpReconcile::HelpDeadlinesOnly(Doc(row.Before), Doc(row.After)), row.HelpOnly);
}

// An end of 100 may stay or drop to 60, but 101 is later and fails. An end of -1 is earlier and
// fails all the same. Changing the level or the research id fails even though the end moved
// forward, since the rest of the document has to match. Two empty documents pass, as nothing
// differs.
INSTANTIATE_TEST_SUITE_P(Table, HelpOnly,
                         ::testing::Values(HelpOnlyCase{Building(0, 100), Building(0, 100), true},
                                           HelpOnlyCase{Building(0, 100), Building(0, 60), true},
                                           HelpOnlyCase{Building(0, 100), Building(0, 101), false},
                                           HelpOnlyCase{Building(0, 100), Building(0, -1), false},
                                           HelpOnlyCase{Building(0, 100), Building(0, 60, 4), false},
                                           HelpOnlyCase{Research("r", 0, 100), Research("r", 0, 40), true},
                                           HelpOnlyCase{Research("r", 0, 100), Research("s", 0, 40), false},
                                           HelpOnlyCase{"{}", "{}", true}));

}  // namespace
}  // namespace QuarnHalvane::Server
