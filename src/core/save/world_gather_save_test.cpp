/*
 * Checks how the WorldGathering section of a save is read from JSON and written back. ReadSave
 * wraps a section in a minimal save and returns the result with the repairs and warnings counted
 * on the way, so a test can tell a repaired read from a refused one.
 */
#include "core/save/world_gather_save.h"

#include <gtest/gtest.h>

#include <string>

#include "core/save/game_save_data.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "engine/log/repair_tally.h"

namespace QuarnHalvane::Core {
namespace {

struct Read {
  GameSaveData save;
  int repairs = 0;
  int gameSessionWarnings = 0;
  bool ok = false;
};

// The section is pasted into the save's text as it stands, so it must itself be JSON. Capture and
// tally are set up before the read so that its messages and repairs fall within them.
Read ReadSave(const std::string& section) {
  Read read;
  Engine::Log::SetEchoToStderr(false);
  Engine::LogCapture log;
  Engine::RepairTally tally;
  Engine::Json::ReadContext context;
  read.ok = read.save.ReadFrom(Engine::Json::Parse(R"({"SchemaVersion": 26, "WorldGathering": )" + section + "}").Value,
                               context) &&
            !context.HasIssues();
  read.repairs = tally.Count();
  read.gameSessionWarnings = log.Count(Engine::LogLevel::Warning, "[GameSession] WorldGathering");
  return read;
}

// One bad entry empties both lists: a readable node beside a stray 7 is dropped with it. The
// section is still present afterwards, unlike one the save never had.
TEST(WorldGatherSaveTest, ASectionThatDoesNotReadWholeStartsEmptyWithOneWarningAndCostsNothingElse) {
  for (const char* section : {
           R"(5)",
           R"("nodes")",
           R"([])",
           R"({"Nodes": 3})",
           R"({"Nodes": [{"Id": 1, "Remaining": 10}], "Missions": [{"Node": "one"}]})",
           R"({"Nodes": [{"Id": 1, "Remaining": 10}, 7], "Missions": []})",
           R"({"Missions": [{"Node": 1, "Slot": 0, "Loaded": "yes"}]})",
       }) {
    SCOPED_TRACE(section);
    const Read read = ReadSave(section);
    EXPECT_TRUE(read.ok);
    ASSERT_TRUE(read.save.WorldGathering.has_value());
    EXPECT_TRUE(read.save.WorldGathering->Nodes.empty());
    EXPECT_TRUE(read.save.WorldGathering->Missions.empty());
    EXPECT_EQ(read.gameSessionWarnings, 1);
    EXPECT_EQ(read.repairs, 1);
    EXPECT_EQ(read.save.SchemaVersion, 26);
  }
}

TEST(WorldGatherSaveTest, ReadsMissingListsEmptyANegativeRemainingAsZeroAndKeepsUnknownMembers) {
  const Read read = ReadSave(R"({"Nodes": [{"Id": 4, "Remaining": -30, "ReadyAt": 1700000000}],)"
                             R"( "Marches": [1, 2]})");
  ASSERT_TRUE(read.ok);
  ASSERT_TRUE(read.save.WorldGathering.has_value());
  ASSERT_EQ(read.save.WorldGathering->Nodes.size(), 1u);
  EXPECT_EQ(read.save.WorldGathering->Nodes[0], (WorldNodeState{4, 0, 1700000000}));
  EXPECT_TRUE(read.save.WorldGathering->Missions.empty());
  EXPECT_EQ(read.repairs, 1);
  // Remaining went from -30 to 0 as the single repair; the absent Missions cost none, and the
  // unknown Marches follows the known members.
  EXPECT_EQ(Engine::Json::WriteCompact(Engine::Json::ToJson(*read.save.WorldGathering, Engine::Json::Profile::Save)),
            R"({"Nodes":[{"Id":4,"Remaining":0,"ReadyAt":1700000000}],"Missions":[],"Marches":[1,2]})");
}

TEST(WorldGatherSaveTest, AMissionRoundTripsWithItsFarTimesUntouched) {
  WorldGatherSave state;
  state.Missions.push_back({12, 3, 1, 1e-12, 1'800'000'100, INT64_MAX, true, true});
  const Engine::Json::Value json = Engine::Json::ToJson(state, Engine::Json::Profile::Save);
  WorldGatherSave back;
  Engine::Json::ReadContext context;
  // The mission's two times, one 100 over this limit and one at INT64_MAX, must come back
  // unchanged and raise no issue.
  context.LimitTimesTo(1'800'000'000);
  ASSERT_TRUE(Engine::Json::FromJson(json, back, context));
  EXPECT_FALSE(context.HasIssues());
  EXPECT_EQ(back, state);
}

TEST(WorldGatherSaveTest, ASaveWithoutTheSectionHasNone) {
  GameSaveData save;
  Engine::Json::ReadContext context;
  ASSERT_TRUE(save.ReadFrom(Engine::Json::Parse(R"({"SchemaVersion": 26})").Value, context));
  EXPECT_FALSE(save.WorldGathering.has_value());
  // An absent section must not be written as an empty one, or the next read would find a section.
  EXPECT_EQ(save.ToJsonText(Engine::Json::Profile::Save).find("WorldGathering"), std::string::npos);
}

}  // namespace
}  // namespace QuarnHalvane::Core
