// The arena section reads member by member: a damaged member takes its default with one warning,
// the others stay as read, and the save itself is never refused for it.
#include "core/save/arena_local_save.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/save/game_save_data.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {
namespace {

using Slots = ArenaLocalSave::FormationSlotList;

// Five slots without a captain, which is both the default formation and what a damaged one reads
// as.
const Slots Empty(ArenaLocalSave::FormationSlots);

// The section read as the save reads it: as the "Arena" member of a save document.
ArenaLocalSave Read(const std::string& arena, Engine::LogCapture& log, bool& issues) {
  // Goes through GameSaveData because the promise under test is about the whole save: ReadFrom
  // must succeed and its context must stay free of issues, whatever the arena section holds.
  GameSaveData save;
  Engine::Json::ReadContext context;
  const Engine::Json::ParseResult parsed = Engine::Json::Parse(R"({"Arena":)" + arena + "}");
  EXPECT_TRUE(parsed.ok) << arena;
  // Cleared just before the read, so the counts in the tests cover only what reading logs.
  log.Clear();
  EXPECT_TRUE(save.ReadFrom(parsed.Value, context));
  issues = context.HasIssues();
  EXPECT_TRUE(save.Arena.has_value());
  // EXPECT lets the function run on, so a missing section has to give a default here and not an
  // access to an empty optional.
  return save.Arena.value_or(ArenaLocalSave());
}

TEST(ArenaLocalSaveTest, ANewSectionHoldsTheDefaultsAndRoundTrips) {
  const ArenaLocalSave fresh;
  EXPECT_EQ(fresh.Attack, Empty);
  EXPECT_EQ(fresh.Defense, Empty);
  EXPECT_EQ(fresh.HighestRobotTier, 0);
  EXPECT_FALSE(fresh.ReducedAnimation);
  EXPECT_FALSE(fresh.HasRegisteredTeam);
  EXPECT_TRUE(fresh.Connection.Url.empty());
  // The id differs from record to record, so only its length can be checked.
  EXPECT_EQ(fresh.Connection.DeviceId.size(), 32u);

  ArenaLocalSave saved;
  saved.Attack[0] = "CAP_B01";
  saved.Defense[4] = "CAP_P02";
  saved.HighestRobotTier = 6;
  saved.HasRegisteredTeam = true;
  saved.Rewards.Items["FluxTube10"] = 3;
  // Added as "r-2" before "r-1" on purpose: a map sorted by key would swap them and fail the last
  // check.
  saved.Rewards.Uses["r-2"] = "b";
  saved.Rewards.Uses["r-1"] = "a";
  saved.Authority.Week = 2'900;
  saved.Connection.Url = "https://x";
  saved.Connection.PendingColony = Engine::Json::Parse(R"({"requestId":"c-1","ratio":2.50})").Value;
  const std::string text = Engine::Json::WriteCompact(saved.WriteJson(Engine::Json::Profile::Save));
  Engine::LogCapture log;
  bool issues = false;
  const ArenaLocalSave read = Read(text, log, issues);
  EXPECT_FALSE(issues);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
  // Writing the read section again and comparing the text covers all its members without comparing
  // them one by one.
  EXPECT_EQ(Engine::Json::WriteCompact(read.WriteJson(Engine::Json::Profile::Save)), text);
  EXPECT_EQ(read.Rewards.Uses.begin()->first, "r-2") << "uses keep their order";
}

TEST(ArenaLocalSaveTest, ADamagedMemberTakesItsDefaultAndTheOthersStay) {
  // Each case puts one damaged member in the place of its whole one.
  const std::vector<std::pair<std::string, std::string>> whole = {
      {"HasRegisteredTeam", "true"},
      {"Rewards", R"({"Items":{"FluxTube10":2}})"},
      {"Connection", R"({"PlayerId":"p-1"})"},
      {"Newer", "[1]"},
  };
  struct Case {
    const char* name;
    std::string member;
    std::string json;
    // These are false where the damaged member is Rewards or Connection itself, since it then
    // takes the place of the whole one.
    bool itemsKept = true;
    bool connectionKept = true;
  };
  // The cases show both kinds of repair. A value of the wrong kind falls back to its default,
  // while an object keeps what fits: the Rewards case loses "FluxTube10" and still holds one
  // "GeneralSpeedup5Minutes".
  const std::vector<Case> cases = {
      {"four slots", "Attack", R"(["CAP_B01",null,null,null])"},
      {"six slots", "Defense", R"([null,null,null,null,null,"CAP_B01"])"},
      {"a slot of the wrong kind", "Attack", R"(["CAP_B01",7,null,null,null])"},
      {"a formation not a list", "Attack", R"("CAP_B01")"},
      {"a tier not a number", "HighestRobotTier", R"("high")"},
      {"a tier below 0", "HighestRobotTier", "-3"},
      {"a flag not a boolean", "ReducedAnimation", R"("yes")"},
      {"an engine state not an object", "Authority", "[1,2]"},
      {"an engine list of the wrong kind", "Authority", R"({"Receipts":[]})"},
      {"an item count of the wrong kind", "Rewards", R"({"Items":{"FluxTube10":"many","GeneralSpeedup5Minutes":1}})",
       false},
      {"a connection not an object", "Connection", R"("https://x")", true, false},
      {"a connection member of the wrong kind", "Connection", R"({"PlayerId":7,"Url":"https://x"})", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The damaged member comes first, followed by the whole ones except the one of the same name,
    // so no key appears twice.
    std::string section = "{\"" + c.member + "\":" + c.json;
    for (const auto& [name, json] : whole)
      if (name != c.member) section += ",\"" + name + "\":" + json;
    section += "}";
    Engine::LogCapture log;
    // Starts as true, so the check fails unless Read really sets it to false.
    bool issues = true;
    const ArenaLocalSave read = Read(section, log, issues);
    EXPECT_FALSE(issues) << "the save is not refused for it";
    // The two counts work together: exactly one warning comes from the section, and it names the
    // damaged member.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[GameSession]"), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "Arena." + c.member), 1);
    // Holds in every case, even where "CAP_B01" sits in a good slot, because a damaged formation
    // is dropped as a whole.
    EXPECT_EQ(read.Attack, Empty);
    EXPECT_EQ(read.Defense, Empty);
    EXPECT_EQ(read.HighestRobotTier, 0);
    EXPECT_FALSE(read.ReducedAnimation);
    EXPECT_TRUE(read.HasRegisteredTeam);
    EXPECT_EQ(read.Rewards.Items, c.itemsKept ? (std::map<std::string, int64_t>{{"FluxTube10", 2}})
                                              : (std::map<std::string, int64_t>{{"GeneralSpeedup5Minutes", 1}}));
    EXPECT_EQ(read.Connection.PlayerId, c.connectionKept ? "p-1" : "");
    // A member this build does not know must survive damage elsewhere in the section, or saving
    // again would lose it.
    EXPECT_TRUE(read.Unknown.Contains("Newer"));
  }
}

TEST(ArenaLocalSaveTest, ASectionNotAnObjectReadsAsTheDefaults) {
  Engine::LogCapture log;
  bool issues = true;
  const ArenaLocalSave read = Read("[true]", log, issues);
  EXPECT_FALSE(issues);
  // The colon right after "Arena" marks the warning for the section itself, with no member named.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[GameSession] Arena:"), 1);
  EXPECT_EQ(read.Attack, Empty);
  EXPECT_TRUE(read.Unknown.Empty());
}

// The save has two writers, one that streams text and one that builds a Value first, and they must
// agree byte for byte.
TEST(ArenaLocalSaveTest, TheStreamedSaveWritesTheConnectionsDocumentsAsTheValueWouldHold) {
  GameSaveData data;
  ArenaLocalSave& arena = data.Arena.emplace();
  arena.HighestRobotTier = 3;
  arena.Unknown.Set("Later", Engine::Json::Parse(R"({"b":[1,2.50]})").Value);
  // Differs from "Later" only in case, so both writers have to leave it out.
  arena.Unknown.Set("later", 7);
  // Matches the known Connection member when case is ignored, so it must not be written a second
  // time.
  arena.Unknown.Set("connection", "never twice");
  ArenaConnection& connection = arena.Connection;
  connection.Url = "https://game.example";
  connection.PlayerId = "p1";
  ArenaRemoteView& view = connection.CachedView.emplace();
  view.PlayerId = "p1";
  view.WorldRevision = 4;
  view.WorldJson = R"({"Resources":{"Metal":1.0}})";
  // The documents here and below hold forms on which two writers could easily differ: 1.0, -0.0,
  // 1e2, a null member and an escaped control character.
  connection.WorldCheckpoint = Engine::Json::Parse(R"({"Resources":{"Metal":1.0},"Flux":{"Current":3}})").Value;
  connection.PendingProgress =
      Engine::Json::Parse(R"({"requestId":"r","revision":4,"save":{"z":null,"a":[-0.0,1e2,"\u0001"]}})").Value;
  connection.PendingColony = Engine::Json::Parse(R"({"requestId":"c"})").Value;

  std::string streamed;
  data.WriteSaveText(streamed);
  // Compares the complete text, so member order, spacing and number forms all count.
  EXPECT_EQ(streamed, data.ToJsonText(Engine::Json::Profile::Save));
  EXPECT_NE(streamed.find("\"Later\""), std::string::npos);
  // Looks for the value and not the key, because the real Connection member is in the text anyway.
  EXPECT_EQ(streamed.find("never twice"), std::string::npos);
}

}  // namespace
}  // namespace QuarnHalvane::Core
